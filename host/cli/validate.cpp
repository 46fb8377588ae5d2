// `gaugehost validate`: the load-time checks of every gauge of the modules
// given, as a report or a JSON document; with --stress, every gauge driven
// hard in a process of its own as well (validate_stress.h).
#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "base/text.h"
#include "cli/commands.h"
#include "cli/validate_stress.h"
#include "engine/checks.h"
#include "engine/host.h"

namespace gaugehost {
namespace {

// Filled by the parser. `list_child` and `gauge_child` are set only by the hidden options that
// --stress passes to its own child processes, and they take precedence over every other mode.
struct Options {
    std::vector<std::string> modules;
    bool json = false;
    bool stress = false;
    StressOptions stress_options;
    // The hidden modes of the processes --stress starts.
    bool list_child = false;
    // The gauge's table index for a stress child; empty in every other mode.
    std::optional<size_t> gauge_child;
};

// The text prefix for where a finding sits. An element finding at index 3 with kind "needle" gives
// "element 3 (needle): ", a mouse area gives "mouse area N: ", and a finding on the gauge itself
// gives "".
std::string place(const Finding& f) {
    switch (f.place) {
        case Finding::Place::Element:
            return "element " + std::to_string(f.index) + (f.kind.empty() ? "" : " (" + f.kind + ")") + ": ";
        case Finding::Place::MouseArea: return "mouse area " + std::to_string(f.index) + ": ";
        default: return "";
    }
}

// Every key is always present, with null where a finding has no such place, so a reader sees one
// fixed shape. For example, a mouse-area finding has element and kind null and mouse_area set to
// its index.
nlohmann::json finding_json(const Finding& f) {
    using nlohmann::json;
    json entry{{"module", f.module}, {"gauge", f.gauge}, {"what", f.what}, {"value", f.value}};
    // The index is stored only for the matching place; the same `f.index` field serves elements
    // and mouse areas.
    entry["element"] = f.place == Finding::Place::Element ? json(f.index) : json(nullptr);
    entry["kind"] = f.place == Finding::Place::Element && !f.kind.empty() ? json(f.kind) : json(nullptr);
    entry["mouse_area"] = f.place == Finding::Place::MouseArea ? json(f.index) : json(nullptr);
    entry["gauge_index"] = f.gauge_index ? json(*f.gauge_index) : json(nullptr);
    return entry;
}

// Loads each module in turn, runs `check_module` on it, and gathers every finding and a per-module
// summary. It then prints either one JSON document or one text line per finding followed by a
// total.
int validate(const Options& options, std::ostream& out) {
    std::vector<Finding> findings;
    nlohmann::json modules = nlohmann::json::array();
    size_t gauges = 0;
    for (const std::string& path : options.modules) {
        // One host per module: each loads alone, as a panel would load it.
        Host host;
        const LoadedModule& module = host.load_module(path);
        auto more = check_module(module);
        gauges += module.gauges().size();
        // Per-module summary: the path, its gauge count and how many findings it added.
        modules.push_back({{"module", path}, {"gauges", module.gauges().size()}, {"findings", more.size()}});
        findings.insert(findings.end(), more.begin(), more.end());
    }
    if (options.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const Finding& f : findings) list.push_back(finding_json(f));
        // With error_handler_t::replace, invalid UTF-8 in a name is replaced by U+FFFD instead of
        // making dump throw.
        out << nlohmann::json{{"modules", modules}, {"findings", list}}.dump(
                   2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
    } else {
        // One line a finding, whatever bytes a name holds.
        for (const Finding& f : findings) {
            std::string gauge;
            // Falls back to the table index when the gauge has no name; with neither, the prefix
            // is empty.
            if (!f.gauge.empty())
                gauge = "gauge " + clipped(f.gauge) + ": ";
            else if (f.gauge_index)
                gauge = "gauge at table index " + std::to_string(*f.gauge_index) + ": ";
            out << shown(f.module) << ": " << gauge << place(f) << shown(f.what)
                << (f.value.empty() ? "" : ": " + clipped(f.value, 120)) << "\n";
        }
        // For example "1 finding in 12 gauges of 2 modules"; the words are singular only for a
        // count of exactly one.
        out << findings.size() << (findings.size() == 1 ? " finding" : " findings") << " in " << gauges << " gauges of "
            << options.modules.size() << (options.modules.size() == 1 ? " module" : " modules") << "\n";
    }
    // The exit status makes validate usable as a check in scripts: 1 on any finding, 0 on none.
    return findings.empty() ? 0 : 1;
}

// Registers validate's options, the stress options and the two hidden child modes, and returns the
// closure that picks the mode. The options object is shared with the closure so the parsed values
// survive until it runs.
CommandRun add_validate(CLI::App& app) {
    auto options = std::make_shared<Options>();
    StressOptions& stress = options->stress_options;
    // hardware_concurrency() may return 0 when the count is unknown; max with 1 keeps at least one
    // job.
    stress.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    app.add_option("module", options->modules, "the module files (.gau)")->required()->type_name("MODULE");
    app.add_flag("--json",
                 options->json,
                 "print one JSON document: modules, and findings with module, gauge, element (from 1, as probe "
                 "counts them) or mouse_area (list position from 0), what and value; with --stress also "
                 "\"stress\": the seed, and each gauge's findings (what, detail, step), time, memory and replay");
    CLI::Option* stress_flag = app.add_flag(
        "--stress",
        options->stress,
        "also drive every gauge hard, each in a process of its own with a time and a memory limit: random, "
        "extreme and non-finite values for every variable it reads, every mouse area pressed, held and dragged at "
        "its corners, centre and beyond, service codes in odd orders, kill and reinstall, two instances at once, "
        "every failure key and platform fault. Finds crashes (the signal named), hangs, sanitizer reports, leaks, "
        "needles a value callback gives NaN, key events outside the simulator's range and elements drawn beyond "
        "their gauge");
    // needs(stress_flag) makes CLI11 reject this option, and each stress option below, when
    // --stress is absent.
    app.add_option("--seed", stress.seed, "the stress run's seed (default: a random one, printed in the report)")
        ->type_name("N")
        ->needs(stress_flag);
    app.add_option("--frames", stress.frames, "frames of values for each gauge (default 2000)")
        ->type_name("N")
        ->check(CLI::Range(1L, 1000000L))
        ->needs(stress_flag);
    // expected(1) with TakeAll makes each --gauge take one name, and repeated --gauge options add
    // up to a list.
    app.add_option("--gauge",
                   stress.gauges,
                   "stress only this gauge (NAME, or MODULE!NAME; again for more); with the --seed and --frames of "
                   "a report, it replays that gauge's run exactly")
        ->type_name("NAME")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->needs(stress_flag);
    app.add_option("--jobs", stress.jobs, "gauges stressed at once (default: one per processor)")
        ->type_name("N")
        ->check(CLI::Range(1, 256))
        ->needs(stress_flag);
    app.add_option("--timeout", stress.timeout, "seconds a gauge's process may take before it is a hang (default 60)")
        ->type_name("SECONDS")
        ->check(CLI::Range(0.1, 86400.0))
        ->needs(stress_flag);
    app.add_option("--memory",
                   stress.memory_mib,
                   "MiB a gauge's process may hold resident, watched from outside so that a sanitizer build's "
                   "shadow memory does not count against it (default 2048)")
        ->type_name("MIB")
        ->check(CLI::Range(16L, 1L << 20))
        ->needs(stress_flag);
    // The modes of the children --stress starts; they report on descriptor 3.
    app.add_flag("--stress-list", options->list_child)->group("");
    app.add_option("--stress-child", options->gauge_child)->group("");
    return [options](std::ostream& out, std::ostream& err) {
        // The child modes come first, and each reads only the first module. A gauge child without
        // --seed runs with seed 0.
        if (options->list_child) return stress_list_child(options->modules.front());
        if (options->gauge_child)
            return stress_gauge_child(options->modules.front(),
                                      *options->gauge_child,
                                      options->stress_options.seed.value_or(0),
                                      options->stress_options.frames);
        if (!options->stress) return validate(*options, out);
        // A copy, so the parsed options are left as they were; the module list and the --json
        // choice are added to it for `validate_stress`.
        StressOptions stress = options->stress_options;
        stress.modules = options->modules;
        stress.json = options->json;
        return validate_stress(stress, out, err);
    };
}

}  // namespace

const CommandRow validate_command = {
    .name = "validate",
    .help =
        "check every gauge of the modules given: bitmaps the elements name, calibration tables, mouse lists, "
        "names and roots; with --stress, drive each hard in a process of its own; one line per finding (exit "
        "status 1 on any, 0 when clean)",
    .add = add_validate,
};

}  // namespace gaugehost
