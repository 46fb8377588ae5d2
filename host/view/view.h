// `gaugehost view`: a panel file's open windows (or gauges placed by name)
// in SDL2 windows of their own, running in real time at the simulator's
// panel rate, clicked with the mouse, driven by the keyboard, the host's
// built-in aircraft, a flight file or a bindings file's hardware, heard
// through the sound device. See the README, "The panel in a window".
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draw/lighting.h"
#include "session/live_source.h"
#include "session/panel_layout.h"
#include "view/frame_source.h"

namespace gaugehost::view {

struct ViewOptions {
    std::optional<std::string> panel;
    std::vector<std::string> modules;
    std::vector<Placement> gauges;  // --place, when there is no panel
    std::optional<std::string> state;
    std::optional<std::string> flight;
    std::optional<std::string> bindings;
    std::optional<std::string> trace;  // "-": the standard output
    std::optional<std::string> record;
    std::optional<double> scale;  // pixels a panel unit; else as remembered, else 1
    std::optional<LightingMode> lighting;
    bool fullscreen = false;
    std::optional<int> display;
    std::optional<double> quit_after;  // seconds of real time
    bool stats = false;
    bool mute = false;     // no sound device: plays are only logged
    bool aircraft = true;  // the built-in aircraft, unless something else flies
    bool remember = true;  // windows placed where they last were, and remembered
    bool strict = false;
    // A live simulator (listening already): it flies the aircraft, its clock
    // is host time, and the windows' titles say "no data" while it sends
    // none.
    std::shared_ptr<LiveSource> live;
    // Further sources, polled each panel frame after the view's own.
    std::vector<std::shared_ptr<FrameSource>> sources;
};

// Runs until the last window closes, the user quits (Ctrl+Q, the window
// manager, SIGINT or SIGTERM) or --quit-after. Returns 0, or 1 when a
// flight's check failed. Throws HostError for bad input, a display that
// cannot be opened and the like, with no window left open.
int run_view(const ViewOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gaugehost::view
