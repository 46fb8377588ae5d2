/*
 * Applies a flight's timeline of actions to a host frame by frame, and turns the gauge and window
 * names a flight's steps use into instance numbers and window identifiers. FlightPlayer sorts the
 * steps by time once. Each play() call then moves host time on, carries on the runs under way,
 * starts the steps that are due and any outside actions, runs the frame, and takes checks after
 * it. finish() then accounts for the checks left over. Frames must be played in order from 0, and
 * an optional Recording collects what started so that record_actions and the player can produce a
 * flight that replays it.
 */
#include "session/flight.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/error.h"
#include "base/text.h"
#include "session/panel_config.h"
#include "session/session.h"

namespace gaugehost {
namespace {

// Formats a time for a message with at most six significant digits, so 2.5 gives "2.5" and 1/3
// gives "0.333333"; NaN reads as "nothing drawn".
std::string shown(double v) {
    if (std::isnan(v)) return "nothing drawn";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

}  // namespace

// The line number is added only when there is a path and the line is above 0, but the field is
// added even without a path, so a flight with no file gives "FIELD: " or an empty string.
std::string Flight::where(const FlightSource& source) const {
    std::string text = path;
    if (!path.empty() && source.line > 0) text += ":" + std::to_string(source.line);
    if (!path.empty()) text += ": ";
    if (!source.field.empty()) text += clipped(source.field) + ": ";
    return text;
}

std::string Flight::relative(const std::string& name) const {
    const std::filesystem::path p(name);
    // Absolute names, and every name when the flight has no file path, come back unchanged.
    if (p.is_absolute() || path.empty()) return name;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A file in the current folder has an empty parent path, so the name is used alone; with path
    // "flights/a.yaml", the name "../img/p.png" normalises to "img/p.png".
    return (folder.empty() ? p : folder / p).lexically_normal().string();
}

double flight_end(const Flight& flight) {
    // An exact frame count wins and ends at the last frame's time, or at 0 for zero frames; a
    // duration comes next; otherwise the end is the latest at + over of any step, or 0 with no
    // steps.
    if (flight.frames) return *flight.frames ? frame_time(*flight.frames - 1, flight.rate) : 0;
    if (flight.duration) return *flight.duration;
    double end = 0;
    for (const Action& step : flight.steps) end = std::max(end, step.at + step.over);
    return end;
}

size_t flight_frame_count(const Flight& flight) {
    if (flight.frames) return *flight.frames;
    // Frame 0 is at time 0, so the count is the index of the frame at the end time plus one.
    return frame_at(flight_end(flight), flight.rate) + 1;
}

// The header is taken from the setup, with each gauge listed by name and parameters; host_time is
// false so that replayed frames take no host time, as under probe.
Recording record_actions(const SessionSetup& setup, std::span<const Action> actions) {
    Recording recording;
    Flight& flight = recording.flight;
    flight.title = "probe session";
    for (const Placement& p : setup.gauges) flight.gauges.emplace_back(p.name, p.parameters);
    flight.modules = setup.modules;
    flight.host_time = false;
    flight.effects = setup.effects;
    flight.window_class = setup.window_class;
    flight.start.sound_faults = setup.sound_faults;
    size_t frame = 0;
    // Starts true, so an empty action list still gives one frame, which shows the start state.
    bool frame_owed = true;
    for (const Action& action : actions) {
        // Frames actions are not recorded themselves: they move the frame on, and the frames they
        // add cover any frame that is owed.
        if (action.kind == Action::Frames) {
            frame += size_t(action.frames);
            frame_owed = false;
            continue;
        }
        // A kind flagged owes_frame needs a frame after it before its effect is seen.
        if (action_kind(action.kind).owes_frame) frame_owed = true;
        recording.steps.push_back({frame, action});
    }
    // With actions A, Frames 3, B, where A and B both owe a frame, A is recorded at frame 0, B at
    // frame 3, and the recording has 4 frames.
    recording.frames = frame + (frame_owed ? 1 : 0);
    return recording;
}

FlightPlayer::FlightPlayer(Host& host, const Flight& flight, bool open_ended)
    : host_(host), flight_(flight), open_ended_(open_ended), frames_(flight_frame_count(flight)) {
    // order_ points into flight.steps, so the flight's step vector must not change size while the
    // player lives.
    for (const Action& step : flight.steps) order_.push_back(&step);
    // Steps start in time order; steps at the same time in file order.
    std::stable_sort(order_.begin(), order_.end(), [](const Action* a, const Action* b) { return a->at < b->at; });
}

void FlightPlayer::play(size_t frame, std::span<const Action> now) {
    // Only the exact next frame is accepted; past the last frame, only an open-ended player may go
    // on.
    if (frame != next_ || (frame >= frames_ && !open_ended_)) throw HostError("frames of a flight play in order");
    const double t = time(frame);
    // Host time moves on by one frame interval only after frame 0 and only when the flight runs on
    // host time.
    if (frame > 0 && flight_.host_time) host_.advance(t - time(frame - 1));

    // Steps under way move on to this frame's time; then the steps due start.
    auto forget = [&](const ActionRun& r) {
        // Outside copies are matched by address to the run's pointer; std::list keeps those
        // addresses stable while other copies are pushed or erased. Returning true lets this chain
        // after && in the erase predicates.
        std::erase_if(outside_, [&](const Action& a) { return &a == r.action; });
        return true;
    };
    std::erase_if(running_, [&](ActionRun& r) {
        const ActionKind& kind = action_kind(r.action->kind);
        // carry_on is called with false, meaning not the first call, at this frame's time; a run
        // ends when it returns false.
        return kind.carry_on && !kind.carry_on(host_, r, t, false) && forget(r);
    });
    while (step_ < order_.size() && order_[step_]->at <= t + kTimeSlack) start(*order_[step_++], frame);
    for (const Action& action : now) {
        // One that goes on is run from a copy of its own.
        outside_.push_back(action);
        // Each outside action is stamped with this frame's time, and its run points at the list
        // copy rather than at the caller's span.
        outside_.back().at = t;
        // A copy whose action does not go on is dropped at once.
        if (!start(outside_.back(), frame)) outside_.pop_back();
    }

    host_.frame();
    // The following frame's time bounds the interval that this frame's checks cover.
    const double next = t + 1 / flight_.rate;
    for (ActionRun& r : running_)
        if (const auto check = action_kind(r.action->kind).after_frame) {
            check(host_, r, t, next);
            // Only runs whose kind has after_frame are settled, and they are settled once per
            // frame, after their check.
            settle(r);
        }
    // Runs that passed or failed are dropped together with their outside copies; runs still Going
    // stay.
    std::erase_if(running_, [&](const ActionRun& r) { return r.outcome != ActionRun::Outcome::Going && forget(r); });
    ++next_;
    // The recording's frame count follows the frames actually played, so an open-ended run records
    // past the flight's end.
    if (recording_) recording_->frames = next_;
}

void FlightPlayer::settle(ActionRun& run) {
    // A Going outcome changes nothing here; a failure keeps the step's source for the message.
    if (run.outcome == ActionRun::Outcome::Failed) failures_.push_back({run.action->source, run.failure});
    if (run.outcome == ActionRun::Outcome::Passed) ++passed_;
}

void FlightPlayer::finish() {
    // A check whose interval runs past the last frame was not taken whole:
    // not reached, as checks past a cut are, neither passed nor failed.
    std::erase_if(running_, [](const ActionRun& r) { return action_kind(r.action->kind).after_frame != nullptr; });
    // Actions under way that are no checks go on in an open-ended player.
    if (!open_ended_) running_.clear();
    // Checks due after the last frame never ran.
    for (; step_ < order_.size(); ++step_)
        if (order_[step_]->kind == Action::Expect)
            failures_.push_back({order_[step_]->source,
                                 "the check is due at " + shown(order_[step_]->at) + " s, after the flight's end at " +
                                     shown(time(frames_ ? frames_ - 1 : 0)) + " s"});
}

bool FlightPlayer::start(const Action& step, size_t frame) {
    const double t = time(frame);
    const ActionKind& kind = action_kind(step.kind);
    // A step is recorded before it starts, at this frame's time; a kind's record hook may rewrite
    // the recorded copy from the host's state.
    if (recording_ && kind.recorded) {
        RecordedStep recorded{frame, step};
        recorded.step.at = t;
        if (kind.record) kind.record(host_, recorded.step);
        recording_->steps.push_back(std::move(recorded));
    }
    ActionRun run{&step, t};
    // A run is kept only when start succeeds and the first carry_on call, with true, leaves it
    // going.
    if (!kind.start(host_, run)) return false;
    if (kind.carry_on && !kind.carry_on(host_, run, t, true)) return false;
    running_.push_back(std::move(run));
    return true;
}

void resolve_gauge(const Flight& flight, GaugeRef& ref, const PlacedNames& placed) {
    // Drops everything up to and including the first '!', so "Mod!Clock" gives "Clock".
    auto short_name = [](const std::string& name) {
        const auto bang = name.find('!');
        return bang == std::string::npos ? name : name.substr(bang + 1);
    };
    const std::string& text = ref.text;
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // More than nine digits are mapped to the largest value, so std::stoull never overflows
        // and the range check below throws.
        const unsigned long long n = text.size() > 9 ? ~0ull : std::stoull(text);
        if (n >= placed.size())
            throw HostError(flight.where(ref.source) + "no instance " + text + " (" + std::to_string(placed.size()) +
                            " placed, numbered from 0)");
        ref.instance = size_t(n);
        return;
    }
    // Otherwise the text is NAME or NAME:PARAMETERS, split at the first colon; a name holding '!'
    // is compared with the full placed name, and any other name with the short name.
    const auto colon = text.find(':');
    const std::string name = text.substr(0, colon);
    const bool named_module = name.find('!') != std::string::npos;
    std::vector<size_t> matches;
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& [placed_name, parameters] = placed[i];
        if ((named_module ? placed_name : short_name(placed_name)) != name) continue;
        // Parameters must match exactly, and a gauge placed without parameters matches an empty
        // string, so "Clock:" picks a Clock that has none.
        if (colon != std::string::npos && parameters.value_or("") != text.substr(colon + 1)) continue;
        matches.push_back(i);
    }
    // Exactly one match resolves the reference; none or several throw below.
    if (matches.size() == 1) {
        ref.instance = matches.front();
        return;
    }
    if (matches.empty())
        throw HostError(flight.where(ref.source) + "no gauge '" + clipped(text, 60) + "' is placed" +
                        (flight.panel ? " on the panel" : ""));
    std::string list;
    // Builds an instance list such as "0, 2" for the message.
    for (size_t i : matches) list += (list.empty() ? "" : ", ") + std::to_string(i);
    throw HostError(flight.where(ref.source) + "'" + clipped(text, 60) + "' is placed " +
                    std::to_string(matches.size()) + " times (instances " + list +
                    "): name one by number or as NAME:PARAMETERS");
}

