// "Homing_Indicator" and "VOR1" pictures: compass cards (numbered every 30
// degrees, 0 at the top and clockwise, so that a card turned by the
// heading brings that heading under the top index), their ring masks,
// faces with their windows, pointers, the heading marker, the distance
// drum (digits 0, 1, ..., 9, 0 from the top), striped flags, TO/FROM
// images, bars, lamp, covers and knobs.
#include <cmath>
#include <string>

#include "systems/engine_dials.h"

namespace {

using namespace art::dials;
using art::Canvas;

constexpr art::Colour kCase{0.13, 0.13, 0.14};
constexpr art::Colour kHomingFace{0.24, 0.24, 0.25};
constexpr art::Colour kWindow{0.05, 0.05, 0.05};
constexpr art::Colour kWindowRim{0.42, 0.42, 0.44};
constexpr art::Colour kPointerYellow{0.98, 0.80, 0.12};
constexpr art::Colour kFlagRed{0.85, 0.12, 0.10};
constexpr art::Colour kAmber{1.00, 0.62, 0.10};

constexpr double kPi = std::numbers::pi;

// Homing indicator: the card's centre and its ring.
constexpr double kHomingC = 150;
constexpr double kHomingCardOuter = 129, kHomingCardInner = 80;
// VOR indicator: centre (the pointer's pivot), card ring.
constexpr double kVorCx = 164, kVorCy = 147;
constexpr double kVorCardOuter = 129, kVorCardInner = 92;

// ---------------------------------------------------------------------------
// Shared pieces

void ring(cairo_t* cr, double cx, double cy, double r0, double r1, art::Colour colour) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r1, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r0, 2 * kPi, 0);
    art::set_colour(cr, colour);
    cairo_fill(cr);
}

// Text centred at a point and turned by `angle` degrees clockwise.
void turned_text(cairo_t* cr, const std::string& text, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, radians(angle));
    art::draw_text_centered(cr, text, 0, 0, size);
    cairo_restore(cr);
}

// A compass card ring about the bitmap's centre: marks every 5 degrees,
// longer every 10, the numbers 0, 3, ..., 33 every 30, upright at the top.
void compass_card(Canvas& c, double outer, double inner, double label_radius, double label_size) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2.0, cy = c.height / 2.0;
    ring(cr, cx, cy, inner, outer, art::kNearBlack);
    art::set_colour(cr, kMarks);
    for (int a = 0; a < 360; a += 5) {
        const bool ten = a % 10 == 0;
        art::draw_tick(cr, cx, cy, a, outer - (ten ? 12 : 7), outer - 1, ten ? 2.2 : 1.3);
    }
    for (int a = 0; a < 360; a += 30) {
        const double x = cx + label_radius * std::sin(radians(a)), y = cy - label_radius * std::cos(radians(a));
        turned_text(cr, std::to_string(a / 10), x, y, a, label_size);
    }
}

// The mask of a card: opaque over its ring only, so the face shows inside.
void card_mask(Canvas& c, double outer, double inner) {
    ring(c.cr, c.width / 2.0, c.height / 2.0, inner, outer, kMarks);
}

// Yellow and red stripes over the whole bitmap.
void striped_flag(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    art::set_colour(cr, kYellow);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    cairo_clip(cr);
    art::set_colour(cr, kFlagRed);
    cairo_set_line_width(cr, 4);
    for (int k = -c.height; k < c.width + c.height; k += 9) {
        cairo_move_to(cr, k, 0);
        cairo_line_to(cr, k + c.height, c.height);
    }
    cairo_stroke(cr);
    cairo_reset_clip(cr);
}

// A recessed black window with a light rim, (x, y, w, h) its opening.
void window_recess(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x - 2, y - 2, w + 4, h + 4);
    art::set_colour(cr, kWindowRim);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    art::set_colour(cr, kWindow);
    cairo_fill(cr);
}

