/*
 * Builds the top-level CLI11 app with one subcommand per row of kCommands. Each row's add()
 * registers its options and returns the closure to run after parsing. run_cli parses the
 * arguments, prints help or the parse error, and runs the one subcommand that was parsed. Every
 * failure becomes a single "gaugehost: ..." line on err with exit status 2.
 */
#include "cli/commands.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "base/error.h"
#include "base/text.h"

namespace gaugehost {
namespace {

// In the order `gaugehost --help` lists them; ended by a null row.
const CommandRow* const kCommands[] = {
    &list_command,
    &probe_command,
    &render_command,
    &play_command,
    &serve_command,
    &validate_command,
    &view_command,
    nullptr,
};

}  // namespace

int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CLI::App app{"gaugehost: loads flight-simulator gauge modules, drives their gauges and shows them."};
    app.require_subcommand(1);
    std::vector<std::pair<CLI::App*, CommandRun>> commands;
    // Iteration stops at the trailing null row of kCommands.
    for (const CommandRow* const* row = kCommands; *row; ++row) {
        CLI::App* sub = app.add_subcommand((*row)->name, (*row)->help);
        commands.emplace_back(sub, (*row)->add(*sub));
    }

    // CLI11's parse of a vector takes the arguments last-first, so they are reversed here.
    std::vector<std::string> args(arguments.rbegin(), arguments.rend());
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        // "gaugehost play --help" prints play's own help, while a bare --help prints the top-level
        // help.
        out << (app.get_subcommands().empty() ? app.help() : app.get_subcommands().front()->help());
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "gaugehost: " << shown(e.what()) << "\n";
        return 2;
    }

    try {
        // require_subcommand(1) means at most one subcommand is parsed, so the first parsed one
        // found is the only one run.
        for (auto& [sub, run] : commands)
            if (sub->parsed()) {
                const int status = run(out, err);
                // A document lost to a full disk is no success.
                if (!out.flush()) throw HostError("cannot write to the standard output");
                return status;
            }
    } catch (const HostError& e) {
        // One line, whatever the refusal quotes.
        err << "gaugehost: " << shown(e.what()) << "\n";
        return 2;
    } catch (const std::bad_alloc&) {
        std::string command;
        for (const std::string& a : arguments) command += (command.empty() ? "" : " ") + a;
        // The error quotes a clipped form of the whole command line, limited to 120 characters.
        err << "gaugehost: out of memory (" << clipped(command, 120) << ")\n";
        return 2;
    } catch (const std::exception& e) {
        // Anything else still ends in one line, not an abort.
        err << "gaugehost: " << shown(e.what()) << "\n";
        return 2;
    }
    // This is reached only if no subcommand was parsed.
    return 2;
}

}  // namespace gaugehost
