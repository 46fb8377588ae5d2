/*
 * Turns a flight file's YAML text into a Flight, and turns a Recording back into YAML text that
 * reads again. parse_flight rejects NUL bytes, loads one document with yaml-cpp, and refuses a
 * second document that holds anything. Reader::flight then walks the root map with typed helpers
 * that each throw HostError naming file, line and field path. Each step's action value is read by
 * its ActionKind through StepReader, and bounds() checks the finished flight against the limits.
 * Reader keeps a running line and a count of values read, so one Reader serves one parse.
 * write_flight writes recorded_steps first, then the header fields, then each writable step
 * through YamlActionWriter, with number_text so every number reads back as the same double.
 */
#include "formats/flight_yaml/flight_yaml.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "base/error.h"
#include "base/files.h"
#include "base/limits.h"
#include "base/text.h"
#include "engine/sounds.h"

namespace gaugehost {
namespace {

// Reads one flight file: each helper takes the node and the field's path
// ("steps[2].click.x") and throws with the file, line and field.
class Reader {
public:
    // The path is only used in messages; last_line_ and values_ build up over every scalar read,
    // so a Reader is made fresh for each file.
    explicit Reader(const std::string& path) : path_(path) {}

    // Always throws, so callers need no return after it; the text starts with the location from
    // where().
    [[noreturn]] void fail(const YAML::Node& node, const std::string& field, const std::string& why) const {
        throw HostError(where(node, field) + why);
    }
    // A Flight holding only the path is built so that Flight::where formats the location, the same
    // routine that formats a step's recorded source.
    std::string where(const YAML::Node& node, const std::string& field) const {
        FlightSource source{line(node), field};
        Flight flight;
        flight.path = path_;
        return flight.where(source);
    }
    int line(const YAML::Node& node) const {
        if (!node.IsDefined()) return std::max(last_line_, 1);
        const YAML::Mark mark = node.Mark();
        return mark.is_null() ? std::max(last_line_, 1) : mark.line + 1;
    }
    // Kept on parsed gauges, windows and steps so that errors found later can still point back to
    // the file's line and field.
    FlightSource source(const YAML::Node& node, const std::string& field) const { return {line(node), field}; }

    // A map whose keys are all among `allowed`, each once.
    void keys(const YAML::Node& node, const std::string& field, std::initializer_list<const char*> allowed) {
        // Turns the braced list into a vector so both forms share one check.
        keys(node, field, std::vector<const char*>(allowed));
    }
    // Each key goes through scalar(), so a key that is itself a list or map fails and counts
    // toward the value limit. The path joins with "." except at the root, where the key stands
    // alone ("start", not ".start"). A key written twice fails as "given twice".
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

