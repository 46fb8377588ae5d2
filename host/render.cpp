/*
 * Draws the host's gauge instances onto Cairo ARGB32 image surfaces and encodes those surfaces as
 * PNG files. A Renderer takes a placed gauge's elements in order. It skips hidden or never-drawn
 * ones and hands each of the rest to its kind's draw function, which fetches bitmaps by id through
 * ElementBitmaps. A missing bitmap is warned about once per gauge, element and id. render_gauge
 * draws one instance at its own size times a scale, and render_panel paints a background and then
 * places gauges in panel units. moving_bitmap caches scaled-down copies of bitmaps, and write_png
 * encodes a surface in memory before writing the file.
 */
#include "render.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <ostream>

#include "error.h"
#include "files.h"

namespace gaugehost {

// Rounds a size to whole pixels, at least 1: 0.3 gives 1 and 99.5 gives 100. Anything not below
// the limit plus one, NaN and infinity included, returns one past the limit rather than converting
// an out-of-range double to int.
int picture_pixels(double size) {
    if (!(size < kMaxPictureSide + 1.0)) return kMaxPictureSide + 1;
    return std::max(1, int(std::lround(size)));
}

Surface new_surface(int width, int height) {
    // Negative sizes are clamped to 0 before the limit check so they cannot wrap to huge unsigned
    // values; the message still shows the requested numbers.
    if (!picture_size_ok(uint64_t(std::max(width, 0)), uint64_t(std::max(height, 0))))
        throw HostError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is more than the host draws (" + picture_limit_text() + ")");
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo hands back an error surface rather than null when it cannot allocate, so the status is
    // the only sign of failure.
    if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS)
        throw HostError("cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels (" + cairo_status_to_string(status) + ")");
    return surface;
}

cairo_surface_t* ElementBitmaps::surface(uint32_t id) {
    // Goes through the renderer so that a missing bitmap seen by an element is warned about like
    // any other lookup.
    const Image* image = renderer_.bitmap(placed_, index_, id);
    return image ? image->surface.get() : nullptr;
}

const Image* Renderer::bitmap(const Placed& placed, size_t index, uint32_t id) {
    // A placed gauge with no bitmap set yields null without a warning; an image counts as present
    // only with a positive width and height.
    if (!placed.bitmaps) return nullptr;
    const Image* image = placed.bitmaps->image(id);
    if (image && image->width > 0 && image->height > 0) return image;
    if (warnings_) missing(placed, index, id);
    return nullptr;
}

const Renderer::MovingBitmap& Renderer::moving_bitmap(const Image& image, double sx, double sy, bool pad, int phase_x,
                                                      int phase_y) {
    // At full size or larger the bitmap itself serves.
    if (!(sx < 1 || sy < 1)) sx = sy = 1, phase_x = phase_y = 0;
    // try_emplace makes an empty entry only on the first request for this key, and a later call
    // returns the bitmap built then.
    auto [it, made] = moving_.try_emplace({&image, sx, sy, pad, phase_x, phase_y});
    Scaled& scaled = it->second;
    if (!made) return scaled.bitmap;
    cairo_surface_t* surface = image.surface.get();
    if (sx != 1 || sy != 1) {
        // Whole pixels over the scaled bitmap, its last ones partly covered.
        const double dx = double(phase_x) / kPhases, dy = double(phase_y) / kPhases;
        scaled.surface = new_surface(std::max(1, int(std::ceil(image.width * sx + dx))),
                                     std::max(1, int(std::ceil(image.height * sy + dy))));
        cairo_t* cr = cairo_create(scaled.surface.get());
        // Translating before scaling keeps the offset in pixels of the new surface; the source
        // matrix is the identity because the context's transform does all the work.
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, sx, sy);
        set_bitmap_source(cr, image.surface.get(), {1, 0, 0, 1, 0, 0}, pad);
        cairo_paint(cr);
        cairo_destroy(cr);
        surface = scaled.surface.get();
    }
    // The rows and box are taken from whichever surface serves, and the bitmap keeps a pointer to
    // these rows inside the cache entry.
    scaled.rows = visible_rows(surface);
    scaled.bitmap = {{surface, &scaled.rows, visible_box(scaled.rows), pad}, sx, sy};
    return scaled.bitmap;
}

