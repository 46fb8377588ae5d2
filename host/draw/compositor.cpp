#include "draw/compositor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace gaugehost {
namespace {

// pixman's 8-bit channel arithmetic, two channels at a time.
constexpr uint32_t kRbMask = 0x00FF00FF;
constexpr uint32_t kRbHalf = 0x00800080;
constexpr uint32_t kRbMaskPlusOne = 0x10000100;

inline uint32_t rb_mul(uint32_t x, uint32_t a) {
    uint32_t t = (x & kRbMask) * a + kRbHalf;
    return ((t + ((t >> 8) & kRbMask)) >> 8) & kRbMask;
}

inline uint32_t rb_add(uint32_t x, uint32_t y) {
    uint32_t t = x + y;
    t |= kRbMaskPlusOne - ((t >> 8) & kRbMask);
    return t & kRbMask;
}

// Every channel times a / 255.
inline uint32_t mul(uint32_t x, uint32_t a) {
    return rb_mul(x, a) | rb_mul(x >> 8, a) << 8;
}

// s OVER d.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t ia = ~s >> 24;
    return rb_add(rb_mul(d, ia), s & kRbMask) | rb_add(rb_mul(d >> 8, ia), (s >> 8) & kRbMask) << 8;
}

constexpr int kWeightBits = 7;

// pixman's bilinear interpolation with weights of kWeightBits bits.
[[maybe_unused]] inline uint32_t bilinear(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int distx, int disty) {
    distx <<= 8 - kWeightBits;
    disty <<= 8 - kWeightBits;
    const uint64_t xy = uint64_t(distx) * disty, xiy = uint64_t(distx) * (256 - disty);
    const uint64_t ixy = uint64_t(256 - distx) * disty, ixiy = uint64_t(256 - distx) * (256 - disty);
    // Alpha and blue.
    uint64_t f = (tl & 0xFF0000FFull) * ixiy + (tr & 0xFF0000FFull) * xiy + (bl & 0xFF0000FFull) * ixy +
                 (br & 0xFF0000FFull) * xy;
    uint64_t r = f & 0x0000FF0000FF0000ull;
    // Red and green.
    auto spread = [](uint64_t p) { return ((p << 16) & 0x000000FF00000000ull) | (p & 0x0000FF00ull); };
    f = spread(tl) * ixiy + spread(tr) * xiy + spread(bl) * ixy + spread(br) * xy;
    r |= ((f >> 16) & 0x000000FF00000000ull) | (f & 0xFF000000ull);
    return uint32_t(r >> 16);
}

// A rectangle by its edges, [x0, x1) x [y0, y1), for the arithmetic here.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox edges(const PixelRect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The pixels x of a row (x + 0.5 the centre) at which t(x) = t0 + dt * (x - x0)
// lies in the open range (lo, hi), within [from, to).
void narrow(double t0, double dt, int x0, double lo, double hi, int& from, int& to) {
    if (dt == 0) {
        if (!(t0 > lo && t0 < hi)) to = from;
        return;
    }
    double a = x0 + (lo - t0) / dt, b = x0 + (hi - t0) / dt;
    if (a > b) std::swap(a, b);
    // One more pixel either side: the test per pixel decides.
    from = std::max(from, int(std::max(std::floor(a) - 1, -1e9)));
    to = std::min(to, int(std::min(std::ceil(b) + 2, 1e9)));
}

constexpr double kFixedOne = 65536.0;

}  // namespace

std::vector<RowSpan> visible_rows(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool a8 = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
    std::vector<RowSpan> rows(size_t(std::max(height, 0)));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + size_t(y) * stride;
        auto visible = [&](int x) {
            if (a8) return row[x] != 0;
            uint32_t p;
            std::memcpy(&p, row + size_t(x) * 4, 4);
            return p != 0;
        };
        int first = 0;
        while (first < width && !visible(first)) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (!visible(last)) --last;
        rows[size_t(y)] = {first, last + 1};
    }
    return rows;
}

