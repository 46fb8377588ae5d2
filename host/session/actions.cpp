// The action kinds, one row each. See actions.h.
#include "session/actions.h"

#include <cmath>
#include <iterator>

#include "base/error.h"
#include "base/limits.h"
#include "engine/clock.h"
#include "session/timeline.h"

namespace gaugehost {
namespace {

// Counts two NaNs as equal, so an expected NaN matches an element that drew nothing; plain ==
// alone never matches NaN.
bool same_value(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Formats a value for check messages: NaN reads as "nothing drawn", anything else uses %.6g, so
// 0.1234567 shows as 0.123457 and 12345678 as 1.23457e+07.
std::string shown_value(double v) {
    if (std::isnan(v)) return "nothing drawn";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// Every action a gauge point names reads its gauge the same way.
void read_gauge(ActionReader& r, Action& a) {
    // fail is [[noreturn]], so the gauge is read below only when the key is present.
    if (!r.has("gauge")) r.fail("gauge", "which gauge?");
    a.gauge = r.gauge("gauge");
}

void read_xy(ActionReader& r, Action& a) {
    // Both coordinates are required together; the empty key makes the failure point at the value
    // as a whole.
    if (!r.has("x") || !r.has("y")) r.fail("", "expected x and y, pixels of the gauge's own bitmap");
    // Read as a long within the int32 range, so the cast to int keeps the value unchanged.
    a.x = int(r.integer("x", INT32_MIN, INT32_MAX));
    a.y = int(r.integer("y", INT32_MIN, INT32_MAX));
}

void write_gauge(const Action& a, ActionWriter& w) {
    // Writes the resolved instance number, not the text the step named, so a written action names
    // its gauge by number.
    w.integer("gauge", int64_t(a.gauge.instance));
}

// Set and Ramp

void read_set(ActionReader& r, Action& a) {
    // ranges is false: only TOKEN: VALUE pairs, each Value's from left empty.
    a.values = r.token_values(false);
}

void read_ramp(ActionReader& r, Action& a) {
    // ranges is true, so a TOKEN: [FROM, TO] entry fills Value::from.
    a.values = r.token_values(true);
}

void write_set(const Action& a, ActionWriter& w) {
    w.token_values(a.values, false);
}

void write_ramp(const Action& a, ActionWriter& w) {
    w.token_values(a.values, true);
}

bool start_set(Host& host, ActionRun& run) {
    // Sets each token in list order, so a later entry for the same token wins; returning false
    // ends the action at start.
    for (const Action::Value& v : run.action->values) host.variables().set(v.token, v.to);
    return false;
}

bool start_ramp(Host& host, ActionRun& run) {
    // Takes each start value now, either the given from or the variable's current value, in the
    // same order as values so carry_on_ramp can index both by i.
    for (const Action::Value& v : run.action->values)
        run.from.push_back(v.from ? *v.from : host.variables().number(v.token));
    // True keeps the ramp under way, so carry_on_ramp moves it on each later frame.
    return true;
}

bool carry_on_ramp(Host& host, ActionRun& run, double t, bool) {
    const Action& a = *run.action;
    for (size_t i = 0; i < a.values.size(); ++i)
        host.variables().set(a.values[i].token, ramp_value(run.from[i], a.values[i].to, run.start, a.over, t));
    // Every call writes all values for time t, including the call that reports the ramp done once
    // the interval's fraction reaches 1.
    return interval_fraction(run.start, a.over, t) < 1;
}

// A ramp replays from where it started.
void record_ramp(const Host& host, Action& copy) {
    // Fills only the empty from values with the variable's value at the start, so a replay ramps
    // from that same point whatever the variable holds then; a from given in the file is kept.
    for (Action::Value& v : copy.values)
        if (!v.from) v.from = host.variables().number(v.token);
}

// Fail and Clear

void read_failure(ActionReader& r, Action& a) {
    // Fail and Clear share this reader and writer, whose value is just the failure key; only their
    // start functions differ, turning the failure flag on or off.
    a.key = r.failure_key("");
}

void write_failure(const Action& a, ActionWriter& w) {
    w.integer("", a.key);
}

bool start_fail(Host& host, ActionRun& run) {
    host.variables().set_failure(run.action->key, true);
    return false;
}

bool start_clear(Host& host, ActionRun& run) {
    host.variables().set_failure(run.action->key, false);
    return false;
}

// Click

void read_click(ActionReader& r, Action& a) {
    // keys limits the map to these names; Repeat reuses this reader and writer, so a repeat step
    // takes the same gauge, x and y.
    r.keys({"gauge", "x", "y"});
    read_gauge(r, a);
    read_xy(r, a);
}

void write_click(const Action& a, ActionWriter& w) {
    write_gauge(a, w);
    w.integer("x", a.x);
    w.integer("y", a.y);
}

bool start_click(Host& host, ActionRun& run) {
    const Action& a = *run.action;
    // Sent with no ClickKind, unlike the Drag, Press and Repeat clicks below.
    host.click(a.gauge.instance, a.x, a.y);
    return false;
}

// Hold: a number of repeats at once, or repeats every frame over time.

void read_hold(ActionReader& r, Action& a) {
    r.keys({"gauge", "x", "y", "repeats"});
    read_gauge(r, a);
    read_xy(r, a);
    // repeats and over exclude each other: a count is done at once in start_hold, an over is
    // carried on frame by frame.
    if (r.has("repeats")) {
        if (r.step_has("over")) r.fail_step_key("over", "a hold repeats over time or a number of times, not both");
        // Bounded 0..kHoldRepeats; zero is allowed and still takes the at-once path, because
        // start_hold tests whether repeats is set, not its size.
        a.repeats = r.integer("repeats", 0, limits::kHoldRepeats);
    } else if (!(a.over > 0)) {
        // Written as !(over > 0), so a zero, negative or NaN over is rejected alike.
        r.fail_step("over", "a hold lasts a time (over: SECONDS) or repeats a number of times");
    }
}

void write_hold(const Action& a, ActionWriter& w) {
    // Reuses write_click for gauge, x and y; over is not written here, only the count when the
    // hold has one.
    write_click(a, w);
    if (a.repeats) w.integer("repeats", *a.repeats);
}

bool start_hold(Host& host, ActionRun& run) {
    const Action& a = *run.action;
    // A set repeats, even 0, is done in one host.hold call and the run ends at start.
    if (a.repeats) {
        host.hold(a.gauge.instance, a.x, a.y, int(*a.repeats));
        return false;
    }
    // Repeats reach the pressed area only, and only if it takes them.
    run.pressed_repeats = host.press(a.gauge.instance, a.x, a.y);
    return true;
}

bool carry_on_hold(Host& host, ActionRun& run, double t, bool first) {
    const Action& a = *run.action;
    // The first call sends no repeat, since the press came from start_hold, and stays under way
    // only for a positive over.
    if (first) return a.over > 0;
    // kTimeSlack lets a frame landing just after start + over still count: with start 2 and over
    // 1, a frame at 3 sends a repeat, and the first frame past 3 + slack ends the hold.
    if (t > run.start + a.over + kTimeSlack) return false;
    // When the pressed area takes no repeats, the hold still runs out its interval but sends
    // nothing.
    if (run.pressed_repeats) host.click(a.gauge.instance, a.x, a.y, ClickKind::Repeat);
    return true;
}

// Drag: one move with the button held, or from a press along a line over
// time.

void read_drag(ActionReader& r, Action& a) {
    r.keys({"gauge", "from", "to"});
    read_gauge(r, a);
    // to is required and is stored in x and y, the fields Click uses, so the drag's end is the
    // action's point.
    if (!r.has("to")) r.fail("to", "where does the drag go? (to: [x, y])");
    const auto to = r.point("to");
    a.x = to.first;
    a.y = to.second;
    if (r.has("from")) a.from = r.point("from");
    // A drag over time needs a start point; without from, the drag is the single move made in
    // start_drag.
    if (!a.from && r.step_has("over")) r.fail_step_key("over", "a drag over time starts from a point (from: [x, y])");
}

void write_drag(const Action& a, ActionWriter& w) {
    write_gauge(a, w);
    // from is written before to when the drag has one.
    if (a.from) w.point("from", a.from->first, a.from->second);
    w.point("to", a.x, a.y);
}

bool start_drag(Host& host, ActionRun& run) {
    const Action& a = *run.action;
    // No from: one Drag move to the end point, finished at start.
    if (!a.from) {
        host.click(a.gauge.instance, a.x, a.y, ClickKind::Drag);
        return false;
    }
    // With from: a Press at the start point, then carry_on_drag moves along the line to x, y.
    host.click(a.gauge.instance, a.from->first, a.from->second, ClickKind::Press);
    return true;
}

bool carry_on_drag(Host& host, ActionRun& run, double t, bool first) {
    const Action& a = *run.action;
    // On the first call of a drag with a positive over, the press from start_drag stands for that
    // frame and no move is sent.
    if (first && a.over > 0) return true;
    // f is the share of the interval passed at t; each coordinate comes from drag_point of its
    // start, its end and f, and the drag ends once f reaches 1.
    const double f = interval_fraction(run.start, a.over, t);
    host.click(
        a.gauge.instance, drag_point(a.from->first, a.x, f), drag_point(a.from->second, a.y, f), ClickKind::Drag);
    return f < 1;
}

// Open and Close: a panel window, as the user does from the menu.

void read_window(ActionReader& r, Action& a) {
    // An empty key: the step's whole value is the window.
    a.window = r.window("");
}

void write_window(const Action& a, ActionWriter& w) {
    // Written back as the resolved identifier rather than the name or title the step used.
    w.integer("", a.window.ident);
}

bool start_open(Host& host, ActionRun& run) {
    host.set_window_open(run.action->window.ident, true);
    return false;
}

bool start_close(Host& host, ActionRun& run) {
    host.set_window_open(run.action->window.ident, false);
    return false;
}

// Clock: the simulation time and the time of day.

void read_clock(ActionReader& r, Action& a) {
    r.keys({"simulation", "time_of_day"});
    if (r.has("simulation")) a.simulation = r.finite("simulation");
    if (r.has("time_of_day")) a.time_of_day = r.time_of_day("time_of_day");
    // Either key or both may be given, but a step with neither fails here.
    if (!a.simulation && !a.time_of_day) r.fail("", "expected simulation or time_of_day");
}

void write_clock(const Action& a, ActionWriter& w) {
    if (a.simulation) w.number("simulation", *a.simulation);
    if (a.time_of_day) w.number("time_of_day", *a.time_of_day);
}

bool start_clock(Host& host, ActionRun& run) {
    // The clock works through the host's variables; the simulation time is set before the time of
    // day when both are given.
    Clock clock(host.variables());
    if (run.action->simulation) clock.set_simulation_time(*run.action->simulation);
    if (run.action->time_of_day) clock.set_time_of_day(*run.action->time_of_day);
    return false;
}

// Advance: host time passes at once (the models run, the clocks move).

void read_advance(ActionReader& r, Action& a) {
    // Bounded above by kAdvanceSeconds.
    a.seconds = r.seconds("", limits::kAdvanceSeconds);
}

void write_advance(const Action& a, ActionWriter& w) {
    w.number("", a.seconds);
}

bool start_advance(Host& host, ActionRun& run) {
    // The time passes in this one call, not across frames, so the run ends at start.
    host.advance(run.action->seconds);
    return false;
}

// Frames: probe's own, frames run at once.

bool start_frames(Host& host, ActionRun& run) {
    // Runs the count of frames back to back; zero or a negative count runs none. The Frames row
    // has no name, read or write and is not recorded, so only code builds this action.
    for (long i = 0; i < run.action->frames; ++i) host.frame();
    return false;
}

// Service and Kill

void read_service(ActionReader& r, Action& a) {
    r.keys({"gauge", "code"});
    read_gauge(r, a);
    // The code is required and read within the int32 range.
    if (!r.has("code")) r.fail("code", "which service code?");
    a.code = int32_t(r.integer("code", INT32_MIN, INT32_MAX));
}

void write_service(const Action& a, ActionWriter& w) {
    write_gauge(a, w);
    w.integer("code", a.code);
}

bool start_service(Host& host, ActionRun& run) {
    host.service(run.action->gauge.instance, run.action->code);
    return false;
}

void read_kill(ActionReader& r, Action& a) {
    // Kill's value is the gauge itself (empty key), unlike Service, which reads it under a gauge
    // key.
    a.gauge = r.gauge("");
}

void write_kill(const Action& a, ActionWriter& w) {
    w.integer("", int64_t(a.gauge.instance));
}

bool start_kill(Host& host, ActionRun& run) {
    host.kill(run.action->gauge.instance);
    return false;
}

// SoundFault: a platform operation fails from then on.

void read_sound_fault(ActionReader& r, Action& a) {
    a.operation = r.sound_operation("");
}

void write_sound_fault(const Action& a, ActionWriter& w) {
    w.text("", a.operation);
}

bool start_sound_fault(Host&, ActionRun& run) {
    // The host is unused: the fault goes through platform_set_fault under the operation's name.
    platform_set_fault(run.action->operation.c_str(), 1);
    return false;
}

// Repeat: the button, held down since a press at the point, repeats once
// (a window's held button, one repeat a frame once it has been held long
// enough): it reaches the area there if that area repeats.

bool start_repeat(Host& host, ActionRun& run) {
    const Action& a = *run.action;
    host.click(a.gauge.instance, a.x, a.y, ClickKind::Repeat);
    return false;
}

// Event: a key event the host sends itself, as a keyboard or a hardware
// switch of the simulator's does.

void read_event(ActionReader& r, Action& a) {
    r.keys({"id", "value"});
    if (!r.has("id")) r.fail("id", "which key event? (id: NUMBER)");
    // The id must lie in 1..UINT32_MAX, so 0 is rejected; a value in INT32_MIN..UINT32_MAX
    // converts to uint32_t modulo 2^32, so -1 is stored as 4294967295.
    a.event = KeyEvent(r.integer("id", 1, UINT32_MAX));
    // A value the event reads as signed (a course) may be written negative.
    if (r.has("value")) a.event_value = uint32_t(r.integer("value", INT32_MIN, UINT32_MAX));
}

void write_event(const Action& a, ActionWriter& w) {
    w.integer("id", a.event);
    // The value is written even when the step gave none, so a written event carries 0 then.
    w.integer("value", a.event_value);
}

bool start_event(Host& host, ActionRun& run) {
    host.send_event(run.action->event, run.action->event_value);
    return false;
}

// Expect: a check, taken after each frame of its interval.

void read_expect(ActionReader& r, Action& a) {
    // There is no writer: the Expect row has no write and is not recorded.
    a.expect = r.expectation();
}

bool start_expect(Host&, ActionRun& run) {
    // One flag per expected value, all false at each start; returning true keeps the check under
    // way so check_expect decides it.
    run.seen.assign(run.action->expect.values.size(), false);
    return true;
}

double observed(const Host& host, const Expectation& e) {
    // A variable takes precedence; otherwise the element's field, NaN when nothing is drawn.
    if (e.variable) return host.variables().number(*e.variable);
    return element_field(host, e.gauge->instance, e.element, e.field);
}

void check_expect(const Host& host, ActionRun& run, double t, double next) {
    const Action& step = *run.action;
    const Expectation& e = step.expect;
    const double end = run.start + step.over;
    // A frame at t up to end + kTimeSlack is still checked, so one landing just after the end
    // counts.
    const bool in_interval = t <= end + kTimeSlack;
    // Records the outcome and message; returning its void result ends the check at the first
    // failing frame.
    auto fail = [&](const std::string& message) {
        run.outcome = ActionRun::Outcome::Failed;
        run.failure = message;
    };
    if (in_interval) {
        // Above, Below and Between use the raw operators, so a NaN (nothing drawn) fails each of
        // them; only Equals can expect NaN, through same_value.
        const double v = observed(host, e);
        const std::string at = "at " + shown_value(t) + " s ";
        switch (e.test) {
            case Expectation::Equals:
                if (!same_value(v, e.values[0]))
                    return fail(at + "got " + shown_value(v) + ", expected " + shown_value(e.values[0]));
                break;
            case Expectation::Above:
                if (!(v > e.values[0]))
                    return fail(at + "got " + shown_value(v) + ", expected above " + shown_value(e.values[0]));
                break;
            case Expectation::Below:
                if (!(v < e.values[0]))
                    return fail(at + "got " + shown_value(v) + ", expected below " + shown_value(e.values[0]));
                break;
            case Expectation::Between:
                if (!(v >= e.values[0] && v <= e.values[1]))
                    return fail(at + "got " + shown_value(v) + ", expected " + shown_value(e.values[0]) + " to " +
                                shown_value(e.values[1]));
                break;
            case Expectation::Takes:
                // Takes marks each value matched and never fails mid-interval; values not yet seen
                // are reported only when the interval ends.
                for (size_t i = 0; i < e.values.size(); ++i)
                    if (same_value(v, e.values[i])) run.seen[i] = true;
                break;
        }
    }
    // Done once the next frame is past the interval.
    if (in_interval && next <= end + kTimeSlack) return;
    // Reached once t is past the interval or the next frame will be: with start 2, over 1, frames
    // 0.5 s apart and slack under 0.5 s, t 2.5 (next 3) keeps going, while t 3 (next 3.5) decides.
    // With over 0, the first frame decides.
    if (e.test == Expectation::Takes) {
        std::string missing;
        for (size_t i = 0; i < e.values.size(); ++i)
            if (!run.seen[i]) missing += (missing.empty() ? "" : ", ") + shown_value(e.values[i]);
        if (!missing.empty())
            return fail("from " + shown_value(run.start) + " s to " + shown_value(std::min(end, t)) +
                        " s never showed " + missing);
    }
    // Passed when no checked frame failed and, for Takes, every value was seen.
    run.outcome = ActionRun::Outcome::Passed;
}

// clang-format off
constexpr ActionKind kKinds[] = {
    {.kind = Action::Set,        .name = "set",         .lasts = false, .over_required = false, .owes_frame = true,  .read = read_set,         .write = write_set,         .start = start_set,         .recorded = true},
    {.kind = Action::Ramp,       .name = "ramp",        .lasts = true,  .over_required = true,  .owes_frame = true,  .read = read_ramp,        .write = write_ramp,        .start = start_ramp,        .carry_on = carry_on_ramp, .recorded = true, .record = record_ramp},
    {.kind = Action::Fail,       .name = "fail",        .lasts = false, .over_required = false, .owes_frame = true,  .read = read_failure,     .write = write_failure,     .start = start_fail,        .recorded = true},
    {.kind = Action::Clear,      .name = "clear",       .lasts = false, .over_required = false, .owes_frame = true,  .read = read_failure,     .write = write_failure,     .start = start_clear,       .recorded = true},
    {.kind = Action::Click,      .name = "click",       .lasts = false, .over_required = false, .owes_frame = true,  .read = read_click,       .write = write_click,       .start = start_click,       .recorded = true},
    {.kind = Action::Hold,       .name = "hold",        .lasts = true,  .over_required = false, .owes_frame = true,  .read = read_hold,        .write = write_hold,        .start = start_hold,        .carry_on = carry_on_hold, .recorded = true},
    {.kind = Action::Drag,       .name = "drag",        .lasts = true,  .over_required = false, .owes_frame = true,  .read = read_drag,        .write = write_drag,        .start = start_drag,        .carry_on = carry_on_drag, .recorded = true},
    {.kind = Action::Open,       .name = "open",        .lasts = false, .over_required = false, .owes_frame = true,  .read = read_window,      .write = write_window,      .start = start_open,        .recorded = true},
    {.kind = Action::Close,      .name = "close",       .lasts = false, .over_required = false, .owes_frame = true,  .read = read_window,      .write = write_window,      .start = start_close,       .recorded = true},
    {.kind = Action::Clock,      .name = "clock",       .lasts = false, .over_required = false, .owes_frame = true,  .read = read_clock,       .write = write_clock,       .start = start_clock,       .recorded = true},
    {.kind = Action::Advance,    .name = "advance",     .lasts = false, .over_required = false, .owes_frame = true,  .read = read_advance,     .write = write_advance,     .start = start_advance,     .recorded = true},
    {.kind = Action::Frames,     .name = nullptr,       .lasts = false, .over_required = false, .owes_frame = false,                                                       .start = start_frames,      .recorded = false},
    {.kind = Action::Service,    .name = "service",     .lasts = false, .over_required = false, .owes_frame = false, .read = read_service,     .write = write_service,     .start = start_service,     .recorded = true},
    {.kind = Action::Kill,       .name = "kill",        .lasts = false, .over_required = false, .owes_frame = false, .read = read_kill,        .write = write_kill,        .start = start_kill,        .recorded = true},
    {.kind = Action::SoundFault, .name = "sound_fault", .lasts = false, .over_required = false, .owes_frame = false, .read = read_sound_fault, .write = write_sound_fault, .start = start_sound_fault, .recorded = true},
    {.kind = Action::Repeat,     .name = "repeat",      .lasts = false, .over_required = false, .owes_frame = true,  .read = read_click,       .write = write_click,       .start = start_repeat,      .recorded = true},
    {.kind = Action::Event,      .name = "event",       .lasts = false, .over_required = false, .owes_frame = true,  .read = read_event,       .write = write_event,       .start = start_event,       .recorded = true},
    {.kind = Action::Expect,     .name = "expect",      .lasts = true,  .over_required = false, .owes_frame = false, .read = read_expect,                                  .start = start_expect,      .after_frame = check_expect, .recorded = false},
};
// clang-format on

constexpr bool in_kind_order() {
    // Each row must sit at the index of its own kind, so action_kind(Kind) can index directly; the
    // count check also requires one row for every kind through Expect, the last.
    for (size_t i = 0; i < std::size(kKinds); ++i)
        if (size_t(kKinds[i].kind) != i) return false;
    return std::size(kKinds) == size_t(Action::Expect) + 1;
}
static_assert(in_kind_order(), "one row per action kind, in Action::Kind order");

}  // namespace

// Click through Kill name a gauge; an Expect names one only when it reads an element rather than a
// variable.
bool Action::names_gauge() const {
    switch (kind) {
        case Click:
        case Hold:
        case Drag:
        case Repeat:
        case Service:
        case Kill: return true;
        case Expect: return expect.gauge.has_value();
        default: return false;
    }
}

std::span<const ActionKind> action_kinds() {
    return kKinds;
}

const ActionKind& action_kind(Action::Kind kind) {
    // A direct index, valid because of the static_assert on kKinds.
    return kKinds[size_t(kind)];
}

const ActionKind* action_kind(const std::string& name) {
    // Linear search; rows with a null name (Frames) are skipped, so a flight file cannot name
    // them, and an unknown name gives null.
    for (const ActionKind& kind : kKinds)
        if (kind.name && name == kind.name) return &kind;
    return nullptr;
}

void run_actions(Host& host, std::span<const Action> actions) {
    // Starts true, so an empty list, or one of only kinds that owe no frame, still runs one frame.
    bool frame_owed = true;
    for (const Action& action : actions) {
        const ActionKind& kind = action_kind(action.kind);
        ActionRun run{&action};
        // Only start is called; its result is ignored and neither carry_on nor after_frame runs,
        // so a lasting action takes just its start step here.
        kind.start(host, run);
        // Frames clears the owed frame, a kind that owes one sets it, others leave it: set,
        // frames, service ends with no extra frame, while frames, set ends with one.
        if (action.kind == Action::Frames)
            frame_owed = false;
        else if (kind.owes_frame)
            frame_owed = true;
    }
    if (frame_owed) host.frame();
}

const std::vector<std::string>& element_field_names() {
    // Built once on the first call; the same names element_field accepts.
    static const std::vector<std::string> names{
        "value", "angle", "image", "x", "y", "rotation", "offset_x", "offset_y", "hidden"};
    return names;
}

double element_field(const Host& host, size_t instance, size_t element, const std::string& field) {
    const Placed& placed = host.placed(instance);
    // Elements count from 1; 0 or anything past the last state throws, naming the instance and
    // element.
    if (element == 0 || element > placed.states.size())
        throw HostError("instance " + std::to_string(instance) + " has no element " + std::to_string(element));
    const ElementState& state = placed.states[element - 1];
    // hidden answers 1 or 0 even for an element that has not drawn.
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
    // A name not matched above throws.
    throw HostError("no element field '" + field + "'");
}

}  // namespace gaugehost
