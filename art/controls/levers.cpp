// The levers and the trim: the gear lever's slot and the lever up and
// down, the throttle slots and the two throttle levers, the flap quadrant
// and its handle at each detent, the parking brake's ring and striped
// handle, and the pitch-trim panel, its wheel's ribs in three phases and
// the trim pointer. Where a picture must meet another element's, the
// gauge's own records say where that element is drawn.
#include <array>
#include <string>

#include "host_numbers.h"
#include "systems/panel_parts.h"

namespace {

using namespace art::panel;
using art::Canvas;
using art::Colour;
using art::set_colour;

constexpr Colour kSlotDark{0.05, 0.05, 0.055};
constexpr Colour kGripBlack{0.13, 0.13, 0.14};

// A slot through the plate, its lip catching the light; round-ended
// unless given a corner radius.
void slot(cairo_t* cr, double x, double y, double w, double h, double r = -1) {
    if (r < 0) r = std::min(w, h) / 2;
    rounded_rect(cr, x - 1, y - 1, w + 2, h + 2, r + 1);
    set_colour(cr, kPlateEdge);
    cairo_fill(cr);
    rounded_rect(cr, x, y, w, h, r);
    set_colour(cr, kSlotDark);
    cairo_fill(cr);
}

// A vertical chrome bar (a lever's shaft), lit from the left.
void chrome_bar(cairo_t* cr, double x, double y, double w, double h) {
    rounded_rect(cr, x, y, w, h, std::min(w, h) / 2);
    set_chrome(cr, x, x + w);
    cairo_fill(cr);
}

// A moulded grip, lighter at its top edge, with a thin dark outline.
void grip(cairo_t* cr, double x, double y, double w, double h, double r, Colour colour) {
    rounded_rect(cr, x, y, w, h, r);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(
        shade, 0, std::min(1.0, colour.r + 0.18), std::min(1.0, colour.g + 0.18), std::min(1.0, colour.b + 0.18));
    cairo_pattern_add_color_stop_rgb(shade, 0.4, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, colour.r * 0.6, colour.g * 0.6, colour.b * 0.6);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    set_colour(cr, art::kNearBlack);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A plate over the whole canvas with a screw in each corner.
void screwed_plate(Canvas& c, double inset) {
    plate(c.cr, c.width, c.height, 4);
    for (double x : {inset, c.width - inset})
        for (double y : {inset, c.height - inset}) screw(c.cr, x, y, 2.5);
}

// ---------------------------------------------------------------------------
// Gear_Lever: slot and lever share one size; the lever turns about the
// slot's middle, its knob at one end of the slot.

constexpr int kGearWidth = 61, kGearHeight = 185;
constexpr double kGearX = kGearWidth / 2.0, kGearPivotY = kGearHeight / 2.0;
constexpr double kGearKnobTravel = 58;  // from the pivot to the knob's centre
constexpr double kGearKnobRadius = 15;

void draw_gear_slot(Canvas& c) {
    screwed_plate(c, 6);
    slot(c.cr, kGearX - 4.5, kGearPivotY - kGearKnobTravel - 8, 9, 2 * kGearKnobTravel + 16);
}

// The knob is a red wheel: a tyre, a lighter rim and a hub.
void draw_gear_lever(Canvas& c, int dir) {
    cairo_t* cr = c.cr;
    const double knob_y = kGearPivotY + dir * kGearKnobTravel;
    chrome_bar(cr, kGearX - 3.5, std::min(knob_y, kGearPivotY), 7, kGearKnobTravel);
    cairo_new_sub_path(cr);
    cairo_arc(cr, kGearX, kGearPivotY, 7, 0, 2 * std::numbers::pi);
    set_colour(cr, {0.30, 0.31, 0.32});
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, kGearX, knob_y, kGearKnobRadius, 0, 2 * std::numbers::pi);
    set_colour(cr, {0.45, 0.05, 0.04});
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, kGearX, knob_y, kGearKnobRadius - 3, 0, 2 * std::numbers::pi);
    cairo_pattern_t* shine = cairo_pattern_create_radial(kGearX - 4, knob_y - 4, 1, kGearX, knob_y, kGearKnobRadius);
    cairo_pattern_add_color_stop_rgb(shine, 0, 1.0, 0.55, 0.50);
    cairo_pattern_add_color_stop_rgb(shine, 0.5, kRed.r, kRed.g, kRed.b);
    cairo_pattern_add_color_stop_rgb(shine, 1, 0.55, 0.08, 0.06);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    cairo_new_sub_path(cr);
    cairo_arc(cr, kGearX, knob_y, 4, 0, 2 * std::numbers::pi);
    set_colour(cr, {0.50, 0.08, 0.06});
    cairo_fill(cr);
}

