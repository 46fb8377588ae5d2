// "Accelerometer": the g-meter. A main needle shows the normal acceleration;
// two memory needles show the lowest and the highest value their needles
// have seen since load or the last press of the RAPPEL button. The memories
// belong to the module, so every copy of the gauge shows the same pair and
// a reset on one resets them for all.
#include <cmath>

#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"

namespace {

constexpr uint32_t kDial = 2280;          // 260 x 260
constexpr uint32_t kNeedle = 2290;        // 148 x 30
constexpr uint32_t kMemoryNeedle = 2300;  // 142 x 30, both memories
constexpr uint32_t kCover = 2310;         // 260 x 260, bezel and RAPPEL button

constexpr uint32_t kHelpAccelerometer = 42268;  // 0xA51C
constexpr uint32_t kHelpReset = 42279;          // 0xA527

constexpr kit::Box kResetButton = {.x = 2, .y = 210, .width = 50, .height = 50};
constexpr kit::Box kResetPush = {.x = 0, .y = 0, .width = 50, .height = 50};

// The memories, shared by every copy of the gauge, kept until unload.
double accel_min = 0.0;
double accel_max = 0.0;

// A memory moves only outwards; a value that does not compare leaves it.
double accel_min_needle(Element* element) {
    const double v = element_as<Needle>(element)->variable.value;
    if (v < accel_min) accel_min = v;
    return accel_min;
}

double accel_max_needle(Element* element) {
    const double v = element_as<Needle>(element)->variable.value;
    if (v > accel_max) accel_max = v;
    return accel_max;
}

// Both memories take the present value; held, the button resets them on
// every repeat. An unreadable value keeps the memories: stored, it would
// stop them from ever moving again.
int32_t accel_memory_reset(ClickRecord*, uint32_t) {
    const double v = lookup(token::normal_acceleration).value;
    if (!std::isnan(v)) {
        accel_min = v;
        accel_max = v;
    }
    return 0;
}

// 22.5 degrees per g, 0 g a little below nine o'clock, clockwise over the
// top to +10 g a little below three o'clock; the repeated end points are
// the stops at -5 g and +10 g.
CalibrationPoint accel_table[] = {
    {.x = 201, .y = 201, .value = -6240},
    {.x = 201, .y = 201, .value = -3120},
    {.x = 44, .y = 167, .value = 0},
    {.x = 223, .y = 169, .value = 6240},
    {.x = 223, .y = 169, .value = 12480},
};

FailureBinding needle_failures[] = {
    {.key = failure::listed_two, .action = kFailureActionNone},
    {.key = failure::electrical, .action = kFailureActionZero},
    {},
};

constexpr Needle needle(uint32_t bitmap, int32_t pivot_x, ValueCallback callback) {
    return {.header = {.bitmap = bitmap,
                       .x = 131,
                       .y = 131,
                       .pivot_x = pivot_x,
                       .pivot_y = 15,
                       .failures = needle_failures,
                       .image_flags = kDrawLitMoving},
            .variable = {.token = token::normal_acceleration},
            .table = accel_table,
            .table_count = kit::count(accel_table),
            .callback = callback};
}

// The chain, root first: dial, main needle, minimum and maximum memory
// needles, cover.
constinit kit::Chain chain{
    &accelerometer_gauge,
    StaticImage{.header = {.bitmap = kDial, .x = 0, .y = 0, .image_flags = kDrawLit}},
    needle(kNeedle, 42, nullptr),
    needle(kMemoryNeedle, 43, accel_min_needle),
    needle(kMemoryNeedle, 43, accel_max_needle),
    StaticImage{.header = {.bitmap = kCover, .x = 0, .y = 0, .image_flags = kDrawPlain}},
};

constinit MouseArea mouse_areas[] = {
    kit::parent(kHelpAccelerometer),
    kit::parent(kHelpReset, kResetButton),
    kit::child(kResetPush, kCursorPush, kClickLeftRepeat, accel_memory_reset),
    kit::end_parent(),
    kit::end_parent(),
    kit::end(),
};

}  // namespace

constinit Gauge accelerometer_gauge = {.version = kGaugeHeaderVersion,
                                       .name = "Accelerometer",
                                       .elements = chain.root(),
                                       .width_mm = 100,
                                       .mouse_areas = mouse_areas};
