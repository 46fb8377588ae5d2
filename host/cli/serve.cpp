// `gaugehost serve`: the panel to browsers, live (serve/serve.h).
#include "serve/serve.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "base/error.h"
#include "base/text.h"
#include "cli/commands.h"
#include "cli/live_options.h"
#include "cli/option_values.h"

namespace gaugehost {
namespace {

// Holds the serve options plus values that are converted only when the command runs: the listen
// text, the lighting text and the quit delay. The option handles let the run tell whether an
// option was given at all.
struct ServeCommand {
    serve::ServeOptions options;
    // Loopback only by default; `read_listen` turns this text into the address and port.
    std::string listen = "127.0.0.1:8018";
    std::string lighting;
    // Copied into the serve options only when --quit-after was given, so serve's own default stays
    // otherwise.
    double quit_after = 0;
    CLI::Option *lighting_opt = nullptr, *quit_opt = nullptr, *state_opt = nullptr, *flight_opt = nullptr,
                *record_opt = nullptr;
};

// ADDR:PORT, [ADDR]:PORT for IPv6, or a port alone (on loopback).
void read_listen(const std::string& text, serve::ServeOptions& options) {
    std::string address = "127.0.0.1", port = text;
    // The last ':' splits the text, so IPv6 works when bracketed. "[::1]:8018" splits into "[::1]"
    // and "8018", and the brackets are then removed to give "::1".
    if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
        address = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
            address = address.substr(1, address.size() - 2);
    }
    const auto number = parse_number(port);
    // The address must be non-empty, so ":8018" is refused. The port must be a whole number from 0
    // to 65535, so "8018.5" fails the comparison with its long cast and "70000" fails the range
    // check.
    if (address.empty() || !number || *number < 0 || *number > 65535 || *number != double(long(*number)))
        throw HostError("--listen " + text +
                        ": expected ADDRESS:PORT (127.0.0.1:8018; 0.0.0.0:8018 for other machines)");
    options.address = address;
    // The range check above makes this cast exact.
    options.port = uint16_t(*number);
}

// Registers serve's options, the positional panel among them, and returns the closure that checks
// and converts them after parsing and then calls `serve_panel`. Both the command state and the
// live options are shared with the closure, so they stay alive until it runs.
CommandRun add_serve(CLI::App& app) {
    auto command = std::make_shared<ServeCommand>();
    serve::ServeOptions& o = command->options;
    app.add_option("panel", o.panel, "the panel.cfg to serve")->required()->type_name("PANEL.cfg");
    command->state_opt =
        app.add_option("--state", o.state, "set the aircraft's state first (token=value lines)")->type_name("FILE");
    command->flight_opt =
        app.add_option("--flight", o.flight, "play a flight file on the panel in real time (then the panel goes on)")
            ->type_name("FILE");
    app.add_option("--listen",
                   command->listen,
                   "where to listen (default 127.0.0.1:8018, this machine only; 0.0.0.0:PORT lets a tablet on the "
                   "network in, with the token; port 0 takes a free one)")
        ->type_name("ADDR:PORT");
    app.add_option("--token",
                   o.token,
                   "the token every URL carries (16 to 128 letters and digits; default a new random one each start)")
        ->type_name("TOKEN");
    command->lighting_opt = app.add_option("--lighting",
                                           command->lighting,
                                           "day, night or auto (night from 19:00 to 06:00 of the time of day); "
                                           "default day, or the flight's")
                                ->type_name("MODE");
    app.add_option("--trace", o.trace, "write one JSON line per frame as `play` does ('-': the standard output)")
        ->type_name("FILE");
    command->record_opt =
        app.add_option("--record", o.record, "write the session, presses included, as a flight that `play` replays")
            ->type_name("FILE");
    app.add_flag("--strict", o.strict, "treat every warning about the panel as an error");
    app.add_flag(
        "--stats", o.stats, "print frame times, bytes sent to each page, input latency and CPU use at the end");
    command->quit_opt =
        app.add_option("--quit-after", command->quit_after, "stop after this many seconds (scripts and tests)")
            ->type_name("SECONDS");
    // `LiveOptions` adds its own options to the same app; its source is built only when the
    // command runs.
    auto live = std::make_shared<LiveOptions>(app);
    return [command, live](std::ostream& out, std::ostream& err) {
        serve::ServeOptions& options = command->options;
        // Run inside the closure, so a bad --listen is reported as a `HostError` when the command
        // starts, not by the parser.
        read_listen(command->listen, options);
        // count() is non-zero only when --lighting was given. Otherwise `options.lighting` keeps
        // serve's default, which the help describes as day or the flight's.
        if (command->lighting_opt->count()) options.lighting = lighting_option(command->lighting);
        if (command->quit_opt->count()) options.quit_after = command->quit_after;
        refuse_empty(command->state_opt, options.state, "a state file");
        refuse_empty(command->flight_opt, options.flight, "a flight file");
        refuse_empty(command->record_opt, options.record, "a file");
        // The live source is chosen only now, with the error stream for its messages.
        options.live = live->source(err);
        return serve::serve_panel(options, out, err);
    };
}

}  // namespace

// The command-table row that makes `serve` available, with its one-line help.
const CommandRow serve_command = {
    .name = "serve",
    .help = "serve a panel to browsers, live: a tablet or a second screen draws it and its presses act on the gauges",
    .add = add_serve,
};

}  // namespace gaugehost