// A dark knurled knob filling the bitmap.
void knurled(cairo_t* cr, double cx, double cy, double r, art::Colour body) {
    for (int k = 0; k < 36; ++k) {
        const double a = radians(k * 10);
        disc(cr, cx + r * std::cos(a), cy + r * std::sin(a), 1.6, {body.r + 0.12, body.g + 0.12, body.b + 0.12});
    }
    disc(cr, cx, cy, r - 1, body);
    cairo_pattern_t* shine = cairo_pattern_create_radial(cx - r / 3, cy - r / 3, 2, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(shine, 0, body.r + 0.25, body.g + 0.25, body.b + 0.25);
    cairo_pattern_add_color_stop_rgb(shine, 1, body.r, body.g, body.b);
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * kPi);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
}

// ---------------------------------------------------------------------------
// Homing_Indicator

// A filled arrow along y from x0 to x1 (the head at x1).
void arrow(cairo_t* cr, double x0, double x1, double y, double head, double half_width) {
    const double dir = x1 > x0 ? 1 : -1;
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1 - dir * head * 0.6, y);
    cairo_stroke(cr);
    cairo_move_to(cr, x1, y);
    cairo_line_to(cr, x1 - dir * head, y - half_width);
    cairo_line_to(cr, x1 - dir * head, y + half_width);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void draw_homing_face(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    art::set_colour(cr, kCase);
    cairo_fill(cr);
    disc(cr, kHomingC, kHomingC, 131, kHomingFace);
    // The counter window over the four drums, and the index above it
    // pointing at the card.
    window_recess(cr, 110, 90, 82, 23);
    art::set_colour(cr, kMarks);
    cairo_move_to(cr, kHomingC, kHomingC - kHomingCardInner + 1);
    cairo_line_to(cr, kHomingC - 6, kHomingC - kHomingCardInner + 13);
    cairo_line_to(cr, kHomingC + 6, kHomingC - kHomingCardInner + 13);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The side windows under their flags, each over its receiver's arrow:
    // NAV1's single arrow left, NAV2's double arrow right.
    window_recess(cr, 81, 137, 34, 18);
    window_recess(cr, 186, 137, 34, 18);
    art::set_colour(cr, kMarks);
    arrow(cr, 112, 84, 166, 8, 4.5);
    arrow(cr, 189, 217, 163, 8, 4.5);
    arrow(cr, 189, 217, 170, 8, 4.5);
    art::draw_text_centered(cr, "NM", kHomingC, 122, 8);
}

void draw_homing_card(Canvas& c) {
    compass_card(c, kHomingCardOuter, kHomingCardInner, 100, 17);
}