PixelRect visible_box(const std::vector<RowSpan>& rows) {
    PixelBox box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (size_t y = 0; y < rows.size(); ++y) {
        if (rows[y].first >= rows[y].last) continue;
        box = {std::min(box.x0, rows[y].first), std::min(box.y0, int(y)), std::max(box.x1, rows[y].last), int(y) + 1};
    }
    return box.empty() ? PixelRect{} : PixelRect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
}

PixelRect visible_box(cairo_surface_t* surface) {
    return visible_box(visible_rows(surface));
}

namespace {

struct Span {
    const unsigned char* in;
    int in_stride;
    int tw, th;
    PixelBox valid;
    const RowSpan* rows;  // null: every texel may show
};

// Whether texels x0 and x1 (x0 <= x1) of row y can be anything but clear.
inline bool may_show(const Span& t, int64_t y, int64_t x0, int64_t x1) {
    if (y < 0 || y >= t.th) return false;
    if (!t.rows) return true;
    const RowSpan& r = t.rows[y];
    return x1 >= r.first && x0 < r.last;
}

inline uint32_t texel(const Span& t, int x, int y) {
    uint32_t p;
    std::memcpy(&p, t.in + size_t(y) * t.in_stride + size_t(x) * 4, 4);
    return p;
}

inline uint32_t interpolate(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int distx, int disty) {
    // A flat patch needs no weighing (and weighing gives it back exactly).
    if (tl == tr && tl == bl && tl == br) return tl;
#ifdef __SSE2__
    // As pixman's SSE2 path: 7-bit weights, rows first in 16-bit lanes,
    // then columns in 32-bit sums, truncated.
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(uint64_t(tr) << 32 | tl)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(uint64_t(br) << 32 | bl)), zero);
    const __m128i rows = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short((1 << kWeightBits) - disty))),
                                       _mm_mullo_epi16(bottom, _mm_set1_epi16(short(disty))));
    const __m128i pairs = _mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8));
    const __m128i weights = _mm_set1_epi32(int(uint32_t(distx) << 16 | uint32_t((1 << kWeightBits) - distx)));
    const __m128i sums = _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 2 * kWeightBits);
    const __m128i packed = _mm_packs_epi32(sums, sums);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
#else
    return bilinear(tl, tr, bl, br, distx, disty);
#endif
}

// Steps of dv (not 0) from v until v >> 16 leaves iy, without a division
// per call: by the reciprocal, then put right.
inline int64_t steps_in_texel_row(int64_t v, int64_t dv, double per_dv, int64_t iy) {
    if (dv > 0) {
        const int64_t end = (iy + 1) * 65536;  // the first v past the row
        auto n = int64_t(double(end - v) * per_dv);
        while (v + n * dv < end) ++n;
        while (n > 1 && v + (n - 1) * dv >= end) --n;
        return n;
    }
    const int64_t end = iy * 65536;  // v falls below it
    auto n = int64_t(double(v - end) * -per_dv);
    while (v + n * dv >= end) ++n;
    while (n > 1 && v + (n - 1) * dv < end) --n;
    return n;
}

