// Drawing a StringElement's text: the host's text buffer in the element's
// box, colour, font and weight.
#pragma once

#include <cairo.h>

#include "draw/lighting.h"
#include "engine/value_flow.h"
#include "gauge.h"

namespace gaugehost {

// Draws at the element's position, in pixels of the gauge's root bitmap,
// its colours multiplied by the tint.
void draw_string_element(cairo_t* cr, const StringElement& element, const ElementState& state, Tint tint = {});

}  // namespace gaugehost
