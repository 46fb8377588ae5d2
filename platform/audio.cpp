// The audio device and its secondary buffers. Two backends: SDL2 audio,
// which mixes every playing buffer into the default output, and a
// recording backend that plays nothing and only logs each play, for tests
// and headless runs. Microsoft ADPCM buffers are decoded to PCM by
// libsndfile when they play. SDL2 and libsndfile live in a library of
// their own, opened on the first real device (audio_backend.h).
#include "gauge_platform/audio.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "audio_backend.h"
#include "faults.h"

namespace gauge_platform {
bool window_registered(PlatformWindow window);
}

struct PlatformSoundDevice_ {
    // A device lives while either count is above zero. destroy_device_if_unused frees it when both
    // reach zero.
    uint32_t references;  // the caller's
    uint32_t buffers;     // live buffers made on it keep it alive
    // Set by set_cooperative_level; create_buffer refuses a device without it.
    bool cooperative;
};

struct PlatformSoundBuffer_ {
    // Numbers buffers from 1 in creation order, and is used to identify them in the play log.
    uint32_t serial;
    uint32_t references;
    PlatformSoundDevice_* device;
    PlatformWaveFormat format;
    uint32_t flags;
    std::vector<uint8_t> bytes;
    // The byte offset the next play starts from. set_position keeps it on a block boundary.
    uint32_t position;
    // The current lock, if any.
    bool locked;
    // Kept so that unlock can check the pointers and sizes it is given against the lock.
    uint32_t lock_offset, lock_bytes;
    // Playback (SDL backend): the sound in the device's format, touched by
    // the mixing thread only under the device lock.
    bool playing;
    bool looping;
    // The byte offset the current mix began at, so get_position can map the cursor back into
    // bytes.
    uint32_t start;
    std::vector<int16_t> mix;
    // Index of the next sample in `mix` that the mixing thread takes.
    size_t cursor;
    // Set by the mixing thread when a single play runs out. settle() then stops the buffer on the
    // caller's side.
    bool voice_done;
};

