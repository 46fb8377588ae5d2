// Drawing a sprite: which way a positive rotation turns its texture.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "draw/element_drawing.h"

namespace {

// Odd side length puts the pivot at kSide / 2.0 = 20.5, the centre of pixel 20, so a quarter turn
// maps the centre of pixel (36, 20) exactly onto that of (20, 4), and likewise round the other
// clock points.
constexpr int kSide = 41;

// A texture of black with one white mark at three o'clock, seen through an
// opaque mask.
class MarkedTexture : public gaugehost::PlainBitmaps {
public:
    MarkedTexture() {
        texture_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
        mask_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
        cairo_t* cr = cairo_create(texture_);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The mark covers x 30 to 39 and y 17 to 23, so before any rotation (36, 20) is the only
        // clock point on it.
        cairo_rectangle(cr, 30, 17, 10, 7);
        cairo_fill(cr);
        cairo_destroy(cr);
        cr = cairo_create(mask_);
        // The mask is opaque white everywhere, so it hides none of the texture.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ~MarkedTexture() override {
        cairo_surface_destroy(texture_);
        cairo_surface_destroy(mask_);
    }
    // Id 10 is the texture, which the sprite in mark_at names as its bitmap, and 11 is the mask;
    // any other id gets null.
    cairo_surface_t* surface(uint32_t id) override { return id == 10 ? texture_ : id == 11 ? mask_ : nullptr; }

private:
    cairo_surface_t* texture_;
    cairo_surface_t* mask_;
};

// Where the mark lands, as a clock position (3, 6, 9, 12), at `angle`.
int mark_at(double angle) {
    Sprite sprite{};
    sprite.header.kind = kKindSprite;
    sprite.header.bitmap = 10;
    // With the pivot at the texture's centre, rotation moves the mark along the ring of clock
    // points.
    sprite.header.pivot_x = kSide / 2.0;
    sprite.header.pivot_y = kSide / 2.0;
    sprite.texture_scale_x = 1;
    sprite.texture_scale_y = 1;
    gaugehost::ElementState state;
    state.sprite_angle = angle;
    MarkedTexture bitmaps;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(out);
    gaugehost::element_drawing(kKindSprite)->draw(cr, &sprite.header, state, bitmaps);
    cairo_destroy(cr);
    // Cairo requires a flush before an image surface's pixels are read directly.
    cairo_surface_flush(out);
    // In ARGB32 each pixel is a native-endian 32-bit word whose low byte is blue; since only black
    // and white are drawn, blue above 200 means white, and memcpy reads the word with no alignment
    // or aliasing concern.
    auto white = [&](int x, int y) {
        uint32_t p;
        std::memcpy(&p, cairo_image_surface_get_data(out) + y * cairo_image_surface_get_stride(out) + x * 4, 4);
        return (p & 0xFF) > 200;
    };
    const std::map<int, std::pair<int, int>> clock{{3, {36, 20}}, {6, {20, 36}}, {9, {4, 20}}, {12, {20, 4}}};
    // found stays 0 if no point is white and becomes -1 if more than one is, so any result but one
    // clock position fails the comparisons.
    int found = 0;
    for (const auto& [hour, point] : clock)
        if (white(point.first, point.second)) found = found ? -1 : hour;
    cairo_surface_destroy(out);
    return found;
}

TEST(SpriteDraw, PositiveRotationTurnsTheTextureCounterclockwise) {
    EXPECT_EQ(mark_at(0), 3);
    // A quarter turn takes the mark from (36, 20) to (20, 4), twelve o'clock, which on screen is
    // counterclockwise.
    EXPECT_EQ(mark_at(90), 12);
    EXPECT_EQ(mark_at(180), 9);
    EXPECT_EQ(mark_at(-90), 6);
    // 450 degrees lands where 90 does.
    EXPECT_EQ(mark_at(450), 12);
}

}  // namespace
