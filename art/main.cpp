// gauge_art: draws one module's bitmaps, writes them as PNG (8-bit palette
// for the main module, 1-bit for the head-up display), a resource manifest
// for the packer and a contact sheet of every bitmap with its id.
#include <png.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "art.h"
#include "base/error.h"
#include "engine/host.h"

namespace art {
// main points this at its local Host after the records module is loaded and before any bitmap is
// drawn, and sets it back to nullptr once the sheet and manifest are written.
extern gaugehost::Host* g_probe_host;
}

namespace {

namespace fs = std::filesystem;
using art::BitmapDrawing;
using art::Depth;

// One opaque colour with 8 bits per channel, already unpremultiplied by read_surface.
struct Rgb {
    uint8_t r, g, b;
};

// Output of quantize: pixels is in the same row-major order as the input, and a transparent pixel
// keeps index 0.
struct Indexed {
    std::vector<Rgb> palette;     // index 0 is black, the transparent colour
    std::vector<uint8_t> pixels;  // one index per pixel
};

// Opaque pixels of a drawn surface, unpremultiplied; nullopt = transparent.
std::vector<std::optional<Rgb>> read_surface(cairo_surface_t* surface, int width, int height) {
    // Flushing makes pending drawing reach the image memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded past width * 4 bytes, so each row is addressed through the stride and not
    // the width.
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::optional<Rgb>> out(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t p;
            // Each ARGB32 pixel is one native-endian 32-bit word with alpha in the top byte, then
            // red, green and blue; memcpy reads it without an unaligned or type-punned access.
            std::memcpy(&p, data + y * stride + x * 4, 4);
            const unsigned a = p >> 24;
            // None of the output formats keeps partial alpha, so coverage below half becomes
            // transparent: alpha 127 is dropped and alpha 128 is kept.
            if (a < 128) continue;
            // Cairo stores premultiplied colour, so each channel is divided by alpha with
            // rounding. For example, v 64 at a 128 gives (16320 + 64) / 128 = 128. The min caps
            // any channel that would exceed 255.
            auto un = [a](unsigned v) { return uint8_t(std::min(255u, (v * 255 + a / 2) / a)); };
            Rgb c{un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255)};
            // Pure black is transparent: shown black becomes near-black.
            if (c.r == 0 && c.g == 0 && c.b == 0) c = {10, 10, 10};
            // Row-major, so pixel (x, y) sits at y * width + x, matching the layout that write_png
            // and quantize expect.
            out[size_t(y) * width + x] = c;
        }
    return out;
}

// An adaptive palette: exact colours when there are few, else the most
// frequent 15-bit colour buckets; every pixel maps to its nearest entry.
Indexed quantize(const std::vector<std::optional<Rgb>>& pixels) {
    Indexed result;
    // Entry 0 is reserved for transparency. Opaque pixels never map to it, because read_surface
    // never yields pure black, and the nearest search below starts at index 1.
    result.palette.push_back({0, 0, 0});
    std::map<uint32_t, size_t> counts;
    for (const auto& p : pixels)
        if (p) ++counts[uint32_t(p->r) << 16 | uint32_t(p->g) << 8 | p->b];
    std::map<uint32_t, uint8_t> exact;
    // Up to 255 distinct colours fit after entry 0 in a 256-entry palette, so every colour keeps
    // its own entry, in ascending key order.
    if (counts.size() <= 255) {
        for (const auto& [key, count] : counts) {
            exact[key] = uint8_t(result.palette.size());
            result.palette.push_back({uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)});
        }
    } else {
        std::map<uint32_t, std::array<uint64_t, 4>> buckets;  // sum r, g, b, count
        for (const auto& [key, count] : counts) {
            // The top 5 bits of each channel form a 15-bit bucket. For example, (200, 100, 50)
            // gives 25 << 10 | 12 << 5 | 6.
            const uint32_t b = (key >> 19 & 31) << 10 | (key >> 11 & 31) << 5 | (key >> 3 & 31);
            auto& s = buckets[b];
            // The sums are weighted by pixel count, so a bucket's colour becomes the mean over its
            // pixels, not over its distinct colours.
            s[0] += uint64_t(key >> 16 & 255) * count;
            s[1] += uint64_t(key >> 8 & 255) * count;
            s[2] += uint64_t(key & 255) * count;
            s[3] += count;
        }
        std::vector<std::pair<uint64_t, Rgb>> ranked;
        for (const auto& [b, s] : buckets)
            ranked.push_back({s[3], Rgb{uint8_t(s[0] / s[3]), uint8_t(s[1] / s[3]), uint8_t(s[2] / s[3])}});
        // Buckets are ordered by pixel count, most first. Only the first 255 get palette entries,
        // and the rarer ones fall to their nearest kept entry.
        std::sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < ranked.size() && result.palette.size() < 256; ++i) {
            Rgb c = ranked[i].second;
            // An average can truncate to pure black; for example, (1,0,0) and (0,0,1) average to
            // (0,0,0). It is moved off black so that no opaque entry equals the transparent one.
            if (c.r == 0 && c.g == 0 && c.b == 0) c = {10, 10, 10};
            result.palette.push_back(c);
        }
    }
    // The cache keeps the search to once per distinct colour. Only colours missing from exact
    // reach it, which happens only in the bucketed case.
    std::map<uint32_t, uint8_t> nearest;
    result.pixels.resize(pixels.size(), 0);
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (!pixels[i]) continue;
        const Rgb c = *pixels[i];
        const uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        if (auto it = exact.find(key); it != exact.end()) {
            result.pixels[i] = it->second;
            continue;
        }
        // The placeholder 1 is overwritten by the search below, which runs only the first time a
        // colour is seen.
        auto [it, fresh] = nearest.try_emplace(key, 1);
        if (fresh) {
            long best = LONG_MAX;
            // This is a linear search by squared RGB distance. The strict < keeps the lowest index
            // when two entries tie.
            for (size_t k = 1; k < result.palette.size(); ++k) {
                const Rgb& p = result.palette[k];
                const long d =
                    long(p.r - c.r) * (p.r - c.r) + long(p.g - c.g) * (p.g - c.g) + long(p.b - c.b) * (p.b - c.b);
                if (d < best) {
                    best = d;
                    it->second = uint8_t(k);
                }
            }
        }
        result.pixels[i] = it->second;
    }
    return result;
}

