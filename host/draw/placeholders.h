// What the host draws in place of what is not ours to draw: the
// simulator's own tool windows (map, kneeboard, ATC), and a closed panel
// window keeping its place in a frame.
#pragma once

#include <cairo.h>

#include <string>

#include "draw/image.h"

namespace gaugehost {

// A tool window's placeholder: its name on a plain plate, 320 x 200 panel
// units times `scale`.
Surface tool_placeholder(const std::string& name, double scale);

// A closed window at (x, y), width x height in the current user space,
// dimmed, with its title and "(closed)"; `scale` sizes the text.
void draw_closed_window(cairo_t* cr, double x, double y, double width, double height, const std::string& title,
                        double scale);

}  // namespace gaugehost
