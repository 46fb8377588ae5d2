// A module of gauges with the faults `validate --stress` looks for, one
// gauge each, and one without any. Every gauge passes the load-time
// checks: only driving it shows its fault.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gauge_platform/audio.h"
#include "module_entry.h"
#include "records.h"
#include "services.h"

namespace {

// The faulty module's bitmaps: a 100 x 100 face, a 20 x 4 needle, a 10 x 10 lamp.
constexpr uint32_t kFace = 10;
constexpr uint32_t kNeedle = 11;
constexpr uint32_t kLamp = 20;
constexpr VariableToken kAirspeed = 61;
constexpr VariableToken kHeading = 84;
constexpr KeyEvent kTogglePanelLights = 65750;

constinit CalibrationPoint dial_table[] = {
    {.x = 50, .y = 10, .value = 0},
    {.x = 90, .y = 50, .value = 100},
    {.x = 50, .y = 90, .value = 200},
};

extern Gauge steady_gauge, crashing_gauge, hanging_gauge, leaking_gauge, nan_gauge, wild_event_gauge, overhanging_gauge,
    hungry_gauge, unreleased_sound_gauge;

constexpr Needle dial_needle(ValueCallback callback, VariableToken token) {
    return {.header = {.bitmap = kNeedle, .x = 50, .y = 50, .pivot_x = 2, .pivot_y = 2, .image_flags = kDrawLitMoving},
            .variable = {.token = token},
            .table = dial_table,
            .table_count = kit::count(dial_table),
            .callback = callback};
}

// Steady: a dial held to its scale and a switch, as a gauge should be.

double steady_value(Element* element) {
    const double v = element_as<Needle>(element)->variable.value;
    return std::isfinite(v) ? std::fmin(std::fmax(v, 0), 200) : 0;
}

int32_t steady_click(ClickRecord*, uint32_t) {
    send_event(kTogglePanelLights);
    return 0;
}

constinit kit::Chain steady_chain{
    &steady_gauge,
    StaticImage{.header = {.bitmap = kFace, .image_flags = kDrawLit}},
    dial_needle(steady_value, kAirspeed),
    Icon{.header = {.bitmap = kLamp, .x = 45, .y = 80, .image_flags = kDrawLamp}, .scale = 1, .image_count = 1},
};
constinit auto steady_areas = kit::one_group(1, kit::child({40, 70, 20, 20}, kCursorPush, kClickLeft, steady_click));

// Crashing: a lever whose drag handler takes the routine for where the
// pointer is in its slot, and trusts it to stay there; dragged past the
// edge, it calls no routine at all.

int lever_notch = 0;
void notch_down() {
    --lever_notch;
}
void notch_up() {
    ++lever_notch;
}

int32_t crashing_drag(ClickRecord* click, uint32_t) {
    void (*step)() = click->x >= 0 && click->x < 20 ? (click->y < 50 ? notch_up : notch_down) : nullptr;
    step();
    return 0;
}

constinit kit::Chain crashing_chain{&crashing_gauge, StaticImage{.header = {.bitmap = kFace, .image_flags = kDrawLit}}};
constinit auto crashing_areas =
    kit::one_group(2, kit::child({40, 0, 20, 100}, kCursorPush, kClickLeftDrag, crashing_drag));

// Hanging: a compass needle that reads its heading again until it is a
// finite number, trusting the host to give one at last; an infinite
// heading stays infinite.

double hanging_value(Element* element) {
    double heading = element_as<Needle>(element)->variable.value;
    while (std::isinf(heading)) heading = lookup(kHeading).value;
    return std::isnan(heading) ? 0 : std::fmod(std::fabs(heading), 360) / 360 * 200;
}

constinit kit::Chain hanging_chain{&hanging_gauge,
                                   StaticImage{.header = {.bitmap = kFace, .image_flags = kDrawLit}},
                                   dial_needle(hanging_value, kHeading)};
constinit auto hanging_areas = kit::tooltip(3);

// Leaking: keeps a copy of its parameters at every install and forgets the
// one before.

char* leaking_parameters = nullptr;

void leaking_callback(Gauge* gauge, int32_t service, uintptr_t) {
    if (service == kServiceInstall) leaking_parameters = strdup(gauge->parameters ? gauge->parameters : "");
}

constinit kit::Chain leaking_chain{&leaking_gauge, StaticImage{.header = {.bitmap = kFace, .image_flags = kDrawLit}}};
constinit auto leaking_areas = kit::tooltip(4);

// NaN: a true-airspeed dial that takes the square root of its variable, so
// a negative one gives its needle NaN.

double nan_value(Element* element) {
    return std::sqrt(element_as<Needle>(element)->variable.value) * 10;
}

constinit kit::Chain nan_chain{
    &nan_gauge, StaticImage{.header = {.bitmap = kFace, .image_flags = kDrawLit}}, dial_needle(nan_value, kAirspeed)};
constinit auto nan_areas = kit::tooltip(5);

// Wild event: sends the value where the event belongs and the event as
// its value.

int32_t wild_click(ClickRecord*, uint32_t) {
    host().trigger_key_event(1, kTogglePanelLights);
    return 0;
}

constinit kit::Chain wild_chain{&wild_event_gauge, StaticImage{.header = {.bitmap = kFace, .image_flags = kDrawLit}}};
constinit auto wild_areas = kit::one_group(6, kit::child({0, 0, 100, 100}, kCursorPush, kClickLeft, wild_click));

// Overhanging: a lamp placed half past the face's right edge.

constinit kit::Chain overhanging_chain{
    &overhanging_gauge,
    StaticImage{.header = {.bitmap = kFace, .image_flags = kDrawLit}},
    StaticImage{.header = {.bitmap = kLamp, .x = 95, .y = 45, .image_flags = kDrawLamp}},
};
constinit auto overhanging_areas = kit::tooltip(7);

// Hungry: holds on to sixteen more megabytes every frame.

void** hungry_blocks = nullptr;
size_t hungry_count = 0;

double hungry_value(Element*) {
    constexpr size_t kBlock = 16u << 20;
    void** grown = static_cast<void**>(realloc(hungry_blocks, (hungry_count + 1) * sizeof(void*)));
    if (!grown) return 0;
    hungry_blocks = grown;
    if (void* block = malloc(kBlock)) {
        std::memset(block, 1, kBlock);
        hungry_blocks[hungry_count++] = block;
    }
    return 0;
}

constinit kit::Chain hungry_chain{&hungry_gauge,
                                  StaticImage{.header = {.bitmap = kFace, .image_flags = kDrawLit}},
                                  dial_needle(hungry_value, kAirspeed)};
constinit auto hungry_areas = kit::tooltip(8);

// Unreleased sound: makes a sound device at install and never lets it go.

PlatformSoundDevice unreleased_device = nullptr;

void unreleased_callback(Gauge*, int32_t service, uintptr_t) {
    if (service == kServiceInstall) platform_audio_create_device(nullptr, &unreleased_device);
}

constinit kit::Chain unreleased_chain{&unreleased_sound_gauge,
                                      StaticImage{.header = {.bitmap = kFace, .image_flags = kDrawLit}}};
constinit auto unreleased_areas = kit::tooltip(9);

Gauge steady_gauge = {.version = kGaugeHeaderVersion,
                      .name = "Steady",
                      .elements = steady_chain.root(),
                      .width_mm = 30,
                      .mouse_areas = steady_areas.areas};
Gauge crashing_gauge = {.version = kGaugeHeaderVersion,
                        .name = "Crashing",
                        .elements = crashing_chain.root(),
                        .width_mm = 30,
                        .mouse_areas = crashing_areas.areas};
Gauge hanging_gauge = {.version = kGaugeHeaderVersion,
                       .name = "Hanging",
                       .elements = hanging_chain.root(),
                       .width_mm = 30,
                       .mouse_areas = hanging_areas.areas};
Gauge leaking_gauge = {.version = kGaugeHeaderVersion,
                       .name = "Leaking",
                       .elements = leaking_chain.root(),
                       .width_mm = 30,
                       .mouse_areas = leaking_areas.areas,
                       .callback = leaking_callback};
Gauge nan_gauge = {.version = kGaugeHeaderVersion,
                   .name = "NaN_Needle",
                   .elements = nan_chain.root(),
                   .width_mm = 30,
                   .mouse_areas = nan_areas.areas};
Gauge wild_event_gauge = {.version = kGaugeHeaderVersion,
                          .name = "Wild_Event",
                          .elements = wild_chain.root(),
                          .width_mm = 30,
                          .mouse_areas = wild_areas.areas};
Gauge overhanging_gauge = {.version = kGaugeHeaderVersion,
                           .name = "Overhanging",
                           .elements = overhanging_chain.root(),
                           .width_mm = 30,
                           .mouse_areas = overhanging_areas.areas};
Gauge hungry_gauge = {.version = kGaugeHeaderVersion,
                      .name = "Hungry",
                      .elements = hungry_chain.root(),
                      .width_mm = 30,
                      .mouse_areas = hungry_areas.areas};

#ifdef CRASH_AT_LOAD
// Built again as a module whose init routine calls a hook nobody set: the
// first call the host makes into it.
void (*volatile init_hook)() = nullptr;
void module_init() {
    init_hook();
}
#else
constexpr void (*module_init)() = nullptr;
#endif

Gauge unreleased_sound_gauge = {.version = kGaugeHeaderVersion,
                                .name = "Unreleased_Sound",
                                .elements = unreleased_chain.root(),
                                .width_mm = 30,
                                .mouse_areas = unreleased_areas.areas,
                                .callback = unreleased_callback};

constinit Gauge* const gauge_table[] = {
    &steady_gauge,
    &crashing_gauge,
    &hanging_gauge,
    &leaking_gauge,
    &nan_gauge,
    &wild_event_gauge,
    &overhanging_gauge,
    &hungry_gauge,
    &unreleased_sound_gauge,
    nullptr,
};

}  // namespace

GAUGE_MODULE_ENTRY(gauge_table, module_init, nullptr);
