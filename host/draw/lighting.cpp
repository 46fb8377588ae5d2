/*
 * Turns mode names into lighting modes and back, picks each element's tint from its image flags,
 * and works out the current lighting from the host's variables.
 */
#include "draw/lighting.h"

#include <cmath>

#include "gauge.h"
#include "host_numbers.h"

namespace gaugehost {

std::optional<LightingMode> lighting_mode(const std::string& name) {
    if (name == "day") return LightingMode::Day;
    if (name == "night") return LightingMode::Night;
    if (name == "auto") return LightingMode::Auto;
    return std::nullopt;
}

const char* lighting_mode_name(LightingMode mode) {
    switch (mode) {
        case LightingMode::Night: return "night";
        case LightingMode::Auto: return "auto";
        // Day and any other value are named "day".
        default: return "day";
    }
}

Tint Lighting::element(uint32_t image_flags) const {
    if (!night) return tints.day;
    // The lamp bit is checked first, so an element with both bits stays white.
    if (image_flags & kImageLamp) return Tint{};
    if ((image_flags & kImageLit) && panel_lights) return tints.luminous;
    return tints.night;
}

Lighting lighting_now(LightingMode mode, const PanelTints& tints, const VariableStore& variables) {
    Lighting lighting;
    lighting.tints = tints;
    lighting.panel_lights = variables.number(token::panel_lights) > 0;
    if (mode == LightingMode::Night) {
        lighting.night = true;
    } else if (mode == LightingMode::Auto) {
        const double seconds = variables.number(token::time_of_day);
        // The double fmod brings negative times into a day: -3600 seconds gives hour 23, which is
        // night; a time that is not finite counts as noon.
        const double hour = std::isfinite(seconds) ? std::fmod(std::fmod(seconds, 86400) + 86400, 86400) / 3600 : 12;
        lighting.night = hour >= kDuskHour || hour < kDawnHour;
    }
    return lighting;
}

}  // namespace gaugehost
