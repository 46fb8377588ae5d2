// "ADI" and "Standby_Attitude" pictures: cases, balls with their pitch
// ladders, masks, bank scales, flags, aircraft symbols, fronts and knobs.
// Pitch ladders follow the balls' own scales (pixels per degree), bank
// marks and knob marks are placed through the gauges themselves.
#include <cmath>
#include <string>

#include "engine/host.h"
#include "host_numbers.h"
#include "pixel_font.h"
#include "systems/engine_dials.h"

namespace {

using namespace art::dials;
using art::Canvas;

// Sky and ground are shared by the standby ball (through ball) and the ADI ball, and kCase by both
// cases, so the two instruments match in colour.
constexpr art::Colour kSky{0.16, 0.42, 0.78};
constexpr art::Colour kGround{0.08, 0.08, 0.08};
constexpr art::Colour kCase{0.13, 0.13, 0.14};
constexpr art::Colour kGreyFace{0.40, 0.41, 0.42};

// The ADI ball: pivot (148, 157), 1.35 px per degree, texture scale 0.7 x 0.45.
constexpr double kAdiCx = 148, kAdiCy = 157;
// draw_adi_ball multiplies this by kAdiTextureScaleY to get texels per degree: 1.35 × 0.45 =
// 0.6075, so the 10-degree line sits about 6 texels from the horizon.
constexpr double kAdiPixelsPerDegree = 1.35;
// The standby ball: pivot (140, 140), 1.88 px per degree, texture scale 1.
constexpr double kStandbyC = 140;
// ball uses this directly in display pixels. 10 degrees is 18.8 px and 85 degrees is 159.8 px,
// which is inside the 179 px that the 362 px tall ball from draw_standby_ball allows, so the
// ladder is drawn all the way to 85 degrees.
constexpr double kStandbyPixelsPerDegree = 1.88;

// Fills the band between r0 and r1. The outer circle is traced clockwise and the inner one
// counter-clockwise, so under the default winding fill rule their winding numbers cancel inside r0
// and the centre stays unpainted.
void ring(cairo_t* cr, double cx, double cy, double r0, double r1, art::Colour colour) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r1, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r0, 2 * std::numbers::pi, 0);
    art::set_colour(cr, colour);
    cairo_fill(cr);
}

