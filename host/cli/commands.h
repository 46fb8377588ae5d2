// The `gaugehost` command: a table of subcommands, one row each, exported
// by the command's own file.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace gaugehost {

// What runs a command after a successful parse: its exit status (2 for
// bad arguments), or a HostError.
using CommandRun = std::function<int(std::ostream& out, std::ostream& err)>;

struct CommandRow {
    const char* name;
    const char* help;
    // Adds the command's options to its own CLI11 app; returns what runs it.
    CommandRun (*add)(CLI::App& app);
};

extern const CommandRow list_command;
extern const CommandRow probe_command;
extern const CommandRow render_command;
extern const CommandRow play_command;
extern const CommandRow serve_command;
extern const CommandRow validate_command;
extern const CommandRow view_command;

// The `gaugehost` command and its subcommands. Returns the exit status (2
// for bad arguments).
int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace gaugehost