namespace gauge_platform {
namespace {

enum class Backend { Unset, Sdl, Record };

struct AudioState {
    // Set through platform_audio_set_backend; Unset until then.
    Backend chosen = Backend::Unset;  // by the program
    std::set<PlatformSoundDevice_*> devices;
    // Handles are accepted only while they are in these sets. A released or unknown pointer fails
    // live() and is refused.
    std::set<PlatformSoundBuffer_*> buffers;
    uint32_t next_serial = 1;
    std::vector<PlatformPlayRecord> log;
    PlatformPlayObserver observer = nullptr;
    void* observer_context = nullptr;
    // SDL output, through the backend library.
    const AudioBackend* sdl = nullptr;
    // Whether SDL output is open. OutputLock and the playing paths check it before touching the
    // backend.
    bool output = false;
};

// Never destroyed: objects a module leaves behind stay the platform's
// until the process ends, and the mixing thread never sees it torn down.
AudioState& state() {
    // Allocated on the heap and never deleted.
    static AudioState* s = new AudioState;
    return *s;
}

Backend backend() {
    // Silence wins: either the program or the environment can ask for it.
    const char* env = std::getenv("GAUGE_AUDIO");
    const Backend from_env = !env                              ? Backend::Unset
                             : std::strcmp(env, "record") == 0 ? Backend::Record
                             : std::strcmp(env, "sdl") == 0    ? Backend::Sdl
                                                               : Backend::Unset;
    const Backend chosen = state().chosen;
    // GAUGE_AUDIO=record or a program choice of "record" gives the recording backend. Every other
    // combination, unset included, gives SDL.
    if (chosen == Backend::Record || from_env == Backend::Record) return Backend::Record;
    return Backend::Sdl;
}

bool live(PlatformSoundBuffer_* buffer) {
    return buffer && state().buffers.count(buffer);
}
bool live(PlatformSoundDevice_* device) {
    return device && state().devices.count(device);
}

// ---- Formats ----

bool pcm_format(const PlatformWaveFormat& f) {
    // block_align must be exactly one frame: 16-bit stereo needs 4 and 8-bit mono needs 1.
    return f.format_tag == PLATFORM_WAVE_FORMAT_PCM && (f.channels == 1 || f.channels == 2) &&
           (f.bits_per_sample == 8 || f.bits_per_sample == 16) && f.block_align == f.channels * f.bits_per_sample / 8;
}

// Frames per block of Microsoft ADPCM: a header of 7 bytes per channel
// holds two frames, then a nibble per sample.
uint32_t adpcm_frames_per_block(const PlatformWaveFormat& f) {
    // A mono block of 256 bytes gives (256 - 7) * 2 / 1 + 2 = 500 frames.
    const uint32_t header = 7u * f.channels;
    // Blocks no bigger than their headers give 0, which adpcm_format rejects.
    if (f.block_align <= header) return 0;
    return (f.block_align - header) * 2u / f.channels + 2u;
}

bool adpcm_format(const PlatformWaveFormat& f) {
    // More than two frames means each block has data past its headers. The data bytes must split
    // evenly among the channels.
    return f.format_tag == PLATFORM_WAVE_FORMAT_ADPCM && (f.channels == 1 || f.channels == 2) &&
           f.bits_per_sample == 4 && adpcm_frames_per_block(f) > 2 &&
           (f.block_align - 7u * f.channels) % f.channels == 0;
}

bool rate_ok(const PlatformWaveFormat& f) {
    return f.samples_per_second >= 100 && f.samples_per_second <= 200000;
}

// ---- The backend library ----

// Opened once, from the folder of this library; null when it cannot be.
const AudioBackend* backend_library() {
    // Runs once. The file holding this code is found through dladdr on one of its functions, and
    // the backend library is looked for beside it. A failure is kept as null and not retried.
    static const AudioBackend* loaded = []() -> const AudioBackend* {
        Dl_info self{};
        if (!dladdr(reinterpret_cast<const void*>(&platform_audio_backend), &self) || !self.dli_fname) return nullptr;
        const std::filesystem::path path =
            std::filesystem::path(self.dli_fname).parent_path() / kGaugeAudioBackendLibrary;
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        auto entry = reinterpret_cast<const AudioBackend* (*)()>(dlsym(library, kGaugeAudioBackendEntry));
        return entry ? entry() : nullptr;
    }();
    return loaded;
}

// Whether a play from `start` has sound to give: the decoder takes whole
// blocks only, and the block that holds start (with a byte of padding when
// the buffer is odd, as a WAVE file has) must be one.
bool adpcm_playable(const PlatformSoundBuffer_& b, uint32_t start) {
    const uint32_t size = uint32_t(b.bytes.size());
    if (start >= size) return false;
    // With block_align 256, a buffer of 600 bytes and start 520: from is 512 and 88 bytes remain,
    // too few. A buffer of 767 bytes leaves 255, which is odd and padded to 256, so it plays.
    const uint32_t from = start - start % b.format.block_align;
    const uint32_t bytes = size - from;
    return bytes + (bytes & 1) >= b.format.block_align;
}

// The buffer's sound from byte position start to the end, as 16-bit PCM.
bool decode(const PlatformSoundBuffer_& b, uint32_t start, std::vector<int16_t>& out) {
    out.clear();
    // A start at or past the end gives empty output and still succeeds.
    if (start >= b.bytes.size()) return true;
    const PlatformWaveFormat& f = b.format;
    if (f.format_tag == PLATFORM_WAVE_FORMAT_ADPCM) {
        // Blocks decode on their own; start at the block that holds start.
        const uint32_t from = start - start % f.block_align;
        const AudioBackend* library = backend_library();
        return library && library->decode_adpcm(f, b.bytes.data() + from, uint32_t(b.bytes.size()) - from, out);
    }
    // PCM starts on the frame that holds `start`.
    const uint32_t from = start - start % f.block_align;
    const uint8_t* p = b.bytes.data() + from;
    const size_t n = b.bytes.size() - from;
    if (f.bits_per_sample == 8) {
        out.resize(n);
        // 8-bit samples are unsigned around 128; 0x80 becomes 0 and 0xFF becomes 32512.
        for (size_t i = 0; i < n; ++i) out[i] = int16_t((int(p[i]) - 128) << 8);
    } else {
        out.resize(n / 2);
        // 16-bit samples are read little-endian. An odd trailing byte is dropped by n / 2.
        for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t(uint16_t(p[2 * i]) | uint16_t(p[2 * i + 1]) << 8);
    }
    return true;
}

// ---- SDL output ----

void mix_callback(void*, uint8_t* stream, int length) {
    // Sums every playing buffer in 32 bits, then clamps, so loud voices saturate instead of
    // wrapping: 30000 plus 10000 gives 32767.
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t samples = size_t(length) / sizeof(int16_t);
    std::vector<int32_t> sum(samples, 0);
    for (PlatformSoundBuffer_* b : state().buffers) {
        if (!b->playing || b->voice_done || b->mix.empty()) continue;
        for (size_t i = 0; i < samples; ++i) {
            // A looping buffer wraps to its first sample. A single play marks itself done and
            // leaves the rest of the stream to the others; settle() stops it later.
            if (b->cursor >= b->mix.size()) {
                if (!b->looping) {
                    b->voice_done = true;
                    break;
                }
                b->cursor = 0;
            }
            sum[i] += b->mix[b->cursor++];
        }
    }
    for (size_t i = 0; i < samples; ++i) out[i] = int16_t(std::clamp(sum[i], -32768, 32767));
}

bool open_output() {
    AudioState& s = state();
    // Opens once. A failure leaves output false, so create_device fails under the SDL backend.
    if (s.output) return true;
    s.sdl = backend_library();
    if (!s.sdl || !s.sdl->open_output(mix_callback, nullptr)) return false;
    s.output = true;
    return true;
}

void close_output() {
    AudioState& s = state();
    if (!s.output) return;
    s.sdl->close_output();
    s.output = false;
}

// The sound from start in the output's format.
bool convert_for_output(const PlatformSoundBuffer_& b, uint32_t start, std::vector<int16_t>& out) {
    std::vector<int16_t> pcm;
    if (!decode(b, start, pcm)) return false;
    // Used only with output open, when state().sdl is set.
    return state().sdl->convert_for_output(pcm, b.format.channels, int(b.format.samples_per_second), out);
}

struct OutputLock {
    // Holds the mixing thread off while a buffer's playback fields or the buffer set change. With
    // no output open there is no thread, and nothing is locked.
    OutputLock() {
        if (state().output) state().sdl->lock_output();
    }
    ~OutputLock() {
        if (state().output) state().sdl->unlock_output();
    }
};

// A single play that has run out stops and goes back to the start.
void settle(PlatformSoundBuffer_* b) {
    OutputLock lock;
    // Resetting position to 0 makes a finished single play start again from the beginning next
    // time.
    if (b->playing && b->voice_done) {
        b->playing = false;
        b->position = 0;
        b->mix.clear();
    }
}

void destroy_device_if_unused(PlatformSoundDevice_* device) {
    if (device->references || device->buffers) return;
    state().devices.erase(device);
    delete device;
    // Closing the last device closes SDL output as well.
    if (state().devices.empty()) close_output();
}

void log_play(const PlatformSoundBuffer_& b, uint32_t start) {
    PlatformPlayRecord record{};
    record.buffer = b.serial;
    record.format = b.format;
    record.buffer_bytes = uint32_t(b.bytes.size());
    record.start = start;
    // `bytes` counts from start, but the hash covers the whole buffer.
    record.bytes = uint32_t(b.bytes.size()) - start;
    record.content_hash = platform_audio_hash(b.bytes.data(), uint32_t(b.bytes.size()));
    AudioState& s = state();
    s.log.push_back(record);
    if (s.observer) s.observer(&record, s.observer_context);
}

}  // namespace
}  // namespace gauge_platform