    std::string scalar(const YAML::Node& node, const std::string& field) {
        // last_line_ is updated before any check, so a later failure on an absent key reports a
        // line near the last value read.
        if (node.IsDefined() && !node.Mark().is_null()) last_line_ = node.Mark().line + 1;
        if (!node.IsScalar()) fail(node, field, "expected a single value");
        // An alias reads its anchor's values again: counted each time, so
        // that a small file cannot expand without bound.
        if (++values_ > limits::kFlightValues)
            fail(node,
                 field,
                 "more than " + std::to_string(limits::kFlightValues) +
                     " values in the flight (each use of a YAML alias counts its values again)");
        return node.Scalar();
    }
    std::string text(const YAML::Node& node, const std::string& field) {
        const std::string s = scalar(node, field);
        // A double-quoted YAML value can hold a NUL through the "\0" escape even though
        // parse_flight refused raw NUL bytes in the file.
        if (s.find('\0') != std::string::npos) fail(node, field, "a NUL byte in the text");
        return s;
    }
    double number(const YAML::Node& node, const std::string& field) {
        // YAML's spellings are mapped first so that parse_number sees the C spelling: ".Inf"
        // becomes "inf", "-.INF" becomes "-inf".
        std::string s = scalar(node, field);
        // YAML's own spellings of the special numbers, beside C's.
        if (s == ".nan" || s == ".NaN" || s == ".NAN") s = "nan";
        if (s == ".inf" || s == ".Inf" || s == ".INF" || s == "+.inf") s = "inf";
        if (s == "-.inf" || s == "-.Inf" || s == "-.INF") s = "-inf";
        const auto v = parse_number(s);
        if (!v) fail(node, field, "'" + clipped(s, 40) + "' is not a number");
        return *v;
    }
    double finite(const YAML::Node& node, const std::string& field) {
        const double v = number(node, field);
        // Rejects both NaN and the infinities that number() lets through.
        if (!std::isfinite(v)) fail(node, field, "expected a finite number");
        return v;
    }
    double seconds(const YAML::Node& node, const std::string& field, double most) {
        const double v = number(node, field);
        // Written negated so NaN also fails, since every comparison with NaN is false: ".nan"
        // becomes nan and is refused. The limit is printed truncated to a whole number.
        if (!(v >= 0 && v <= most))
            fail(node,
                 field,
                 "expected seconds from 0 to " + std::to_string(int(most)) + ", got " + clipped(node.Scalar(), 40));
        return v;
    }
    long integer(const YAML::Node& node, const std::string& field, long low, long high) {
        const double v = number(node, field);
        // Whole and in range, tested in double: "3.0" gives 3, "2.5" fails the floor test, and NaN
        // fails as above. The bounds used here (up to INT32 range and the limits) are exact in
        // double.
        if (!(v == std::floor(v) && v >= double(low) && v <= double(high)))
            fail(node,
                 field,
                 "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", got " +
                     clipped(node.Scalar(), 40));
        return long(v);
    }
    bool boolean(const YAML::Node& node, const std::string& field) {
        const std::string s = scalar(node, field);
        // Only these six lower-case spellings count: "True" or "1" fail.
        if (s == "true" || s == "yes" || s == "on") return true;
        if (s == "false" || s == "no" || s == "off") return false;
        // fail is [[noreturn]], so the function needs no return after it.
        fail(node, field, "expected true or false, got '" + clipped(s, 40) + "'");
    }
    int32_t token(const YAML::Node& node, const std::string& field) {
        const std::string s = scalar(node, field);
        const auto t = parse_token(s);
        // What counts as a token is decided by parse_token; the message names it a positive whole
        // number.
        if (!t) fail(node, field, "'" + clipped(s, 40) + "' is not a variable token (a positive whole number)");
        return *t;
    }
    uint32_t failure_key(const YAML::Node& node, const std::string& field) {
        // From 1 to INT32_MAX, so the key is never zero and fits a uint32_t without wrapping.
        return uint32_t(integer(node, field, 1, INT32_MAX));
    }
    std::pair<int, int> point(const YAML::Node& node, const std::string& field) {
        // Exactly two elements, each checked as an int with its own path such as "click[0]".
        if (!node.IsSequence() || node.size() != 2) fail(node, field, "expected a point [x, y]");
        return {int(integer(node[0], field + "[0]", INT32_MIN, INT32_MAX)),
                int(integer(node[1], field + "[1]", INT32_MIN, INT32_MAX))};
    }
    // One value or a list of them.
    template <class F>
    void each(const YAML::Node& node, const std::string& field, F&& f) {
        // A list calls f once per element with an indexed path ("modules[1]"); any other node
        // calls f once with the path unchanged, so a single value and a one-element list read
        // alike.
        if (node.IsSequence()) {
            for (size_t i = 0; i < node.size(); ++i) f(node[i], field + "[" + std::to_string(i) + "]");
        } else {
            f(node, field);
        }
    }
    GaugeRef gauge(const YAML::Node& node, const std::string& field) {
        GaugeRef ref{text(node, field), source(node, field)};
        // An empty name is refused; the source is kept so later lookups of the gauge can name the
        // place.
        if (ref.text.empty()) fail(node, field, "no gauge named");
        return ref;
    }
    // A platform operation a sound fault can break.
    std::string sound_operation(const YAML::Node& node, const std::string& field) {
        const std::string op = text(node, field);
        // Only names listed by sound_fault_names() are accepted.
        const auto& names = sound_fault_names();
        if (std::find(names.begin(), names.end(), op) == names.end())
            fail(node, field, "'" + clipped(op, 40) + "' is not a sound operation");
        return op;
    }
    WindowRef window(const YAML::Node& node, const std::string& field) {
        WindowRef ref{text(node, field), source(node, field)};
        if (ref.text.empty()) fail(node, field, "no window named");
        return ref;
    }

    // Joins names with ", " for messages, e.g. "at, over, note".
    static std::string listed(const std::vector<const char*>& names) {
        std::string out;
        for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
        return out;
    }

    Flight flight(const YAML::Node& root);
    void expectation(const YAML::Node& node, const std::string& field, Expectation& e);

private:
    void start(const YAML::Node& node, FlightStart& start);
    void bounds(const YAML::Node& root, const Flight& flight);
    Action step(const YAML::Node& node, const std::string& field);

