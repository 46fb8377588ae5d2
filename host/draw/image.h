// Pictures as the host draws them: premultiplied ARGB32 Cairo surfaces,
// decoded from a module's bitmaps or a panel's backgrounds.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/bitmap_source.h"

namespace gaugehost {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A decoded bitmap, held once: premultiplied ARGB32 in the Cairo surface it
// is drawn from. Pure black pixels are transparent.
struct Image {
    int width = 0;
    int height = 0;
    Surface surface;

    // Pixel (x, y) as 0xAARRGGBB, premultiplied.
    uint32_t pixel(int x, int y) const;
    uint8_t alpha(int x, int y) const { return uint8_t(pixel(x, y) >> 24); }
};

// The bitmaps of sources decoded once each, on first use, and kept while
// the cache lives.
class DecodedBitmaps {
public:
    // Null when the source holds no bitmap of that id or it cannot be
    // decoded.
    const Image* image(const BitmapSource& source, uint32_t id);

private:
    std::map<std::pair<const BitmapSource*, uint32_t>, std::unique_ptr<Image>> images_;
};

// A copy of a picture with each colour channel multiplied by the tint's
// (alpha kept); none when Cairo cannot make it.
std::optional<Image> tinted(const Image& image, uint8_t r, uint8_t g, uint8_t b);

// A cleared picture to decode into; null with the reason when Cairo cannot
// make it.
std::optional<Image> new_image(int width, int height, std::string* error);
// Makes pure black transparent and premultiplies the rest, in place.
void premultiply_with_black_transparent(Image& image);

// Decodes PNG data with pure black made transparent.
std::optional<Image> decode_png(std::span<const uint8_t> bytes, std::string* error);
// Decodes an uncompressed or RLE Windows BMP (1 to 32 bits a pixel) the
// same way.
std::optional<Image> decode_bmp(std::span<const uint8_t> bytes, std::string* error);
// A BMP by its "BM" signature, anything else as PNG.
std::optional<Image> decode_picture(std::span<const uint8_t> bytes, std::string* error);

}  // namespace gaugehost
