/*
 * Reads YAML flight text into a Flight, checking each key's type and range and throwing HostError
 * with the file, the line and a field path such as "steps[2].click.x". It also writes a Recording
 * back out as flight text that reads again. It turns a probe Scenario into a Recording. It
 * resolves gauge and window references to instance numbers and window idents before play.
 * parse_flight feeds the YAML tree to Reader::flight, which reads the header and hands start, each
 * step and each check to its own method. Recorded files name gauges and windows by number, and the
 * resolve functions read those numbers back.
 */
#include "flight_file.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "error.h"
#include "files.h"
#include "models.h"
#include "panel_config.h"
#include "scenario.h"
#include "sounds.h"
#include "text.h"

namespace gaugehost {
namespace {

// Far more than a flight of four hours needs.
constexpr size_t kMaxSteps = 100000;

// Reads one flight file: each helper takes the node and the field's path
// ("steps[2].click.x") and throws with the file, line and field.
class Reader {
public:
    // The path only prefixes messages.
    explicit Reader(const std::string& path) : path_(path) {}

    // Never returns, so callers may follow a fail() without a return value.
    [[noreturn]] void fail(const YAML::Node& node, const std::string& field, const std::string& why) const {
        throw HostError(where(node, field) + why);
    }
    // Uses Flight::where on a Flight holding just the path, so reader messages take the same
    // "FILE:LINE: FIELD: " form as messages raised during play.
    std::string where(const YAML::Node& node, const std::string& field) const {
        FlightSource source{line(node), field};
        Flight flight;
        flight.path = path_;
        return flight.where(source);
    }
    // YAML marks count lines from 0, hence + 1. A missing node (from looking up an absent key) or
    // one without a mark falls back to the line of the last scalar read, and to at least 1.
    int line(const YAML::Node& node) const {
        if (!node.IsDefined()) return std::max(last_line_, 1);
        const YAML::Mark mark = node.Mark();
        return mark.is_null() ? std::max(last_line_, 1) : mark.line + 1;
    }
    FlightSource source(const YAML::Node& node, const std::string& field) const { return {line(node), field}; }

    // A map whose keys are all among `allowed`, each once.
    void keys(const YAML::Node& node, const std::string& field, std::initializer_list<const char*> allowed) {
        // Forwards to the vector overload, which step() also calls with a list it builds at run
        // time.
        keys(node, field, std::vector<const char*>(allowed));
    }
    // A value that is not a map fails. Each key is read as a scalar, which also updates
    // last_line_; an unknown key or a repeated key fails at the key's own line, with a path like
    // "steps[2].click.z".
    void keys(const YAML::Node& node, const std::string& field, const std::vector<const char*>& allowed) {
        if (!node.IsMap()) fail(node, field, "expected a map of " + listed(allowed));
        std::set<std::string> seen;
        for (const auto& entry : node) {
            const std::string key = scalar(entry.first, field);
            const std::string at = field.empty() ? key : field + "." + key;
            if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) == allowed.end())
                fail(entry.first, at, "unknown key; expected one of " + listed(allowed));
            if (!seen.insert(key).second) fail(entry.first, at, "given twice");
        }
    }