    std::string path_;
    int last_line_ = 0;
    size_t values_ = 0;
};

// The actions a step may name, in the order the kinds are listed.
const std::vector<const char*>& step_actions() {
    // Built once on first use; kinds without a name are skipped and so can never be written in a
    // file.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> out;
        for (const ActionKind& kind : action_kinds())
            if (kind.name) out.push_back(kind.name);
        return out;
    }();
    return names;
}

// The order of reads matters: panel before gauges so giving both is caught, duration before frames
// for the same reason, panel before view, and bounds() only after every step is read.
Flight Reader::flight(const YAML::Node& root) {
    Flight flight;
    flight.path = path_;
    if (!root.IsDefined() || root.IsNull()) fail(root, "", "the file holds no flight");
    // Unknown or repeated top-level keys fail before any value is read.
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
          "lighting",
          "start",
          "steps",
          "recorded_steps"});
    if (root["flight"]) flight.title = text(root["flight"], "flight");
    if (root["panel"]) {
        flight.panel = text(root["panel"], "panel");
        if (flight.panel->empty()) fail(root["panel"], "panel", "expected a panel.cfg file");
    }
    if (root["gauges"]) {
        if (flight.panel) fail(root["gauges"], "gauges", "a flight plays a panel or gauges, not both");
        // Each entry is "NAME" or "NAME:PARAMETERS", split at the first colon: "alt:3" gives name
        // "alt" and parameters "3", "alt:" gives empty parameters (not none), and ":3" fails for
        // its empty name.
        const YAML::Node gauges = root["gauges"];
        if (!gauges.IsSequence() || gauges.size() == 0) fail(gauges, "gauges", "expected a list of gauge names");
        for (size_t i = 0; i < gauges.size(); ++i) {
            const std::string field = "gauges[" + std::to_string(i) + "]";
            const std::string place = text(gauges[i], field);
            const auto colon = place.find(':');
            const std::string name = place.substr(0, colon);
            if (name.empty()) fail(gauges[i], field, "no gauge name");
            flight.gauges.emplace_back(
                name, colon == std::string::npos ? std::nullopt : std::optional(place.substr(colon + 1)));
        }
    }
    // Points at "panel" even when neither key is given, since one of the two is required.
    if (!flight.panel && flight.gauges.empty()) fail(root, "panel", "a flight names a panel file or a list of gauges");
    if (root["modules"])
        each(root["modules"], "modules", [&](const YAML::Node& n, const std::string& f) {
            const std::string m = text(n, f);
            if (m.empty()) fail(n, f, "expected a module file");
            // flight.relative uses flight.path, set above, to resolve the module against the
            // flight file.
            flight.modules.push_back(flight.relative(m));
        });
    if (root["rate"]) {
        flight.rate = number(root["rate"], "rate");
        // Negated so NaN is refused too.
        if (!(flight.rate > 0 && flight.rate <= limits::kFlightRate))
            fail(root["rate"],
                 "rate",
                 "expected frames per second above 0, at most " + std::to_string(int(limits::kFlightRate)));
    }
    if (root["duration"]) flight.duration = seconds(root["duration"], "duration", limits::kFlightSeconds);
    if (root["frames"]) {
        // duration was read just above, so giving both keys fails here whatever their order in the
        // file.
        if (flight.duration) fail(root["frames"], "frames", "give a duration or a frame count, not both");
        flight.frames = size_t(integer(root["frames"], "frames", 1, long(limits::kFlightFrames)));
    }
    if (root["host_time"]) flight.host_time = boolean(root["host_time"], "host_time");
    if (root["effects"]) flight.effects = boolean(root["effects"], "effects");
    if (root["window_class"]) {
        // "none": the host registers no main window.
        const std::string name = text(root["window_class"], "window_class");
        if (name.empty()) fail(root["window_class"], "window_class", "expected a class name or none");
        // "none" is kept as an empty string, which is distinct from the key being absent;
        // write_flight turns it back into "none".
        flight.window_class = name == "none" ? "" : name;
    }
    if (root["view"]) {
        // panel was read above, so this check sees whether the flight plays a panel.
        if (!flight.panel) fail(root["view"], "view", "only a panel's windows can be chosen");
        each(root["view"], "view", [&](const YAML::Node& n, const std::string& f) {
            flight.view.push_back(window(n, f));
        });
    }
    if (root["scale"]) {
        flight.scale = number(root["scale"], "scale");
        // Rejects zero, negatives, NaN and anything above 16.
        if (!(*flight.scale > 0 && *flight.scale <= 16)) fail(root["scale"], "scale", "expected 0 < scale <= 16");
    }
    if (root["plot"]) flight.plot = text(root["plot"], "plot");
    if (root["lighting"]) {
        const std::string mode = text(root["lighting"], "lighting");
        flight.lighting = lighting_mode(mode);
        if (!flight.lighting)
            fail(root["lighting"], "lighting", "expected day, night or auto, got '" + clipped(mode, 40) + "'");
    }
    if (root["start"]) start(root["start"], flight.start);
    // Paths are made relative only after their empty checks, so those checks saw the text as
    // written.
    if (flight.start.state_file) flight.start.state_file = flight.relative(*flight.start.state_file);
    if (flight.panel) flight.panel = flight.relative(*flight.panel);
    if (root["steps"]) {
        const YAML::Node steps = root["steps"];
        if (!steps.IsSequence()) fail(steps, "steps", "expected a list of steps");
        // The list's length is checked before any step is read, so a long list fails before its
        // values are counted one by one.
        if (steps.size() > limits::kFlightSteps)
            fail(steps, "steps", "more than " + std::to_string(limits::kFlightSteps) + " steps");
        for (size_t i = 0; i < steps.size(); ++i)
            flight.steps.push_back(step(steps[i], "steps[" + std::to_string(i) + "]"));
    }
    // A recording says how many steps it wrote, so that one cut short
    // (after its header, or between steps) is not played as a flight.
    if (root["recorded_steps"]) {
        // Must equal the number of steps read, e.g. recorded_steps: 5 with four steps fails.
        const long recorded = integer(root["recorded_steps"], "recorded_steps", 0, long(limits::kFlightSteps));
        if (size_t(recorded) != flight.steps.size())
            fail(root["recorded_steps"],
                 "recorded_steps",
                 "the recording wrote " + std::to_string(recorded) + " steps and the file holds " +
                     std::to_string(flight.steps.size()) +
                     ": it was cut short (or edited; remove recorded_steps to play it as it is)");
    }
    bounds(root, flight);
    return flight;
}

