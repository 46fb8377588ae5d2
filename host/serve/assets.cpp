/*
 * Builds, once, the whole table of served files: the built-in page files with the token written
 * in, two system fonts found through fontconfig, and every bitmap and WAVE sound of each module,
 * each sound rewritten as 16-bit PCM by pcm_wave. pcm_wave reads the RIFF form with the platform's
 * reader, then loads the data chunk into a sound buffer on a temporary device bound to a temporary
 * window. It reads the decoded samples back and releases the buffer, device and window before
 * building a new header. After collect fills the map, find only looks paths up in it.
 */
#include "serve/assets.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

#include "base/files.h"
#include "gauge_platform/audio.h"
#include "serve/page_files.h"

namespace gaugehost::serve {
namespace {

// Appends the value's bytes in the host's native byte order, with no padding between successive
// fields.
template <class T>
void put(std::string& out, T value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

// A font file of the system's by family and style, as fontconfig finds it;
// empty when it finds none of that family (the page then uses its own).
std::string font_file(const char* family, int weight) {
    // Configuration and default substitution fill in the pattern before matching, as fontconfig
    // expects. The pattern is destroyed once the match is made, and the match is destroyed after
    // its strings are copied out.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* found = nullptr;
        // The match must have a file, and its first family must equal the requested one exactly.
        // FcFontMatch returns its closest font even when the family is missing, and that
        // substitute is refused here, leaving the path empty.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(found), family) == 0)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    return path;
}

// Where the page's files name the token (letters and digits only).
constexpr const char* kTokenMark = "{{TOKEN}}";

// A font file is a few hundred kilobytes; anything far larger is not one.
constexpr uintmax_t kFontBytes = 8u << 20;

}  // namespace

std::string pcm_wave(const std::vector<uint8_t>& wave) {
    // The platform reader takes a 32-bit length, so empty input and anything larger than
    // UINT32_MAX bytes are refused before it is opened.
    if (wave.empty() || wave.size() > UINT32_MAX) return {};
    PlatformWaveFormat format{};
    std::vector<uint8_t> data;
    PlatformRiff riff = platform_riff_open(wave.data(), uint32_t(wave.size()), PLATFORM_RIFF_IO_MEMORY, 0);
    if (!riff) return {};
    PlatformRiffChunk form{.form = PLATFORM_FOURCC('W', 'A', 'V', 'E')};
    PlatformRiffChunk fmt{.id = PLATFORM_FOURCC('f', 'm', 't', ' ')};
    PlatformRiffChunk chunk{.id = PLATFORM_FOURCC('d', 'a', 't', 'a')};
    // Each step short-circuits on failure: find the RIFF WAVE form, find its fmt chunk, read the
    // 16-byte PCM part of the format, ascend out of fmt, then find the sibling data chunk inside
    // the same form.
    bool ok = platform_riff_descend(riff, &form, nullptr, PLATFORM_RIFF_FIND_RIFF) &&
              platform_riff_descend(riff, &fmt, &form, PLATFORM_RIFF_FIND_CHUNK) &&
              platform_riff_read(riff, &format, 16) == 16 && platform_riff_ascend(riff, &fmt) &&
              platform_riff_descend(riff, &chunk, &form, PLATFORM_RIFF_FIND_CHUNK);
    if (ok) {
        // The data chunk's declared size sets the buffer size, and the read must return exactly
        // that many bytes.
        data.resize(chunk.size);
        ok = platform_riff_read(riff, data.data(), int32_t(chunk.size)) == int32_t(chunk.size);
    }
    platform_riff_close(riff);
    // Data whose size falls outside the platform's buffer bounds is refused before any device or
    // window is created.
    if (!ok || data.size() < PLATFORM_BUFFER_MIN_BYTES || data.size() > PLATFORM_BUFFER_MAX_BYTES) return {};
    // Only mono or stereo data with a nonzero rate passes; both values go straight into the
    // rebuilt header.
    if (format.channels < 1 || format.channels > 2 || format.samples_per_second == 0) return {};

    // The platform's decoder works on a sound buffer of a device of the
    // recording backend (the host's, for a session that plays nothing).
    PlatformSoundDevice device = nullptr;
    // The cooperative level needs a window. If any of the three steps fails, whatever was already
    // created is released.
    PlatformWindow window = platform_register_window("gaugehost serve: decoding");
    if (!window || !platform_audio_create_device(nullptr, &device) ||
        !platform_audio_set_cooperative_level(device, window, PLATFORM_AUDIO_NORMAL)) {
        if (device) platform_audio_release_device(device);
        if (window) platform_unregister_window(window);
        return {};
    }
    const PlatformBufferDescription description{
        .size = PLATFORM_BUFFER_DESCRIPTION_SIZE, .flags = 0, .buffer_bytes = uint32_t(data.size()), .format = &format};
    PlatformSoundBuffer buffer = nullptr;
    std::vector<int16_t> samples;
    if (platform_audio_create_buffer(device, &description, &buffer)) {
        void *part1 = nullptr, *part2 = nullptr;
        uint32_t bytes1 = 0, bytes2 = 0;
        if (platform_audio_lock(buffer, 0, uint32_t(data.size()), &part1, &bytes1, &part2, &bytes2, 0)) {
            std::memcpy(part1, data.data(), bytes1);
            platform_audio_unlock(buffer, part1, bytes1, part2, 0);
            // Four-bit ADPCM gives at most four samples a byte (headers
            // included); PCM fewer.
            samples.resize(data.size() * 4 + 64);
            // decode returns the number of samples written, and the vector shrinks to that count.
            // For example, 1000 data bytes get room for 4064 samples.
            samples.resize(platform_audio_decode(buffer, 0, samples.data(), uint32_t(samples.size())));
        }
        platform_audio_release_buffer(buffer);
    }
    platform_audio_release_device(device);
    platform_unregister_window(window);
    // Empty when buffer creation or locking failed, or when decoding produced no samples.
    if (samples.empty()) return {};

    const uint32_t bytes = uint32_t(samples.size() * 2);
    const uint16_t channels = format.channels;
    std::string out;
    out += "RIFF";
    // The RIFF size is the data plus 36: 4 for "WAVE", 8 for the fmt chunk header, 16 for its body
    // and 8 for the data chunk header.
    put(out, uint32_t(36 + bytes));
    out += "WAVEfmt ";
    put(out, uint32_t(16));
    put(out, uint16_t(PLATFORM_WAVE_FORMAT_PCM));
    put(out, channels);
    put(out, format.samples_per_second);
    // The byte rate is rate times channels times 2 bytes; 22050 Hz stereo gives 88200.
    put(out, uint32_t(format.samples_per_second * channels * 2));
    put(out, uint16_t(channels * 2));
    put(out, uint16_t(16));
    out += "data";
    put(out, bytes);
    out.append(reinterpret_cast<const char*>(samples.data()), bytes);
    return out;
}

Assets Assets::collect(const Host& host, const Diagnostics& diagnostics, const std::string& token) {
    Assets assets;
    for (const PageFile& file : page_files()) {
        std::string bytes(reinterpret_cast<const char*>(file.bytes), file.size);
        // Each mark is replaced in turn. The search resumes where the token was inserted, which is
        // safe only because the token, made of letters and digits, cannot contain the mark.
        for (size_t at = bytes.find(kTokenMark); at != std::string::npos; at = bytes.find(kTokenMark, at))
            bytes.replace(at, std::strlen(kTokenMark), token);
        // Page files are marked uncached, unlike fonts, bitmaps and sounds.
        assets.assets_[file.path] = {file.type, std::move(bytes), false};
    }
    // "/" serves a copy of index.html. If page_files has no index.html, at throws
    // std::out_of_range.
    assets.assets_["/"] = assets.assets_.at("/index.html");

    struct Font {
        const char* path;
        const char* family;
        int weight;
    };
    for (const Font& font : {Font{"/fonts/sans.ttf", "DejaVu Sans", FC_WEIGHT_REGULAR},
                             Font{"/fonts/sans-bold.ttf", "DejaVu Sans", FC_WEIGHT_BOLD}}) {
        const std::string file = font_file(font.family, font.weight);
        std::error_code ec;
        // An empty path, a file over 8 MiB, or a size error is noted and the font is skipped. On
        // error file_size returns the largest uintmax_t, which also exceeds the limit.
        if (file.empty() || std::filesystem::file_size(file, ec) > kFontBytes || ec) {
            diagnostics.note("serve: no " + std::string(font.family) + " font installed; pages use their own");
            continue;
        }
        const std::vector<uint8_t> bytes = read_file(file, kFontBytes);
        assets.assets_[font.path] = {"font/ttf", std::string(bytes.begin(), bytes.end()), true};
    }

    // Modules are numbered by their position in the host, which gives paths such as /bitmaps/0/12
    // and /sounds/1/3.
    for (size_t m = 0; m < host.modules().size(); ++m) {
        const LoadedModule& module = *host.modules()[m];
        const std::string prefix = std::to_string(m) + "/";
        for (uint32_t id : module.resource_ids(kBitmapType)) {
            const auto bytes = module.bitmaps().encoded(id);
            // Bitmaps that have no encoded bytes are skipped without a warning.
            if (bytes.empty()) continue;
            assets.assets_["/bitmaps/" + prefix + std::to_string(id)] = {
                "image/png", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), true};
        }
        for (uint32_t id : module.resource_ids("WAVE")) {
            std::string pcm;
            // A missing resource and an undecodable one give the same warning.
            if (const std::vector<uint8_t>* wave = module.resource("WAVE", id)) pcm = pcm_wave(*wave);
            if (pcm.empty()) {
                diagnostics.module_warning(module.name() + ": sound " + std::to_string(id) +
                                           " cannot be decoded; pages stay silent for it");
                continue;
            }
            assets.assets_["/sounds/" + prefix + std::to_string(id)] = {"audio/wav", std::move(pcm), true};
        }
    }
    return assets;
}

// The transparent comparator std::less<> lets the string_view look up keys without building a
// std::string.
const Asset* Assets::find(std::string_view path) const {
    auto it = assets_.find(path);
    return it == assets_.end() ? nullptr : &it->second;
}

}  // namespace gaugehost::serve
