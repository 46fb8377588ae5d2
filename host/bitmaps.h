// Bitmaps by numeric id, as the host takes them from a module's resources
// (palette or true-colour PNG data of type "BITMAP").
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gaugehost {

struct BitmapSize {
    int width = 0;
    int height = 0;
};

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

inline constexpr const char* kBitmapType = "BITMAP";

class BitmapSource {
public:
    virtual ~BitmapSource() = default;
    virtual std::optional<BitmapSize> size(uint32_t id) const = 0;
    // Null when the bitmap is missing or cannot be decoded.
    virtual const Image* image(uint32_t id) const = 0;
};

// Bitmaps from encoded resource bytes, decoded once on first use.
class EncodedBitmaps : public BitmapSource {
public:
    void add(uint32_t id, std::vector<uint8_t> bytes);
    std::optional<BitmapSize> size(uint32_t id) const override;
    const Image* image(uint32_t id) const override;
    bool empty() const { return encoded_.empty(); }

private:
    std::map<uint32_t, std::vector<uint8_t>> encoded_;
    // Read from each header once: the value flow asks for strip and window
    // sizes every frame.
    std::map<uint32_t, std::optional<BitmapSize>> sizes_;
    mutable std::map<uint32_t, std::unique_ptr<Image>> decoded_;
};

// A cleared picture to decode into; null with the reason when Cairo cannot
// make it.
std::optional<Image> new_image(int width, int height, std::string* error);
// Makes pure black transparent and premultiplies the rest, in place.
void premultiply_with_black_transparent(Image& image);

// The size of PNG data, without decoding it.
std::optional<BitmapSize> png_size(std::span<const uint8_t> bytes);
// Decodes PNG data with pure black made transparent.
std::optional<Image> decode_png(std::span<const uint8_t> bytes, std::string* error);
// Decodes an uncompressed or RLE Windows BMP (1 to 32 bits a pixel) the
// same way.
std::optional<Image> decode_bmp(std::span<const uint8_t> bytes, std::string* error);
// A BMP by its "BM" signature, anything else as PNG.
std::optional<Image> decode_picture(std::span<const uint8_t> bytes, std::string* error);

}  // namespace gaugehost
