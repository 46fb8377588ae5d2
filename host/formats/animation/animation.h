// A flight's frames as one animation: animated WebP with libwebp, or GIF
// and MP4 through ffmpeg when it is installed.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/output_file.h"

namespace gaugehost {

enum class AnimationFormat { WebP, Gif, Mp4 };

// "webp", "gif", "mp4"; none for another name.
std::optional<AnimationFormat> animation_format(const std::string& name);
const char* animation_extension(AnimationFormat format);

// The ffmpeg program on PATH, if there is one.
std::optional<std::string> find_ffmpeg();

// Frames of one size, added in order with the time each is shown from.
class WebPAnimation {
public:
    // Quality 0 to 100 (100 lossless).
    WebPAnimation(int width, int height, int quality);
    ~WebPAnimation();
    WebPAnimation(const WebPAnimation&) = delete;
    WebPAnimation& operator=(const WebPAnimation&) = delete;

    // An opaque ARGB32 picture of the animation's size. Throws HostError
    // when libwebp refuses it.
    void add(cairo_surface_t* frame, double seconds);
    // The last frame is shown until `end_seconds`: the file's bytes, for
    // the file at `path`; throws HostError naming it.
    std::vector<uint8_t> assemble(const std::string& path, double end_seconds);

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    int width_, height_, quality_;
};

// Makes a GIF or MP4 of PNG files, `frames` named in `folder` in the order
// shown, each for 1/fps seconds, with ffmpeg, into `output` (which the
// caller commits). ffmpeg is handed a list of the files, so no name is read
// as a pattern. Throws HostError when ffmpeg fails or writes nothing.
void ffmpeg_animation(const std::string& ffmpeg, const std::string& folder, const std::vector<std::string>& frames,
                      double fps, AnimationFormat format, OutputFile& output);

}  // namespace gaugehost
