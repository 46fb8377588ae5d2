// How a panel is lit, by day or by night, as the gauges' own flags say it
// should look: by day everything in the day tint (white: as drawn); by
// night every element in the night tint, one with the lit bit (0x4000, lit
// by the panel lighting) in the luminous tint while the panel lights are
// on, and one with the lamp bit (0x4, a light source) at full brightness
// always, so a lit lamp glows and a dark one stays dark.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/variables.h"

namespace gaugehost {

// A colour a picture is multiplied by, channel by channel: 255 keeps it.
struct Tint {
    uint8_t r = 255, g = 255, b = 255;
    bool white() const { return r == 255 && g == 255 && b == 255; }
    uint32_t packed() const { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    bool operator==(const Tint&) const = default;
};

// A panel's tints, from its [Color] section (Day=, Night=, Luminous=).
struct PanelTints {
    Tint day{255, 255, 255};
    Tint night{kNightDefault};
    Tint luminous{kLuminousDefault};
    bool operator==(const PanelTints&) const = default;

    // A dark blue-grey night, and the warm white of panel floodlights.
    static constexpr Tint kNightDefault{56, 56, 72};
    static constexpr Tint kLuminousDefault{255, 214, 170};
};

enum class LightingMode { Day, Night, Auto };

// "day", "night", "auto"; none for another name.
std::optional<LightingMode> lighting_mode(const std::string& name);
const char* lighting_mode_name(LightingMode mode);

// By auto lighting, night runs from the dusk hour to the dawn hour of the
// time of day (token 557).
inline constexpr double kDuskHour = 19;
inline constexpr double kDawnHour = 6;

// The lighting a picture is drawn in, now.
struct Lighting {
    bool night = false;
    bool panel_lights = false;  // token 10 above 0
    PanelTints tints;

    // The tint of an element with these image flags.
    Tint element(uint32_t image_flags) const;
    // The tint of the panel behind the gauges.
    Tint background() const { return night ? tints.night : tints.day; }
    bool operator==(const Lighting&) const = default;
};

// The lighting a mode gives with the host's variables as they are: auto is
// night between kDuskHour and kDawnHour of the time of day; the panel
// lights are on while token 10 is above 0.
Lighting lighting_now(LightingMode mode, const PanelTints& tints, const VariableStore& variables);

}  // namespace gaugehost
