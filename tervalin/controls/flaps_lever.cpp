// "Flaps_Lever": the flap handle in its quadrant, R at the top, 1/2 in the
// middle, S at the bottom, following the host's handle position; its two
// areas step the flaps a detent in or out.
#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"

namespace {

constexpr uint32_t kQuadrant = 3260;  // 73 x 112
constexpr uint32_t kHandle = 3270;    // 3270 at R, 3271 at 1/2, 3272 at S
constexpr uint32_t kHandleImages = 3;
constexpr uint32_t kHelpFlapsLever = 43901;  // 0xAB7D

// Handle positions between the bands show R.
constexpr double kUpBelow = 500;
constexpr double kHalfAbove = 4000, kHalfBelow = 12000;
constexpr double kFullAbove = 16000;

double flaps_lever_value(Element* element) {
    const double v = element_as<Icon>(element)->variable.value;
    if (v < kUpBelow) return 0;
    if (v > kHalfAbove && v < kHalfBelow) return 1;
    if (v > kFullAbove) return 2;
    return 0;
}

// Quadrant, handle.
constinit kit::Chain chain{
    &flaps_lever_gauge,
    StaticImage{.header = {.bitmap = kQuadrant, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    Icon{.header = {.bitmap = kHandle, .x = 17, .y = 30, .image_flags = kDrawPlain},
         .variable = {.token = token::flaps_handle},
         .scale = 1,
         .image_count = kHandleImages,
         .callback = flaps_lever_value},
};

// Upper area a detent in, lower area a detent out.
constinit auto mouse_areas = kit::one_group(
    kHelpFlapsLever, kit::child_event({12, 14, 41, 45}, kCursorDown, kClickLeftRepeat, event::flaps_step_up),
    kit::child_event({12, 59, 41, 45}, kCursorUp, kClickLeftRepeat, event::flaps_step_down));

}  // namespace

constinit Gauge flaps_lever_gauge = {.version = kGaugeHeaderVersion,
                                     .name = "Flaps_Lever",
                                     .elements = chain.root(),
                                     .width_mm = 40,
                                     .mouse_areas = mouse_areas.areas};