    // Records the line of every scalar read, so later errors about absent keys point near the last
    // value seen.
    std::string scalar(const YAML::Node& node, const std::string& field) {
        if (node.IsDefined() && !node.Mark().is_null()) last_line_ = node.Mark().line + 1;
        if (!node.IsScalar()) fail(node, field, "expected a single value");
        return node.Scalar();
    }
    // Text with a NUL byte is rejected.
    std::string text(const YAML::Node& node, const std::string& field) {
        const std::string s = scalar(node, field);
        if (s.find('\0') != std::string::npos) fail(node, field, "a NUL byte in the text");
        return s;
    }
    // Rewrites the YAML spellings of NaN and infinities into C's before parse_number, so ".inf"
    // reads like "inf"; text parse_number rejects fails.
    double number(const YAML::Node& node, const std::string& field) {
        std::string s = scalar(node, field);
        // YAML's own spellings of the special numbers, beside C's.
        if (s == ".nan" || s == ".NaN" || s == ".NAN") s = "nan";
        if (s == ".inf" || s == ".Inf" || s == ".INF" || s == "+.inf") s = "inf";
        if (s == "-.inf" || s == "-.Inf" || s == "-.INF") s = "-inf";
        const auto v = parse_number(s);
        if (!v) fail(node, field, "'" + s + "' is not a number");
        return *v;
    }
    // Rejects NaN and both infinities that number() lets through.
    double finite(const YAML::Node& node, const std::string& field) {
        const double v = number(node, field);
        if (!std::isfinite(v)) fail(node, field, "expected a finite number");
        return v;
    }
    // The test is written negated so that NaN fails too; the message shows the limit as a whole
    // number, such as 14400.
    double seconds(const YAML::Node& node, const std::string& field, double most) {
        const double v = number(node, field);
        if (!(v >= 0 && v <= most))
            fail(node,
                 field,
                 "expected seconds from 0 to " + std::to_string(int(most)) + ", got " + scalar(node, field));
        return v;
    }
    // Read as a double, then required to be whole and within [low, high], so "2.5" fails; NaN
    // fails because every comparison with it is false. The value is converted to long only after
    // that check.
    long integer(const YAML::Node& node, const std::string& field, long low, long high) {
        const double v = number(node, field);
        if (!(v == std::floor(v) && v >= double(low) && v <= double(high)))
            fail(node,
                 field,
                 "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", got " +
                     scalar(node, field));
        return long(v);
    }
    // Only these six lowercase spellings are accepted; "True" fails.
    bool boolean(const YAML::Node& node, const std::string& field) {
        const std::string s = scalar(node, field);
        if (s == "true" || s == "yes" || s == "on") return true;
        if (s == "false" || s == "no" || s == "off") return false;
        fail(node, field, "expected true or false, got '" + s + "'");
    }
    // Accepts whatever parse_token returns a value for.
    int32_t token(const YAML::Node& node, const std::string& field) {
        const std::string s = scalar(node, field);
        const auto t = parse_token(s);
        if (!t) fail(node, field, "'" + s + "' is not a variable token (a positive whole number)");
        return *t;
    }
    // Keys run from 1 to INT32_MAX, so 0 fails.
    uint32_t failure_key(const YAML::Node& node, const std::string& field) {
        return uint32_t(integer(node, field, 1, INT32_MAX));
    }
    // Exactly two elements, each a whole number within int32.
    std::pair<int, int> point(const YAML::Node& node, const std::string& field) {
        if (!node.IsSequence() || node.size() != 2) fail(node, field, "expected a point [x, y]");
        return {int(integer(node[0], field + "[0]", INT32_MIN, INT32_MAX)),
                int(integer(node[1], field + "[1]", INT32_MIN, INT32_MAX))};
    }
    // One value or a list of them.
    template <class F>
    void each(const YAML::Node& node, const std::string& field, F&& f) {
        // A list gives each element its index in the field path ("modules[1]"); a single value
        // keeps the field name as it is.
        if (node.IsSequence()) {
            for (size_t i = 0; i < node.size(); ++i) f(node[i], field + "[" + std::to_string(i) + "]");
        } else {
            f(node, field);
        }
    }
    // Keeps the text and its place; the instance stays 0 until resolve_gauge sets it.
    GaugeRef gauge(const YAML::Node& node, const std::string& field) {
        GaugeRef ref{text(node, field), source(node, field)};
        if (ref.text.empty()) fail(node, field, "no gauge named");
        return ref;
    }
    // A platform operation a sound fault can break.
    std::string sound_operation(const YAML::Node& node, const std::string& field) {
        // The name must be one that sound_fault_names lists.
        const std::string op = text(node, field);
        const auto& names = sound_fault_names();
        if (std::find(names.begin(), names.end(), op) == names.end())
            fail(node, field, "'" + op + "' is not a sound operation");
        return op;
    }
    // Resolved to an ident later by resolve_windows.
    WindowRef window(const YAML::Node& node, const std::string& field) {
        WindowRef ref{text(node, field), source(node, field)};
        if (ref.text.empty()) fail(node, field, "no window named");
        return ref;
    }

    // Joins names with ", " for messages.
    static std::string listed(const std::vector<const char*>& names) {
        std::string out;
        for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
        return out;
    }

    Flight flight(const YAML::Node& root);

private:
    void start(const YAML::Node& node, FlightStart& start);
    FlightStep step(const YAML::Node& node, const std::string& field);
    void expectation(const YAML::Node& node, const std::string& field, Expectation& e);

    std::string path_;
    // Line of the most recent scalar read; 0 before any.
    int last_line_ = 0;
};

// The action keys a step may hold. step() scans them in this order, so with two actions the later
// one in this list is reported as clashing with the earlier.
constexpr const char* kStepActions[] = {"set",
                                        "ramp",
                                        "fail",
                                        "clear",
                                        "click",
                                        "hold",
                                        "drag",
                                        "open",
                                        "close",
                                        "clock",
                                        "advance",
                                        "service",
                                        "kill",
                                        "sound_fault",
                                        "expect"};

