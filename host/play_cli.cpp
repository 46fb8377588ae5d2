/*
 * Implements the `play` command. PlayCommand declares its options, and run checks them before
 * calling play_flight. play_flight reads the flight and builds the host from a panel file or from
 * gauges named in the flight. It checks the expectations' element numbers, lays the frame out as
 * tiles, then plays every frame up to `last`. From `first` on, each frame gets a trace line and a
 * plot sample, and every Nth also gets a PNG and a WebP frame. Afterwards it writes the animation,
 * plot, trace and recording, and returns 1 if any check failed.
 */
#include "play_cli.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "animation.h"
#include "error.h"
#include "files.h"
#include "flight_file.h"
#include "panel_canvas.h"
#include "panel_setup.h"
#include "plot.h"
#include "probe.h"
#include "render.h"
#include "text.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Panel units between windows in a frame, and the width a row of windows
// fills before the next row starts.
constexpr double kTileGap = 12;
constexpr double kRowWidth = 1800;

// What a frame shows: the chosen panel windows (or the placed gauges),
// laid out in rows in file order, each at its place in panel units.
class FrameLayout {
public:
    // A tile has either window together with panel_window, or gauge; draw tests gauge first. x and
    // y are filled in by arrange.
    struct Tile {
        double x = 0, y = 0, width = 0, height = 0;
        std::optional<WindowView> window;  // a panel window...
        const PanelWindow* panel_window = nullptr;
        std::optional<GaugePlacement> gauge;  // ...or a placed gauge
        std::string title;
    };

    void add(Tile tile) { tiles_.push_back(std::move(tile)); }
    // Rows of at most kRowWidth (or the widest tile).
    void arrange() {
        // The limit grows to the widest tile, so a tile wider than kRowWidth still fits alone on
        // its row.
        double widest = 0;
        for (const Tile& t : tiles_) widest = std::max(widest, t.width);
        const double limit = std::max(widest, kRowWidth);
        double x = 0, y = 0, row_height = 0;
        for (Tile& t : tiles_) {
            // x > 0 keeps the first tile of each row in place, however wide it is. Tiles 1000 and
            // 900 wide: the second would end at 1000 + 12 + 900 = 1912 > 1800, so it starts the
            // next row at y = 1000's row height + 12.
            if (x > 0 && x + t.width > limit) {
                x = 0;
                y += row_height + kTileGap;
                row_height = 0;
            }
            t.x = x;
            t.y = y;
            x += t.width + kTileGap;
            row_height = std::max(row_height, t.height);
            // width_ is the rightmost tile edge; the gap after the last tile of a row is not
            // counted.
            width_ = std::max(width_, t.x + t.width);
        }
        height_ = y + row_height;
    }
    // The size never drops below one pixel: a 1000-unit layout at scale 0.5 is 500 pixels.
    int pixel_width(double scale) const { return std::max(1, int(std::lround(width_ * scale))); }
    int pixel_height(double scale) const { return std::max(1, int(std::lround(height_ * scale))); }
    const std::vector<Tile>& tiles() const { return tiles_; }