// A triangle whose apex is at radius r_apex and whose base, `width` wide,
// is at r_base, along the direction `angle` (degrees clockwise from up).
void triangle(cairo_t* cr, double cx, double cy, double angle, double r_apex, double r_base, double width) {
    // u is the unit vector along angle, with 0 pointing up and angles growing clockwise (sin,
    // −cos, with y growing down). v is u turned a quarter turn clockwise. At angle 90, u = (1, 0)
    // and v = (0, 1), so the apex lies r_apex to the right and the base runs vertically. When
    // r_apex < r_base the triangle points towards the centre. The fill uses whatever source the
    // caller set.
    const double a = radians(angle);
    const double ux = std::sin(a), uy = -std::cos(a);
    const double vx = -uy, vy = ux;
    cairo_move_to(cr, cx + ux * r_apex, cy + uy * r_apex);
    cairo_line_to(cr, cx + ux * r_base + vx * width / 2, cy + uy * r_base + vy * width / 2);
    cairo_line_to(cr, cx + ux * r_base - vx * width / 2, cy + uy * r_base - vy * width / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A ball in display pixels about (0, 0): sky above, ground below, ladder
// lines every 10 degrees with labels, `half_width` wide at most.
void ball(cairo_t* cr, double width, double height, double pixels_per_degree, bool tens_labels, double half_width,
          double label_x, double label_size) {
    // The caller must first move the origin to the ball's centre, as draw_standby_ball does. Sky
    // covers y < 0 and ground y ≥ 0, so pitch up is negative y.
    cairo_rectangle(cr, -width / 2, -height / 2, width, height / 2);
    art::set_colour(cr, kSky);
    cairo_fill(cr);
    cairo_rectangle(cr, -width / 2, 0, width, height / 2);
    art::set_colour(cr, kGround);
    cairo_fill(cr);
    art::set_colour(cr, kMarks);
    // The horizon band is 2.4 px tall, centred on y = 0 over the seam between the two fills.
    cairo_rectangle(cr, -width / 2, -1.2, width, 2.4);
    cairo_fill(cr);
    for (int p = 5; p <= 85; p += 5) {
        for (int sign : {-1, 1}) {
            // Positive pitch (sign 1) goes above the horizon, so y is negated. Lines that would
            // fall within 2 px of the top or bottom edge are left out.
            const double y = -sign * p * pixels_per_degree;
            if (std::abs(y) > height / 2 - 2) continue;
            const bool ten = p % 10 == 0;
            // Five-degree lines are 0.3 of the ten-degree width. With the standby's half_width of
            // 24 that is 7.2 px each side.
            const double w = ten ? half_width : half_width * 0.3;
            cairo_set_line_width(cr, ten ? 2.2 : 1.4);
            cairo_move_to(cr, -w, y);
            cairo_line_to(cr, w, y);
            cairo_stroke(cr);
            // With tens_labels the figure is p / 10 ("2" at 20 degrees) and the 10-degree line
            // carries no label; otherwise the full degrees are written. Each label is drawn at
            // −label_x and at +label_x, one on either side of the line.
            if (ten && !(tens_labels && p == 10)) {
                const std::string text = tens_labels ? std::to_string(p / 10) : std::to_string(p);
                art::draw_text_centered(cr, text, -label_x, y, label_size);
                art::draw_text_centered(cr, text, label_x, y, label_size);
            }
        }
    }
}

void knurled_knob(Canvas& c, double r) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2.0, cy = c.height / 2.0;
    // Forty small bumps, one every 9 degrees at radius r, make the knurled edge. They reach r +
    // 1.8, which stays inside the knob bitmaps: 31.8 of 38 for r 30, and 29.8 of 35 for r 28.
    for (int k = 0; k < 40; ++k) {
        const double a = radians(k * 9);
        disc(cr, cx + r * std::cos(a), cy + r * std::sin(a), 1.8, {0.30, 0.30, 0.32});
    }
    disc(cr, cx, cy, r - 1, {0.36, 0.36, 0.38});
    // The highlight starts 2 px wide at a point r/3 up and left of centre and darkens out to
    // radius r. Only the disc of radius r − 4 is filled with it, leaving a ring of the flat body
    // colour inside the bumps. The pattern is destroyed once the fill has used it.
    cairo_pattern_t* shine = cairo_pattern_create_radial(cx - r / 3, cy - r / 3, 2, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(shine, 0, 0.62, 0.62, 0.64);
    cairo_pattern_add_color_stop_rgb(shine, 1, 0.22, 0.22, 0.24);
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    // The mark points right, the direction the host turns.
    art::set_colour(cr, kMarks);
    // The bar runs from 0.25 r to 0.95 r right of centre and is 3.6 px tall, centred on the middle
    // row.
    cairo_rectangle(cr, cx + r * 0.25, cy - 1.8, r * 0.7, 3.6);
    cairo_fill(cr);
}

// A mask: opaque over a disc.
void mask_disc(Canvas& c, double r) {
    // Fills a disc of radius r centred on the canvas in kMarks and leaves the rest of the canvas
    // undrawn.
    disc(c.cr, c.width / 2.0, c.height / 2.0, r, kMarks);
}

// A curved flag: a band between two radii about a centre, with stripes.
void curved_flag(Canvas& c, double cx, double cy, double r0, double r1, double a0, double a1, art::Colour one,
                 art::Colour two) {
    cairo_t* cr = c.cr;
    cairo_new_sub_path(cr);
    // Angles arrive clockwise from up; subtracting 90 turns them into cairo's angles from the +x
    // axis. The outer arc runs from a0 to a1 and the inner one back from a1 to a0, so the closed
    // path is the band itself.
    cairo_arc(cr, cx, cy, r1, radians(a0 - 90), radians(a1 - 90));
    cairo_arc_negative(cr, cx, cy, r0, radians(a1 - 90), radians(a0 - 90));
    cairo_close_path(cr);
    // clip_preserve keeps the band's path for the fill in `one` and confines the stripes to the
    // band. The clip is reset at the end so later drawing on this canvas is not confined.
    cairo_clip_preserve(cr);
    art::set_colour(cr, one);
    cairo_fill(cr);
    art::set_colour(cr, two);
    cairo_set_line_width(cr, 5);
    // Diagonal stripes 5 px wide and 12 px apart along x, each falling one pixel per pixel across.
    // Starting at −height and running to width + height lets the slanted lines reach every corner
    // of the canvas. They are all stroked in one go.
    for (int k = -c.height; k < c.width + c.height; k += 12) {
        cairo_move_to(cr, k, 0);
        cairo_line_to(cr, k + c.height, c.height);
    }
    cairo_stroke(cr);
    cairo_reset_clip(cr);
}

// ---------------------------------------------------------------------------
// ADI

void draw_adi_case(Canvas& c) {
    cairo_t* cr = c.cr;
    // The case fills the whole canvas. The grey face (radius 118 to 132) and the dark interior are
    // centred on the ball's pivot.
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    art::set_colour(cr, kCase);
    cairo_fill(cr);
    disc(cr, kAdiCx, kAdiCy, 132, kGreyFace);
    disc(cr, kAdiCx, kAdiCy, 118, {0.10, 0.10, 0.11});
    // Inclinometer window: pale liquid in the tube.
    cairo_rectangle(cr, 122, 272, 50, 14);
    // draw_adi_front clears the same 50 × 14 rectangle at (122, 272), so this liquid colour shows
    // through the front.
    art::set_colour(cr, {0.80, 0.82, 0.74});
    cairo_fill(cr);
    // Screw head at the lower left.
    disc(cr, 24, 292, 8, {0.55, 0.55, 0.57});
    art::set_colour(cr, {0.15, 0.15, 0.16});
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 19, 297);
    cairo_line_to(cr, 29, 287);
    cairo_stroke(cr);
    // The knob's short scale, through the knob's own table.
    art::GaugeProbe probe("ADI");
    // Marks are placed through the table of position 9 in the ADI's chain, reading reference_bars.
    // Values 0 to 400 in steps of 100 give five marks, running from radius 29 to 34. Those at 0,
    // 200 and 400 are 2 px wide; 100 and 300 are 1.2 px.
    const Scale knob(probe, 9, token::reference_bars);
    disc(cr, 258, 279, 34, {0.20, 0.20, 0.21});
    art::set_colour(cr, kMarks);
    for (int v = 0; v <= 400; v += 100) knob.tick(cr, v, 29, 34, v % 200 == 0 ? 2 : 1.2);
    art::set_colour(cr, kMarks);
    art::draw_text_centered(cr, "PULL TO CAGE", 70, 305, 7, "DejaVu Sans", false);
}

// The ADI ball in texels. The host magnifies the texture by 1/0.7 across
// and 1/0.45 down, so everything is placed on whole texels: lines one
// texel high, figures in the 4 x 5 pixel face, which the magnification
// turns into figures of the usual proportions with clean strokes.
constexpr double kAdiTextureScaleX = 0.7, kAdiTextureScaleY = 0.45;

void draw_adi_ball(Canvas& c) {
    namespace font = art::pixel_font;
    cairo_t* cr = c.cr;
    // Antialiasing is off so each 1-texel-high rectangle fills exactly one row and the pixel-font
    // strokes stay on whole texels.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // With the 256 × 254 bitmap, cx = 128 and cy = 127. Sky fills rows 0 to 126 and ground starts
    // at row 127, where the one-texel horizon also lies.
    const int cx = c.width / 2, cy = c.height / 2;  // the texel corner on the pivot
    cairo_rectangle(cr, 0, 0, c.width, cy);
    art::set_colour(cr, kSky);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, cy, c.width, c.height - cy);
    art::set_colour(cr, kGround);
    cairo_fill(cr);
    art::set_colour(cr, kMarks);
    cairo_rectangle(cr, 0, cy, c.width, 1);  // the horizon
    cairo_fill(cr);
    // Pitch is vertical, so only the Y scale applies: 0.6075 texels per degree.
    const double texels_per_degree = kAdiPixelsPerDegree * kAdiTextureScaleY;
    // 22 × 0.7 = 15.4 rounds to 15 texels each side, and 6.6 × 0.7 = 4.62 rounds to 5. After the
    // host's 1/0.7 magnification these come back to about 21 and 7 px.
    const int long_half = int(std::lround(22 * kAdiTextureScaleX));  // 10-degree lines, 22 px each side
    const int short_half = int(std::lround(6.6 * kAdiTextureScaleX));
    for (int p = 5; p <= 85; p += 5) {
        for (int sign : {-1, 1}) {
            // floor keeps each line on a whole texel row. 10 degrees up gives 127 − 6.075 =
            // 120.925, so row 120. 85 degrees down gives 178.6, so row 178. Rows closer than 3
            // texels to the top or 4 to the bottom are skipped.
            const int row = int(std::floor(cy - sign * p * texels_per_degree));
            if (row < 3 || row > c.height - 4) continue;
            const bool ten = p % 10 == 0;
            const int half = ten ? long_half : short_half;
            cairo_rectangle(cr, cx - half, row, 2 * half, 1);
            cairo_fill(cr);
            if (!ten) continue;
            const std::string text = std::to_string(p);
            // Labels give the full degrees ("10", "20" …). The left one is right-aligned to end 3
            // texels before the line, the right one left-aligned to start 3 texels after it. row +
            // 0.5 is the centre of the line's texel row.
            font::draw_at(cr, font::k4x5, text, cx - half - 3, row + 0.5, font::Align::Right);
            font::draw_at(cr, font::k4x5, text, cx + half + 3, row + 0.5, font::Align::Left);
        }
    }
}

