/*
 * Runs the render command. It checks the options, builds a scenario from placements or a panel.cfg
 * layout, runs the host, then writes one PNG per picture and prints each path. A panel gives one
 * picture per open window, named, sized and backed as window_picture works out from the config,
 * plus a placeholder for each open simulator tool window. Without a panel, each placement is drawn
 * alone at its own size. A --state file of TOKEN=VALUE lines supplies the host variables set
 * before the other actions.
 */
#include "render_cli.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include "error.h"
#include "files.h"
#include "panel_config.h"
#include "panel_setup.h"
#include "render.h"
#include "text.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// A file name from a window title: "Main Panel" -> "main_panel".
std::string slug(const std::string& text) {
    // Each run of other characters becomes one underscore, leading ones are dropped and trailing
    // ones trimmed: "  Nav / Com 1 " gives "nav_com_1".
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += char(std::tolower(static_cast<unsigned char>(c)));
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// The renderer draws it as a tool placeholder, one gauge alone, or a window with its gauges,
// tested in that order.
struct Picture {
    WindowPicture window;  // name, size and background
    std::vector<GaugePlacement> gauges;
    std::optional<size_t> alone;  // one gauge at its own size
    bool tool = false;            // a tool window's placeholder
};

// The simulator's own tool windows (map, kneeboard, ATC) are not ours to
// draw: an open one is a plain placeholder with its name.
constexpr double kToolWidth = 320, kToolHeight = 200;

Surface tool_placeholder(const std::string& name, double scale) {
    // Drawn in a fixed 320 x 200 units and scaled: scale 1.5 gives 480 x 300 pixels.
    Surface surface = new_surface(int(std::lround(kToolWidth * scale)), int(std::lround(kToolHeight * scale)));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 0.20, 0.22, 0.26);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.55, 0.58, 0.62);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 6, 6, kToolWidth - 12, kToolHeight - 12);
    cairo_stroke(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    auto centred = [&](const std::string& text, double y, double size) {
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text.c_str(), &e);
        // The ink width and x bearing centre the visible glyphs across the window; y is the
        // baseline.
        cairo_move_to(cr, (kToolWidth - e.width) / 2 - e.x_bearing, y);
        cairo_show_text(cr, text.c_str());
    };
    cairo_set_source_rgb(cr, 0.90, 0.90, 0.86);
    centred(upper(name), 96, 28);
    cairo_set_source_rgb(cr, 0.70, 0.72, 0.74);
    centred("the simulator's own window", 130, 13);
    cairo_destroy(cr);
    return surface;
}

}  // namespace

WindowPicture window_picture(const PanelConfig& panel, const PanelWindow& window, const Warn& warn,
                             std::optional<std::array<double, 2>> gauges_extent) {
    WindowPicture picture;
    picture.name = slug(window.title);
    // A title with no letters or digits leaves the lowered section name as the file name.
    if (picture.name.empty()) picture.name = lower(window.section);
    if (window.background_colour) {
        const auto& c = *window.background_colour;
        // Colour components 0 to 255 become Cairo's 0 to 1.
        picture.background.r = c[0] / 255.0;
        picture.background.g = c[1] / 255.0;
        picture.background.b = c[2] / 255.0;
    }
    const std::string at = panel.path + ":" + std::to_string(window.line) + ": [" + window.section + "] ";
    // Where a background's key stands, for what is wrong with that file.
    auto at_file = [&](const std::string& name) {
        // The line of the file's own key when it was recorded, else the section's line.
        const auto line = window.file_lines.find(name);
        return panel.path + ":" + std::to_string(line != window.file_lines.end() ? line->second : window.line) + ": [" +
               window.section + "] ";
    };
    const fs::path folder = fs::path(panel.path).parent_path();
    const std::vector<std::string> files = background_files(window);
    std::optional<std::string> chosen;
    for (const std::string& name : files) {
        std::error_code ec;
        // The first listed file that exists is used; an error from the check counts as absent.
        if (fs::exists(folder / name, ec)) {
            chosen = name;
            break;
        }
    }
    // Only the first listed name is reported when none exists.
    if (!files.empty() && !chosen)
        warn(at_file(files.front()) + "file=" + files.front() + ": " + (folder / files.front()).string() +
             ": no such file; the window is drawn on its background colour");
    // A background that cannot be read or decoded is left out the same way.
    if (chosen) {
        const std::string where = at_file(*chosen) + "file=" + *chosen + ": ";
        std::string why;
        try {
            // The read is capped in size; a read failure becomes the warning text instead of an
            // error.
            const std::vector<uint8_t> bytes = read_file((folder / *chosen).string(), kMaxPictureFileBytes);
            picture.background_image = decode_picture(bytes, &why);
            if (!picture.background_image) why = "not a PNG or BMP picture the host draws (" + why + ")";
        } catch (const HostError& e) {
            why = e.what();
        }
        if (!picture.background_image) warn(where + why + "; the window is drawn on its background colour");
    }
    const Image* image = picture.background_image ? &*picture.background_image : nullptr;
    // Height comes from size_mm, then from the picture's aspect, then from the gauges: a width of
    // 400 with an 800 x 600 picture gives 400 * 600 / 800 = 300.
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
        picture.width = image->width;
        picture.height = image->height;
    } else if (gauges_extent) {
        picture.width = (*gauges_extent)[0];
        picture.height = (*gauges_extent)[1];
    } else {
        throw HostError(at + "has neither size_mm, a background picture nor gauges to size it");
    }
    // Written negated so that a NaN size is refused too.
    if (!(picture.width >= 1 && picture.height >= 1 && picture.width <= kMaxPanelUnits &&
          picture.height <= kMaxPanelUnits))
        throw HostError(at + "is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                        " panel units: expected 1 to " + std::to_string(int(kMaxPanelUnits)) + " a side");
    return picture;
}

