// A session: a panel (or a set of gauges placed by name) open on a host,
// for whatever runs it: `probe` and `render` for a moment, a flight player,
// a window or a web server for hours. It opens the panel, applies actions,
// advances host time, runs frames, keeps one canvas per open window whose
// redraw returns the rectangles that changed, and hands over what happened
// since the last drain.
//
// Like its host, a session belongs to one thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/diagnostics.h"
#include "draw/panel_canvas.h"
#include "draw/renderer.h"
#include "engine/host.h"
#include "session/actions.h"
#include "session/panel_layout.h"

namespace gaugehost {

// What a session opens.
struct SessionSetup {
    // Modules loaded first, in order; a panel's modules are found beside it
    // and in this program's modules folder and added.
    std::vector<std::string> modules;
    // A panel.cfg: its windows and their gauges, instances 0, 1, ... in
    // file order.
    std::optional<std::string> panel;
    // Gauges placed by name, after the panel's.
    std::vector<Placement> gauges;
    // Sound operations that fail from install on.
    std::vector<std::string> sound_faults;
    // The host's main window class: unset for the simulator's own
    // ("FS98MAIN"), empty for no window.
    std::optional<std::string> window_class;
    // Off: key events and window toggles are recorded but change nothing.
    bool effects = true;
    // A closed window's gauges are connected at the start too, not when it
    // opens (pictures of every window, for benchmarks).
    bool connect_closed_windows = false;
};

struct Flight;

// The setup a flight starts from: its modules, its panel or the gauges it
// places by name, its sound faults, window class and effects. Gauges by
// name with no module given come from the modules that came with
// gaugehost; `modules` is empty when there are none.
SessionSetup flight_setup(const Flight& flight);

class Session {
public:
    explicit Session(Diagnostics diagnostics = {}, HostOptions options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads the panel file, loads the modules and lays out the panel's
    // gauges; what is missing is a warning. Nothing is placed yet.
    void load(const SessionSetup& setup);
    // The gauges as they will be placed, instance i at index i.
    const std::vector<Placement>& placements() const { return placements_; }
    // Sets the aircraft's state (its variables, then active failures),
    // places every gauge, installs them all (code 2), then connects (code
    // 14) those shown.
    void start(std::span<const std::pair<int32_t, double>> variables, std::span<const uint32_t> failures = {});

    Host& host() { return host_; }
    const Host& host() const { return host_; }
    const Diagnostics& diagnostics() const { return diagnostics_; }
    Renderer& renderer() { return renderer_; }
    // The panel, when the session opened one.
    const PanelLayout* panel() const { return panel_ ? &*panel_ : nullptr; }

    // Applies actions at once, as probe takes them (run_actions).
    void apply(std::span<const Action> actions) { run_actions(host_, actions); }
    // A frame, and the lighting it is drawn in.
    void frame() {
        host_.frame();
        update_lighting();
    }

    // Day (the default), night, or auto from the time of day; the tints are
    // the panel's [Color] section's, else the host's own.
    void set_lighting(LightingMode mode);
    LightingMode lighting_mode() const { return lighting_mode_; }
    const PanelTints& tints() const { return tints_; }
    // Brings the renderer's lighting up to the host's variables (the time
    // of day, the panel lights); frame() does it, a caller that runs host
    // frames itself calls it before drawing.
    const Lighting& update_lighting();
    void advance(double seconds) { host_.advance(seconds); }
    // What happened since the last drain.
    HostActivity drain() { return host_.drain(); }

    // Whether a panel window (by its index in the panel) is open now.
    bool window_open(size_t window) const;
    // A panel window's picture and its gauges' boxes; background warnings
    // are reported the first time.
    const WindowView& view(size_t window);
    // A window's canvas at `scale` pixels a panel unit, made on first use
    // and kept between redraws while the window stays open.
    PanelCanvas& canvas(size_t window, double scale);
    // Forgets a window's canvas: it is drawn whole again when next asked
    // for (a closed window's, or one at a new scale).
    void drop_canvas(size_t window) { canvases_.erase(window); }

private:
    Diagnostics diagnostics_;
    Host host_;
    Renderer renderer_;
    std::optional<PanelLayout> panel_;
    std::vector<Placement> placements_;
    bool connect_closed_ = false;
    LightingMode lighting_mode_ = LightingMode::Day;
    PanelTints tints_;
    std::map<size_t, WindowView> views_;
    struct Canvas {
        double scale = 0;
        std::unique_ptr<PanelCanvas> canvas;
    };
    std::map<size_t, Canvas> canvases_;
};

}  // namespace gaugehost