void draw_adi_bank_pointer(Canvas& c) {
    cairo_t* cr = c.cr;
    // The pivot lies on the left edge, halfway down the 162 px bitmap, and the pointer aims right
    // (90 degrees clockwise from up). The apex at radius 100 reaches the bitmap's right edge.
    const double px = 0, py = 81;
    // An arc segment near the tip carrying the triangle, white with a dark
    // outline so it stands out on sky and ground alike.
    auto arc_segment = [&](double r0, double r1, double half_angle) {
        // The segment spans ±half_angle about cairo's angle 0, the +x axis, which is the pointer's
        // direction.
        cairo_new_sub_path(cr);
        cairo_arc(cr, px, py, r1, radians(-half_angle), radians(half_angle));
        cairo_arc_negative(cr, px, py, r0, radians(half_angle), radians(-half_angle));
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    // The near-black pass is larger in every measure: radii 82.5–89.5 against 84–88, 12.5 against
    // 11.5 degrees, and a triangle 19 wide against 14. Drawing the white pass second, on top,
    // leaves a dark rim around it.
    art::set_colour(cr, art::kNearBlack);
    arc_segment(82.5, 89.5, 12.5);
    triangle(cr, px, py, 90, 100, 85, 19);
    art::set_colour(cr, kMarks);
    arc_segment(84, 88, 11.5);
    triangle(cr, px, py, 90, 98, 86, 14);
}

void draw_adi_bank_ring(Canvas& c) {
    cairo_t* cr = c.cr;
    // The ring's centre is the bitmap's centre, 115 of 230, and the ring fills from radius 100 out
    // to 115, the bitmap's edge.
    const double cx = 115, cy = 115;
    ring(cr, cx, cy, 100, 115, {0.12, 0.12, 0.13});
    art::GaugeProbe probe("ADI");
    const Scale bank(probe, 3, token::bank);  // the bank pointer's own table
    // Marks relative to the ring's centre, which is the pointer's position.
    auto tick = [&](double value, double r1, double width) {
        // Every mark starts at radius 100, the ring's inner edge, and runs out to r1. Its angle
        // comes from bank.angle, so the marks follow the pointer's table rather than nominal
        // degrees.
        art::draw_tick(cr, cx, cy, bank.angle(value), 100, r1, width);
    };
    art::set_colour(cr, kMarks);
    // Mark length grows with rank: 10, 20 and 45 reach 107, 30 and 60 reach 112, and the level
    // marks reach 114 with width 4.
    for (int b : {10, 20, 45}) {
        tick(b, 107, 1.8);
        tick(-b, 107, 1.8);
    }
    for (int b : {30, 60}) {
        tick(b, 112, 2.6);
        tick(-b, 112, 2.6);
    }
    // Level marks at three and nine o'clock, the index at the bottom.
    tick(90, 114, 4);
    tick(-90, 114, 4);
    // The index's apex is on the inner edge (100) and its base at 113, so it points inwards at the
    // angle the table gives for bank 0.
    triangle(cr, cx, cy, bank.angle(0), 100, 113, 14);
}

// The band runs from 0 to 48 degrees clockwise from up, between radii 74 and 100. At 0 degrees it
// spans y 0 to 26 at x 4, inside the 30 px tall bitmap.
void draw_adi_flag(Canvas& c) {
    // Curved about the ball's centre, which is (4, 100) of the flag.
    curved_flag(c, 4, 100, 74, 100, 0, 48, {0.95, 0.55, 0.10}, {0.98, 0.85, 0.15});
}

void draw_adi_symbol(Canvas& c) {
    cairo_t* cr = c.cr;
    // cx is the middle of the 270 px bitmap. The wings run 20–98 and 172–250, leaving room for the
    // centre chevron that spans cx ± 28 and dips 13 px.
    const double y = 7, cx = 135;
    auto shape = [&] {
        cairo_move_to(cr, 20, y);
        cairo_line_to(cr, 98, y);
        cairo_move_to(cr, 172, y);
        cairo_line_to(cr, 250, y);
        cairo_move_to(cr, cx - 28, y);
        cairo_line_to(cr, cx - 14, y + 13);
        cairo_line_to(cr, cx, y + 3);
        cairo_line_to(cr, cx + 14, y + 13);
        cairo_line_to(cr, cx + 28, y);
    };
    // Each shape is stroked twice, 7 px near black and then 4 px in kMarks, leaving a 1.5 px dark
    // outline. Round caps and joins keep that outline even around the ends and corners.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    art::set_colour(cr, art::kNearBlack);
    cairo_set_line_width(cr, 7);
    shape();
    cairo_stroke(cr);
    art::set_colour(cr, kMarks);
    cairo_set_line_width(cr, 4);
    shape();
    cairo_stroke(cr);
    disc(cr, cx, y, 4, art::kNearBlack);
    disc(cr, cx, y, 3, kMarks);
}

void draw_adi_front(Canvas& c) {
    cairo_t* cr = c.cr;
    bezel(cr, kAdiCx, kAdiCy, 131, 116);
    // The bezel leaves the inclinometer tube open: the ball below shows.
    cairo_save(cr);
    // The clear operator makes the rectangle fully transparent whatever bezel painted there. Save
    // and restore put the operator back for the strokes below.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 122, 272, 50, 14);
    cairo_fill(cr);
    cairo_restore(cr);
    // The inclinometer tube: a frame with two reference wires.
    art::set_colour(cr, {0.30, 0.30, 0.32});
    cairo_set_line_width(cr, 3);
    // The 3 px frame is stroked on half-pixel coordinates, so its inner edges fall at x 122 and
    // 172 and at y 272 and 286. Those are exactly the cleared window's edges, so the frame borders
    // the window without covering it.
    cairo_rectangle(cr, 120.5, 270.5, 53, 17);
    cairo_stroke(cr);
    art::set_colour(cr, art::kNearBlack);
    cairo_set_line_width(cr, 1.2);
    // The two wires span the window's height, 272 to 286, and are stroked together.
    for (double x : {140.5, 155.5}) {
        cairo_move_to(cr, x, 272);
        cairo_line_to(cr, x, 286);
    }
    cairo_stroke(cr);
}

void draw_inclinometer_ball(Canvas& c) {
    cairo_save(c.cr);
    // The 0.75 vertical scale turns the 5.6 px disc into an ellipse 11.2 wide and 8.4 tall,
    // centred in the 12 × 9 bitmap. Restoring before the highlight keeps that small disc round.
    cairo_translate(c.cr, 6, 4.5);
    cairo_scale(c.cr, 1.0, 0.75);
    disc(c.cr, 0, 0, 5.6, art::kNearBlack);
    cairo_restore(c.cr);
    disc(c.cr, 4.5, 3, 1.2, {0.5, 0.5, 0.5});
}

// ---------------------------------------------------------------------------
// Standby_Attitude

// The bank disc's rotation for a bank, read from a placed instance.
double standby_disc_angle(double bank) {
    // Each call places a fresh instance, installs it, sets the bank variable and updates it. It
    // then reads the rotation of the instance's third state (states[2]) and kills the instance.
    // draw_standby_case calls this thirteen times: twelve marks and the index.
    art::GaugeProbe probe("Standby_Attitude");
    gaugehost::Host& host = probe.host();
    const size_t index = host.place("Standby_Attitude", std::nullopt);
    host.install(index);
    host.variables().set(token::bank, bank);
    host.update(index);
    const double angle = host.placed(index).states[2].sprite_angle;
    host.kill(index);
    return angle;
}

// The standby's round case and bezel about the ball's pivot, whole inside
// the 298 x 298 pictures; the bank marks show between the disc's rim and
// the bezel.
constexpr double kStandbyCaseRadius = 140;
// Marks run from 126, just past the 125 px rim drawn by draw_standby_disc. Major marks reach the
// bezel's inner edge at 135; minor ones stop at 131.
constexpr double kStandbyBezelInner = 135;
constexpr double kStandbyMarksFrom = 126;

void draw_standby_case(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_new_sub_path(cr);
    cairo_arc(cr, kStandbyC, kStandbyC, kStandbyCaseRadius, 0, 2 * std::numbers::pi);
    art::set_colour(cr, kCase);
    cairo_fill(cr);
    // The disc at (260, 261), radius 36, is the knob's seat in the case colour. draw_standby_front
    // later covers it with a 34 px disc.
    disc(cr, 260, 261, 36, kCase);
    disc(cr, kStandbyC, kStandbyC, kStandbyBezelInner, {0.10, 0.10, 0.11});
    // Bank marks where the disc's index stands at each bank.
    art::set_colour(cr, kMarks);
    for (int b : {10, 20, 30, 45, 60, 90}) {
        for (int sign : {-1, 1}) {
            // draw_standby_disc draws the disc's index pointing down, at 180 degrees. When the
            // disc turns by the angle the host gives for a bank, the index stands at 180 plus that
            // angle, and the mark goes there. If bank 0 gave an angle of 0, the zero index would
            // sit straight down.
            const double a = 180 + standby_disc_angle(sign * b);
            const bool major = b == 30 || b == 60 || b == 90;
            art::draw_tick(
                cr, kStandbyC, kStandbyC, a, kStandbyMarksFrom, major ? kStandbyBezelInner : 131, major ? 2.6 : 1.6);
        }
    }
    // The zero index has its apex at 126 and its base at the bezel, so it points in towards the
    // disc's own index.
    triangle(cr, kStandbyC, kStandbyC, 180 + standby_disc_angle(0), kStandbyMarksFrom, kStandbyBezelInner, 12);
}

void draw_standby_ball(Canvas& c) {
    // ball draws about the origin, so the origin moves to the canvas centre, (80, 180) for the 160
    // × 360 bitmap. The ball is 2 px larger than the canvas so its fills reach past every edge.
    cairo_translate(c.cr, c.width / 2.0, c.height / 2.0);
    ball(c.cr, c.width + 2, c.height + 2, kStandbyPixelsPerDegree, true, 24, 33, 12);
}

void draw_standby_disc(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = 128, cy = 128;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 125, 0, 2 * std::numbers::pi);
    // Under the even-odd rule the rectangle inside the circle becomes a hole. This leaves a disc
    // with a 156 × 136 window in its middle.
    cairo_rectangle(cr, cx - 78, cy - 68, 156, 136);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    art::set_colour(cr, {0.42, 0.43, 0.44});
    cairo_fill(cr);
    // The winding rule is put back so later fills on this context are not affected.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    art::set_colour(cr, {0.25, 0.25, 0.26});
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, cx - 78, cy - 68, 156, 136);
    cairo_stroke(cr);
    art::set_colour(cr, kMarks);
    // The index points down at 180 degrees. Its apex at 124 sits just inside the 125 px rim and
    // its base is at 108, so it points outwards.
    triangle(cr, cx, cy, 180, 124, 108, 14);
}

