/*
 * Implements the timeline arithmetic (frame times, frame counts, interval fractions, ramps) and
 * the player that applies a flight's steps to a host one frame at a time. The FlightPlayer
 * constructor sorts pointers to the flight's steps by start time. Each play() call then advances
 * host time, moves steps already under way, starts the steps now due, runs the host frame and
 * takes the checks. finish() settles the checks still open and fails any check that was never
 * reached. Running entries point into flight.steps, so the Flight must outlive the player and keep
 * its steps in place.
 */
#include "flight.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "error.h"
#include "mouse.h"

namespace gaugehost {
namespace {

// Times a step or a frame lands on are compared with this much slack, so
// that a step written at 1.1 s plays on frame 1.1 x 18 = 19.8 -> 20 and
// one at 0.5 s on frame 9, whatever the last bit of the division says.
constexpr double kTimeSlack = 1e-9;

// Nothing drawn is NaN, so two NaNs count as the same value; any other pair must compare equal
// exactly.
bool same_value(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Formats a value for check messages: NaN reads "nothing drawn", and other values get six
// significant digits, so 1.0/3 prints as 0.333333.
std::string shown(double v) {
    if (std::isnan(v)) return "nothing drawn";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

}  // namespace

// An Expect step acts on a gauge only when it reads an element rather than a variable; Set, Ramp,
// Open and the other kinds not listed never name one.
bool FlightStep::names_gauge() const {
    switch (kind) {
        case Click:
        case Hold:
        case Drag:
        case Service:
        case Kill: return true;
        case Expect: return expect.gauge.has_value();
        default: return false;
    }
}

// With an empty path there is no file prefix and no line, only the field; a line of 0 is left out.
std::string Flight::where(const FlightSource& source) const {
    std::string text = path;
    if (!path.empty() && source.line > 0) text += ":" + std::to_string(source.line);
    if (!path.empty()) text += ": ";
    if (!source.field.empty()) text += source.field + ": ";
    return text;
}

// Absolute names, and names in a flight with no path, come back unchanged; otherwise they join the
// flight file's folder, so with path "a/b.yaml" the name "../s.txt" normalizes to "s.txt".
std::string Flight::relative(const std::string& name) const {
    const std::filesystem::path p(name);
    if (p.is_absolute() || path.empty()) return name;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return (folder.empty() ? p : folder / p).lexically_normal().string();
}

// Precedence: an exact frame count, then a duration, then the latest step end. With frames = 37 at
// rate 18 the end is frame 36's time, 36 / 18 = 2 s.
double flight_end(const Flight& flight) {
    if (flight.frames) return *flight.frames ? frame_time(*flight.frames - 1, flight.rate) : 0;
    if (flight.duration) return *flight.duration;
    double end = 0;
    // A lasting step ends at at + over; a step at 1 over 2.5 ends at 3.5.
    for (const FlightStep& step : flight.steps) end = std::max(end, step.at + step.over);
    return end;
}

// Counts frames 0 through the end inclusive: an end of 2 s at rate 18 gives frame_at 36, so 37
// frames.
size_t flight_frame_count(const Flight& flight) {
    if (flight.frames) return *flight.frames;
    return frame_at(flight_end(flight), flight.rate) + 1;
}

// Zero, negative and NaN times all map to frame 0. The slack is scaled by the rate because it is
// subtracted after multiplying: 1.1 s at 18 gives 19.8 minus 1.8e-8, which rounds up to frame 20,
// while a product that comes out a hair above 9 still gives frame 9.
size_t frame_at(double seconds, double rate) {
    if (!(seconds > 0)) return 0;
    return size_t(std::ceil(seconds * rate - kTimeSlack * rate));
}

// An interval of zero or NaN length counts as already done, so instantaneous steps finish on their
// first frame; times before the start clamp to 0 and times after the end clamp to 1.
double interval_fraction(double start, double over, double t) {
    if (!(over > 0)) return 1;
    return std::clamp((t - start) / over, 0.0, 1.0);
}

// At f = 1 the result is `to` itself, not from + (to - from) * 1, which could miss it in the last
// bit. For a ramp from 0 to 10 starting at 1 s over 2 s, t = 2 gives f = 0.5 and a value of 5.
double ramp_value(double from, double to, double start, double over, double t) {
    const double f = interval_fraction(start, over, t);
    return f >= 1 ? to : from + (to - from) * f;
}

// Built once on first use. The names match the branches of element_field below, and the reader
// checks a check's field against this list.
const std::vector<std::string>& element_field_names() {
    static const std::vector<std::string> names{
        "value", "angle", "image", "x", "y", "rotation", "offset_x", "offset_y", "hidden"};
    return names;
}

// Elements are numbered from 1, so 0 or a number past the instance's states throws. "hidden" reads
// 1 or 0 even for an element never drawn. Every other field is NaN when the element is hidden or
// not drawn, and angle and image are also NaN when unset. Unknown field names throw.
double element_field(const Host& host, size_t instance, size_t element, const std::string& field) {
    const Placed& placed = host.placed(instance);
    if (element == 0 || element > placed.states.size())
        throw HostError("instance " + std::to_string(instance) + " has no element " + std::to_string(element));
    const ElementState& state = placed.states[element - 1];
    if (field == "hidden") return state.hidden ? 1 : 0;
    // What is not drawn has no value to show.
    if (!state.has_drawn || state.hidden) return NAN;
    if (field == "value") return state.drawn.value;
    if (field == "angle") return state.angle ? *state.angle : NAN;
    if (field == "image") return state.image ? double(*state.image) : NAN;
    if (field == "x") return state.drawn.x;
    if (field == "y") return state.drawn.y;
    if (field == "rotation") return state.drawn.rotation;
    if (field == "offset_x") return state.offset_x;
    if (field == "offset_y") return state.offset_y;
    throw HostError("no element field '" + field + "'");
}

// frames_ is fixed here for the whole play. The stable sort keeps file order among steps with
// equal times.
FlightPlayer::FlightPlayer(Host& host, const Flight& flight)
    : host_(host), flight_(flight), frames_(flight_frame_count(flight)) {
    for (const FlightStep& step : flight.steps) order_.push_back(&step);
    // Steps start in time order; steps at the same time in file order.
    std::stable_sort(
        order_.begin(), order_.end(), [](const FlightStep* a, const FlightStep* b) { return a->at < b->at; });
}

// Frames must come as 0, 1, 2… and below the frame count; a skipped, repeated or extra frame
// throws. Host time moves by the difference of two freshly computed frame times, and only after
// frame 0 and only when host_time is set.
void FlightPlayer::play(size_t frame) {
    if (frame != next_ || frame >= frames_) throw HostError("frames of a flight play in order");
    const double t = time(frame);
    if (frame > 0 && flight_.host_time) host_.advance(t - time(frame - 1));

    // Steps under way move on to this frame's time; then the steps due start.
    running_.erase(
        std::remove_if(running_.begin(),
                       running_.end(),
                       [&](Running& r) { return r.step->kind != FlightStep::Expect && !carry_on(r, t, false); }),
        running_.end());
    while (step_ < order_.size() && order_[step_]->at <= t + kTimeSlack) start(*order_[step_++], frame);

    // The frame runs after every input for its time is applied, so the checks below read what this
    // frame drew.
    host_.frame();
    // A check that settles, by passing or failing, sets its step to null; the erase that follows
    // drops it.
    for (Running& r : running_)
        if (r.step->kind == FlightStep::Expect) check(r, t);
    running_.erase(
        std::remove_if(running_.begin(), running_.end(), [&](const Running& r) { return r.step == nullptr; }),
        running_.end());
    ++next_;
    // Keeps the recording's frame count equal to the frames played so far.
    if (recording_) recording_->frames = next_;
}

// Infinite time puts every open check past its interval, so check() reads nothing new and settles
// it: a takes check with values never seen fails, and every other check counts as passed. Steps
// that never started are then dropped, except checks, which fail.
void FlightPlayer::finish() {
    for (Running& r : running_)
        if (r.step && r.step->kind == FlightStep::Expect) check(r, INFINITY);
    running_.clear();
    // Checks due after the last frame never ran.
    for (; step_ < order_.size(); ++step_)
        if (order_[step_]->kind == FlightStep::Expect)
            failures_.push_back({order_[step_]->source,
                                 "the check is due at " + shown(order_[step_]->at) + " s, after the flight's end at " +
                                     shown(time(frames_ ? frames_ - 1 : 0)) + " s"});
}

// Starts one step on the given frame. Steps that finish at once return from the switch; Ramp, Hold
// and Drag go on to carry_on; Expect waits for the frame to run.
void FlightPlayer::start(const FlightStep& step, size_t frame) {
    const double t = time(frame);
    VariableStore& variables = host_.variables();
    // A recorded copy takes the frame's time instead of the written one, and a ramp without a
    // `from` takes the variable's value at this moment, so a replay starts each step on the same
    // frame from the same value. Checks are not recorded.
    if (recording_ && step.kind != FlightStep::Expect) {
        RecordedStep recorded{frame, step};
        recorded.step.at = t;
        if (step.kind == FlightStep::Ramp)
            for (FlightStep::Value& v : recorded.step.values)
                if (!v.from) v.from = variables.number(v.token);
        recording_->steps.push_back(std::move(recorded));
    }
    // Intervals are measured from the start frame's time, not from step.at; a step written at 1.1
    // s at rate 18 runs from 20 / 18 ≈ 1.111 s.
    Running running{&step, t, {}, {}, false};
    switch (step.kind) {
        case FlightStep::Set:
            for (const FlightStep::Value& v : step.values) variables.set(v.token, v.to);
            return;
        case FlightStep::Ramp:
            for (const FlightStep::Value& v : step.values)
                running.from.push_back(v.from ? *v.from : variables.number(v.token));
            break;
        case FlightStep::Fail: variables.set_failure(step.key, true); return;
        case FlightStep::Clear: variables.set_failure(step.key, false); return;
        case FlightStep::Click: host_.click(step.gauge.instance, step.x, step.y); return;
        case FlightStep::Hold:
            if (step.repeats) {
                host_.hold(step.gauge.instance, step.x, step.y, int(*step.repeats));
                return;
            }
            // Repeats reach the pressed area only, and only if it takes them.
            running.pressed_repeats = host_.press(step.gauge.instance, step.x, step.y);
            break;
        case FlightStep::Drag:
            if (!step.from) {
                host_.click(step.gauge.instance, step.x, step.y, ClickKind::Drag);
                return;
            }
            // A drag from a point presses there first; carry_on then moves it toward x, y.
            host_.click(step.gauge.instance, step.from->first, step.from->second, ClickKind::Press);
            break;
        case FlightStep::Open:
        case FlightStep::Close: host_.set_window_open(step.window.ident, step.kind == FlightStep::Open); return;
        case FlightStep::Clock: {
            // Only the clock values the step gives are set; the others keep their current values.
            Clock clock(variables);
            if (step.simulation) clock.set_simulation_time(*step.simulation);
            if (step.time_of_day) clock.set_time_of_day(*step.time_of_day);
            return;
        }
        case FlightStep::Advance: host_.advance(step.seconds); return;
        case FlightStep::Service: host_.service(step.gauge.instance, step.code); return;
        case FlightStep::Kill: host_.kill(step.gauge.instance); return;
        case FlightStep::SoundFault: platform_set_fault(step.operation.c_str(), 1); return;
        case FlightStep::Expect:
            // One seen flag per `takes` value.
            running.seen.assign(step.expect.values.size(), false);
            // Taken after this frame has run.
            running_.push_back(std::move(running));
            return;
    }
    // The first call with first = true applies the start: a ramp sets its `from` values (or `to`
    // when over is 0), a hold stays while over > 0, and a drag with over > 0 waits for the next
    // frame. A drag with over 0 moves straight to its end and is done.
    if (carry_on(running, t, true)) running_.push_back(std::move(running));
}

// Returns false when the step has done its last frame, which removes it from running_.
bool FlightPlayer::carry_on(Running& r, double t, bool first) {
    const FlightStep& step = *r.step;
    const double f = interval_fraction(r.start, step.over, t);
    switch (step.kind) {
        case FlightStep::Ramp:
            for (size_t i = 0; i < step.values.size(); ++i)
                host_.variables().set(step.values[i].token,
                                      ramp_value(r.from[i], step.values[i].to, r.start, step.over, t));
            // The frame where f reaches 1 sets `to` exactly and ends the ramp.
            return f < 1;
        case FlightStep::Hold:
            if (first) return step.over > 0;
            // For a hold started at 1 s over 0.5 s at rate 18, frames 19 through 27 (27 / 18 = 1.5
            // s, within the slack) each send a repeat, and frame 28 ends the hold.
            if (t > r.start + step.over + kTimeSlack) return false;
            if (r.pressed_repeats) host_.click(step.gauge.instance, step.x, step.y, ClickKind::Repeat);
            return true;
        case FlightStep::Drag: {
            if (first && step.over > 0) return true;
            // Linear path rounded to the nearest pixel: from (0, 0) to (10, 5), halfway gives (5,
            // 2.5), which lround makes (5, 3).
            const double x = step.from->first + (step.x - step.from->first) * f;
            const double y = step.from->second + (step.y - step.from->second) * f;
            host_.click(step.gauge.instance, int(std::lround(x)), int(std::lround(y)), ClickKind::Drag);
            return f < 1;
        }
        default: return false;
    }
}

// A variable check reads the host variable; otherwise the gauge reference must already be resolved
// to an instance.
double FlightPlayer::observed(const Expectation& e) const {
    if (e.variable) return host_.variables().number(*e.variable);
    return element_field(host_, e.gauge->instance, e.element, e.field);
}

// Takes one reading at time t, then decides whether the check is settled. A failure records one
// message and nulls the step, so a check fails at most once.
void FlightPlayer::check(Running& r, double t) {
    const FlightStep& step = *r.step;
    const Expectation& e = step.expect;
    const double end = r.start + step.over;
    // Over 0 makes the interval the start frame alone.
    const bool in_interval = t <= end + kTimeSlack;
    auto fail = [&](const std::string& message) {
        failures_.push_back({step.source, message});
        r.step = nullptr;
    };
    if (in_interval) {
        const double v = observed(e);
        const std::string at = "at " + shown(t) + " s ";
        switch (e.test) {
            case Expectation::Equals:
                // same_value lets `equals: null` pass on an element drawing nothing.
                if (!same_value(v, e.values[0]))
                    return fail(at + "got " + shown(v) + ", expected " + shown(e.values[0]));
                break;
            case Expectation::Above:
                // Comparisons with NaN are false, so nothing drawn fails above, below and between.
                if (!(v > e.values[0])) return fail(at + "got " + shown(v) + ", expected above " + shown(e.values[0]));
                break;
            case Expectation::Below:
                if (!(v < e.values[0])) return fail(at + "got " + shown(v) + ", expected below " + shown(e.values[0]));
                break;
            case Expectation::Between:
                if (!(v >= e.values[0] && v <= e.values[1]))
                    return fail(at + "got " + shown(v) + ", expected " + shown(e.values[0]) + " to " +
                                shown(e.values[1]));
                break;
            case Expectation::Takes:
                for (size_t i = 0; i < e.values.size(); ++i)
                    if (same_value(v, e.values[i])) r.seen[i] = true;
                break;
        }
    }
    // Done once the next frame is past the interval.
    if (in_interval && t + 1 / flight_.rate <= end + kTimeSlack) return;
    if (e.test == Expectation::Takes) {
        std::string missing;
        for (size_t i = 0; i < e.values.size(); ++i)
            if (!r.seen[i]) missing += (missing.empty() ? "" : ", ") + shown(e.values[i]);
        if (!missing.empty())
            return fail("from " + shown(r.start) + " s to " + shown(std::min(end, t)) + " s never showed " + missing);
    }
    ++passed_;
    r.step = nullptr;
}

}  // namespace gaugehost
