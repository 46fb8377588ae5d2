// `gaugehost play`: a flight played over host time (cli/play_run.h).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>

#include "base/error.h"
#include "base/limits.h"
#include "cli/commands.h"
#include "cli/live_options.h"
#include "cli/play_run.h"

namespace gaugehost {
namespace {

// Holds everything add_play binds: the PlayOptions targets, plain values for options whose
// presence matters, and their Option pointers. The run closure copies a value into PlayOptions
// only when count() shows the option was given, so a default never overrides the flight's own
// setting.
struct PlayCommand {
    PlayOptions options;
    CLI::Option *from = nullptr, *to = nullptr, *plot = nullptr, *scale = nullptr, *format = nullptr,
                *lighting = nullptr, *duration = nullptr;
    std::string lighting_value;
    double from_value = 0, to_value = 0, scale_value = 1, duration_value = 0;
    std::string plot_value;
    // LiveOptions needs the app to construct, so it is emplaced later, once add_play has the app.
    std::optional<LiveOptions> live;
};

CommandRun add_play(CLI::App& app) {
    // The bound targets must outlive add_play. The shared_ptr keeps them alive for the returned
    // closure, which reads them after parsing.
    auto command = std::make_shared<PlayCommand>();
    PlayOptions& options = command->options;
    app.add_option("flight", options.flight, "the flight file (YAML; see the README, \"Flights\")")
        ->required()
        ->type_name("FLIGHT");
    app.add_option("-o,--output",
                   options.output,
                   "folder for the frames (frames/frame_NNNNNN.png, by flight frame), the animation (named after "
                   "the flight) and the plot (plot.png); created if missing")
        ->type_name("FOLDER");
    command->from =
        app.add_option("--from", command->from_value, "show the flight from this host time on")->type_name("SECONDS");
    command->to = app.add_option("--to", command->to_value, "stop the flight at this host time")->type_name("SECONDS");
    app.add_option("--trace",
                   options.trace,
                   "write one JSON line per frame: time, clocks, each shown instance's elements as probe prints them, "
                   "the frame's events, window toggles and sounds ('-': the standard output)")
        ->type_name("FILE");
    command->plot =
        app.add_option("--plot",
                       command->plot_value,
                       "draw plot.png: rows separated by ',', series in a row by '+'; a series is a variable "
                       "token or GAUGE.ELEMENT[.FIELD] (value, angle, image, x, y, rotation, offset_x, offset_y, "
                       "hidden); replaces the flight's own plot")
            ->type_name("ROWS");
    command->format =
        app.add_option("--format", options.format, "the animation: webp (default), gif or mp4 (with ffmpeg), none")
            ->type_name("FORMAT");
    command->scale = app.add_option("--scale",
                                    command->scale_value,
                                    "draw at this scale (default: the flight's, else 0.5 for a panel, 1 for gauges)")
                         ->type_name("X");
    app.add_option("--every", options.every, "draw every Nth frame only (the trace and plot keep every frame)")
        ->type_name("N");
    app.add_option("--quality", options.quality, "WebP quality, 0 to 100 (100 lossless; default 80)")->type_name("Q");
    // The leading "!" makes this a negated flag: giving --no-pictures sets options.pictures to
    // false.
    app.add_flag("!--no-pictures", options.pictures, "draw no frames and no animation (for the checks, trace, plot)");
    app.add_flag("--strict", options.strict, "treat every warning about the panel as an error");
    command->lighting = app.add_option("--lighting",
                                       command->lighting_value,
                                       "day, night or auto (night from 19:00 to 06:00 of the time of day): instead "
                                       "of the flight's own lighting (default day)")
                            ->type_name("MODE");
    app.add_option("--record",
                   options.record,
                   "write what happened, with the time each step started, as a flight that replays it")
        ->type_name("FILE");
    // Registers --flightgear and its companions on this same subcommand.
    command->live.emplace(app);
    command->duration = app.add_option("--duration",
                                       command->duration_value,
                                       "with --flightgear: run this many seconds of wall time (default: the "
                                       "flight's length; without one, until interrupted)")
                            ->type_name("SECONDS");
    return [command](std::ostream& out, std::ostream& err) {
        // The closure works on a copy, leaving the bound options untouched.
        PlayOptions options = command->options;
        if (command->duration->count()) {
            if (!command->live->given())
                throw HostError(
                    "--duration: the wall time of a live session; needs --flightgear (a flight's own "
                    "length is its duration)");
            // Writing !(x > 0) also refuses NaN. The accepted range is 0 < SECONDS <=
            // limits::kFlightSeconds.
            if (!(command->duration_value > 0) || command->duration_value > limits::kFlightSeconds)
                throw HostError("--duration " + std::to_string(command->duration_value) +
                                ": expected 0 < SECONDS <= " + std::to_string(int(limits::kFlightSeconds)));
            options.duration = command->duration_value;
        }
        if (command->from->count()) options.from = command->from_value;
        if (command->to->count()) options.to = command->to_value;
        if (command->plot->count()) options.plot = command->plot_value;
        if (command->lighting->count()) options.lighting = command->lighting_value;
        if (command->scale->count()) {
            // The scale must satisfy 0 < X <= 16, and the negated comparison refuses NaN as well.
            if (!(command->scale_value > 0) || command->scale_value > 16)
                throw HostError("--scale " + std::to_string(command->scale_value) + ": expected 0 < X <= 16");
            options.scale = command->scale_value;
        }
        // An output folder is required whenever frames or a plot are drawn. --no-pictures with no
        // plot needs no folder.
        if (options.output.empty() && options.pictures)
            throw HostError("-o FOLDER: where do the frames go? (or --no-pictures)");
        if (options.output.empty() && options.plot) throw HostError("-o FOLDER: where does the plot go?");
        // A bar only where someone watches it.
        options.progress = &err == &std::cerr && isatty(STDERR_FILENO);
        // source() may throw, and it returns null without --flightgear. options.live is a raw
        // pointer into this unique_ptr, so it is valid only until play_flight returns.
        const std::unique_ptr<LiveSource> live = command->live->source(err);
        options.live = live.get();
        return play_flight(options, out, err);
    };
}

}  // namespace

const CommandRow play_command = {
    .name = "play",
    .help = "play a flight file over host time: PNG frames, an animation, a trace, a plot, and the flight's checks",
    .add = add_play,
};

}  // namespace gaugehost
