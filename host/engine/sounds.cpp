/*
 * Finds which of a module's WAVE resources holds a given sample buffer, and lists the sound faults
 * the host can inject. Each resource is opened as an in-memory RIFF file through the platform
 * reader, its data chunk is located inside the WAVE form, and it matches when both its length and
 * its platform audio hash agree. The fault list is the platform's own list without "executable".
 */
#include "engine/sounds.h"

#include <cstring>

#include "gauge_platform/platform.h"

namespace gaugehost {
namespace {

// The data chunk of a WAVE file, read with the platform's own reader.
std::optional<std::pair<const uint8_t*, uint32_t>> data_chunk(const std::vector<uint8_t>& file) {
    // A buffer the reader cannot open yields no chunk.
    PlatformRiff riff = platform_riff_open(file.data(), uint32_t(file.size()), PLATFORM_RIFF_IO_MEMORY, 0);
    if (!riff) return std::nullopt;
    PlatformRiffChunk wave{.form = PLATFORM_FOURCC('W', 'A', 'V', 'E')};
    PlatformRiffChunk data{.id = PLATFORM_FOURCC('d', 'a', 't', 'a')};
    std::optional<std::pair<const uint8_t*, uint32_t>> found;
    // The data chunk is searched only within the WAVE form, so a RIFF file of another form yields
    // nothing.
    if (platform_riff_descend(riff, &wave, nullptr, PLATFORM_RIFF_FIND_RIFF) &&
        platform_riff_descend(riff, &data, &wave, PLATFORM_RIFF_FIND_CHUNK))
        found.emplace(file.data() + data.offset, data.size);
    platform_riff_close(riff);
    return found;
}

}  // namespace

std::optional<uint32_t> wave_holding(const LoadedModule& module, uint32_t size, uint64_t hash) {
    for (uint32_t id : module.resource_ids("WAVE")) {
        const auto* file = module.resource("WAVE", id);
        if (!file) continue;
        const auto data = data_chunk(*file);
        // The size is compared first, so the hash is computed only for chunks of the requested
        // length; the first matching id in resource_ids order wins.
        if (data && data->second == size && platform_audio_hash(data->first, data->second) == hash) return id;
    }
    return std::nullopt;
}

const std::vector<std::string>& sound_fault_names() {
    // The platform's faults but the executable's path, which is no sound
    // operation, in the platform's order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // The platform list is a run of NUL-terminated names closed by an empty one; stepping past
        // each terminator reaches the next. The list is built once, on the first call.
        for (const char* name = platform_fault_names(); *name; name += std::strlen(name) + 1)
            if (std::string(name) != "executable") out.emplace_back(name);
        return out;
    }();
    return names;
}

}  // namespace gaugehost
