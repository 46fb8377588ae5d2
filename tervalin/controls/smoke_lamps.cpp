// The three smoke lamps, green, red and white: lit together while the
// host's smoke system runs, the same variable as "Smoke_Switch". Pure data:
// the variable's value picks the image (0 dark, 1 lit).
#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"

namespace {

constexpr uint32_t kLampImages = 2;  // dark, lit
constexpr uint32_t kWidthMm = 20;

// The red lamp goes dark without avionics or electrical power.
FailureBinding red_lamp_failures[] = {
    {.key = failure::avionics, .action = kFailureActionZero},
    {.key = failure::electrical, .action = kFailureActionZero},
    {},
};

struct SmokeLampRow {
    Gauge* gauge;
    const char* name;
    uint32_t bitmap;  // 30 x 30, dark; lit is the next id
    FailureBinding* failures;
};

// In gauge-table order.
constexpr SmokeLampRow smoke_lamps[] = {
    {.gauge = &smoke_light_green_gauge, .name = "Smoke_Light_Green", .bitmap = 2250, .failures = nullptr},
    {.gauge = &smoke_light_red_gauge, .name = "Smoke_Light_Red", .bitmap = 2260, .failures = red_lamp_failures},
    {.gauge = &smoke_light_white_gauge, .name = "Smoke_Light_White", .bitmap = 2270, .failures = nullptr},
};

template <size_t I>
struct SmokeLamp {
    static constexpr const SmokeLampRow& row = smoke_lamps[I];
    // Dark lamp, then the lamp that lights over it.
    static constinit inline kit::Chain chain{
        row.gauge,
        StaticImage{.header = {.bitmap = row.bitmap, .x = 0, .y = 0, .image_flags = kDrawPlain}},
        Icon{.header = {.bitmap = row.bitmap, .x = 0, .y = 0, .failures = row.failures, .image_flags = kDrawLamp},
             .variable = {.token = token::smoke_system},
             .scale = 1,
             .image_count = kLampImages},
    };
    // One whole-gauge parent, with no tooltip.
    static constinit inline auto mouse_areas = kit::tooltip(0);
    static constexpr Gauge gauge() {
        return {.version = kGaugeHeaderVersion,
                .name = row.name,
                .elements = chain.root(),
                .width_mm = kWidthMm,
                .mouse_areas = mouse_areas.areas};
    }
};

}  // namespace

constinit Gauge smoke_light_green_gauge = SmokeLamp<0>::gauge();
constinit Gauge smoke_light_red_gauge = SmokeLamp<1>::gauge();
constinit Gauge smoke_light_white_gauge = SmokeLamp<2>::gauge();
