#include "draw/placeholders.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "draw/renderer.h"

namespace gaugehost {
namespace {

constexpr double kToolWidth = 320, kToolHeight = 200;

}  // namespace

Surface tool_placeholder(const std::string& name, double scale) {
    // Pixels are rounded per side, e.g. scale 1.5 gives 480 x 300.
    Surface surface = new_surface(int(std::lround(kToolWidth * scale)), int(std::lround(kToolHeight * scale)));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 0.20, 0.22, 0.26);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.55, 0.58, 0.62);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 6, 6, kToolWidth - 12, kToolHeight - 12);
    cairo_stroke(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    auto centred = [&](const std::string& text, double y, double size) {
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text.c_str(), &e);
        // Subtracting x_bearing centres the ink rather than the origin: text 100 wide starts near
        // 110.
        cairo_move_to(cr, (kToolWidth - e.width) / 2 - e.x_bearing, y);
        cairo_show_text(cr, text.c_str());
    };
    cairo_set_source_rgb(cr, 0.90, 0.90, 0.86);
    centred(upper(name), 96, 28);
    cairo_set_source_rgb(cr, 0.70, 0.72, 0.74);
    centred("the simulator's own window", 130, 13);
    cairo_destroy(cr);
    return surface;
}

void draw_closed_window(cairo_t* cr, double x, double y, double width, double height, const std::string& title,
                        double scale) {
    cairo_set_source_rgb(cr, 0.13, 0.13, 0.15);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.48);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // The font never goes below 8, so scale 0.25 gives 8, not 4.
    cairo_set_font_size(cr, std::max(8.0, 16 * scale));
    // The baseline sits one font size below the 10-unit inset, so the text's top lands near the
    // inset.
    cairo_move_to(cr, x + 10 * scale, y + 10 * scale + std::max(8.0, 16 * scale));
    // A title that is not UTF-8 is drawn with U+FFFD for its other bytes.
    const std::string text = valid_utf8(title) + " (closed)";
    cairo_show_text(cr, text.c_str());
}

}  // namespace gaugehost
