#include "draw/panel_canvas.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "base/files.h"
#include "draw/compositor.h"

namespace gaugehost {
namespace {

bool intersects(const PixelRect& a, const PixelRect& b) {
    return !a.empty() && !b.empty() && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Device-space bounds of boxes of the gauge's space.
struct Bounds {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;

    void add(const cairo_matrix_t& m, const GaugeRect& box) {
        for (double x : {box.x0, box.x1})
            for (double y : {box.y0, box.y1}) {
                double u = x, v = y;
                cairo_matrix_transform_point(&m, &u, &v);
                x0 = std::min(x0, u);
                y0 = std::min(y0, v);
                x1 = std::max(x1, u);
                y1 = std::max(y1, v);
            }
    }

    // The pixels touched, with one more all round for the filters' reach,
    // within a picture of `width` x `height`.
    PixelRect pixels(int width, int height) const {
        if (!(x0 <= x1 && y0 <= y1)) return {};
        const double left = std::max(std::floor(x0) - 1, 0.0), top = std::max(std::floor(y0) - 1, 0.0);
        const double right = std::min(std::ceil(x1) + 1, double(width));
        const double bottom = std::min(std::ceil(y1) + 1, double(height));
        if (!(left < right && top < bottom)) return {};
        return {int(left), int(top), int(right - left), int(bottom - top)};
    }
};

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool same_matrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The values compared between redraws, as numbers and text.
class Key : public RedrawKey {
public:
    Key(std::vector<double>& numbers, std::string& text) : numbers_(numbers), text_(text) {}
    void number(double value) override { numbers_.push_back(value); }
    void text(const std::string& value) override {
        numbers_.push_back(double(value.size()));
        text_ += value;
    }

private:
    std::vector<double>& numbers_;
    std::string& text_;
};

void header_key(const Element& e, bool shown, Tint tint, std::vector<double>& out) {
    for (double v : {double(shown),
                     double(e.bitmap),
                     double(e.x),
                     double(e.y),
                     double(e.pivot_x),
                     double(e.pivot_y),
                     double(tint.packed())})
        out.push_back(v);
}

// A turned bitmap is pre-scaled to this much of its size on the device.
constexpr double kTurnedOversize = 1.5;

// A scale to a 4096th: one pre-scaled copy serves every turn of a needle.
double quantized(double scale) {
    return std::round(scale * 4096.0) / 4096.0;
}

bool shown(const ElementState& state) {
    return state.has_drawn && !state.hidden;
}

struct PixmanDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanDeleter>;

// pixman's view of a Cairo image surface's pixels: copied by pixman
// directly, without Cairo's work per call around it.
PixmanImage pixman_view(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const pixman_format_code_t format =
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? PIXMAN_a8 : PIXMAN_a8r8g8b8;
    return PixmanImage(pixman_image_create_bits(format,
                                                cairo_image_surface_get_width(surface),
                                                cairo_image_surface_get_height(surface),
                                                reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                                                cairo_image_surface_get_stride(surface)));
}

// A picture standing on the device pixels with its top-left at (x, y).
struct Picture {
    Surface surface;
    PixmanImage view;
    int x = 0, y = 0;
    int width() const { return surface ? cairo_image_surface_get_width(surface.get()) : 0; }
    int height() const { return surface ? cairo_image_surface_get_height(surface.get()) : 0; }
};

// The part of a picture that is not clear, as a picture of its own with a
// pixman view; no surface when all of it is clear.
Picture visible_part(Surface surface, int x, int y) {
    Picture picture;
    const PixelRect visible = visible_box(surface.get());
    if (visible.empty()) return picture;
    const struct { int x0, y0, x1, y1; } box{visible.x, visible.y, visible.right(), visible.bottom()};
    const int width = cairo_image_surface_get_width(surface.get()),
              height = cairo_image_surface_get_height(surface.get());
    if (box.x0 > 0 || box.y0 > 0 || box.x1 < width || box.y1 < height) {
        const cairo_format_t format = cairo_image_surface_get_format(surface.get());
        Surface part(cairo_image_surface_create(format, box.x1 - box.x0, box.y1 - box.y0));
        if (cairo_surface_status(part.get()) == CAIRO_STATUS_SUCCESS) {
            const int bytes = format == CAIRO_FORMAT_A8 ? 1 : 4;
            const int from_stride = cairo_image_surface_get_stride(surface.get());
            const int to_stride = cairo_image_surface_get_stride(part.get());
            cairo_surface_flush(part.get());
            for (int row = box.y0; row < box.y1; ++row)
                std::memcpy(
                    cairo_image_surface_get_data(part.get()) + size_t(row - box.y0) * to_stride,
                    cairo_image_surface_get_data(surface.get()) + size_t(row) * from_stride + size_t(box.x0) * bytes,
                    size_t(box.x1 - box.x0) * bytes);
            cairo_surface_mark_dirty(part.get());
            surface = std::move(part);
            x += box.x0;
            y += box.y0;
        }
    }
    picture.view = pixman_view(surface.get());
    picture.surface = std::move(surface);
    picture.x = x;
    picture.y = y;
    return picture;
}

// Lays a picture on the target (a pixman view) within `clip`.
void lay(pixman_op_t op, const Picture& picture, pixman_image_t* target, const PixelRect& clip) {
    if (!picture.view) return;
    const int x0 = std::max(picture.x, clip.x), y0 = std::max(picture.y, clip.y);
    const int x1 = std::min(picture.x + picture.width(), clip.x + clip.width);
    const int y1 = std::min(picture.y + picture.height(), clip.y + clip.height);
    if (x0 >= x1 || y0 >= y1) return;
    pixman_image_composite32(
        op, picture.view.get(), nullptr, target, x0 - picture.x, y0 - picture.y, 0, 0, x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

struct PanelCanvas::Slot {
    GaugePlacement placement;  // panel units
    bool sized = false;        // has a root bitmap to scale it by
    cairo_matrix_t matrix{};   // the gauge's space to picture pixels
    // The moving elements, [first, last); the others are the layers.
    size_t first = 0, last = 0;

    // What was drawn last, and what is to be drawn now.
    std::vector<double> layer_key, next_layer_key, key, next_key;
    std::string text, next_text;
    PixelRect extent;  // where it drew

    Picture below, above;
    bool layers_valid = false;
    // Bitmaps that do not move (images between the moving elements, icon
    // images; windows and masks as A8), in device pixels, by id, position
    // and format; no surface where nothing shows.
    std::map<std::tuple<uint32_t, double, double, cairo_format_t, uint32_t>, Picture> stills;
};

namespace {

// Draws a slot's moving elements straight into the picture's pixels: what
// does not move from pictures ready in device pixels, what moves from
// bitmaps pre-scaled to the placed size, only turned or shifted.
class CanvasBitmaps : public DrawContext {
public:
    CanvasBitmaps(Renderer& renderer, PanelCanvas::Slot& slot, const Placed& placed, cairo_surface_t* target,
                  pixman_image_t* target_view, const PixelRect& clip)
        : renderer_(renderer), slot_(slot), placed_(placed), target_(target), target_view_(target_view), clip_(clip) {}
    size_t index = 0;

    void paint(cairo_t* cr, uint32_t id, double x, double y) override {
        bool as_it_is = false;
        const Picture* still = this->still(cr, id, x, y, CAIRO_FORMAT_ARGB32, as_it_is);
        if (as_it_is) return plain().paint(cr, id, x, y);
        if (still) lay(PIXMAN_OP_OVER, *still, target_view_, clip_);
    }

    void draw(cairo_t* cr, uint32_t id, const cairo_matrix_t& to_bitmap, bool pad,
              const std::optional<Mask>& mask) override {
        const Image* image = renderer_.bitmap(placed_, index, id);
        if (!image) return;
        bool as_it_is = false;
        const Picture* still = mask ? this->still(cr, mask->id, mask->x, mask->y, CAIRO_FORMAT_A8, as_it_is) : nullptr;
        cairo_matrix_t to_user;
        cairo_get_matrix(cr, &to_user);
        if (as_it_is || cairo_matrix_invert(&to_user) != CAIRO_STATUS_SUCCESS)
            return plain().draw(cr, id, to_bitmap, pad, mask);
        if (mask && !still) return;
        // Device pixels a bitmap pixel, whichever way it turns: pre-scaled
        // to that, the bitmap is only turned or shifted.
        cairo_matrix_t to_bitmap_from_device;
        cairo_matrix_multiply(&to_bitmap_from_device, &to_user, &to_bitmap);
        const double det =
            to_bitmap_from_device.xx * to_bitmap_from_device.yy - to_bitmap_from_device.xy * to_bitmap_from_device.yx;
        const double scale = quantized(1 / std::sqrt(std::abs(det)));
        const double x_scale = 1 / to_bitmap_from_device.xx, y_scale = 1 / to_bitmap_from_device.yy;
        cairo_matrix_t to_texture;
        const Renderer::MovingBitmap* moving = nullptr;
        if (to_bitmap_from_device.xy == 0 && to_bitmap_from_device.yx == 0 && x_scale > 0 && y_scale > 0 &&
            scale < Renderer::kPrescaleBelow) {
            // Only shifted: scaled at the part of a pixel where it stands (to
            // a sixteenth), then copied whole pixels, not filtered again, so
            // a drum's figures stay as sharp as in a gauge drawn once.
            const double x = -to_bitmap_from_device.x0 * x_scale, y = -to_bitmap_from_device.y0 * y_scale;
            double left = std::floor(x), top = std::floor(y);
            int phase_x = int(std::lround((x - left) * Renderer::kPhases));
            int phase_y = int(std::lround((y - top) * Renderer::kPhases));
            if (phase_x == Renderer::kPhases) phase_x = 0, left += 1;
            if (phase_y == Renderer::kPhases) phase_y = 0, top += 1;
            moving = &renderer_.moving_bitmap(*image, quantized(x_scale), quantized(y_scale), pad, phase_x, phase_y);
            cairo_matrix_init_translate(&to_texture, -left, -top);
        } else {
            // Turned: pre-scaled once, only turned (and brought to its size
            // by bilinear filtering) here. Half as large again as it is drawn
            // comes closest to the bitmap turned and scaled at once.
            const double size = scale < Renderer::kPrescaleBelow ? quantized(scale * kTurnedOversize) : 1;
            moving = &renderer_.moving_bitmap(*image, size, size, pad, 0, 0);
            cairo_matrix_t rescale;
            cairo_matrix_init_scale(&rescale, moving->scale_x, moving->scale_y);
            cairo_matrix_multiply(&to_texture, &to_bitmap_from_device, &rescale);
        }
        DeviceMask device_mask;
        if (mask) device_mask = {still->surface.get(), still->x, still->y, {0, 0, still->width(), still->height()}};
        composite_over(target_,
                       {clip_.x, clip_.y, clip_.x + clip_.width, clip_.y + clip_.height},
                       moving->texture,
                       to_texture,
                       mask ? &device_mask : nullptr);
    }

    std::optional<BitmapSize> size(uint32_t id) override {
        const Image* image = renderer_.bitmap(placed_, index, id);
        if (!image) return std::nullopt;
        return BitmapSize{image->width, image->height};
    }

private:
    // The bitmaps as they are, for a drawing that is not in the gauge's
    // own space.
    ElementBitmaps plain() { return ElementBitmaps(renderer_, placed_, index); }

    // The bitmap drawn at (x, y) under the gauge's own transformation, on a
    // picture aligned to the device pixels (ARGB32 to paint, A8 to mask
    // with): the same pixels the bitmap drawn there gives, ready to copy.
    // Null when the bitmap is missing or nothing of it shows; `as_it_is`
    // where the drawing is not in the gauge's own space.
    const Picture* still(cairo_t* cr, uint32_t id, double x, double y, cairo_format_t format, bool& as_it_is) {
        const Image* image = renderer_.bitmap(placed_, index, id);
        if (!image) return nullptr;
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        if (!same_matrix(m, slot_.matrix)) {
            as_it_is = true;
            return nullptr;
        }
        const Tint tint = renderer_.lighting().element(placed_.states[index].flags);
        auto [it, made] = slot_.stills.try_emplace({id, x, y, format, tint.packed()});
        Picture& picture = it->second;
        if (!made) return picture.surface ? &picture : nullptr;
        Bounds bounds;
        bounds.add(m, {x, y, x + image->width, y + image->height});
        // Only what can show on the picture.
        const PixelRect r =
            bounds.pixels(cairo_image_surface_get_width(target_), cairo_image_surface_get_height(target_));
        if (r.empty()) return nullptr;
        Surface surface(cairo_image_surface_create(format, r.width, r.height));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        cairo_t* painter = cairo_create(surface.get());
        m.x0 -= r.x;
        m.y0 -= r.y;
        cairo_set_matrix(painter, &m);
        cairo_matrix_t to_bitmap;
        cairo_matrix_init_translate(&to_bitmap, -x, -y);
        set_bitmap_source(painter, image->surface.get(), to_bitmap, false);
        cairo_paint(painter);
        cairo_destroy(painter);
        picture = visible_part(std::move(surface), r.x, r.y);
        return picture.surface ? &picture : nullptr;
    }

    Renderer& renderer_;
    PanelCanvas::Slot& slot_;
    const Placed& placed_;
    cairo_surface_t* target_;
    pixman_image_t* target_view_;
    PixelRect clip_;
};

}  // namespace

PanelCanvas::PanelCanvas(Renderer& renderer, double width, double height, const Renderer::Background& background,
                         std::vector<GaugePlacement> gauges, double scale)
    : renderer_(renderer), panel_width_(width), panel_height_(height), panel_background_(background) {
    width_ = picture_pixels(width * scale);
    height_ = picture_pixels(height * scale);
    scale_x_ = width_ / width;
    scale_y_ = height_ / height;
    background_tint_ = renderer.lighting().background();
    background_ = renderer.render_background(width, height, background, width_, height_);
    surface_ = new_surface(width_, height_);
    const Host& host = renderer.host();
    for (const GaugePlacement& placement : gauges) {
        auto slot = std::make_unique<Slot>();
        slot->placement = placement;
        const auto& elements = host.placed(placement.instance).instance->elements();
        slot->first = slot->last = elements.size();
        for (size_t i = 0; i < elements.size(); ++i) {
            const ElementDrawing* kind = element_drawing(elements[i]->kind);
            if (!kind || !kind->redraw_key) continue;
            slot->first = std::min(slot->first, i);
            slot->last = i + 1;
        }
        slots_.push_back(std::move(slot));
    }
}

PanelCanvas::~PanelCanvas() = default;

const std::vector<PixelRect>& PanelCanvas::redraw() {
    changed_.clear();
    // A new lighting darkens or lightens the panel behind every gauge.
    if (const Tint tint = renderer_.lighting().background(); tint != background_tint_) {
        background_tint_ = tint;
        background_ = renderer_.render_background(panel_width_, panel_height_, panel_background_, width_, height_);
        valid_ = false;
    }
    const Host& host = renderer_.host();
    for (auto& owned : slots_) {
        Slot& slot = *owned;
        const Placed& placed = host.placed(slot.placement.instance);
        const auto& elements = placed.instance->elements();
        const auto size = host.size(slot.placement.instance);
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, scale_x_, scale_y_);
        const bool sized = size && size->width > 0 && size->height > 0 && !placed.killed;
        if (sized) {
            cairo_matrix_translate(&matrix, slot.placement.x, slot.placement.y);
            cairo_matrix_scale(&matrix, slot.placement.width / size->width, slot.placement.height / size->height);
        }
        slot.next_layer_key.clear();
        slot.next_key.clear();
        slot.next_text.clear();
        Key key(slot.next_key, slot.next_text);
        for (double v : {double(sized), matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0})
            slot.next_layer_key.push_back(v);
        for (size_t i = 0; sized && i < elements.size() && i < placed.states.size(); ++i) {
            const ElementState& state = placed.states[i];
            const bool moving = i >= slot.first && i < slot.last;
            header_key(*elements[i],
                       shown(state),
                       renderer_.lighting().element(state.flags),
                       moving ? slot.next_key : slot.next_layer_key);
            const ElementDrawing* kind = element_drawing(elements[i]->kind);
            if (moving && shown(state) && kind && kind->redraw_key) kind->redraw_key(elements[i], state, key);
        }
        const bool layers_changed = !same_bits(slot.next_layer_key, slot.layer_key);
        const bool changed = layers_changed || !same_bits(slot.next_key, slot.key) || slot.next_text != slot.text;
        if (!changed && valid_) continue;
        if (layers_changed) {
            slot.layers_valid = false;
            if (!same_matrix(matrix, slot.matrix)) slot.stills.clear();
        }
        slot.layer_key.swap(slot.next_layer_key);
        slot.key.swap(slot.next_key);
        slot.text.swap(slot.next_text);
        slot.sized = sized;
        slot.matrix = matrix;
        // Where it drew, and where it draws now.
        Bounds bounds;
        for (size_t i = 0; sized && i < elements.size() && i < placed.states.size(); ++i) {
            const ElementDrawing* kind = element_drawing(elements[i]->kind);
            if (!kind || !shown(placed.states[i]) || !placed.bitmaps) continue;
            if (const auto box = kind->extent(elements[i], placed.states[i], *placed.bitmaps)) bounds.add(matrix, *box);
        }
        const PixelRect extent = bounds.pixels(width_, height_);
        const PixelRect damage = unite(slot.extent, extent);
        slot.extent = extent;
        if (valid_ && !damage.empty()) changed_.push_back(damage);
    }
    if (!valid_) changed_ = {{0, 0, width_, height_}};
    valid_ = true;
    // A rectangle inside another is drawn with it.
    std::vector<PixelRect> kept;
    for (const PixelRect& r : changed_) {
        if (std::any_of(kept.begin(), kept.end(), [&](const PixelRect& k) { return contains(k, r); })) continue;
        std::erase_if(kept, [&](const PixelRect& k) { return contains(r, k); });
        kept.push_back(r);
    }
    changed_.swap(kept);
    if (changed_.empty()) return changed_;

    // Cairo draws the text; pixman and the compositor the rest, straight
    // into the pixels.
    cairo_t* cr = cairo_create(surface_.get());
    const PixmanImage target = pixman_view(surface_.get());
    const PixmanImage background = pixman_view(background_.get());
    for (const PixelRect& r : changed_) {
        pixman_image_composite32(
            PIXMAN_OP_SRC, background.get(), nullptr, target.get(), r.x, r.y, 0, 0, r.x, r.y, r.width, r.height);
        Saved saved(cr);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
        for (auto& slot : slots_)
            if (intersects(slot->extent, r)) draw_slot(cr, target.get(), *slot, r);
    }
    cairo_destroy(cr);
    cairo_surface_mark_dirty(surface_.get());
    return changed_;
}

void PanelCanvas::draw_slot(cairo_t* cr, pixman_image_t* target, Slot& slot, const PixelRect& clip) {
    if (!slot.sized) return;
    const Placed& placed = renderer_.host().placed(slot.placement.instance);
    const size_t count = std::min(placed.instance->elements().size(), placed.states.size());
    if (!slot.layers_valid) {
        // The layers at the placed size, each drawn as a gauge drawn once.
        auto compose = [&](size_t from, size_t to) {
            Bounds bounds;
            for (size_t i = from; i < to; ++i) {
                const Element* element = placed.instance->elements()[i];
                const ElementDrawing* kind = element_drawing(element->kind);
                if (!kind || !shown(placed.states[i]) || !placed.bitmaps) continue;
                if (const auto box = kind->extent(element, placed.states[i], *placed.bitmaps))
                    bounds.add(slot.matrix, *box);
            }
            const PixelRect r = bounds.pixels(width_, height_);
            if (r.empty()) return Picture{};
            Surface layer = new_surface(r.width, r.height);
            cairo_t* lc = cairo_create(layer.get());
            cairo_matrix_t m = slot.matrix;
            m.x0 -= r.x;
            m.y0 -= r.y;
            cairo_set_matrix(lc, &m);
            for (size_t i = from; i < to; ++i) renderer_.draw_element(lc, placed, i);
            cairo_destroy(lc);
            return visible_part(std::move(layer), r.x, r.y);
        };
        slot.below = compose(0, std::min(slot.first, count));
        slot.above = compose(std::min(slot.last, count), count);
        slot.layers_valid = true;
    }
    lay(PIXMAN_OP_OVER, slot.below, target, clip);
    if (slot.first < slot.last) {
        Saved saved(cr);
        cairo_set_matrix(cr, &slot.matrix);
        CanvasBitmaps bitmaps(renderer_, slot, placed, surface_.get(), target, clip);
        for (size_t i = slot.first; i < slot.last && i < count; ++i) {
            bitmaps.index = i;
            renderer_.draw_element(cr, placed, i, bitmaps);
        }
    }
    lay(PIXMAN_OP_OVER, slot.above, target, clip);
}

}  // namespace gaugehost