art::Pictures gear_lever{{
    {.id = 2450, .width = kGearWidth, .height = kGearHeight, .what = "gear lever slot", .draw = draw_gear_slot},
    {.id = 2460,
     .width = kGearWidth,
     .height = kGearHeight,
     .what = "gear lever up",
     .draw = [](Canvas& c) { draw_gear_lever(c, -1); }},
    {.id = 2461,
     .width = kGearWidth,
     .height = kGearHeight,
     .what = "gear lever down",
     .draw = [](Canvas& c) { draw_gear_lever(c, +1); }},
}};

// ---------------------------------------------------------------------------
// Throttle_Levers: two slots, and the levers seen from above, their grips
// at the top of the picture and their shafts running down into the slots.

constexpr size_t kLeftLeverElement = 2, kRightLeverElement = 3;
// The left and right drag areas' entries in the gauge's mouse list.
constexpr size_t kLeftDragArea = 2, kRightDragArea = 4;
constexpr int kLeverHeight = 116;
constexpr double kGripTop = 2, kGripHeight = 44;
constexpr double kShaftWidth = 10, kShaftBottom = 108;

double lever_shaft_top() {
    return kGripTop + kGripHeight - 6;
}

// A grip across its lever's picture, its shaft under its middle. The grips
// fill the gauge's left and right drag areas, leaving the middle one
// between them.
struct Grip {
    double x, width;
    double shaft() const { return x + width / 2; }
};

Grip grip_over(size_t lever_element, size_t drag_area) {
    art::GaugeProbe probe("Throttle_Levers");
    const auto lever = probe.image_at(lever_element);
    const auto area = probe.area(drag_area);
    return {area.x - lever.x, area.width};
}

void draw_throttle_slot(Canvas& c) {
    cairo_t* cr = c.cr;
    screwed_plate(c, 7);
    art::GaugeProbe probe("Throttle_Levers");
    const auto left_idle = probe.image_at(kLeftLeverElement, {{token::engine1_throttle, 0}});
    const auto left_full = probe.image_at(kLeftLeverElement, {{token::engine1_throttle, 1}});
    const auto right_idle = probe.image_at(kRightLeverElement, {{token::engine2_throttle, 0}});
    const Grip left = grip_over(kLeftLeverElement, kLeftDragArea),
               right = grip_over(kRightLeverElement, kRightDragArea);
    // Each slot runs from the shaft's top at full throttle to its foot
    // at idle.
    const double top = left_full.y + lever_shaft_top(), bottom = left_idle.y + kShaftBottom;
    slot(cr, left_idle.x + left.shaft() - 6, top, 12, bottom - top + 2);
    slot(cr, right_idle.x + right.shaft() - 6, top, 12, bottom - top + 2);
    // A scale between the grips, level with the grips' middle: quarters
    // of the travel, the idle and full marks longer.
    const double mid_x = (left_idle.x + left.x + left.width + right_idle.x + right.x) / 2;
    set_colour(cr, kLegend);
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const double y = probe.image_at(kLeftLeverElement, {{token::engine1_throttle, quarter / 4.0}}).y + kGripTop +
                         kGripHeight / 2;
        const double half = quarter % 4 == 0 ? 5 : 3;
        cairo_set_line_width(cr, quarter % 4 == 0 ? 2 : 1.2);
        cairo_move_to(cr, mid_x - half, y);
        cairo_line_to(cr, mid_x + half, y);
        cairo_stroke(cr);
    }
}