// The band runs from 232 to 312 degrees clockwise from up, between radii 92 and 118. At 270
// degrees, straight left, it spans x −3 to 23 at y 73, along the left side of the 75 px bitmap.
void draw_standby_flag(Canvas& c) {
    // Curved about the ball's centre, which is (115, 73) of the flag.
    curved_flag(c, 115, 73, 92, 118, 232, 312, {0.98, 0.85, 0.15}, {0.85, 0.12, 0.10});
}

void draw_standby_symbol(Canvas& c) {
    cairo_t* cr = c.cr;
    // cx is 118, not the bitmap's middle. The wings 16–88 and 148–220 are symmetric about it, and
    // the chevron rises 16 px to its peak at cx.
    const double y = 5, cx = 118;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto shape = [&] {
        cairo_move_to(cr, 16, y);
        cairo_line_to(cr, 88, y);
        cairo_move_to(cr, 148, y);
        cairo_line_to(cr, 220, y);
        cairo_move_to(cr, cx - 20, y + 18);
        cairo_line_to(cr, cx, y + 2);
        cairo_line_to(cr, cx + 20, y + 18);
    };
    art::set_colour(cr, art::kNearBlack);
    cairo_set_line_width(cr, 7);
    shape();
    cairo_stroke(cr);
    // This is the same two-pass outline as draw_adi_symbol, with an orange inner stroke.
    art::set_colour(cr, {0.98, 0.62, 0.12});
    cairo_set_line_width(cr, 4);
    shape();
    cairo_stroke(cr);
}

