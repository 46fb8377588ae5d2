/*
 * Turns rendered panel frames into an animation file. WebP is encoded in-process with libwebp:
 * WebPAnimation takes Cairo image surfaces of one fixed size through add, each with its start time
 * in seconds, and assemble then closes the timeline and returns the finished bytes. GIF and MP4 go
 * through an ffmpeg executable found on PATH, fed with frames already saved as files in one
 * folder. ffmpeg_animation writes a concat list beside those frames, runs ffmpeg on it and waits
 * for it to exit.
 */
#include "formats/animation/animation.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "base/error.h"
#include "base/files.h"

// Passed to posix_spawn so that ffmpeg inherits the host's environment.
extern char** environ;

namespace gaugehost {

std::optional<AnimationFormat> animation_format(const std::string& name) {
    if (name == "webp") return AnimationFormat::WebP;
    if (name == "gif") return AnimationFormat::Gif;
    if (name == "mp4") return AnimationFormat::Mp4;
    return std::nullopt;
}

const char* animation_extension(AnimationFormat format) {
    switch (format) {
        case AnimationFormat::WebP: return "webp";
        case AnimationFormat::Gif: return "gif";
        case AnimationFormat::Mp4: return "mp4";
    }
    // A value outside the three enumerators falls through the switch and gets an empty extension.
    return "";
}

// Splits PATH on ':' and returns the first executable ffmpeg in that order, skipping empty entries
// rather than reading them as the current folder; for PATH "/opt/bin::/usr/bin" it tries
// /opt/bin/ffmpeg, then /usr/bin/ffmpeg.
std::optional<std::string> find_ffmpeg() {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / "ffmpeg";
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// Holds the libwebp encoder and the config that every frame is encoded with; defining the
// destructor here, beside the defaulted ~WebPAnimation, lets the unique_ptr delete a complete
// type.
struct WebPAnimation::Encoder {
    WebPAnimEncoder* encoder = nullptr;
    WebPConfig config;
    ~Encoder() {
        if (encoder) WebPAnimEncoderDelete(encoder);
    }
};

WebPAnimation::WebPAnimation(int width, int height, int quality)
    : encoder_(std::make_unique<Encoder>()), width_(width), height_(height), quality_(quality) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&encoder_->config))
        throw HostError("libwebp: the library does not match its headers");
    // Mostly still panels: a key frame now and then keeps seeking cheap.
    options.kmin = 9;
    options.kmax = 17;
    // Quality 100 or more switches to lossless, where libwebp reads quality as compression effort,
    // so 75 is used instead; quality 80 stays lossy at 80.
    encoder_->config.lossless = quality >= 100;
    encoder_->config.quality = float(quality >= 100 ? 75 : quality);
    // Method 2 sits at the faster end of libwebp's 0 to 6 range of speed against size.
    encoder_->config.method = 2;
    if (!WebPValidateConfig(&encoder_->config)) throw HostError("libwebp: quality " + std::to_string(quality));
    encoder_->encoder = WebPAnimEncoderNew(width, height, &options);
    if (!encoder_->encoder)
        throw HostError("libwebp: cannot make an animation of " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels");
}

WebPAnimation::~WebPAnimation() = default;

void WebPAnimation::add(cairo_surface_t* frame, double seconds) {
    cairo_surface_flush(frame);
    if (cairo_image_surface_get_width(frame) != width_ || cairo_image_surface_get_height(frame) != height_)
        throw HostError("an animation's frames are all of one size");
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) throw HostError("libwebp: the library does not match its headers");
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    // Cairo's ARGB32 lies in memory as B, G, R, A on this little-endian
    // machine; the frames are opaque, so premultiplying changed nothing.
    const int ok =
        WebPPictureImportBGRA(&picture, cairo_image_surface_get_data(frame), cairo_image_surface_get_stride(frame));
    // Seconds become whole milliseconds rounded to nearest, so 1.2345 s gives 1235; libwebp takes
    // these as each frame's start, so they must rise from call to call.
    const int timestamp = int(std::lround(seconds * 1000));
    const bool added = ok && WebPAnimEncoderAdd(encoder_->encoder, &picture, timestamp, &encoder_->config);
    WebPPictureFree(&picture);
    if (!added)
        throw HostError(std::string("cannot add a picture to the animation (libwebp: ") +
                        WebPAnimEncoderGetError(encoder_->encoder) + ")");
}

