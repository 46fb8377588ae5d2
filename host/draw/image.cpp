/*
 * Decodes PNG bytes into premultiplied ARGB32 Cairo surfaces with pure black made transparent,
 * makes tinted copies of them, and keeps decoded bitmaps per source and id. decode_png reads the
 * header, checks the size, has new_image make the surface and lets libpng write straight into its
 * rows, then premultiply_with_black_transparent rewrites those pixels in place. Code that writes
 * pixels directly flushes the surface before and marks it dirty after, so Cairo sees the change.
 */
#include "draw/image.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "base/files.h"

namespace gaugehost {

// Reads the native 32-bit word, so the channels come out as 0xAARRGGBB on either byte order; x and
// y must lie inside the surface.
uint32_t Image::pixel(int x, int y) const {
    uint32_t p;
    std::memcpy(&p,
                cairo_image_surface_get_data(surface.get()) +
                    size_t(y) * cairo_image_surface_get_stride(surface.get()) + size_t(x) * 4,
                4);
    return p;
}

std::optional<Image> new_image(int width, int height, std::string* error) {
    Image image;
    image.width = width;
    image.height = height;
    image.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo hands back an error surface rather than null, so the status is what tells failure.
    if (const cairo_status_t status = cairo_surface_status(image.surface.get()); status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(status);
        return std::nullopt;
    }
    cairo_surface_flush(image.surface.get());
    return image;
}

void premultiply_with_black_transparent(Image& image) {
    unsigned char* data = cairo_image_surface_get_data(image.surface.get());
    const int stride = cairo_image_surface_get_stride(image.surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = row[x];
            // Opaque pixels need no change; for example 0x80FF0000 (alpha 128, red 255) becomes
            // 0x80800000, since (255 * 128 + 127) / 255 = 128.
            const uint32_t a = p >> 24;
            // Black is the transparent colour of gauge bitmaps.
            if ((p & 0xFFFFFF) == 0 || a == 0) {
                row[x] = 0;
            } else if (a != 255) {
                auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
                row[x] = a << 24 | pre(p >> 16 & 255) << 16 | pre(p >> 8 & 255) << 8 | pre(p & 255);
            }
        }
    }
    cairo_surface_mark_dirty(image.surface.get());
}

std::optional<Image> tinted(const Image& image, uint8_t r, uint8_t g, uint8_t b) {
    auto out = new_image(image.width, image.height, nullptr);
    if (!out) return std::nullopt;
    cairo_surface_flush(image.surface.get());
    const unsigned char* from = cairo_image_surface_get_data(image.surface.get());
    unsigned char* to = cairo_image_surface_get_data(out->surface.get());
    const int from_stride = cairo_image_surface_get_stride(image.surface.get());
    const int to_stride = cairo_image_surface_get_stride(out->surface.get());
    // Premultiplied channels stay premultiplied: each is only made smaller.
    auto scale = [](uint32_t c, uint32_t t) { return (c * t + 127) / 255; };
    for (int y = 0; y < image.height; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(from + size_t(y) * from_stride);
        auto* row = reinterpret_cast<uint32_t*>(to + size_t(y) * to_stride);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = in[x];
            row[x] =
                (p & 0xFF000000u) | scale(p >> 16 & 255, r) << 16 | scale(p >> 8 & 255, g) << 8 | scale(p & 255, b);
        }
    }
    cairo_surface_mark_dirty(out->surface.get());
    return out;
}

std::optional<Image> decode_png(std::span<const uint8_t> bytes, std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        if (error) *error = png.message;
        return std::nullopt;
    }
    // Checked before anything is allocated: the header alone claims the size.
    if (!picture_size_ok(png.width, png.height)) {
        if (error)
            *error = std::to_string(png.width) + " x " + std::to_string(png.height) +
                     " pixels, more than the host draws (" + picture_limit_text() + ")";
        png_image_free(&png);
        return std::nullopt;
    }
    // Straight into the surface, in the byte order of Cairo's 32-bit pixels.
    png.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    auto image = new_image(int(png.width), int(png.height), error);
    if (!image) {
        png_image_free(&png);
        return std::nullopt;
    }
    // The surface's stride is passed as the row stride, so any padding at the end of each row is
    // kept.
    if (!png_image_finish_read(&png,
                               nullptr,
                               cairo_image_surface_get_data(image->surface.get()),
                               cairo_image_surface_get_stride(image->surface.get()),
                               nullptr)) {
        if (error) *error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    // libpng gives straight, not premultiplied, alpha in these formats, so it is premultiplied
    // here.
    premultiply_with_black_transparent(*image);
    return image;
}

const Image* DecodedBitmaps::image(const BitmapSource& source, uint32_t id) {
    // The first call inserts a null entry; an id with no bytes or one that fails to decode keeps
    // that null and is not tried again.
    auto [it, fresh] = images_.try_emplace({&source, id});
    if (!fresh) return it->second.get();
    const std::span<const uint8_t> bytes = source.encoded(id);
    if (bytes.empty()) return nullptr;
    if (auto image = decode_png(bytes, nullptr)) it->second = std::make_unique<Image>(std::move(*image));
    return it->second.get();
}

}  // namespace gaugehost