std::vector<std::pair<int32_t, double>> parse_state(const std::string& text, const std::string& path) {
    std::vector<std::pair<int32_t, double>> values;
    size_t start = 0;
    // Lines are counted from 1 for messages; a last line without a newline is still read, and a
    // trailing newline adds no empty entry.
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        // Everything from the first '#' or ';' is a comment, and a line left blank after trimming
        // is skipped.
        if (const auto hash = entry.find_first_of("#;"); hash != std::string::npos) entry.erase(hash);
        entry = trim(entry);
        if (entry.empty()) continue;
        const auto where = path + ":" + std::to_string(line) + ": ";
        if (entry.find('\0') != std::string::npos) throw HostError(where + "a NUL byte in the line");
        // The first '=' splits token from value, and both sides are trimmed.
        const auto eq = entry.find('=');
        if (eq == std::string::npos) throw HostError(where + "expected TOKEN=VALUE, got '" + entry + "'");
        const std::string token_text = trim(entry.substr(0, eq)), value_text = trim(entry.substr(eq + 1));
        const auto token = parse_token(token_text);
        if (!token) throw HostError(where + "'" + token_text + "' is not a variable token");
        const auto value = parse_number(value_text);
        if (!value) throw HostError(where + "'" + value_text + "' is not a number");
        // Entries are kept in file order, repeated tokens included.
        values.emplace_back(*token, *value);
    }
    return values;
}

std::vector<std::pair<int32_t, double>> read_state_file(const std::string& path) {
    return parse_state(read_text_file(path), path);
}

RenderCommand::RenderCommand(CLI::App& app) : app_(&app) {
    // The option objects are kept so that an option given with an empty value can be told apart
    // from one left out.
    panel_opt_ =
        app_->add_option("--panel",
                         panel_,
                         "a panel.cfg: one picture per visible window; its gauges are instances 0, 1, ... in file "
                         "order (for --click), leaving out those that cannot be placed")
            ->type_name("FILE");
    app_->add_flag(
        "--strict", strict_, "treat every warning (a missing module, gauge or background picture) as an error");
    state_opt_ =
        app_->add_option("--state", state_, "host variables to set before the other actions: token=value lines")
            ->type_name("FILE");
    app_->add_option("-o,--output",
                     output_,
                     "the picture file (one picture) or folder (created if missing); default: the current folder")
        ->type_name("PATH");
    app_->add_option("--scale", scale_, "enlarge the pictures by this factor (default 1)")->type_name("X");
    app_->add_option("--png-compression",
                     png_compression_,
                     "zlib level of the PNG files, 0 (none) to 9 (the smallest files, several times slower); default " +
                         std::to_string(kFastPngCompression))
        ->type_name("N");
    options_.emplace(*app_);
}

