// The programmable panel buttons' parameter string: one-letter commands,
// each followed by its argument, up to the first comment character.
//
//   o WINDOW   open a panel window      (every occurrence, on every click)
//   c WINDOW   close it                 (every occurrence, on every click)
//   t WINDOW   toggle it                (every occurrence, on every click)
//   p N        N > 0: event 65734 N times, N < 0: 65735 -N times,
//              N = 0: 65875 once        (first occurrence, on every click)
//   a WINDOW   close it once            (first occurrence, first install)
//   b N        picture 100, 110 ... 190 (first occurrence, every install)
//   h TOOLTIP  the button's help id     (first occurrence, every install)
//
// A WINDOW is a keyword (MAIN_PANEL, RADIO_STACK_PANEL ...) directly after
// the letter, or a decimal number; a TOOLTIP likewise (TOGGLE_GPS_WINDOW
// ...). Numbers saturate at the 32-bit range, and a p count sends at most
// kMaxPanelRepeats events, so no string can flood the host.
#pragma once

#include <cstdint>

#include "gauge.h"

namespace tervalin {

inline constexpr int32_t kMaxPanelRepeats = 100;

// The panel window a text starts with: -1 for a null or empty text.
int32_t panel_window_id(const char* text);
// The help id a text starts with: 0 for a null or empty text, or a number
// below 40960.
uint32_t tooltip_id(const char* text);

// Sends the o, c and t commands (all opens, then all closes, then all
// toggles) and the p command; 1 when the string has any text, else 0.
int apply_panel_commands(const char* parameters);
// The b and h commands, on the instance's root bitmap and first mouse area.
void apply_button_parameters(Gauge* gauge);
// The a command.
void apply_initial_close(Gauge* gauge);

// The programmable buttons' gauge callback and click.
void panel_button_gauge_callback(Gauge* gauge, int32_t service, uintptr_t extra);
int32_t panel_button_click(ClickRecord* click, uint32_t flags);

}  // namespace tervalin
