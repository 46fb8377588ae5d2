// `gaugehost render`: pictures of placed gauges, or of the panel windows of
// a panel.cfg, after the same actions probe takes.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

#include "base/diagnostics.h"
#include "base/error.h"
#include "cli/action_options.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "draw/placeholders.h"
#include "draw/png.h"
#include "session/session.h"
#include "session/state_file.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// Options for one render run, filled by CLI11 and read by `render` only after parsing. `panel_opt`
// and `state_opt` keep the option handles that `render` passes to `refuse_empty` along with the
// values. `actions` stays empty until `add_render` emplaces it with the app, after the options
// here are registered; `render` dereferences it without a check.
struct RenderOptions {
    std::string panel;
    std::string state;
    // "." is a folder, so the default output is always folder mode: each picture is written as
    // NAME.png in the current folder.
    std::string output = ".";
    // Checked in `render` to 0 < scale <= 16 before anything is loaded.
    double scale = 1.0;
    // A zlib level; `render` refuses anything outside 0 to 9.
    int png_compression = kFastPngCompression;
    // Converted by `lighting_option` in `render`, not at parse time, so a bad mode is reported
    // when the command runs.
    std::string lighting = "day";
    bool strict = false;
    CLI::Option *panel_opt = nullptr, *state_opt = nullptr;
    std::optional<ActionOptions> actions;
};

// One picture: a panel window, a gauge alone at its own size, or a tool
// window's placeholder.
struct Picture {
    std::string name;
    // Set only for a panel window; `render` reads its picture size, background and gauges.
    const WindowView* window = nullptr;
    // The placement index of a gauge drawn alone (the --place case); empty for panel windows and
    // tool placeholders.
    std::optional<size_t> alone;
    // Checked first when drawing, so a tool picture is a placeholder whatever the other fields
    // hold.
    bool tool = false;
};

// Checks the numeric options, loads the session, sets its state and runs the actions. It then
// lists one `Picture` for each thing to draw, settles where they go, and writes each as a PNG,
// printing its path. Every failure ends the command by throwing `HostError`; the return value is 0
// whenever it returns.
int render(const RenderOptions& o, const CLI::App& app, std::ostream& out, std::ostream& err) {
    // Written as !(scale > 0) so that NaN is also refused, since every comparison with NaN is
    // false. For example 0, -1 and NaN fail, 16 passes and 16.5 fails.
    if (!(o.scale > 0) || o.scale > 16)
        throw HostError("--scale " + std::to_string(o.scale) + ": expected 0 < X <= 16");
    if (o.png_compression < 0 || o.png_compression > 9)
        throw HostError("--png-compression " + std::to_string(o.png_compression) + ": expected 0 to 9");
    const LightingMode lighting = lighting_option(o.lighting);

    // What loads but cannot be drawn as written: a warning, or under
    // --strict the error that ends the command.
    const Diagnostics diagnostics(err, o.strict);
    // Built before loading, with no instance count yet. Its setup (the --place gauges) is what the
    // session loads.
    CommandScript script = o.actions->script(app, 0, o.panel.empty());
    refuse_empty(o.panel_opt, o.panel, "a panel.cfg file");
    refuse_empty(o.state_opt, o.state, "a state file");
    SessionSetup setup = script.setup;
    if (!o.panel.empty()) {
        // A panel brings its own gauges, so --place together with --panel is an error rather than
        // a merge.
        if (!setup.gauges.empty()) throw HostError("--place cannot be combined with --panel " + o.panel);
        setup.panel = o.panel;
    }

    Session session(diagnostics);
    session.load(setup);
    session.set_lighting(lighting);
    // With a panel, the gauge instances exist only after loading, so the actions are read again
    // with their number. This lets --click name instances 0 to n-1 in file order.
    if (!o.panel.empty()) script = o.actions->script(app, session.placements().size());
    // Without a panel, at least one --place is needed; with a panel, an empty one gets as far as
    // the pictures and ends with a note there.
    if (o.panel.empty() && session.placements().empty()) throw HostError("render: --place or --panel: nothing to draw");
    std::vector<std::pair<int32_t, double>> variables;
    // With no --state, `variables` stays empty and `start` receives an empty list.
    if (!o.state.empty()) variables = read_state_file(o.state);

    // State first, then the actions, which matches the help text "before the other actions".
    session.start(variables);
    session.apply(script.actions);
    // The picture is what the panel shows while it keeps running: one more
    // frame settles values that one element hands to the next (the airspeed
    // pointer's dial position, read by the Mach disc drawn before it).
    session.frame();

    std::vector<Picture> pictures;
    // Panel case: one picture for each open window, named after the window's picture, followed by
    // one placeholder for each open tool window.
    if (const PanelLayout* panel = session.panel()) {
        for (size_t w = 0; w < panel->windows.size(); ++w) {
            if (!session.window_open(w)) continue;
            const WindowView& view = session.view(w);
            pictures.push_back({view.picture.name, &view});
        }
        for (const std::string& tool : session.host().windows().tools()) {
            pictures.push_back({tool, nullptr, std::nullopt, true});
            diagnostics.note("the " + tool + " window is open: drawn as a placeholder, " + tool + ".png");
        }
        // An empty list is only a note: the command still succeeds, having written nothing.
        if (pictures.empty()) diagnostics.note(o.panel + ": no window is open at the end: no picture");
    } else {
        const std::vector<Placement>& placements = session.placements();
        std::map<std::string, int> uses;
        // The suffix is decided by how often each full name occurs. A name used once keeps its
        // bare name, while a repeated one gets its placement index. For example, placements A, B,
        // A give A_0, B and A_2.
        for (const Placement& p : placements) ++uses[p.name];
        for (size_t i = 0; i < placements.size(); ++i) {
            std::string name = placements[i].name;
            // Keeps only what follows the first '!', so "MODULE!NAME" becomes "NAME" in the file
            // name.
            if (const auto bang = name.find('!'); bang != std::string::npos) name = name.substr(bang + 1);
            pictures.push_back(
                {uses[placements[i].name] > 1 ? name + "_" + std::to_string(i) : name, nullptr, i, false});
        }
    }

    // One picture and a path that is not a folder: that file. A panel's
    // pictures go to a folder unless a single one is named "*.png".
    const fs::path output = o.output;
    // Folder mode applies when the path is an existing folder, ends in '/', there is more than one
    // picture, or a panel run names no ".png" file. For example, one --place gauge with -o asi.png
    // writes that file, while a panel with one window and -o out writes out/NAME.png.
    const bool folder = fs::is_directory(output) || o.output.ends_with('/') || pictures.size() > 1 ||
                        (session.panel() && output.extension() != ".png");
    // A folder is needed but the path is an existing file. This is refused before anything is
    // drawn, so no picture is half written.
    if (folder && fs::exists(output) && !fs::is_directory(output))
        throw HostError("-o " + o.output + ": " + std::to_string(pictures.size()) +
                        " pictures need a folder, not a file");
    if (folder) {
        std::error_code ec;
        // An already existing folder is no error; the error_code form turns other failures into a
        // `HostError` instead of an exception from the filesystem library.
        fs::create_directories(output, ec);
        if (ec) throw HostError("-o " + o.output + ": cannot create the folder (" + ec.message() + ")");
    }
    Renderer& renderer = session.renderer();
    for (const Picture& picture : pictures) {
        const std::string path = folder ? (output / (picture.name + ".png")).string() : output.string();
        // The choice goes tool placeholder, then lone gauge at its own size, then panel window at
        // the window picture's width and height; each is enlarged by `scale`.
        Surface surface = picture.tool    ? tool_placeholder(picture.name, o.scale)
                          : picture.alone ? renderer.render_gauge(*picture.alone, o.scale)
                                          : renderer.render_panel(picture.window->picture.width,
                                                                  picture.window->picture.height,
                                                                  picture.window->picture.background,
                                                                  picture.window->gauges,
                                                                  o.scale);
        write_png(surface.get(), path, o.png_compression);
        // One path per line, flushed at once so a reader can take each picture as soon as it is
        // written. A failed flush, such as a closed pipe, ends the command.
        out << path << "\n";
        if (!out.flush()) throw HostError("cannot write the list of pictures to the standard output");
    }
    return 0;
}

