/*
 * Keeps one YAML file of window places for each panel file. The file name comes from a hash of the
 * panel's absolute path, so two panels with the same file name in different folders get different
 * files. The constructor works out that path and loads the valid entries the file holds. set
 * changes only the map in memory, and save writes the whole map back, so places persist only when
 * save runs. Read and write failures become diagnostic notes, not exceptions.
 */
#include "view/geometry.h"

#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"

namespace gaugehost::view {
namespace {

namespace fs = std::filesystem;

// FNV-1a: a short, stable name for a panel file's path.
uint64_t fnv1a(const std::string& text) {
    // Standard 64-bit FNV-1a: xor in each byte, then multiply. Bytes are taken unsigned, so
    // non-ASCII paths give the same hash whatever the signedness of char.
    uint64_t h = 14695981039346656037ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::optional<std::string> config_folder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME counts, as the XDG base-directory rules have it; a relative one is ignored.
    if (xdg && *xdg == '/') return std::string(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return (fs::path(home) / ".config").string();
    return std::nullopt;
}

GeometryStore::GeometryStore(const std::string& panel_path, Diagnostics diagnostics) : diagnostics_(diagnostics) {
    std::error_code ec;
    // The normalized absolute path is what gets hashed, so "./a.cfg" and "a.cfg" from the same
    // folder share one store.
    panel_ = fs::absolute(panel_path, ec).lexically_normal().string();
    const auto folder = config_folder();
    // With no config folder, path_ stays empty: find finds nothing and save writes nothing.
    if (!folder) return;
    char hash[17];
    // Sixteen hex digits plus the terminating zero fill the buffer. Only the first 8 go into the
    // name, as in "cockpit-1a2b3c4d.yaml".
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(panel_)));
    std::string stem = slug(fs::path(panel_).stem().string());
    // If slug leaves nothing of the stem, the file still gets a readable name.
    if (stem.empty()) stem = "panel";
    path_ = (fs::path(*folder) / "gaugehost" / "view" / (stem + "-" + std::string(hash, 8) + ".yaml")).string();
    // A missing file is the normal first run, not a warning.
    if (!fs::exists(path_, ec)) return;
    try {
        const YAML::Node root = YAML::Load(read_text_file(path_));
        if (const YAML::Node windows = root["windows"]; windows && windows.IsMap())
            for (const auto& entry : windows) {
                const YAML::Node w = entry.second;
                WindowGeometry g;
                g.x = w["x"].as<int>();
                g.y = w["y"].as<int>();
                g.width = w["width"].as<int>();
                g.height = w["height"].as<int>();
                // display is optional in the file and defaults to the first display.
                g.display = w["display"] ? w["display"].as<int>() : 0;
                // Entries with a zero or negative size are dropped. A missing x, y, width or
                // height throws, and the handler below then discards every entry.
                if (g.width > 0 && g.height > 0) windows_[entry.first.as<std::string>()] = g;
            }
    } catch (const std::exception& e) {
        // Ours to write again: a damaged file only loses the places.
        diagnostics_.note(path_ + ": the windows' places cannot be read (" + shown(e.what()) +
                          "); they are placed afresh");
        // All or nothing: entries read before the bad one are dropped too.
        windows_.clear();
    }
}

std::optional<WindowGeometry> GeometryStore::find(const std::string& window) const {
    const auto it = windows_.find(window);
    if (it == windows_.end()) return std::nullopt;
    return it->second;
}

void GeometryStore::save() const {
    // Nothing is written when there is no folder or no window was set, so an empty map does not
    // replace an existing file.
    if (path_.empty() || windows_.empty()) return;
    std::ostringstream out;
    out << "# Where `gaugehost view` last showed the windows of a panel file.\n";
    // The panel path is written for whoever reads the file; the constructor does not read it back.
    out << "panel: " << quoted(panel_) << "\n";
    out << "windows:\n";
    for (const auto& [name, g] : windows_)
        out << "  " << quoted(name) << ": {x: " << g.x << ", y: " << g.y << ", width: " << g.width
            << ", height: " << g.height << ", display: " << g.display << "}\n";
    const std::string text = out.str();
    try {
        std::error_code ec;
        // create_directories reports through ec. Turning that into a HostError lets it share the
        // note below with write_file's failures.
        fs::create_directories(fs::path(path_).parent_path(), ec);
        if (ec)
            throw HostError(fs::path(path_).parent_path().string() + ": cannot create the folder (" + ec.message() +
                            ")");
        write_file(path_, std::vector<uint8_t>(text.begin(), text.end()), "the windows' places");
    } catch (const HostError& e) {
        diagnostics_.note(std::string(e.what()) + "; the windows' places are not remembered");
    }
}

}  // namespace gaugehost::view