// The knob: a dark knurled knob, its yellow triangle pointing right (the
// direction the host turns the bitmap to).
void draw_heading_knob(Canvas& c) {
    cairo_t* cr = c.cr;
    knurled(cr, 23, 23, 21, {0.18, 0.18, 0.19});
    art::set_colour(cr, kPointerYellow);
    cairo_move_to(cr, 42, 23);
    cairo_line_to(cr, 30, 16);
    cairo_line_to(cr, 30, 30);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The marker: a yellow triangle on the card's rim, its apex inwards; a thin
// dark stem keeps the bitmap's pivot at the centre without drawing there.
void draw_heading_marker(Canvas& c) {
    cairo_t* cr = c.cr;
    art::set_colour(cr, art::kNearBlack);
    cairo_move_to(cr, 106, 15);
    cairo_line_to(cr, 127, 2);
    cairo_line_to(cr, 127, 28);
    cairo_close_path(cr);
    cairo_fill(cr);
    art::set_colour(cr, kPointerYellow);
    cairo_move_to(cr, 109, 15);
    cairo_line_to(cr, 126, 4.5);
    cairo_line_to(cr, 126, 25.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// NAV1: a thin white pointer from end to end, the arrowhead at the right,
// a forked tail at the left.
void draw_nav1_pointer(Canvas& c) {
    cairo_t* cr = c.cr;
    const double y = 10;
    art::set_colour(cr, kMarks);
    cairo_rectangle(cr, 8, y - 1.5, 180, 3);
    cairo_fill(cr);
    cairo_move_to(cr, 210, y);
    cairo_line_to(cr, 186, y - 8);
    cairo_line_to(cr, 186, y + 8);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, 1, y - 7);
    cairo_line_to(cr, 12, y);
    cairo_line_to(cr, 1, y + 7);
    cairo_stroke(cr);
    disc(cr, 105, y, 5, kMarks);
}

// NAV2: a broad yellow pointer of two parallel bars, joined at the
// arrowhead and the tail, with a circular hub.
void draw_nav2_pointer(Canvas& c) {
    cairo_t* cr = c.cr;
    const double y = 17;
    art::set_colour(cr, kPointerYellow);
    for (double dy : {-5.0, 5.0}) {
        cairo_rectangle(cr, 10, y + dy - 1.8, 170, 3.6);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 210, y);
    cairo_line_to(cr, 178, y - 14);
    cairo_line_to(cr, 178, y + 14);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 2, y - 13);
    cairo_line_to(cr, 14, y - 5);
    cairo_move_to(cr, 2, y + 13);
    cairo_line_to(cr, 14, y + 5);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 105, y, 12, 0, 2 * kPi);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// A drum strip: 11 cells of 19 pixels, digits 0, 1, ..., 9, 0 from the top.
void draw_drum_strip(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    art::set_colour(cr, art::kNearBlack);
    cairo_fill(cr);
    art::set_colour(cr, kMarks);
    for (int k = 0; k <= 10; ++k)
        art::draw_text_centered(cr, std::to_string(k % 10), c.width / 2.0, 9.5 + 19 * k, 15, "DejaVu Sans Mono");
}

void opaque(Canvas& c) {
    cairo_rectangle(c.cr, 0, 0, c.width, c.height);
    art::set_colour(c.cr, kMarks);
    cairo_fill(c.cr);
}

void draw_homing_cover(Canvas& c) {
    cairo_t* cr = c.cr;
    bezel(cr, kHomingC, kHomingC, 149, 131);
    // The knob's base at the lower right.
    disc(cr, 268, 277, 23, {0.10, 0.10, 0.11});
    disc(cr, 268, 277, 21, {0.28, 0.28, 0.30});
}

// ---------------------------------------------------------------------------
// VOR1

void draw_vor_face(Canvas& c) {
    cairo_t* cr = c.cr;
    disc(cr, kVorCx, kVorCy, 131, art::kNearBlack);
    art::set_colour(cr, kMarks);
    // Aircraft symbol: a small circle and a dot.
    cairo_new_sub_path(cr);
    cairo_arc(cr, kVorCx, kVorCy, 7, 0, 2 * kPi);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    disc(cr, kVorCx, kVorCy, 2, kMarks);
    // Open triangles at nine and three o'clock, pointing inwards.
    art::set_colour(cr, kMarks);
    cairo_set_line_width(cr, 2);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, kVorCx + side * 76, kVorCy);
        cairo_line_to(cr, kVorCx + side * 88, kVorCy - 7);
        cairo_line_to(cr, kVorCx + side * 88, kVorCy + 7);
        cairo_close_path(cr);
        cairo_stroke(cr);
    }
    // The oval ring of dots; the 45 labels where the course-angle pointer
    // stands at 45 degrees either side of the course and of its reciprocal
    // (its table: 0 straight up, clockwise).
    for (int k = 0; k < 36; ++k) {
        const double a = radians(k * 10);
        disc(cr, kVorCx + 62 * std::sin(a), kVorCy - 56 * std::cos(a), 1.6, kMarks);
    }
    for (double angle : {45.0, 135.0, 225.0, 315.0}) {
        const double x = kVorCx + 76 * std::sin(radians(angle)), y = kVorCy - 72 * std::cos(radians(angle));
        art::draw_text_centered(cr, "45", x, y, 10);
    }
    // TO/FROM (upper left), glideslope flag (upper right), course flag
    // (lower right).
    window_recess(cr, 110, 108, 13, 30);
    window_recess(cr, 212, 106, 13, 30);
    window_recess(cr, 177, 172, 30, 13);
}

void draw_vor_card(Canvas& c) {
    compass_card(c, kVorCardOuter, kVorCardInner, 112, 14);
}