// Reads the header keys in a fixed order, then the steps, then checks the whole flight against the
// time and frame limits.
Flight Reader::flight(const YAML::Node& root) {
    Flight flight;
    flight.path = path_;
    // An empty file or a bare null is not a flight.
    if (!root.IsDefined() || root.IsNull()) fail(root, "", "the file holds no flight");
    keys(root,
         "",
         {"flight",
          "panel",
          "gauges",
          "modules",
          "rate",
          "duration",
          "frames",
          "host_time",
          "effects",
          "window_class",
          "view",
          "scale",
          "plot",
          "start",
          "steps"});
    if (root["flight"]) flight.title = text(root["flight"], "flight");
    if (root["panel"]) {
        flight.panel = text(root["panel"], "panel");
        if (flight.panel->empty()) fail(root["panel"], "panel", "expected a panel.cfg file");
    }
    if (root["gauges"]) {
        if (flight.panel) fail(root["gauges"], "gauges", "a flight plays a panel or gauges, not both");
        const YAML::Node gauges = root["gauges"];
        if (!gauges.IsSequence() || gauges.size() == 0) fail(gauges, "gauges", "expected a list of gauge names");
        for (size_t i = 0; i < gauges.size(); ++i) {
            const std::string field = "gauges[" + std::to_string(i) + "]";
            const std::string place = text(gauges[i], field);
            const auto colon = place.find(':');
            // The text splits at the first colon: "gauge:a:b" gives the name "gauge" and the
            // parameters "a:b", and "gauge:" gives empty parameters, which differ from none.
            const std::string name = place.substr(0, colon);
            if (name.empty()) fail(gauges[i], field, "no gauge name");
            flight.gauges.emplace_back(
                name, colon == std::string::npos ? std::nullopt : std::optional(place.substr(colon + 1)));
        }
    }
    // A flight needs a panel or at least one gauge.
    if (!flight.panel && flight.gauges.empty()) fail(root, "panel", "a flight names a panel file or a list of gauges");
    if (root["modules"])
        each(root["modules"], "modules", [&](const YAML::Node& n, const std::string& f) {
            const std::string m = text(n, f);
            if (m.empty()) fail(n, f, "expected a module file");
            // Module paths are made relative to the flight file as they are read.
            flight.modules.push_back(flight.relative(m));
        });
    if (root["rate"]) {
        // Rates above 0 and at most kMaxFlightRate are accepted; NaN fails the negated test.
        flight.rate = number(root["rate"], "rate");
        if (!(flight.rate > 0 && flight.rate <= kMaxFlightRate))
            fail(root["rate"],
                 "rate",
                 "expected frames per second above 0, at most " + std::to_string(int(kMaxFlightRate)));
    }
    if (root["duration"]) flight.duration = seconds(root["duration"], "duration", kMaxFlightSeconds);
    if (root["frames"]) {
        if (flight.duration) fail(root["frames"], "frames", "give a duration or a frame count, not both");
        // A frame count runs from 1 to kMaxFlightFrames and excludes a duration.
        flight.frames = size_t(integer(root["frames"], "frames", 1, long(kMaxFlightFrames)));
    }
    if (root["host_time"]) flight.host_time = boolean(root["host_time"], "host_time");
    if (root["effects"]) flight.effects = boolean(root["effects"], "effects");
    if (root["window_class"]) {
        // "none": the host registers no main window.
        const std::string name = text(root["window_class"], "window_class");
        if (name.empty()) fail(root["window_class"], "window_class", "expected a class name or none");
        // "none" is stored as an empty class name, and write_flight turns that back into "none".
        flight.window_class = name == "none" ? "" : name;
    }
    if (root["view"]) {
        // The view chooses panel windows, so a flight placing gauges by name has none to choose.
        if (!flight.panel) fail(root["view"], "view", "only a panel's windows can be chosen");
        each(root["view"], "view", [&](const YAML::Node& n, const std::string& f) {
            flight.view.push_back(window(n, f));
        });
    }
    if (root["scale"]) {
        flight.scale = number(root["scale"], "scale");
        // Scale must be above 0 and at most 16.
        if (!(*flight.scale > 0 && *flight.scale <= 16)) fail(root["scale"], "scale", "expected 0 < scale <= 16");
    }
    if (root["plot"]) flight.plot = text(root["plot"], "plot");
    if (root["start"]) start(root["start"], flight.start);
    // The state file and panel are made relative after the start block and the header are read,
    // each only when given.
    if (flight.start.state_file) flight.start.state_file = flight.relative(*flight.start.state_file);
    if (flight.panel) flight.panel = flight.relative(*flight.panel);
    if (root["steps"]) {
        const YAML::Node steps = root["steps"];
        if (!steps.IsSequence()) fail(steps, "steps", "expected a list of steps");
        // The step count is capped at kMaxSteps before any step is read.
        if (steps.size() > kMaxSteps) fail(steps, "steps", "more than " + std::to_string(kMaxSteps) + " steps");
        for (size_t i = 0; i < steps.size(); ++i)
            flight.steps.push_back(step(steps[i], "steps[" + std::to_string(i) + "]"));
    }
    // The last frame, at or after the end, stays within the limits too, so
    // that a recording of the flight reads again.
    const double end = flight_end(flight);
    // The key the limit message blames: frames if given, else duration, else the steps whose ends
    // set the length.
    const char* limit_field = flight.frames ? "frames" : root["duration"] ? "duration" : "steps";
    // Without a frame count, the frames up to the end must also fit: at rate 1000 an end of 1000 s
    // gives frame 1000000 and so 1000001 frames, which fails. The count is compared as a double.
    if (!(end <= kMaxFlightSeconds) ||
        (!flight.frames && double(frame_at(end, flight.rate)) + 1 > double(kMaxFlightFrames)))
        fail(root,
             limit_field,
             "a flight lasts at most " + std::to_string(int(kMaxFlightSeconds)) + " seconds and " +
                 std::to_string(kMaxFlightFrames) + " frames");
    // With an exact frame count the last frame's time must fit too: 1000000 frames at rate 18 end
    // near 55555 s, past 14400, and fail.
    const size_t count = flight_frame_count(flight);
    if (count > 0 && !(frame_time(count - 1, flight.rate) <= kMaxFlightSeconds))
        fail(root,
             limit_field,
             "the last frame falls at " + std::to_string(frame_time(count - 1, flight.rate)) +
                 " s, past the limit of " + std::to_string(int(kMaxFlightSeconds)) + " seconds");
    return flight;
}

