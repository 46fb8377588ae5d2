// A rectangle of a picture, in whole pixels: what a redraw reports changed,
// what a compositor clips to, what a window uploads.
#pragma once

namespace gaugehost {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace gaugehost
