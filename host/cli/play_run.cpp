#include "cli/play_run.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/diagnostics.h"
#include "base/error.h"
#include "base/files.h"
#include "draw/png.h"
#include "formats/animation/animation.h"
#include "formats/flight_yaml/flight_yaml.h"
#include "formats/json/trace.h"
#include "formats/plot/plot.h"
#include "session/frame_tiling.h"
#include "session/session.h"
#include "session/state_file.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// The progress bar, rewritten in place on a terminal.
class Progress {
public:
    Progress(std::ostream& err, bool shown, size_t total)
        : err_(err), shown_(shown), total_(std::max<size_t>(total, 1)) {}
    void update(size_t done, double seconds) {
        if (!shown_) return;
        const int percent = int(done * 100 / total_);
        if (percent == last_ && done != total_) return;
        last_ = percent;
        const int width = 30, filled = int(done * width / total_);
        char text[64];
        std::snprintf(text, sizeof text, "] %3d%%  frame %zu/%zu  %.2f s", percent, done, total_, seconds);
        err_ << "\r  [" << std::string(size_t(filled), '#') << std::string(size_t(width - filled), '.') << text
             << std::flush;
    }
    void done() {
        if (shown_) err_ << "\n" << std::flush;
    }

private:
    std::ostream& err_;
    bool shown_;
    size_t total_;
    int last_ = -1;
};

std::string frame_name(size_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06zu.png", frame);
    return name;
}

std::string time_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

}  // namespace

