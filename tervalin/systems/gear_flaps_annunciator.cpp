// "Gear_Flaps_Annunciator": the flap position over a wing profile, the
// brake and speed-brake lamps, the red gear-in-transit lamp and three green
// gear-down arrows. Positions are on the host's 0 ... 16383 scale (16383
// fully extended).
#include <cmath>

#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"

namespace {

constexpr VariableToken kLeftBrake = 320;
constexpr VariableToken kRightBrake = 321;
constexpr VariableToken kSpeedBrake = 326;

constexpr double kGearDown = 16300;
constexpr double kGearUp = 50;
constexpr double kFlashPeriod = 0.51;  // seconds, lit the second half
constexpr double kBrakeOn = 500;
constexpr double kSpeedBrakeOut = 100;
constexpr double kFlapFollow = 0.125;  // of the difference, per update

double flap_smoothed = 0;

double number_of(Element* element) {
    return element_as<Icon>(element)->variable.value;
}

double gear_down_lamp_value(Element* element) {
    return number_of(element) > kGearDown ? 1.0 : 0.0;
}

// Flashes while the gear is neither fully down nor fully up.
double gear_transit_lamp_value(Element*) {
    const double t = lookup(token::simulation_time).value;
    const double left = lookup(token::left_gear).value;
    const double nose = lookup(token::nose_gear).value;
    const double right = lookup(token::right_gear).value;
    const double flash = std::fmod(t, kFlashPeriod) > kFlashPeriod / 2 ? 1.0 : 0.0;
    if (left > kGearDown && nose > kGearDown && right > kGearDown) return 0.0;
    if (left < kGearUp && nose < kGearUp && right < kGearUp) return 0.0;
    return flash;
}

double brake_lamp_value(Element*) {
    return lookup(kLeftBrake).value > kBrakeOn || lookup(kRightBrake).value > kBrakeOn ? 1.0 : 0.0;
}

double speed_brake_lamp_value(Element* element) {
    return number_of(element) > kSpeedBrakeOut ? 1.0 : 0.0;
}

// A first-order lag from 0 at load. A position that is not a number is
// passed over: taken in, it would stay in the lag for good.
double flap_needle_value(Element* element) {
    const double flaps = element_as<Needle>(element)->variable.value;
    if (std::isfinite(flaps)) flap_smoothed = kFlapFollow * flaps + (1 - kFlapFollow) * flap_smoothed;
    return flap_smoothed;
}

constexpr uint32_t kPlate = 2320;           // 117 x 93
constexpr uint32_t kNoseArrow = 2330;       // 17 x 15: unlit, lit
constexpr uint32_t kMainArrow = 2340;       // 17 x 20: unlit, lit
constexpr uint32_t kTransitLamp = 2350;     // 20 x 9: unlit, lit
constexpr uint32_t kSpeedBrakeLamp = 2360;  // 21 x 8: unlit, lit
constexpr uint32_t kWing = 2370;            // 70 x 36
constexpr uint32_t kFlapPointer = 2380;     // 23 x 10
constexpr uint32_t kBrakeLamp = 2390;       // 21 x 8: unlit, lit

FailureBinding flap_failures[] = {
    {.key = failure::electrical, .action = kFailureActionNone},
    {},
};
FailureBinding lamp_failures[] = {
    {.key = failure::electrical, .action = kFailureActionHide},
    {},
};

CalibrationPoint flap_table[] = {
    {.x = 98, .y = 25, .value = 0},
    {.x = 95, .y = 39, .value = 8190},
    {.x = 81, .y = 41, .value = 16382},
};

constexpr Icon lamp(uint32_t bitmap, int32_t x, int32_t y, VariableToken token, ValueCallback callback) {
    return {.header = {.bitmap = bitmap, .x = x, .y = y, .failures = lamp_failures, .image_flags = kDrawLamp},
            .variable = {.token = token},
            .scale = 1,
            .image_count = 2,
            .callback = callback};
}

constinit kit::Chain chain{
    &gear_flaps_annunciator_gauge,
    StaticImage{.header = {.bitmap = kPlate, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    StaticImage{.header = {.bitmap = kWing, .x = 33, .y = 16, .image_flags = kDrawLit}},
    Needle{.header = {.bitmap = kFlapPointer,
                      .x = 78,
                      .y = 25,
                      .pivot_x = 5,
                      .pivot_y = 5,
                      .failures = flap_failures,
                      .image_flags = kDrawLitMoving},
           .variable = {.token = token::flaps_position},
           .table = flap_table,
           .table_count = kit::count(flap_table),
           .callback = flap_needle_value},
    lamp(kBrakeLamp, 6, 44, 0, brake_lamp_value),
    lamp(kSpeedBrakeLamp, 6, 32, kSpeedBrake, speed_brake_lamp_value),
    lamp(kTransitLamp, 56, 58, token::left_gear, gear_transit_lamp_value),
    lamp(kMainArrow, 80, 69, token::right_gear, gear_down_lamp_value),
    lamp(kNoseArrow, 57, 74, token::nose_gear, gear_down_lamp_value),
    lamp(kMainArrow, 34, 69, token::left_gear, gear_down_lamp_value),
};

constexpr uint32_t kHelpFlaps = 43812;   // 0xAB24
constexpr uint32_t kHelpGear = 43825;    // 0xAB31
constexpr uint32_t kHelpBrakes = 43788;  // 0xAB0C

// Tooltips only.
constinit MouseArea mouse_areas[] = {
    kit::parent(0),
    kit::parent(kHelpFlaps, {33, 0, 84, 54}),
    kit::end_parent(),
    kit::parent(kHelpGear, {33, 54, 84, 39}),
    kit::end_parent(),
    kit::parent(kHelpBrakes, {0, 0, 33, 93}),
    kit::end_parent(),
    kit::end_parent(),
    kit::end(),
};

}  // namespace

constinit Gauge gear_flaps_annunciator_gauge = {.version = kGaugeHeaderVersion,
                                                .name = "Gear_Flaps_Annunciator",
                                                .elements = chain.root(),
                                                .width_mm = 40,
                                                .mouse_areas = mouse_areas};
