// `gaugehost probe`: gauges placed, actions applied in order, and their
// state printed as one JSON document.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "base/error.h"
#include "base/files.h"
#include "cli/action_options.h"
#include "cli/commands.h"
#include "formats/flight_yaml/flight_yaml.h"
#include "formats/json/probe_json.h"
#include "session/flight.h"
#include "session/session.h"

namespace gaugehost {
namespace {

CommandRun add_probe(CLI::App& app) {
    auto options = std::make_shared<ActionOptions>(app);
    auto record = std::make_shared<std::string>();
    CLI::Option* record_opt =
        app.add_option("--record",
                       *record,
                       "also write the session as a flight file (placements, actions at the frame they came "
                       "before, frames taking no host time) that `gaugehost play` replays to the same state")
            ->type_name("FILE");
    return [options, record, record_opt, &app](std::ostream& out, std::ostream& err) {
        const CommandScript script = options->script(app);
        if (script.setup.gauges.empty()) {
            err << "gaugehost probe: --place: no gauge placed\n";
            return 2;
        }
        if (record_opt->count() && record->empty()) throw HostError("--record '': expected a file");
        Session session;
        session.load(script.setup);
        session.start({});
        session.apply(script.actions);
        out << dump_json(probe_document(session.host(), session.drain())) << "\n";
        if (!record->empty()) {
            const std::string text = write_flight(record_actions(script.setup, script.actions));
            write_file(*record, std::vector<uint8_t>(text.begin(), text.end()), "the recording");
        }
        return 0;
    };
}

}  // namespace

const CommandRow probe_command = {
    .name = "probe",
    .help = "place gauges, apply actions in order and print their state as one JSON document",
    .add = add_probe,
};

}  // namespace gaugehost