int RenderCommand::run(std::ostream& out, std::ostream& err) {
    // Negated so that a NaN scale is refused as well.
    if (!(scale_ > 0) || scale_ > 16) throw HostError("--scale " + std::to_string(scale_) + ": expected 0 < X <= 16");
    if (png_compression_ < 0 || png_compression_ > 9)
        throw HostError("--png-compression " + std::to_string(png_compression_) + ": expected 0 to 9");

    // What loads but cannot be drawn as written: a warning, or under
    // --strict the error that ends the command.
    const Warn warn = [&](const std::string& message) {
        // Under --strict the first warning ends the command.
        if (strict_) throw HostError(message);
        err << "warning: " << message << "\n";
    };
    std::optional<PanelLayout> panel;
    // The scenario is read before the panel, so a --place can be refused when --panel is given.
    Scenario base = options_->scenario(*app_, {}, panel_.empty());
    if (panel_opt_->count() && panel_.empty()) throw HostError("--panel '': expected a panel.cfg file");
    if (state_opt_->count() && state_.empty()) throw HostError("--state '': expected a state file");
    if (!panel_.empty()) {
        if (!base.placements.empty()) throw HostError("--place cannot be combined with --panel " + panel_);
        panel = read_panel_layout(panel_, base.modules, warn);
    }

    Host host;
    // A copy, leaving base as read.
    Scenario scenario = base;
    prepare_host(host, scenario);
    // The panel's gauges can only be placed once the host is prepared, so the scenario is built
    // again with those placements.
    if (panel) scenario = options_->scenario(*app_, place_panel(host, *panel, warn));
    if (!panel && scenario.placements.empty()) throw HostError("render: --place or --panel: nothing to draw");
    // The state file's values replace the scenario's initial variables.
    if (!state_.empty()) scenario.initial_variables = read_state_file(state_);

    run_prepared(host, scenario);
    // The picture is what the panel shows while it keeps running: one more
    // frame settles values that one element hands to the next (the airspeed
    // pointer's dial position, read by the Mach disc drawn before it).
    host.frame();

    std::vector<Picture> pictures;
    if (panel) {
        for (const PanelLayout::Window& window : panel->windows) {
            // Windows closed at the end are not drawn.
            if (!window_open(host, panel->window(window))) continue;
            WindowView view = window_view(host, *panel, window, warn);
            pictures.push_back({std::move(view.picture), std::move(view.gauges), std::nullopt});
        }
        // Tool windows follow the panel windows and take their name as file name.
        for (const std::string& tool : host.windows().tools()) {
            Picture picture;
            picture.window.name = tool;
            picture.tool = true;
            pictures.push_back(std::move(picture));
            err << "note: the " << tool << " window is open: drawn as a placeholder, " << tool << ".png\n";
        }
        if (pictures.empty()) err << "note: " << panel_ << ": no window is open at the end: no picture\n";
    } else {
        std::map<std::string, int> uses;
        // Names are counted so that a name used more than once gets its index: two "x!dial"
        // placements at 0 and 2 give "dial_0" and "dial_2".
        for (const Placement& p : scenario.placements) ++uses[p.name];
        for (size_t i = 0; i < scenario.placements.size(); ++i) {
            Picture picture;
            std::string name = scenario.placements[i].name;
            // Only the part after '!' names the file.
            if (const auto bang = name.find('!'); bang != std::string::npos) name = name.substr(bang + 1);
            picture.window.name = uses[scenario.placements[i].name] > 1 ? name + "_" + std::to_string(i) : name;
            picture.alone = i;
            pictures.push_back(std::move(picture));
        }
    }

    // One picture and a path that is not a folder: that file. A panel's
    // pictures go to a folder unless a single one is named "*.png".
    const fs::path output = output_;
    // A single picture with "-o shot.png" is written as that file; a panel with "-o shot" goes to
    // a folder shot/.
    const bool folder = fs::is_directory(output) || output_.ends_with('/') || pictures.size() > 1 ||
                        (panel && output.extension() != ".png");
    // An existing file where a folder is needed is refused before anything is drawn.
    if (folder && fs::exists(output) && !fs::is_directory(output))
        throw HostError("-o " + output_ + ": " + std::to_string(pictures.size()) +
                        " pictures need a folder, not a file");
    if (folder) {
        std::error_code ec;
        // An existing folder is no error here.
        fs::create_directories(output, ec);
        if (ec) throw HostError("-o " + output_ + ": cannot create the folder (" + ec.message() + ")");
    }
    Renderer renderer(host);
    // Missing bitmaps are reported on the error stream as each is first met.
    renderer.warn_missing_bitmaps(err);
    for (const Picture& picture : pictures) {
        const WindowPicture& window = picture.window;
        const std::string path = folder ? (output / (window.name + ".png")).string() : output.string();
        // The image is pointed at here, where it no longer moves.
        Renderer::Background background = window.background;
        // Points at the image kept in the pictures list, which no longer changes while this loop
        // runs.
        background.image = window.background_image ? &*window.background_image : nullptr;
        Surface surface = picture.tool ? tool_placeholder(window.name, scale_)
                          : picture.alone
                              ? renderer.render_gauge(*picture.alone, scale_)
                              : renderer.render_panel(window.width, window.height, background, picture.gauges, scale_);
        write_png(surface.get(), path, png_compression_);
        out << path << "\n";
        // Flushed after each path, so a closed output stops the run instead of losing the list.
        if (!out.flush()) throw HostError("cannot write the list of pictures to the standard output");
    }
    return 0;
}

}  // namespace gaugehost