    // A frame of the flight. Open windows are kept on canvases between
    // frames, so only the gauges whose drawn values changed are drawn again.
    Surface draw(Renderer& renderer, const Host& host, double scale) {
        // Tiles are only added before arrange, so after the first call this keeps the existing
        // canvases and there is one slot per tile.
        canvases_.resize(tiles_.size());
        Surface frame = new_surface(pixel_width(scale), pixel_height(scale));
        cairo_t* cr = cairo_create(frame.get());
        // A dark fill shows in the gaps between tiles and beside short rows.
        cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);
        cairo_paint(cr);
        for (size_t i = 0; i < tiles_.size(); ++i) {
            const Tile& t = tiles_[i];
            // Placed gauges are drawn straight into the frame every time, with no canvas kept.
            if (t.gauge) {
                cairo_save(cr);
                // The scale is applied first, so the gauge's position and size stay in panel
                // units.
                cairo_scale(cr, scale, scale);
                GaugePlacement placement = *t.gauge;
                placement.x = t.x;
                placement.y = t.y;
                renderer.draw_gauge(cr, placement);
                cairo_restore(cr);
                continue;
            }
            if (!window_open(host, *t.panel_window)) {
                // Dropping the canvas means a window that reopens starts from a full draw instead
                // of a stale picture.
                canvases_[i].reset();  // drawn whole again when it opens
                // A closed window keeps its place, dimmed, with its title.
                cairo_set_source_rgb(cr, 0.13, 0.13, 0.15);
                cairo_rectangle(cr, t.x * scale, t.y * scale, t.width * scale, t.height * scale);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, 0.45, 0.45, 0.48);
                cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
                cairo_set_font_size(cr, std::max(8.0, 16 * scale));
                // The baseline sits one font size below the box's top, so the title shows inside
                // the box near its top-left corner.
                cairo_move_to(cr, (t.x + 10) * scale, (t.y + 10) * scale + std::max(8.0, 16 * scale));
                const std::string text = t.title + " (closed)";
                cairo_show_text(cr, text.c_str());
                continue;
            }
            if (!canvases_[i]) {
                Renderer::Background background = t.window->picture.background;
                // The image pointer points into the tile's WindowView, which lives as long as the
                // tile and so outlives the canvas.
                background.image = t.window->picture.background_image ? &*t.window->picture.background_image : nullptr;
                canvases_[i] = std::make_unique<PanelCanvas>(
                    renderer, t.window->picture.width, t.window->picture.height, background, t.window->gauges, scale);
            }
            canvases_[i]->redraw();
            // Rounding to whole pixels keeps the canvas on the pixel grid when it is painted into
            // the frame.
            cairo_set_source_surface(cr, canvases_[i]->surface(), std::round(t.x * scale), std::round(t.y * scale));
            cairo_paint(cr);
        }
        // The status is read before cr is destroyed. Any drawing error during the frame is still
        // held there, and the frame is refused.
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        if (status != CAIRO_STATUS_SUCCESS)
            throw HostError(std::string("cannot draw a frame (") + cairo_status_to_string(status) + ")");
        return frame;
    }

private:
    std::vector<Tile> tiles_;
    std::vector<std::unique_ptr<PanelCanvas>> canvases_;  // by tile, while its window is open
    double width_ = 0, height_ = 0;
};

