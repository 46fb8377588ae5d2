// The starter board's switches that other panels read or reset: the start
// selectors and the low-pressure pump switches, engine 1 at index 0 and
// engine 2 at index 1. Defined in starter_board.cpp.
#pragma once

#include <cstdint>

namespace tervalin {

inline constexpr int32_t kSelectorOff = 0;       // A, lever down
inline constexpr int32_t kSelectorVent = 1;      // VENT, centred
inline constexpr int32_t kSelectorIgnition = 2;  // ALLUM, lever up

extern int32_t start_selector[2];
extern int32_t lp_pump_on[2];

}  // namespace tervalin
