/*
 * Turns placed gauges into Cairo pictures. render_panel fills a background, then scales each
 * GaugePlacement's box to its gauge's root-bitmap size, and draws every element in order under its
 * own saved Cairo state. Bitmaps are found through ElementBitmaps, which asks Renderer::bitmap.
 * That method decodes an image on first use, keeps one tinted copy per image and tint, and names
 * each missing bitmap once. moving_bitmap keeps scaled copies of bitmaps, keyed by image, scale,
 * padding and sub-pixel phase, together with the rows of their visible pixels. All caches live as
 * long as the Renderer.
 */
#include "draw/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

#include "base/error.h"
#include "base/files.h"

namespace gaugehost {

// NaN and anything at or past kPictureSide + 1 fail the `<` test and come back as kPictureSide +
// 1, so new_surface rejects them instead of an int conversion overflowing. Otherwise the size is
// rounded, half away from zero, with a floor of 1: 0.4 gives 1 and 2.5 gives 3.
int picture_pixels(double size) {
    if (!(size < limits::kPictureSide + 1.0)) return limits::kPictureSide + 1;
    return std::max(1, int(std::lround(size)));
}

Surface new_surface(int width, int height) {
    // Negative sides are checked as 0 rather than being cast to huge unsigned values; the limit
    // test comes before Cairo is asked for memory.
    if (!picture_size_ok(uint64_t(std::max(width, 0)), uint64_t(std::max(height, 0))))
        throw HostError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is more than the host draws (" + picture_limit_text() + ")");
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports a failed creation through the surface's status rather than a null pointer, so
    // the status is checked before the surface is used.
    if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS)
        throw HostError("cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels (" + cairo_status_to_string(status) + ")");
    return surface;
}

cairo_surface_t* ElementBitmaps::surface(uint32_t id) {
    const Image* image = renderer_.bitmap(placed_, index_, id);
    return image ? image->surface.get() : nullptr;
}

// A gauge without a bitmap source yields null with no warning. A missing image, or one with a zero
// side, is warned about and also yields null.
const Image* Renderer::bitmap(const Placed& placed, size_t index, uint32_t id) {
    if (!placed.bitmaps) return nullptr;
    const Image* image = decoded_.image(*placed.bitmaps, id);
    if (!image || image->width <= 0 || image->height <= 0) {
        missing(placed, index, id);
        return nullptr;
    }
    // An index past the element states uses flags 0.
    const Tint tint = lighting_.element(index < placed.states.size() ? placed.states[index].flags : 0);
    if (tint.white()) return image;
    // The entry is inserted empty before the tint is applied. If tinted() yields nothing, the
    // entry stays null and the untinted image serves. Later calls find the entry and do not try
    // the tint again.
    auto [it, made] = tinted_.try_emplace({image, tint.packed()});
    if (made)
        if (auto copy = tinted(*image, tint.r, tint.g, tint.b)) it->second = std::make_unique<Image>(std::move(*copy));
    return it->second ? it->second.get() : image;
}

const Renderer::MovingBitmap& Renderer::moving_bitmap(const Image& image, double sx, double sy, bool pad, int phase_x,
                                                      int phase_y) {
    // At full size or larger the bitmap itself serves.
    if (!(sx < 1 || sy < 1)) sx = sy = 1, phase_x = phase_y = 0;
    // Each distinct scale, pad and phase pair gets its own entry. References into the std::map
    // stay valid as entries are added, so callers may keep the returned bitmap.
    auto [it, made] = moving_.try_emplace({&image, sx, sy, pad, phase_x, phase_y});
    Scaled& scaled = it->second;
    if (!made) return scaled.bitmap;
    cairo_surface_t* surface = image.surface.get();
    if (sx != 1 || sy != 1) {
        // Whole pixels over the scaled bitmap, its last ones partly covered.
        const double dx = double(phase_x) / kPhases, dy = double(phase_y) / kPhases;
        // The phase shifts the copy right and down inside its own pixels, so the size includes it.
        // For example, width 100, sx 0.5 and phase_x 8 give dx 0.5 and ceil(50.5) = 51 pixels.
        scaled.surface = new_surface(std::max(1, int(std::ceil(image.width * sx + dx))),
                                     std::max(1, int(std::ceil(image.height * sy + dy))));
        cairo_t* cr = cairo_create(scaled.surface.get());
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, sx, sy);
        // The scale is already in the context, so the source matrix is the identity; `pad` decides
        // whether the edge pixels carry past the bitmap.
        set_bitmap_source(cr, image.surface.get(), {1, 0, 0, 1, 0, 0}, pad);
        cairo_paint(cr);
        cairo_destroy(cr);
        surface = scaled.surface.get();
    }
    scaled.rows = visible_rows(surface);
    // Rows that all reach from edge to edge say nothing a texel test needs.
    const int width = cairo_image_surface_get_width(surface);
    // An empty row list also counts as full.
    const bool full = std::all_of(
        scaled.rows.begin(), scaled.rows.end(), [&](const RowSpan& r) { return r.first == 0 && r.last == width; });
    // The texture points at `scaled.rows` inside the map node, which does not move, so the pointer
    // stays valid for the cache's life.
    scaled.bitmap = {{surface, full ? nullptr : &scaled.rows, visible_box(scaled.rows), pad}, sx, sy};
    return scaled.bitmap;
}

