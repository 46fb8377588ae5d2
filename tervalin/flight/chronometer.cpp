// "Breguet_Timer": the panel clock with its chronograph. The hour and minute
// hands show the host's time of day; the chronograph integrates the host's
// simulation time itself while it runs. The crown starts and stops it, the
// lever resets it, the bezel turns in 6-degree clicks and the setting knob
// moves the host's clock a minute a click, four a repeat while held.
#include <cmath>
#include <cstdint>

#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"

namespace {

constexpr uint32_t kHelpChronometer = 43798;  // 0xAB16

constexpr double kBezelClickDegrees = 6;
constexpr int32_t kBezelClicksPerTurn = 60;

constexpr int32_t kKnobStep = 60;         // a press: one minute, in seconds
constexpr int32_t kKnobRepeatStep = 240;  // each repeat while held: four minutes
constexpr int64_t kTwoDays = 172800;      // keeps the sum positive before the remainder
constexpr int64_t kSecondsPerDay = 86400;

// ---------------------------------------------------------------------------
// Module state: one chronograph and one bezel for every copy of the gauge,
// stopped at 0 and straight at load, never saved.

int32_t chrono_running = 0;
double chrono_last_time = 0;  // the simulation time at the last hand update
double chrono_elapsed = 0;    // seconds
int32_t bezel_position = 0;   // clicks of 6 degrees, -59 ... 59

// ---------------------------------------------------------------------------
// Value callbacks

// Both chronograph hands. The time is followed on every update, running or
// not, so a start counts from the last update before the click and a stop
// keeps what was counted. The second hand of an update adds nothing: the
// time has not moved since the first. A time that is no number is passed
// over: taken in, it would stop the count for good.
double chrono_seconds(Element* element) {
    const double now = element_as<Needle>(element)->variable.value;
    if (!std::isfinite(now)) return std::floor(chrono_elapsed);
    if (chrono_running != 0) chrono_elapsed = now - chrono_last_time + chrono_elapsed;
    chrono_last_time = now;
    return std::floor(chrono_elapsed);  // the hands move in whole seconds
}

double bezel_angle(Element*) {
    return double(bezel_position) * kBezelClickDegrees;
}

// ---------------------------------------------------------------------------
// Mouse callbacks

int32_t chrono_start_stop(ClickRecord*, uint32_t) {
    chrono_running = chrono_running == 0 ? 1 : 0;
    return 0;
}

// A running chronograph carries on from 0.
int32_t chrono_reset(ClickRecord*, uint32_t) {
    chrono_elapsed = 0;
    return 0;
}

// The remainder keeps the dividend's sign: p and p - 60 are the same place.
int32_t bezel_up(ClickRecord*, uint32_t) {
    bezel_position = (bezel_position + 1) % kBezelClicksPerTurn;
    return 0;
}

int32_t bezel_down(ClickRecord*, uint32_t) {
    bezel_position = (bezel_position - 1) % kBezelClicksPerTurn;
    return 0;
}

// Moves the host's clock by `step` seconds: sends the hour and the minute of
// the new time of day; its seconds are not sent. A clock that is no number
// or beyond the 32-bit range of whole seconds reads as midnight.
void clock_set_by(int32_t step) {
    const double clock = lookup(token::time_of_day).value;
    const double whole = std::trunc(clock);
    const int64_t t = std::isfinite(whole) && whole >= INT32_MIN && whole <= INT32_MAX ? int64_t(whole) : 0;
    int64_t time_of_day = (t + step + kTwoDays) % kSecondsPerDay;
    if (time_of_day < 0) time_of_day += kSecondsPerDay;  // a clock more than two days before midnight
    const int64_t minutes = time_of_day / 60;
    send_event(event::clock_hours_set, uint32_t(minutes / 60));
    send_event(event::clock_minutes_set, uint32_t(minutes % 60));
}

int32_t clock_minute_up(ClickRecord*, uint32_t flags) {
    clock_set_by((flags & kClickRepeatBit) != 0 ? kKnobRepeatStep : kKnobStep);
    return 0;
}

int32_t clock_minute_down(ClickRecord*, uint32_t flags) {
    clock_set_by((flags & kClickRepeatBit) != 0 ? -kKnobRepeatStep : -kKnobStep);
    return 0;
}

// ---------------------------------------------------------------------------
// Records

// Every hand points up at 0 and turns clockwise.
CalibrationPoint hour_hand_table[] = {
    // 12 hours a turn
    {.x = 138, .y = 39, .value = 0},
    {.x = 138, .y = 239, .value = 21600},
};
CalibrationPoint minute_hand_table[] = {
    // an hour a turn
    {.x = 138, .y = 39, .value = 0},
    {.x = 138, .y = 239, .value = 1800},
};
CalibrationPoint chrono_minute_table[] = {
    // 15 minutes a turn, about the subdial's centre
    {.x = 138, .y = 153, .value = 0},
    {.x = 138, .y = 213, .value = 450},
};
CalibrationPoint chrono_seconds_table[] = {
    // a minute a turn
    {.x = 138, .y = 39, .value = 0},
    {.x = 138, .y = 239, .value = 30},
};

// The chain, root first: dial, bezel, hour hand, minute hand, chronograph
// minute hand, chronograph seconds hand, case.
constinit kit::Chain chain{
    &breguet_timer_gauge,
    StaticImage{.header = {.bitmap = 2100, .x = 0, .y = 0, .image_flags = kDrawLit}},
    Sprite{.header = {.bitmap = 2170, .x = 21, .y = 24, .pivot_x = 138, .pivot_y = 139, .image_flags = kDrawLitMoving},
           .x_scale = 0,
           .y_scale = 0,
           .rotation_scale = 1,
           .texture_scale_x = 1.0f,
           .texture_scale_y = 1.0f,
           .rotation_callback = bezel_angle},
    Needle{.header = {.bitmap = 2150, .x = 138, .y = 139, .pivot_x = 6, .pivot_y = 6, .image_flags = kDrawLitMoving},
           .variable = {.token = token::time_of_day},
           .table = hour_hand_table,
           .table_count = kit::count(hour_hand_table)},
    Needle{.header = {.bitmap = 2140, .x = 138, .y = 139, .pivot_x = 7, .pivot_y = 7, .image_flags = kDrawLitMoving},
           .variable = {.token = token::time_of_day},
           .table = minute_hand_table,
           .table_count = kit::count(minute_hand_table)},
    Needle{.header = {.bitmap = 2120, .x = 138, .y = 183, .pivot_x = 6, .pivot_y = 6, .image_flags = kDrawLitMoving},
           .variable = {.token = token::simulation_time},
           .table = chrono_minute_table,
           .table_count = kit::count(chrono_minute_table),
           .callback = chrono_seconds},
    Needle{.header = {.bitmap = 2110, .x = 138, .y = 139, .pivot_x = 8, .pivot_y = 8, .image_flags = kDrawLitMoving},
           .variable = {.token = token::simulation_time},
           .table = chrono_seconds_table,
           .table_count = kit::count(chrono_seconds_table),
           .callback = chrono_seconds},
    StaticImage{.header = {.bitmap = 2160, .x = 0, .y = 0, .image_flags = kDrawPlain}},
};

constinit auto mouse_areas = kit::one_group(
    kHelpChronometer,
    kit::child({135, 328, 35, 35}, kCursorUp, kClickLeftRepeat, clock_minute_up),      // setting knob, right half
    kit::child({100, 328, 35, 35}, kCursorDown, kClickLeftRepeat, clock_minute_down),  // setting knob, left half
    kit::child({110, 262, 45, 45}, kCursorPush, kClickLeft, chrono_start_stop),        // crown
    kit::child({197, 273, 30, 40}, kCursorUp, kClickLeftRepeat, chrono_reset),         // lever
    kit::child({22, 85, 30, 103}, kCursorUp, kClickLeftRepeat, bezel_up),              // bezel, left side
    kit::child({223, 85, 30, 103}, kCursorDown, kClickLeftRepeat, bezel_down));        // bezel, right side

}  // namespace

Gauge breguet_timer_gauge = {.version = kGaugeHeaderVersion,
                             .name = "Breguet_Timer",
                             .elements = chain.root(),
                             .width_mm = 100,
                             .mouse_areas = mouse_areas.areas};