// What the flight covers, however it gets there, stays within the limits:
// its frames, the host time its frames and advances pass, the steps within
// its frames, the repeats a frame takes. So that a recording of it reads
// again, and no small file asks for hours of work.
void Reader::bounds(const YAML::Node& root, const Flight& flight) {
    // steps may be undefined when the flight has none; step_node is only called with an index of a
    // real step.
    const YAML::Node steps = root["steps"];
    auto step_node = [&](size_t i) { return steps[i]; };
    // 2.5 gives "2.500", and 1e300 gives "1e+300" instead of hundreds of digits.
    auto seconds_text = [](double v) {
        char text[32];
        // Readable whatever the rate makes of it (1e300).
        std::snprintf(text, sizeof text, std::fabs(v) < 1e9 ? "%.3f" : "%.6g", v);
        return std::string(text);
    };
    // The place that makes the flight as long as it is: its frame count, its
    // duration, or the step that ends last.
    size_t last_step = 0;
    // Strict ">" keeps the earliest of steps that end together: steps at 1 over 4 and at 3 over 2
    // both end at 5, and index 0 is kept.
    for (size_t i = 0; i < flight.steps.size(); ++i)
        if (flight.steps[i].at + flight.steps[i].over > flight.steps[last_step].at + flight.steps[last_step].over)
            last_step = i;
    // The node and field an error points at: frames if given, else duration, else the root when
    // there are no steps, else the step that ends last.
    const YAML::Node length_node = flight.frames          ? root["frames"]
                                   : flight.duration      ? root["duration"]
                                   : flight.steps.empty() ? root
                                                          : step_node(last_step);
    const std::string length_field = flight.frames          ? "frames"
                                     : flight.duration      ? "duration"
                                     : flight.steps.empty() ? ""
                                                            : "steps[" + std::to_string(last_step) + "]";
    // The last frame, at or after the end, stays within the limits too.
    const double end = flight_end(flight);
    if (!(end <= limits::kFlightSeconds) ||
        (!flight.frames && double(frame_at(end, flight.rate)) + 1 > double(limits::kFlightFrames)))
        fail(length_node,
             length_field,
             "a flight lasts at most " + std::to_string(int(limits::kFlightSeconds)) + " seconds and " +
                 std::to_string(limits::kFlightFrames) + " frames");
    // With no frames at all, frame 0's time stands for the last frame.
    const size_t count = flight_frame_count(flight);
    const double last = frame_time(count > 0 ? count - 1 : 0, flight.rate);
    if (!(last <= limits::kFlightSeconds))
        fail(length_node,
             length_field,
             "the last frame falls at " + seconds_text(last) + " s, past the limit of " +
                 std::to_string(int(limits::kFlightSeconds)) + " seconds");

    // When frames take host time they contribute the last frame's time, and each advance adds its
    // seconds on top. With a last frame at 10 s and advances of 5 and 7 the total reaches 22 s,
    // checked at each advance so the error names the step that crosses the limit.
    double host_time = flight.host_time ? last : 0;
    std::map<size_t, long> repeats;  // of the holds starting on a frame
    for (size_t i = 0; i < flight.steps.size(); ++i) {
        const Action& step = flight.steps[i];
        const std::string field = "steps[" + std::to_string(i) + "]";
        // A step must start on a frame the flight actually plays.
        const size_t frame = frame_at(step.at, flight.rate);
        if (frame >= count)
            fail(step_node(i)["at"],
                 field + ".at",
                 seconds_text(step.at) + " s is after the flight's last frame, at " + seconds_text(last) + " s");
        if (step.kind == Action::Advance) {
            host_time += step.seconds;
            if (host_time > limits::kFlightSeconds)
                fail(step_node(i)["advance"],
                     field + ".advance",
                     "the flight's host time, its frames and advances together, passes " +
                         std::to_string(int(limits::kFlightSeconds)) + " seconds here");
        }
        // Repeats are summed per starting frame across holds: two holds on one frame with repeats
        // 3 and 4 take 7 against kHoldRepeats.
        if (step.kind == Action::Hold && step.repeats) {
            long& taken = repeats[frame];
            taken += *step.repeats;
            if (taken > limits::kHoldRepeats)
                fail(step_node(i)["hold"]["repeats"],
                     field + ".hold.repeats",
                     "the holds starting on the frame at " + seconds_text(frame_time(frame, flight.rate)) +
                         " s repeat " + std::to_string(taken) + " times; at most " +
                         std::to_string(limits::kHoldRepeats) + " a frame");
        }
    }
}

