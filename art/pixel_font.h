// Figures drawn pixel by pixel: a 5 x 7 face for the head-up display's
// 1-bit pictures and a 4 x 5 face for textures the host magnifies, so every
// figure has whole-pixel strokes and reads at its smallest size.
#pragma once

#include <cairo.h>

#include <cmath>
#include <string>
#include <string_view>

namespace art::pixel_font {

struct Glyph {
    char c;
    const char* rows;  // row after row, '#' lit, '.' clear, rows separated by '/'
};

struct Face {
    int height;           // rows of every glyph
    const Glyph* glyphs;  // ended by a glyph with c == 0
};

// Upright figures without slashed or dotted zeros.
inline constexpr Glyph kGlyphs5x7[] = {
    {'0', ".###./#...#/#...#/#...#/#...#/#...#/.###."},
    {'1', "..#../.##../..#../..#../..#../..#../.###."},
    {'2', ".###./#...#/....#/...#./..#../.#.../#####"},
    {'3', ".###./#...#/....#/..##./....#/#...#/.###."},
    {'4', "...#./..##./.#.#./#..#./#####/...#./...#."},
    {'5', "#####/#..../####./....#/....#/#...#/.###."},
    {'6', "..##./.#.../#..../####./#...#/#...#/.###."},
    {'7', "#####/....#/...#./..#../.#.../.#.../.#..."},
    {'8', ".###./#...#/#...#/.###./#...#/#...#/.###."},
    {'9', ".###./#...#/#...#/.####/....#/...#./.##.."},
    {'.', "../../../../../##/##"},
    {'-', "..../..../..../####/..../..../...."},
    {'D', "####./#...#/#...#/#...#/#...#/#...#/####."},
    {'E', "#####/#..../#..../####./#..../#..../#####"},
    {'N', "#...#/##..#/##..#/#.#.#/#..##/#..##/#...#"},
    {'R', "####./#...#/#...#/####./#.#../#..#./#...#"},
    {'S', ".####/#..../#..../.###./....#/....#/####."},
    {'W', "#...#/#...#/#...#/#.#.#/#.#.#/##.##/#...#"},
    {0, nullptr},
};
inline constexpr Face k5x7{.height = 7, .glyphs = kGlyphs5x7};

// Digits only, for the attitude ball's ladder.
inline constexpr Glyph kGlyphs4x5[] = {
    {'0', ".##./#..#/#..#/#..#/.##."},
    {'1', ".#../##../.#../.#../###."},
    {'2', ".##./#..#/..#./.#../####"},
    {'3', "###./...#/.##./...#/###."},
    {'4', "..#./.##./#.#./####/..#."},
    {'5', "####/#.../###./...#/###."},
    {'6', ".##./#.../###./#..#/.##."},
    {'7', "####/...#/..#./.#../.#.."},
    {'8', ".##./#..#/.##./#..#/.##."},
    {'9', ".##./#..#/.###/...#/.##."},
    {0, nullptr},
};
inline constexpr Face k4x5{.height = 5, .glyphs = kGlyphs4x5};

// Every glyph of a face has `height` rows of one width.
constexpr bool well_formed(const Face& face) {
    for (const Glyph* g = face.glyphs; g->c; ++g) {
        int rows = 1, width = -1, run = 0;
        for (const char* p = g->rows; *p; ++p) {
            if (*p == '/') {
                if (width >= 0 && run != width) return false;
                width = run;
                run = 0;
                ++rows;
            } else if (*p == '#' || *p == '.') {
                ++run;
            } else {
                return false;
            }
        }
        if (run != width || rows != face.height) return false;
    }
    return true;
}
static_assert(well_formed(k5x7) && well_formed(k4x5));

inline const Glyph* find(const Face& face, char c) {
    for (const Glyph* g = face.glyphs; g->c; ++g)
        if (g->c == c) return g;
    return nullptr;
}

inline int glyph_width(const Glyph& g) {
    return int(std::string_view(g.rows).find('/'));
}

// Width in pixels of a text, one clear column between glyphs, at `scale`
// pixels per glyph pixel. Characters the face lacks are skipped.
inline int text_width(const Face& face, std::string_view text, int scale = 1) {
    int width = 0, count = 0;
    for (char c : text)
        if (const Glyph* g = find(face, c)) {
            width += glyph_width(*g);
            ++count;
        }
    return count ? (width + count - 1) * scale : 0;
}

// Fills the lit pixels of a text whose top left corner is (x, y), rounded
// to whole pixels, in the current source colour.
inline void draw(cairo_t* cr, const Face& face, std::string_view text, double x, double y, int scale = 1) {
    double left = std::floor(x + 0.5);
    const double top = std::floor(y + 0.5);
    for (char c : text) {
        const Glyph* g = find(face, c);
        if (!g) continue;
        const int w = glyph_width(*g);
        for (int row = 0; row < face.height; ++row)
            for (int col = 0; col < w; ++col)
                if (g->rows[row * (w + 1) + col] == '#')
                    cairo_rectangle(cr, left + col * scale, top + row * scale, scale, scale);
        left += (w + 1) * scale;
    }
    cairo_fill(cr);
}

// The same with the text's vertical centre on y and its left end, right
// end or centre on x.
enum class Align { Left, Right, Centre };
inline void draw_at(cairo_t* cr, const Face& face, std::string_view text, double x, double y, Align align,
                    int scale = 1) {
    const int w = text_width(face, text, scale);
    const double left = align == Align::Left ? x : align == Align::Right ? x - w : x - w / 2.0;
    draw(cr, face, text, left, y - face.height * scale / 2.0, scale);
}

}  // namespace art::pixel_font
