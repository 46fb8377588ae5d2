/*
 * Sets a panel file up on a host in two passes around module loading. read_panel_layout reads the
 * file, finds each named module's .gau and adds new ones to the caller's module list. Once the
 * host has loaded those modules, place_panel removes gauges their module lacks, numbers the rest
 * as instances window by window and registers the windows. window_view then sizes each kept gauge
 * from its root bitmap and builds the window's picture. open_panel runs this sequence and then one
 * frame, and each PanelLayout::Window's gauges list is narrowed in both passes so its indices
 * always name gauges that are drawn.
 */
#include "panel_setup.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "error.h"
#include "text.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// Finds <Module>.gau: among the given paths, beside the panel file, in the
// build's modules folder (names compared without case, as the simulator's
// file system does). Without it, says where it looked.
std::optional<std::string> find_module(const std::string& module, const std::vector<std::string>& given,
                                       const PanelConfig& panel, std::string* looked) {
    // A path given on the command line wins when its stem matches the module, compared without
    // case. Its extension and existence are not checked here.
    for (const std::string& path : given)
        if (lower(fs::path(path).stem().string()) == lower(module)) return path;
    // The panel's own folder is searched before the build's, so a module beside the panel wins
    // over a built one of the same name.
    std::vector<fs::path> folders{fs::path(panel.path).parent_path()};
    if (auto built = build_modules_folder()) folders.push_back(*built);
    for (fs::path folder : folders) {
        // A panel path without a folder has an empty parent, which means the current directory.
        if (folder.empty()) folder = ".";
        std::error_code ec;
        // With the error_code form, a missing or unreadable folder gives no entries instead of
        // throwing.
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".gau" && lower(entry.path().stem().string()) == lower(module) &&
                entry.is_regular_file(ec))
                return entry.path().string();
    }
    // Reached only when nothing matched. The folders are listed comma separated for the warning,
    // with "." for an empty one.
    for (const fs::path& f : folders)
        *looked += (looked->empty() ? "" : ", ") + (f.empty() ? std::string(".") : f.string());
    return std::nullopt;
}

std::string at_gauge(const PanelConfig& panel, const PanelGauge& g) {
    // The prefix "panel.cfg:12: Module!gauge: " points a warning at the gauge's line in the panel
    // file.
    return panel.path + ":" + std::to_string(g.line) + ": " + g.module + "!" + g.gauge + ": ";
}

}  // namespace

std::optional<fs::path> build_modules_folder() {
    std::error_code ec;
    // /proc/self/exe exists only on Linux. Anywhere it cannot be read, there is no build folder
    // and only the other places are searched.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    // For example, /opt/gh/bin/gaugehost gives /opt/gh/modules.
    return exe.parent_path().parent_path() / "modules";
}

PanelLayout read_panel_layout(const std::string& path, std::vector<std::string>& modules, const Warn& warn) {
    PanelLayout layout;
    layout.config = read_panel_config(path);
    const PanelConfig& panel = layout.config;
    for (const std::string& warning : panel.warnings) warn(warning);
    // Each module once, found by the first gauge that names it.
    std::map<std::string, std::optional<std::string>> found;
    std::set<std::string> loaded;
    // The stems already in `modules` are remembered, so a module found among them is not appended
    // a second time.
    for (const std::string& m : modules) loaded.insert(lower(fs::path(m).stem().string()));
    // Every window's gauges are placed; those of closed windows are
    // connected when their window opens.
    for (size_t w = 0; w < panel.windows.size(); ++w) {
        // Every window gets an entry, even one left with no gauges, so layout.windows follows the
        // panel's windows one to one.
        layout.windows.push_back({w, {}, 0});
        const auto& gauges = panel.windows[w].gauges;
        for (size_t i = 0; i < gauges.size(); ++i) {
            const PanelGauge& g = gauges[i];
            const std::string key = lower(g.module);
            auto it = found.find(key);
            if (it == found.end()) {
                std::string looked;
                it = found.emplace(key, find_module(g.module, modules, panel, &looked)).first;
                if (!it->second)
                    warn(at_gauge(panel, g) + "module " + g.module + " is not installed (no " + g.module +
                         ".gau among --module, nor in " + looked + "); not drawn");
                else if (loaded.insert(key).second)
                    modules.push_back(*it->second);
            } else if (!it->second) {
                warn(at_gauge(panel, g) + "module " + g.module + " is not installed; not drawn");
            }
            // i indexes the window's gauges in the file. Gauges of a module that was not found are
            // simply not listed.
            if (it->second) layout.windows.back().gauges.push_back(i);
        }
    }
    // Thrown only when the file has no window at all; windows without any drawable gauge are still
    // accepted.
    if (layout.windows.empty()) throw HostError(path + ": no window");
    return layout;
}