void Reader::start(const YAML::Node& node, FlightStart& start) {
    // Each start key is optional; an empty state path is refused, and set values may be any
    // number, NaN and infinities included, since number() is used rather than finite().
    keys(node, "start", {"state", "set", "failures", "sound_faults"});
    if (node["state"]) {
        start.state_file = text(node["state"], "start.state");
        if (start.state_file->empty()) fail(node["state"], "start.state", "expected a state file");
    }
    if (node["set"]) {
        const YAML::Node set = node["set"];
        if (!set.IsMap()) fail(set, "start.set", "expected a map of TOKEN: VALUE");
        // Duplicates are compared by parsed token value, not by the key's text.
        std::set<int32_t> seen;
        for (const auto& entry : set) {
            const int32_t t = token(entry.first, "start.set");
            const std::string field = "start.set." + std::to_string(t);
            if (!seen.insert(t).second) fail(entry.first, field, "given twice");
            start.variables.emplace_back(t, number(entry.second, field));
        }
    }
    // Failures and sound faults each take one value or a list.
    if (node["failures"])
        each(node["failures"], "start.failures", [&](const YAML::Node& n, const std::string& f) {
            start.failures.push_back(failure_key(n, f));
        });
    if (node["sound_faults"])
        each(node["sound_faults"], "start.sound_faults", [&](const YAML::Node& n, const std::string& f) {
            start.sound_faults.push_back(sound_operation(n, f));
        });
}

// One step's action value, read for its kind (ActionReader): keys are
// fields of the value, "" the value itself.
class StepReader : public ActionReader {
public:
    // node_ and field_ are references to the caller's objects, so a StepReader must not outlive
    // the step() call that builds it. value_ is the action's value; at_ is its path, e.g.
    // "steps[2].ramp".
    StepReader(Reader& reader, const YAML::Node& node, const std::string& field, const std::string& action)
        : r_(reader), node_(node), field_(field), value_(node[action]), at_(field + "." + action) {}

    // Keys here belong to the action's value, not to the step map.
    void keys(std::initializer_list<const char*> allowed) override { r_.keys(value_, at_, allowed); }
    bool has(const char* key) const override { return bool(value_[key]); }
    GaugeRef gauge(const char* key) override { return r_.gauge(node(key), path(key)); }
    WindowRef window(const char* key) override { return r_.window(node(key), path(key)); }
    double finite(const char* key) override { return r_.finite(node(key), path(key)); }
    double seconds(const char* key, double most) override { return r_.seconds(node(key), path(key), most); }
    long integer(const char* key, long low, long high) override { return r_.integer(node(key), path(key), low, high); }
    std::pair<int, int> point(const char* key) override { return r_.point(node(key), path(key)); }
    uint32_t failure_key(const char* key) override { return r_.failure_key(node(key), path(key)); }
    std::string sound_operation(const char* key) override { return r_.sound_operation(node(key), path(key)); }