void draw_standby_front(Canvas& c) {
    bezel(c.cr, kStandbyC, kStandbyC, kStandbyCaseRadius, kStandbyBezelInner);
    // A 34 px disc over the case's 36 px seat at the same centre leaves a 2 px case-coloured rim
    // around the knob.
    disc(c.cr, 260, 261, 34, {0.22, 0.22, 0.23});
}

// Each picture's size matches what its draw function assumes. The case and front are both 298 ×
// 298 so both centre on (140, 140), and the ball's 160 × 360 gives draw_standby_ball its centre
// (80, 180).
art::ArtBitmap standby_case_bitmap{{.module = "tervalin",
                                    .id = 210,
                                    .width = 298,
                                    .height = 298,
                                    .depth = art::Depth::Palette8,
                                    .what = "standby horizon case, bank scale",
                                    .draw = draw_standby_case}};
art::ArtBitmap standby_ball_bitmap{{.module = "tervalin",
                                    .id = 220,
                                    .width = 160,
                                    .height = 360,
                                    .depth = art::Depth::Palette8,
                                    .what = "standby horizon ball",
                                    .draw = draw_standby_ball}};
// Radius 124 about the centre (127, 127) of the 254 px canvas.
art::ArtBitmap standby_ball_mask{{.module = "tervalin",
                                  .id = 221,
                                  .width = 254,
                                  .height = 254,
                                  .depth = art::Depth::Palette8,
                                  .what = "standby ball mask",
                                  .draw = [](Canvas& c) { mask_disc(c, 124); }}};