// Reads the start state. Its set values may be any number, NaN and infinities included. Failures
// and sound faults may each be one value or a list.
void Reader::start(const YAML::Node& node, FlightStart& start) {
    keys(node, "start", {"state", "set", "failures", "sound_faults"});
    if (node["state"]) {
        start.state_file = text(node["state"], "start.state");
        if (start.state_file->empty()) fail(node["state"], "start.state", "expected a state file");
    }
    if (node["set"]) {
        const YAML::Node set = node["set"];
        if (!set.IsMap()) fail(set, "start.set", "expected a map of TOKEN: VALUE");
        // A token given twice fails; the field path names it by its number, as in "start.set.66".
        std::set<int32_t> seen;
        for (const auto& entry : set) {
            const int32_t t = token(entry.first, "start.set");
            const std::string field = "start.set." + std::to_string(t);
            if (!seen.insert(t).second) fail(entry.first, field, "given twice");
            start.variables.emplace_back(t, number(entry.second, field));
        }
    }
    if (node["failures"])
        each(node["failures"], "start.failures", [&](const YAML::Node& n, const std::string& f) {
            start.failures.push_back(failure_key(n, f));
        });
    if (node["sound_faults"])
        each(node["sound_faults"], "start.sound_faults", [&](const YAML::Node& n, const std::string& f) {
            start.sound_faults.push_back(sound_operation(n, f));
        });
}

// Reads one step. Its source first points at the step's map, so that errors found before the
// action is known have a place. Once the action is known, the source points at the action's value
// instead.
FlightStep Reader::step(const YAML::Node& node, const std::string& field) {
    FlightStep step;
    step.source = source(node, field);
    if (!node.IsMap()) fail(node, field, "expected a step: at, an action, and over where it lasts");
    std::vector<const char*> allowed{"at", "over", "note"};
    allowed.insert(allowed.end(), std::begin(kStepActions), std::end(kStepActions));
    keys(node, field, allowed);
    if (!node["at"]) fail(node, field + ".at", "every step says when it starts (at: SECONDS)");
    step.at = seconds(node["at"], field + ".at", kMaxFlightSeconds);
    // A note is checked to be text and otherwise ignored.
    if (node["note"]) text(node["note"], field + ".note");
    std::string action;
    // Exactly one action key is allowed; with none, the message lists them all.
    for (const char* name : kStepActions)
        if (node[name]) {
            if (!action.empty()) fail(node[name], field + "." + name, "one action a step; this one also has " + action);
            action = name;
        }
    if (action.empty())
        fail(node,
             field,
             "no action; expected one of " +
                 listed(std::vector<const char*>(std::begin(kStepActions), std::end(kStepActions))));
    const YAML::Node value = node[action];
    const std::string at = field + "." + action;
    step.source = source(value, at);
    // Only these four actions accept `over`; for ramp it is required, and for hold it is required
    // unless repeats are given.
    const bool lasts = action == "ramp" || action == "hold" || action == "drag" || action == "expect";
    if (node["over"]) {
        if (!lasts) fail(node["over"], field + ".over", "only ramp, hold, drag and expect last over an interval");
        step.over = seconds(node["over"], field + ".over", kMaxFlightSeconds);
    }
    // Checks the action map's keys against the action's own list and requires a gauge.
    auto gauge_point = [&](std::initializer_list<const char*> allowed) {
        keys(value, at, allowed);
        if (!value["gauge"]) fail(value, at + ".gauge", "which gauge?");
        step.gauge = gauge(value["gauge"], at + ".gauge");
    };
    auto xy = [&] {
        // Both x and y are required, each a whole number within int32.
        if (!value["x"] || !value["y"]) fail(value, at, "expected x and y, pixels of the gauge's own bitmap");
        step.x = int(integer(value["x"], at + ".x", INT32_MIN, INT32_MAX));
        step.y = int(integer(value["y"], at + ".y", INT32_MIN, INT32_MAX));
    };
    if (action == "set" || action == "ramp") {
        step.kind = action == "set" ? FlightStep::Set : FlightStep::Ramp;
        if (!value.IsMap() || value.size() == 0) fail(value, at, "expected a map of TOKEN: VALUE");
        std::set<int32_t> seen;
        for (const auto& entry : value) {
            FlightStep::Value v;
            v.token = token(entry.first, at);
            const std::string f = at + "." + std::to_string(v.token);
            if (!seen.insert(v.token).second) fail(entry.first, f, "given twice");
            // Only a ramp's value may be a [from, to] pair; any other list fails. A plain value
            // leaves `from` empty, so the ramp starts from the variable's value when it plays.
            if (step.kind == FlightStep::Ramp && entry.second.IsSequence()) {
                if (entry.second.size() != 2) fail(entry.second, f, "expected a value, or [from, to]");
                v.from = number(entry.second[0], f + "[0]");
                v.to = number(entry.second[1], f + "[1]");
            } else {
                v.to = number(entry.second, f);
            }
            step.values.push_back(v);
        }
        // `over: 0` is accepted, and such a ramp sets `to` at once.
        if (step.kind == FlightStep::Ramp && !node["over"])
            fail(node, field + ".over", "a ramp says how long it takes (over: SECONDS)");
    } else if (action == "fail" || action == "clear") {
        step.kind = action == "fail" ? FlightStep::Fail : FlightStep::Clear;
        step.key = failure_key(value, at);
    } else if (action == "click") {
        step.kind = FlightStep::Click;
        gauge_point({"gauge", "x", "y"});
        xy();
    } else if (action == "hold") {
        step.kind = FlightStep::Hold;
        gauge_point({"gauge", "x", "y", "repeats"});
        xy();
        // A hold either repeats a number of times, from 0 to kMaxHoldRepeats, or lasts over a time
        // above 0; giving both fails, and giving neither (or over 0) fails too.
        if (value["repeats"]) {
            if (node["over"])
                fail(node["over"], field + ".over", "a hold repeats over time or a number of times, not both");
            step.repeats = integer(value["repeats"], at + ".repeats", 0, kMaxHoldRepeats);
        } else if (!(step.over > 0)) {
            fail(node, field + ".over", "a hold lasts a time (over: SECONDS) or repeats a number of times");
        }
    } else if (action == "drag") {
        step.kind = FlightStep::Drag;
        gauge_point({"gauge", "from", "to"});
        if (!value["to"]) fail(value, at + ".to", "where does the drag go? (to: [x, y])");
        const auto to = point(value["to"], at + ".to");
        step.x = to.first;
        step.y = to.second;
        // `to` is required and `from` is optional; a drag given `over` must also give `from`.
        if (value["from"]) step.from = point(value["from"], at + ".from");
        if (!step.from && node["over"])
            fail(node["over"], field + ".over", "a drag over time starts from a point (from: [x, y])");
    } else if (action == "open" || action == "close") {
        step.kind = action == "open" ? FlightStep::Open : FlightStep::Close;
        step.window = window(value, at);
    } else if (action == "clock") {
        step.kind = FlightStep::Clock;
        keys(value, at, {"simulation", "time_of_day"});
        // Simulation time must be finite; at least one of simulation and time_of_day must be
        // given.
        if (value["simulation"]) step.simulation = finite(value["simulation"], at + ".simulation");
        if (value["time_of_day"]) {
            const YAML::Node n = value["time_of_day"];
            const std::string s = scalar(n, at + ".time_of_day");
            int h = 0, m = 0, sec = 0;
            char end = 0;
            // "HH:MM" or "HH:MM:SS", or seconds since midnight.
            if (s.find(':') != std::string::npos) {
                // "7:05" reads two fields and gives 7 × 3600 + 5 × 60 = 25500 s. "7:05:30" reads
                // three. Text after the seconds, as in "12:30:00x", makes four fields and fails.
                const int got = std::sscanf(s.c_str(), "%d:%d:%d%c", &h, &m, &sec, &end);
                if (!(got == 2 || got == 3) || h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59)
                    fail(n, at + ".time_of_day", "expected HH:MM[:SS] or seconds since midnight, got '" + s + "'");
                step.time_of_day = h * 3600.0 + m * 60 + sec;
            } else {
                // Without a colon, time_of_day is read as plain seconds from 0 to 86400.
                step.time_of_day = seconds(n, at + ".time_of_day", 86400);
            }
        }
        if (!step.simulation && !step.time_of_day) fail(value, at, "expected simulation or time_of_day");
    } else if (action == "advance") {
        step.kind = FlightStep::Advance;
        // An advance runs from 0 to kMaxAdvance seconds.
        step.seconds = seconds(value, at, kMaxAdvance);
    } else if (action == "service") {
        step.kind = FlightStep::Service;
        gauge_point({"gauge", "code"});
        if (!value["code"]) fail(value, at + ".code", "which service code?");
        step.code = int32_t(integer(value["code"], at + ".code", INT32_MIN, INT32_MAX));
    } else if (action == "kill") {
        step.kind = FlightStep::Kill;
        // A kill names its gauge directly as the action's value, not in a map.
        step.gauge = gauge(value, at);
    } else if (action == "sound_fault") {
        step.kind = FlightStep::SoundFault;
        step.operation = sound_operation(value, at);
    } else {
        // expect is the only action left in kStepActions.
        step.kind = FlightStep::Expect;
        expectation(value, at, step.expect);
    }
    return step;
}

