// libgaugeaudio_sdl.so: the audio device's sound card side, SDL2 audio
// output and Microsoft ADPCM decoding by libsndfile (audio_backend.h).
#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "audio_backend.h"

namespace gauge_platform {
namespace {

// Zero while no device is open; every output call tests it, and open_output returns early on a
// non-zero value without replacing the stored mix function or context.
SDL_AudioDeviceID g_output = 0;
// The format SDL granted, which convert_for_output converts to; it is filled only by a successful
// open.
SDL_AudioSpec g_spec{};
void (*g_mix)(void*, uint8_t*, int) = nullptr;
void* g_mix_context = nullptr;

// Runs on SDL's audio thread and hands the raw byte buffer to the stored mix function; it writes
// nothing when no mix function is set.
void mix_callback(void*, Uint8* stream, int length) {
    if (g_mix) g_mix(g_mix_context, stream, length);
}

bool open_output(void (*mix)(void*, uint8_t*, int), void* context) {
    if (g_output) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Stored before the device exists, so the callback has them from its first buffer.
    g_mix = mix;
    g_mix_context = context;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // 512 frames per callback, about 11.6 ms at 44100 Hz.
    want.samples = 512;
    want.callback = mix_callback;
    // With no changes allowed, SDL converts internally, so g_spec keeps the 16-bit stereo 44.1 kHz
    // format that was asked for.
    g_output = SDL_OpenAudioDevice(nullptr, 0, &want, &g_spec, 0);
    if (!g_output) {
        // Keeps subsystem init and quit paired, so a later open can try again from scratch.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Devices open paused; unpausing starts the callbacks.
    SDL_PauseAudioDevice(g_output, 0);
    return true;
}

void close_output() {
    if (!g_output) return;
    SDL_CloseAudioDevice(g_output);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_output = 0;
}

// Without a device there is no mixing thread to hold off, so this does nothing.
void lock_output() {
    if (g_output) SDL_LockAudioDevice(g_output);
}

void unlock_output() {
    if (g_output) SDL_UnlockAudioDevice(g_output);
}

bool convert_for_output(const std::vector<int16_t>& pcm, int channels, int rate, std::vector<int16_t>& out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(channels), rate, g_spec.format, g_spec.channels, g_spec.freq) < 0)
        return false;
    const size_t bytes = pcm.size() * sizeof(int16_t);
    // SDL converts in place inside buf, which must hold len times len_mult bytes.
    std::vector<uint8_t> work(bytes * size_t(std::max(cvt.len_mult, 1)) + 16);
    std::memcpy(work.data(), pcm.data(), bytes);
    cvt.buf = work.data();
    cvt.len = int(bytes);
    // needed is 0 when the source already matches g_spec; the bytes are then copied unchanged.
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    const size_t converted = cvt.needed ? size_t(cvt.len_cvt) : bytes;
    out.resize(converted / sizeof(int16_t));
    std::memcpy(out.data(), work.data(), out.size() * sizeof(int16_t));
    return true;
}

// ---- Microsoft ADPCM through libsndfile ----

// A whole WAVE file in memory, read by libsndfile through its virtual I/O.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    // Read position, kept between 0 and the file size by vio_seek.
    sf_count_t at = 0;
};

sf_count_t vio_length(void* user) {
    return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size());
}
// A target before the start or past the end returns -1 and leaves the position unchanged.
sf_count_t vio_seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t to = whence == SEEK_SET   ? offset
                    : whence == SEEK_CUR ? f->at + offset
                                         : sf_count_t(f->bytes.size()) + offset;
    if (to < 0 || to > sf_count_t(f->bytes.size())) return -1;
    return f->at = to;
}
sf_count_t vio_read(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Clamped to the bytes left, so a read at the end returns 0.
    const sf_count_t n = std::min(count, sf_count_t(f->bytes.size()) - f->at);
    if (n <= 0) return 0;
    std::memcpy(out, f->bytes.data() + f->at, size_t(n));
    f->at += n;
    return n;
}
// Writes are refused, because the file is only opened for reading.
sf_count_t vio_write(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t vio_tell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

// Little-endian, as RIFF stores it: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}
void put_id(std::vector<uint8_t>& v, const char* id) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(id[i]));
}

