// A panel window's picture kept between redraws, for whatever shows a
// panel many times a second (a window, a flight player, a live bridge).
// Each gauge's elements below its first moving element and above its last
// are composed once into layers at the placed size; a redraw draws only
// the gauges whose drawn values changed, and of them only the moving
// elements between their layers, from bitmaps kept in device pixels.
#pragma once

#include <cairo.h>
#include <pixman.h>

#include <memory>
#include <vector>

#include "draw/pixel_rect.h"
#include "draw/renderer.h"

namespace gaugehost {

class PanelCanvas {
public:
    // A window of `width` x `height` panel units, drawn at `scale` pixels
    // a unit, its gauges at their boxes (panel units). Throws HostError
    // when the picture is beyond the host's limits.
    PanelCanvas(Renderer& renderer, double width, double height, const Renderer::Background& background,
                std::vector<GaugePlacement> gauges, double scale);
    ~PanelCanvas();
    PanelCanvas(const PanelCanvas&) = delete;
    PanelCanvas& operator=(const PanelCanvas&) = delete;

    // Brings the picture up to the host's last frame: every gauge the first
    // time, then those whose drawn values (angles, offsets, images, text,
    // hidden bits) or lighting changed. Returns the rectangles that changed.
    const std::vector<PixelRect>& redraw();
    // The next redraw draws every gauge anew.
    void invalidate() { valid_ = false; }

    cairo_surface_t* surface() const { return surface_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // One gauge as the canvas keeps it (panel_canvas.cpp).
    struct Slot;

private:
    void draw_slot(cairo_t* cr, pixman_image_t* target, Slot& slot, const PixelRect& clip);

    Renderer& renderer_;
    double panel_width_ = 0, panel_height_ = 0;
    Renderer::Background panel_background_;
    Tint background_tint_;  // the lighting the background was drawn in
    int width_ = 0, height_ = 0;
    double scale_x_ = 1, scale_y_ = 1;  // pixels per panel unit
    Surface surface_, background_;
    std::vector<std::unique_ptr<Slot>> slots_;
    bool valid_ = false;
    std::vector<PixelRect> changed_;
};

}  // namespace gaugehost