// One row of target pixels [from, to), u and v the sample position of the
// first in 16.16 fixed point, stepping by du and dv.
template <bool kPad, bool kMasked>
void composite_row(uint32_t* row, int from, int to, int64_t u, int64_t v, int64_t du, int64_t dv, const Span& t,
                   const unsigned char* mask_row) {
    constexpr int kWeightMask = (1 << kWeightBits) - 1;
    const double per_dv = dv == 0 ? 0 : 1.0 / double(dv);
    if constexpr (kMasked) {
        // Only between the first and the last pixel the mask lets through.
        int first = from, last = to;
        while (first < last && mask_row[first] == 0) ++first;
        while (last > first && mask_row[last - 1] == 0) --last;
        u += du * (first - from);
        v += dv * (first - from);
        from = first, to = last;
    }
    for (int x = from; x < to; ++x, u += du, v += dv) {
        uint32_t a = 255;
        if constexpr (kMasked) {
            a = mask_row[x];
            if (a == 0) continue;
        }
        const int64_t ix = u >> 16, iy = v >> 16;
        uint32_t tl, tr, bl, br;
        int64_t x0 = ix, x1 = ix + 1, y0 = iy, y1 = iy + 1;
        if constexpr (kPad) {
            // Carried on beyond the edges: the nearest edge texel.
            if (ix < 0 || ix + 1 >= t.tw || iy < 0 || iy + 1 >= t.th) {
                x0 = std::clamp<int64_t>(ix, 0, t.tw - 1), x1 = std::clamp<int64_t>(ix + 1, 0, t.tw - 1);
                y0 = std::clamp<int64_t>(iy, 0, t.th - 1), y1 = std::clamp<int64_t>(iy + 1, 0, t.th - 1);
            }
        }
        if (t.rows && !may_show(t, y0, 0, t.tw) && !may_show(t, y1, 0, t.tw)) {
            // Both texel rows clear: on to where the samples reach the next.
            const int64_t n = dv == 0 ? to - x : std::min<int64_t>(steps_in_texel_row(v, dv, per_dv, iy), to - x);
            if (n > 1) {
                x += int(n - 1);
                u += du * (n - 1);
                v += dv * (n - 1);
            }
            continue;
        }
        if constexpr (kPad) {
            if (t.rows && !may_show(t, y0, x0, x1) && !may_show(t, y1, x0, x1)) continue;
            const unsigned char* top = t.in + size_t(y0) * t.in_stride;
            const unsigned char* bottom = t.in + size_t(y1) * t.in_stride;
            std::memcpy(&tl, top + size_t(x0) * 4, 4), std::memcpy(&tr, top + size_t(x1) * 4, 4);
            std::memcpy(&bl, bottom + size_t(x0) * 4, 4), std::memcpy(&br, bottom + size_t(x1) * 4, 4);
        } else if (!may_show(t, iy, ix, ix + 1) && !may_show(t, iy + 1, ix, ix + 1)) {
            continue;
        } else if (ix >= t.valid.x0 && ix + 1 < t.valid.x1 && iy >= t.valid.y0 && iy + 1 < t.valid.y1) {
            tl = texel(t, int(ix), int(iy)), tr = texel(t, int(ix) + 1, int(iy));
            bl = texel(t, int(ix), int(iy) + 1), br = texel(t, int(ix) + 1, int(iy) + 1);
        } else {
            // At the visible part's edge: what lies beyond it is clear.
            auto at = [&](int64_t tx, int64_t ty) {
                return tx >= t.valid.x0 && tx < t.valid.x1 && ty >= t.valid.y0 && ty < t.valid.y1
                           ? texel(t, int(tx), int(ty))
                           : 0u;
            };
            tl = at(ix, iy), tr = at(ix + 1, iy), bl = at(ix, iy + 1), br = at(ix + 1, iy + 1);
        }
        if ((tl | tr | bl | br) == 0) continue;
        uint32_t s = interpolate(
            tl, tr, bl, br, int(u >> (16 - kWeightBits)) & kWeightMask, int(v >> (16 - kWeightBits)) & kWeightMask);
        if (kMasked && a != 255) s = mul(s, a);
        if (s == 0) continue;
        row[x] = s >> 24 == 255 ? s : over(s, row[x]);
    }
}

}  // namespace