// Registers render's options on `app` and returns the closure that runs the command. The options
// live in a `shared_ptr` captured by the closure, so they outlive this function. `app` is captured
// by reference, so it must outlive the closure.
CommandRun add_render(CLI::App& app) {
    auto o = std::make_shared<RenderOptions>();
    o->panel_opt = app.add_option("--panel",
                                  o->panel,
                                  "a panel.cfg: one picture per visible window; its gauges are instances 0, 1, ... in "
                                  "file order (for --click), leaving out those that cannot be placed")
                       ->type_name("FILE");
    app.add_flag(
        "--strict", o->strict, "treat every warning (a missing module, gauge or background picture) as an error");
    o->state_opt =
        app.add_option("--state", o->state, "host variables to set before the other actions: token=value lines")
            ->type_name("FILE");
    app.add_option("-o,--output",
                   o->output,
                   "the picture file (one picture) or folder (created if missing); default: the current folder")
        ->type_name("PATH");
    app.add_option("--scale", o->scale, "enlarge the pictures by this factor (default 1)")->type_name("X");
    app.add_option("--png-compression",
                   o->png_compression,
                   "zlib level of the PNG files, 0 (none) to 9 (the smallest files, several times slower); default " +
                       std::to_string(kFastPngCompression))
        ->type_name("N");
    app.add_option("--lighting",
                   o->lighting,
                   "day (the default), night (the panel lights, token 10, light what their lit bit says; lamps "
                   "glow), or auto (night from 19:00 to 06:00 of the time of day, token 557)")
        ->type_name("MODE");
    // Emplaced after render's own options, with the same app, so the action options are added to
    // this command.
    o->actions.emplace(app);
    return [o, &app](std::ostream& out, std::ostream& err) { return render(*o, app, out, err); };
}

}  // namespace

// The command-table row: name, help line and the function that registers the options.
const CommandRow render_command = {
    .name = "render",
    .help =
        "draw placed gauges (--place) or the visible windows of a panel.cfg (--panel) as PNG pictures, "
        "after the actions given, in order",
    .add = add_render,
};

}  // namespace gaugehost
