// The simulator's panel configuration (panel.cfg): panel windows with their
// size, background and the gauges placed on them.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gaugehost {

// The simulator's standard panel-window names and their identifiers, as
// `ident=` and the panel-window buttons take them.
struct PanelWindowName {
    const char* name;
    int ident;
};
extern const PanelWindowName kPanelWindowNames[];
extern const size_t kPanelWindowNameCount;
// A name's identifier (exact upper case), or none.
std::optional<int> panel_window_ident(const std::string& name);

// gaugeNN=Module!Gauge, x, y[, w[, h[, parameters]]]
struct PanelGauge {
    std::string key;  // "gauge00"
    std::string module;
    std::string gauge;
    double x = 0, y = 0;
    std::optional<double> width, height;  // panel units
    std::optional<std::string> parameters;
    int line = 0;
};

// size_mm=W[,H]: the panel units. Without a height the window takes its
// background picture's aspect, or the extent of its gauges.
struct PanelSize {
    double width = 0;
    std::optional<double> height;
};

struct PanelWindow {
    std::string section;              // "Window00"
    std::string title;                // from [Window Titles], or empty
    std::optional<std::string> file;  // background bitmap
    // file_1024=, file_1280=, ...: backgrounds by the screen width they
    // were drawn for.
    std::map<int, std::string> file_variants;
    // The line of each background's key, by file name, for messages.
    std::map<std::string, int> file_lines;
    std::optional<PanelSize> size;
    bool visible = true;
    std::string ident;                // as written
    std::optional<int> ident_number;  // a number, or a standard name's identifier
    std::optional<std::array<int, 3>> background_colour;
    // Where the simulator shows the window, kept as written for a window
    // that can be moved: window_size=, window_pos= (fractions of the
    // screen), position= (0..8, a corner, edge or centre), zorder=.
    std::string window_size, window_pos, position, zorder;
    std::vector<PanelGauge> gauges;
    int line = 0;
};

struct PanelConfig {
    std::string path;
    std::vector<PanelWindow> windows;  // in the order of their sections
    // [Color]: the tints of the panel by day, by night, and of what the
    // panel lights light by night (R, G, B, 0 to 255 each).
    std::optional<std::array<int, 3>> day, night, luminous;
    // "FILE:LINE: ..." for what loads but cannot be used as written.
    std::vector<std::string> warnings;
};

// The background files a window may be drawn on, best first: the
// resolution variant closest to the window's width, the other variants by
// distance, then file=; without a width, file= first, then the widest
// variants. The first of them that exists is the window's background.
std::vector<std::string> background_files(const PanelWindow& window);

// Reads panel files as aircraft ship them: "//" and ";" comments, whole
// line or trailing; case-insensitive sections and keys; blanks around
// fields. Throws HostError "FILE:LINE: ..." on a malformed entry.
PanelConfig parse_panel_config(const std::string& text, const std::string& path);
PanelConfig read_panel_config(const std::string& path);

}  // namespace gaugehost
