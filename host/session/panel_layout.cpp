/*
 * Resolves a panel file's gauges to module files and places them on the host, then works out each
 * window's picture and gauge boxes. read_panel_layout finds each module once and keeps, per
 * window, the indices of gauges whose module was found, adding those module paths to the caller's
 * list. Once the caller has loaded the modules, place_panel drops gauges their module lacks,
 * numbers the remaining instances consecutively across windows and registers numbered windows with
 * the host. window_view then sizes each gauge from its placed instance and passes the gauges'
 * extent to window_picture, which chooses the background and the window size.
 */
#include "session/panel_layout.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "base/error.h"
#include "base/files.h"
#include "base/limits.h"
#include "base/text.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// Finds <Module>.gau: among the given paths, beside the panel file, in this
// program's modules folder (names compared without case, as the simulator's
// file system does). Without it, says where it looked.
std::optional<std::string> find_module(const std::string& module, const std::vector<std::string>& given,
                                       const PanelConfig& panel, std::string* looked) {
    // Given paths match on the file stem alone, without case and whatever their extension, so
    // "/x/Foo.GAU" matches module "foo".
    for (const std::string& path : given)
        if (lower(fs::path(path).stem().string()) == lower(module)) return path;
    // Searched in this order: the panel file's own folder, then this program's modules folder when
    // one is known.
    std::vector<fs::path> folders{fs::path(panel.path).parent_path()};
    if (auto own = own_modules_folder()) folders.push_back(*own);
    for (fs::path folder : folders) {
        // A panel path without a folder has an empty parent, meaning the current directory.
        if (folder.empty()) folder = ".";
        std::error_code ec;
        // With the error_code overload, a missing or unreadable folder yields no entries instead
        // of throwing. The stem is compared without case, but the extension must be exactly
        // ".gau".
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".gau" && lower(entry.path().stem().string()) == lower(module) &&
                entry.is_regular_file(ec))
                return entry.path().string();
    }
    // Appends to any text already in `looked`, separating entries with ", ", and writes an empty
    // folder as ".".
    for (const fs::path& f : folders)
        *looked += (looked->empty() ? "" : ", ") + (f.empty() ? std::string(".") : f.string());
    return std::nullopt;
}

// Message prefix such as "panel.cfg:12: Mod!Gauge: ", pointing at the gauge's line.
std::string at_gauge(const PanelConfig& panel, const PanelGauge& g) {
    return panel.path + ":" + std::to_string(g.line) + ": " + g.module + "!" + g.gauge + ": ";
}

}  // namespace

std::optional<fs::path> own_modules_folder() {
    std::error_code ec;
    // Reads /proc/self/exe, which exists on Linux; if it cannot be read, no folder is known.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    // For "/b/bin/gaugehost" this is "/b/modules".
    const fs::path built = exe.parent_path().parent_path() / "modules";
    if (fs::is_directory(built, ec)) return built;
    const fs::path installed = (exe.parent_path() / GAUGEHOST_INSTALLED_MODULES).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed;
    // When neither folder exists, the build-tree path is still returned; listing it later simply
    // finds nothing.
    return built;
}

// Returns full paths sorted as strings; a folder that cannot be listed gives an empty list.
std::vector<std::string> own_modules() {
    std::vector<std::string> modules;
    std::error_code ec;
    if (const auto folder = own_modules_folder())
        for (const auto& entry : fs::directory_iterator(*folder, ec))
            if (entry.path().extension() == ".gau") modules.push_back(entry.path().string());
    std::sort(modules.begin(), modules.end());
    return modules;
}

