// `gaugehost render`: pictures of placed gauges, or of the panel windows of
// a panel.cfg, after the same actions probe takes.
#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "panel_config.h"
#include "render.h"
#include "scenario.h"

namespace gaugehost {

// A state file: "token=value" lines; '#' or ';' starts a comment. Tokens
// and values follow --set's rules. Throws HostError "FILE:LINE: ..." on a
// malformed line.
std::vector<std::pair<int32_t, double>> parse_state(const std::string& text, const std::string& path);
std::vector<std::pair<int32_t, double>> read_state_file(const std::string& path);

// A panel window's picture before its gauges: its file name, size in
// panel units and background (colour, and the decoded PNG or BMP picture,
// which `background.image` is not yet pointed at). A missing background is
// reported to `warn` (which may throw) and the window keeps its colour; a
// window without size_mm, or with a width only, is sized by its background
// picture, else by `gauges_extent` (the right and bottom edges of its
// gauges). Throws HostError naming the panel file and line.
struct WindowPicture {
    std::string name;
    double width = 0, height = 0;
    Renderer::Background background;
    std::optional<Image> background_image;
};
using Warn = std::function<void(const std::string&)>;
WindowPicture window_picture(const PanelConfig& panel, const PanelWindow& window, const Warn& warn,
                             std::optional<std::array<double, 2>> gauges_extent = std::nullopt);

// A panel's windows, each with the gauges that can be drawn on it (those
// of a module that is not installed are left out, with a warning) and,
// once placed, their instance numbers: 0, 1, ... in file order across the
// windows.
struct PanelLayout {
    struct Window {
        const PanelWindow* window = nullptr;
        std::vector<const PanelGauge*> gauges;
        std::vector<size_t> instances;
    };
    std::vector<Window> windows;
};
// Finds the module of each gauge (among `modules`, beside the panel file,
// in the build's modules folder) and adds it to `modules` once.
PanelLayout panel_layout(const PanelConfig& panel, std::vector<std::string>& modules, const Warn& warn);
// After the modules are loaded: leaves out the gauges they lack (with a
// warning), numbers the rest and gives the host its panel windows. Returns
// the placements, a closed window's gauges not connected.
std::vector<Placement> place_panel(Host& host, const PanelConfig& panel, PanelLayout& layout, const Warn& warn);

// A window as drawn: its picture and the boxes of its gauges, each at its
// size in the panel file or its own (throws HostError for a gauge without
// a root bitmap).
struct WindowScene {
    WindowPicture picture;
    std::vector<GaugePlacement> gauges;
};
WindowScene window_scene(const Host& host, const PanelConfig& panel, const PanelLayout::Window& window,
                         const Warn& warn);

// A panel file opened on a host for pictures redrawn many times (the
// benchmarks, a window): its modules loaded, the state file's variables
// set, every window's gauges placed, installed and connected (a closed
// window's too), one frame run, and each window's scene.
struct OpenedPanel {
    PanelConfig config;
    PanelLayout layout;
    std::vector<WindowScene> windows;  // as layout.windows
};
OpenedPanel open_panel(Host& host, const std::string& panel, const std::string& state, const Warn& warn);

// `render`'s options, on its subcommand.
class RenderCommand {
public:
    explicit RenderCommand(CLI::App& app);
    // Runs after parsing; prints the pictures written, one path a line.
    int run(std::ostream& out, std::ostream& err);

private:
    CLI::App* app_;
    std::optional<ScenarioOptions> options_;
    CLI::Option *panel_opt_ = nullptr, *state_opt_ = nullptr;
    std::string panel_;
    std::string state_;
    std::string output_ = ".";
    double scale_ = 1.0;
    int png_compression_ = kFastPngCompression;
    bool strict_ = false;
};

}  // namespace gaugehost
