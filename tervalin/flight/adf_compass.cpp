// "ADF_Indicator" and "Whiskey_Compass": the radio magnetic indicator of the
// ADF receiver and the standby magnetic compass. Both are driven by host
// variables alone: no state, no gauge callback, nothing to click.
#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"

namespace {

constexpr VariableToken kAdfBearing = 39;      // degrees, 0 straight up
constexpr VariableToken kCompassHeading = 83;  // degrees, magnetic
constexpr VariableToken kHeading = 84;         // degrees

constexpr uint32_t kFailureAdfReceiver = 5;
constexpr uint32_t kFailureHeadingGyro = 11;
constexpr uint32_t kFailureMagneticCompass = 12;
constexpr uint32_t kFailureNav1Receiver = 14;

constexpr uint32_t kHelpWhiskeyCompass = 43895;  // 0xAB77

// ---------------------------------------------------------------------------
// ADF_Indicator

// Both pointers show the bearing as it comes.
double adf_pointer(Element* element) {
    return element_as<Needle>(element)->variable.value;
}

// Card and pointers freeze without power; the receiver and gyro failures
// are listed but change nothing here.
FailureBinding adf_card_failures[] = {
    {.key = failure::electrical, .action = kFailureActionFreeze},
    {.key = kFailureHeadingGyro, .action = kFailureActionNone},
    {},
};
FailureBinding adf_pointer_failures[] = {
    {.key = failure::electrical, .action = kFailureActionFreeze},
    {.key = kFailureAdfReceiver, .action = kFailureActionNone},
    {.key = kFailureNav1Receiver, .action = kFailureActionNone},
    {.key = failure::avionics, .action = kFailureActionNone},
    {},
};

// Both pointers: 0 straight up, 180 straight down, clockwise as the
// bearing grows.
CalibrationPoint adf_pointer_table[] = {
    {.x = 150, .y = 50, .value = 0},
    {.x = 150, .y = 250, .value = 180},
};

// The chain, root first: face, card, broad pointer, thin pointer, cover.
constinit kit::Chain adf_chain{
    &adf_indicator_gauge,
    StaticImage{.header = {.bitmap = 3210, .x = 0, .y = 0, .image_flags = kDrawLit}},
    Sprite{.header = {.bitmap = 3220,
                      .x = 25,
                      .y = 25,
                      .pivot_x = 150,
                      .pivot_y = 150,
                      .failures = adf_card_failures,
                      .image_flags = kDrawLitMoving},
           .x_scale = 1,
           .y_scale = 1,
           .rotation_variable = {.token = kHeading},
           .rotation_scale = 1,
           .texture_scale_x = 1.0f,
           .texture_scale_y = 1.0f},
    Needle{.header = {.bitmap = 3240,
                      .x = 150,
                      .y = 150,
                      .pivot_x = 100,
                      .pivot_y = 15,
                      .failures = adf_pointer_failures,
                      .image_flags = kDrawLitMoving},
           .variable = {.token = kAdfBearing},
           .table = adf_pointer_table,
           .table_count = kit::count(adf_pointer_table),
           .callback = adf_pointer},
    Needle{.header = {.bitmap = 3230,
                      .x = 150,
                      .y = 150,
                      .pivot_x = 100,
                      .pivot_y = 7,
                      .failures = adf_pointer_failures,
                      .image_flags = kDrawLitMoving},
           .variable = {.token = kAdfBearing},
           .table = adf_pointer_table,
           .table_count = kit::count(adf_pointer_table),
           .callback = adf_pointer},
    StaticImage{.header = {.bitmap = 3250, .x = 0, .y = 0, .image_flags = kDrawPlain}},
};

// ---------------------------------------------------------------------------
// Whiskey_Compass

FailureBinding compass_strip_failures[] = {
    {.key = kFailureMagneticCompass, .action = kFailureActionNone},
    {},
};

// The chain, root first: housing, card strip. The strip is printed in
// reverse, so x runs from 360 at its left end to 0 at its right; it is as
// tall as its window, so the y axis never moves it.
constinit kit::Chain compass_chain{
    &whiskey_compass_gauge,
    StaticImage{.header = {.bitmap = 2430, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    MovingImage{
        .header = {.bitmap = 2440, .x = 20, .y = 50, .failures = compass_strip_failures, .image_flags = kDrawLitMoving},
        .x_variable = {.token = kCompassHeading},
        .x_min = 360,
        .x_max = 0,
        .y_min = 360,
        .y_max = 360},
};

constinit auto compass_mouse_areas = kit::tooltip(kHelpWhiskeyCompass);

}  // namespace

// No mouse list at all: the indicator has neither a tooltip nor a click area.
Gauge adf_indicator_gauge = {.version = kGaugeHeaderVersion,
                             .name = "ADF_Indicator",
                             .elements = adf_chain.root(),
                             .width_mm = 100,
                             .mouse_areas = nullptr};

Gauge whiskey_compass_gauge = {.version = kGaugeHeaderVersion,
                               .name = "Whiskey_Compass",
                               .elements = compass_chain.root(),
                               .width_mm = 100,
                               .mouse_areas = compass_mouse_areas.areas};
