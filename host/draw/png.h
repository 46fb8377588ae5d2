// Pictures written as PNG files.
#pragma once

#include <cairo.h>

#include <string>

namespace gaugehost {

// Writes a surface as PNG at a zlib compression level (0 none ... 9 the
// smallest file); throws HostError naming the file.
inline constexpr int kFastPngCompression = 1;
void write_png(cairo_surface_t* surface, const std::string& path, int compression = kFastPngCompression);

}  // namespace gaugehost
