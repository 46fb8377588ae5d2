// "Gear_Lever": the landing-gear lever in its slot. It shows "down" only
// when all three legs are down; its two halves send the host's gear up and
// gear down events themselves.
#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"

namespace {

constexpr uint32_t kSlot = 2450;   // 61 x 185
constexpr uint32_t kLever = 2460;  // 2460 up, red knob at the top; 2461 down
constexpr uint32_t kLeverImages = 2;
constexpr double kLegDown = 16300;          // and above
constexpr uint32_t kHelpGearLever = 43824;  // 0xAB30

double gear_lever_value(Element*) {
    const double left = lookup(token::left_gear).value;
    const double nose = lookup(token::nose_gear).value;
    const double right = lookup(token::right_gear).value;
    return left >= kLegDown && nose >= kLegDown && right >= kLegDown ? 1 : 0;
}

// Slot, lever.
constinit kit::Chain chain{
    &gear_lever_gauge,
    StaticImage{.header = {.bitmap = kSlot, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    Icon{.header = {.bitmap = kLever, .x = 0, .y = 0, .image_flags = kDrawPlain},
         .variable = {.token = token::gear_handle},
         .scale = 1,
         .image_count = kLeverImages,
         .callback = gear_lever_value},
};

// Upper half up, lower half down.
constinit auto mouse_areas =
    kit::one_group(kHelpGearLever, kit::child_event({0, 0, 61, 92}, kCursorDown, kClickLeftRepeat, event::gear_up),
                   kit::child_event({0, 92, 61, 92}, kCursorUp, kClickLeftRepeat, event::gear_down));

}  // namespace

constinit Gauge gear_lever_gauge = {.version = kGaugeHeaderVersion,
                                    .name = "Gear_Lever",
                                    .elements = chain.root(),
                                    .width_mm = 40,
                                    .mouse_areas = mouse_areas.areas};
