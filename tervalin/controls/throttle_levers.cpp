// "Throttle_Levers": the two throttle levers in their slot, dragged. The
// height of the pointer within the slot becomes the throttle setting, sent
// for engine 1 (left area), engine 2 (right area) or both (the middle).
#include <cmath>

#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"

namespace {

constexpr uint32_t kSlot = 2470;            // 136 x 340
constexpr uint32_t kLeftLever = 2480;       // 46 x 116
constexpr uint32_t kRightLever = 2490;      // 93 x 116
constexpr double kLeverTravel = -223;       // pixels per unit of throttle: 223 lower at idle
constexpr double kFullThrottle = 16384;     // the set events' full scale
constexpr uint32_t kHelpThrottles = 43886;  // 0xAB6E
constexpr uint32_t kHelpLeverSlot = 43884;  // 0xAB6C

// The gauge instance the throttle gauge callback saw last; its mouse list
// gives the drag areas' heights. Null at load.
Gauge* throttle_gauge = nullptr;

// The mouse-list entries of the left, middle and right areas.
constexpr size_t kLeftArea = 2, kBothArea = 3, kRightArea = 4;

void throttle_gauge_callback(Gauge* gauge, int32_t service, uintptr_t) {
    // A gauge on its way out is not read again: its records go with it.
    if (service == kServicePreKill || service == kServiceKill) {
        if (throttle_gauge == gauge) throttle_gauge = nullptr;
        return;
    }
    throttle_gauge = gauge;
}

// 1 at the top of the slot, 0 at the bottom and below, and for a point
// that is no number.
double throttle_fraction(double y, double h) {
    const double f = 1 - y / h;
    if (f > 0 && f < 1) return f;
    if (f >= 1) return 1;
    return 0;
}

// The setting at the click's height in the given area, from the clicked
// instance's mouse list (every instance's areas are 292 high): the click
// record carries the instance, so a click right after another throttle
// instance was killed is not lost. The last instance the gauge callback
// saw stands in for a record without one; none is no setting.
bool throttle_setting(const ClickRecord* click, size_t area, uint32_t& value) {
    const Gauge* gauge = click->gauge ? click->gauge : throttle_gauge;
    if (!gauge || !gauge->mouse_areas) return false;
    const double h = gauge->mouse_areas[area].height;
    value = uint32_t(throttle_fraction(click->y, h) * kFullThrottle);
    return true;
}

int32_t throttle_left_drag(ClickRecord* click, uint32_t) {
    uint32_t value;
    if (throttle_setting(click, kLeftArea, value)) send_event(event::engine1_throttle_set, value);
    return 0;
}

int32_t throttle_both_drag(ClickRecord* click, uint32_t) {
    uint32_t value;
    if (!throttle_setting(click, kBothArea, value)) return 0;
    send_event(event::engine1_throttle_set, value);
    send_event(event::engine2_throttle_set, value);
    return 0;
}

int32_t throttle_right_drag(ClickRecord* click, uint32_t) {
    uint32_t value;
    if (throttle_setting(click, kRightArea, value)) send_event(event::engine2_throttle_set, value);
    return 0;
}

// Slot, left lever, right lever.
constinit kit::Chain chain{
    &throttle_levers_gauge,
    StaticImage{.header = {.bitmap = kSlot, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    Slider{.header = {.bitmap = kLeftLever, .x = 0, .y = 223, .image_flags = kDrawPlain},
           .x_scale = 1,
           .y_variable = {.token = token::engine1_throttle},
           .y_scale = kLeverTravel},
    Slider{.header = {.bitmap = kRightLever, .x = 43, .y = 223, .image_flags = kDrawPlain},
           .x_scale = 1,
           .y_variable = {.token = token::engine2_throttle},
           .y_scale = kLeverTravel},
};

constinit MouseArea mouse_areas[] = {
    kit::parent(kHelpThrottles),
    kit::parent(kHelpLeverSlot, {4, 47, 102, 292}),
    kit::child({0, 0, 35, 292}, kCursorPush, kClickLeftDrag, throttle_left_drag),
    kit::child({35, 0, 12, 292}, kCursorPush, kClickLeftDrag, throttle_both_drag),
    kit::child({47, 0, 55, 292}, kCursorPush, kClickLeftDrag, throttle_right_drag),
    kit::end_parent(),
    kit::end_parent(),
    kit::end(),
};

}  // namespace

constinit Gauge throttle_levers_gauge = {.version = kGaugeHeaderVersion,
                                         .name = "Throttle_Levers",
                                         .elements = chain.root(),
                                         .width_mm = 100,
                                         .mouse_areas = mouse_areas,
                                         .callback = throttle_gauge_callback};