void Renderer::draw_element(cairo_t* cr, const Placed& placed, size_t index, DrawContext& bitmaps) {
    // A hidden element, or one whose state has never been drawn, draws nothing; neither does an
    // element kind the host does not know.
    const ElementState& state = placed.states[index];
    if (state.hidden || !state.has_drawn) return;
    const Element* element = placed.instance->elements()[index];
    const ElementKind* kind = element_kind(element->kind);
    if (!kind) return;
    Saved saved(cr);
    kind->draw(cr, element, state, bitmaps);
}

void Renderer::draw_element(cairo_t* cr, const Placed& placed, size_t index) {
    // A per-element ElementBitmaps carries the gauge and element index, so missing-bitmap warnings
    // can name them.
    ElementBitmaps bitmaps(*this, placed, index);
    draw_element(cr, placed, index, bitmaps);
}

void Renderer::missing(const Placed& placed, size_t index, uint32_t id) {
    const char* name = placed.instance->definition().name;
    std::string gauge = name ? name : "(unnamed)";
    // warned_ remembers gauge name, element and id, so the same gap is reported once however often
    // it is drawn; every unnamed gauge shares the name "(unnamed)". Elements are numbered from 1
    // in the message.
    if (!warned_.insert({gauge, index, id}).second) return;
    *warnings_ << "gaugehost: warning: gauge " << gauge << ": element " << index + 1 << ": bitmap " << id
               << " is missing\n";
}

void Renderer::draw_gauge(cairo_t* cr, size_t instance) {
    const Placed& placed = host_.placed(instance);
    if (placed.killed) return;
    const auto& elements = placed.instance->elements();
    // Bounded by both the elements and their states, so a shorter state list never indexes past
    // its end.
    for (size_t i = 0; i < elements.size() && i < placed.states.size(); ++i) draw_element(cr, placed, i);
}

void Renderer::draw_gauge(cairo_t* cr, const GaugePlacement& placement) {
    const auto size = host_.size(placement.instance);
    // A gauge without a positive size is skipped, which keeps the scale below from dividing by
    // zero.
    if (!size || size->width <= 0 || size->height <= 0) return;
    Saved saved(cr);
    cairo_translate(cr, placement.x, placement.y);
    // Maps the gauge's own units onto the placement: a gauge 200 units wide placed 100 wide is
    // drawn at scale 0.5.
    cairo_scale(cr, placement.width / size->width, placement.height / size->height);
    draw_gauge(cr, placement.instance);
}

