#include "cli/play_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <streambuf>
#include <thread>

#include "base/diagnostics.h"
#include "base/error.h"
#include "base/files.h"
#include "base/limits.h"
#include "base/output_file.h"
#include "base/text.h"
#include "cli/option_values.h"
#include "draw/png.h"
#include "formats/animation/animation.h"
#include "formats/flight_yaml/flight_yaml.h"
#include "formats/json/trace.h"
#include "formats/plot/plot.h"
#include "session/frame_tiling.h"
#include "session/live_source.h"
#include "session/panel_config.h"
#include "session/session.h"
#include "session/state_file.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// Standard error with a progress bar on its last line: whatever else is
// written there ends the bar's line first, so that no message lands on it.
class BarLine : public std::streambuf {
public:
    explicit BarLine(std::ostream& err) : out_(err.rdbuf()) {}
    ~BarLine() override { end_line(); }
    void bar(const std::string& text) {
        out_->sputc('\r');
        out_->sputn(text.data(), std::streamsize(text.size()));
        out_->pubsync();
        on_line_ = true;
    }
    void end_line() {
        if (!on_line_) return;
        on_line_ = false;
        out_->sputc('\n');
        out_->pubsync();
    }

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        end_line();
        return out_->sputc(char(c));
    }
    std::streamsize xsputn(const char* text, std::streamsize n) override {
        end_line();
        return out_->sputn(text, n);
    }
    int sync() override { return out_->pubsync(); }

private:
    std::streambuf* out_;
    bool on_line_ = false;
};

// The progress bar, rewritten in place on a terminal.
class Progress {
public:
    Progress(BarLine& line, bool shown, size_t total)
        : line_(line), shown_(shown), total_(std::max<size_t>(total, 1)) {}
    void update(size_t done, double seconds) {
        if (!shown_) return;
        const int percent = int(done * 100 / total_);
        if (percent == last_ && done != total_) return;
        last_ = percent;
        const int width = 30, filled = int(done * width / total_);
        char text[64];
        std::snprintf(text, sizeof text, "] %3d%%  frame %zu/%zu  %.2f s", percent, done, total_, seconds);
        line_.bar("  [" + std::string(size_t(filled), '#') + std::string(size_t(width - filled), '.') + text);
    }
    void done() { line_.end_line(); }

private:
    BarLine& line_;
    bool shown_;
    size_t total_;
    int last_ = -1;
};

std::string frame_name(size_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06zu.png", frame);
    return name;
}

bool is_frame_name(const std::string& name) {
    return name.starts_with("frame_") && name.ends_with(".png");
}

std::string time_text(double seconds) {
    char text[32];
    // Readable whatever was asked (--to 1e300).
    std::snprintf(text, sizeof text, std::fabs(seconds) < 1e9 ? "%.3f" : "%.6g", seconds);
    return text;
}

// The output folder, held for the run: a second `play` into it is refused
// while this one writes, and what an earlier run wrote there is cleared
// before this one writes (each run lists its files in the folder).
class OutputFolder {
public:
    static constexpr const char* kList = ".gaugehost.outputs";