    // With a colon, sscanf must fill two or three fields and each must be in range: "12:30" gives
    // 45000 s, "25:00" fails. A character after the seconds makes got 4, which fails. Without a
    // colon, plain seconds from 0 to 86400 are read.
    double time_of_day(const char* key) override {
        const YAML::Node n = node(key);
        const std::string f = path(key);
        const std::string s = r_.scalar(n, f);
        int h = 0, m = 0, sec = 0;
        char end = 0;
        // "HH:MM" or "HH:MM:SS", or seconds since midnight.
        if (s.find(':') != std::string::npos) {
            const int got = std::sscanf(s.c_str(), "%d:%d:%d%c", &h, &m, &sec, &end);
            if (!(got == 2 || got == 3) || h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59)
                r_.fail(n, f, "expected HH:MM[:SS] or seconds since midnight, got '" + clipped(s, 40) + "'");
            return h * 3600.0 + m * 60 + sec;
        }
        return r_.seconds(n, f, 86400);
    }

    // Emptiness is tested with begin() == end() because size() would walk the whole map. Each
    // token appears once. With ranges a two-element list sets from and to: {7: [0, 1]} gives from
    // 0, to 1; {7: 1} sets only to.
    std::vector<Action::Value> token_values(bool ranges) override {
        // (Not size(): it walks the whole map, each time an alias is used.)
        if (!value_.IsMap() || value_.begin() == value_.end()) r_.fail(value_, at_, "expected a map of TOKEN: VALUE");
        std::vector<Action::Value> values;
        std::set<int32_t> seen;
        for (const auto& entry : value_) {
            Action::Value v;
            v.token = r_.token(entry.first, at_);
            const std::string f = at_ + "." + std::to_string(v.token);
            if (!seen.insert(v.token).second) r_.fail(entry.first, f, "given twice");
            if (ranges && entry.second.IsSequence()) {
                if (entry.second.size() != 2) r_.fail(entry.second, f, "expected a value, or [from, to]");
                v.from = r_.number(entry.second[0], f + "[0]");
                v.to = r_.number(entry.second[1], f + "[1]");
            } else {
                v.to = r_.number(entry.second, f);
            }
            values.push_back(v);
        }
        return values;
    }

    // The value is read with the same rules as a check anywhere else in the file.
    Expectation expectation() override {
        Expectation e;
        r_.expectation(value_, at_, e);
        return e;
    }

    // Looks at the step map, not at the action's value, e.g. whether the step also has "over".
    bool step_has(const char* key) const override { return bool(node_[key]); }
    // Three ways to point an error: at a field of the action's value, at the step itself with a
    // step field path, or at the step key's own node (undefined when absent, when the line falls
    // back to the last one read).
    [[noreturn]] void fail(const char* key, const std::string& why) override { r_.fail(value_, path(key), why); }
    [[noreturn]] void fail_step(const char* key, const std::string& why) override {
        r_.fail(node_, field_ + "." + key, why);
    }
    [[noreturn]] void fail_step_key(const char* key, const std::string& why) override {
        r_.fail(node_[key], field_ + "." + key, why);
    }

private:
    // An empty key names the action's value itself.
    YAML::Node node(const char* key) const { return *key ? value_[key] : value_; }
    std::string path(const char* key) const { return *key ? at_ + "." + key : at_; }

    Reader& r_;
    const YAML::Node& node_;
    const std::string& field_;
    const YAML::Node value_;
    const std::string at_;
};

Action Reader::step(const YAML::Node& node, const std::string& field) {
    Action step;
    // Set on the step first, so errors before the action is found name the step; replaced below
    // with the action value's place.
    step.source = source(node, field);
    if (!node.IsMap()) fail(node, field, "expected a step: at, an action, and over where it lasts");
    // Allowed keys are at, over, note and every named action; the checks below then require
    // exactly one action.
    std::vector<const char*> allowed{"at", "over", "note"};
    allowed.insert(allowed.end(), step_actions().begin(), step_actions().end());
    keys(node, field, allowed);
    if (!node["at"]) fail(node, field + ".at", "every step says when it starts (at: SECONDS)");
    step.at = seconds(node["at"], field + ".at", limits::kFlightSeconds);
    // The note is only checked to be text without NUL; it is not kept.
    if (node["note"]) text(node["note"], field + ".note");
    const ActionKind* kind = nullptr;
    for (const char* name : step_actions())
        if (node[name]) {
            if (kind)
                fail(node[name], field + "." + name, "one action a step; this one also has " + std::string(kind->name));
            kind = action_kind(name);
        }
    if (!kind) fail(node, field, "no action; expected one of " + listed(step_actions()));
    const YAML::Node value = node[kind->name];
    const std::string at = field + "." + kind->name;
    step.source = source(value, at);
    step.kind = kind->kind;
    // over is only allowed for kinds that last, and is read before the action so kind->read can
    // use it.
    if (node["over"]) {
        if (!kind->lasts) fail(node["over"], field + ".over", "only ramp, hold, drag and expect last over an interval");
        step.over = seconds(node["over"], field + ".over", limits::kFlightSeconds);
    }
    StepReader reader(*this, node, field, kind->name);
    kind->read(reader, step);
    // Checked after kind->read, so the action's own errors are reported first.
    if (kind->over_required && !node["over"])
        fail(node, field + ".over", "a " + std::string(kind->name) + " says how long it takes (over: SECONDS)");
    return step;
}

