#include "core/panel_buttons.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/param_find.h"
#include "host_numbers.h"
#include "services.h"

namespace tervalin {

namespace {

// Sent by the p command, with the value 0.
constexpr KeyEvent kRepeatForward = 65734;   // n > 0, n times
constexpr KeyEvent kRepeatBackward = 65735;  // n < 0, -n times
constexpr KeyEvent kRepeatReset = 65875;     // n = 0, once

struct Keyword {
    const char* text;
    int32_t value;
};

// No keyword begins with another, so the order they are tried in changes
// nothing.
constexpr Keyword kPanelWindows[] = {
    {.text = "MAIN_PANEL", .value = 0},
    {.text = "THROTTLE_PANEL", .value = 10},
    {.text = "RADIO_STACK_PANEL", .value = 50},
    {.text = "COMPASS_PANEL", .value = 75},
    {.text = "MINI_CONTROLS_PANEL", .value = 100},
    {.text = "ANNUNCIATOR_PANEL", .value = 125},
    {.text = "ANNUNCIATOR2_PANEL", .value = 150},
    {.text = "IFR_MAIN_PANEL", .value = 175},
    {.text = "COLLECTIVE_PANEL", .value = 200},
    {.text = "GPS_PANEL", .value = 225},
    {.text = "OVERHEAD_PANEL", .value = 250},
};

constexpr Keyword kTooltips[] = {
    {.text = "TOGGLE_RADIO_WINDOW", .value = 43910 /* 0xAB86 */},
    {.text = "TOGGLE_GPS_WINDOW", .value = 43911 /* 0xAB87 */},
    {.text = "TOGGLE_THROTTLE_WINDOW", .value = 43912 /* 0xAB88 */},
    {.text = "TOGGLE_COMPASS_WINDOW", .value = 43913 /* 0xAB89 */},
    {.text = "TOGGLE_FUEL_WINDOW", .value = 43914 /* 0xAB8A */},
    {.text = "TOGGLE_COLLECTIVE_WINDOW", .value = 43915 /* 0xAB8B */},
};

// A number below this is no help id.
constexpr int32_t kFirstHelpId = 40960;  // 0xA000

// The first picture a b command may choose, the last, and their step.
constexpr int32_t kFirstPicture = 100;
constexpr int32_t kLastPicture = 190;
constexpr int32_t kPictureStep = 10;

const Keyword* keyword_at(const char* text, const Keyword* first, const Keyword* last) {
    for (const Keyword* k = first; k != last; ++k)
        if (std::strncmp(text, k->text, std::strlen(k->text)) == 0) return k;
    return nullptr;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal integer a text starts with (white space and a sign first),
// 0 when no digit follows; held at the 32-bit range however many digits
// there are.
int32_t leading_integer(const char* text) {
    if (!text) return 0;
    while (is_space(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t(INT32_MAX) + 1;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (magnitude < kLimit) magnitude = magnitude * 10 + (*text - '0');
    if (magnitude > kLimit) magnitude = kLimit;
    const int64_t value = negative ? -magnitude : magnitude;
    return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

// Every occurrence of the letter, each with its window: the event with the
// window as value; a negative window is skipped.
void send_for_each(const char* parameters, const char* letter, KeyEvent event) {
    for (const char* found = param_find(parameters, letter); found; found = param_find(found + 1, letter)) {
        const int32_t window = panel_window_id(found + 1);
        if (window >= 0) send_event(event, uint32_t(window));
    }
}

void send_repeated(KeyEvent event, int32_t count) {
    for (int32_t i = 0; i < count; ++i) send_event(event);
}

}  // namespace

int32_t panel_window_id(const char* text) {
    if (!text || !*text) return -1;
    if (const Keyword* k = keyword_at(text, std::begin(kPanelWindows), std::end(kPanelWindows))) return k->value;
    return leading_integer(text);
}

uint32_t tooltip_id(const char* text) {
    if (!text || !*text) return 0;
    if (const Keyword* k = keyword_at(text, std::begin(kTooltips), std::end(kTooltips))) return uint32_t(k->value);
    const int32_t number = leading_integer(text);
    return number >= kFirstHelpId ? uint32_t(number) : 0;
}

int apply_panel_commands(const char* parameters) {
    if (!parameters || !*parameters) return 0;
    send_for_each(parameters, "o", event::panel_window_open);
    send_for_each(parameters, "c", event::panel_window_close);
    send_for_each(parameters, "t", event::panel_window_toggle);
    if (const char* found = param_find(parameters, "p")) {
        const int32_t n = leading_integer(found + 1);
        // At most kMaxPanelRepeats a click, whatever the count asks for.
        if (n > 0)
            send_repeated(kRepeatForward, n < kMaxPanelRepeats ? n : kMaxPanelRepeats);
        else if (n < 0)
            send_repeated(kRepeatBackward, n > -kMaxPanelRepeats ? -n : kMaxPanelRepeats);
        else
            send_event(kRepeatReset);
    }
    return 1;
}

void apply_button_parameters(Gauge* gauge) {
    if (!gauge || !gauge->parameters || !*gauge->parameters) return;
    const char* parameters = gauge->parameters;
    if (const char* found = param_find(parameters, "b")) {
        const int32_t picture = leading_integer(found + 1);
        Element* root = gauge->elements ? gauge->elements[0] : nullptr;
        // An unusable picture ends the processing: the tooltip stays too.
        if (!root || picture % kPictureStep != 0 || picture < kFirstPicture || picture > kLastPicture) return;
        root->bitmap = uint32_t(picture);
    }
    if (const char* found = param_find(parameters, "h"); found && gauge->mouse_areas)
        gauge->mouse_areas[0].help_id = tooltip_id(found + 1);
}

void apply_initial_close(Gauge* gauge) {
    if (!gauge || !gauge->parameters || !*gauge->parameters) return;
    if (const char* found = param_find(gauge->parameters, "a")) {
        const int32_t window = panel_window_id(found + 1);
        if (window >= 0) send_event(event::panel_window_close, uint32_t(window));
    }
}

void panel_button_gauge_callback(Gauge* gauge, int32_t service, uintptr_t) {
    if (service != kServiceInstall) return;
    apply_button_parameters(gauge);
    // The instance's user word tells that its first install has been done.
    if (gauge && gauge->user_data == 0) {
        apply_initial_close(gauge);
        gauge->user_data = 1;
    }
}

int32_t panel_button_click(ClickRecord* click, uint32_t) {
    const char* parameters = click && click->gauge ? click->gauge->parameters : nullptr;
    if (!apply_panel_commands(parameters)) host().panel_window_toggle(0);
    return 0;
}

}  // namespace tervalin