// Frames per block: a header of 7 bytes per channel holds two frames, then
// a nibble per sample.
uint32_t frames_per_block(const PlatformWaveFormat& f) {
    // Mono, block_align 512: (512 - 7) * 2 / 1 + 2 = 1012 frames.
    return (f.block_align - 7u * f.channels) * 2u / f.channels + 2u;
}

// The buffer only has the 18-byte header of the format, without the
// coefficient table; Microsoft ADPCM files carry the standard seven pairs,
// which are what we put back.
std::vector<uint8_t> adpcm_file(const PlatformWaveFormat& f, const uint8_t* data, uint32_t size) {
    static constexpr int16_t kCoefficients[7][2] = {
        {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    std::vector<uint8_t> fmt;
    put16(fmt, f.format_tag);
    put16(fmt, f.channels);
    put32(fmt, f.samples_per_second);
    put32(fmt, f.average_bytes_per_second);
    put16(fmt, f.block_align);
    put16(fmt, f.bits_per_sample);
    // Extra bytes: 2 for frames per block, 2 for the pair count and 7 pairs of 4 bytes each, 32 in
    // all.
    put16(fmt, 32);
    put16(fmt, frames_per_block(f));
    put16(fmt, 7);
    for (const auto& pair : kCoefficients) {
        put16(fmt, uint16_t(pair[0]));
        put16(fmt, uint16_t(pair[1]));
    }
    const uint32_t blocks = size / f.block_align;
    const uint32_t rest = size % f.block_align;
    uint32_t frames = blocks * frames_per_block(f);
    // A partial last block counts its header's two frames plus its nibbles. Mono, blocks of 512,
    // size 1100: 2 * 1012 + 69 * 2 + 2 = 2164.
    if (rest > 7u * f.channels) frames += (rest - 7u * f.channels) * 2u / f.channels + 2u;
    std::vector<uint8_t> file;
    put_id(file, "RIFF");
    // 4 for "WAVE", an 8-byte header plus the fmt body, 12 for the fact chunk, an 8-byte data
    // header, then the data and its pad byte.
    put32(file, 4 + 8 + uint32_t(fmt.size()) + 12 + 8 + size + (size & 1));
    put_id(file, "WAVE");
    put_id(file, "fmt ");
    put32(file, uint32_t(fmt.size()));
    file.insert(file.end(), fmt.begin(), fmt.end());
    put_id(file, "fact");
    put32(file, 4);
    put32(file, frames);
    put_id(file, "data");
    put32(file, size);
    file.insert(file.end(), data, data + size);
    // RIFF chunks end on even offsets; the data chunk's stated size stays unpadded.
    if (size & 1) file.push_back(0);
    return file;
}

bool decode_adpcm(const PlatformWaveFormat& f, const uint8_t* data, uint32_t size, std::vector<int16_t>& out) {
    // file must outlive the SNDFILE, whose read callbacks use it; sf_close runs before it is
    // destroyed.
    MemoryFile file{adpcm_file(f, data, size)};
    SF_VIRTUAL_IO io{vio_length, vio_seek, vio_read, vio_write, vio_tell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound) return false;
    // If libsndfile reads a different channel count or subformat, it fails.
    bool ok = info.channels == f.channels && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_MS_ADPCM;
    if (ok) {
        out.assign(size_t(info.frames) * size_t(info.channels), 0);
        const sf_count_t got = sf_readf_short(sound, out.data(), info.frames);
        // Shrunk to the frames actually read; when no frame is read, it ends empty and the call
        // fails.
        out.resize(size_t(std::max<sf_count_t>(got, 0)) * size_t(info.channels));
        ok = got > 0;
    }
    sf_close(sound);
    return ok;
}

constexpr AudioBackend kBackend = {
    .open_output = open_output,
    .close_output = close_output,
    .lock_output = lock_output,
    .unlock_output = unlock_output,
    .convert_for_output = convert_for_output,
    .decode_adpcm = decode_adpcm,
};

}  // namespace
}  // namespace gauge_platform

// Default visibility lets the loader find the unmangled name kGaugeAudioBackendEntry.
extern "C" __attribute__((visibility("default"))) const gauge_platform::AudioBackend* gauge_audio_backend(void) {
    return &gauge_platform::kBackend;
}
