// A panel file on the host, as `render` and `play` set it up: the modules
// its gauges name found and loaded, its gauges placed window by window
// (instances 0, 1, ... in file order), its windows registered with the
// host, and each open window's picture with its gauges' boxes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "panel_config.h"
#include "render.h"
#include "render_cli.h"
#include "scenario.h"

namespace gaugehost {

struct PanelLayout {
    PanelConfig config;
    // A window with the gauges that can be placed on it (indices into its
    // gauges) and the instance number of the first.
    struct Window {
        size_t window = 0;
        std::vector<size_t> gauges;
        size_t first_instance = 0;
    };
    std::vector<Window> windows;

    const PanelWindow& window(const Window& w) const { return config.windows[w.window]; }
    const PanelGauge& gauge(const Window& w, size_t i) const { return config.windows[w.window].gauges[w.gauges[i]]; }
};

// The folder of the modules built beside this program (bin/../modules).
std::optional<std::filesystem::path> build_modules_folder();

// Reads the panel file and finds the module of each gauge (among
// `modules`, beside the panel file, in the build's modules folder),
// adding those found to `modules`; a module not found is a warning and
// its gauges are left out.
PanelLayout read_panel_layout(const std::string& path, std::vector<std::string>& modules, const Warn& warn);

// After the modules are loaded: leaves out gauges their module lacks (a
// warning), registers the windows with the host and returns the
// placements, those of closed windows to be connected when they open.
std::vector<Placement> place_panel(Host& host, PanelLayout& layout, const Warn& warn);

// Whether a window is open on the host now.
bool window_open(const Host& host, const PanelWindow& window);

// A window's picture and its gauges' boxes, once its gauges are placed.
// Throws HostError naming the panel file and line of a gauge without a
// root bitmap.
struct WindowView {
    WindowPicture picture;
    std::vector<GaugePlacement> gauges;
};
WindowView window_view(const Host& host, const PanelLayout& layout, const PanelLayout::Window& window,
                       const Warn& warn);

// A panel file opened on a host for pictures redrawn many times (the
// benchmarks, a window): its modules loaded, the state file's variables
// set, every window's gauges placed, installed and connected (a closed
// window's too), one frame run, and each window's view.
struct OpenedPanel {
    PanelLayout layout;
    std::vector<WindowView> windows;  // as layout.windows
};
OpenedPanel open_panel(Host& host, const std::string& panel, const std::string& state, const Warn& warn);

}  // namespace gaugehost