// The surround outside the card and the lubber triangle at the top.
void draw_card_ring(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2.0, cy = c.height / 2.0;
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, kVorCardOuter + 0.5, 2 * kPi, 0);
    art::set_colour(cr, kCase);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, kVorCardOuter + 0.5, 0, 2 * kPi);
    art::set_colour(cr, {0.30, 0.30, 0.32});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    art::set_colour(cr, kMarks);
    cairo_move_to(cr, cx, cy - kVorCardOuter + 14);
    cairo_line_to(cr, cx - 7, cy - kVorCardOuter - 0.5);
    cairo_line_to(cr, cx + 7, cy - kVorCardOuter - 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void draw_vor_bezel(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, kVorCx, kVorCy, 131, 2 * kPi, 0);
    art::set_colour(cr, kCase);
    cairo_fill(cr);
    bezel(cr, kVorCx, kVorCy, 142, 131);
    // The lamp housing at the upper right and the SET knob's base at the
    // lower left.
    disc(cr, 280.5, 31.5, 25, {0.30, 0.30, 0.32});
    disc(cr, 280.5, 31.5, 22, art::kNearBlack);
    disc(cr, 28, 259, 31, {0.30, 0.30, 0.32});
    disc(cr, 28, 259, 28, {0.18, 0.18, 0.19});
}

void draw_vor_lamp(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = 22.5, cy = 22.5;
    cairo_pattern_t* lens = cairo_pattern_create_radial(cx - 6, cy - 6, 2, cx, cy, 20);
    cairo_pattern_add_color_stop_rgb(lens, 0, 1.0, 0.92, 0.60);
    cairo_pattern_add_color_stop_rgb(lens, 0.5, kAmber.r, kAmber.g, kAmber.b);
    cairo_pattern_add_color_stop_rgb(lens, 1, 0.70, 0.35, 0.05);
    cairo_arc(cr, cx, cy, 20, 0, 2 * kPi);
    cairo_set_source(cr, lens);
    cairo_fill(cr);
    cairo_pattern_destroy(lens);
}

// The SET knob: black, knurled, lettered SET.
void draw_set_knob(Canvas& c) {
    cairo_t* cr = c.cr;
    knurled(cr, 28, 28, 26, {0.07, 0.07, 0.08});
    art::set_colour(cr, kMarks);
    art::draw_text_centered(cr, "SET", 28, 28, 13);
}

// An OFF tag, lying or standing.
void draw_off_flag(Canvas& c, bool standing) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    art::set_colour(cr, kFlagRed);
    cairo_fill(cr);
    art::set_colour(cr, kMarks);
    turned_text(cr, "OFF", c.width / 2.0, c.height / 2.0, standing ? -90 : 0, 10);
}

// TO/FROM: blank, an up arrow over TO, a down arrow over FR.
void draw_to_from(Canvas& c, int image) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    art::set_colour(cr, {0.16, 0.16, 0.17});
    cairo_fill(cr);
    if (image == 0) return;
    art::set_colour(cr, kMarks);
    const bool to = image == 1;
    const double tip = to ? 2 : 18, base = to ? 12 : 8;
    cairo_move_to(cr, 6.5, tip);
    cairo_line_to(cr, 1.5, base);
    cairo_line_to(cr, 11.5, base);
    cairo_close_path(cr);
    cairo_fill(cr);
    art::draw_text_centered(cr, to ? "TO" : "FR", 6.5, 24, 7);
}

// The course-angle pointer, drawn pointing right: an open white triangle
// about the pivot (23, 17), a grey shaft and a white ring at its end.
void draw_course_pointer(Canvas& c) {
    cairo_t* cr = c.cr;
    const double px = 23, py = 17;
    art::set_colour(cr, {0.55, 0.55, 0.57});
    cairo_rectangle(cr, px + 14, py - 1.5, 38, 3);
    cairo_fill(cr);
    art::set_colour(cr, kMarks);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, px + 16, py);
    cairo_line_to(cr, px - 14, py - 13);
    cairo_line_to(cr, px - 14, py + 13);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 79, py, 8, 0, 2 * kPi);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------------------