void composite_over(cairo_surface_t* target, PixelRect clip_rect, const Texture& texture,
                    const cairo_matrix_t& to_texture, const DeviceMask* mask) {
    cairo_surface_flush(target);
    PixelBox clip = intersect(edges(clip_rect),
                              {0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)});
    if (mask)
        clip = intersect(clip,
                         {mask->x + mask->visible.x,
                          mask->y + mask->visible.y,
                          mask->x + mask->visible.right(),
                          mask->y + mask->visible.bottom()});
    Span t;
    t.tw = cairo_image_surface_get_width(texture.surface);
    t.th = cairo_image_surface_get_height(texture.surface);
    // Texels that can show: all of them carried on, else the visible ones.
    t.valid = texture.pad ? PixelBox{0, 0, t.tw, t.th} : intersect(edges(texture.visible), {0, 0, t.tw, t.th});
    t.rows = texture.rows && texture.rows->size() == size_t(t.th) ? texture.rows->data() : nullptr;
    if (clip.empty() || t.valid.empty()) return;
    const cairo_matrix_t& m = to_texture;
    if (!texture.pad) {
        // Only where the visible texels (and the texel around them that
        // the filter reaches) land.
        cairo_matrix_t to_target = m;
        if (cairo_matrix_invert(&to_target) != CAIRO_STATUS_SUCCESS) return;
        double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
        for (double u : {t.valid.x0 - 1.0, t.valid.x1 + 1.0})
            for (double v : {t.valid.y0 - 1.0, t.valid.y1 + 1.0}) {
                double x = u, y = v;
                cairo_matrix_transform_point(&to_target, &x, &y);
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        if (!(x0 <= x1 && y0 <= y1)) return;
        clip = intersect(clip,
                         {int(std::max(std::floor(x0), -1e9)),
                          int(std::max(std::floor(y0), -1e9)),
                          int(std::min(std::ceil(x1) + 1, 1e9)),
                          int(std::min(std::ceil(y1) + 1, 1e9))});
        if (clip.empty()) return;
    }

    unsigned char* out = cairo_image_surface_get_data(target);
    const int out_stride = cairo_image_surface_get_stride(target);
    cairo_surface_flush(texture.surface);
    t.in = cairo_image_surface_get_data(texture.surface);
    t.in_stride = cairo_image_surface_get_stride(texture.surface);
    const unsigned char* mask_data = nullptr;
    int mask_stride = 0;
    if (mask) {
        cairo_surface_flush(mask->surface);
        mask_data = cairo_image_surface_get_data(mask->surface);
        mask_stride = cairo_image_surface_get_stride(mask->surface);
    }
    const auto du = int64_t(std::llround(m.xx * kFixedOne)), dv = int64_t(std::llround(m.yx * kFixedOne));

    for (int y = clip.y0; y < clip.y1; ++y) {
        int from = clip.x0, to = clip.x1;
        // Sample positions, texel centres at whole numbers.
        const double u0 = m.xx * (from + 0.5) + m.xy * (y + 0.5) + m.x0 - 0.5;
        const double v0 = m.yx * (from + 0.5) + m.yy * (y + 0.5) + m.y0 - 0.5;
        if (!texture.pad) {
            narrow(u0, m.xx, clip.x0, t.valid.x0 - 1.0, t.valid.x1, from, to);
            narrow(v0, m.yx, clip.x0, t.valid.y0 - 1.0, t.valid.y1, from, to);
        }
        if (from >= to) continue;
        auto* row = reinterpret_cast<uint32_t*>(out + size_t(y) * out_stride);
        // Indexed by target column.
        const unsigned char* mask_row = mask ? mask_data + size_t(y - mask->y) * mask_stride : nullptr;
        const int64_t u = std::llround((u0 + m.xx * (from - clip.x0)) * kFixedOne);
        const int64_t v = std::llround((v0 + m.yx * (from - clip.x0)) * kFixedOne);
        if (mask_row) {
            // Shifted so that the row is indexed by target column.
            const int shift = mask->x;
            if (texture.pad)
                composite_row<true, true>(row + shift, from - shift, to - shift, u, v, du, dv, t, mask_row);
            else
                composite_row<false, true>(row + shift, from - shift, to - shift, u, v, du, dv, t, mask_row);
        } else if (texture.pad) {
            composite_row<true, false>(row, from, to, u, v, du, dv, t, nullptr);
        } else {
            composite_row<false, false>(row, from, to, u, v, du, dv, t, nullptr);
        }
    }
    cairo_surface_mark_dirty_rectangle(target, clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
}

}  // namespace gaugehost
