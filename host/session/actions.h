// Actions: what is done to a running panel, one model for all who do it.
// `probe`'s --set, --click, ... and a flight file's steps are the same
// actions; a window's mouse and keys, a bindings file and a browser make
// them too. Each kind is one row of a table (actions.cpp) holding all a
// kind needs: its name in a flight file, how a format reads and writes its
// value, how it is applied to the host (at once, or over an interval) and
// what a recording keeps of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/host.h"

namespace gaugehost {

// Where an action or value came from in a flight file, for messages:
// "FILE:LINE: FIELD".
struct FlightSource {
    int line = 0;
    std::string field;  // "steps[3].click.gauge"
};

// A gauge instance as an action names it: a number, a gauge name (the one
// instance of it) or NAME:PARAMETERS.
struct GaugeRef {
    std::string text;
    FlightSource source;
    size_t instance = 0;  // resolved before the action is applied
};

// A panel window as an action names it: an identifier, a standard name or
// a window title.
struct WindowRef {
    std::string text;
    FlightSource source;
    uint32_t ident = 0;  // resolved before the action is applied
    // A flight's view may name a window by a title whose window has no
    // identifier (or one that is no number or standard name): then the
    // window is chosen by the title alone.
    bool has_ident = true;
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

struct Action {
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
        Frames,
        Service,
        Kill,
        SoundFault,
        Repeat,
        Event,
        Expect,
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
    GaugeRef gauge;                           // Click, Hold, Drag, Repeat, Service, Kill
    int x = 0, y = 0;                         // Click, Hold, Repeat; Drag's end
    std::optional<std::pair<int, int>> from;  // Drag: pressed here first
    std::optional<long> repeats;              // Hold: repeats at once instead of over time
    WindowRef window;                         // Open, Close
    std::optional<double> simulation;         // Clock: token 604
    std::optional<double> time_of_day;        // Clock: token 557
    double seconds = 0;                       // Advance
    long frames = 0;                          // Frames (probe's own: frames run at once)
    int32_t code = 0;                         // Service
    std::string operation;                    // SoundFault
    KeyEvent event = 0;                       // Event: the key event sent, with its value
    uint32_t event_value = 0;
    Expectation expect;

    // Whether the action acts on a gauge instance.
    bool names_gauge() const;
};

// A flight file's step as its format reads it, for a kind's own reading.
// Keys name fields of the action's value (a map); an empty key is the
// value itself. Every failure names the file, line and field, and throws.
class ActionReader {
public:
    virtual ~ActionReader() = default;
    // The value is a map of these keys, each at most once.
    virtual void keys(std::initializer_list<const char*> allowed) = 0;
    virtual bool has(const char* key) const = 0;
    virtual GaugeRef gauge(const char* key) = 0;
    virtual WindowRef window(const char* key) = 0;
    virtual double finite(const char* key) = 0;
    virtual double seconds(const char* key, double most) = 0;
    virtual long integer(const char* key, long low, long high) = 0;
    virtual std::pair<int, int> point(const char* key) = 0;
    virtual uint32_t failure_key(const char* key) = 0;
    virtual std::string sound_operation(const char* key) = 0;
    // A time of day: "HH:MM", "HH:MM:SS" or seconds since midnight.
    virtual double time_of_day(const char* key) = 0;
    // The value as a map of TOKEN: VALUE, or TOKEN: [FROM, TO] where
    // `ranges`.
    virtual std::vector<Action::Value> token_values(bool ranges) = 0;
    virtual Expectation expectation() = 0;
    // The step around the value: whether it gives a key (`over`), and a
    // failure at the step (its line) or at that key's own line.
    virtual bool step_has(const char* key) const = 0;
    [[noreturn]] virtual void fail(const char* key, const std::string& why) = 0;
    [[noreturn]] virtual void fail_step(const char* key, const std::string& why) = 0;
    [[noreturn]] virtual void fail_step_key(const char* key, const std::string& why) = 0;
};

// How a format writes an action's value back: one field, or a map of them
// in the order written. An empty key is the value itself.
class ActionWriter {
public:
    virtual ~ActionWriter() = default;
    virtual void number(const char* key, double value) = 0;
    virtual void integer(const char* key, int64_t value) = 0;
    virtual void text(const char* key, const std::string& value) = 0;
    virtual void point(const char* key, int x, int y) = 0;
    virtual void token_values(const std::vector<Action::Value>& values, bool ranges) = 0;
};

// An action under way on a host.
struct ActionRun {
    const Action* action = nullptr;
    double start = 0;              // the flight time it started
    std::vector<double> from;      // Ramp: each variable's value at the start
    std::vector<bool> seen;        // Expect with takes: each value seen
    bool pressed_repeats = false;  // Hold: the pressed area repeats
    // A check's outcome, once decided.
    enum class Outcome { Going, Passed, Failed } outcome = Outcome::Going;
    std::string failure;
};

struct ActionKind {
    Action::Kind kind;
    // Its key in a flight file; null for an action of probe's own.
    const char* name;
    // May last `over` an interval...
    bool lasts;
    // ...or must say how long it lasts.
    bool over_required;
    // Changes what the next frame shows: probe runs a frame at the end
    // after it.
    bool owes_frame;
    // Reads and writes the action's value through a format.
    void (*read)(ActionReader& reader, Action& action);
    void (*write)(const Action& action, ActionWriter& writer);
    // Starts the action on the host at flight time `run.start`, before that
    // time's frame runs; true when it goes on over later frames.
    bool (*start)(Host& host, ActionRun& run);
    // Moves an action under way on to time t; false when it is done. Null
    // for an action that never lasts.
    bool (*carry_on)(Host& host, ActionRun& run, double t, bool first);
    // Taken after each frame of its interval has run (a check): decides
    // `run.outcome`. `next` is the time of the next frame. Null for none.
    void (*after_frame)(const Host& host, ActionRun& run, double t, double next);
    // What a recording keeps when the action starts (a ramp's start
    // values filled in); null: the action as it is. Not recorded at all
    // when `recorded` is false.
    bool recorded;
    void (*record)(const Host& host, Action& copy);
};

// Every kind, in Action::Kind order.
std::span<const ActionKind> action_kinds();
const ActionKind& action_kind(Action::Kind kind);
// The kind a flight file names, or null.
const ActionKind* action_kind(const std::string& name);

// Applies actions at once, in order, as `probe` takes them: a frames
// action runs its frames, a hold repeats at once. One frame runs at the
// end unless frames followed the last action that changes what is shown.
void run_actions(Host& host, std::span<const Action> actions);

// The value a check reads from an element's state: NaN for nothing drawn.
double element_field(const Host& host, size_t instance, size_t element, const std::string& field);
// The fields a check or plot may name.
const std::vector<std::string>& element_field_names();

}  // namespace gaugehost