void Reader::expectation(const YAML::Node& node, const std::string& field, Expectation& e) {
    // A check reads either a variable or a gauge element, never both, and names exactly one test.
    keys(node, field, {"variable", "gauge", "element", "field", "equals", "above", "below", "between", "takes"});
    if (node["variable"] && node["gauge"])
        fail(node["gauge"], field + ".gauge", "a check reads a variable or a gauge, not both");
    if (node["variable"]) {
        e.variable = token(node["variable"], field + ".variable");
        if (node["element"] || node["field"]) fail(node, field, "element and field belong to a gauge's check");
    } else if (node["gauge"]) {
        e.gauge = gauge(node["gauge"], field + ".gauge");
        if (!node["element"]) fail(node, field + ".element", "which element (from 1, as probe numbers them)?");
        // Elements count from 1, up to 100000.
        e.element = size_t(integer(node["element"], field + ".element", 1, 100000));
        if (!node["field"]) fail(node, field + ".field", "which field of the element?");
        e.field = text(node["field"], field + ".field");
        const auto& names = element_field_names();
        // The field must be among element_field_names(); the message lists them all.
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
        // Null, written as nothing, "null" or "~", gives NaN for "nothing drawn"; only equals and
        // takes use this, while above, below and between need finite values.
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
            // Equal bounds are allowed: [2, 2] passes, [3, 2] fails.
            if (e.values[0] > e.values[1]) fail(n, f, "low is above high");
        } else {
            e.test = Expectation::Takes;
            if (!n.IsSequence() || n.size() == 0) fail(n, f, "expected a list of values the interval shows");
            for (size_t i = 0; i < n.size(); ++i) e.values.push_back(value(n[i], f + "[" + std::to_string(i) + "]"));
        }
    }
    // Both no test and two tests fail, e.g. equals together with above.
    if (tests != 1) fail(node, field, "expected one of equals, above, below, between, takes");
}

// The shortest text that reads back as the same double.
std::string number_text(double v) {
    // NaN and the infinities use the C spellings, the ones number() passes to parse_number.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back to the same double: 0.1
    // gives "0.1", not "0.1000000000000000055".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// An action's value as one flow-style YAML value: a scalar, or a map of
// the fields in the order written.
class YamlActionWriter : public ActionWriter {
public:
    // Collects key and text pairs in the order the action writes them; keys are written unquoted.
    void number(const char* key, double value) override { add(key, number_text(value)); }
    void integer(const char* key, int64_t value) override { add(key, std::to_string(value)); }
    void text(const char* key, const std::string& value) override { add(key, quoted(value)); }
    void point(const char* key, int x, int y) override {
        add(key, "[" + std::to_string(x) + ", " + std::to_string(y) + "]");
    }
    // A flow map keyed by token: {7: [0, 1], 9: 2}. A pair is written only when ranges is on and
    // from is set.
    void token_values(const std::vector<Action::Value>& values, bool ranges) override {
        std::string out = "{";
        for (size_t i = 0; i < values.size(); ++i) {
            const Action::Value& v = values[i];
            out += (i ? ", " : "") + std::to_string(v.token) + ": ";
            if (ranges && v.from)
                out += "[" + number_text(*v.from) + ", " + number_text(v.to) + "]";
            else
                out += number_text(v.to);
        }
        add("", out + "}");
    }

    // A single field with an empty key is the bare value, such as "{7: 1}" or "3"; anything else
    // becomes "{x: 1, y: 2}".
    std::string value() const {
        if (fields_.size() == 1 && fields_[0].first.empty()) return fields_[0].second;
        std::string out = "{";
        for (size_t i = 0; i < fields_.size(); ++i)
            out += (i ? ", " : "") + fields_[i].first + ": " + fields_[i].second;
        return out + "}";
    }

private:
    void add(const char* key, std::string text) { fields_.emplace_back(key, std::move(text)); }
    std::vector<std::pair<std::string, std::string>> fields_;
};

// What a document holds, without keeping it: whether anything but an
// empty (null) document, and where it starts.
class DocumentProbe : public YAML::EventHandler {
public:
    // Set by any scalar, alias, sequence or map; a document holding only null leaves it false.
    bool holds = false;
    int line = 0;
    void OnDocumentStart(const YAML::Mark& mark) override { line = mark.line + 1; }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override { holds = true; }
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override { holds = true; }
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {
        holds = true;
    }
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {
        holds = true;
    }
    void OnMapEnd() override {}
};

// The line of a document after the first that holds anything. The parser
// is asked for a few documents only: on some malformed text yaml-cpp finds
// empty documents without end (LoadAll never returns).
std::optional<int> second_document(const std::string& text) {
    // The first document is read and discarded, then at most four more; the first that holds
    // anything gives its start line, at least 1. Empty documents after the first are allowed.
    std::istringstream in(text);
    YAML::Parser parser(in);
    DocumentProbe first;
    parser.HandleNextDocument(first);
    for (int i = 0; i < 4; ++i) {
        DocumentProbe next;
        if (!parser.HandleNextDocument(next)) break;
        if (next.holds) return std::max(next.line, 1);
    }
    return std::nullopt;
}

}  // namespace

