/*
 * Reads a panel.cfg INI text through inih into a PanelConfig: the [WindowNN] sections with their
 * gauges, backgrounds, sizes and identifiers, the [Color] tints and the [Window Titles] titles.
 * inih pulls lines through read_line, which counts them, strips comments and keeps them within
 * inih's buffer, and hands each key=value to Parser::entry. The first error is kept and thrown
 * after parsing, while warnings are gathered in the config. Titles are joined to windows only
 * after every section has been read, so [Window Titles] may come before the windows it names.
 */
#include "session/panel_config.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>

#include "base/error.h"
#include "base/files.h"
#include "base/limits.h"
#include "base/text.h"

namespace gaugehost {
namespace {

// Fields are trimmed and there is always at least one: "a,,b" gives "a", "", "b", and an empty
// string gives one empty field.
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(separator, start);
        fields.push_back(trim(s.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) return fields;
        start = at + 1;
    }
}

std::optional<double> number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole text must be read and the value finite, so "12px", "inf" and "nan" give nothing.
    if (*end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string limit_text() {
    return std::to_string(int(limits::kPanelUnits)) + " panel units";
}

// "WindowNN" (case-insensitive) with a number.
bool is_window_section(const std::string& section) {
    const std::string s = lower(section);
    // Needs at least one character after "window", and each must be a digit: "Window01" passes,
    // while "Window" and "Window1a" do not.
    if (s.size() <= 6 || s.compare(0, 6, "window") != 0) return false;
    for (size_t i = 6; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// "file_1024" and the like: the width, else none.
std::optional<int> file_variant(const std::string& key) {
    // Allows one to five digits after "file_"; a width of 0, as in "file_0", gives none.
    if (key.size() <= 5 || key.compare(0, 5, "file_") != 0 || key.size() > 10) return std::nullopt;
    int width = 0;
    for (size_t i = 5; i < key.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(key[i]))) return std::nullopt;
        width = width * 10 + (key[i] - '0');
    }
    return width > 0 ? std::optional<int>(width) : std::nullopt;
}

// Cuts a trailing comment: "//" anywhere, ";" at the start or after a
// blank. Leading blanks go too, so an indented line is a line of its own
// rather than the continuation of the one above.
void strip_comment(std::string& text) {
    // "//" cuts anywhere, even inside a value.
    if (const auto at = text.find("//"); at != std::string::npos) text.erase(at);
    for (size_t at = text.find(';'); at != std::string::npos; at = text.find(';', at + 1))
        if (at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t') {
            text.erase(at);
            break;
        }
    text = trim(text);
}

struct Parser {
    std::string path;
    std::istream* in = nullptr;
    int line = 0;
    std::string error;  // the first error, with its line
    PanelConfig config;
    std::map<std::string, size_t> windows;      // lower-case section -> index
    std::map<std::string, std::string> titles;  // lower-case WindowNN -> title
    std::map<std::string, int> title_lines;

    bool fail(const std::string& why) {
        // Only the first error is kept; returning false lets callers write return fail(...), which
        // makes inih stop at that line.
        if (error.empty()) error = path + ":" + std::to_string(line) + ": " + why;
        return false;
    }
    void warn(const std::string& why) { config.warnings.push_back(path + ":" + std::to_string(line) + ": " + why); }

    PanelWindow& window(const std::string& section) {
        const std::string key = lower(section);
        auto it = windows.find(key);
        // Sections are matched case-insensitively; the first spelling and the line of the
        // section's first entry are kept, and the map holds the window's index in config.windows.
        if (it == windows.end()) {
            PanelWindow w;
            w.section = section;
            w.line = line;
            config.windows.push_back(std::move(w));
            it = windows.emplace(key, config.windows.size() - 1).first;
        }
        return config.windows[it->second];
    }

    bool gauge_entry(PanelWindow& w, const std::string& key, const std::string& value) {
        const auto fields = split(value, ',');
        const std::string& name = fields[0];
        const auto bang = name.find('!');
        // The name needs a '!' with text on both sides, as in "Mod!Gauge, 10, 20, 100, 50,
        // params".
        if (bang == std::string::npos || bang == 0 || bang + 1 == name.size())
            return fail(key + ": expected Module!Gauge, x, y[, w, h, parameters], got '" + value + "'");
        PanelGauge g;
        g.key = key;
        g.module = trim(name.substr(0, bang));
        // Found only in the module folders: a path would load any library.
        if (g.module.find_first_of("/\\") != std::string::npos || g.module == "." || g.module == ".." ||
            g.module.find('\0') != std::string::npos)
            return fail(key + ": module '" + g.module + "' must be a plain module name, without a folder");
        g.gauge = trim(name.substr(bang + 1));
        g.line = line;
        if (fields.size() < 3) return fail(key + ": " + name + " needs a position x, y");
        const char* what[] = {"x", "y", "width", "height"};
        std::optional<double> v[4];
        for (size_t i = 0; i < 4 && i + 1 < fields.size(); ++i) {
            // Width and height are optional, and an empty field leaves one unset; x and y are
            // always read because fields.size() >= 3.
            if (i >= 2 && fields[i + 1].empty()) continue;  // an empty size keeps the default
            v[i] = number(fields[i + 1]);
            if (!v[i]) return fail(key + ": " + what[i] + " '" + fields[i + 1] + "' is not a number");
            if (i >= 2 && *v[i] <= 0) return fail(key + ": " + what[i] + " '" + fields[i + 1] + "' must be positive");
            if (std::fabs(*v[i]) > limits::kPanelUnits)
                return fail(key + ": " + what[i] + " '" + fields[i + 1] + "' is beyond " + limit_text());
        }
        g.x = *v[0];
        g.y = *v[1];
        g.width = v[2];
        g.height = v[3];
        if (fields.size() > 5) {
            // The parameter string is the rest of the line, commas and all.
            size_t at = 0;
            // fields.size() > 5 guarantees five commas, so each find succeeds; "M!G,1,2,3,4,a,b"
            // gives the parameters "a,b".
            for (int commas = 0; commas < 5; ++commas) at = value.find(',', at) + 1;
            g.parameters = trim(value.substr(at));
        }
        w.gauges.push_back(std::move(g));
        return true;
    }

    // R,G,B, each a whole number 0 to 255.
    static std::optional<std::array<int, 3>> colour(const std::string& value) {
        const auto f = split(value, ',');
        std::array<int, 3> c{};
        if (f.size() != 3) return std::nullopt;
        for (size_t i = 0; i < 3; ++i) {
            const auto v = number(f[i]);
            if (!(v && *v >= 0 && *v <= 255 && *v == std::floor(*v))) return std::nullopt;
            c[i] = int(*v);
        }
        return c;
    }

    // Day=, Night=, Luminous=: the lighting's tints. One that cannot be read
    // is a warning and the host's own tint stands.
    bool colour_entry(const std::string& key, const std::string& name, const std::string& value) {
        std::optional<std::array<int, 3>>* tint = key == "day"        ? &config.day
                                                  : key == "night"    ? &config.night
                                                  : key == "luminous" ? &config.luminous
                                                                      : nullptr;
        // Keys of [Color] other than these three are ignored.
        if (!tint) return true;
        *tint = colour(value);
        if (!*tint)
            warn("[Color] " + name + " '" + value + "': expected R,G,B (0 to 255); the host's own tint is used");
        return true;
    }

    bool entry(const char* section_c, const char* name_c, const char* value_c) {
        const std::string section = section_c, name = name_c, value = trim(value_c);
        const std::string key = lower(name);
        if (lower(section) == "window titles") {
            if (!is_window_section(name)) return true;  // other keys of the section are not ours
            titles[lower(name)] = value;
            title_lines[lower(name)] = line;
            return true;
        }
        if (lower(section) == "color") return colour_entry(key, name, value);
        if (!is_window_section(section)) return true;  // [Views], [Vcockpit01] and the like
        PanelWindow& w = window(section);
        // Any key that starts with "gauge" and has more after it, such as gauge00, places a gauge.
        if (key.compare(0, 5, "gauge") == 0 && key.size() > 5) return gauge_entry(w, name, value);
        if (key == "file") {
            // An empty file= leaves any earlier background in place.
            if (!value.empty()) w.file = value;
            w.file_lines[value] = line;
        } else if (const auto width = file_variant(key)) {
            if (!value.empty()) w.file_variants[*width] = value;
            w.file_lines[value] = line;
        } else if (key == "size_mm") {
            const auto f = split(value, ',');
            // Accepts "W" or "W,H": "640,480" gives 640 by 480, and "640" leaves the height unset.
            const bool sized = f.size() == 1 || f.size() == 2;
            const auto a = sized ? number(f[0]) : std::nullopt;
            const auto b = f.size() == 2 ? number(f[1]) : std::nullopt;
            if (!a || *a <= 0 || (f.size() == 2 && (!b || *b <= 0)))
                return fail("size_mm '" + value + "': expected W or W,H (positive numbers)");
            if (*a > limits::kPanelUnits || (b && *b > limits::kPanelUnits))
                return fail("size_mm '" + value + "': more than " + limit_text() + " a side");
            w.size = PanelSize{*a, b};
        } else if (key == "position") {
            w.position = value;
        } else if (key == "window_size") {
            w.window_size = value;
        } else if (key == "window_pos") {
            w.window_pos = value;
        } else if (key == "zorder") {
            w.zorder = value;
        } else if (key == "visible") {
            if (value != "0" && value != "1") return fail("visible '" + value + "': expected 0 or 1");
            w.visible = value == "1";
        } else if (key == "ident") {
            w.ident = value;
            // A standard name is tried first, then a whole number of magnitude up to 1e9; anything
            // else warns and leaves the window without an ident number.
            w.ident_number = panel_window_ident(value);
            if (!w.ident_number) {
                const auto n = number(value);
                if (n && *n == std::floor(*n) && std::fabs(*n) <= 1e9)
                    w.ident_number = int(*n);
                else
                    warn("ident '" + value + "': neither a number nor a standard panel-window name");
            }
        } else if (key == "background_color") {
            const auto f = split(value, ',');
            std::array<int, 3> c{};
            bool ok = f.size() == 3;
            for (size_t i = 0; ok && i < 3; ++i) {
                const auto v = number(f[i]);
                ok = v && *v >= 0 && *v <= 255 && *v == std::floor(*v);
                if (ok) c[i] = int(*v);
            }
            if (!ok) return fail("background_color '" + value + "': expected R,G,B (0 to 255)");
            w.background_colour = c;
        }
        return true;
    }
};

int on_entry(void* user, const char* section, const char* name, const char* value) {
    // inih treats a nonzero return as success and 0 as an error on that line.
    return static_cast<Parser*>(user)->entry(section, name, value) ? 1 : 0;
}

// Feeds inih one line at a time, counting lines for our messages.
char* read_line(char* buffer, int size, void* user) {
    auto* parser = static_cast<Parser*>(user);
    std::string text;
    // End of input returns null, which ends inih's read.
    if (!std::getline(*parser->in, text)) return nullptr;
    ++parser->line;
    // Comments go first: only what is read counts against the line length.
    if (text.find('\0') != std::string::npos) {
        parser->fail("a NUL byte in the line");
        text.clear();
    } else if (strip_comment(text); text.size() + 2 > size_t(size)) {
        parser->fail("line too long (at most " + std::to_string(size - 2) + " characters besides comments)");
        text.clear();
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\n';
    buffer[text.size() + 1] = '\0';
    return buffer;
}

}  // namespace

const PanelWindowName kPanelWindowNames[] = {
    {"MAIN_PANEL", 0},
    {"THROTTLE_PANEL", 10},
    {"RADIO_STACK_PANEL", 50},
    {"COMPASS_PANEL", 75},
    {"MINI_CONTROLS_PANEL", 100},
    {"ANNUNCIATOR_PANEL", 125},
    {"ANNUNCIATOR2_PANEL", 150},
    {"IFR_MAIN_PANEL", 175},
    {"COLLECTIVE_PANEL", 200},
    {"GPS_PANEL", 225},
    {"OVERHEAD_PANEL", 250},
};
const size_t kPanelWindowNameCount = std::size(kPanelWindowNames);

std::optional<int> panel_window_ident(const std::string& name) {
    for (const PanelWindowName& n : kPanelWindowNames)
        if (name == n.name) return n.ident;
    return std::nullopt;
}

std::vector<std::string> background_files(const PanelWindow& window) {
    std::vector<std::pair<int, std::string>> variants(window.file_variants.begin(), window.file_variants.end());
    std::vector<std::string> files;
    // Produces background files in the order they are tried. With a size, variants come closest to
    // its width first, then the plain file; width 800 with variants 640, 960 and 1024 gives 960,
    // 640, 1024.
    if (window.size) {
        const double width = window.size->width;
        // Closest first; of two as close, the wider.
        std::stable_sort(variants.begin(), variants.end(), [width](const auto& a, const auto& b) {
            const double da = std::fabs(a.first - width), db = std::fabs(b.first - width);
            return da != db ? da < db : a.first > b.first;
        });
        for (const auto& v : variants) files.push_back(v.second);
        if (window.file) files.push_back(*window.file);
    } else {
        // Without a size, the plain file comes first and then the variants in reverse of their
        // stored order.
        if (window.file) files.push_back(*window.file);
        for (auto v = variants.rbegin(); v != variants.rend(); ++v) files.push_back(v->second);
    }
    return files;
}

PanelConfig parse_panel_config(const std::string& text, const std::string& path) {
    std::istringstream in(text);
    Parser parser;
    parser.path = path;
    parser.in = &in;
    parser.config.path = path;
    const int result = ini_parse_stream(read_line, &parser, on_entry, &parser);
    // A kept error, with its own line, takes precedence over inih's result.
    if (!parser.error.empty()) throw HostError(parser.error);
    // A positive result is the line of inih's first syntax error, and a negative one means the
    // stream could not be read.
    if (result > 0) throw HostError(path + ":" + std::to_string(result) + ": not a section, key=value or comment");
    if (result < 0) throw HostError(path + ": cannot be read");

    // Titles are joined here, after every section is known; a title for a missing section throws
    // with the title's own line.
    for (const auto& [section, title] : parser.titles) {
        auto it = parser.windows.find(section);
        if (it == parser.windows.end())
            throw HostError(path + ":" + std::to_string(parser.title_lines[section]) + ": [Window Titles] names " +
                            section + " ('" + title + "') but there is no such section");
        parser.config.windows[it->second].title = title;
    }
    return parser.config;
}

PanelConfig read_panel_config(const std::string& path) {
    return parse_panel_config(read_text_file(path), path);
}

}  // namespace gaugehost
