/*
 * Lays tiles out in rows and paints a frame of them with cairo. arrange() must run after every
 * add() and before the pixel sizes or draw(), since it sets the tiles' positions and the overall
 * extent. draw() paints a dark background and then each tile in order: a gauge through the
 * session's renderer at the tile's place, a closed window as a dimmed box, and an open one copied
 * from the session's kept canvas.
 */
#include "session/frame_tiling.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "draw/placeholders.h"

namespace gaugehost {

void FrameTiling::arrange() {
    double widest = 0;
    for (const Tile& t : tiles_) widest = std::max(widest, t.width);
    // The row limit is kRowWidth or the widest tile, so an over-wide tile still fits alone on a
    // row.
    const double limit = std::max(widest, kRowWidth);
    double x = 0, y = 0, row_height = 0;
    for (Tile& t : tiles_) {
        // A tile wraps only when it is not first on its row; tiles 1000 and 900 wide give
        // 1000+12+900=1912 > 1800, so the second starts a new row at y = 1000-wide row height +
        // 12.
        if (x > 0 && x + t.width > limit) {
            x = 0;
            y += row_height + kTileGap;
            row_height = 0;
        }
        t.x = x;
        t.y = y;
        x += t.width + kTileGap;
        row_height = std::max(row_height, t.height);
        // The width is the right edge of the farthest tile, without a trailing gap.
        width_ = std::max(width_, t.x + t.width);
    }
    height_ = y + row_height;
}

int FrameTiling::pixel_width(double scale) const {
    // At least one pixel, so an empty tiling still makes a valid surface.
    return std::max(1, int(std::lround(width_ * scale)));
}

int FrameTiling::pixel_height(double scale) const {
    return std::max(1, int(std::lround(height_ * scale)));
}

Surface FrameTiling::draw(Session& session, double scale) {
    session.update_lighting();
    Surface frame = new_surface(pixel_width(scale), pixel_height(scale));
    cairo_t* cr = cairo_create(frame.get());
    cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);
    cairo_paint(cr);
    for (const Tile& t : tiles_) {
        if (t.gauge) {
            cairo_save(cr);
            cairo_scale(cr, scale, scale);
            GaugePlacement placement = *t.gauge;
            placement.x = t.x;
            placement.y = t.y;
            session.renderer().draw_gauge(cr, placement);
            cairo_restore(cr);
            continue;
        }
        if (!session.window_open(*t.window)) {
            session.drop_canvas(*t.window);  // drawn whole again when it opens
            // A closed window keeps its place, dimmed, with its title.
            draw_closed_window(cr, t.x * scale, t.y * scale, t.width * scale, t.height * scale, t.title, scale);
            continue;
        }
        PanelCanvas& canvas = session.canvas(*t.window, scale);
        canvas.redraw();
        // The canvas is already drawn at this scale, so it is placed at a pixel-rounded offset
        // rather than scaled again.
        cairo_set_source_surface(cr, canvas.surface(), std::round(t.x * scale), std::round(t.y * scale));
        cairo_paint(cr);
    }
    // cairo errors stick to the context, so one check after all the drawing catches any failure;
    // the status is read before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw HostError(std::string("cannot draw a frame (") + cairo_status_to_string(status) + ")");
    return frame;
}

}  // namespace gaugehost
