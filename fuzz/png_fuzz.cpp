// PNG and BMP decoding on arbitrary bytes: a picture beyond the host's
// limits is refused by its header, before any allocation, and anything
// decoded is a premultiplied surface of the size its header gives.
#include <cstddef>
#include <cstdint>

#include "base/files.h"
#include "draw/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (auto bmp = gaugehost::decode_bmp(bytes, nullptr)) {
        if (!gaugehost::picture_size_ok(bmp->width, bmp->height)) __builtin_trap();
        if (cairo_image_surface_get_width(bmp->surface.get()) != bmp->width ||
            cairo_image_surface_get_height(bmp->surface.get()) != bmp->height)
            __builtin_trap();
    }
    const auto header = gaugehost::png_size(bytes);
    auto image = gaugehost::decode_png(bytes, nullptr);
    if (!image) return 0;
    if (!header || header->width != image->width || header->height != image->height) __builtin_trap();
    if (!gaugehost::picture_size_ok(image->width, image->height)) __builtin_trap();
    if (cairo_image_surface_get_width(image->surface.get()) != image->width ||
        cairo_image_surface_get_height(image->surface.get()) != image->height)
        __builtin_trap();
    // Every pixel premultiplied, black ones transparent.
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const uint32_t p = image->pixel(x, y), a = p >> 24;
            if ((p >> 16 & 255) > a || (p >> 8 & 255) > a || (p & 255) > a) __builtin_trap();
        }
    return 0;
}
