// "Homing_Indicator": a compass card turned by the heading, a heading
// marker set with a knob, the NAV1 and NAV2 bearing pointers, a four-drum
// distance counter and three striped flags. The counter shows the DME the
// host has selected; its flag keeps that selection in step with the
// navigation source (ILS: NAV1, TACAN: NAV2) by sending key events.
#include "controls/nav_source.h"
#include "core/counter_drum.h"
#include "core/gauges.h"
#include "core/whole_degrees.h"
#include "host_numbers.h"
#include "radios/radio_head.h"
#include "records.h"
#include "services.h"

namespace {

using namespace tervalin;

constexpr VariableToken kNav1Bearing = 550;  // degrees, 0 straight up
constexpr VariableToken kNav2Bearing = 59;
constexpr VariableToken kNav1Signal = 49;
constexpr VariableToken kNav2Signal = 58;
constexpr VariableToken kSelectedDmeDistance = 372;
constexpr VariableToken kNav1DmeDistance = 32;  // negative without a DME
constexpr VariableToken kNav2DmeDistance = 36;
constexpr VariableToken kSupplyVoltage = 755;

constexpr uint32_t kFace = 1040;
constexpr uint32_t kCard = 1050;  // mask 1051
constexpr uint32_t kKnob = 1060;
constexpr uint32_t kMarker = 1070;
constexpr uint32_t kNav1Pointer = 1080;
constexpr uint32_t kNav2Pointer = 1090;
constexpr uint32_t kSideFlag = 1100;
constexpr uint32_t kCounterFlag = 1110;
constexpr uint32_t kDrumStrip = 1120;  // window 1121
constexpr uint32_t kCover = 1130;

constexpr uint32_t kFailureHeadingGyro = 11;
constexpr uint32_t kFailureDistanceReceiver = 16;

// The host's own marking of the heading knob's needle.
constexpr uint32_t kKnobSpecialFlags = 2;

constexpr uint32_t kHelpHoming = 43867;       // 0xAB5B
constexpr uint32_t kHelpHeadingKnob = 43827;  // 0xAB33
constexpr uint32_t kHelpCounter = 42756;      // 0xA704

constexpr uint32_t kNoBearing = 0x80;  // status bit: the receiver gives no bearing
constexpr double kParked = 90;         // three o'clock
constexpr double kWeakSignal = 256;
constexpr double kLowVoltage = 20;
constexpr double kDrawn = 0, kNotDrawn = -1;

// ---------------------------------------------------------------------------
// Value callbacks

double bearing_pointer(Element* element, const RadioHead& head, VariableToken status_token) {
    const ModuleVariable status = lookup(status_token);
    if (!head.powered) return kParked;
    if (variable_code(status) & kNoBearing) return kParked;
    return element_as<Needle>(element)->variable.value;
}

double nav1_bearing_pointer(Element* element) {
    return bearing_pointer(element, nav1_head, token::nav1_status);
}

double nav2_bearing_pointer(Element* element) {
    return bearing_pointer(element, nav2_head, token::nav2_status);
}

// The marker's angle from the top: selected heading less heading, not
// wrapped (-340 points as 20 does).
double heading_marker_angle(Element* element) {
    const ModuleVariable heading = lookup(token::heading);
    return element_as<Needle>(element)->variable.value - heading.value;
}

// Shared by the three flags.
bool instrument_failed() {
    const ModuleVariable second = lookup(token::second_failure_indication);
    const ModuleVariable voltage = lookup(kSupplyVoltage);
    const ModuleVariable third = lookup(token::third_failure_indication);
    return variable_code(second) != 0 || voltage.value < kLowVoltage || variable_code(third) != 0;
}

// Left window. While the GPS drives the navigation the flag stays hidden.
double homing_nav1_flag(Element* element) {
    if (instrument_failed()) return kDrawn;
    double result = kNotDrawn;
    if (lookup(token::nav_gps_selection).value == 0) {
        if (element_as<Icon>(element)->variable.value < kWeakSignal) result = kDrawn;
        if (!nav1_head.powered) result = kDrawn;
    }
    return result;
}

// Right window; the GPS switch does not act on this side.
double homing_nav2_flag(Element* element) {
    if (instrument_failed()) return kDrawn;
    double result = kNotDrawn;
    if (element_as<Icon>(element)->variable.value < kWeakSignal) result = kDrawn;
    if (!nav2_head.powered) result = kDrawn;
    return result;
}

// The receiver that feeds the counter, by navigation source.
struct DmeSource {
    const RadioHead& head;
    uint32_t other_dme;  // the host's selection that must be switched over
    KeyEvent select;     // the event that selects this receiver's DME
    VariableToken distance;
    bool gps_hides_flag;
};

constexpr DmeSource ils_dme{.head = nav1_head,
                            .other_dme = 2,
                            .select = event::select_dme1,
                            .distance = kNav1DmeDistance,
                            .gps_hides_flag = true};
constexpr DmeSource tacan_dme{.head = nav2_head,
                              .other_dme = 1,
                              .select = event::select_dme2,
                              .distance = kNav2DmeDistance,
                              .gps_hides_flag = false};

const DmeSource& dme_source() {
    return ils_selected ? ils_dme : tacan_dme;
}

// Drawn while the source's receiver has no distance or its head is off.
// Sends the DME selection on every update until the host has followed.
double homing_counter_flag(Element*) {
    if (instrument_failed()) return kDrawn;
    const DmeSource& source = dme_source();
    if (variable_code(lookup(token::selected_dme)) == source.other_dme) send_event(source.select);
    if (source.gps_hides_flag && lookup(token::nav_gps_selection).value != 0) return kNotDrawn;
    double result = kNotDrawn;
    if (lookup(source.distance).value < 0) result = kDrawn;
    if (!source.head.powered) result = kDrawn;
    return result;
}

// ---------------------------------------------------------------------------
// Mouse callbacks: the knob's halves step the selected heading, up through
// 360 to 1 and down through 0 to 359.

int32_t heading_marker_up(ClickRecord*, uint32_t) {
    int32_t v = whole_degrees(lookup(token::selected_heading).value);
    v = v >= 360 ? 1 : v + 1;
    send_event(event::set_selected_heading, static_cast<uint32_t>(v));
    return 0;
}

int32_t heading_marker_down(ClickRecord*, uint32_t) {
    int32_t v = whole_degrees(lookup(token::selected_heading).value);
    v = v <= 0 ? 359 : v - 1;
    send_event(event::set_selected_heading, static_cast<uint32_t>(v));
    return 0;
}

// ---------------------------------------------------------------------------
// Records

// The card and the marker.
FailureBinding heading_failures[] = {
    {.key = failure::electrical, .action = kFailureActionFreeze},
    {.key = kFailureHeadingGyro, .action = kFailureActionFreeze},
    {},
};
FailureBinding drum_failures[] = {
    {.key = failure::avionics, .action = kFailureActionHide},
    {.key = kFailureDistanceReceiver, .action = kFailureActionHide},
    {.key = failure::nav1_receiver, .action = kFailureActionNone},
    {.key = failure::nav2_receiver, .action = kFailureActionNone},
    {},
};
FailureBinding nav2_pointer_failures[] = {
    {.key = failure::electrical, .action = kFailureActionFreeze},
    {.key = failure::nav2_receiver, .action = kFailureActionNone},
    {.key = failure::avionics, .action = kFailureActionNone},
    {},
};
FailureBinding nav1_pointer_failures[] = {
    {.key = failure::electrical, .action = kFailureActionFreeze},
    {.key = failure::nav1_receiver, .action = kFailureActionNone},
    {.key = failure::avionics, .action = kFailureActionNone},
    {},
};

// Pointers and marker alike: 0 straight up, 180 straight down, clockwise.
CalibrationPoint pointer_table[] = {
    {.x = 150, .y = 50, .value = 0},
    {.x = 150, .y = 250, .value = 180},
};
// The knob turns once per 60 degrees of selected heading.
CalibrationPoint knob_table[] = {
    {.x = 268, .y = 257, .value = 0},
    {.x = 268, .y = 297, .value = 30},
};

// A counter drum at x: place value and roll span in the x range, 0 to the
// period in the y range (digit k at k tenths of the period).
constexpr MovingImage counter_drum(int32_t x, double place, double roll_span, double period) {
    return {.header = {.bitmap = kDrumStrip, .x = x, .y = 92, .failures = drum_failures, .image_flags = kDrawLitMoving},
            .x_min = place,
            .x_max = roll_span,
            .y_variable = {.token = kSelectedDmeDistance},
            .y_min = 0,
            .y_max = period,
            .y_callback = counter_drum_value};
}

// The chain, root first: face, card, tenths, units, tens and hundreds
// drums, counter flag, right and left flags, NAV2 and NAV1 pointers,
// marker, cover, knob.
constinit kit::Chain chain{
    &homing_indicator_gauge,
    StaticImage{.header = {.bitmap = kFace, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    Sprite{.header = {.bitmap = kCard,
                      .x = 20,
                      .y = 20,
                      .pivot_x = 150,
                      .pivot_y = 150,
                      .failures = heading_failures,
                      .image_flags = kDrawLitMoving},
           .x_scale = 1,
           .y_scale = 1,
           .rotation_variable = {.token = token::heading},
           .rotation_scale = 1,
           .texture_scale_x = 1.0f,
           .texture_scale_y = 1.0f},
    counter_drum(170, 0.1, 0.01, 1),
    counter_drum(150, 1, 0.01, 10),
    counter_drum(131, 10, 0.01, 100),
    counter_drum(112, 100, 1, 1000),
    Icon{.header = {.bitmap = kCounterFlag, .x = 111, .y = 97, .image_flags = kDrawLit},
         .variable = {.token = kNav1Signal},
         .scale = 1,
         .image_count = 1,
         .callback = homing_counter_flag},
    Icon{.header = {.bitmap = kSideFlag, .x = 186, .y = 137, .image_flags = kDrawLit},
         .variable = {.token = kNav2Signal},
         .scale = 1,
         .image_count = 1,
         .callback = homing_nav2_flag},
    Icon{.header = {.bitmap = kSideFlag, .x = 81, .y = 137, .image_flags = kDrawLit},
         .variable = {.token = kNav1Signal},
         .scale = 1,
         .image_count = 1,
         .callback = homing_nav1_flag},
    Needle{.header = {.bitmap = kNav2Pointer,
                      .x = 150,
                      .y = 150,
                      .pivot_x = 105,
                      .pivot_y = 17,
                      .failures = nav2_pointer_failures,
                      .image_flags = kDrawLitMoving},
           .variable = {.token = kNav2Bearing},
           .table = pointer_table,
           .table_count = kit::count(pointer_table),
           .callback = nav2_bearing_pointer},
    Needle{.header = {.bitmap = kNav1Pointer,
                      .x = 150,
                      .y = 150,
                      .pivot_x = 105,
                      .pivot_y = 10,
                      .failures = nav1_pointer_failures,
                      .image_flags = kDrawLitMoving},
           .variable = {.token = kNav1Bearing},
           .table = pointer_table,
           .table_count = kit::count(pointer_table),
           .callback = nav1_bearing_pointer},
    Needle{.header = {.bitmap = kMarker,
                      .x = 150,
                      .y = 150,
                      .pivot_x = 0,
                      .pivot_y = 15,
                      .failures = heading_failures,
                      .image_flags = kDrawLitMoving},
           .variable = {.token = token::selected_heading},
           .table = pointer_table,
           .table_count = kit::count(pointer_table),
           .callback = heading_marker_angle},
    StaticImage{.header = {.bitmap = kCover, .x = 0, .y = 0, .image_flags = kDrawMoving}},
    Needle{.header = {.bitmap = kKnob,
                      .x = 268,
                      .y = 277,
                      .pivot_x = 23,
                      .pivot_y = 23,
                      .image_flags = kDrawMoving,
                      .special_flags = kKnobSpecialFlags},
           .variable = {.token = token::selected_heading},
           .table = knob_table,
           .table_count = kit::count(knob_table)},
};

constinit MouseArea mouse_areas[] = {
    kit::parent(kHelpHoming),
    kit::parent(kHelpHeadingKnob, {245, 254, 46, 46}),
    kit::child({0, 0, 23, 46}, kCursorDown, kClickLeftRepeat, heading_marker_down),
    kit::child({23, 0, 23, 46}, kCursorUp, kClickLeftRepeat, heading_marker_up),
    kit::end_parent(),
    kit::parent(kHelpCounter, {112, 92, 78, 19}),
    kit::end_parent(),
    kit::end_parent(),
    kit::end(),
};

}  // namespace

Gauge homing_indicator_gauge = {.version = kGaugeHeaderVersion,
                                .name = "Homing_Indicator",
                                .elements = chain.root(),
                                .width_mm = 120,
                                .mouse_areas = mouse_areas};
