/*
 * Parses the command line into exactly one subcommand and runs it, returning 0 on success and 2 on
 * a usage or host error. Each kCommands entry gets its own CLI11 subcommand; its add_options
 * registers options bound to storage held by shared_ptr and returns the closure that runs it once
 * parsing succeeds. Anything thrown while running, HostError or another std::exception, becomes
 * one "gaugehost: " line on err, while help goes to out with status 0.
 */
#include "cli.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>

#include "error.h"
#include "files.h"
#include "flight_file.h"
#include "host.h"
#include "play_cli.h"
#include "probe.h"
#include "render_cli.h"
#include "scenario.h"
#include "validate_cli.h"

namespace gaugehost {
namespace {

using Run = std::function<int(std::ostream& out, std::ostream& err)>;

// One subcommand: its options are added to its own CLI11 app, and it runs
// after a successful parse.
struct Command {
    const char* name;
    const char* help;
    std::function<Run(CLI::App& app)> add_options;  // returns what runs it
};

// Loads the module into a Host local to this call and prints each gauge's index, name and width,
// then every key and value of the version block; a gauge with a null name prints an empty name.
int list_module(const std::string& path, std::ostream& out) {
    Host host;
    LoadedModule& module = host.load_module(path);
    out << module.path() << ": " << module.gauges().size() << " gauges\n";
    out << std::left << std::setw(7) << "index" << std::setw(32) << "name"
        << "width (mm)\n";
    for (size_t i = 0; i < module.gauges().size(); ++i) {
        const Gauge* gauge = module.gauges()[i];
        out << std::left << std::setw(7) << i << std::setw(32) << (gauge->name ? gauge->name : "") << gauge->width_mm
            << "\n";
    }
    out << "version block:\n";
    for (const auto& [key, value] : module.version()) out << "  " << std::setw(17) << key << value << "\n";
    return 0;
}

Run add_list(CLI::App& app) {
    // The shared_ptr keeps the option's target alive after this function returns, so the closure
    // reads the value CLI11 parsed into it.
    auto path = std::make_shared<std::string>();
    app.add_option("module", *path, "the module file (.gau)")->required();
    return [path](std::ostream& out, std::ostream&) { return list_module(*path, out); };
}

Run add_probe(CLI::App& app) {
    auto options = std::make_shared<ScenarioOptions>(app);
    auto record = std::make_shared<std::string>();
    CLI::Option* record_opt =
        app.add_option("--record",
                       *record,
                       "also write the session as a flight file (placements, actions at the frame they came "
                       "before, frames taking no host time) that `gaugehost play` replays to the same state")
            ->type_name("FILE");
    // app is the subcommand owned by run_cli's CLI::App, which still exists when this closure is
    // called.
    return [options, record, record_opt, &app](std::ostream& out, std::ostream& err) {
        const Scenario scenario = options->scenario(app);
        if (scenario.placements.empty()) {
            err << "gaugehost probe: --place: no gauge placed\n";
            return 2;
        }
        // --record given with an empty value is refused before any gauge runs.
        if (record_opt->count() && record->empty()) throw HostError("--record '': expected a file");
        Host host;
        run_scenario(host, scenario);
        out << dump_json(probe_document(host)) << "\n";
        // The recording is written only after the JSON document has gone out, and is built from
        // the scenario rather than from the host.
        if (!record->empty()) {
            const std::string text = write_flight(record_scenario(scenario));
            write_file(*record, std::vector<uint8_t>(text.begin(), text.end()), "the recording");
        }
        return 0;
    };
}

Run add_play(CLI::App& app) {
    auto command = std::make_shared<PlayCommand>(app);
    return [command](std::ostream& out, std::ostream& err) { return command->run(out, err); };
}

Run add_render(CLI::App& app) {
    auto command = std::make_shared<RenderCommand>(app);
    return [command](std::ostream& out, std::ostream& err) { return command->run(out, err); };
}

const Command kCommands[] = {
    {"list", "print a module's gauge table and version block", add_list},
    {"probe", "place gauges, apply actions in order and print their state as one JSON document", add_probe},
    {"render",
     "draw placed gauges (--place) or the visible windows of a panel.cfg (--panel) as PNG pictures, "
     "after the actions given, in order",
     add_render},
    {"play",
     "play a flight file over host time: PNG frames, an animation, a trace, a plot, and the flight's checks",
     add_play},
    {"validate", kValidateHelp, add_validate},
};

}  // namespace

int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CLI::App app{"gaugehost: loads flight-simulator gauge modules, drives their gauges and shows them."};
    app.require_subcommand(1);
    std::vector<std::pair<CLI::App*, Run>> commands;
    for (const Command& command : kCommands) {
        CLI::App* sub = app.add_subcommand(command.name, command.help);
        commands.emplace_back(sub, command.add_options(*sub));
    }

    // CLI11's parse of a vector expects the arguments last first, hence the reversal.
    std::vector<std::string> args(arguments.rbegin(), arguments.rend());
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        // --help after a subcommand prints that subcommand's help, otherwise the whole program's.
        out << (app.get_subcommands().empty() ? app.help() : app.get_subcommands().front()->help());
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "gaugehost: " << e.what() << "\n";
        return 2;
    }

    try {
        // Only the subcommand CLI11 marked as parsed runs; require_subcommand(1) allows exactly
        // one.
        for (auto& [sub, run] : commands)
            if (sub->parsed()) {
                const int status = run(out, err);
                // A document lost to a full disk is no success.
                if (!out.flush()) throw HostError("cannot write to the standard output");
                return status;
            }
    } catch (const HostError& e) {
        err << "gaugehost: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        // Anything else still ends in one line, not an abort.
        err << "gaugehost: " << e.what() << "\n";
        return 2;
    }
    // Reached only when no subcommand ran.
    return 2;
}

}  // namespace gaugehost