Flight parse_flight(const std::string& text, const std::string& path) {
    Reader reader(path);
    if (text.find('\0') != std::string::npos) {
        const size_t line = size_t(std::count(text.begin(), text.begin() + text.find('\0'), '\n')) + 1;
        throw HostError(path + ":" + std::to_string(line) + ": a NUL byte in the file");
    }
    const YAML::Node root = [&] {
        try {
            // The HostError for a second document is not a YAML::Exception, so it passes the
            // handlers below unchanged.
            const YAML::Node first = YAML::Load(text);
            // A second document would be ignored: a flight file is one.
            if (const auto line = second_document(text))
                throw HostError(path + ":" + std::to_string(*line) +
                                ": a second YAML document begins here; a flight file holds one flight");
            return first;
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
    // The path also names the file in every message.
    return parse_flight(read_text_file(path), path);
}

// Only steps whose kind has a name and a writer are counted and written; others are left out of
// the file.
std::string write_flight(const Recording& recording) {
    const Flight& f = recording.flight;
    std::ostringstream out;
    out << "# A recorded session: replay it with `gaugehost play FILE -o FOLDER`.\n";
    size_t written = 0;
    for (const RecordedStep& r : recording.steps) {
        const ActionKind& kind = action_kind(r.step.kind);
        written += kind.name && kind.write;
    }
    // First, so that a file cut short anywhere after it is known as such.
    out << "recorded_steps: " << written << "\n";
    if (!f.title.empty()) out << "flight: " << quoted(f.title) << "\n";
    // Paths are written absolute and normalized against the current directory, so reading them
    // does not depend on where the recording is kept.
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
    // At least 1, since reading requires frames from 1.
    out << "frames: " << std::max<size_t>(recording.frames, 1) << "\n";
    // host_time and effects are written only when off.
    if (!f.host_time) out << "host_time: false  # frames take no host time, as in probe\n";
    if (!f.effects) out << "effects: false\n";
    // An empty class is written as "none", which reading turns back into an empty string.
    if (f.window_class) out << "window_class: " << quoted(f.window_class->empty() ? "none" : *f.window_class) << "\n";
    if (!f.view.empty()) {
        out << "view:\n";
        for (const WindowRef& w : f.view) {
            // A window without an identifier is chosen by its title.
            if (w.has_ident)
                out << "  - " << w.ident << "\n";
            else
                out << "  - " << quoted(w.text) << "\n";
        }
    }
    if (f.scale) out << "scale: " << number_text(*f.scale) << "\n";
    if (f.plot) out << "plot: " << quoted(*f.plot) << "\n";
    if (f.lighting) out << "lighting: " << lighting_mode_name(*f.lighting) << "\n";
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
    // An empty flow list keeps "steps" a sequence, which reading requires.
    if (written == 0) out << "  []\n";
    for (const RecordedStep& r : recording.steps) {
        const Action& step = r.step;
        const ActionKind& kind = action_kind(step.kind);
        if (!kind.name || !kind.write) continue;
        // "at" is the time of the frame the step was recorded on. over is written when the kind
        // lasts and either requires it or it is above zero.
        out << "  - at: " << number_text(frame_time(r.frame, f.rate));
        if (kind.lasts && (kind.over_required || step.over > 0)) out << "\n    over: " << number_text(step.over);
        YamlActionWriter writer;
        kind.write(step, writer);
        // The action's value follows in flow style on one line.
        out << "\n    " << kind.name << ": " << writer.value() << "\n";
    }
    return out.str();
}

}  // namespace gaugehost