// Reads what a check reads (a variable or a gauge element's field) and exactly one test. equals
// and takes accept null for nothing drawn; above, below and between need finite numbers.
void Reader::expectation(const YAML::Node& node, const std::string& field, Expectation& e) {
    keys(node, field, {"variable", "gauge", "element", "field", "equals", "above", "below", "between", "takes"});
    if (node["variable"] && node["gauge"])
        fail(node["gauge"], field + ".gauge", "a check reads a variable or a gauge, not both");
    if (node["variable"]) {
        e.variable = token(node["variable"], field + ".variable");
        if (node["element"] || node["field"]) fail(node, field, "element and field belong to a gauge's check");
    } else if (node["gauge"]) {
        e.gauge = gauge(node["gauge"], field + ".gauge");
        if (!node["element"]) fail(node, field + ".element", "which element (from 1, as probe numbers them)?");
        // Elements are numbered from 1 up to 100000.
        e.element = size_t(integer(node["element"], field + ".element", 1, 100000));
        if (!node["field"]) fail(node, field + ".field", "which field of the element?");
        e.field = text(node["field"], field + ".field");
        const auto& names = element_field_names();
        if (std::find(names.begin(), names.end(), e.field) == names.end()) {
            std::string known;
            for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
            fail(node["field"], field + ".field", "expected one of " + known);
        }
    } else {
        fail(node, field, "a check reads a variable or a gauge's element");
    }
    // A value, or null for nothing drawn.
    auto value = [&](const YAML::Node& n, const std::string& f) {
        // A null value, or the text "null" or "~", becomes NaN, the same NaN element_field returns
        // for nothing drawn.
        if (n.IsNull() || (n.IsScalar() && (n.Scalar() == "null" || n.Scalar() == "~"))) return double(NAN);
        return number(n, f);
    };
    int tests = 0;
    for (const char* name : {"equals", "above", "below", "between", "takes"}) {
        if (!node[name]) continue;
        ++tests;
        const YAML::Node n = node[name];
        const std::string f = field + "." + name;
        if (std::string(name) == "equals") {
            e.test = Expectation::Equals;
            e.values = {value(n, f)};
        } else if (std::string(name) == "above" || std::string(name) == "below") {
            e.test = std::string(name) == "above" ? Expectation::Above : Expectation::Below;
            e.values = {finite(n, f)};
        } else if (std::string(name) == "between") {
            e.test = Expectation::Between;
            if (!n.IsSequence() || n.size() != 2) fail(n, f, "expected [low, high]");
            e.values = {finite(n[0], f + "[0]"), finite(n[1], f + "[1]")};
            if (e.values[0] > e.values[1]) fail(n, f, "low is above high");
        } else {
            e.test = Expectation::Takes;
            if (!n.IsSequence() || n.size() == 0) fail(n, f, "expected a list of values the interval shows");
            for (size_t i = 0; i < n.size(); ++i) e.values.push_back(value(n[i], f + "[" + std::to_string(i) + "]"));
        }
    }
    // Counting the tests makes both none and several fail.
    if (tests != 1) fail(node, field, "expected one of equals, above, below, between, takes");
}