PanelLayout read_panel_layout(const std::string& path, std::vector<std::string>& modules,
                              const Diagnostics& diagnostics) {
    PanelLayout layout;
    layout.config = read_panel_config(path);
    const PanelConfig& panel = layout.config;
    for (const std::string& warning : panel.warnings) diagnostics.warning(warning);
    // Each module once, found by the first gauge that names it.
    std::map<std::string, std::optional<std::string>> found;
    std::set<std::string> loaded;
    // Stems of modules the caller already has, so a module found among them, or found twice, is
    // not appended again.
    for (const std::string& m : modules) loaded.insert(lower(fs::path(m).stem().string()));
    // Every window's gauges are placed; those of closed windows are
    // connected when their window opens.
    for (size_t w = 0; w < panel.windows.size(); ++w) {
        // One entry per configured window, even one with no usable gauges, so
        // layout.windows[w].window == w.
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
                    diagnostics.warning(at_gauge(panel, g) + "module " + g.module + " is not installed (no " +
                                        g.module + ".gau among --module, nor in " + looked + "); not drawn");
                else if (loaded.insert(key).second)
                    modules.push_back(*it->second);
            } else if (!it->second) {
                // Later gauges of a missing module get a shorter warning, without the list of
                // searched folders.
                diagnostics.warning(at_gauge(panel, g) + "module " + g.module + " is not installed; not drawn");
            }
            // Keeps the gauge's index within its window, not the gauge itself.
            if (it->second) layout.windows.back().gauges.push_back(i);
        }
    }
    // Since every configured window gets an entry, this only throws when the file has no window
    // sections.
    if (layout.windows.empty()) throw HostError(path + ": no window");
    return layout;
}

std::vector<Placement> place_panel(Host& host, PanelLayout& layout, const Diagnostics& diagnostics) {
    std::vector<Placement> placements;
    // Gauges the loaded modules do not offer are left out, numbering the
    // rest in file order.
    for (PanelLayout::Window& w : layout.windows) {
        const PanelWindow& window = layout.window(w);
        std::vector<size_t> kept, instances;
        // Instance numbers run on across windows: if window 0 keeps 3 gauges, they are instances 0
        // to 2 and window 1 starts at 3.
        w.first_instance = placements.size();
        for (size_t i : w.gauges) {
            const PanelGauge& g = window.gauges[i];
            const LoadedModule* module = nullptr;
            // The loop does not stop at the first match, so the last module whose name matches
            // without case is used.
            for (const auto& m : host.modules())
                if (lower(m->name()) == lower(g.module)) module = m.get();
            if (module && module->find_gauge(g.gauge)) {
                kept.push_back(i);
                instances.push_back(placements.size());
                // A gauge is connected at start only if its window is visible.
                placements.push_back({module->name() + "!" + g.gauge, g.parameters, window.visible});
            } else {
                diagnostics.warning(at_gauge(layout.config, g) + "module " + g.module + " has no gauge '" + g.gauge +
                                    "'; not drawn");
            }
        }
        // After this, gauge i of w is instance first_instance + i, which window_view relies on.
        w.gauges = std::move(kept);
        // Windows without a numeric ident are not registered; window_open then falls back to their
        // visible flag.
        if (window.ident_number) host.windows().add(uint32_t(*window.ident_number), window.visible, instances);
    }
    return placements;
}

bool window_open(const Host& host, const PanelWindow& window) {
    // A registered window reports the host's current state; any other window reports its
    // configured visibility.
    return window.ident_number ? host.windows().is_open(uint32_t(*window.ident_number)) : window.visible;
}

WindowView window_view(const Host& host, const PanelLayout& layout, const PanelLayout::Window& w,
                       const Diagnostics& diagnostics) {
    WindowView view;
    std::optional<std::array<double, 2>> extent;
    // The gauge's native size comes from its placed instance. A width given in the file replaces
    // it, and a missing height keeps the aspect ratio: native 200x100 with width 50 gives height
    // 25.
    for (size_t i = 0; i < w.gauges.size(); ++i) {
        const PanelGauge& g = layout.gauge(w, i);
        const size_t index = w.first_instance + i;
        const auto size = host.size(index);
        if (!size || size->width <= 0 || size->height <= 0)
            throw HostError(at_gauge(layout.config, g) + "the gauge has no root bitmap to draw");
        const double width = g.width.value_or(size->width);
        const double height = g.height.value_or(width * size->height / size->width);
        view.gauges.push_back({index, g.x, g.y, width, height});
        // The extent is measured from the origin, so it is at least the right and bottom edges of
        // the furthest gauges. It stays empty when the window has no gauges.
        if (!extent) extent = std::array<double, 2>{0, 0};
        (*extent)[0] = std::max((*extent)[0], g.x + width);
        (*extent)[1] = std::max((*extent)[1], g.y + height);
    }
    view.picture = window_picture(layout.config, layout.window(w), diagnostics, extent);
    return view;
}