using namespace gauge_platform;

extern "C" {

int32_t platform_audio_set_backend(const char* name) {
    if (!name) return 0;
    // An unknown name returns 0 and leaves the earlier choice as it was.
    if (std::strcmp(name, "record") == 0)
        state().chosen = Backend::Record;
    else if (std::strcmp(name, "sdl") == 0)
        state().chosen = Backend::Sdl;
    else
        return 0;
    return 1;
}

const char* platform_audio_backend(void) {
    return backend() == Backend::Record ? "record" : "sdl";
}

int32_t platform_audio_create_device(const void* device_id, PlatformSoundDevice* device) {
    if (!device) return 0;
    *device = nullptr;
    // Only the default device, asked for with a null id, can be made.
    if (fault_active(Fault::Device) || device_id) return 0;
    if (backend() == Backend::Sdl && !open_output()) return 0;
    // The caller's reference starts at 1, with no buffers.
    auto* made = new (std::nothrow) PlatformSoundDevice_{1, 0, false};
    if (!made) return 0;
    state().devices.insert(made);
    *device = made;
    return 1;
}

int32_t platform_audio_set_cooperative_level(PlatformSoundDevice device, PlatformWindow window, uint32_t level) {
    if (fault_active(Fault::Cooperative) || !live(device) || !window_registered(window)) return 0;
    // Any level within the range is accepted; all of them only mark the device cooperative.
    if (level < PLATFORM_AUDIO_NORMAL || level > PLATFORM_AUDIO_WRITEPRIMARY) return 0;
    device->cooperative = true;
    return 1;
}

int32_t platform_audio_create_buffer(PlatformSoundDevice device, const PlatformBufferDescription* description,
                                     PlatformSoundBuffer* buffer) {
    if (!buffer) return 0;
    *buffer = nullptr;
    if (fault_active(Fault::Buffer) || !live(device) || !device->cooperative || !description) return 0;
    if (description->size != PLATFORM_BUFFER_DESCRIPTION_SIZE || !description->format) return 0;
    const PlatformWaveFormat format = *description->format;
    if (!(pcm_format(format) || adpcm_format(format)) || !rate_ok(format)) return 0;
    const uint32_t bytes = description->buffer_bytes;
    if (bytes < PLATFORM_BUFFER_MIN_BYTES || bytes > PLATFORM_BUFFER_MAX_BYTES) return 0;
    auto* made = new (std::nothrow) PlatformSoundBuffer_{};
    if (!made) return 0;
    // Filled with silence: 0x80 for unsigned 8-bit, and 0 for 16-bit and for ADPCM.
    made->bytes.assign(bytes, format.bits_per_sample == 8 ? 0x80 : 0);
    made->serial = state().next_serial++;
    made->references = 1;
    made->device = device;
    made->format = format;
    made->flags = description->flags;
    // Counted on the device so that releasing the device cannot free it under its buffers.
    ++device->buffers;
    {
        // Inserted under the lock because the mixing thread walks this set.
        OutputLock lock;
        state().buffers.insert(made);
    }
    *buffer = made;
    return 1;
}

int32_t platform_audio_lock(PlatformSoundBuffer buffer, uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
                            void** part2, uint32_t* bytes2, uint32_t) {
    // Outputs are cleared first, so any failure leaves them null and zero.
    if (part1) *part1 = nullptr;
    if (bytes1) *bytes1 = 0;
    if (part2) *part2 = nullptr;
    if (bytes2) *bytes2 = 0;
    if (fault_active(Fault::Lock) || !live(buffer) || !part1 || !bytes1 || buffer->locked) return 0;
    const uint32_t size = uint32_t(buffer->bytes.size());
    if (offset >= size || bytes == 0 || bytes > size) return 0;
    // A lock past the end wraps to the start: size 1000, offset 900 and 300 bytes give 100 bytes
    // at 900, then 200 at 0.
    const uint32_t first = std::min(bytes, size - offset);
    const uint32_t second = bytes - first;
    if (second && (!part2 || !bytes2)) return 0;
    *part1 = buffer->bytes.data() + offset;
    *bytes1 = first;
    if (second) {
        *part2 = buffer->bytes.data();
        *bytes2 = second;
    }
    buffer->locked = true;
    buffer->lock_offset = offset;
    buffer->lock_bytes = bytes;
    return 1;
}

int32_t platform_audio_unlock(PlatformSoundBuffer buffer, void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) {
    if (fault_active(Fault::Unlock) || !live(buffer) || !buffer->locked) return 0;
    const uint32_t size = uint32_t(buffer->bytes.size());
    const uint32_t first = std::min(buffer->lock_bytes, size - buffer->lock_offset);
    const uint32_t second = buffer->lock_bytes - first;
    // The caller may report writing fewer bytes than it locked, but never more, and the pointers
    // must be the ones lock returned.
    if (part1 != buffer->bytes.data() + buffer->lock_offset || bytes1 > first) return 0;
    if (part2 ? (part2 != buffer->bytes.data() || bytes2 > second) : bytes2 != 0) return 0;
    buffer->locked = false;
    return 1;
}

int32_t platform_audio_set_position(PlatformSoundBuffer buffer, uint32_t position) {
    if (!live(buffer) || position >= buffer->bytes.size()) return 0;
    // settle() runs first, so a finished play cannot reset the new position to 0 afterwards.
    settle(buffer);
    // Rounded down to a block: with block_align 4, 1003 becomes 1000.
    buffer->position = position - position % buffer->format.block_align;
    return 1;
}

int32_t platform_audio_get_position(PlatformSoundBuffer buffer, uint32_t* position) {
    if (!live(buffer) || !position) return 0;
    settle(buffer);
    uint32_t at = buffer->position;
    if (buffer->playing && !buffer->mix.empty()) {
        OutputLock lock;
        const uint64_t left = buffer->bytes.size() - buffer->start;
        // Maps the cursor by proportion. Start 200 in 1000 bytes leaves 800; cursor 1000 of 4000
        // samples gives 200 + 200 = 400.
        at = buffer->start + uint32_t(left * std::min(buffer->cursor, buffer->mix.size()) / buffer->mix.size());
        at -= at % buffer->format.block_align;
        if (at >= buffer->bytes.size()) at = 0;
    }
    *position = at;
    return 1;
}

int32_t platform_audio_play(PlatformSoundBuffer buffer, uint32_t, uint32_t, uint32_t flags) {
    if (fault_active(Fault::Play) || !live(buffer) || buffer->locked) return 0;
    settle(buffer);
    // A buffer still sounding reports success without restarting or changing its flags.
    if (buffer->playing) return 1;  // still sounding: no restart
    const uint32_t start = buffer->position;
    if (backend() == Backend::Record || !state().output) {
        // Nothing sounds; the play is over at once, as a single play ends.
        if (buffer->format.format_tag == PLATFORM_WAVE_FORMAT_ADPCM && !adpcm_playable(*buffer, start)) return 0;
        buffer->position = 0;
        log_play(*buffer, start);
        return 1;
    }
    std::vector<int16_t> mix;
    // Conversion happens outside the lock; only the swap into the buffer holds off the mixing
    // thread.
    if (!convert_for_output(*buffer, start, mix)) return 0;
    {
        OutputLock lock;
        buffer->mix.swap(mix);
        buffer->cursor = 0;
        buffer->start = start;
        buffer->looping = flags & PLATFORM_PLAY_LOOPING;
        // An empty mix counts as done at once, so the next settle() stops it.
        buffer->voice_done = buffer->mix.empty();
        buffer->playing = true;
    }
    log_play(*buffer, start);
    return 1;
}

int32_t platform_audio_stop(PlatformSoundBuffer buffer) {
    if (!live(buffer)) return 0;
    uint32_t at = 0;
    // The heard position is taken first, so a later play resumes where this one stopped.
    platform_audio_get_position(buffer, &at);
    OutputLock lock;
    buffer->playing = false;
    buffer->mix.clear();
    buffer->position = at;
    return 1;
}

int32_t platform_audio_is_playing(PlatformSoundBuffer buffer) {
    if (!live(buffer)) return 0;
    settle(buffer);
    return buffer->playing ? 1 : 0;
}

uint32_t platform_audio_release_buffer(PlatformSoundBuffer buffer) {
    if (!live(buffer) || buffer->references == 0) return 0;
    // Returns the references left. The last release frees the buffer, then lets its device go if
    // it is unused too.
    if (--buffer->references) return buffer->references;
    PlatformSoundDevice_* device = buffer->device;
    {
        OutputLock lock;
        state().buffers.erase(buffer);
    }
    delete buffer;
    --device->buffers;
    destroy_device_if_unused(device);
    return 0;
}

uint32_t platform_audio_release_device(PlatformSoundDevice device) {
    if (!live(device) || device->references == 0) return 0;
    const uint32_t left = --device->references;
    destroy_device_if_unused(device);
    return left;
}

uint32_t platform_audio_buffer_count(void) {
    return uint32_t(state().buffers.size());
}
uint32_t platform_audio_device_count(void) {
    return uint32_t(state().devices.size());
}

uint64_t platform_audio_hash(const void* bytes, uint32_t size) {
    // Each byte is xored into the hash, which is then multiplied by a fixed constant. A null
    // pointer or a size of 0 returns the starting value.
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (uint32_t i = 0; p && i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

void platform_audio_set_play_observer(PlatformPlayObserver observer, void* context) {
    state().observer = observer;
    state().observer_context = context;
}

uint32_t platform_audio_play_count(void) {
    return uint32_t(state().log.size());
}

int32_t platform_audio_play_record(uint32_t index, PlatformPlayRecord* record) {
    if (!record || index >= state().log.size()) return 0;
    *record = state().log[index];
    return 1;
}

void platform_audio_clear_play_log(void) {
    state().log.clear();
}

uint32_t platform_audio_decode(PlatformSoundBuffer buffer, uint32_t start, int16_t* samples, uint32_t capacity) {
    if (!live(buffer) || !samples) return 0;
    std::vector<int16_t> pcm;
    if (!decode(*buffer, start, pcm)) return 0;
    // At most `capacity` samples are copied. The count returned is what was copied, not what the
    // decode gave.
    const uint32_t n = uint32_t(std::min<size_t>(pcm.size(), capacity));
    std::copy_n(pcm.begin(), n, samples);
    return n;
}

}  // extern "C"