std::vector<Placement> place_panel(Host& host, PanelLayout& layout, const Warn& warn) {
    std::vector<Placement> placements;
    // Gauges the loaded modules do not offer are left out, numbering the
    // rest in file order.
    for (PanelLayout::Window& w : layout.windows) {
        const PanelWindow& window = layout.window(w);
        std::vector<size_t> kept, instances;
        // Instance numbers continue across windows, so window w's kept gauges are instances
        // first_instance, first_instance + 1, and so on, in file order.
        w.first_instance = placements.size();
        for (size_t i : w.gauges) {
            const PanelGauge& g = window.gauges[i];
            const LoadedModule* module = nullptr;
            // The loop does not stop at a match, so when names collide without case, the last
            // matching module is used.
            for (const auto& m : host.modules())
                if (lower(m->name()) == lower(g.module)) module = m.get();
            if (module && module->find_gauge(g.gauge)) {
                kept.push_back(i);
                instances.push_back(placements.size());
                // Each placement carries the window's visible flag.
                placements.push_back({module->name() + "!" + g.gauge, g.parameters, window.visible});
            } else {
                warn(at_gauge(layout.config, g) + "module " + g.module + " has no gauge '" + g.gauge + "'; not drawn");
            }
        }
        // From here on, w.gauges[i] is instance first_instance + i; window_view and play rely on
        // this.
        w.gauges = std::move(kept);
        // Only windows with an ident number are registered with the host. The others fall back to
        // their file visibility in window_open.
        if (window.ident_number) host.windows().add(uint32_t(*window.ident_number), window.visible, instances);
    }
    return placements;
}

bool window_open(const Host& host, const PanelWindow& window) {
    return window.ident_number ? host.windows().is_open(uint32_t(*window.ident_number)) : window.visible;
}

WindowView window_view(const Host& host, const PanelLayout& layout, const PanelLayout::Window& w, const Warn& warn) {
    WindowView view;
    std::optional<std::array<double, 2>> extent;
    for (size_t i = 0; i < w.gauges.size(); ++i) {
        const PanelGauge& g = layout.gauge(w, i);
        const size_t index = w.first_instance + i;
        const auto size = host.size(index);
        if (!size || size->width <= 0 || size->height <= 0)
            throw HostError(at_gauge(layout.config, g) + "the gauge has no root bitmap to draw");
        // A width missing from the file is the bitmap's width, and a missing height keeps the
        // bitmap's aspect. A 200 by 100 bitmap drawn 300 wide is 150 high.
        const double width = g.width.value_or(size->width);
        const double height = g.height.value_or(width * size->height / size->width);
        view.gauges.push_back({index, g.x, g.y, width, height});
        // The extent covers the origin and the farthest right and bottom gauge edge. It stays
        // nullopt for a window with no gauges.
        if (!extent) extent = std::array<double, 2>{0, 0};
        (*extent)[0] = std::max((*extent)[0], g.x + width);
        (*extent)[1] = std::max((*extent)[1], g.y + height);
    }
    view.picture = window_picture(layout.config, layout.window(w), warn, extent);
    return view;
}

OpenedPanel open_panel(Host& host, const std::string& panel, const std::string& state, const Warn& warn) {
    OpenedPanel opened;
    Scenario scenario;
    opened.layout = read_panel_layout(panel, scenario.modules, warn);
    prepare_host(host, scenario);
    scenario.placements = place_panel(host, opened.layout, warn);
    // Every placement is connected, those of closed windows too, as the header says.
    for (Placement& placement : scenario.placements) placement.connect = true;
    // An empty state path means no state file.
    if (!state.empty()) scenario.initial_variables = read_state_file(state);
    run_prepared(host, scenario);
    // The views are taken only after this one frame has run on the host.
    host.frame();
    for (const PanelLayout::Window& window : opened.layout.windows)
        opened.windows.push_back(window_view(host, opened.layout, window, warn));
    return opened;
}

}  // namespace gaugehost