// The shortest text that reads back as the same double.
std::string number_text(double v) {
    // Spelled the way number() reads them back.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back as the same double, so
    // recorded rates and times replay exactly.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// Writes a YAML double-quoted string: quotes and backslashes get a backslash, and control bytes
// become \xHH, so a tab becomes "\x09"; bytes from 0x80 up pass through unchanged.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes the resolved instance number, which resolve_gauge reads back as an all-digit reference.
std::string gauge_text(const GaugeRef& ref) {
    return std::to_string(ref.instance);
}

}  // namespace

// Parses flight text and names the file in every error.
Flight parse_flight(const std::string& text, const std::string& path) {
    Reader reader(path);
    // NUL bytes are rejected before YAML sees the text; the line is one more than the count of
    // newlines before the first NUL.
    if (text.find('\0') != std::string::npos) {
        const size_t line = size_t(std::count(text.begin(), text.begin() + text.find('\0'), '\n')) + 1;
        throw HostError(path + ":" + std::to_string(line) + ": a NUL byte in the file");
    }
    const YAML::Node root = [&] {
        try {
            return YAML::Load(text);
        } catch (const YAML::DeepRecursion& e) {
            throw HostError(path + ":" + std::to_string(e.mark.is_null() ? 1 : e.mark.line + 1) +
                            ": not YAML the host reads: nested " + std::to_string(e.depth()) + " deep");
        } catch (const YAML::Exception& e) {
            throw HostError(path + ":" + std::to_string(e.mark.is_null() ? 1 : e.mark.line + 1) +
                            ": not YAML: " + e.msg);
        }
    }();
    try {
        return reader.flight(root);
    } catch (const YAML::Exception& e) {
        // Nothing above should let one through; name the place all the same.
        throw HostError(path + ":" + std::to_string(e.mark.is_null() ? 1 : e.mark.line + 1) + ": " + e.msg);
    }
}

Flight read_flight_file(const std::string& path) {
    return parse_flight(read_text_file(path), path);
}