    OutputFolder(const fs::path& folder, const fs::path& frames, const std::string& option)
        : folder_(folder), frames_(frames) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) throw HostError(option + ": cannot create the folder (" + ec.message() + ")");
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) throw HostError(option + ": cannot open the folder (" + std::strerror(errno) + ")");
        // Released when the descriptor closes, however the run ends.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            if (error == EWOULDBLOCK)
                throw HostError(option +
                                ": another gaugehost play is writing into this folder; wait for it or "
                                "choose another");
            throw HostError(option + ": cannot lock the folder (" + std::strerror(error) + ")");
        }
        if (!frames.empty()) {
            fs::create_directories(frames, ec);
            if (ec) throw HostError(option + ": cannot create " + frames.string() + " (" + ec.message() + ")");
            remove_stale_temporaries(frames.string());
        }
        remove_stale_temporaries(folder.string());
    }
    ~OutputFolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Removes the files the last run listed, and every frame in frames/.
    void clear() {
        std::error_code ec;
        std::string listed;
        try {
            const auto bytes = read_file((folder_ / kList).string(), limits::kTextFileBytes);
            listed.assign(bytes.begin(), bytes.end());
        } catch (const HostError&) {
            // No list: a first run, or one from before lists were kept.
        }
        size_t start = 0;
        while (start < listed.size()) {
            size_t end = listed.find('\n', start);
            if (end == std::string::npos) end = listed.size();
            const fs::path name = listed.substr(start, end - start);
            start = end + 1;
            // Only plain names within the folder: the list is not trusted further.
            bool inside = !name.empty() && name.is_relative();
            for (const auto& part : name) inside = inside && part != ".." && part != ".";
            if (inside && fs::symlink_status(folder_ / name, ec).type() == fs::file_type::regular)
                fs::remove(folder_ / name, ec);
        }
        const fs::path frames = frames_.empty() ? folder_ / "frames" : frames_;
        for (const auto& entry : fs::directory_iterator(frames, ec))
            if (is_frame_name(entry.path().filename().string()) && entry.is_regular_file(ec))
                fs::remove(entry.path(), ec);
    }

    // Lists the files this run writes, before it writes them, so that the
    // next run clears them even if this one is cut short.
    void list(const std::vector<std::string>& paths) {
        std::string text;
        std::error_code ec;
        const fs::path base = fs::weakly_canonical(folder_, ec);
        for (const std::string& path : paths) {
            const fs::path relative = fs::weakly_canonical(path, ec).lexically_relative(base);
            if (relative.empty() || *relative.begin() == "..") continue;
            text += relative.string() + "\n";
        }
        write_file((folder_ / kList).string(), std::vector<uint8_t>(text.begin(), text.end()), "the list of outputs");
    }

private:
    fs::path folder_, frames_;
    int fd_ = -1;
};

// The frames this run has drawn, removed again should the run fail: a
// failed run leaves no part of its output.
class WrittenFrames {
public:
    explicit WrittenFrames(fs::path folder) : folder_(std::move(folder)) {}
    ~WrittenFrames() {
        if (kept_) return;
        std::error_code ec;
        for (size_t i = 0; i < frames_.size(); ++i) fs::remove(folder_ / name(i), ec);
    }
    void add(size_t frame) { frames_.push_back(uint32_t(frame)); }
    size_t count() const { return frames_.size(); }
    std::string name(size_t i) const { return frame_name(frames_[i]); }
    void keep() { kept_ = true; }

private:
    fs::path folder_;
    std::vector<uint32_t> frames_;  // a flight has at most a million
    bool kept_ = false;
};

// A live run's frames in wall time: frame i is due i/rate seconds after the
// first. An interrupt (Ctrl-C, SIGTERM) ends the run as --to would, with
// its outputs written.
class WallClock {
public:
    WallClock(bool live, double rate) : live_(live), rate_(rate) {
        if (!live_) return;
        interrupted_ = false;
        old_int_ = std::signal(SIGINT, interrupt);
        old_term_ = std::signal(SIGTERM, interrupt);
    }
    ~WallClock() {
        if (!live_) return;
        std::signal(SIGINT, old_int_);
        std::signal(SIGTERM, old_term_);
    }
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;

    // Waits for the frame; false once interrupted.
    bool wait(size_t frame) {
        if (!live_) return true;
        if (frame == 0) start_ = std::chrono::steady_clock::now();
        std::this_thread::sleep_until(due(frame));
        return !interrupted_;
    }
    // More than a frame behind: the frame's picture is skipped to catch up.
    bool behind(size_t frame) const { return live_ && std::chrono::steady_clock::now() > due(frame + 1); }

private:
    std::chrono::steady_clock::time_point due(size_t frame) const {
        return start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(double(frame) / rate_));
    }
    static void interrupt(int) { interrupted_ = true; }

    bool live_;
    double rate_;
    std::chrono::steady_clock::time_point start_;
    static inline volatile std::sig_atomic_t interrupted_ = false;
    void (*old_int_)(int) = nullptr;
    void (*old_term_)(int) = nullptr;
};

