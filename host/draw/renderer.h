// Drawing placed gauges with Cairo, from the bitmaps in their module file:
// every element as the host derived it on the last frame, later elements
// over earlier ones, a gauge scaled to its placed size.
#pragma once

#include <cairo.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/diagnostics.h"
#include "draw/compositor.h"
#include "draw/element_drawing.h"
#include "draw/image.h"
#include "draw/lighting.h"
#include "draw/png.h"
#include "engine/host.h"

namespace gaugehost {

// Cairo's drawing state saved for a scope and put back at its end.
struct Saved {
    explicit Saved(cairo_t* cr) : cr(cr) { cairo_save(cr); }
    ~Saved() { cairo_restore(cr); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;
    cairo_t* cr;
};

// A picture's side in whole pixels, at least one; anything beyond the
// host's limit stays beyond it rather than wrapping in the conversion.
int picture_pixels(double size);
// A picture of that size; throws HostError beyond the host's picture
// limits or when Cairo cannot make it.
Surface new_surface(int width, int height);

// A gauge placed on a picture: the instance and its box in picture pixels.
struct GaugePlacement {
    size_t instance = 0;
    double x = 0, y = 0, width = 0, height = 0;
};

class Renderer {
public:
    // Bitmaps an element draws from but its module lacks are named on
    // `diagnostics` (silent by default), once per gauge, element and
    // bitmap id.
    explicit Renderer(const Host& host, Diagnostics diagnostics = {}) : host_(host), diagnostics_(diagnostics) {}

    const Host& host() const { return host_; }

    // The lighting everything is drawn in from now on (by day, white:
    // everything as the bitmaps are).
    void set_lighting(const Lighting& lighting) { lighting_ = lighting; }
    const Lighting& lighting() const { return lighting_; }

    // Draws an instance with its root bitmap's top-left at the current
    // origin, in pixels of its root bitmap.
    void draw_gauge(cairo_t* cr, size_t instance);
    // Draws an instance scaled into a box of the current user space.
    void draw_gauge(cairo_t* cr, const GaugePlacement& placement);

    // One instance alone at its root bitmap's size times `scale`. Throws
    // HostError when the gauge has no root bitmap to size it by.
    Surface render_gauge(size_t instance, double scale);

    // A picture of `width` x `height` pixels (times `scale`) filled with a
    // background colour (0..1 RGB) and an optional background image
    // stretched over it, the gauges drawn at their boxes.
    struct Background {
        double r = 0.12, g = 0.13, b = 0.14;
        const Image* image = nullptr;
    };
    Surface render_panel(double width, double height, const Background& background,
                         const std::vector<GaugePlacement>& gauges, double scale);
    // The background alone, on a picture `pixels` in size.
    Surface render_background(double width, double height, const Background& background, int pixel_width,
                              int pixel_height);

    // The bitmap element `index` of a placed gauge draws from, decoded on
    // first use and tinted as the lighting has the element drawn; null
    // (and named, see above) when it is missing.
    const Image* bitmap(const Placed& placed, size_t index, uint32_t id);
    // Draws element `index` of a placed gauge with `bitmaps`, if shown.
    void draw_element(cairo_t* cr, const Placed& placed, size_t index, DrawContext& bitmaps);
    // Draws element `index` from the bitmaps as they are.
    void draw_element(cairo_t* cr, const Placed& placed, size_t index);

    // A bitmap ready to be drawn moving, sx x sy of its size: a copy scaled
    // once with the better filter, its top-left moved right and down by
    // phase_x and phase_y sixteenths of a pixel, so each redraw only turns
    // or shifts it; the bitmap itself at full size or more. `pad` carries
    // the edge pixels on. Made on first use and kept, with the box of its
    // visible pixels. Drawn smaller than kPrescaleBelow of their size
    // (where Cairo's better filter becomes a convolution many times dearer
    // than its bilinear one) moving bitmaps are drawn from such copies.
    static constexpr double kPrescaleBelow = 0.75;
    static constexpr int kPhases = 16;
    struct MovingBitmap {
        Texture texture;
        double scale_x = 1, scale_y = 1;  // its pixels per bitmap pixel
    };
    const MovingBitmap& moving_bitmap(const Image& image, double sx, double sy, bool pad, int phase_x, int phase_y);

private:
    void missing(const Placed& placed, size_t index, uint32_t id);

    const Host& host_;
    Diagnostics diagnostics_;
    DecodedBitmaps decoded_;
    Lighting lighting_;
    // Bitmaps in each tint they were drawn in but white.
    std::map<std::pair<const Image*, uint32_t>, std::unique_ptr<Image>> tinted_;
    std::set<std::tuple<std::string, size_t, uint32_t>> warned_;
    struct Scaled {
        Surface surface;  // null for the bitmap itself
        std::vector<RowSpan> rows;
        MovingBitmap bitmap;
    };
    std::map<std::tuple<const Image*, double, double, bool, int, int>, Scaled> moving_;
};

// The bitmaps of one element of a placed gauge, as they are (missing ones
// named by the renderer).
class ElementBitmaps : public PlainBitmaps {
public:
    ElementBitmaps(Renderer& renderer, const Placed& placed, size_t index)
        : renderer_(renderer), placed_(placed), index_(index) {}
    cairo_surface_t* surface(uint32_t id) override;

private:
    Renderer& renderer_;
    const Placed& placed_;
    size_t index_;
};

}  // namespace gaugehost
