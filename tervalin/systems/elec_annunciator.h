// The electrical panel's state that other gauges read or reset: the gang
// bar, the converter switches and the last result of each annunciator
// lamp. Defined in elec_annunciator.cpp.
#pragma once

#include <cstdint>

namespace tervalin {

// The lamps by their legends: the amber caution group, then the red
// warning group from kFirstWarningLamp on.
enum AnnunciatorLamp : int32_t {
    kLampBatt,
    kLampGeneLeft,
    kLampGeneRight,
    kLampConvLeft,
    kLampConvRight,
    kLampHyd1,
    kLampHyd2,
    kLampFuelPressureLeft,
    kLampFuelPressureRight,
    kLampOilLeft,
    kLampOilRight,
    kAnnunciatorLampCount,
};
inline constexpr int32_t kFirstWarningLamp = kLampFuelPressureLeft;

extern int32_t gang_bar_down;    // 1 on the A line, 0 on the REARM line
extern int32_t converter_on[2];  // CONV.G, CONV.D
extern int32_t annunciator_lamp[kAnnunciatorLampCount];

}  // namespace tervalin
