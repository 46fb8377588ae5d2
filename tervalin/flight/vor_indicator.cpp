// "VOR1": the course indicator. For the receiver the navigation source
// picks (ILS: NAV1, TACAN: NAV2) it shows the course and glideslope bars
// through a first-order lag, the TO/FROM window, two OFF flags and the
// course-angle pointer; a flashing lamp, the course card and a SET knob
// that steps the selected course of both receivers together.
#include <cmath>

#include "controls/nav_source.h"
#include "core/gauges.h"
#include "core/whole_degrees.h"
#include "host_numbers.h"
#include "radios/radio_head.h"
#include "records.h"
#include "services.h"

namespace {

using namespace tervalin;

constexpr VariableToken kNav1Glideslope = 44;  // positive while received
constexpr VariableToken kNav2Glideslope = 53;
constexpr VariableToken kNav1CourseDeviation = 40;
constexpr VariableToken kNav2CourseDeviation = 50;
constexpr VariableToken kNav1GlideslopeDeviation = 41;
constexpr VariableToken kNav2GlideslopeDeviation = 882;
constexpr VariableToken kCardRotation = 854;
constexpr VariableToken kLampInput = 354;

constexpr uint32_t kFace = 3000;
constexpr uint32_t kKnob = 3010;
constexpr uint32_t kLamp = 3020;
constexpr uint32_t kBezel = 3030;
constexpr uint32_t kCourseBar = 3040;
constexpr uint32_t kCard = 3050;  // mask 3051
constexpr uint32_t kCardRing = 3060;
constexpr uint32_t kCourseFlag = 3070;
constexpr uint32_t kGlideslopeFlag = 3080;
constexpr uint32_t kPointer = 3090;
constexpr uint32_t kGlideslopeBar = 3100;
constexpr uint32_t kToFrom = 3380;  // blank, TO, FROM

constexpr uint32_t kHelpVor = 43890;   // 0xAB72
constexpr uint32_t kHelpLamp = 43856;  // 0xAB50
constexpr uint32_t kHelpKnob = 43891;  // 0xAB73

constexpr double kBarPixelsPerUnit = 0.3622;
constexpr double kParked = 90;  // three o'clock
constexpr double kDrawn = 0, kNotDrawn = -1;

// The bars' lag: each update keeps e^(-1/3) of the old value.
constexpr double kLagKeep = 0.7165313105737893;
constexpr double kLagTake = 0.28346868942621073;

// The lamp flashes with this period, lit in the later half.
constexpr double kLampPeriod = 0.51;
constexpr double kLampDarkUntil = 0.255;

// Module state: the lagged deviations the bars show, 0 at load, shared by
// every copy of the gauge.
double vor_course_smoothed = 0.0;
double vor_glideslope_smoothed = 0.0;

// ---------------------------------------------------------------------------
// The receiver the gauge shows

struct Receiver {
    const RadioHead& head;
    VariableToken to_from;
    VariableToken glideslope;
    VariableToken course;
    VariableToken course_deviation;
    VariableToken glideslope_deviation;
};

constexpr Receiver nav1_receiver{.head = nav1_head,
                                 .to_from = token::nav1_to_from,
                                 .glideslope = kNav1Glideslope,
                                 .course = token::nav1_course,
                                 .course_deviation = kNav1CourseDeviation,
                                 .glideslope_deviation = kNav1GlideslopeDeviation};
constexpr Receiver nav2_receiver{.head = nav2_head,
                                 .to_from = token::nav2_to_from,
                                 .glideslope = kNav2Glideslope,
                                 .course = token::nav2_course,
                                 .course_deviation = kNav2CourseDeviation,
                                 .glideslope_deviation = kNav2GlideslopeDeviation};

const Receiver& selected_receiver() {
    return ils_selected ? nav1_receiver : nav2_receiver;
}

// ---------------------------------------------------------------------------
// Value callbacks

double vor_course_flag(Element*) {
    const Receiver& r = selected_receiver();
    if (!r.head.powered) return kDrawn;
    return variable_code(lookup(r.to_from)) != 0 ? kNotDrawn : kDrawn;
}

double vor_glideslope_flag(Element*) {
    const Receiver& r = selected_receiver();
    if (!r.head.powered) return kDrawn;
    return lookup(r.glideslope).value > 0 ? kNotDrawn : kDrawn;
}

// Image 0 blank, 1 TO, 2 FROM.
double vor_to_from(Element*) {
    const Receiver& r = selected_receiver();
    if (!r.head.powered) return 0;
    return variable_code(lookup(r.to_from));
}

// Heading less course, shown while within 45 degrees of the course or of
// its reciprocal, otherwise parked; the difference is not wrapped.
double vor_course_angle(Element*) {
    const Receiver& r = selected_receiver();
    const ModuleVariable heading = lookup(token::heading);
    if (!r.head.powered) return kParked;
    const ModuleVariable to_from = lookup(r.to_from);
    const ModuleVariable course = lookup(r.course);
    const double difference = heading.value - course.value;
    if (variable_code(to_from) == 0) return kParked;
    if ((difference > -135 && difference < -45) || (difference > 45 && difference < 135)) return kParked;
    return difference;
}

// One lag step towards the deviation; the bar centres at once while the
// head is off. A deviation that is not a finite number is skipped, so
// that the bar does not stay lost once the receiver reports again.
double lag_bar(double& smoothed, const RadioHead& head, VariableToken deviation_token) {
    if (!head.powered) {
        smoothed = 0.0;
        return smoothed;
    }
    const double deviation = lookup(deviation_token).value;
    if (std::isfinite(deviation)) smoothed = kLagKeep * smoothed + kLagTake * deviation;
    return smoothed;
}

double vor_course_bar(Element*) {
    const Receiver& r = selected_receiver();
    return lag_bar(vor_course_smoothed, r.head, r.course_deviation);
}

double vor_glideslope_bar(Element*) {
    const Receiver& r = selected_receiver();
    return lag_bar(vor_glideslope_smoothed, r.head, r.glideslope_deviation);
}

// Lit in the later half of each period while its input is positive and
// the heads of the selected source are on (NAV1's in either case).
double vor_lamp(Element* element) {
    const double phase = std::fmod(lookup(token::simulation_time).value, kLampPeriod);
    if (phase <= kLampDarkUntil) return kNotDrawn;
    if (element_as<Icon>(element)->variable.value <= 0) return kNotDrawn;
    if (!nav1_head.powered) return kNotDrawn;
    return selected_receiver().head.powered ? kDrawn : kNotDrawn;
}

// ---------------------------------------------------------------------------
// Mouse callbacks: the SET knob works from NAV1's course and sets both
// receivers, NAV2 first to that course, then both to the next.

void set_both_courses(int32_t from, int32_t to) {
    send_event(event::set_nav2_course, static_cast<uint32_t>(from));
    send_event(event::set_nav1_course, static_cast<uint32_t>(to));
    send_event(event::set_nav2_course, static_cast<uint32_t>(to));
}

int32_t vor_course_up(ClickRecord*, uint32_t) {
    const int32_t v = whole_degrees(lookup(token::nav1_course).value);
    set_both_courses(v, v >= 360 ? 1 : v + 1);
    return 0;
}

int32_t vor_course_down(ClickRecord*, uint32_t) {
    const int32_t v = whole_degrees(lookup(token::nav1_course).value);
    set_both_courses(v, v <= 0 ? 359 : v - 1);
    return 0;
}

// ---------------------------------------------------------------------------
// Records

FailureBinding face_failures[] = {
    {.key = failure::nav1_receiver, .action = kFailureActionNone},
    {},
};
// The flags, window, pointer and bars.
FailureBinding display_failures[] = {
    {.key = failure::nav1_receiver, .action = kFailureActionZero},
    {.key = failure::nav2_receiver, .action = kFailureActionZero},
    {.key = failure::avionics, .action = kFailureActionZero},
    {.key = failure::electrical, .action = kFailureActionFreeze},
    {},
};
FailureBinding lamp_failures[] = {
    {.key = failure::avionics, .action = kFailureActionHide},
    {},
};

CalibrationPoint pointer_table[] = {
    {.x = 164, .y = 67, .value = 0},
    {.x = 164, .y = 227, .value = 180},
};

// The chain, root first: face, course flag, glideslope flag, TO/FROM
// window, pointer, glideslope bar, course bar, card, ring, bezel, lamp,
// SET knob.
constinit kit::Chain chain{
    &vor1_gauge,
    StaticImage{.header = {.bitmap = kFace, .x = 0, .y = 0, .failures = face_failures, .image_flags = kDrawLit}},
    Icon{.header =
             {.bitmap = kCourseFlag, .x = 177, .y = 172, .failures = display_failures, .image_flags = kDrawLitMoving},
         .scale = 1,
         .image_count = 1,
         .callback = vor_course_flag},
    Icon{.header = {.bitmap = kGlideslopeFlag,
                    .x = 212,
                    .y = 106,
                    .failures = display_failures,
                    .image_flags = kDrawLitMoving},
         .scale = 1,
         .image_count = 1,
         .callback = vor_glideslope_flag},
    Icon{.header = {.bitmap = kToFrom, .x = 110, .y = 108, .failures = display_failures, .image_flags = kDrawLitMoving},
         .scale = 1,
         .image_count = 3,
         .callback = vor_to_from},
    Needle{.header = {.bitmap = kPointer,
                      .x = 164,
                      .y = 147,
                      .pivot_x = 23,
                      .pivot_y = 17,
                      .failures = display_failures,
                      .image_flags = kDrawLitMoving},
           .table = pointer_table,
           .table_count = kit::count(pointer_table),
           .callback = vor_course_angle},
    Slider{
        .header =
            {.bitmap = kGlideslopeBar, .x = 89, .y = 145, .failures = display_failures, .image_flags = kDrawLitMoving},
        .x_scale = 1,
        .y_scale = kBarPixelsPerUnit,
        .y_callback = vor_glideslope_bar},
    Slider{.header =
               {.bitmap = kCourseBar, .x = 162, .y = 71, .failures = display_failures, .image_flags = kDrawLitMoving},
           .x_scale = kBarPixelsPerUnit,
           .y_scale = 1,
           .x_callback = vor_course_bar},
    Sprite{.header = {.bitmap = kCard, .x = 34, .y = 17, .pivot_x = 164, .pivot_y = 147, .image_flags = kDrawLitMoving},
           .x_scale = 0,
           .y_scale = 0,
           .rotation_variable = {.token = kCardRotation},
           .rotation_scale = 1,
           .texture_scale_x = 1.0f,
           .texture_scale_y = 1.0f},
    StaticImage{.header = {.bitmap = kCardRing, .x = 34, .y = 17, .image_flags = kDrawLitMoving}},
    StaticImage{.header = {.bitmap = kBezel, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    Icon{.header = {.bitmap = kLamp, .x = 258, .y = 9, .failures = lamp_failures, .image_flags = kDrawLamp},
         .variable = {.token = kLampInput},
         .scale = 1,
         .image_count = 1,
         .callback = vor_lamp},
    Needle{.header = {.bitmap = kKnob, .x = 28, .y = 259, .pivot_x = 28, .pivot_y = 28, .image_flags = kDrawMoving},
           .variable = {.token = token::nav1_course}},
};

constinit MouseArea mouse_areas[] = {
    kit::parent(kHelpVor),
    kit::parent(kHelpLamp, {258, 9, 45, 45}),
    kit::end_parent(),
    kit::parent(kHelpKnob, {0, 231, 56, 56}),
    kit::child({0, 0, 28, 56}, kCursorDown, kClickLeftRepeat, vor_course_down),
    kit::child({28, 0, 28, 56}, kCursorUp, kClickLeftRepeat, vor_course_up),
    kit::end_parent(),
    kit::end_parent(),
    kit::end(),
};

}  // namespace

Gauge vor1_gauge = {.version = kGaugeHeaderVersion,
                    .name = "VOR1",
                    .elements = chain.root(),
                    .width_mm = 100,
                    .mouse_areas = mouse_areas};
