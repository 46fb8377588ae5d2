// "ADF_Indicator" and "Whiskey_Compass" pictures: the indicator's face,
// compass card, two pointers and cover; the standby compass's housing, its
// reversed card strip and the strip's window.
#include <cmath>
#include <string>

#include "systems/engine_dials.h"

namespace {

using namespace art::dials;
using art::Canvas;

constexpr art::Colour kGreyFace{0.42, 0.43, 0.44};
constexpr art::Colour kDarkRim{0.12, 0.12, 0.13};

// ---------------------------------------------------------------------------
// ADF_Indicator: face and cover 300 x 300 about (150, 150); the card turns
// about its own centre, which the host puts on that point.

constexpr double kAdfCentre = 150;

void draw_adf_face(Canvas& c) {
    disc(c.cr, kAdfCentre, kAdfCentre, 149, kDarkRim);
    disc(c.cr, kAdfCentre, kAdfCentre, 140, kGreyFace);
}

// A compass rose reading clockwise, north up: the host turns it
// counterclockwise by the heading, which brings the heading's mark under
// the lubber mark at the top.
void draw_adf_card(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2.0, cy = c.height / 2.0;
    disc(cr, cx, cy, 124, art::kNearBlack);
    art::set_colour(cr, kMarks);
    for (int d = 0; d < 360; d += 5) {
        const bool ten = d % 10 == 0, thirty = d % 30 == 0;
        art::draw_tick(cr, cx, cy, d, thirty ? 108 : ten ? 112 : 117, 123, thirty ? 2.6 : ten ? 1.8 : 1.2);
    }
    for (int d = 0; d < 360; d += 30) {
        static const char* const cardinal[] = {"N", "E", "S", "W"};
        const bool is_cardinal = d % 90 == 0;
        const std::string text = is_cardinal ? cardinal[d / 90] : std::to_string(d / 10);
        // Upright at the top of the card: turned with their direction.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, radians(d));
        art::draw_text_centered(cr, text, 0, -94, is_cardinal ? 20 : 16);
        cairo_restore(cr);
    }
}

// The thin pointer, pointing right from its pivot: a line and an arrowhead.
void draw_adf_thin_pointer(Canvas& c) {
    cairo_t* cr = c.cr;
    const double mid = c.height / 2.0;
    art::set_colour(cr, kMarks);
    cairo_rectangle(cr, 6, mid - 1.2, c.width - 20, 2.4);
    cairo_fill(cr);
    cairo_move_to(cr, c.width, mid);
    cairo_line_to(cr, c.width - 18, 0.5);
    cairo_line_to(cr, c.width - 18, c.height - 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The broad pointer: a double line with a broad arrowhead and a forked tail.
void draw_adf_broad_pointer(Canvas& c) {
    cairo_t* cr = c.cr;
    const double mid = c.height / 2.0;
    const double head = c.width - 30;
    art::set_colour(cr, kMarks);
    for (double offset : {-5.5, 5.5}) {
        cairo_rectangle(cr, 10, mid + offset - 1.3, head - 8, 2.6);
        cairo_fill(cr);
    }
    cairo_move_to(cr, c.width, mid);
    cairo_line_to(cr, head, 0.5);
    cairo_line_to(cr, head + 6, mid);
    cairo_line_to(cr, head, c.height - 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The tail's fork: two prongs swept back from the double line.
    cairo_set_line_width(cr, 2.6);
    for (double sign : {-1.0, 1.0}) {
        cairo_move_to(cr, 14, mid + sign * 5.5);
        cairo_line_to(cr, 2, mid + sign * 13);
    }
    cairo_stroke(cr);
}

void draw_adf_cover(Canvas& c) {
    cairo_t* cr = c.cr;
    bezel(cr, kAdfCentre, kAdfCentre, 149, 137);
    // The lubber mark at the top, on the grey rim outside the card.
    art::set_colour(cr, kMarks);
    cairo_move_to(cr, kAdfCentre, 26);
    cairo_line_to(cr, kAdfCentre - 6, 14);
    cairo_line_to(cr, kAdfCentre + 6, 14);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The boxed legend over the pointers' pivot.
    cairo_rectangle(cr, kAdfCentre - 17, kAdfCentre - 9, 34, 18);
    art::set_colour(cr, {0.16, 0.16, 0.17});
    cairo_fill_preserve(cr);
    art::set_colour(cr, kMarks);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    art::draw_text_centered(cr, "ADF", kAdfCentre, kAdfCentre, 11);
}

// ---------------------------------------------------------------------------
// Whiskey_Compass: the strip reads 6, 3, N, 33 ... 6, 3, N, 33, 30 from left
// to right, 18 pixels (30 degrees) apart, the first label 2 pixels from the
// left end; the window (20, 50, 76 x 23) has its centre, and the lubber line,
// at x 58 of the housing.

constexpr double kLabelPitch = 18;
constexpr double kFirstLabel = 2;
constexpr double kWindowX = 20, kWindowY = 50, kWindowW = 76, kWindowH = 23;

void draw_compass_housing(Canvas& c) {
    cairo_t* cr = c.cr;
    const double lubber = kWindowX + kWindowW / 2;
    // The mounting bracket below the case.
    cairo_rectangle(cr, 38, 118, 41, 34);
    art::set_colour(cr, {0.26, 0.26, 0.28});
    cairo_fill(cr);
    disc(cr, 48, 140, 3.5, {0.55, 0.55, 0.57});
    disc(cr, 69, 140, 3.5, {0.55, 0.55, 0.57});
    // The case: a rounded metal box, lit from the top left.
    const double x = 2, y = 10, w = 113, h = 112, r = 16;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, radians(-90), 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, radians(90));
    cairo_arc(cr, x + r, y + h - r, r, radians(90), radians(180));
    cairo_arc(cr, x + r, y + r, r, radians(180), radians(270));
    cairo_close_path(cr);
    cairo_pattern_t* metal = cairo_pattern_create_linear(x, y, x + w, y + h);
    cairo_pattern_add_color_stop_rgb(metal, 0, 0.50, 0.51, 0.53);
    cairo_pattern_add_color_stop_rgb(metal, 1, 0.16, 0.16, 0.17);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    // The dark window, a little larger than the strip's.
    cairo_rectangle(cr, kWindowX - 5, kWindowY - 8, kWindowW + 10, kWindowH + 16);
    art::set_colour(cr, {0.06, 0.06, 0.07});
    cairo_fill(cr);
    // The lubber line across the window, seen above and below the strip so
    // that the heading under it stays legible.
    art::set_colour(cr, {0.95, 0.55, 0.10});
    cairo_rectangle(cr, lubber - 1, kWindowY - 8, 2, kWindowH + 16);
    cairo_fill(cr);
    art::set_colour(cr, kMarks);
    art::draw_text_centered(cr, "COMPASS", lubber, 28, 9, "DejaVu Sans", false);
    art::draw_text_centered(cr, "DEV. CARD", lubber, 100, 7, "DejaVu Sans", false);
}

void draw_compass_strip(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    art::set_colour(cr, art::kNearBlack);
    cairo_fill(cr);
    static const char* const labels[] = {
        "6", "3", "N", "33", "30", "W", "24", "21", "S", "15", "12", "E", "6", "3", "N", "33", "30"};
    art::set_colour(cr, kMarks);
    int index = 0;
    for (const char* label : labels) {
        const double x = kFirstLabel + kLabelPitch * index++;
        const bool letter = label[0] > '9';
        art::draw_text_centered(cr, label, x, 9, letter ? 12 : 10);
        cairo_rectangle(cr, x - 0.75, 17, 1.5, 6);
        cairo_fill(cr);
    }
    // A tick every 5 degrees (3 pixels) between the labels, longer at 10.
    for (int k = 0; k < 16 * 6; ++k) {
        if (k % 6 == 0) continue;
        const double x = kFirstLabel + k * kLabelPitch / 6;
        cairo_rectangle(cr, x - 0.5, k % 2 == 0 ? 19 : 21, 1, 4);
        cairo_fill(cr);
    }
}

// The strip's window: all of it.
void draw_compass_window(Canvas& c) {
    art::set_colour(c.cr, art::kWhite);
    cairo_rectangle(c.cr, 0, 0, c.width, c.height);
    cairo_fill(c.cr);
}

art::ArtBitmap compass_housing_bitmap{{.module = "tervalin",
                                       .id = 2430,
                                       .width = 117,
                                       .height = 153,
                                       .depth = art::Depth::Palette8,
                                       .what = "standby compass housing, window, lubber line, bracket",
                                       .draw = draw_compass_housing}};
art::ArtBitmap compass_strip_bitmap{{.module = "tervalin",
                                     .id = 2440,
                                     .width = 292,
                                     .height = 23,
                                     .depth = art::Depth::Palette8,
                                     .what = "standby compass card strip, printed in reverse",
                                     .draw = draw_compass_strip}};
art::ArtBitmap compass_window_bitmap{{.module = "tervalin",
                                      .id = 2441,
                                      .width = 76,
                                      .height = 23,
                                      .depth = art::Depth::Palette8,
                                      .what = "standby compass strip window",
                                      .draw = draw_compass_window}};
art::ArtBitmap adf_face_bitmap{{.module = "tervalin",
                                .id = 3210,
                                .width = 300,
                                .height = 300,
                                .depth = art::Depth::Palette8,
                                .what = "ADF indicator face",
                                .draw = draw_adf_face}};
art::ArtBitmap adf_card_bitmap{{.module = "tervalin",
                                .id = 3220,
                                .width = 250,
                                .height = 250,
                                .depth = art::Depth::Palette8,
                                .what = "ADF indicator compass card",
                                .draw = draw_adf_card}};
art::ArtBitmap adf_card_mask{{.module = "tervalin",
                              .id = 3221,
                              .width = 250,
                              .height = 250,
                              .depth = art::Depth::Palette8,
                              .what = "ADF indicator card mask",
                              .draw = [](Canvas& c) { disc(c.cr, c.width / 2.0, c.height / 2.0, 124, kMarks); }}};
art::ArtBitmap adf_thin_pointer_bitmap{{.module = "tervalin",
                                        .id = 3230,
                                        .width = 200,
                                        .height = 14,
                                        .depth = art::Depth::Palette8,
                                        .what = "ADF indicator thin pointer",
                                        .draw = draw_adf_thin_pointer}};
art::ArtBitmap adf_broad_pointer_bitmap{{.module = "tervalin",
                                         .id = 3240,
                                         .width = 200,
                                         .height = 30,
                                         .depth = art::Depth::Palette8,
                                         .what = "ADF indicator broad double pointer",
                                         .draw = draw_adf_broad_pointer}};
art::ArtBitmap adf_cover_bitmap{{.module = "tervalin",
                                 .id = 3250,
                                 .width = 300,
                                 .height = 300,
                                 .depth = art::Depth::Palette8,
                                 .what = "ADF indicator bezel, lubber mark and legend",
                                 .draw = draw_adf_cover}};

}  // namespace