// Recorded paths are written absolute, so the file replays from any folder. The length is always
// written as a frame count, never a duration. Gauges are written by instance number and windows by
// ident, so the file depends on the same placement order.
std::string write_flight(const Recording& recording) {
    const Flight& f = recording.flight;
    std::ostringstream out;
    out << "# A recorded session: replay it with `gaugehost play FILE -o FOLDER`.\n";
    if (!f.title.empty()) out << "flight: " << quoted(f.title) << "\n";
    if (f.panel) out << "panel: " << quoted(std::filesystem::absolute(*f.panel).lexically_normal().string()) << "\n";
    if (!f.gauges.empty()) {
        out << "gauges:\n";
        for (const auto& [name, parameters] : f.gauges)
            out << "  - " << quoted(parameters ? name + ":" + *parameters : name) << "\n";
    }
    if (!f.modules.empty()) {
        out << "modules:\n";
        for (const std::string& m : f.modules)
            out << "  - " << quoted(std::filesystem::absolute(m).lexically_normal().string()) << "\n";
    }
    out << "rate: " << number_text(f.rate) << "\n";
    // At least 1, since the reader rejects a frame count of 0.
    out << "frames: " << std::max<size_t>(recording.frames, 1) << "\n";
    if (!f.host_time) out << "host_time: false  # frames take no host time, as in probe\n";
    if (!f.effects) out << "effects: false\n";
    if (f.window_class) out << "window_class: " << quoted(f.window_class->empty() ? "none" : *f.window_class) << "\n";
    if (!f.view.empty()) {
        out << "view:\n";
        for (const WindowRef& w : f.view) out << "  - " << w.ident << "\n";
    }
    if (f.scale) out << "scale: " << number_text(*f.scale) << "\n";
    if (f.plot) out << "plot: " << quoted(*f.plot) << "\n";
    const FlightStart& s = f.start;
    if (s.state_file || !s.variables.empty() || !s.failures.empty() || !s.sound_faults.empty()) {
        out << "start:\n";
        if (s.state_file)
            out << "  state: " << quoted(std::filesystem::absolute(*s.state_file).lexically_normal().string()) << "\n";
        if (!s.variables.empty()) {
            out << "  set:\n";
            for (const auto& [token, value] : s.variables) out << "    " << token << ": " << number_text(value) << "\n";
        }
        if (!s.failures.empty()) {
            out << "  failures: [";
            for (size_t i = 0; i < s.failures.size(); ++i) out << (i ? ", " : "") << s.failures[i];
            out << "]\n";
        }
        if (!s.sound_faults.empty()) {
            out << "  sound_faults: [";
            for (size_t i = 0; i < s.sound_faults.size(); ++i) out << (i ? ", " : "") << quoted(s.sound_faults[i]);
            out << "]\n";
        }
    }
    out << "steps:\n";
    // An empty recording still writes `steps` as a list.
    if (recording.steps.empty()) out << "  []\n";
    for (const RecordedStep& r : recording.steps) {
        const FlightStep& step = r.step;
        // The time is recomputed from the frame, and frame_at maps it back to the same frame when
        // the file is read again.
        out << "  - at: " << number_text(frame_time(r.frame, f.rate));
        // over is written for every ramp, since the reader requires it, and for drags and timed
        // holds when it is above 0; the reader rejects `over` on a hold that gives repeats.
        if (step.kind == FlightStep::Ramp ||
            (step.over > 0 && (step.kind == FlightStep::Drag || (step.kind == FlightStep::Hold && !step.repeats))))
            out << "\n    over: " << number_text(step.over);
        out << "\n    ";
        switch (step.kind) {
            case FlightStep::Set:
            case FlightStep::Ramp:
                out << (step.kind == FlightStep::Set ? "set: {" : "ramp: {");
                for (size_t i = 0; i < step.values.size(); ++i) {
                    const FlightStep::Value& v = step.values[i];
                    out << (i ? ", " : "") << v.token << ": ";
                    // Recorded ramps carry a `from` whenever start() filled it in, so a replay
                    // does not depend on the variable's value at that time.
                    if (step.kind == FlightStep::Ramp && v.from)
                        out << "[" << number_text(*v.from) << ", " << number_text(v.to) << "]";
                    else
                        out << number_text(v.to);
                }
                out << "}";
                break;
            case FlightStep::Fail: out << "fail: " << step.key; break;
            case FlightStep::Clear: out << "clear: " << step.key; break;
            case FlightStep::Click:
                out << "click: {gauge: " << gauge_text(step.gauge) << ", x: " << step.x << ", y: " << step.y << "}";
                break;
            case FlightStep::Hold:
                out << "hold: {gauge: " << gauge_text(step.gauge) << ", x: " << step.x << ", y: " << step.y;
                if (step.repeats) out << ", repeats: " << *step.repeats;
                out << "}";
                break;
            case FlightStep::Drag:
                out << "drag: {gauge: " << gauge_text(step.gauge);
                if (step.from) out << ", from: [" << step.from->first << ", " << step.from->second << "]";
                out << ", to: [" << step.x << ", " << step.y << "]}";
                break;
            case FlightStep::Open: out << "open: " << step.window.ident; break;
            case FlightStep::Close: out << "close: " << step.window.ident; break;
            case FlightStep::Clock:
                out << "clock: {";
                if (step.simulation) out << "simulation: " << number_text(*step.simulation);
                if (step.time_of_day)
                    out << (step.simulation ? ", " : "") << "time_of_day: " << number_text(*step.time_of_day);
                out << "}";
                break;
            case FlightStep::Advance: out << "advance: " << number_text(step.seconds); break;
            case FlightStep::Service:
                out << "service: {gauge: " << gauge_text(step.gauge) << ", code: " << step.code << "}";
                break;
            case FlightStep::Kill: out << "kill: " << gauge_text(step.gauge); break;
            case FlightStep::SoundFault: out << "sound_fault: " << quoted(step.operation); break;
            case FlightStep::Expect: break;
        }
        out << "\n";
    }
    return out.str();
}

// Turns a probe scenario into a recording: host time stays still between frames, and each action
// lands on the frame after the frames run before it. For Set, Frames 3, Click, the Set is at frame
// 0, the Click at frame 3, and the flight has 4 frames. An empty scenario gets 1 frame.
Recording record_scenario(const Scenario& scenario) {
    Recording recording;
    Flight& flight = recording.flight;
    flight.title = "probe session";
    for (const Placement& p : scenario.placements) flight.gauges.emplace_back(p.name, p.parameters);
    flight.modules = scenario.modules;
    flight.host_time = false;
    flight.effects = !scenario.no_effects;
    flight.window_class = scenario.window_class;
    flight.start.variables = scenario.initial_variables;
    flight.start.sound_faults = scenario.install_sound_faults;
    // As probe runs them: each action before the frames that follow it,
    // and one frame at the end unless frames followed the last change.
    size_t frame = 0;
    bool frame_owed = true;
    for (const Action& action : scenario.actions) {
        // Frames actions only move the frame counter; they become no step.
        if (action.kind == Action::Frames) {
            frame += size_t(action.count);
            frame_owed = false;
            continue;
        }
        // The action's fields carried over; each kind reads its own.
        FlightStep step;
        // Every field is copied whatever the kind, and the kind decides which fields are used. The
        // gauge's text is its instance number, as a recording writes it.
        step.gauge.instance = action.instance;
        step.gauge.text = std::to_string(action.instance);
        step.x = action.x;
        step.y = action.y;
        step.key = action.key;
        step.code = action.code;
        step.operation = action.operation;
        switch (action.kind) {
            case Action::Set:
                step.kind = FlightStep::Set;
                step.values.push_back({action.token, std::nullopt, action.value});
                break;
            case Action::Fail: step.kind = FlightStep::Fail; break;
            case Action::Clear: step.kind = FlightStep::Clear; break;
            case Action::Time:
                step.kind = FlightStep::Clock;
                // A time action sets only simulation time.
                step.simulation = action.value;
                break;
            case Action::Click: step.kind = FlightStep::Click; break;
            case Action::Hold:
                step.kind = FlightStep::Hold;
                // A held click's count becomes repeats, so it replays at once rather than over
                // time.
                step.repeats = action.count;
                break;
            // A drag gets no `from`, so it replays as one drag click at x, y.
            case Action::Drag: step.kind = FlightStep::Drag; break;
            case Action::Service: step.kind = FlightStep::Service; break;
            case Action::Kill: step.kind = FlightStep::Kill; break;
            case Action::SoundFault: step.kind = FlightStep::SoundFault; break;
            case Action::Frames: break;
        }
        // Service, kill and sound-fault actions do not by themselves call for a closing frame.
        if (action.kind != Action::Service && action.kind != Action::Kill && action.kind != Action::SoundFault)
            frame_owed = true;
        recording.steps.push_back({frame, std::move(step)});
    }
    recording.frames = frame + (frame_owed ? 1 : 0);
    return recording;
}