void draw_lever_shaft(cairo_t* cr, double shaft_x) {
    chrome_bar(cr, shaft_x - kShaftWidth / 2, lever_shaft_top(), kShaftWidth, kShaftBottom - lever_shaft_top());
}

void draw_left_lever(Canvas& c) {
    cairo_t* cr = c.cr;
    const Grip left = grip_over(kLeftLeverElement, kLeftDragArea);
    draw_lever_shaft(cr, left.shaft());
    grip(cr, left.x, kGripTop, left.width, kGripHeight, 9, kGripBlack);
}

// The right grip carries the airbrake button and, on its right, the thumb
// switch's boss.
void draw_right_lever(Canvas& c) {
    cairo_t* cr = c.cr;
    const Grip right = grip_over(kRightLeverElement, kRightDragArea);
    draw_lever_shaft(cr, right.shaft());
    grip(cr, right.x + right.width - 8, kGripTop + 8, 28, 20, 7, kGripBlack);
    grip(cr, right.x, kGripTop, right.width, kGripHeight, 10, kGripBlack);
    cairo_new_sub_path(cr);
    cairo_arc(cr, right.x + 16, kGripTop + 14, 5, 0, 2 * std::numbers::pi);
    set_colour(cr, kRed);
    cairo_fill(cr);
    toggle_lever(cr, right.x + right.width + 10, kGripTop + 18, 0, 0);
}

art::Pictures throttle_levers{{
    {.id = 2470, .width = 136, .height = 340, .what = "throttle slots", .draw = draw_throttle_slot},
    {.id = 2480, .width = 46, .height = kLeverHeight, .what = "left throttle lever", .draw = draw_left_lever},
    {.id = 2490, .width = 93, .height = kLeverHeight, .what = "right throttle lever", .draw = draw_right_lever},
}};

// ---------------------------------------------------------------------------
// Flaps_Lever: the handle slides in the quadrant's slot; the quadrant's
// marks stand where the gauge draws the handle at each detent.

constexpr size_t kFlapHandleElement = 2;
constexpr int kHandleWidth = 39, kHandleHeight = 72;
// The grip's middle in the handle's pictures at R, 1/2 and S.
constexpr std::array<double, 3> kDetents = {8, 32, 56};
constexpr std::array<const char*, 3> kDetentLabels = {"R", "1/2", "S"};
constexpr double kHandleGripWidth = 22, kHandleGripHeight = 12;

void draw_flap_quadrant(Canvas& c) {
    cairo_t* cr = c.cr;
    screwed_plate(c, 6);
    art::GaugeProbe probe("Flaps_Lever");
    const auto handle = probe.image_at(kFlapHandleElement);
    const double cx = handle.x + kHandleWidth / 2.0;
    slot(cr, cx - 3, handle.y + kDetents.front() - 4, 6, kDetents.back() - kDetents.front() + 8);
    const double tick = kHandleGripWidth / 2 + 2;
    for (size_t i = 0; i < kDetents.size(); ++i) {
        const double y = handle.y + kDetents[i];
        set_colour(cr, kLegend);
        cairo_set_line_width(cr, 1.5);
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * tick, y);
            cairo_line_to(cr, cx + side * (tick + 4), y);
        }
        cairo_stroke(cr);
        legend(cr, kDetentLabels[i], cx + tick + 12, y, 8);
    }
}

void draw_flap_handle(Canvas& c, size_t detent) {
    cairo_t* cr = c.cr;
    const double cx = kHandleWidth / 2.0, y = kDetents[detent];
    chrome_bar(cr, cx - 2, y, 4, kHandleGripHeight / 2 + 8);
    grip(cr,
         cx - kHandleGripWidth / 2,
         y - kHandleGripHeight / 2,
         kHandleGripWidth,
         kHandleGripHeight,
         4,
         {0.82, 0.83, 0.80});
}

