// Pictures written as PNG files.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gaugehost {

// Writes a surface as PNG at a zlib compression level (0 none ... 9 the
// smallest file); throws HostError naming the file.
inline constexpr int kFastPngCompression = 1;
void write_png(cairo_surface_t* surface, const std::string& path, int compression = kFastPngCompression);
// The PNG file's bytes, for a writer that places the file itself; `path`
// names it in errors.
std::vector<uint8_t> png_bytes(cairo_surface_t* surface, const std::string& path,
                               int compression = kFastPngCompression);
// The same PNG in memory (a picture sent over a network); throws HostError.
std::vector<uint8_t> encode_png(cairo_surface_t* surface, int compression = kFastPngCompression);

}  // namespace gaugehost
