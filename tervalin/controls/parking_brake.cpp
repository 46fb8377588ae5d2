// "Parking_Brake": the striped handle, pulled while the brake is set; a
// click toggles the brake and plays its own sound (WAVE 20).
#include "core/gauges.h"
#include "core/sound.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"

namespace {

using namespace tervalin;

constexpr uint32_t kRing = 3280;    // 90 x 48
constexpr uint32_t kHandle = 3290;  // 3290 released, 3291 set
constexpr uint32_t kHandleImages = 2;
constexpr double kBrakeSetAbove = 16300;
constexpr uint32_t kHelpParkingBrake = 43857;  // 0xAB51

double parking_brake_value(Element* element) {
    return element_as<Icon>(element)->variable.value > kBrakeSetAbove ? 1 : 0;
}

SoundSet parking_brake_sound{};

// The event goes out whether or not the sound plays.
int32_t parking_brake_click(ClickRecord*, uint32_t) {
    send_event(event::toggle_parking_brake, 0);
    sound_set_play(parking_brake_sound);
    return 0;
}

// Ring, handle.
constinit kit::Chain chain{
    &parking_brake_gauge,
    StaticImage{.header = {.bitmap = kRing, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    Icon{.header = {.bitmap = kHandle, .x = 0, .y = 0, .image_flags = kDrawPlain},
         .variable = {.token = token::parking_brake},
         .scale = 1,
         .image_count = kHandleImages,
         .callback = parking_brake_value},
};

constinit auto mouse_areas =
    kit::one_group(kHelpParkingBrake, kit::child({20, 20, 48, 48}, kCursorPush, kClickLeft, parking_brake_click));

}  // namespace

constinit Gauge parking_brake_gauge = {.version = kGaugeHeaderVersion,
                                       .name = "Parking_Brake",
                                       .elements = chain.root(),
                                       .width_mm = 52,
                                       .mouse_areas = mouse_areas.areas,
                                       .callback = sound_gauge_callback<parking_brake_sound, kWaveParkingBrake>};
