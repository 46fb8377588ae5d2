#include "draw/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "base/files.h"

namespace gaugehost {
namespace {

struct PngOut {
    std::vector<uint8_t>* bytes;
    bool failed = false;
};

void png_append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
    if (out->failed) return;
    try {
        out->bytes->insert(out->bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        out->failed = true;
    }
}

void png_flush_nothing(png_structp) {}

// Straight colours from Cairo's premultiplied pixels, as Cairo's own PNG
// writer gives them: RGB when every pixel is opaque, else RGBA.
void unpremultiply_row(const uint32_t* in, int width, bool alpha, uint8_t* out) {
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
        if (alpha) *out++ = uint8_t(a);
    }
}

// libpng reports errors by longjmp: nothing here has a destructor to skip.
bool encode_png(cairo_surface_t* surface, int compression, PngOut& out, uint8_t* row, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        error = "libpng could not encode it";
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y) {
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
        unpremultiply_row(reinterpret_cast<const uint32_t*>(data + size_t(y) * stride), width, !opaque, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return !out.failed;
}

// The PNG of a surface in memory; false with the reason.
bool encode_surface(cairo_surface_t* surface, int compression, std::vector<uint8_t>& bytes, std::string& error) {
    cairo_surface_flush(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        error = "not a 32-bit picture";
        return false;
    }
    std::vector<uint8_t> row(size_t(cairo_image_surface_get_width(surface)) * 4);
    PngOut out{&bytes};
    error = "out of memory";
    return encode_png(surface, std::clamp(compression, 0, 9), out, row.data(), error);
}

}  // namespace

std::vector<uint8_t> encode_png(cairo_surface_t* surface, int compression) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!encode_surface(surface, compression, bytes, error))
        throw HostError("cannot encode the picture (" + error + ")");
    return bytes;
}

std::vector<uint8_t> png_bytes(cairo_surface_t* surface, const std::string& path, int compression) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!encode_surface(surface, compression, bytes, error))
        throw HostError(path + ": cannot write the picture (" + error + ")");
    return bytes;
}

void write_png(cairo_surface_t* surface, const std::string& path, int compression) {
    // Encoded in memory first, so a failed write is seen and reported
    // rather than lost in a buffered close.
    write_file(path, png_bytes(surface, path, compression), "the picture");
}

}  // namespace gaugehost