namespace {

std::string window_list(const PanelConfig& panel) {
    std::string list;
    for (const PanelWindow& w : panel.windows) {
        // Windows are named in messages by title, or by section when untitled, with their ident
        // number in parentheses.
        const std::string name = w.title.empty() ? w.section : w.title;
        list += (list.empty() ? "" : ", ") + name;
        if (w.ident_number) list += " (" + std::to_string(*w.ident_number) + ")";
    }
    return list;
}

// A window by identifier, standard name, title or section. `choosing`: a
// view's window, which needs no identifier when named by its title.
void resolve_window(const Flight& flight, WindowRef& ref, const PanelConfig* panel, bool choosing) {
    std::optional<uint32_t> ident;
    // A standard name is tried first, then a number, which must be whole and fit in uint32_t.
    if (const auto standard = panel_window_ident(ref.text)) {
        ident = uint32_t(*standard);
    } else {
        const auto number = parse_number(ref.text);
        if (number && *number >= 0 && *number <= double(UINT32_MAX) && *number == std::floor(*number))
            ident = uint32_t(*number);
    }
    if (ident) {
        ref.ident = *ident;
        ref.has_ident = true;
        // Without a panel, any identifier is accepted as it stands; with one, it must be some
        // window's ident number.
        if (!panel) return;
        for (const PanelWindow& w : panel->windows)
            if (w.ident_number && uint32_t(*w.ident_number) == *ident) return;
        throw HostError(flight.where(ref.source) + "the panel has no window with ident " + std::to_string(*ident) +
                        " (its windows: " + clipped(window_list(*panel), 300) + ")");
    }
    if (panel)
        for (const PanelWindow& w : panel->windows) {
            // Title and section are compared case-insensitively, and the first window that matches
            // decides.
            if (lower(w.title) != lower(ref.text) && lower(w.section) != lower(ref.text)) continue;
            if (w.ident_number) {
                ref.ident = uint32_t(*w.ident_number);
                ref.has_ident = true;
                return;
            }
            // A view may name a window that has no ident; has_ident false makes in_view match it
            // by its text instead.
            if (choosing) {
                ref.has_ident = false;
                return;
            }
            throw HostError(flight.where(ref.source) + "window '" + clipped(ref.text) + "' " +
                            (w.ident.empty() ? "has no ident="
                                             : "has ident=" + clipped(w.ident) +
                                                   ", neither a number nor a standard name (RADIO_STACK_PANEL)") +
                            ", so nothing opens or closes it");
        }
    // Reached when nothing is given as an identifier and no panel window matches the text,
    // including every case without a panel.
    throw HostError(flight.where(ref.source) + "no window '" + clipped(ref.text) +
                    "': expected an identifier, a standard name (RADIO_STACK_PANEL) or a title" +
                    (panel && !panel->windows.empty() ? " (" + clipped(window_list(*panel), 300) + ")" : ""));
}

}  // namespace

