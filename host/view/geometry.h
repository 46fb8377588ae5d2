// Where a panel file's windows were last shown, remembered per panel file
// in $XDG_CONFIG_HOME/gaugehost/view/ (else ~/.config/gaugehost/view/), so
// that a panel comes back where its user left it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/diagnostics.h"

namespace gaugehost::view {

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    int display = 0;
};

class GeometryStore {
public:
    // The store of the panel file (none when there is no folder for it);
    // a file that cannot be read is a warning and forgotten.
    GeometryStore(const std::string& panel_path, Diagnostics diagnostics);

    // By the window's section name ("Window00").
    std::optional<WindowGeometry> find(const std::string& window) const;
    void set(const std::string& window, const WindowGeometry& geometry) { windows_[window] = geometry; }
    // Writes the file (a temporary file, then renamed); a failure is a
    // warning.
    void save() const;

    const std::string& path() const { return path_; }

private:
    std::string path_;  // empty: nowhere to keep it
    std::string panel_;
    Diagnostics diagnostics_;
    std::map<std::string, WindowGeometry> windows_;
};

// The folder of the user's settings: $XDG_CONFIG_HOME, else ~/.config.
std::optional<std::string> config_folder();

}  // namespace gaugehost::view
