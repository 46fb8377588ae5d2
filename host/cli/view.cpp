// `gaugehost view`: the panel in windows of its own (view/view.h).
#include "view/view.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "base/error.h"
#include "cli/commands.h"
#include "cli/live_options.h"
#include "cli/option_values.h"

namespace gaugehost {
namespace {

// Holds the parsed command line until the command runs: the shared pointer keeps it alive inside
// the returned closure, and the option pointers let the run tell an option the user gave from one
// left at its default.
struct ViewCommand {
    view::ViewOptions options;
    std::string panel, state, flight, bindings, trace, record, lighting;
    std::vector<std::string> places;
    double scale = 1, quit_after = 0;
    int display = 0;
    bool no_aircraft = false, forget = false;
    // Filled by add_view; each pointer's count() says whether that option appeared, so a
    // ViewOptions field keeps its own default when it did not.
    CLI::Option *panel_opt = nullptr, *state_opt = nullptr, *flight_opt = nullptr, *bindings_opt = nullptr,
                *trace_opt = nullptr, *record_opt = nullptr, *lighting_opt = nullptr, *scale_opt = nullptr,
                *quit_opt = nullptr, *display_opt = nullptr;
};

// Registers every view option on app and returns the run that is called after parsing; flags and
// modules are bound straight into the stored ViewOptions, while the rest are parsed into
// ViewCommand and copied over at run time.
CommandRun add_view(CLI::App& app) {
    auto c = std::make_shared<ViewCommand>();
    view::ViewOptions& o = c->options;
    c->panel_opt = app.add_option("panel",
                                  c->panel,
                                  "a panel.cfg: each of its open windows in a window of its own; its gauges are "
                                  "instances 0, 1, ... in file order")
                       ->type_name("PANEL");
    app.add_option("--module", o.modules, "a module to load first (the panel's are found beside it and in the build)")
        ->type_name("FILE");
    app.add_option("--place",
                   c->places,
                   "a gauge in a window of its own, as probe places it (NAME or MODULE!NAME, :PARAMETERS after); "
                   "instead of a panel")
        ->type_name("NAME[:PARAMS]");
    c->state_opt =
        app.add_option("--state", c->state, "host variables to start from: token=value lines")->type_name("FILE");
    c->flight_opt = app.add_option("--flight",
                                   c->flight,
                                   "play a flight file in real time in the windows (its panel or gauges, its start); "
                                   "its checks are reported when it ends")
                        ->type_name("FILE");
    c->scale_opt =
        app.add_option("--scale", c->scale, "pixels a panel unit (size_mm) (default: as the window was, else 1)")
            ->type_name("X");
    c->lighting_opt = app.add_option("--lighting",
                                     c->lighting,
                                     "day (the default), night or auto (night from 19:00 to 06:00 of the time of "
                                     "day); L cycles them")
                          ->type_name("MODE");
    app.add_flag("--fullscreen", o.fullscreen, "the main window full screen (on --display)");
    c->display_opt =
        app.add_option("--display", c->display, "the monitor the windows go to, from 0 (default 0)")->type_name("N");
    c->bindings_opt = app.add_option("--bindings",
                                     c->bindings,
                                     "keys, joystick buttons, hats and axes bound to panel actions (YAML; see the "
                                     "README, \"Bindings\")")
                          ->type_name("FILE");
    c->trace_opt =
        app.add_option(
               "--trace", c->trace, "write one JSON line per panel frame, as play does ('-': the standard output)")
            ->type_name("FILE");
    c->record_opt = app.add_option("--record",
                                   c->record,
                                   "write what happened (clicks, keys, the built-in aircraft, the flight's steps) as "
                                   "a flight that `gaugehost play` replays to the same trace")
                        ->type_name("FILE");
    c->quit_opt = app.add_option("--quit-after", c->quit_after, "close the windows after this many seconds")
                      ->type_name("SECONDS");
    app.add_flag("--stats",
                 o.stats,
                 "on exit, print the panel frames' CPU time, the presents, the time from an input to the present "
                 "that shows it, and the CPU used");
    app.add_flag("--mute", o.mute, "play no sound (the sounds are still traced)");
    app.add_flag("--no-aircraft",
                 c->no_aircraft,
                 "leave the host's built-in aircraft out: the variables stay as the state and the panel set them");
    app.add_flag("--forget", c->forget, "place the windows afresh, and do not remember where they were");
    app.add_flag("--strict", o.strict, "treat every warning about the panel as an error");
    // Built on the same app and shared with the run, which asks it for the live source only when
    // the command runs.
    auto live = std::make_shared<LiveOptions>(app);
    return [c, live](std::ostream& out, std::ostream& err) {
        // A copy, so the run never alters the parsed options it started from.
        view::ViewOptions o = c->options;
        o.panel = given(c->panel_opt, c->panel, "a panel.cfg file");
        o.state = given(c->state_opt, c->state, "a state file");
        o.flight = given(c->flight_opt, c->flight, "a flight file");
        o.bindings = given(c->bindings_opt, c->bindings, "a bindings file");
        o.trace = given(c->trace_opt, c->trace, "a file, or - for the standard output");
        o.record = given(c->record_opt, c->record, "a file");
        // Only options actually given override the view's own defaults; with no --scale, o.scale
        // stays whatever ViewOptions holds, which the help text describes as the window's previous
        // scale, else 1.
        if (c->scale_opt->count()) o.scale = c->scale;
        if (c->quit_opt->count()) o.quit_after = c->quit_after;
        if (c->display_opt->count()) o.display = c->display;
        if (c->lighting_opt->count()) o.lighting = lighting_option(c->lighting);
        // The two negative flags become positive fields: no flag means the aircraft is used and
        // window places are remembered.
        o.aircraft = !c->no_aircraft;
        o.remember = !c->forget;
        // Each --place splits at its first colon: "ADI:size=2" gives the name "ADI" and the
        // parameters "size=2", "ADI" gives no parameters at all, "ADI:" gives empty ones, and
        // ":size=2" is rejected. A MODULE!NAME prefix stays in the name, and the third field is
        // set to true for every placed gauge.
        for (const std::string& place : c->places) {
            const auto colon = place.find(':');
            const std::string name = place.substr(0, colon);
            if (name.empty()) throw HostError("--place " + place + ": no gauge name");
            o.gauges.push_back(
                {name, colon == std::string::npos ? std::nullopt : std::optional(place.substr(colon + 1)), true});
        }
        // A panel and placed gauges exclude each other; the check comes after the loop, so an
        // empty --place name is reported first.
        if (o.panel && !o.gauges.empty()) throw HostError("--place cannot be combined with a panel file");
        // Taken last, once every other option has passed its checks.
        o.live = live->source(err);
        return view::run_view(o, out, err);
    };
}

}  // namespace

// Entry in the command table: the command's name, its help line, and add_view to register its
// options.
const CommandRow view_command = {
    .name = "view",
    .help =
        "show a panel's windows (or placed gauges) in windows of their own, running in real time: click them, "
        "fly the host's built-in aircraft, play a flight, bind hardware",
    .add = add_view,
};

}  // namespace gaugehost