int play_flight(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    Flight flight = read_flight_file(options.flight);
    const Diagnostics diagnostics(err, options.strict);
    const bool animate = options.format != "none";
    AnimationFormat format = AnimationFormat::WebP;
    if (animate) {
        const auto named = animation_format(options.format);
        if (!named) throw HostError("--format " + options.format + ": expected webp, gif, mp4 or none");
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
    if (options.every < 1) throw HostError("--every " + std::to_string(options.every) + ": expected 1 or more");
    if (options.quality < 0 || options.quality > 100)
        throw HostError("--quality " + std::to_string(options.quality) + ": expected 0 to 100");

    // The host as the flight starts: modules, the aircraft's state, the
    // gauges placed, installed and connected.
    SessionSetup setup;
    setup.modules = flight.modules;
    setup.effects = flight.effects;
    setup.window_class = flight.window_class;
    setup.sound_faults = flight.start.sound_faults;
    setup.panel = flight.panel;
    if (!flight.panel && setup.modules.empty()) {
        // Gauges by name alone come from the modules that came with gaugehost.
        std::error_code ec;
        if (const auto folder = own_modules_folder())
            for (const auto& entry : fs::directory_iterator(*folder, ec))
                if (entry.path().extension() == ".gau") setup.modules.push_back(entry.path().string());
        std::sort(setup.modules.begin(), setup.modules.end());
        if (setup.modules.empty())
            throw HostError(flight.where({0, "modules"}) + "no module given, and none beside gaugehost");
    }
    if (!flight.panel)
        for (const auto& [name, parameters] : flight.gauges) setup.gauges.push_back({name, parameters, true});
    Session session(diagnostics);
    session.load(setup);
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
            if (!flight.view.empty()) {
                const bool chosen = std::any_of(flight.view.begin(), flight.view.end(), [&](const WindowRef& v) {
                    return window.ident_number && uint32_t(*window.ident_number) == v.ident;
                });
                if (!chosen) continue;
            }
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
            throw HostError(flight.where(flight.view.front().source) + "none of these windows is on the panel");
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

    // The part of the flight that is shown.
    FlightPlayer player(host, flight);
    const size_t count = player.frame_count();
    const double end = player.time(count ? count - 1 : 0);
    const double from = options.from.value_or(0), to = options.to.value_or(end);
    if (from > end) throw HostError("--from " + time_text(from) + ": the flight ends at " + time_text(end) + " s");
    if (!(from >= 0) || !(to >= from))
        throw HostError("--from " + time_text(from) + " --to " + time_text(to) + ": expected 0 <= from <= to");
    const size_t first = frame_at(from, flight.rate);
    const size_t last = std::min(count - 1, size_t(std::floor(to * flight.rate + 1e-9 * flight.rate)));

    std::optional<Plot> plot;
    // The flight's own plot where there is a folder for it.
    if (options.plot || (flight.plot && !options.output.empty()))
        plot.emplace(options.plot ? *options.plot : *flight.plot,
                     options.plot ? "--plot " + *options.plot : flight.where({0, "plot"}) + *flight.plot,
                     flight,
                     host,
                     placed);

    // Outputs.
    const fs::path folder = options.output;
    const fs::path frames_folder = folder / "frames";
    if (options.pictures || plot) {
        std::error_code ec;
        fs::create_directories(options.pictures ? frames_folder : folder, ec);
        if (ec) throw HostError("-o " + options.output + ": cannot create the folder (" + ec.message() + ")");
        // Frames of an earlier run would join this one's animation.
        if (options.pictures)
            for (const auto& entry : fs::directory_iterator(frames_folder, ec))
                if (entry.path().filename().string().starts_with("frame_") && entry.path().extension() == ".png")
                    fs::remove(entry.path(), ec);
    }
    std::ofstream trace_file;
    std::ostream* trace = nullptr;
    if (options.trace == "-") {
        trace = &out;
    } else if (!options.trace.empty()) {
        trace_file.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!trace_file) throw HostError("--trace " + options.trace + ": cannot write the file");
        trace = &trace_file;
    }
    Recording recording;
    if (!options.record.empty()) {
        recording.flight = flight;
        recording.flight.steps.clear();
        player.record_to(&recording);
    }

    std::optional<WebPAnimation> webp;
    if (options.pictures && animate && format == AnimationFormat::WebP)
        webp.emplace(frames.pixel_width(scale), frames.pixel_height(scale), options.quality);

    Progress progress(err, options.progress, last - first + 1);
    size_t pictures = 0;
    // What the start did is no frame's.
    session.drain();
    for (size_t frame = 0; frame <= last; ++frame) {
        player.play(frame);
        const HostActivity activity = session.drain();
        if (frame < first) continue;
        const double t = player.time(frame);
        if (trace) {
            *trace << trace_line(host, {frame, t, traced, &activity, layout != nullptr}) << "\n";
            if (!*trace) throw HostError("--trace " + options.trace + ": cannot write the trace");
        }
        if (plot) plot->sample(host, t);
        if (options.pictures && (frame - first) % size_t(options.every) == 0) {
            Surface picture = frames.draw(session, scale);
            write_png(picture.get(), (frames_folder / frame_name(frame)).string());
            if (webp) webp->add(picture.get(), double(pictures) * double(options.every) / flight.rate);
            ++pictures;
        }
        progress.update(frame - first + 1, t);
    }
    progress.done();
    // Checks past a cut are not taken; a whole flight's all are.
    const bool whole = last + 1 == count;
    if (whole) player.finish();

    if (options.pictures) {
        out << frames_folder.string() << "/\n";
        const fs::path path = folder / fs::path(options.flight).stem();
        if (webp) {
            webp->write(path.string() + ".webp", double(pictures) * double(options.every) / flight.rate);
            out << path.string() << ".webp\n";
        } else if (ffmpeg) {
            const std::string file = path.string() + "." + animation_extension(format);
            ffmpeg_animation(
                *ffmpeg, (frames_folder / "frame_*.png").string(), flight.rate / double(options.every), format, file);
            out << file << "\n";
        }
    }
    if (plot) {
        const fs::path path = folder / "plot.png";
        plot->write(path.string(), (flight.title.empty() ? fs::path(options.flight).stem().string() : flight.title));
        out << path.string() << "\n";
    }
    if (trace_file.is_open()) {
        trace_file.close();
        if (!trace_file) throw HostError("--trace " + options.trace + ": cannot write the trace");
        out << options.trace << "\n";
    }
    if (!options.record.empty()) {
        const std::string text = write_flight(recording);
        write_file(options.record, std::vector<uint8_t>(text.begin(), text.end()), "the recording");
        out << options.record << "\n";
    }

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
        if (player.passed() < checks) err << ", " << checks - player.passed() << " not reached before --to";
        err << "\n";
    }
    return 0;
}

}  // namespace gaugehost
