/*
 * Keeps each bitmap's PNG bytes by id and reads its width and height from the PNG header once,
 * when the bytes are added, so each later size query is one map lookup.
 */
#include "engine/bitmap_source.h"

#include <png.h>

#include <cstring>

namespace gaugehost {

std::optional<BitmapSize> png_size(std::span<const uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    BitmapSize size{int(image.width), int(image.height)};
    png_image_free(&image);
    return size;
}

void EncodedBitmaps::add(uint32_t id, std::vector<uint8_t> bytes) {
    // An unreadable header stores nullopt, so size() answers as for an unknown id while encoded()
    // still returns the bytes.
    sizes_[id] = png_size(bytes);
    encoded_[id] = std::move(bytes);
}

std::optional<BitmapSize> EncodedBitmaps::size(uint32_t id) const {
    auto it = sizes_.find(id);
    return it == sizes_.end() ? std::nullopt : it->second;
}

std::span<const uint8_t> EncodedBitmaps::encoded(uint32_t id) const {
    auto it = encoded_.find(id);
    if (it == encoded_.end()) return {};
    return it->second;
}

}  // namespace gaugehost
