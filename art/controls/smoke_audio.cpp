// The smoke lamps, green, red and white, dark and lit; the audio panel with
// its four rotary selectors and the labels of its three toggles, and the
// toggle in its two positions.
#include <array>

#include "systems/panel_parts.h"

namespace {

using namespace art::panel;
using art::Canvas;
using art::set_colour;

constexpr art::Colour kSmokeWhite{0.97, 0.96, 0.90};

// Smoke lamps, 30 x 30.
JewelLamps smoke_lamps{{
    {.id = 2250, .size = 30, .colour = kGreen, .what = "green smoke lamp"},
    {.id = 2260, .size = 30, .colour = kRed, .what = "red smoke lamp"},
    {.id = 2270, .size = 30, .colour = kSmokeWhite, .what = "white smoke lamp"},
}};

// ---------------------------------------------------------------------------
// Audiopanel

constexpr int kToggleSize = 24;
constexpr double kToggleScale = 0.45;  // the panels' toggle, smaller here
constexpr double kToggleLength = 20;

// The toggles' elements, chain positions 2 to 4, and their labels.
constexpr std::array<const char*, 3> kToggleLabels = {"VOR", "TAC", "MKR"};
constexpr size_t kFirstToggle = 2;

struct Selector {
    const char* label;
    double y;      // the knob's centre; the label above it
    double index;  // where its pointer stands, degrees clockwise from up
};
constexpr double kSelectorX = 57, kSelectorRadius = 12;
constexpr Selector kSelectors[] = {
    {"AMPLIS", 46, -30},
    {"UHF", 102, 0},
    {"VHF", 158, 0},
    {"TB/APP", 214, 45},
};

void selector(cairo_t* cr, const Selector& s) {
    legend(cr, s.label, kSelectorX, s.y - kSelectorRadius - 10, 8);
    set_colour(cr, kLegend);
    for (double a = -90; a <= 90; a += 45)
        art::draw_tick(cr, kSelectorX, s.y, a, kSelectorRadius + 2, kSelectorRadius + 5, 1.2);
    // A skirted black knob with a white index line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, kSelectorX, s.y, kSelectorRadius, 0, 2 * std::numbers::pi);
    set_colour(cr, {0.30, 0.31, 0.32});
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, kSelectorX, s.y, kSelectorRadius - 2, 0, 2 * std::numbers::pi);
    cairo_pattern_t* shade = cairo_pattern_create_radial(kSelectorX - 3, s.y - 3, 1, kSelectorX, s.y, kSelectorRadius);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.26, 0.26, 0.27);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.06, 0.06, 0.07);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    set_colour(cr, kLegend);
    art::draw_tick(cr, kSelectorX, s.y, s.index, 2, kSelectorRadius - 1, 2);
}

void draw_panel(Canvas& c) {
    cairo_t* cr = c.cr;
    plate(cr, c.width, c.height, 4);
    for (double x : {6.0, c.width - 6.0})
        for (double y : {6.0, c.height - 6.0}) screw(cr, x, y, 2.5);
    for (const Selector& s : kSelectors) selector(cr, s);
    // Each toggle's socket, its label just above it.
    art::GaugeProbe probe("Audiopanel");
    for (size_t i = 0; i < kToggleLabels.size(); ++i) {
        const auto at = probe.image_at(kFirstToggle + i);
        const double cx = at.x + kToggleSize / 2.0, cy = at.y + kToggleSize / 2.0;
        socket(cr, cx, cy, 7);
        legend(cr, kToggleLabels[i], cx, at.y - 6, 8);
    }
}

// The toggle, up when its audio is on.
void draw_toggle(Canvas& c, int dir) {
    cairo_t* cr = c.cr;
    cairo_translate(cr, c.width / 2.0, c.height / 2.0);
    cairo_scale(cr, kToggleScale, kToggleScale);
    toggle_lever(cr, 0, 0, kToggleLength, dir);
}

art::Pictures audio_panel{{
    {.id = 3350, .width = 80, .height = 250, .what = "audio panel", .draw = draw_panel},
    {.id = 3360,
     .width = kToggleSize,
     .height = kToggleSize,
     .what = "audio toggle down (off)",
     .draw = [](Canvas& c) { draw_toggle(c, +1); }},
    {.id = 3361,
     .width = kToggleSize,
     .height = kToggleSize,
     .what = "audio toggle up (on)",
     .draw = [](Canvas& c) { draw_toggle(c, -1); }},
}};

}  // namespace
