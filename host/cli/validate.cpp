// `gaugehost validate`: the load-time checks of every gauge of the modules
// given, as a report or a JSON document.
#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "base/text.h"
#include "cli/commands.h"
#include "engine/checks.h"
#include "engine/host.h"

namespace gaugehost {
namespace {

struct Options {
    std::vector<std::string> modules;
    bool json = false;
};

std::string place(const Finding& f) {
    switch (f.place) {
        case Finding::Place::Element:
            return "element " + std::to_string(f.index) + (f.kind.empty() ? "" : " (" + f.kind + ")") + ": ";
        case Finding::Place::MouseArea: return "mouse area " + std::to_string(f.index) + ": ";
        default: return "";
    }
}

nlohmann::json finding_json(const Finding& f) {
    using nlohmann::json;
    json entry{{"module", f.module}, {"gauge", f.gauge}, {"what", f.what}, {"value", f.value}};
    entry["element"] = f.place == Finding::Place::Element ? json(f.index) : json(nullptr);
    entry["kind"] = f.place == Finding::Place::Element && !f.kind.empty() ? json(f.kind) : json(nullptr);
    entry["mouse_area"] = f.place == Finding::Place::MouseArea ? json(f.index) : json(nullptr);
    entry["gauge_index"] = f.gauge_index ? json(*f.gauge_index) : json(nullptr);
    return entry;
}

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
        modules.push_back({{"module", path}, {"gauges", module.gauges().size()}, {"findings", more.size()}});
        findings.insert(findings.end(), more.begin(), more.end());
    }
    if (options.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const Finding& f : findings) list.push_back(finding_json(f));
        out << nlohmann::json{{"modules", modules}, {"findings", list}}.dump(
                   2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
    } else {
        // One line a finding, whatever bytes a name holds.
        for (const Finding& f : findings) {
            std::string gauge;
            if (!f.gauge.empty())
                gauge = "gauge " + clipped(f.gauge) + ": ";
            else if (f.gauge_index)
                gauge = "gauge at table index " + std::to_string(*f.gauge_index) + ": ";
            out << shown(f.module) << ": " << gauge << place(f) << shown(f.what)
                << (f.value.empty() ? "" : ": " + clipped(f.value, 120)) << "\n";
        }
        out << findings.size() << (findings.size() == 1 ? " finding" : " findings") << " in " << gauges << " gauges of "
            << options.modules.size() << (options.modules.size() == 1 ? " module" : " modules") << "\n";
    }
    return findings.empty() ? 0 : 1;
}

CommandRun add_validate(CLI::App& app) {
    auto options = std::make_shared<Options>();
    app.add_option("module", options->modules, "the module files (.gau)")->required()->type_name("MODULE");
    app.add_flag("--json",
                 options->json,
                 "print one JSON document: modules, and findings with module, gauge, element (from 1, as probe "
                 "counts them) or mouse_area (list position from 0), what and value");
    return [options](std::ostream& out, std::ostream&) { return validate(*options, out); };
}

}  // namespace

const CommandRow validate_command = {
    .name = "validate",
    .help =
        "check every gauge of the modules given: bitmaps the elements name, calibration tables, mouse lists, "
        "names and roots; one line per finding (exit status 1 on any, 0 when clean)",
    .add = add_validate,
};

}  // namespace gaugehost