void Renderer::draw_element(cairo_t* cr, const Placed& placed, size_t index, DrawContext& bitmaps) {
    const ElementState& state = placed.states[index];
    // Elements that are hidden or not yet drawn on any frame are skipped, as are kinds with no
    // drawing.
    if (state.hidden || !state.has_drawn) return;
    const Element* element = placed.instance->elements()[index];
    const ElementDrawing* drawing = element_drawing(element->kind);
    if (!drawing) return;
    // Each element's transforms and source are undone before the next element draws.
    Saved saved(cr);
    bitmaps.tint = lighting_.element(state.flags);
    drawing->draw(cr, element, state, bitmaps);
}

void Renderer::draw_element(cairo_t* cr, const Placed& placed, size_t index) {
    ElementBitmaps bitmaps(*this, placed, index);
    draw_element(cr, placed, index, bitmaps);
}

// Warnings are keyed by gauge name, not by instance, so two instances of one gauge share a single
// warning per element and bitmap. The element number in the message is counted from 1.
void Renderer::missing(const Placed& placed, size_t index, uint32_t id) {
    const char* name = placed.instance->definition().name;
    std::string gauge = name ? name : "(unnamed)";
    if (!warned_.insert({gauge, index, id}).second) return;
    diagnostics_.module_warning("gauge " + gauge + ": element " + std::to_string(index + 1) + ": bitmap " +
                                std::to_string(id) + " is missing");
}

void Renderer::draw_gauge(cairo_t* cr, size_t instance) {
    const Placed& placed = host_.placed(instance);
    if (placed.killed) return;
    const auto& elements = placed.instance->elements();
    // Bounded by both the element list and the state list, so a shorter state list ends the loop
    // early.
    for (size_t i = 0; i < elements.size() && i < placed.states.size(); ++i) draw_element(cr, placed, i);
}

void Renderer::draw_gauge(cairo_t* cr, const GaugePlacement& placement) {
    const auto size = host_.size(placement.instance);
    // A missing or empty size would divide by zero below, so such gauges are skipped. For example,
    // a 200 x 100 gauge placed in a 400 x 100 box scales by (2, 1).
    if (!size || size->width <= 0 || size->height <= 0) return;
    Saved saved(cr);
    cairo_translate(cr, placement.x, placement.y);
    cairo_scale(cr, placement.width / size->width, placement.height / size->height);
    draw_gauge(cr, placement.instance);
}

Surface Renderer::render_gauge(size_t instance, double scale) {
    const auto size = host_.size(instance);
    const Placed& placed = host_.placed(instance);
    const char* name = placed.instance->definition().name;
    if (!size || size->width <= 0 || size->height <= 0)
        throw HostError(std::string("gauge ") + (name ? name : "?") + ": its root bitmap is missing");
    // For example, a 200 x 150 root bitmap at scale 1.5 gives 300 x 225 pixels; the placement
    // fills the picture exactly.
    const int width = picture_pixels(size->width * scale);
    const int height = picture_pixels(size->height * scale);
    Surface surface = new_surface(width, height);
    cairo_t* cr = cairo_create(surface.get());
    draw_gauge(cr, GaugePlacement{instance, 0, 0, double(width), double(height)});
    cairo_destroy(cr);
    return surface;
}

Surface Renderer::render_background(double width, double height, const Background& background, int pixel_width,
                                    int pixel_height) {
    Surface surface = new_surface(pixel_width, pixel_height);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, background.r, background.g, background.b);
    cairo_paint(cr);
    // From here on, units are panel units.
    cairo_scale(cr, double(pixel_width) / width, double(pixel_height) / height);
    if (const Image* image = background.image; image && image->width > 0 && image->height > 0) {
        // The image is stretched over the whole panel. For example, an 800 x 600 panel drawn at
        // 1600 x 1200 with a 400 x 300 image has each image pixel cover 4 x 4 pixels.
        cairo_scale(cr, width / image->width, height / image->height);
        set_bitmap_source(cr, image->surface.get(), {1, 0, 0, 1, 0, 0}, false);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    // The panel itself is lit as any unlit element is.
    if (const Tint tint = lighting_.background(); !tint.white()) {
        cairo_t* dim = cairo_create(surface.get());
        cairo_set_source_rgb(dim, tint.r / 255.0, tint.g / 255.0, tint.b / 255.0);
        // MULTIPLY darks both the colour and the image by the tint, channel by channel; tint
        // channels run 0..255.
        cairo_set_operator(dim, CAIRO_OPERATOR_MULTIPLY);
        cairo_paint(dim);
        cairo_destroy(dim);
    }
    return surface;
}

Surface Renderer::render_panel(double width, double height, const Background& background,
                               const std::vector<GaugePlacement>& gauges, double scale) {
    const int w = picture_pixels(width * scale);
    const int h = picture_pixels(height * scale);
    // The background and the gauges use the same rounded pixel size, so their scales match. Gauges
    // are drawn in vector order, each over the ones before it.
    Surface surface = render_background(width, height, background, w, h);
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, double(w) / width, double(h) / height);
    for (const GaugePlacement& placement : gauges) draw_gauge(cr, placement);
    cairo_destroy(cr);
    return surface;
}

}  // namespace gaugehost