bool write_png(const fs::path& path, int width, int height, Depth depth,
               const std::vector<std::optional<Rgb>>& pixels) {
    // The file is opened in binary mode because PNG data must not go through newline translation.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to this point, which frees its structures, closes the
    // file and reports failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    std::vector<std::vector<uint8_t>> rows(height);
    // The rows start zeroed, so transparent pixels come out black in the RGB output.
    if (depth == Depth::Rgb24) {
        png_set_IHDR(png,
                     info,
                     width,
                     height,
                     8,
                     PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        for (int y = 0; y < height; ++y) {
            rows[y].resize(size_t(width) * 3, 0);
            for (int x = 0; x < width; ++x)
                if (const auto& p = pixels[size_t(y) * width + x]) {
                    rows[y][x * 3] = p->r;
                    rows[y][x * 3 + 1] = p->g;
                    rows[y][x * 3 + 2] = p->b;
                }
        }
    } else if (depth == Depth::Mono1) {
        // Index 0 is black, meaning transparent, and index 1 is red; any opaque pixel sets its
        // bit.
        png_color palette[2] = {{0, 0, 0}, {255, 0, 0}};
        png_set_IHDR(png,
                     info,
                     width,
                     height,
                     1,
                     PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette, 2);
        for (int y = 0; y < height; ++y) {
            // Bits are packed 8 to a byte with the most significant bit first. A width of 13 gives
            // 2 bytes per row, and x 10 sets 0x20 in byte 1.
            rows[y].resize((size_t(width) + 7) / 8, 0);
            for (int x = 0; x < width; ++x)
                if (pixels[size_t(y) * width + x]) rows[y][x / 8] |= uint8_t(0x80 >> (x % 8));
        }
    } else {
        // Every other depth, Palette8 among them, is written as 8-bit indices through the adaptive
        // palette.
        const Indexed indexed = quantize(pixels);
        std::vector<png_color> palette;
        for (const Rgb& c : indexed.palette) palette.push_back({c.r, c.g, c.b});
        png_set_IHDR(png,
                     info,
                     width,
                     height,
                     8,
                     PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        for (int y = 0; y < height; ++y)
            rows[y].assign(indexed.pixels.begin() + size_t(y) * width, indexed.pixels.begin() + size_t(y + 1) * width);
    }
    png_write_info(png, info);
    for (auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data is only flushed at fclose, so its result decides whether the file was written.
    return std::fclose(file) == 0;
}

// Every bitmap on one sheet, each in a cell with its id, over a checker
// pattern that shows what is transparent.
void write_contact_sheet(const fs::path& path, const std::vector<const BitmapDrawing*>& drawings,
                         const std::map<uint32_t, cairo_surface_t*>& drawn) {
    // Each cell is 240 px square with a 28 px strip beneath it for the id, laid out in 6 columns.
    const int cell = 240, label = 28, columns = 6;
    // The row count is rounded up and kept at least 1, so the sheet surface never has zero height.
    // For example, 13 drawings give 3 rows and a 1440 x 804 sheet.
    const int rows = std::max<int>(1, int((drawings.size() + columns - 1) / columns));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cell, rows * (cell + label));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
    cairo_paint(cr);
    for (size_t i = 0; i < drawings.size(); ++i) {
        const BitmapDrawing& drawing = *drawings[i];
        const double x0 = double(i % columns) * cell, y0 = double(i / columns) * (cell + label);
        // Bitmaps are only ever shrunk, to fit 224 px with an 8 px margin. For example, 362 x 192
        // scales by 224 / 362, about 0.62, to 224 x 119.
        const double scale = std::min(1.0, (cell - 16.0) / std::max(drawing.width, drawing.height));
        const double w = drawing.width * scale, h = drawing.height * scale;
        const double bx = x0 + (cell - w) / 2, by = y0 + (cell - h) / 2;
        // The 8 px checker covers exactly the scaled bitmap area, and the last row and column are
        // clipped by the min.
        for (int cy = 0; cy < int(std::ceil(h / 8)); ++cy)
            for (int cx = 0; cx < int(std::ceil(w / 8)); ++cx) {
                const double shade = (cx + cy) % 2 ? 0.33 : 0.26;
                cairo_set_source_rgb(cr, shade, shade, shade);
                cairo_rectangle(cr, bx + cx * 8, by + cy * 8, std::min(8.0, w - cx * 8), std::min(8.0, h - cy * 8));
                cairo_fill(cr);
            }
        cairo_save(cr);
        cairo_translate(cr, bx, by);
        cairo_scale(cr, scale, scale);
        // at() throws for an id that has no surface; main stores a surface for every drawing
        // before calling this.
        cairo_set_source_surface(cr, drawn.at(drawing.id), 0, 0);
        // The GOOD filter smooths the downscale so that thin strokes stay visible.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        const std::string text = std::to_string(drawing.id) + "  " + std::to_string(drawing.width) + "x" +
                                 std::to_string(drawing.height) + (drawing.depth == Depth::Mono1 ? " 1bpp" : "");
        art::draw_text_centered(cr, text, x0 + cell / 2.0, y0 + cell + label / 2.0 - 4, 14, "DejaVu Sans", false);
    }
    cairo_surface_write_to_png(sheet, path.c_str());
    // The context is destroyed before the surface it draws on.
    cairo_destroy(cr);
    cairo_surface_destroy(sheet);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"gauge_art: draws a gauge module's bitmaps, its resource manifest and a contact sheet."};
    std::string records, module, out;
    // The gauges of this module are loaded into the host, and the host is exposed through
    // g_probe_host while drawing.
    app.add_option("--records", records, "the module built without pictures, whose gauges place the marks")->required();
    app.add_option("--module", module, "which module's bitmaps: tervalin or skyra_hud_r")->required();
    app.add_option("--out", out, "output folder")->required();
    CLI11_PARSE(app, argc, argv);

    try {
        gaugehost::Host host;
        host.load_module(records);
        art::g_probe_host = &host;

        std::vector<const BitmapDrawing*> drawings;
        std::set<uint32_t> ids;
        // Only the chosen module's bitmaps are kept. A repeated id or a zero or negative size
        // aborts the run with exit status 1.
        for (const BitmapDrawing& drawing : art::registered_bitmaps()) {
            if (drawing.module != module) continue;
            if (!ids.insert(drawing.id).second)
                throw gaugehost::HostError("bitmap " + std::to_string(drawing.id) + " is drawn twice");
            if (drawing.width <= 0 || drawing.height <= 0)
                throw gaugehost::HostError("bitmap " + std::to_string(drawing.id) + " has no size");
            drawings.push_back(&drawing);
        }
        // Ids are sorted so that the manifest lines and the sheet cells follow id order.
        std::sort(drawings.begin(), drawings.end(), [](auto* a, auto* b) { return a->id < b->id; });

        fs::create_directories(out);
        // The manifest is written under a temporary name and only renamed after every PNG and the
        // sheet are written. After a failure, manifest.txt is never replaced by a partial list.
        std::ofstream manifest(fs::path(out) / "manifest.txt.tmp");
        manifest << "# Generated by gauge_art: the " << module << " bitmaps.\n";
        std::map<uint32_t, cairo_surface_t*> drawn;
        for (const BitmapDrawing* drawing : drawings) {
            // A new ARGB32 surface starts fully transparent, so anything the drawing leaves
            // unpainted becomes transparent.
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, drawing->width, drawing->height);
            cairo_t* cr = cairo_create(surface);
            art::Canvas canvas{cr, drawing->width, drawing->height};
            drawing->draw(canvas);
            // The context is destroyed before the pixels are read, and read_surface flushes the
            // surface itself.
            cairo_destroy(cr);
            const auto pixels = read_surface(surface, drawing->width, drawing->height);
            const std::string name = std::to_string(drawing->id) + ".png";
            if (!write_png(fs::path(out) / name, drawing->width, drawing->height, drawing->depth, pixels))
                throw gaugehost::HostError(out + "/" + name + ": cannot write");
            manifest << "BITMAP " << drawing->id << " " << name << "\n";
            // Surfaces are kept until the contact sheet has been drawn from them, then destroyed
            // together.
            drawn[drawing->id] = surface;
        }
        write_contact_sheet(fs::path(out) / "contact_sheet.png", drawings, drawn);
        for (auto& [id, surface] : drawn) cairo_surface_destroy(surface);
        manifest.close();
        fs::rename(fs::path(out) / "manifest.txt.tmp", fs::path(out) / "manifest.txt");
        art::g_probe_host = nullptr;
        std::cout << "gauge_art: " << drawings.size() << " " << module << " bitmaps in " << out << "\n";
    } catch (const std::exception& e) {
        std::cerr << "gauge_art: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