art::Pictures flaps_lever{{
    {.id = 3260, .width = 73, .height = 112, .what = "flap quadrant", .draw = draw_flap_quadrant},
    {.id = 3270,
     .width = kHandleWidth,
     .height = kHandleHeight,
     .what = "flap handle at R",
     .draw = [](Canvas& c) { draw_flap_handle(c, 0); }},
    {.id = 3271,
     .width = kHandleWidth,
     .height = kHandleHeight,
     .what = "flap handle at 1/2",
     .draw = [](Canvas& c) { draw_flap_handle(c, 1); }},
    {.id = 3272,
     .width = kHandleWidth,
     .height = kHandleHeight,
     .what = "flap handle at S",
     .draw = [](Canvas& c) { draw_flap_handle(c, 2); }},
}};

// ---------------------------------------------------------------------------
// Parking_Brake: a T-handle in its ring, flat against it while released,
// pulled towards the pilot (larger, lower, its shaft showing) while set.

constexpr int kBrakeWidth = 90, kBrakeHeight = 48;

void draw_brake_ring(Canvas& c) {
    cairo_t* cr = c.cr;
    rounded_rect(cr, 0.5, 0.5, c.width - 1, c.height - 1, c.height / 2.0 - 0.5);
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, 0, 0, c.height);
    cairo_pattern_add_color_stop_rgb(metal, 0, 0.62, 0.63, 0.64);
    cairo_pattern_add_color_stop_rgb(metal, 1, 0.20, 0.20, 0.21);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    rounded_rect(cr, 7, 7, c.width - 14, c.height - 14, c.height / 2.0 - 7);
    set_colour(cr, kSlotDark);
    cairo_fill(cr);
}