std::vector<uint8_t> WebPAnimation::assemble(const std::string& path, double end_seconds) {
    const int timestamp = int(std::lround(end_seconds * 1000));
    WebPData data;
    WebPDataInit(&data);
    // A null picture at end_seconds marks where the last frame stops; without it libwebp could not
    // give that frame a duration.
    if (!WebPAnimEncoderAdd(encoder_->encoder, nullptr, timestamp, nullptr) ||
        !WebPAnimEncoderAssemble(encoder_->encoder, &data))
        throw HostError(path + ": cannot make the animation (libwebp: " + WebPAnimEncoderGetError(encoder_->encoder) +
                        ")");
    // The bytes are copied out before WebPDataClear frees libwebp's buffer.
    std::vector<uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return bytes;
}

void ffmpeg_animation(const std::string& ffmpeg, const std::string& folder, const std::vector<std::string>& frames,
                      double fps, AnimationFormat format, OutputFile& output) {
    // ffmpeg's concat list, beside the frames it names: plain file names,
    // each shown for one picture's time.
    char duration[32];
    // Each frame is shown for 1/fps seconds; at 30 fps this gives "0.0333333333".
    std::snprintf(duration, sizeof duration, "%.9g", 1 / fps);
    OutputFile list((std::filesystem::path(folder) / "frames.ffconcat").string(), "ffmpeg's list of frames");
    list.write("ffconcat version 1.0\n");
    for (const std::string& frame : frames) {
        list.write("file " + frame + "\n");
        list.write(std::string("duration ") + duration + "\n");
    }
    // Both files are closed for their writers before ffmpeg runs: the list must be complete when
    // ffmpeg reads it, and ffmpeg writes the animation itself at output.temporary().
    list.close_for_writer();
    output.close_for_writer();

    char rate[32];
    // The rate is passed only for MP4, as its "-r" output frame rate.
    std::snprintf(rate, sizeof rate, "%.6g", fps);
    // "file:" keeps a name holding ':' from being read as a protocol.
    std::vector<std::string> args{ffmpeg, "-y", "-loglevel", "error", "-f", "concat", "-i", "file:" + list.temporary()};
    if (format == AnimationFormat::Gif) {
        // One palette for the whole flight keeps the colours of the panel.
        args.insert(args.end(), {"-vf", "split[a][b];[a]palettegen[p];[b][p]paletteuse", "-loop", "0", "-f", "gif"});
    } else {
        // H.264 in 4:2:0 wants even sides.
        args.insert(args.end(),
                    {"-vf",
                     "pad=ceil(iw/2)*2:ceil(ih/2)*2",
                     "-c:v",
                     "libx264",
                     "-pix_fmt",
                     "yuv420p",
                     "-crf",
                     "20",
                     "-r",
                     rate,
                     "-f",
                     "mp4"});
    }
    args.push_back("file:" + output.temporary());
    std::vector<char*> argv;
    // argv points into the strings held by args, so args must stay alive and unchanged until
    // posix_spawn returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, ffmpeg.c_str(), nullptr, nullptr, argv.data(), environ); error != 0)
        throw HostError(ffmpeg + ": cannot run it (" + std::strerror(error) + ")");
    int status = 0;
    // An interrupted wait is retried; any other failure means the child's status can no longer be
    // read.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw HostError(ffmpeg + ": lost it while it ran");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw HostError(output.path() + ": ffmpeg failed (exit status " +
                        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + ")");
    // An exit status of 0 is not yet a file.
    std::error_code ec;
    // Either a missing file or an empty one counts as failure.
    const auto size = std::filesystem::file_size(output.temporary(), ec);
    if (ec || size == 0) throw HostError(output.path() + ": ffmpeg ended without error but wrote no animation");
}

}  // namespace gaugehost
