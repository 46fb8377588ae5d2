// The sound card side of the audio device: SDL2 output and the Microsoft
// ADPCM decoder (libsndfile), in a library of its own
// (libgaugeaudio_sdl.so, beside libgaugeplatform.so) that the platform
// opens when a real device is first created or a sound is first decoded.
// Loading SDL2 and libsndfile costs a process several milliseconds; those
// that play nothing (the recording backend, list, probe, render,
// validate) never pay it.
#pragma once

#include <cstdint>
#include <vector>

#include "gauge_platform/audio.h"

namespace gauge_platform {

struct AudioBackend {
    // Opens the default output (16-bit stereo at 44.1 kHz asked for), whose
    // thread calls mix(context, stream, bytes) for each buffer it plays.
    bool (*open_output)(void (*mix)(void* context, uint8_t* stream, int bytes), void* context);
    void (*close_output)();
    // Holds the mixing thread off while the buffers it reads change.
    void (*lock_output)();
    void (*unlock_output)();
    // 16-bit PCM of `channels` at `rate` in the open output's format.
    bool (*convert_for_output)(const std::vector<int16_t>& pcm, int channels, int rate, std::vector<int16_t>& out);
    // Microsoft ADPCM blocks (the buffer's format, its coefficient table
    // the standard one) as 16-bit PCM.
    bool (*decode_adpcm)(const PlatformWaveFormat& format, const uint8_t* data, uint32_t size,
                         std::vector<int16_t>& out);
};

}  // namespace gauge_platform

// The library's one entry point.
extern "C" const gauge_platform::AudioBackend* gauge_audio_backend(void);
inline constexpr const char* kGaugeAudioBackendLibrary = "libgaugeaudio_sdl.so";
inline constexpr const char* kGaugeAudioBackendEntry = "gauge_audio_backend";