// The grip: yellow and black stripes across a rounded bar.
void brake_grip(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    rounded_rect(cr, x, y, w, h, h / 2);
    cairo_clip(cr);
    set_colour(cr, {0.98, 0.80, 0.10});
    cairo_paint(cr);
    set_colour(cr, art::kNearBlack);
    const double stripe = h / 2;
    for (double sx = x - h; sx < x + w; sx += 2 * stripe) {
        cairo_move_to(cr, sx, y + h);
        cairo_line_to(cr, sx + stripe, y + h);
        cairo_line_to(cr, sx + stripe + h, y);
        cairo_line_to(cr, sx + h, y);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    // Round, lit from above.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(shade, 0.45, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
    rounded_rect(cr, x, y, w, h, h / 2);
    set_colour(cr, art::kNearBlack);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

art::Pictures parking_brake{{
    {.id = 3280, .width = kBrakeWidth, .height = kBrakeHeight, .what = "parking brake ring", .draw = draw_brake_ring},
    {.id = 3290,
     .width = kBrakeWidth,
     .height = kBrakeHeight,
     .what = "parking brake handle released",
     .draw = [](Canvas& c) { brake_grip(c.cr, 12, 13, 66, 22); }},
    {.id = 3291,
     .width = kBrakeWidth,
     .height = kBrakeHeight,
     .what = "parking brake handle set (pulled)",
     .draw =
         [](Canvas& c) {
             chrome_bar(c.cr, 39, 12, 12, 16);
             brake_grip(c.cr, 6, 24, 78, 23);
         }},
}};

// ---------------------------------------------------------------------------
// Pitch_Trim: the wheel turns in a slot under the gauge's two click areas;
// the pointer slides beside it over a scale placed through the gauge's
// own slider.

constexpr size_t kTrimPointerElement = 3;
// The wheel's upper and lower click areas' entries in the mouse list.
constexpr size_t kTrimUpperArea = 1, kTrimLowerArea = 2;
constexpr int kWheelPictureWidth = 40, kWheelPictureHeight = 122;
constexpr int kRibPhases = 3;
constexpr double kRibPitch = 14;  // degrees of the wheel between ribs
constexpr int kPointerWidth = 8, kPointerHeight = 7;

// The wheel's slot: the gauge's two click areas together. The wheel's
// pictures are drawn at the gauge's top-left, so this is their box too.
art::GaugeProbe::Box wheel_box() {
    art::GaugeProbe probe("Pitch_Trim");
    const auto upper = probe.area(kTrimUpperArea), lower = probe.area(kTrimLowerArea);
    return {upper.x, upper.y, upper.width, lower.y + lower.height - upper.y};
}

void draw_trim_panel(Canvas& c) {
    cairo_t* cr = c.cr;
    const auto wheel = wheel_box();
    plate(cr, c.width, c.height, 4);
    const double label_x = wheel.x / 2 + 0.5;
    screw(cr, label_x, 7, 2.5);
    screw(cr, label_x, c.height - 7, 2.5);
    cairo_save(cr);
    cairo_translate(cr, label_x, c.height / 2.0);
    cairo_rotate(cr, -std::numbers::pi / 2);
    legend(cr, "PITCH TRIM", 0, 0, 8);
    cairo_restore(cr);
    slot(cr, wheel.x, wheel.y, wheel.width, wheel.height, 2);
    // Tenths of the trim, the neutral mark longer, where the pointer's
    // tip stands.
    art::GaugeProbe probe("Pitch_Trim");
    const double right = probe.image_at(kTrimPointerElement, {{token::elevator_trim, 0}}).x - 2;
    set_colour(cr, kLegend);
    for (int tenth = -4; tenth <= 4; ++tenth) {
        const double y =
            probe.image_at(kTrimPointerElement, {{token::elevator_trim, tenth / 10.0}}).y + kPointerHeight / 2.0;
        cairo_set_line_width(cr, tenth == 0 ? 1.6 : 1);
        cairo_move_to(cr, right - (tenth == 0 ? 7 : 4), y);
        cairo_line_to(cr, right, y);
        cairo_stroke(cr);
    }
}

// The wheel's rim seen edge on: ribs across it every kRibPitch degrees,
// closer together towards the top and bottom where the rim turns away.
// Each phase turns the wheel a third of a rib further, its front moving
// down as the trim rises.
void draw_trim_wheel(Canvas& c, int phase) {
    cairo_t* cr = c.cr;
    const auto wheel = wheel_box();
    const double radius = wheel.height / 2 - 1, cy = wheel.y + wheel.height / 2;
    const double x = wheel.x + 2, w = wheel.width - 4;
    cairo_rectangle(cr, x, cy - radius, w, 2 * radius);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, cy - radius, 0, cy + radius);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.08, 0.08, 0.09);
    cairo_pattern_add_color_stop_rgb(shade, 0.45, 0.34, 0.35, 0.36);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.08, 0.08, 0.09);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    for (double a = -90 + kRibPitch * phase / kRibPhases; a < 90; a += kRibPitch) {
        const double t = a * std::numbers::pi / 180;
        const double y = cy + radius * std::sin(t), depth = std::cos(t);
        const double thick = 1 + 2.5 * depth;
        cairo_rectangle(cr, x, y - thick / 2, w, thick);
        set_colour(cr, {0.15 + 0.6 * depth, 0.15 + 0.6 * depth, 0.16 + 0.6 * depth});
        cairo_fill(cr);
    }
}

void draw_trim_pointer(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_move_to(cr, 0, c.height / 2.0);
    cairo_line_to(cr, c.width, 0);
    cairo_line_to(cr, c.width, c.height);
    cairo_close_path(cr);
    set_colour(cr, art::kWhite);
    cairo_fill(cr);
}

art::Pictures pitch_trim{{
    {.id = 4270, .width = 61, .height = 132, .what = "pitch trim panel", .draw = draw_trim_panel},
    {.id = 4280,
     .width = kWheelPictureWidth,
     .height = kWheelPictureHeight,
     .what = "trim wheel ribs, phase 0",
     .draw = [](Canvas& c) { draw_trim_wheel(c, 0); }},
    {.id = 4281,
     .width = kWheelPictureWidth,
     .height = kWheelPictureHeight,
     .what = "trim wheel ribs, phase 1",
     .draw = [](Canvas& c) { draw_trim_wheel(c, 1); }},
    {.id = 4282,
     .width = kWheelPictureWidth,
     .height = kWheelPictureHeight,
     .what = "trim wheel ribs, phase 2",
     .draw = [](Canvas& c) { draw_trim_wheel(c, 2); }},
    {.id = 4290, .width = kPointerWidth, .height = kPointerHeight, .what = "trim pointer", .draw = draw_trim_pointer},
}};

}  // namespace
