// "Audiopanel": the audio selector panel. Its VOR and TAC toggles follow
// host variables, its MKR toggle the NAV1 head's power switch; clicking a
// toggle only clicks (WAVE 30) and changes nothing in the host.
#include "core/gauges.h"
#include "core/sound.h"
#include "host_numbers.h"
#include "radios/radio_head.h"
#include "records.h"

namespace {

using namespace tervalin;

constexpr uint32_t kPanel = 3350;   // 80 x 250
constexpr uint32_t kToggle = 3360;  // 3360 and 3361, the toggle's two positions
constexpr uint32_t kToggleImages = 2;
constexpr VariableToken kVorAudio = 877;
constexpr VariableToken kTacanAudio = 878;
constexpr VariableToken kMarkerAudio = 881;  // not read: the toggle follows NAV1's power
constexpr uint32_t kHelpAudioPanel = 43622;  // 0xAA66

// Hidden without avionics power.
FailureBinding toggle_failures[] = {
    {.key = failure::avionics, .action = kFailureActionHide},
    {.key = failure::com_radios, .action = kFailureActionNone},
    {},
};

double audio_marker_value(Element*) {
    return nav1_head.powered ? 1 : 0;
}

SoundSet audio_panel_sound{};

int32_t audio_panel_click(ClickRecord*, uint32_t) {
    sound_set_play(audio_panel_sound);
    return 0;
}

constexpr Icon toggle(int32_t x, int32_t y, VariableToken token, ValueCallback callback) {
    return {.header = {.bitmap = kToggle, .x = x, .y = y, .failures = toggle_failures, .image_flags = kDrawPlain},
            .variable = {.token = token},
            .scale = 1,
            .image_count = kToggleImages,
            .callback = callback};
}

// Panel, then the VOR, TAC and MKR toggles.
constinit kit::Chain chain{
    &audiopanel_gauge,
    StaticImage{.header = {.bitmap = kPanel, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    toggle(7, 104, kVorAudio, nullptr),
    toggle(7, 141, kTacanAudio, nullptr),
    toggle(7, 178, kMarkerAudio, audio_marker_value),
};

// MKR, TAC, VOR.
constinit auto mouse_areas =
    kit::one_group(kHelpAudioPanel, kit::child({3, 174, 24, 24}, kCursorPush, kClickLeft, audio_panel_click),
                   kit::child({3, 137, 24, 24}, kCursorPush, kClickLeft, audio_panel_click),
                   kit::child({3, 100, 24, 24}, kCursorPush, kClickLeft, audio_panel_click));

}  // namespace

constinit Gauge audiopanel_gauge = {.version = kGaugeHeaderVersion,
                                    .name = "Audiopanel",
                                    .elements = chain.root(),
                                    .width_mm = 52,
                                    .mouse_areas = mouse_areas.areas,
                                    .callback = sound_gauge_callback<audio_panel_sound, kWaveAudioPanelClick>};