void resolve_windows(Flight& flight, const PanelConfig* panel) {
    for (Action& step : flight.steps)
        if (step.kind == Action::Open || step.kind == Action::Close) resolve_window(flight, step.window, panel, false);
    for (WindowRef& w : flight.view) resolve_window(flight, w, panel, true);
}

bool in_view(const Flight& flight, const PanelWindow& window) {
    if (flight.view.empty()) return true;
    return std::any_of(flight.view.begin(), flight.view.end(), [&](const WindowRef& v) {
        // An entry without an ident matches a window by title or section, case-insensitively; any
        // other entry matches by ident number.
        if (!v.has_ident) return lower(window.title) == lower(v.text) || lower(window.section) == lower(v.text);
        return window.ident_number && uint32_t(*window.ident_number) == v.ident;
    });
}

void resolve_gauges(Flight& flight, const PlacedNames& placed) {
    for (Action& step : flight.steps) {
        // A check may name no gauge at all; any other step is resolved only when names_gauge()
        // says it names one.
        if (step.kind == Action::Expect) {
            if (step.expect.gauge) resolve_gauge(flight, *step.expect.gauge, placed);
        } else if (step.names_gauge()) {
            resolve_gauge(flight, step.gauge, placed);
        }
    }
}

}  // namespace gaugehost