int play(const PlayOptions& options, std::ostream& out, std::ostream& caller_err) {
    // Messages end the progress bar's line first.
    BarLine bar_line(caller_err);
    std::ostream err(&bar_line);
    Flight flight = read_flight_file(options.flight);
    if (options.live) {
        // The simulator's clock is host time; the run lasts as long as asked,
        // else the flight's own length, else until interrupted.
        flight.host_time = false;
        if (options.duration) {
            flight.duration = *options.duration;
            flight.frames.reset();
        } else if (!flight.frames && flight_end(flight) == 0) {
            flight.duration = limits::kFlightSeconds;
        }
    }
    const Diagnostics diagnostics(err, options.strict);
    const bool animate = options.format != "none";
    AnimationFormat format = AnimationFormat::WebP;
    if (animate) {
        const auto named = animation_format(options.format);
        if (!named) throw HostError("--format " + clipped(options.format, 40) + ": expected webp, gif, mp4 or none");
        format = *named;
    }
    std::optional<std::string> ffmpeg;
    if (options.pictures && animate && format != AnimationFormat::WebP) {
        ffmpeg = find_ffmpeg();
        if (!ffmpeg)
            throw HostError("--format " + options.format +
                            " needs ffmpeg, which is not installed (apt-get install ffmpeg); --format webp needs "
                            "nothing more");
    }
    if (options.lighting) flight.lighting = lighting_option(*options.lighting);
    if (options.every < 1) throw HostError("--every " + std::to_string(options.every) + ": expected 1 or more");
    if (options.quality < 0 || options.quality > 100)
        throw HostError("--quality " + std::to_string(options.quality) + ": expected 0 to 100");
    // With "-", the standard output carries the trace's lines alone.
    std::ostream& paths = options.trace == "-" ? err : out;

    // The host as the flight starts: modules, the aircraft's state, the
    // gauges placed, installed and connected.
    const SessionSetup setup = flight_setup(flight);
    if (setup.modules.empty() && !flight.panel)
        throw HostError(flight.where({0, "modules"}) + "no module given, and none beside gaugehost");
    Session session(diagnostics, options.live ? options.live->host_options({}) : HostOptions{});
    if (options.live) options.live->attach(session.host());
    session.load(setup);
    session.set_lighting(flight.lighting.value_or(LightingMode::Day));
    Host& host = session.host();
    const PanelLayout* layout = session.panel();
    if (!layout)
        for (const auto& [name, parameters] : flight.gauges) {
            try {
                host.find_gauge(name);
            } catch (const HostError& e) {
                throw HostError(flight.where({0, "gauges"}) + e.what());
            }
        }
    std::vector<std::pair<int32_t, double>> variables;
    if (flight.start.state_file) variables = read_state_file(*flight.start.state_file);
    for (const auto& v : flight.start.variables) variables.push_back(v);
    session.start(variables, flight.start.failures);

    PlacedNames placed;
    for (const Placement& p : session.placements()) placed.emplace_back(p.name, p.parameters);
    resolve_gauges(flight, placed);
    resolve_windows(flight, layout ? &layout->config : nullptr);
    for (Action& step : flight.steps) {
        if (step.kind == Action::Expect && step.expect.gauge) {
            const size_t elements = host.placed(step.expect.gauge->instance).states.size();
            if (step.expect.element > elements)
                throw HostError(flight.where(step.source) + "element " + std::to_string(step.expect.element) + ": " +
                                step.expect.gauge->text + " has " + std::to_string(elements) + " elements");
        }
    }

    // What the frames show, and which instances the trace follows.
    FrameTiling frames;
    std::vector<size_t> traced;
    if (layout) {
        for (size_t index = 0; index < layout->windows.size(); ++index) {
            const PanelLayout::Window& w = layout->windows[index];
            const PanelWindow& window = layout->window(w);
            if (!in_view(flight, window)) continue;
            for (size_t i = 0; i < w.gauges.size(); ++i) traced.push_back(w.first_instance + i);
            if (!options.pictures) continue;
            FrameTiling::Tile tile;
            const WindowView& view = session.view(index);
            tile.window = index;
            tile.width = view.picture.width;
            tile.height = view.picture.height;
            tile.title = window.title.empty() ? window.section : window.title;
            frames.add(std::move(tile));
        }
        if (!flight.view.empty() && traced.empty() && frames.tiles().empty())
            throw HostError(flight.where(flight.view.front().source) +
                            "the windows in view hold no gauge, and with --no-pictures none is drawn: nothing to play");
    } else {
        for (size_t i = 0; i < host.instance_count(); ++i) {
            traced.push_back(i);
            if (!options.pictures) continue;
            const auto size = host.size(i);
            if (!size || size->width <= 0 || size->height <= 0)
                throw HostError(flight.where({0, "gauges"}) + session.placements()[i].name +
                                ": the gauge has no root bitmap to draw");
            FrameTiling::Tile tile;
            tile.gauge = GaugePlacement{i, 0, 0, double(size->width), double(size->height)};
            tile.width = size->width;
            tile.height = size->height;
            frames.add(std::move(tile));
        }
    }
    frames.arrange();
    const double scale = options.scale.value_or(flight.scale.value_or(layout ? 0.5 : 1.0));

    // The part of the flight that is shown, refused before any work when
    // it holds no frame or no picture.
    FlightPlayer player(host, flight);
    const size_t count = player.frame_count();
    const double end = player.time(count ? count - 1 : 0);
    const double from = options.from.value_or(0), to = options.to.value_or(end);
    if (from > end) throw HostError("--from " + time_text(from) + ": the flight ends at " + time_text(end) + " s");
    if (!(from >= 0) || !(to >= from))
        throw HostError("--from " + time_text(from) + " --to " + time_text(to) + ": expected 0 <= from <= to");
    const size_t first = frame_at(from, flight.rate);
    // Past the end (1e19, inf) is the end.
    const size_t last =
        to >= end ? count - 1 : std::min(count - 1, size_t(std::floor(to * flight.rate + 1e-9 * flight.rate)));
    if (last < first)
        throw HostError("--from " + time_text(from) + " --to " + time_text(to) + ": no frame falls between them (" +
                        "frames are " + time_text(1 / flight.rate) + " s apart)");
    const size_t shown = last - first + 1;
    const bool drawing = options.pictures;
    if (drawing && animate && size_t(options.every) > shown)
        throw HostError("--every " + std::to_string(options.every) + ": the part shown has " + std::to_string(shown) +
                        (shown == 1 ? " frame" : " frames") + "; expected 1 to " + std::to_string(shown));
    // An animated WebP shows a picture for at most 2^24 - 1 milliseconds.
    if (drawing && animate && format == AnimationFormat::WebP && double(options.every) / flight.rate > 16777.215)
        throw HostError("--every " + std::to_string(options.every) + ": at " + time_text(flight.rate) +
                        " frames a second each picture would show for " + time_text(options.every / flight.rate) +
                        " s; an animated WebP shows one for at most 16777 s");

    std::optional<Plot> plot;
    // The flight's own plot where there is a folder for it.
    if (options.plot || (flight.plot && !options.output.empty()))
        plot.emplace(options.plot ? *options.plot : *flight.plot,
                     options.plot ? "--plot " + clipped(*options.plot, 60)
                                  : flight.where({0, "plot"}) + clipped(*flight.plot, 60),
                     flight,
                     host,
                     placed,
                     player.time(first),
                     player.time(last));

    // Outputs: the folder held and cleared of an earlier run's files, each
    // file written whole under a temporary name and put in place at the end.
    const fs::path folder = options.output;
    const fs::path frames_folder = folder / "frames";
    const std::string animation_path =
        (folder / fs::path(options.flight).stem()).string() + "." + animation_extension(format);
    const std::string plot_path = (folder / "plot.png").string();
    std::optional<OutputFolder> output_folder;
    if (drawing || plot) {
        output_folder.emplace(folder, drawing ? frames_folder : fs::path(), "-o " + options.output);
        output_folder->clear();
        std::vector<std::string> planned;
        if (drawing && animate) planned.push_back(animation_path);
        if (plot) planned.push_back(plot_path);
        if (!options.trace.empty() && options.trace != "-") planned.push_back(options.trace);
        if (!options.record.empty()) planned.push_back(options.record);
        output_folder->list(planned);
    }
    // Each file started now, so that one that cannot be written is refused
    // before the flight plays.
    std::optional<OutputFile> trace_file, animation_file, plot_file, record_file;
    if (!options.trace.empty() && options.trace != "-") trace_file.emplace(options.trace, "the trace");
    if (drawing && animate) animation_file.emplace(animation_path, "the animation");
    if (plot) plot_file.emplace(plot_path, "the plot");
    if (!options.record.empty()) record_file.emplace(options.record, "the recording");
    Recording recording;
    if (!options.record.empty()) {
        recording.flight = flight;
        recording.flight.steps.clear();
        player.record_to(&recording);
    }

    std::optional<WebPAnimation> webp;
    if (drawing && animate && format == AnimationFormat::WebP)
        webp.emplace(frames.pixel_width(scale), frames.pixel_height(scale), options.quality);

    WrittenFrames written(frames_folder);
    Progress progress(bar_line, options.progress, shown);
    // What the start did is no frame's.
    session.drain();
    WallClock wall(options.live != nullptr, flight.rate);
    bool interrupted = false;
    size_t played = 0;  // frames played, for a live run cut short
    for (size_t frame = 0; frame <= last; ++frame, played = frame) {
        if (!wall.wait(frame)) {
            interrupted = true;
            break;
        }
        if (options.live) options.live->poll();
        player.play(frame);
        const HostActivity activity = session.drain();
        if (frame < first) continue;
        const double t = player.time(frame);
        if (trace_file || options.trace == "-") {
            TraceFrame line{frame, t, traced, &activity, layout != nullptr};
            if (options.live) line.variables = options.live->variables();
            if (trace_file) {
                trace_file->write(trace_line(host, line) + "\n");
            } else {
                out << trace_line(host, line) << "\n";
                if (!out) throw HostError("--trace -: cannot write the trace to the standard output");
            }
        }
        if (plot) plot->sample(host, t);
        if (drawing && (frame - first) % size_t(options.every) == 0 && !wall.behind(frame)) {
            Surface picture = frames.draw(session, scale);
            write_png(picture.get(), (frames_folder / frame_name(frame)).string());
            written.add(frame);
            // A live run's pictures skipped to keep up leave their time to the one before.
            const double stamp = options.live ? double(frame - first) / flight.rate
                                              : double(written.count() - 1) * double(options.every) / flight.rate;
            if (webp) webp->add(picture.get(), stamp);
        }
        progress.update(frame - first + 1, t);
    }
    progress.done();
    if (options.live) err << options.live->summary() << "\n";
    // Checks past a cut are not taken; a whole flight's all are.
    const bool whole = last + 1 == count && !interrupted;
    if (whole) player.finish();

    // Every file made whole under its temporary name, then all put in place.
    if (animation_file) {
        if (webp) {
            const std::vector<uint8_t> bytes =
                webp->assemble(animation_path,
                               options.live ? double(played - std::min(played, first)) / flight.rate
                                            : double(written.count()) * double(options.every) / flight.rate);
            animation_file->write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } else if (ffmpeg) {
            std::vector<std::string> names;
            for (size_t i = 0; i < written.count(); ++i) names.push_back(written.name(i));
            ffmpeg_animation(
                *ffmpeg, frames_folder.string(), names, flight.rate / double(options.every), format, *animation_file);
        }
    }
    if (plot) {
        const std::vector<uint8_t> bytes =
            plot->png(plot_path, flight.title.empty() ? fs::path(options.flight).stem().string() : flight.title);
        plot_file->write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    if (record_file) record_file->write(write_flight(recording));
    for (std::optional<OutputFile>* file : {&animation_file, &plot_file, &trace_file, &record_file})
        if (*file) (*file)->commit();
    written.keep();

    if (drawing) paths << frames_folder.string() << "/\n";
    if (animation_file) paths << animation_path << "\n";
    if (plot_file) paths << plot_path << "\n";
    if (trace_file) paths << options.trace << "\n";
    if (record_file) paths << options.record << "\n";

    size_t checks = 0;
    for (const Action& step : flight.steps) checks += step.kind == Action::Expect;
    out.flush();
    for (const CheckFailure& failure : player.failures())
        err << flight.where(failure.source) << "check failed: " << failure.message << "\n";
    if (!player.failures().empty()) {
        err << "gaugehost play: " << player.failures().size() << " of " << checks << " checks failed\n";
        return 1;
    }
    if (checks) {
        err << "checks: " << player.passed() << " passed";
        if (player.passed() < checks)
            err << ", " << checks - player.passed()
                << (whole ? " not reached before the flight's end" : " not reached before --to");
        err << "\n";
    }
    return 0;
}

}  // namespace

int play_flight(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    try {
        return play(options, out, err);
    } catch (const std::bad_alloc&) {
        throw HostError(options.flight + ": out of memory playing the flight");
    }
}

}  // namespace gaugehost