art::ArtBitmap standby_disc_bitmap{{.module = "tervalin",
                                    .id = 230,
                                    .width = 256,
                                    .height = 256,
                                    .depth = art::Depth::Palette8,
                                    .what = "standby bank disc",
                                    .draw = draw_standby_disc}};
// Radius 126, one pixel past the 125 px rim drawn by draw_standby_disc.
art::ArtBitmap standby_disc_mask{{.module = "tervalin",
                                  .id = 231,
                                  .width = 256,
                                  .height = 256,
                                  .depth = art::Depth::Palette8,
                                  .what = "standby bank disc mask",
                                  .draw = [](Canvas& c) { mask_disc(c, 126); }}};
art::ArtBitmap standby_flag_bitmap{{.module = "tervalin",
                                    .id = 240,
                                    .width = 75,
                                    .height = 133,
                                    .depth = art::Depth::Palette8,
                                    .what = "standby warning flag",
                                    .draw = draw_standby_flag}};
art::ArtBitmap standby_symbol_bitmap{{.module = "tervalin",
                                      .id = 250,
                                      .width = 240,
                                      .height = 35,
                                      .depth = art::Depth::Palette8,
                                      .what = "standby aircraft symbol",
                                      .draw = draw_standby_symbol}};
art::ArtBitmap standby_front_bitmap{{.module = "tervalin",
                                     .id = 260,
                                     .width = 298,
                                     .height = 298,
                                     .depth = art::Depth::Palette8,
                                     .what = "standby horizon bezel",
                                     .draw = draw_standby_front}};