// The progress bar, rewritten in place on a terminal.
class Progress {
public:
    // total is at least 1, so the divisions in update never divide by zero.
    Progress(std::ostream& err, bool shown, size_t total)
        : err_(err), shown_(shown), total_(std::max<size_t>(total, 1)) {}
    void update(size_t done, double seconds) {
        if (!shown_) return;
        const int percent = int(done * 100 / total_);
        // The bar is rewritten only when the whole percent changes, and always for the last frame,
        // so it ends at 100%.
        if (percent == last_ && done != total_) return;
        last_ = percent;
        // 15 of 60 frames gives 25% and 15 * 30 / 60 = 7 filled marks.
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
    // Six zero-padded digits make the names sort by frame number, and they match the frame_*.png
    // glob given to ffmpeg.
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
    // With --strict the first warning throws and ends the run; otherwise it goes to err and the
    // run goes on.
    const Warn warn = [&](const std::string& message) {
        if (options.strict) throw HostError(message);
        err << "warning: " << message << "\n";
    };
    // With "none" no format name is parsed, and the WebP default stays unused.
    const bool animate = options.format != "none";
    AnimationFormat format = AnimationFormat::WebP;
    if (animate) {
        const auto named = animation_format(options.format);
        if (!named) throw HostError("--format " + options.format + ": expected webp, gif, mp4 or none");
        format = *named;
    }
    std::optional<std::string> ffmpeg;
    // ffmpeg is looked up only when it will be run: pictures are on and the format is gif or mp4.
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
    Scenario scenario;
    scenario.modules = flight.modules;
    scenario.no_effects = !flight.effects;
    scenario.window_class = flight.window_class;
    scenario.install_sound_faults = flight.start.sound_faults;
    std::optional<PanelLayout> layout;
    // A panel's modules are added to those the flight lists.
    if (flight.panel) {
        layout = read_panel_layout(*flight.panel, scenario.modules, warn);
    } else if (scenario.modules.empty()) {
        // Gauges by name alone come from the modules this build made.
        std::error_code ec;
        // The error_code overload makes a missing build folder give no modules instead of
        // throwing. Sorting makes the load order independent of the directory order.
        if (const auto folder = build_modules_folder())
            for (const auto& entry : fs::directory_iterator(*folder, ec))
                if (entry.path().extension() == ".gau") scenario.modules.push_back(entry.path().string());
        std::sort(scenario.modules.begin(), scenario.modules.end());
        if (scenario.modules.empty())
            throw HostError(flight.where({0, "modules"}) + "no module given, and none built beside gaugehost");
    }
    Host host;
    // The modules are loaded here, before place_panel, which looks gauges up in host.modules().
    prepare_host(host, scenario);
    if (layout) {
        scenario.placements = place_panel(host, *layout, warn);
    } else {
        for (const auto& [name, parameters] : flight.gauges) {
            try {
                // Checked by name alone, so an unknown gauge fails with the flight file's position
                // of its gauges list.
                host.find_gauge(name);
            } catch (const HostError& e) {
                throw HostError(flight.where({0, "gauges"}) + e.what());
            }
            scenario.placements.push_back({name, parameters, true});
        }
    }
    if (flight.start.state_file) scenario.initial_variables = read_state_file(*flight.start.state_file);
    // The flight's own variables are appended after the state file's.
    for (const auto& v : flight.start.variables) scenario.initial_variables.push_back(v);
    // Failures are set on the host's variables before the gauges are placed.
    for (uint32_t key : flight.start.failures) host.variables().set_failure(key, true);
    place_scenario(host, scenario);

    PlacedNames placed;
    for (const Placement& p : scenario.placements) placed.emplace_back(p.name, p.parameters);
    resolve_gauges(flight, placed);
    resolve_windows(flight, layout ? &layout->config : nullptr);
    for (FlightStep& step : flight.steps) {
        if (step.kind == FlightStep::Expect && step.expect.gauge) {
            // Checked against the placed instance's element count, so a wrong element fails before
            // any frame is played.
            const size_t elements = host.placed(step.expect.gauge->instance).states.size();
            if (step.expect.element > elements)
                throw HostError(flight.where(step.source) + "element " + std::to_string(step.expect.element) + ": " +
                                step.expect.gauge->text + " has " + std::to_string(elements) + " elements");
        }
    }

    // What the frames show, and which instances the trace follows.
    FrameLayout frames;
    std::vector<size_t> traced;
    if (layout) {
        for (const PanelLayout::Window& w : layout->windows) {
            const PanelWindow& window = layout->window(w);
            // An empty view means every window is shown.
            if (!flight.view.empty()) {
                const bool chosen = std::any_of(flight.view.begin(), flight.view.end(), [&](const WindowRef& v) {
                    // Only a window with an ident number can be chosen by one.
                    return window.ident_number && uint32_t(*window.ident_number) == v.ident;
                });
                if (!chosen) continue;
            }
            // The trace follows the chosen windows' instances even with --no-pictures, which only
            // skips their tiles.
            for (size_t i = 0; i < w.gauges.size(); ++i) traced.push_back(w.first_instance + i);
            if (!options.pictures) continue;
            FrameLayout::Tile tile;
            tile.window = window_view(host, *layout, w, warn);
            tile.panel_window = &window;
            tile.width = tile.window->picture.width;
            tile.height = tile.window->picture.height;
            tile.title = window.title.empty() ? window.section : window.title;
            frames.add(std::move(tile));
        }
        // This fails only when no view entry matched any window; entries that match nothing beside
        // ones that do are not reported.
        if (!flight.view.empty() && traced.empty() && frames.tiles().empty())
            throw HostError(flight.where(flight.view.front().source) + "none of these windows is on the panel");
    } else {
        // Without a panel, every instance is traced and gets its own tile at its bitmap size.
        for (size_t i = 0; i < host.instance_count(); ++i) {
            traced.push_back(i);
            if (!options.pictures) continue;
            const auto size = host.size(i);
            if (!size || size->width <= 0 || size->height <= 0)
                throw HostError(flight.where({0, "gauges"}) + scenario.placements[i].name +
                                ": the gauge has no root bitmap to draw");
            FrameLayout::Tile tile;
            tile.gauge = GaugePlacement{i, 0, 0, double(size->width), double(size->height)};
            tile.width = size->width;
            tile.height = size->height;
            frames.add(std::move(tile));
        }
    }
    frames.arrange();
    // The scale is --scale if given, else the flight's, else 0.5 for a panel and 1 for gauges.
    const double scale = options.scale.value_or(flight.scale.value_or(layout ? 0.5 : 1.0));

    // The part of the flight that is shown.
    FlightPlayer player(host, flight);
    const size_t count = player.frame_count();
    // end is the time of the last frame. The conditional keeps count - 1 from wrapping when there
    // are no frames.
    const double end = player.time(count ? count - 1 : 0);
    const double from = options.from.value_or(0), to = options.to.value_or(end);
    if (from > end) throw HostError("--from " + time_text(from) + ": the flight ends at " + time_text(end) + " s");
    // Written with ! so that a NaN bound fails too.
    if (!(from >= 0) || !(to >= from))
        throw HostError("--from " + time_text(from) + " --to " + time_text(to) + ": expected 0 <= from <= to");
    const size_t first = frame_at(from, flight.rate);
    // last is floor(to * rate), clamped to the final frame. The small bias keeps rounding error
    // from losing a frame: at rate 30 and to = 2.0, a product of 59.99999999 still gives 60.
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
        // Creating frames/ also creates the folder above it; without pictures only the folder is
        // made, for the plot.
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
    // "-" sends the trace to the standard output, mixed with the paths printed at the end.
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
        // The recording keeps the flight's header but none of its steps; the player fills the
        // steps in as it plays.
        recording.flight.steps.clear();
        player.record_to(&recording);
    }

