// A flight: a timeline of host time whose steps are actions (actions.h)
// that drive the host's variables, failures, clocks, panel windows and
// clicks, frame by frame, as the simulator would while the panel runs. The
// file format is read and written by formats/flight_yaml; this is the
// flight as data and the player that applies it to a host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/limits.h"
#include "draw/lighting.h"
#include "engine/host.h"
#include "session/actions.h"
#include "session/timeline.h"

namespace gaugehost {

// The simulator's panel rate: frames of host time per second.
inline constexpr double kDefaultFlightRate = 18;

struct FlightStart {
    std::optional<std::string> state_file;              // token=value lines
    std::vector<std::pair<int32_t, double>> variables;  // after the state file
    std::vector<uint32_t> failures;
    std::vector<std::string> sound_faults;  // active from install on
};

struct Flight {
    std::string path;  // the file, for messages and relative paths
    std::string title;
    std::optional<std::string> panel;                                        // a panel.cfg, or...
    std::vector<std::pair<std::string, std::optional<std::string>>> gauges;  // ...gauges placed by name
    std::vector<std::string> modules;
    double rate = kDefaultFlightRate;
    std::optional<double> duration;  // seconds; else to the end of the last step
    std::optional<size_t> frames;    // an exact frame count instead
    bool host_time = true;           // frames advance host time (false: as probe)
    bool effects = true;             // key events change variables, windows, clocks
    std::optional<std::string> window_class;
    std::vector<WindowRef> view;  // panel windows drawn; empty: all
    std::optional<double> scale;
    std::optional<std::string> plot;
    std::optional<LightingMode> lighting;  // day unless given
    FlightStart start;
    std::vector<Action> steps;

    // "FILE:LINE: FIELD: " for a message about that place.
    std::string where(const FlightSource& source) const;
    // A path the file names, relative to the file's folder.
    std::string relative(const std::string& path) const;
};

// Frames of a flight: 0 at time 0, one every 1/rate seconds, through the
// flight's duration (or the end of its last step).
size_t flight_frame_count(const Flight& flight);
double flight_end(const Flight& flight);

// An action as it was carried out, with the frame it started on: what a
// recording keeps.
struct RecordedStep {
    size_t frame = 0;
    Action step;
};

// What happened in a run, in order, to be written as a flight that
// replays it (formats/flight_yaml).
struct Recording {
    Flight flight;  // the header: gauges or panel, rate, start state
    std::vector<RecordedStep> steps;
    size_t frames = 0;
};

// A session that applied actions at once as probe takes them
// (run_actions), as a recording: its gauges and start, each action at the
// frame it came before, frames taking no host time.
struct SessionSetup;
Recording record_actions(const SessionSetup& setup, std::span<const Action> actions);

// Gauges as placed, instance i at index i: "Module!Gauge" or "Gauge", and
// the parameter string.
using PlacedNames = std::vector<std::pair<std::string, std::optional<std::string>>>;
// Fills each step's (and each check's) instance from what it names: an
// instance number, the one instance of a gauge name, or NAME:PARAMETERS.
// Throws HostError naming the file, line and field.
void resolve_gauges(Flight& flight, const PlacedNames& placed);
void resolve_gauge(const Flight& flight, GaugeRef& ref, const PlacedNames& placed);
// Fills the identifier of each window a step opens or closes and of each
// window of the view: a number, a standard name (RADIO_STACK_PANEL) or a
// title or section of the panel's. With a panel, each names one of its
// windows. Throws HostError naming the file, line and field.
struct PanelConfig;
void resolve_windows(Flight& flight, const PanelConfig* panel);
// Whether a panel window is among those a flight's (resolved) view names;
// every window when the view names none.
struct PanelWindow;
bool in_view(const Flight& flight, const PanelWindow& window);

// A check that failed.
struct CheckFailure {
    FlightSource source;
    std::string message;
};

// Plays a flight on a host whose gauges are placed, installed and
// connected, and whose flight references are resolved.
class FlightPlayer {
public:
    // `open_ended`: frames go on being played past the flight's last (a
    // window that stays open after its flight), with only the actions
    // given to play() then.
    FlightPlayer(Host& host, const Flight& flight, bool open_ended = false);

    size_t frame_count() const { return frames_; }
    double time(size_t frame) const { return frame_time(frame, flight_.rate); }

    // Plays frame i (frames in order from 0): host time moves on from the
    // previous frame (models, clocks), the steps due start, those under
    // way move on, then the frame runs and the checks are taken. `now`
    // are actions from outside the flight (a window's mouse and keys, a
    // bindings file, a live source) started after the steps due, in
    // order, and recorded with the frame; they are copied where they last.
    void play(size_t frame, std::span<const Action> now = {});
    bool finished() const { return next_ >= frames_; }

    const std::vector<CheckFailure>& failures() const { return failures_; }
    // Checks whose frames have all passed.
    size_t passed() const { return passed_; }
    // After the last frame: checks whose interval was never reached fail;
    // those whose interval runs past the last frame are left not reached.
    // Actions under way that are no checks go on in an open-ended player.
    void finish();

    // Steps are recorded here as they start, when set.
    void record_to(Recording* recording) { recording_ = recording; }

private:
    // Returns whether the action goes on over later frames.
    bool start(const Action& step, size_t frame);
    void settle(ActionRun& run);

    Host& host_;
    const Flight& flight_;
    bool open_ended_ = false;
    // Actions from outside that go on over frames, kept while they run.
    std::list<Action> outside_;
    size_t frames_ = 0;
    size_t next_ = 0;
    size_t step_ = 0;  // the next step to start, in time order
    std::vector<const Action*> order_;
    std::vector<ActionRun> running_;
    std::vector<CheckFailure> failures_;
    size_t passed_ = 0;
    Recording* recording_ = nullptr;
};

}  // namespace gaugehost