art::ArtBitmap standby_knob_bitmap{{.module = "tervalin",
                                    .id = 270,
                                    .width = 76,
                                    .height = 76,
                                    .depth = art::Depth::Palette8,
                                    .what = "standby reference-bars knob",
                                    .draw = [](Canvas& c) { knurled_knob(c, 30); }}};

art::ArtBitmap adi_case_bitmap{{.module = "tervalin",
                                .id = 2000,
                                .width = 294,
                                .height = 315,
                                .depth = art::Depth::Palette8,
                                .what = "ADI case",
                                .draw = draw_adi_case}};
art::ArtBitmap adi_ball_bitmap{{.module = "tervalin",
                                .id = 2010,
                                .width = 256,
                                .height = 254,
                                .depth = art::Depth::Palette8,
                                .what = "ADI ball (texture 0.7 x 0.45)",
                                .draw = draw_adi_ball}};
art::ArtBitmap adi_ball_mask{{.module = "tervalin",
                              .id = 2011,
                              .width = 256,
                              .height = 254,
                              .depth = art::Depth::Palette8,
                              .what = "ADI ball mask",
                              .draw = [](Canvas& c) { mask_disc(c, 115); }}};
// 100 × 162 puts draw_adi_bank_pointer's pivot (0, 81) halfway down the left edge, with the apex
// at x 100.
art::ArtBitmap adi_pointer_bitmap{{.module = "tervalin",
                                   .id = 2020,
                                   .width = 100,
                                   .height = 162,
                                   .depth = art::Depth::Palette8,
                                   .what = "ADI bank pointer",
                                   .draw = draw_adi_bank_pointer}};
