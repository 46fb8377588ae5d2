// Fuel_Quantity pictures: the COMBUSTIBLE dial in hundreds of litres, its
// needle and the bezel with the LITRES x 100 cap; and the tank lamps, the
// centre tank's red low-fuel lamp and the amber empty lamp the main and
// tip tanks share.
#include <vector>

#include "engine_dials.h"
#include "host_numbers.h"
#include "panel_parts.h"

namespace {

using namespace art::dials;
using art::Canvas;

constexpr size_t kNeedle = 2;
constexpr int kTopMark = 12;
constexpr double kCentre = 150;
constexpr double kCapRadius = 34;

// The needle's table puts its second, third and fourth points on the 0, 6
// and 12 marks; the marks between share each half's travel evenly.
struct MarkLevels {
    double zero, six, twelve;
    double operator()(double mark) const {
        constexpr double half = kTopMark / 2.0;
        return mark <= half ? zero + mark / half * (six - zero) : six + (mark - half) / half * (twelve - six);
    }
};

void draw_face(Canvas& c) {
    cairo_t* cr = c.cr;
    face(cr, kCentre, kCentre, 139);
    art::GaugeProbe probe("Fuel_Quantity");
    const Scale scale(probe, kNeedle, token::centre_tank_level);
    const std::vector<double> table = probe.table_values(kNeedle);
    const MarkLevels level_of_mark{table.at(1), table.at(2), table.at(3)};

    // The needle's tip (112 from the pivot) runs over the inner ends of
    // the majors and just reaches the minors.
    art::set_colour(cr, kMarks);
    for (int mark = 0; mark <= kTopMark; ++mark) {
        const bool major = mark % 2 == 0;
        scale.tick(cr, level_of_mark(mark), major ? 104 : 113, 129, major ? 4 : 2);
    }
    for (int mark = 0; mark <= kTopMark; mark += 2) scale.label(cr, level_of_mark(mark), 86, std::to_string(mark), 22);
    art::draw_text_centered(cr, "COMBUSTIBLE", kCentre, 236, 17);
}

void draw_cover(Canvas& c) {
    cairo_t* cr = c.cr;
    bezel(cr, kCentre, kCentre, 150, 137);
    // The cap over the needle's root.
    disc(cr, kCentre, kCentre, kCapRadius, {0.26, 0.26, 0.28});
    disc(cr, kCentre, kCentre, kCapRadius - 2, {0.12, 0.12, 0.13});
    art::set_colour(cr, kMarks);
    art::draw_text_centered(cr, "LITRES", kCentre, kCentre - 9, 11);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, kCentre - 20, kCentre + 0.5);
    cairo_line_to(cr, kCentre + 20, kCentre + 0.5);
    cairo_stroke(cr);
    art::draw_text_centered(cr, "x 100", kCentre, kCentre + 11, 11, "DejaVu Sans", false);
}

art::Pictures fuel_quantity{{
    {.id = 1470, .width = 300, .height = 300, .what = "fuel quantity dial", .draw = draw_face},
    {.id = 1480,
     .width = 112,
     .height = 10,
     .what = "fuel quantity needle",
     .draw = [](Canvas& c) { pointer(c, 0, 6, kMarks, false); }},
    {.id = 1490, .width = 300, .height = 300, .what = "fuel quantity bezel and cap", .draw = draw_cover},
}};

// Tank lamps, 20 x 20.
art::panel::JewelLamps tank_lamps{{
    {.id = 2230, .size = 20, .colour = art::panel::kRed, .what = "centre tank low-fuel lamp"},
    {.id = 2240, .size = 20, .colour = art::panel::kAmber, .what = "tank empty lamp"},
}};

}  // namespace
