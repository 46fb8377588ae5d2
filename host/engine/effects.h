// Key events the modules send, and what the host does with them: one
// constant row per event it knows, applied after the sending callback has
// returned. Unknown events are only logged.
//
// Adding an effect is adding a row to the table in effects.cpp, with
// designated initializers naming the fields its effect reads; a second row
// for one event does not build (and a caller's extra rows that repeat an
// event are refused when the host starts).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/clock.h"
#include "engine/panel_windows.h"
#include "engine/variables.h"
#include "gauge.h"

namespace gaugehost {

struct SentEvent {
    KeyEvent id = 0;
    uint32_t value = 0;
    std::optional<size_t> instance;  // the instance whose callback sent it
};

struct WindowToggle {
    uint32_t window = 0;
    std::optional<size_t> instance;
};

struct AppliedEffect {
    KeyEvent event = 0;
    uint32_t value = 0;
};

// Everything an effect may change.
struct EffectContext {
    VariableStore& variables;
    PanelWindows& windows;
    Clock clock;
    std::vector<AppliedEffect>& log;  // every effect applied, in order
};

// COM and NAV radio bands: megahertz and the channel spacing.
struct RadioBand {
    int low_mhz = 0, high_mhz = 0, channel_khz = 0;
};

struct EffectRow;
// Applies a row's effect to an event sent with `value`.
using Effect = void (*)(EffectContext& context, const EffectRow& row, uint32_t value);

struct EffectRow {
    KeyEvent event;
    Effect apply;
    // What the effect works on; each effect reads the fields it names.
    VariableToken token = 0;
    double value = 0;                 // a value to set, or a switch's "on"
    double step = 0;                  // a stepped setting's step...
    double minimum = 0, maximum = 0;  // ...and its range
    int shift = 0, range = 0;         // a binary-coded-decimal digit: its nibble and range
    RadioBand band{};                 // a radio's band, and what a knob step
    int whole = 0, channels = 0;      // moves: megahertz and channels
    uint32_t code = 0;                // a code to set
    const char* tool = nullptr;       // a tool window to open
};

class EventEffects {
public:
    // The standard rows, then `extra` (events only a caller knows, such
    // as a test module's). Throws HostError when a row repeats an event.
    explicit EventEffects(std::span<const EffectRow> extra = {});

    // Applies the event's row and logs it; false for an unknown event.
    bool apply(EffectContext& context, KeyEvent event, uint32_t value) const;
    // The same on variables alone (windows and log thrown away).
    bool apply(VariableStore& variables, KeyEvent event, uint32_t value) const;
    bool knows(KeyEvent event) const { return find(event) != nullptr; }

    // Every effect this host implements.
    static EventEffects standard() { return EventEffects(); }
    static std::span<const EffectRow> standard_rows();

private:
    const EffectRow* find(KeyEvent event) const;
    std::vector<const EffectRow*> rows_;  // by event
};

}  // namespace gaugehost