// All-digit text is an instance number. Otherwise the name (and the parameters, when given after a
// colon) must match exactly one placed gauge. Placed names are compared by their part after '!'
// unless the reference itself contains a '!'.
void resolve_gauge(const Flight& flight, GaugeRef& ref, const PlacedNames& placed) {
    auto short_name = [](const std::string& name) {
        const auto bang = name.find('!');
        return bang == std::string::npos ? name : name.substr(bang + 1);
    };
    const std::string& text = ref.text;
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // More than nine digits counts as the largest value, so it fails the range check instead
        // of overflowing stoull.
        const unsigned long long n = text.size() > 9 ? ~0ull : std::stoull(text);
        if (n >= placed.size())
            throw HostError(flight.where(ref.source) + "no instance " + text + " (" + std::to_string(placed.size()) +
                            " placed, numbered from 0)");
        ref.instance = size_t(n);
        return;
    }
    const auto colon = text.find(':');
    const std::string name = text.substr(0, colon);
    const bool named_module = name.find('!') != std::string::npos;
    std::vector<size_t> matches;
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& [placed_name, parameters] = placed[i];
        if ((named_module ? placed_name : short_name(placed_name)) != name) continue;
        // Parameters must match exactly, and a gauge placed without parameters matches only empty
        // ones.
        if (colon != std::string::npos && parameters.value_or("") != text.substr(colon + 1)) continue;
        matches.push_back(i);
    }
    if (matches.size() == 1) {
        ref.instance = matches.front();
        return;
    }
    if (matches.empty())
        throw HostError(flight.where(ref.source) + "no gauge '" + text + "' is placed" +
                        (flight.panel ? " on the panel" : ""));
    // Several matches list their instance numbers so the flight can name one.
    std::string list;
    for (size_t i : matches) list += (list.empty() ? "" : ", ") + std::to_string(i);
    throw HostError(flight.where(ref.source) + "'" + text + "' is placed " + std::to_string(matches.size()) +
                    " times (instances " + list + "): name one by number or as NAME:PARAMETERS");
}

// Tries a standard window name first, then a whole number from 0 to UINT32_MAX, then, on a panel,
// a title or section name compared after lower(). A matching window without an ident fails.
uint32_t resolve_window(const Flight& flight, const WindowRef& ref, const PanelConfig* panel) {
    if (const auto ident = panel_window_ident(ref.text)) return uint32_t(*ident);
    const auto number = parse_number(ref.text);
    if (number && *number >= 0 && *number <= double(UINT32_MAX) && *number == std::floor(*number))
        return uint32_t(*number);
    std::string titles;
    if (panel)
        for (const PanelWindow& w : panel->windows) {
            if (lower(w.title) == lower(ref.text) || lower(w.section) == lower(ref.text)) {
                if (!w.ident_number)
                    throw HostError(flight.where(ref.source) + "window '" + ref.text +
                                    "' has no ident=, so nothing opens or closes it");
                return uint32_t(*w.ident_number);
            }
            // Titles are collected only to list in the error when nothing matched.
            if (!w.title.empty()) titles += (titles.empty() ? "" : ", ") + w.title;
        }
    throw HostError(flight.where(ref.source) + "no window '" + ref.text +
                    "': expected an identifier, a standard name (RADIO_STACK_PANEL) or a title" +
                    (titles.empty() ? "" : " (" + titles + ")"));
}

// Only open and close steps and the view name windows.
void resolve_windows(Flight& flight, const PanelConfig* panel) {
    for (FlightStep& step : flight.steps)
        if (step.kind == FlightStep::Open || step.kind == FlightStep::Close)
            step.window.ident = resolve_window(flight, step.window, panel);
    for (WindowRef& w : flight.view) w.ident = resolve_window(flight, w, panel);
}

// A check's gauge sits in its expectation and is resolved only when the check reads a gauge; every
// other step that names_gauge() resolves its own gauge.
void resolve_gauges(Flight& flight, const PlacedNames& placed) {
    for (FlightStep& step : flight.steps) {
        if (step.kind == FlightStep::Expect) {
            if (step.expect.gauge) resolve_gauge(flight, *step.expect.gauge, placed);
        } else if (step.names_gauge()) {
            resolve_gauge(flight, step.gauge, placed);
        }
    }
}

}  // namespace gaugehost
