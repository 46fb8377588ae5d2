// "Angle_Of_Attack" and "Vertical_Speed".
//
// The incidence indicator is a vertical tape: a white column rises in a
// window over a scale of 0 to 25 degrees, four indexer lights beside it
// mark their bands, and a striped flag shows while the bus has 20 volts or
// less. The light rows are the family of the gauge's band lights, one
// callback per row, in chain order.
//
// The vertical-speed dial is driven by the host's vertical speed through
// its table alone. Neither gauge keeps any state.
#include <cstddef>
#include <iterator>
#include <utility>

#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"

namespace {

// ---------------------------------------------------------------------------
// Angle_Of_Attack

constexpr uint32_t kAoaPlate = 4300;   // 87 x 282
constexpr uint32_t kAoaTape = 4310;    // strip 8 x 304, window 4311 8 x 152
constexpr uint32_t kAoaCover = 4320;   // 87 x 282
constexpr uint32_t kPowerFlag = 4330;  // 40 x 50

constexpr uint32_t kHelpAngleOfAttack = 41220;  // 0xA104

constexpr uint32_t kFailureAngleOfAttack = 18;

constexpr double kTapeMaximum = 0.43633;  // radians, the printed 25 degrees
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPowerFlagVolts = 20;

// An indexer light: lit from `lower` degrees, up to but not including
// `upper` where the band has one.
struct BandLightRow {
    uint32_t bitmap;  // 20 x 18, one image
    int32_t y;
    double lower;
    bool bounded;
    double upper;
};

constexpr int32_t kBandLightX = 36;

constexpr BandLightRow band_lights[] = {
    {.bitmap = 4380, .y = 117, .lower = 16, .bounded = false, .upper = 0},  // orange-red
    {.bitmap = 4370, .y = 143, .lower = 10, .bounded = true, .upper = 16},  // amber
    {.bitmap = 4350, .y = 169, .lower = 8, .bounded = true, .upper = 10},   // green
    {.bitmap = 4340, .y = 189, .lower = 6, .bounded = true, .upper = 8},    // blue
};

// 0 (lit) inside the band, -1 (not drawn) outside; the bands meet without
// gap or overlap, and an angle that does not compare lights nothing.
template <size_t I>
double aoa_band_light(Element* element) {
    constexpr const BandLightRow& band = band_lights[I];
    const double a = element_as<Icon>(element)->variable.value * kDegreesPerRadian;
    const bool in_band = a >= band.lower && (!band.bounded || a < band.upper);
    return in_band ? 0 : -1;
}

// Shown (0) at 20 volts or less, and for a voltage that does not compare.
double aoa_power_flag(Element* element) {
    const double volts = element_as<Icon>(element)->variable.value;
    return volts > kPowerFlagVolts ? -1 : 0;
}

FailureBinding tape_failures[] = {
    {.key = kFailureAngleOfAttack, .action = kFailureActionFreeze},
    {.key = failure::electrical, .action = kFailureActionZero},
    {},
};

template <size_t I>
constexpr Icon band_light() {
    return {
        .header = {.bitmap = band_lights[I].bitmap, .x = kBandLightX, .y = band_lights[I].y, .image_flags = kDrawLit},
        .variable = {.token = token::angle_of_attack},
        .scale = 1,
        .image_count = 1,
        .callback = aoa_band_light<I>};
}

// Plate, tape, the four lights from the top, power flag, cover.
template <size_t... I>
constexpr auto aoa_chain(std::index_sequence<I...>) {
    return kit::Chain{
        &angle_of_attack_gauge,
        StaticImage{.header = {.bitmap = kAoaPlate, .x = 0, .y = 0, .image_flags = kDrawLit}},
        MovingImage{
            .header = {.bitmap = kAoaTape, .x = 28, .y = 80, .failures = tape_failures, .image_flags = kDrawLitMoving},
            .x_min = 0,
            .x_max = 0,
            .y_variable = {.token = token::angle_of_attack},
            .y_min = 0,
            .y_max = kTapeMaximum},
        band_light<I>()...,
        Icon{.header = {.bitmap = kPowerFlag, .x = 19, .y = 153, .image_flags = kDrawLit},
             .variable = {.token = token::bus_voltage},
             .scale = 1,
             .image_count = 1,
             .callback = aoa_power_flag},
        StaticImage{.header = {.bitmap = kAoaCover, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    };
}

constinit auto aoa_elements = aoa_chain(std::make_index_sequence<std::size(band_lights)>{});
constinit auto aoa_mouse_areas = kit::tooltip(kHelpAngleOfAttack);

// ---------------------------------------------------------------------------
// Vertical_Speed

constexpr uint32_t kVsiDial = 2180;    // 300 x 300
constexpr uint32_t kVsiNeedle = 2190;  // 130 x 10
constexpr uint32_t kVsiCover = 2200;   // 300 x 300

constexpr uint32_t kHelpVerticalSpeed = 43894;  // 0xAB76

constexpr uint32_t kFailureVerticalSpeed = 19;

// Units of 1/256 m/s (1300.48 is 1000 ft/min). Zero at nine o'clock; 60
// degrees per 1000 ft/min up to 1000, then 15 degrees per 1000 up to the
// stops beyond 6000; the climb half mirrors the descent half.
CalibrationPoint vsi_table[] = {
    {.x = 239, .y = 239, .value = -8453.12},
    {.x = 239, .y = 239, .value = -7802.88},
    {.x = 89, .y = 258, .value = -1300.48},
    {.x = 30, .y = 151, .value = 0},
    {.x = 89, .y = 44, .value = 1300.48},
    {.x = 239, .y = 62, .value = 7802.88},
    {.x = 239, .y = 62, .value = 8453.12},
};

FailureBinding vsi_failures[] = {
    {.key = kFailureVerticalSpeed, .action = kFailureActionFreeze},
    {.key = failure::pitot_static, .action = kFailureActionZero},
    {},
};

// Dial, needle, cover.
constinit kit::Chain vsi_elements{
    &vertical_speed_gauge,
    StaticImage{.header = {.bitmap = kVsiDial, .x = 0, .y = 0, .image_flags = kDrawLit}},
    Needle{.header = {.bitmap = kVsiNeedle,
                      .x = 150,
                      .y = 151,
                      .pivot_x = 0,
                      .pivot_y = 5,
                      .failures = vsi_failures,
                      .image_flags = kDrawLitMoving},
           .variable = {.token = token::vertical_speed},
           .table = vsi_table,
           .table_count = kit::count(vsi_table)},
    StaticImage{.header = {.bitmap = kVsiCover, .x = 0, .y = 0, .image_flags = kDrawPlain}},
};

constinit auto vsi_mouse_areas = kit::tooltip(kHelpVerticalSpeed);

}  // namespace

constinit Gauge vertical_speed_gauge = {.version = kGaugeHeaderVersion,
                                        .name = "Vertical_Speed",
                                        .elements = vsi_elements.root(),
                                        .width_mm = 100,
                                        .mouse_areas = vsi_mouse_areas.areas};

constinit Gauge angle_of_attack_gauge = {.version = kGaugeHeaderVersion,
                                         .name = "Angle_Of_Attack",
                                         .elements = aoa_elements.root(),
                                         .width_mm = 100,
                                         .mouse_areas = aoa_mouse_areas.areas};
