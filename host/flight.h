// A flight: a timeline of host time that drives the host's variables,
// failures, clocks, panel windows and clicks, frame by frame, as the
// simulator would while the panel runs. The file format is read and
// written by flight_file.h; this is the flight as data, the timeline's
// arithmetic and the player that applies it to a host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host.h"

namespace gaugehost {

// The simulator's panel rate: frames of host time per second.
inline constexpr double kDefaultFlightRate = 18;
inline constexpr double kMaxFlightRate = 1000;
// A flight lasts at most four hours and a million frames.
inline constexpr double kMaxFlightSeconds = 4 * 3600;
inline constexpr size_t kMaxFlightFrames = 1000000;

// Where a step or value came from in the flight file, for messages:
// "FILE:LINE: FIELD".
struct FlightSource {
    int line = 0;
    std::string field;  // "steps[3].click.gauge"
};

// A gauge instance as the file names it: a number, a gauge name (the one
// instance of it) or NAME:PARAMETERS.
struct GaugeRef {
    std::string text;
    FlightSource source;
    size_t instance = 0;  // resolved before the flight plays
};

// A panel window as the file names it: an identifier, a standard name or a
// window title.
struct WindowRef {
    std::string text;
    FlightSource source;
    uint32_t ident = 0;  // resolved before the flight plays
};

// A check the flight's author wants to hold: a host variable, or a field
// of what a gauge element drew.
struct Expectation {
    std::optional<int32_t> variable;
    std::optional<GaugeRef> gauge;
    size_t element = 0;  // from 1, as probe numbers them
    std::string field;   // value, angle, image, x, y, rotation, hidden
    // One of these: each frame of the interval (or the one frame) holds
    // equals / above / below / between; `takes` values are each seen at
    // least once in the interval. A null (nothing drawn) is NaN here.
    enum Test { Equals, Above, Below, Between, Takes } test = Equals;
    std::vector<double> values;
};

struct FlightStep {
    enum Kind {
        Set,
        Ramp,
        Fail,
        Clear,
        Click,
        Hold,
        Drag,
        Open,
        Close,
        Clock,
        Advance,
        Service,
        Kill,
        SoundFault,
        Expect
    } kind = Set;
    double at = 0;    // seconds of flight time
    double over = 0;  // Ramp, Hold, Drag, Expect: the interval's length
    FlightSource source;

    // Set: token = value. Ramp: token to value, from the variable's value
    // when the ramp starts unless `from` holds one.
    struct Value {
        int32_t token = 0;
        std::optional<double> from;
        double to = 0;
    };
    std::vector<Value> values;
    uint32_t key = 0;                         // Fail, Clear
    GaugeRef gauge;                           // Click, Hold, Drag, Service, Kill
    int x = 0, y = 0;                         // Click, Hold; Drag's end
    std::optional<std::pair<int, int>> from;  // Drag: pressed here first
    std::optional<long> repeats;              // Hold: repeats at once instead of over time
    WindowRef window;                         // Open, Close
    std::optional<double> simulation;         // Clock: token 604
    std::optional<double> time_of_day;        // Clock: token 557
    double seconds = 0;                       // Advance
    int32_t code = 0;                         // Service
    std::string operation;                    // SoundFault
    Expectation expect;

    // Whether the step acts on a gauge instance.
    bool names_gauge() const;
};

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
    FlightStart start;
    std::vector<FlightStep> steps;

    // "FILE:LINE: FIELD: " for a message about that place.
    std::string where(const FlightSource& source) const;
    // A path the file names, relative to the file's folder.
    std::string relative(const std::string& path) const;
};

// The timeline's arithmetic.
// Frames of a flight: 0 at time 0, one every 1/rate seconds, through the
// flight's duration (or the end of its last step).
size_t flight_frame_count(const Flight& flight);
double flight_end(const Flight& flight);
// The time of frame i, computed afresh (never summed), so a recording's
// times replay to the same frames.
inline double frame_time(size_t frame, double rate) {
    return double(frame) / rate;
}
// The first frame at or after a time (a step due then plays on it).
size_t frame_at(double seconds, double rate);
// A ramp's value at time t: `from` at `start`, `to` at start + over,
// linear between, held at `to` after.
double ramp_value(double from, double to, double start, double over, double t);
// The fraction of an interval done at time t, 0 to 1 (1 for an empty one).
double interval_fraction(double start, double over, double t);

// A step as it was carried out, with the flight time it started at: what
// a recording keeps.
struct RecordedStep {
    size_t frame = 0;
    FlightStep step;
};

// What happened in a run, in order, to be written as a flight that
// replays it (flight_file.h).
struct Recording {
    Flight flight;  // the header: gauges or panel, rate, start state
    std::vector<RecordedStep> steps;
    size_t frames = 0;
};

// A check that failed.
struct CheckFailure {
    FlightSource source;
    std::string message;
};

// Plays a flight on a host whose gauges are placed, installed and
// connected, and whose flight references are resolved.
class FlightPlayer {
public:
    FlightPlayer(Host& host, const Flight& flight);

    size_t frame_count() const { return frames_; }
    double time(size_t frame) const { return frame_time(frame, flight_.rate); }

    // Plays frame i (frames in order from 0): host time moves on from the
    // previous frame (models, clocks), the steps due start, those under
    // way move on, then the frame runs and the checks are taken.
    void play(size_t frame);
    bool finished() const { return next_ == frames_; }

    const std::vector<CheckFailure>& failures() const { return failures_; }
    // Checks whose frames have all passed.
    size_t passed() const { return passed_; }
    // After the last frame: checks whose interval was never reached fail.
    void finish();

    // Steps are recorded here as they start, when set.
    void record_to(Recording* recording) { recording_ = recording; }

private:
    struct Running {
        const FlightStep* step;
        double start;
        std::vector<double> from;      // Ramp
        std::vector<bool> seen;        // Expect with takes
        bool pressed_repeats = false;  // Hold: the pressed area repeats
    };
    void start(const FlightStep& step, size_t frame);
    // Moves a step under way on; false when it is done.
    bool carry_on(Running& running, double t, bool first);
    void check(Running& running, double t);
    double observed(const Expectation& expectation) const;

    Host& host_;
    const Flight& flight_;
    size_t frames_ = 0;
    size_t next_ = 0;
    size_t step_ = 0;  // the next step to start, in time order
    std::vector<const FlightStep*> order_;
    std::vector<Running> running_;
    std::vector<CheckFailure> failures_;
    size_t passed_ = 0;
    Recording* recording_ = nullptr;
};

// The value a check reads from an element's state: NaN for nothing drawn.
double element_field(const Host& host, size_t instance, size_t element, const std::string& field);
// The fields a check or plot may name.
const std::vector<std::string>& element_field_names();

}  // namespace gaugehost