WindowPicture& WindowPicture::operator=(WindowPicture&& other) noexcept {
    name = std::move(other.name);
    width = other.width;
    height = other.height;
    background = other.background;
    background_image = std::move(other.background_image);
    // The picture moves with its owner; the background points at it anew.
    background.image = background_image ? &*background_image : nullptr;
    return *this;
}

WindowPicture window_picture(const PanelConfig& panel, const PanelWindow& window, const Diagnostics& diagnostics,
                             std::optional<std::array<double, 2>> gauges_extent) {
    WindowPicture picture;
    // Named by the slug of its title, or by the lower-cased section name if the slug is empty.
    picture.name = slug(window.title);
    if (picture.name.empty()) picture.name = lower(window.section);
    if (window.background_colour) {
        const auto& c = *window.background_colour;
        // Colour components 0 to 255 are scaled to 0.0 to 1.0.
        picture.background.r = c[0] / 255.0;
        picture.background.g = c[1] / 255.0;
        picture.background.b = c[2] / 255.0;
    }
    const std::string at = panel.path + ":" + std::to_string(window.line) + ": [" + window.section + "] ";
    // Where a background's key stands, for what is wrong with that file.
    auto at_file = [&](const std::string& name) {
        // A background without a recorded key line is reported at the window's own line.
        const auto line = window.file_lines.find(name);
        return panel.path + ":" + std::to_string(line != window.file_lines.end() ? line->second : window.line) + ": [" +
               window.section + "] ";
    };
    const fs::path folder = fs::path(panel.path).parent_path();
    const std::vector<std::string> files = background_files(window);
    std::optional<std::string> chosen;
    // The first candidate that exists is used; an error while checking counts as absent.
    for (const std::string& name : files) {
        std::error_code ec;
        if (fs::exists(folder / name, ec)) {
            chosen = name;
            break;
        }
    }
    // When no candidate exists, only the best one is named in the warning.
    if (!files.empty() && !chosen)
        diagnostics.warning(at_file(files.front()) + "file=" + files.front() + ": " +
                            (folder / files.front()).string() +
                            ": no such file; the window is drawn on its background colour");
    // A background that cannot be read or decoded is left out the same way.
    if (chosen) {
        const std::string where = at_file(*chosen) + "file=" + *chosen + ": ";
        std::string why;
        try {
            // Reading is capped at limits::kPictureFileBytes; a HostError from reading or decoding
            // becomes the reason in the warning.
            const std::vector<uint8_t> bytes = read_file((folder / *chosen).string(), limits::kPictureFileBytes);
            picture.background_image = decode_picture(bytes, &why);
            if (!picture.background_image) why = "not a PNG or BMP picture the host draws (" + why + ")";
        } catch (const HostError& e) {
            why = e.what();
        }
        if (!picture.background_image)
            diagnostics.warning(where + why + "; the window is drawn on its background colour");
    }
    // Points at this object's own optional; the move operations re-point it after every move.
    picture.background.image = picture.background_image ? &*picture.background_image : nullptr;
    const Image* image = picture.background.image;
    // With a width-only size_mm, the height follows the picture's aspect ratio (width 400 on an
    // 800x600 picture gives 300), or else the gauges' bottom edge.
    if (window.size && window.size->height) {
        picture.width = window.size->width;
        picture.height = *window.size->height;
    } else if (window.size) {
        picture.width = window.size->width;
        if (image)
            picture.height = picture.width * image->height / image->width;
        else if (gauges_extent)
            picture.height = (*gauges_extent)[1];
        else
            throw HostError(at +
                            "size_mm gives a width only, and there is no background picture nor gauge to "
                            "take the height from");
    } else if (image) {
        // Without size_mm, the picture's pixel size is used as panel units.
        picture.width = image->width;
        picture.height = image->height;
    } else if (gauges_extent) {
        picture.width = (*gauges_extent)[0];
        picture.height = (*gauges_extent)[1];
    } else {
        throw HostError(at + "has neither size_mm, a background picture nor gauges to size it");
    }
    // The test is written as a negation so that a NaN size also fails it.
    if (!(picture.width >= 1 && picture.height >= 1 && picture.width <= limits::kPanelUnits &&
          picture.height <= limits::kPanelUnits))
        throw HostError(at + "is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                        " panel units: expected 1 to " + std::to_string(int(limits::kPanelUnits)) + " a side");
    return picture;
}

}  // namespace gaugehost