    Renderer renderer(host);
    renderer.warn_missing_bitmaps(err);
    std::optional<WebPAnimation> webp;
    // The WebP encoder is sized to the whole frame, which draw produces at the same pixel size
    // every time.
    if (options.pictures && animate && format == AnimationFormat::WebP)
        webp.emplace(frames.pixel_width(scale), frames.pixel_height(scale), options.quality);

    // The bar counts only the shown frames, from first to last.
    Progress progress(err, options.progress, last - first + 1);
    size_t drawn = 0;
    // Frames before first are played, so the host is in the right state at `from`, but they are
    // not traced, sampled or drawn.
    for (size_t frame = 0; frame <= last; ++frame) {
        // These counts are taken before the frame plays, so the trace lists only the events,
        // sounds and toggles this frame added.
        const size_t events = host.events().size(), sounds = host.sounds().size(),
                     toggles = host.window_toggles().size();
        player.play(frame);
        if (frame < first) continue;
        const double t = player.time(frame);
        if (trace) {
            json line;
            line["frame"] = frame;
            line["time"] = t;
            Clock clock(host.variables());
            line["clock"] = {{"simulation", clock.simulation_time()}, {"time_of_day", clock.time_of_day()}};
            json instances = json::array();
            for (size_t i : traced) {
                const Placed& p = host.placed(i);
                json entry{{"instance", i},
                           {"gauge", p.instance->definition().name ? p.instance->definition().name : ""}};
                // param is JSON null for an instance without parameters.
                entry["param"] = p.instance->parameters() ? json(*p.instance->parameters()) : json(nullptr);
                entry["elements"] = elements_json(host, i);
                instances.push_back(std::move(entry));
            }
            line["instances"] = std::move(instances);
            json e = json::array(), s = json::array(), w = json::array();
            for (size_t i = events; i < host.events().size(); ++i) e.push_back(event_json(host.events()[i]));
            for (size_t i = sounds; i < host.sounds().size(); ++i) s.push_back(sound_json(host.sounds()[i]));
            for (size_t i = toggles; i < host.window_toggles().size(); ++i)
                w.push_back(toggle_json(host.window_toggles()[i]));
            line["events"] = std::move(e);
            line["window_toggles"] = std::move(w);
            line["sounds"] = std::move(s);
            if (layout) line["windows"] = windows_json(host);
            *trace << line.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
            if (!*trace) throw HostError("--trace " + options.trace + ": cannot write the trace");
        }
        if (plot) plot->sample(host, t);
        // Every Nth frame is counted from first: with --every 3 and first 10, frames 10, 13, 16
        // and so on are drawn.
        if (options.pictures && (frame - first) % size_t(options.every) == 0) {
            Surface picture = frames.draw(renderer, host, scale);
            write_png(picture.get(), (frames_folder / frame_name(frame)).string());
            // The timestamp comes from the number of pictures drawn: at rate 30 and every 3, the
            // third picture (drawn 2) is at 2 * 3 / 30 = 0.2 s.
            if (webp) webp->add(picture.get(), double(drawn) * double(options.every) / flight.rate);
            ++drawn;
        }
        progress.update(frame - first + 1, t);
    }
    progress.done();
    // Checks past a cut are not taken; a whole flight's all are.
    const bool whole = last + 1 == count;
    // Only when the cut ends at the flight's final frame.
    if (whole) player.finish();

