// Bitmaps by numeric id as the engine knows them: their sizes (for hit
// testing, strips and the load-time checks) and their encoded bytes, taken
// from a module's resources of type "BITMAP". Decoding them into pictures
// is the drawing layer's (draw/image.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace gaugehost {

struct BitmapSize {
    int width = 0;
    int height = 0;
};

inline constexpr const char* kBitmapType = "BITMAP";

class BitmapSource {
public:
    virtual ~BitmapSource() = default;
    virtual std::optional<BitmapSize> size(uint32_t id) const = 0;
    // The bitmap's encoded bytes (PNG); empty when the source holds none
    // for the id (a missing bitmap, or a source that knows sizes only).
    virtual std::span<const uint8_t> encoded(uint32_t) const { return {}; }
};

// Bitmaps from encoded resource bytes, their sizes read from each header
// once: the value flow asks for strip and window sizes every frame.
class EncodedBitmaps : public BitmapSource {
public:
    void add(uint32_t id, std::vector<uint8_t> bytes);
    std::optional<BitmapSize> size(uint32_t id) const override;
    std::span<const uint8_t> encoded(uint32_t id) const override;
    bool empty() const { return encoded_.empty(); }

private:
    std::map<uint32_t, std::vector<uint8_t>> encoded_;
    std::map<uint32_t, std::optional<BitmapSize>> sizes_;
};

// The size of PNG data, without decoding it.
std::optional<BitmapSize> png_size(std::span<const uint8_t> bytes);

}  // namespace gaugehost