art::ArtBitmap adi_ring_bitmap{{.module = "tervalin",
                                .id = 2030,
                                .width = 230,
                                .height = 230,
                                .depth = art::Depth::Palette8,
                                .what = "ADI bank-scale ring",
                                .draw = draw_adi_bank_ring}};
art::ArtBitmap adi_flag_bitmap{{.module = "tervalin",
                                .id = 2040,
                                .width = 75,
                                .height = 30,
                                .depth = art::Depth::Palette8,
                                .what = "ADI warning flag",
                                .draw = draw_adi_flag}};
art::ArtBitmap adi_symbol_bitmap{{.module = "tervalin",
                                  .id = 2050,
                                  .width = 270,
                                  .height = 30,
                                  .depth = art::Depth::Palette8,
                                  .what = "ADI aircraft symbol",
                                  .draw = draw_adi_symbol}};
art::ArtBitmap adi_front_bitmap{{.module = "tervalin",
                                 .id = 2060,
                                 .width = 294,
                                 .height = 315,
                                 .depth = art::Depth::Palette8,
                                 .what = "ADI front",
                                 .draw = draw_adi_front}};
// 12 × 9 is the box that draw_inclinometer_ball's ellipse fills.
art::ArtBitmap adi_inclinometer_bitmap{{.module = "tervalin",
                                        .id = 2070,
                                        .width = 12,
                                        .height = 9,
                                        .depth = art::Depth::Palette8,
                                        .what = "ADI inclinometer ball",
                                        .draw = draw_inclinometer_ball}};
art::ArtBitmap adi_knob_bitmap{{.module = "tervalin",
                                .id = 2080,
                                .width = 70,
                                .height = 70,
                                .depth = art::Depth::Palette8,
                                .what = "ADI reference-bars knob",
                                .draw = [](Canvas& c) { knurled_knob(c, 28); }}};

}  // namespace