    if (options.pictures) {
        out << frames_folder.string() << "/\n";
        const fs::path path = folder / fs::path(options.flight).stem();
        if (webp) {
            webp->write(path.string() + ".webp", double(drawn) * double(options.every) / flight.rate);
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
        // The plot is titled with the flight's title, or the flight file's name without its
        // extension.
        plot->write(path.string(), (flight.title.empty() ? fs::path(options.flight).stem().string() : flight.title));
        out << path.string() << "\n";
    }
    if (trace_file.is_open()) {
        trace_file.close();
        // The close flushes the file, so a write error that surfaces only then is still reported.
        if (!trace_file) throw HostError("--trace " + options.trace + ": cannot write the trace");
        out << options.trace << "\n";
    }
    if (!options.record.empty()) {
        const std::string text = write_flight(recording);
        write_file(options.record, std::vector<uint8_t>(text.begin(), text.end()), "the recording");
        out << options.record << "\n";
    }

    size_t checks = 0;
    for (const FlightStep& step : flight.steps) checks += step.kind == FlightStep::Expect;
    // The list of written files is flushed before the check results go to err, so the two streams
    // do not interleave on a terminal.
    out.flush();
    for (const CheckFailure& failure : player.failures())
        err << flight.where(failure.source) << "check failed: " << failure.message << "\n";
    if (!player.failures().empty()) {
        err << "gaugehost play: " << player.failures().size() << " of " << checks << " checks failed\n";
        return 1;
    }
    if (checks) {
        err << "checks: " << player.passed() << " passed";
        // With no failures, checks that did not pass were never reached, which only a cut with
        // --to can cause.
        if (player.passed() < checks) err << ", " << checks - player.passed() << " not reached before --to";
        err << "\n";
    }
    return 0;
}

PlayCommand::PlayCommand(CLI::App& app) {
    app.add_option("flight", options_.flight, "the flight file (YAML; see the README, \"Flights\")")
        ->required()
        ->type_name("FLIGHT");
    app.add_option("-o,--output",
                   options_.output,
                   "folder for the frames (frames/frame_NNNNNN.png, by flight frame), the animation (named after "
                   "the flight) and the plot (plot.png); created if missing")
        ->type_name("FOLDER");
    // from_, to_, plot_ and scale_ keep the option objects, so run can tell a given value from a
    // default.
    from_ = app.add_option("--from", from_value_, "show the flight from this host time on")->type_name("SECONDS");
    to_ = app.add_option("--to", to_value_, "stop the flight at this host time")->type_name("SECONDS");
    app.add_option("--trace",
                   options_.trace,
                   "write one JSON line per frame: time, clocks, each shown instance's elements as probe prints them, "
                   "the frame's events, window toggles and sounds ('-': the standard output)")
        ->type_name("FILE");
    plot_ = app.add_option("--plot",
                           plot_value_,
                           "draw plot.png: rows separated by ',', series in a row by '+'; a series is a variable "
                           "token or GAUGE.ELEMENT[.FIELD] (value, angle, image, x, y, rotation, offset_x, offset_y, "
                           "hidden); replaces the flight's own plot")
                ->type_name("ROWS");
    format_ =
        app.add_option("--format", options_.format, "the animation: webp (default), gif or mp4 (with ffmpeg), none")
            ->type_name("FORMAT");
    scale_ = app.add_option("--scale",
                            scale_value_,
                            "draw at this scale (default: the flight's, else 0.5 for a panel, 1 for gauges)")
                 ->type_name("X");
    app.add_option("--every", options_.every, "draw every Nth frame only (the trace and plot keep every frame)")
        ->type_name("N");
    app.add_option("--quality", options_.quality, "WebP quality, 0 to 100 (100 lossless; default 80)")->type_name("Q");
    // The "!" makes the flag store false in pictures when --no-pictures is given.
    app.add_flag("!--no-pictures", options_.pictures, "draw no frames and no animation (for the checks, trace, plot)");
    app.add_flag("--strict", options_.strict, "treat every warning about the panel as an error");
    app.add_option("--record",
                   options_.record,
                   "write what happened, with the time each step started, as a flight that replays it")
        ->type_name("FILE");
}

int PlayCommand::run(std::ostream& out, std::ostream& err) {
    PlayOptions options = options_;
    // Options that were not given stay nullopt, so play_flight applies its own defaults.
    if (from_->count()) options.from = from_value_;
    if (to_->count()) options.to = to_value_;
    if (plot_->count()) options.plot = plot_value_;
    if (scale_->count()) {
        // Written with ! so that a NaN scale is refused too.
        if (!(scale_value_ > 0) || scale_value_ > 16)
            throw HostError("--scale " + std::to_string(scale_value_) + ": expected 0 < X <= 16");
        options.scale = scale_value_;
    }
    if (options.output.empty() && options.pictures)
        throw HostError("-o FOLDER: where do the frames go? (or --no-pictures)");
    if (options.output.empty() && options.plot) throw HostError("-o FOLDER: where does the plot go?");
    // A bar only where someone watches it.
    options.progress = &err == &std::cerr && isatty(STDERR_FILENO);
    return play_flight(options, out, err);
}

}  // namespace gaugehost
