// My_First_Gauge.gau: two gauges written with the records kit.
//
// - "My_First_Dial": engine 1's fan speed (N1, percent) on a dial from 0 to
//   110 over three quarters of a turn, its needle held at the ends of the
//   scale.
// - "My_First_Switch": the beacon lights switch. A click sends the
//   simulator's toggle event and plays a click from the module's own WAVE
//   resource; the lever shows the lights' state as the simulator reports it.
#include <cmath>

#include "gauge_platform/audio.h"
#include "host_numbers.h"
#include "module_entry.h"
#include "records.h"
#include "services.h"

namespace {

// Resources (resources/resources.txt).
constexpr uint32_t kDialFace = 1;
constexpr uint32_t kDialNeedle = 2;
constexpr uint32_t kSwitchOff = 10;  // and kSwitchOff + 1, on
constexpr uint32_t kSwitchPlate = 12;
constexpr uint32_t kClickWave = 1;

// Tooltip help ids.
constexpr uint32_t kHelpDial = 1;
constexpr uint32_t kHelpSwitch = 2;

extern Gauge dial_gauge;
extern Gauge switch_gauge;

// ---- My_First_Dial

constexpr double kScaleTop = 110;

// The needle points at these pixels of the 160 x 160 face for these values,
// turning clockwise: 0 down-left, 55 straight up, 110 down-right.
constinit CalibrationPoint dial_table[] = {
    {.x = 45, .y = 115, .value = 0},
    {.x = 80, .y = 30, .value = 55},
    {.x = 115, .y = 115, .value = kScaleTop},
};

// The value the needle shows: N1 as the host holds it, held at the scale's
// ends, and at 0 when the host has no number for it.
double dial_value(Element* element) {
    const double n1 = element_as<Needle>(element)->variable.value;
    if (std::isnan(n1)) return 0;
    return std::fmin(std::fmax(n1, 0), kScaleTop);
}

constinit kit::Chain dial_chain{
    &dial_gauge,
    StaticImage{.header = {.bitmap = kDialFace, .x = 0, .y = 0, .image_flags = kDrawLit}},
    Needle{
        .header = {.bitmap = kDialNeedle, .x = 80, .y = 80, .pivot_x = 6, .pivot_y = 4, .image_flags = kDrawLitMoving},
        .variable = {.token = token::engine1_n1},
        .table = dial_table,
        .table_count = kit::count(dial_table),
        .callback = dial_value},
};
constinit auto dial_areas = kit::tooltip(kHelpDial);

// ---- My_First_Switch and its click

// The switch's sound: a device and one buffer holding the whole WAVE, made
// at install and let go at kill. Any failure leaves the switch silent.
PlatformSoundDevice click_device = nullptr;
PlatformSoundBuffer click_buffer = nullptr;

void release_click() {
    if (click_buffer) platform_audio_release_buffer(click_buffer);
    if (click_device) platform_audio_release_device(click_device);
    click_buffer = nullptr;
    click_device = nullptr;
}

// The WAVE's format header and its samples, read with the platform's RIFF
// reader, into a new buffer.
bool fill_click(const void* bytes, uint32_t size) {
    PlatformRiff riff = platform_riff_open(bytes, size, PLATFORM_RIFF_IO_MEMORY, PLATFORM_RIFF_READ);
    if (!riff) return false;
    PlatformWaveFormat format{};
    PlatformRiffChunk wave{.form = PLATFORM_FOURCC('W', 'A', 'V', 'E')};
    PlatformRiffChunk fmt{.id = PLATFORM_FOURCC('f', 'm', 't', ' ')};
    PlatformRiffChunk data{.id = PLATFORM_FOURCC('d', 'a', 't', 'a')};
    bool filled = false;
    if (platform_riff_descend(riff, &wave, nullptr, PLATFORM_RIFF_FIND_RIFF) &&
        platform_riff_descend(riff, &fmt, &wave, PLATFORM_RIFF_FIND_CHUNK) &&
        platform_riff_read(riff, &format, sizeof format) == int32_t(sizeof format) &&
        platform_riff_ascend(riff, &fmt) && platform_riff_descend(riff, &data, &wave, PLATFORM_RIFF_FIND_CHUNK)) {
        const PlatformBufferDescription description{
            .size = PLATFORM_BUFFER_DESCRIPTION_SIZE, .buffer_bytes = data.size, .format = &format};
        void* part = nullptr;
        void* unused = nullptr;
        uint32_t part_bytes = 0, unused_bytes = 0;
        if (platform_audio_create_buffer(click_device, &description, &click_buffer) &&
            platform_audio_lock(click_buffer, 0, data.size, &part, &part_bytes, &unused, &unused_bytes, 0)) {
            const int32_t read = platform_riff_read(riff, part, int32_t(part_bytes));
            filled = platform_audio_unlock(click_buffer, part, part_bytes, nullptr, 0) && read == int32_t(part_bytes);
        }
    }
    platform_riff_close(riff);
    return filled;
}

void open_click(PlatformModule module) {
    // A second instance installed makes the sound afresh: let go of the
    // first's, or they would be lost.
    release_click();
    PlatformWindow window = platform_find_window("FS98MAIN", nullptr);
    if (!platform_audio_create_device(nullptr, &click_device) ||
        !platform_audio_set_cooperative_level(click_device, window, PLATFORM_AUDIO_NORMAL)) {
        release_click();
        return;
    }
    PlatformResourceInfo info = platform_find_resource(module, kClickWave, "WAVE");
    PlatformResourceData resource = info ? platform_load_resource(module, info) : nullptr;
    const void* bytes = resource ? platform_lock_resource(resource) : nullptr;
    const uint32_t size = bytes ? platform_sizeof_resource(module, info) : 0;
    const bool filled = size && fill_click(bytes, size);
    if (resource) platform_free_resource(resource);
    if (!filled) release_click();
}

// Service code 2 (install) brings the module's handle: where its WAVE is.
void switch_callback(Gauge*, int32_t service, uintptr_t extra) {
    if (service == kServiceInstall)
        open_click(reinterpret_cast<PlatformModule>(extra));
    else if (service == kServicePreKill)
        release_click();
}

int32_t switch_click(ClickRecord*, uint32_t) {
    send_event(event::toggle_beacon_lights);
    if (click_buffer) platform_audio_play(click_buffer, 0, 0, 0);
    return 0;
}

// The lever: image 0 down (off), image 1 up (on), from the lights' state.
double lever_value(Element* element) {
    return element_as<Icon>(element)->variable.value != 0 ? 1 : 0;
}

constinit kit::Chain switch_chain{
    &switch_gauge,
    StaticImage{.header = {.bitmap = kSwitchPlate, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    Icon{.header = {.bitmap = kSwitchOff, .x = 10, .y = 10, .image_flags = kDrawPlain},
         .variable = {.token = token::beacon_lights},
         .scale = 1,
         .image_count = 2,
         .callback = lever_value},
};
constinit auto switch_areas =
    kit::one_group(kHelpSwitch, kit::child({10, 10, 40, 70}, kCursorPush, kClickLeft, switch_click));

// ---- The gauges and the module's entry records

Gauge dial_gauge = {.version = kGaugeHeaderVersion,
                    .name = "My_First_Dial",
                    .elements = dial_chain.root(),
                    .width_mm = 60,
                    .mouse_areas = dial_areas.areas};

Gauge switch_gauge = {.version = kGaugeHeaderVersion,
                      .name = "My_First_Switch",
                      .elements = switch_chain.root(),
                      .width_mm = 20,
                      .mouse_areas = switch_areas.areas,
                      .callback = switch_callback};

constinit Gauge* const gauge_table[] = {&dial_gauge, &switch_gauge, nullptr};

}  // namespace

GAUGE_MODULE_ENTRY(gauge_table, nullptr, nullptr);