// Registration

art::BitmapDrawing bitmap(uint32_t id, int width, int height, const char* what, art::DrawFunction draw) {
    return {.module = "tervalin",
            .id = id,
            .width = width,
            .height = height,
            .depth = art::Depth::Palette8,
            .what = what,
            .draw = std::move(draw)};
}

art::ArtBitmap homing_face{bitmap(1040, 300, 300, "homing indicator face", draw_homing_face)};
art::ArtBitmap homing_card{bitmap(1050, 260, 260, "homing compass card", draw_homing_card)};
art::ArtBitmap homing_card_mask{bitmap(1051, 260, 260, "homing card mask (ring)",
                                       [](Canvas& c) { card_mask(c, kHomingCardOuter, kHomingCardInner); })};
art::ArtBitmap heading_knob{bitmap(1060, 46, 46, "heading knob", draw_heading_knob)};
art::ArtBitmap heading_marker{bitmap(1070, 127, 30, "heading marker", draw_heading_marker)};
art::ArtBitmap nav1_pointer{bitmap(1080, 210, 20, "NAV1 bearing pointer (single, white)", draw_nav1_pointer)};
art::ArtBitmap nav2_pointer{bitmap(1090, 210, 34, "NAV2 bearing pointer (double, yellow)", draw_nav2_pointer)};
art::ArtBitmap side_flag{bitmap(1100, 34, 18, "homing side flag", striped_flag)};
art::ArtBitmap counter_flag{bitmap(1110, 78, 9, "homing counter flag", striped_flag)};
art::ArtBitmap drum_strip{bitmap(1120, 18, 209, "distance drum, 19 px cells", draw_drum_strip)};
art::ArtBitmap drum_window{bitmap(1121, 18, 19, "distance drum window", opaque)};
art::ArtBitmap homing_cover{bitmap(1130, 300, 300, "homing indicator cover", draw_homing_cover)};

art::ArtBitmap vor_face{bitmap(3000, 311, 293, "VOR face", draw_vor_face)};
art::ArtBitmap set_knob{bitmap(3010, 56, 56, "VOR SET knob", draw_set_knob)};
art::ArtBitmap vor_lamp{bitmap(3020, 45, 45, "VOR lamp", draw_vor_lamp)};
art::ArtBitmap vor_bezel{bitmap(3030, 311, 293, "VOR bezel", draw_vor_bezel)};
art::ArtBitmap course_bar{bitmap(3040, 4, 150, "VOR course bar", opaque)};
art::ArtBitmap vor_card{bitmap(3050, 260, 260, "VOR course card", draw_vor_card)};
art::ArtBitmap vor_card_mask{
    bitmap(3051, 260, 260, "VOR card mask (ring)", [](Canvas& c) { card_mask(c, kVorCardOuter, kVorCardInner); })};
art::ArtBitmap card_ring{bitmap(3060, 260, 260, "VOR card ring and lubber mark", draw_card_ring)};
art::ArtBitmap course_flag{bitmap(3070, 30, 13, "VOR course OFF flag", [](Canvas& c) { draw_off_flag(c, false); })};
art::ArtBitmap glideslope_flag{
    bitmap(3080, 13, 30, "VOR glideslope OFF flag", [](Canvas& c) { draw_off_flag(c, true); })};
art::ArtBitmap course_pointer{bitmap(3090, 90, 34, "VOR course-angle pointer", draw_course_pointer)};
art::ArtBitmap glideslope_bar{bitmap(3100, 150, 4, "VOR glideslope bar", opaque)};
art::ArtBitmap to_from_blank{bitmap(3380, 13, 30, "VOR TO/FROM blank", [](Canvas& c) { draw_to_from(c, 0); })};
art::ArtBitmap to_from_to{bitmap(3381, 13, 30, "VOR TO", [](Canvas& c) { draw_to_from(c, 1); })};
art::ArtBitmap to_from_from{bitmap(3382, 13, 30, "VOR FROM", [](Canvas& c) { draw_to_from(c, 2); })};

}  // namespace
