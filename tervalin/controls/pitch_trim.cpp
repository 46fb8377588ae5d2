// "Pitch_Trim": the elevator-trim wheel, whose ribs turn through three
// pictures as the trim moves, and the trim pointer beside it. The upper and
// lower halves of the wheel step the trim in opposite directions.
#include <cmath>

#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"

namespace {

constexpr uint32_t kPanel = 4270;  // 61 x 132, PITCH TRIM and the wheel's slot
constexpr uint32_t kWheel = 4280;  // 4280, 4281, 4282: the ribs in three phases
constexpr uint32_t kWheelImages = 3;
constexpr uint32_t kPointer = 4290;                   // 8 x 7
constexpr double kPointerScale = 146.91225516174956;  // pixels per unit of trim
constexpr uint32_t kHelpPitchTrim = 43859;            // 0xAB53

// One rib every kRibStep of trim; the picture repeats every three ribs.
constexpr double kWheelOffset = 2.938245103234991;
constexpr double kWheelTurn = 0.014180800172453926;
constexpr double kRibStep = 0.004726933390817975;

double trim_wheel_value(Element* element) {
    const double t = element_as<Icon>(element)->variable.value;
    return std::fmod(t + kWheelOffset, kWheelTurn) / kRibStep;
}

// Panel, wheel, pointer.
constinit kit::Chain chain{
    &pitch_trim_gauge,
    StaticImage{.header = {.bitmap = kPanel, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    Icon{.header = {.bitmap = kWheel, .x = 0, .y = 0, .image_flags = kDrawPlain},
         .variable = {.token = token::elevator_trim},
         .scale = 1,
         .image_count = kWheelImages,
         .callback = trim_wheel_value},
    Slider{.header = {.bitmap = kPointer, .x = 49, .y = 63, .image_flags = kDrawPlain},
           .x_scale = 0,
           .y_variable = {.token = token::elevator_trim},
           .y_scale = kPointerScale},
};

constinit auto mouse_areas = kit::one_group(
    kHelpPitchTrim, kit::child_event({19, 11, 20, 55}, kCursorUp, kClickLeftRepeat, event::elevator_trim_down),
    kit::child_event({19, 66, 20, 55}, kCursorDown, kClickLeftRepeat, event::elevator_trim_up));

}  // namespace

constinit Gauge pitch_trim_gauge = {.version = kGaugeHeaderVersion,
                                    .name = "Pitch_Trim",
                                    .elements = chain.root(),
                                    .width_mm = 100,
                                    .mouse_areas = mouse_areas.areas};