Surface Renderer::render_gauge(size_t instance, double scale) {
    const auto size = host_.size(instance);
    const Placed& placed = host_.placed(instance);
    const char* name = placed.instance->definition().name;
    if (!size || size->width <= 0 || size->height <= 0)
        throw HostError(std::string("gauge ") + (name ? name : "?") + ": its root bitmap is missing");
    // A gauge of 150 x 80 at scale 2 becomes 300 x 160 pixels; placing it over the whole surface
    // makes draw_gauge take up any rounding difference.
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
    // Panel units to pixels; the image is then stretched over the whole width and height, with its
    // aspect ratio ignored.
    cairo_scale(cr, double(pixel_width) / width, double(pixel_height) / height);
    if (const Image* image = background.image; image && image->width > 0 && image->height > 0) {
        cairo_scale(cr, width / image->width, height / image->height);
        set_bitmap_source(cr, image->surface.get(), {1, 0, 0, 1, 0, 0}, false);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    return surface;
}

Surface Renderer::render_panel(double width, double height, const Background& background,
                               const std::vector<GaugePlacement>& gauges, double scale) {
    const int w = picture_pixels(width * scale);
    const int h = picture_pixels(height * scale);
    Surface surface = render_background(width, height, background, w, h);
    cairo_t* cr = cairo_create(surface.get());
    // The same units-to-pixels scale as the background, so gauges sit where their panel
    // coordinates put them on it.
    cairo_scale(cr, double(w) / width, double(h) / height);
    for (const GaugePlacement& placement : gauges) draw_gauge(cr, placement);
    cairo_destroy(cr);
    return surface;
}

namespace {

struct PngOut {
    // Collects the encoded bytes; failed records an allocation failure, because the callback
    // catches the exception rather than letting it pass through libpng.
    std::vector<uint8_t>* bytes;
    bool failed = false;
};

void png_append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
    // Once an append has failed, later data is dropped and the result is reported by encode_png's
    // return value.
    if (out->failed) return;
    try {
        out->bytes->insert(out->bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        out->failed = true;
    }
}

// Nothing to flush: the bytes stay in memory until write_file.
void png_flush_nothing(png_structp) {}

// Straight colours from Cairo's premultiplied pixels, as Cairo's own PNG
// writer gives them: RGB when every pixel is opaque, else RGBA.
void unpremultiply_row(const uint32_t* in, int width, bool alpha, uint8_t* out) {
    // Rounded division undoes the premultiplication: a = 128 and r = 64 give (16320 + 64) / 128 =
    // 128. Zero alpha gives black; without alpha the bytes pass unchanged.
    for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        const uint32_t a = p >> 24;
        uint32_t r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
        if (alpha && a != 255) {
            if (a == 0) {
                r = g = b = 0;
            } else {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
        }
        *out++ = uint8_t(r);
        *out++ = uint8_t(g);
        *out++ = uint8_t(b);
        // out takes 3 or 4 bytes a pixel; the caller's buffer is sized for 4.
        if (alpha) *out++ = uint8_t(a);
    }
}

// libpng reports errors by longjmp: nothing here has a destructor to skip.
bool encode_png(cairo_surface_t* surface, int compression, PngOut& out, uint8_t* row, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // A null write struct returns false without setting error, so the caller's default text
    // stands.
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Every later libpng error jumps back here with a nonzero setjmp, frees the structs and
    // returns false.
    if (!info || setjmp(png_jmpbuf(png))) {
        error = "libpng could not encode it";
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    bool opaque = true;
    // The scan stops at the first pixel that is not fully opaque, which decides between RGB and
    // RGBA output.
    for (int y = 0; y < height && opaque; ++y) {
        // Rows are reached by Cairo's stride, which can be wider than four bytes times the width.
        const auto* in = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x)
            if (in[x] >> 24 != 255) {
                opaque = false;
                break;
            }
    }
    png_set_write_fn(png, &out, png_append, png_flush_nothing);
    png_set_compression_level(png, compression);
    // Filtering each row every way and keeping the best pays only for the
    // smallest files; the fast levels take the one filter that does best
    // on pictures like these.
    if (compression < 6) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png,
                 info,
                 png_uint_32(width),
                 png_uint_32(height),
                 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Each row is converted into the one shared buffer just before libpng takes it.
        unpremultiply_row(reinterpret_cast<const uint32_t*>(data + size_t(y) * stride), width, !opaque, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // libpng can finish without error while an append ran out of memory, so the flag decides.
    return !out.failed;
}

}  // namespace

void write_png(cairo_surface_t* surface, const std::string& path, int compression) {
    // Encoded in memory first, so a failed write is seen and reported
    // rather than lost in a buffered close.
    cairo_surface_flush(surface);
    // The pixel reading assumes 32-bit ARGB words, so any other format is refused.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        throw HostError(path + ": cannot write the picture (not a 32-bit picture)");
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> row(size_t(cairo_image_surface_get_width(surface)) * 4);
    PngOut out{&bytes};
    // Stands for the failures that set no text: no write struct, or an append that ran out of
    // memory.
    std::string error = "out of memory";
    // Out-of-range levels are clamped to zlib's 0 to 9.
    if (!encode_png(surface, std::clamp(compression, 0, 9), out, row.data(), error))
        throw HostError(path + ": cannot write the picture (" + error + ")");
    write_file(path, bytes, "the picture");
}

}  // namespace gaugehost
