// `gaugehost probe`: gauges placed, actions applied in order, and their
// state printed as one JSON document.
#include <CLI/CLI.hpp>
#include <cmath>
#include <memory>
#include <ostream>

#include "base/error.h"
#include "base/files.h"
#include "base/limits.h"
#include "base/text.h"
#include "cli/action_options.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "formats/flight_yaml/flight_yaml.h"
#include "formats/json/probe_json.h"
#include "session/flight.h"
#include "session/session.h"

namespace gaugehost {
namespace {

// The session as a flight file, or a HostError naming what keeps `play`
// from replaying it.
std::string replayable_recording(const CommandScript& script, const std::string& path) {
    const std::string option = "--record " + clipped(path, 60) + ": ";
    // A clock action with a time that is not finite is refused, named by its value as nan, inf or
    // -inf, since a flight's clock takes only finite times.
    for (const Action& action : script.actions)
        if (action.kind == Action::Clock && action.simulation && !std::isfinite(*action.simulation))
            throw HostError(option + "--time " +
                            (std::isnan(*action.simulation) ? "nan"
                             : *action.simulation > 0       ? "inf"
                                                            : "-inf") +
                            ": a flight's clock takes a finite time, so the recording would not replay");
    const Recording recording = record_actions(script.setup, script.actions);
    const double rate = recording.flight.rate;
    // The frame cap is the lesser of kFlightFrames and kFlightSeconds at this rate, plus one for
    // frame 0; for example, a 10 s limit at 20 frames a second gives floor(200) + 1 = 201 frames,
    // unless kFlightFrames is smaller.
    const size_t most = std::min(limits::kFlightFrames, size_t(std::floor(limits::kFlightSeconds * rate)) + 1);
    if (recording.frames > most)
        throw HostError(option + "the session runs " + std::to_string(recording.frames) +
                        " frames; a recording replays at most " + std::to_string(most) + " (" +
                        std::to_string(int(limits::kFlightSeconds / 3600)) + " hours at " + std::to_string(int(rate)) +
                        " frames a second)");
    const std::string text = write_flight(recording);
    // Whatever else a flight file may not hold.
    try {
        // The written text is parsed back as a flight, so anything else the file format refuses is
        // caught here and rethrown under the --record option's name.
        parse_flight(text, path);
    } catch (const HostError& e) {
        throw HostError(option + "the recording would not replay (" + e.what() + ")");
    }
    return text;
}

CommandRun add_probe(CLI::App& app) {
    auto options = std::make_shared<ActionOptions>(app);
    auto record = std::make_shared<std::string>();
    CLI::Option* record_opt =
        app.add_option("--record",
                       *record,
                       "also write the session as a flight file (placements, actions at the frame they came "
                       "before, frames taking no host time) that `gaugehost play` replays to the same state")
            ->type_name("FILE");
    // The runner captures app by reference, so the app must outlive it; the shared pointers keep
    // the parsed options and the record path alive in every copy of the runner.
    return [options, record, record_opt, &app](std::ostream& out, std::ostream& err) {
        const CommandScript script = options->script(app);
        // With no gauge placed, the runner returns status 2 with a message, rather than throwing,
        // before anything is loaded.
        if (script.setup.gauges.empty()) {
            err << "gaugehost probe: --place: no gauge placed\n";
            return 2;
        }
        refuse_empty(record_opt, *record, "a file");
        // A recording is one `play` replays: what it would refuse is refused
        // here, before anything runs.
        std::string recorded;
        // The recording is checked before the session loads, so a refused recording stops the run
        // before any JSON is printed.
        if (!record->empty()) recorded = replayable_recording(script, *record);
        Session session;
        session.load(script.setup);
        session.start({});
        session.apply(script.actions);
        out << dump_json(probe_document(session.host(), session.drain())) << "\n";
        // The recording is written only after the JSON document is out, so a failure to write it
        // throws once the state has already been printed.
        if (!record->empty())
            write_file(*record, std::vector<uint8_t>(recorded.begin(), recorded.end()), "the recording");
        return 0;
    };
}

}  // namespace

// Registers the command: add declares its options on the app and returns the runner that executes
// them.
const CommandRow probe_command = {
    .name = "probe",
    .help = "place gauges, apply actions in order and print their state as one JSON document",
    .add = add_probe,
};

}  // namespace gaugehost
