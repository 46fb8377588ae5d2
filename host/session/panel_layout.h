// A panel file on the host: the modules its gauges name found, its gauges
// placed window by window (instances 0, 1, ... in file order), its windows
// registered with the host, and each window's picture with its gauges'
// boxes.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "draw/renderer.h"
#include "engine/host.h"
#include "session/panel_config.h"

namespace gaugehost {

// A gauge to place by name: NAME or MODULE!NAME, and its parameter string.
struct Placement {
    std::string name;
    std::optional<std::string> parameters;
    // Connected (code 14) with the others; a gauge of a closed panel window
    // is connected when its window opens.
    bool connect = true;
};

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

// The folder of the modules that came with this program: bin/../modules
// in a build tree, the modules folder of the prefix it is installed in
// (bin/../lib/gaugehost/modules) otherwise.
std::optional<std::filesystem::path> own_modules_folder();
// The modules (.gau) in that folder, sorted; none when there are none.
std::vector<std::string> own_modules();

// Reads the panel file and finds the module of each gauge (among
// `modules`, beside the panel file, in this program's modules folder),
// adding those found to `modules`; a module not found is a warning and
// its gauges are left out.
PanelLayout read_panel_layout(const std::string& path, std::vector<std::string>& modules,
                              const Diagnostics& diagnostics);

// After the modules are loaded: leaves out gauges their module lacks (a
// warning), registers the windows with the host and returns the
// placements, those of closed windows to be connected when they open.
std::vector<Placement> place_panel(Host& host, PanelLayout& layout, const Diagnostics& diagnostics);

// Whether a window is open on the host now.
bool window_open(const Host& host, const PanelWindow& window);

// A panel window's picture before its gauges: its file name, size in
// panel units and background (colour, and the decoded PNG or BMP picture).
// A missing background is a warning and the window keeps its colour; a
// window without size_mm, or with a width only, is sized by its background
// picture, else by `gauges_extent` (the right and bottom edges of its
// gauges). Throws HostError naming the panel file and line.
struct WindowPicture {
    std::string name;
    double width = 0, height = 0;
    Renderer::Background background;  // its image pointed at background_image
    std::optional<Image> background_image;

    WindowPicture() = default;
    WindowPicture(WindowPicture&& other) noexcept { *this = std::move(other); }
    WindowPicture& operator=(WindowPicture&& other) noexcept;
};
WindowPicture window_picture(const PanelConfig& panel, const PanelWindow& window, const Diagnostics& diagnostics,
                             std::optional<std::array<double, 2>> gauges_extent = std::nullopt);

// A window's picture and its gauges' boxes, once its gauges are placed.
// Throws HostError naming the panel file and line of a gauge without a
// root bitmap.
struct WindowView {
    WindowPicture picture;
    std::vector<GaugePlacement> gauges;
};
WindowView window_view(const Host& host, const PanelLayout& layout, const PanelLayout::Window& window,
                       const Diagnostics& diagnostics);

}  // namespace gaugehost
