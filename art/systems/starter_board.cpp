// Starter board pictures: the panel, the toggle switch in three positions,
// the ALL and DEM lamps lit, the COUPE FEU guard closed and lifted, and
// the DEMARRAGE button released and pressed.
#include "panel_parts.h"

namespace {

using namespace art::panel;
using art::Canvas;
using art::Colour;
using art::kWhite;

// Where the board's elements sit on the panel, as the gauge places them.
constexpr double kLampY = 20, kLampW = 36, kLampH = 34;
// Each ALL lamp starts 34 px right of its DEM lamp, two pixels less than kLampW, so the two 36 px
// caps of a pair overlap by 2 px (DEM 97..133, ALL 131..167).
constexpr double kDemLeftX = 97, kAllLeftX = 131, kDemRightX = 213, kAllRightX = 247;
constexpr double kSelectorLeftX = 47, kSelectorRightX = 292, kSelectorY = 87;
constexpr double kPumpLeftX = 121, kPumpRightX = 215, kPumpY = 212;
constexpr double kShutoffLeftX = 46, kShutoffRightX = 287, kShutoffY = 229;
constexpr double kToggleW = 44, kToggleH = 84;

constexpr Colour kAllColour = kGreen;
constexpr Colour kDemColour = kAmber;

// Dark backing behind one DEM/ALL pair, with x as the DEM lamp's left edge. The pair spans
// x..x+70, and a 3 px margin on each side gives 2 * 36 - 2 + 6 = 76 px by 34 + 6 = 40 px.
void lamp_window(cairo_t* cr, double x) {
    rounded_rect(cr, x - 3, kLampY - 3, 2 * kLampW - 2 + 6, kLampH + 6, 3);
    art::set_colour(cr, art::kNearBlack);
    cairo_fill(cr);
}

// Draws the static board: plate, screws, unlit lamps, the button wells, and the sockets and
// legends for the selectors, pumps and shut-offs. Moving parts are drawn by the other bitmaps in
// this file.
void draw_panel(Canvas& c) {
    cairo_t* cr = c.cr;
    plate(cr, c.width, c.height, 6);
    // The screws sit 10 px in from each edge of the 382 x 328 plate.
    for (double x : {10.0, 372.0})
        for (double y : {10.0, 318.0}) screw(cr, x, y, 3.5);

    legend(cr, "MOTEUR GAUCHE", 131, 10, 9);
    legend(cr, "MOTEUR DROIT", 247, 10, 9);
    // The windows are filled before the caps so that the caps sit on top of them.
    lamp_window(cr, kDemLeftX);
    lamp_window(cr, kDemRightX);
    // Every lamp is drawn unlit here. all_lit and dem_lit are the same 36 x 34 size, so they can
    // cover a cap at these positions.
    lamp_cap(cr, kDemLeftX, kLampY, kLampW, kLampH, kDemColour, false, "DEM", 10);
    lamp_cap(cr, kAllLeftX, kLampY, kLampW, kLampH, kAllColour, false, "ALL", 10);
    lamp_cap(cr, kDemRightX, kLampY, kLampW, kLampH, kDemColour, false, "DEM", 10);
    lamp_cap(cr, kAllRightX, kLampY, kLampW, kLampH, kAllColour, false, "ALL", 10);

    legend(cr, "DEMARRAGE", 190.5, 78, 12);
    for (double x : {100.0, 195.0}) {
        // Wells of radius 44 centred 43 px in from x and from y = 96. That is the centre of the 86
        // x 86 button bitmaps, so the button's 42 px bezel leaves a 2 px dark ring.
        cairo_arc(cr, x + 43, 96 + 43, 44, 0, 2 * std::numbers::pi);
        art::set_colour(cr, {0.13, 0.13, 0.14});
        cairo_fill(cr);
    }

    // Selectors: ALLUM up, VENT centred, A down, lettered outside.
    for (double x : {kSelectorLeftX, kSelectorRightX}) {
        // The socket is centred in a 44 x 84 toggle cell, at kToggleW / 2, kToggleH / 2. The
        // toggle bitmaps draw their lever at that same centre.
        socket(cr, x + kToggleW / 2, kSelectorY + kToggleH / 2, 12);
        // The left selector's legends sit to its left at x = 23 and the right selector's to its
        // right at x = 360.
        const double lx = x == kSelectorLeftX ? 23 : 360;
        legend(cr, "ALLUM", lx, kSelectorY + 14, 9);
        // y + 42 is the toggle's mid-height, level with the centred lever. ALLUM and A sit 28 px
        // above and below it.
        legend(cr, "VENT", lx, kSelectorY + 42, 9);
        legend(cr, "A", lx, kSelectorY + 70, 9);
    }

    // The legend sits midway between the two pump toggles, at the height of their socket centres.
    legend(cr, "POMPES BP.", 190.5, kPumpY + 42, 10);
    for (double x : {kPumpLeftX, kPumpRightX}) {
        socket(cr, x + kToggleW / 2, kPumpY + kToggleH / 2, 12);
        legend(cr, "M", x + kToggleW / 2, kPumpY - 6, 9);
    }

    // The fuel shut-off switches, black, under their guards.
    for (double x : {kShutoffLeftX, kShutoffRightX}) {
        // A recess 6 px wider on each side and 4 px taller than the toggle cell. It is filled
        // before the socket so the socket shows on top.
        rounded_rect(cr, x - 6, kShutoffY - 4, kToggleW + 12, kToggleH + 8, 5);
        art::set_colour(cr, {0.08, 0.08, 0.09});
        cairo_fill(cr);
        socket(cr, x + kToggleW / 2, kShutoffY + kToggleH / 2, 12);
    }
}

art::ArtBitmap panel{{.module = "tervalin",
                      .id = 4200,
                      .width = 382,
                      .height = 328,
                      .depth = art::Depth::Palette8,
                      .what = "starter board panel",
                      .draw = draw_panel}};

// The lever is drawn at the canvas centre. dir is +1 for down, 0 for centred and -1 for up, as the
// three bitmaps below use it.
void toggle(Canvas& c, int dir) {
    toggle_lever(c.cr, c.width / 2.0, c.height / 2.0, 24, dir);
}

// 44 x 84 matches kToggleW x kToggleH, the cell whose centre draw_panel marks with a socket.
art::ArtBitmap toggle_down{{.module = "tervalin",
                            .id = 4210,
                            .width = 44,
                            .height = 84,
                            .depth = art::Depth::Palette8,
                            .what = "starter board toggle, lever down",
                            .draw = [](Canvas& c) { toggle(c, +1); }}};
art::ArtBitmap toggle_centre{{.module = "tervalin",
                              .id = 4211,
                              .width = 44,
                              .height = 84,
                              .depth = art::Depth::Palette8,
                              .what = "starter board toggle, lever centred",
                              .draw = [](Canvas& c) { toggle(c, 0); }}};
art::ArtBitmap toggle_up{{.module = "tervalin",
                          .id = 4212,
                          .width = 44,
                          .height = 84,
                          .depth = art::Depth::Palette8,
                          .what = "starter board toggle, lever up",
                          .draw = [](Canvas& c) { toggle(c, -1); }}};

// Covers the whole canvas from the origin, with the same colour and legend the panel uses for the
// unlit ALL cap.
art::ArtBitmap all_lit{
    {.module = "tervalin",
     .id = 4220,
     .width = 36,
     .height = 34,
     .depth = art::Depth::Palette8,
     .what = "ALL lamp lit",
     .draw = [](Canvas& c) { lamp_cap(c.cr, 0, 0, c.width, c.height, kAllColour, true, "ALL", 10); }}};
art::ArtBitmap dem_lit{
    {.module = "tervalin",
     .id = 4230,
     .width = 36,
     .height = 34,
     .depth = art::Depth::Palette8,
     .what = "DEM lamp lit",
     .draw = [](Canvas& c) { lamp_cap(c.cr, 0, 0, c.width, c.height, kDemColour, true, "DEM", 10); }}};

// The red hinged guard: closed it covers the switch, its lettered foot at
// the bottom; lifted it shows short, hinged at the top.
void guard_body(cairo_t* cr, double w, double h) {
    // The body is inset 3 px at the sides and 2 px at the top and bottom. A horizontal gradient
    // runs dark, then bright at 40%, then dark, which places the highlight left of centre.
    rounded_rect(cr, 3, 2, w - 6, h - 4, 8);
    cairo_pattern_t* red = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(red, 0, 0.55, 0.06, 0.05);
    cairo_pattern_add_color_stop_rgb(red, 0.4, 0.90, 0.18, 0.14);
    cairo_pattern_add_color_stop_rgb(red, 1, 0.50, 0.05, 0.04);
    cairo_set_source(cr, red);
    cairo_fill(cr);
    // cairo_set_source holds its own reference to the pattern, so it can be released here.
    cairo_pattern_destroy(red);
    // cairo_fill consumed the path, so the same outline is traced again for the stroke.
    rounded_rect(cr, 3, 2, w - 6, h - 4, 8);
    art::set_colour(cr, {0.30, 0.03, 0.03});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void draw_guard_closed(Canvas& c) {
    cairo_t* cr = c.cr;
    guard_body(cr, c.width, c.height);
    // Hinge at the top, ribs down the middle, the legend on the foot.
    art::set_colour(cr, {0.60, 0.60, 0.62});
    // Hinge bar 12 px in from each side, 6 px tall, at the top of the 70 x 145 canvas.
    cairo_rectangle(cr, 12, 4, c.width - 24, 6);
    cairo_fill(cr);
    art::set_colour(cr, {0.45, 0.05, 0.04});
    cairo_set_line_width(cr, 2);
    // Ribs at 26 and 44 sit symmetrically about the 70 px canvas's centre at 35.
    for (double x : {26.0, 44.0}) {
        cairo_move_to(cr, x, 20);
        cairo_line_to(cr, x, 100);
        cairo_stroke(cr);
    }
    legend(cr, "COUPE", c.width / 2.0, 117, 10, kWhite);
    legend(cr, "FEU", c.width / 2.0, 131, 10, kWhite);
}

// Short enough to leave the switch's lever in view.
void draw_guard_lifted(Canvas& c) {
    cairo_t* cr = c.cr;
    // Only the top 44 px of the 145 px canvas is painted. The rest stays empty, and the bitmap
    // keeps the closed guard's size so both can occupy the same place.
    guard_body(cr, c.width, 44);
    art::set_colour(cr, {0.60, 0.60, 0.62});
    // The hinge bar sits at y 35..40, near the bottom of the short body.
    cairo_rectangle(cr, 12, 35, c.width - 24, 5);
    cairo_fill(cr);
    legend(cr, "COUPE", c.width / 2.0, 11, 9, kWhite);
    legend(cr, "FEU", c.width / 2.0, 23, 9, kWhite);
}

art::ArtBitmap guard_closed{{.module = "tervalin",
                             .id = 4240,
                             .width = 70,
                             .height = 145,
                             .depth = art::Depth::Palette8,
                             .what = "COUPE FEU guard closed",
                             .draw = draw_guard_closed}};
art::ArtBitmap guard_lifted{{.module = "tervalin",
                             .id = 4241,
                             .width = 70,
                             .height = 145,
                             .depth = art::Depth::Palette8,
                             .what = "COUPE FEU guard lifted",
                             .draw = draw_guard_lifted}};

// Three discs share the canvas centre: a grey bezel of radius 42, a dark ring of 38, and the red
// cap. On the 86 px canvas the centre is at 43, so the bezel leaves a 1 px margin.
void draw_start_button(Canvas& c, bool pressed) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2.0, cy = c.height / 2.0;
    cairo_arc(cr, cx, cy, 42, 0, 2 * std::numbers::pi);
    art::set_colour(cr, {0.55, 0.56, 0.58});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 38, 0, 2 * std::numbers::pi);
    art::set_colour(cr, {0.16, 0.16, 0.17});
    cairo_fill(cr);
    // Pressing shrinks the cap from 34 to 31.
    const double r = pressed ? 31 : 34;
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    // The highlight's focus is offset up and left by r / 3, about 11.3 px when released and 10.3
    // px when pressed.
    cairo_pattern_t* red = cairo_pattern_create_radial(cx - r / 3, cy - r / 3, 2, cx, cy, r);
    // Pressed scales every gradient channel by 0.7, so the centre stop goes from (1.0, 0.45, 0.40)
    // to (0.7, 0.315, 0.28).
    const double k = pressed ? 0.7 : 1.0;
    cairo_pattern_add_color_stop_rgb(red, 0, 1.0 * k, 0.45 * k, 0.40 * k);
    cairo_pattern_add_color_stop_rgb(red, 1, 0.60 * k, 0.05 * k, 0.04 * k);
    cairo_set_source(cr, red);
    cairo_fill(cr);
    cairo_pattern_destroy(red);
}

art::ArtBitmap start_released{{.module = "tervalin",
                               .id = 4250,
                               .width = 86,
                               .height = 86,
                               .depth = art::Depth::Palette8,
                               .what = "DEMARRAGE button released",
                               .draw = [](Canvas& c) { draw_start_button(c, false); }}};
art::ArtBitmap start_pressed{{.module = "tervalin",
                              .id = 4251,
                              .width = 86,
                              .height = 86,
                              .depth = art::Depth::Palette8,
                              .what = "DEMARRAGE button pressed",
                              .draw = [](Canvas& c) { draw_start_button(c, true); }}};

// The engine shutdown's blank: all black, so nothing shows.
art::ArtBitmap shutdown_blank{{.module = "tervalin",
                               .id = 4260,
                               .width = 5,
                               .height = 5,
                               .depth = art::Depth::Palette8,
                               .what = "engine shutdown, blank",
                               .draw = [](Canvas&) {}}};

}  // namespace
