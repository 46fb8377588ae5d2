/*
 * Keeps the program's list of bitmap drawings, which static registrars fill at start-up, and wraps
 * one gauge placed on the shared host so that drawings can ask where its needles, images and click
 * areas land. GaugeProbe places and installs its gauge when constructed and kills it when
 * destroyed. Each query in between either runs one frame through run_frame or reads the placed
 * instance directly. The Cairo helpers take angles in degrees clockwise from straight up.
 */
#include "art.h"

#include <cmath>
#include <numbers>

#include "base/error.h"
#include "engine/host.h"
#include "engine/mouse.h"

namespace art {
namespace {

// A function-local static is built on first use, so registrars running in other files' static
// initialisers can append to it whatever order those files initialise in.
std::vector<BitmapDrawing>& registry() {
    static std::vector<BitmapDrawing> bitmaps;
    return bitmaps;
}

}  // namespace

// Null until it is set; a GaugeProbe constructed while it is null throws.
gaugehost::Host* g_probe_host = nullptr;  // set by the generator's main

void register_bitmap(BitmapDrawing drawing) {
    registry().push_back(std::move(drawing));
}

const std::vector<BitmapDrawing>& registered_bitmaps() {
    return registry();
}

// Each row becomes a "tervalin" Palette8 bitmap, registered in list order.
Pictures::Pictures(std::initializer_list<Picture> rows) {
    for (const Picture& row : rows)
        register_bitmap({.module = "tervalin",
                         .id = row.id,
                         .width = row.width,
                         .height = row.height,
                         .depth = Depth::Palette8,
                         .what = row.what,
                         .draw = row.draw});
}

GaugeProbe::GaugeProbe(const std::string& gauge, std::optional<std::string> parameters) {
    // Throwing before place() means no gauge is placed, and no destructor runs, when there is no
    // host.
    if (!g_probe_host) throw gaugehost::HostError("no records module is loaded for " + gauge);
    index_ = g_probe_host->place(gauge, std::move(parameters));
    g_probe_host->install(index_);
}

GaugeProbe::~GaugeProbe() {
    if (g_probe_host) g_probe_host->kill(index_);
}

gaugehost::Host& GaugeProbe::host() {
    return *g_probe_host;
}

namespace {

// Sets the variables, runs one frame of a placed gauge and returns it,
// once its chain is known to reach `element`.
const gaugehost::Placed& run_frame(size_t index, size_t element, const std::map<int32_t, double>& variables) {
    // The values stay set on the shared host after the call, so later frames and probes see them
    // unless they set the same tokens again.
    for (const auto& [token, value] : variables) g_probe_host->variables().set(token, value);
    g_probe_host->update(index);
    const auto& placed = g_probe_host->placed(index);
    // The element is 1-based and is checked only after the frame has run: 0, or anything past the
    // count of states, throws.
    if (element == 0 || element > placed.states.size())
        throw gaugehost::HostError("no element " + std::to_string(element));
    return placed;
}

}  // namespace

std::optional<double> GaugeProbe::needle_angle(size_t element, const std::map<int32_t, double>& variables) {
    return run_frame(index_, element, variables).states[element - 1].angle;
}

GaugeProbe::Point GaugeProbe::image_at(size_t element, const std::map<int32_t, double>& variables) {
    const auto& placed = run_frame(index_, element, variables);
    const Element* e = placed.instance->elements().at(element - 1);
    const auto& state = placed.states[element - 1];
    return {e->x + state.offset_x, e->y + state.offset_y};
}

std::vector<double> GaugeProbe::table_values(size_t element) const {
    const auto& elements = g_probe_host->placed(index_).instance->elements();
    if (element == 0 || element > elements.size() || elements[element - 1]->kind != kKindNeedle)
        throw gaugehost::HostError("element " + std::to_string(element) + " is no needle");
    // The kind check above is what allows this element to be read as a Needle.
    const auto* needle = reinterpret_cast<const Needle*>(elements[element - 1]);
    std::vector<double> values;
    for (uint32_t i = 0; i < needle->table_count; ++i) values.push_back(needle->table[i].value);
    return values;
}

GaugeProbe::Box GaugeProbe::area(size_t entry) const {
    const auto& placed = g_probe_host->placed(index_);
    // Lays out the mouse list for the gauge's size and returns the first laid-out area whose index
    // matches.
    for (const auto& a : gaugehost::place_areas(placed.instance->mouse_areas(), g_probe_host->size(index_)))
        if (a.index == entry) return {double(a.box.x), double(a.box.y), double(a.box.width), double(a.box.height)};
    throw gaugehost::HostError("no clickable area at mouse-list entry " + std::to_string(entry));
}

GaugeProbe::Point GaugeProbe::point_at(size_t element, double angle_degrees, double radius) const {
    const Element* e = g_probe_host->placed(index_).instance->elements().at(element - 1);
    const double a = angle_degrees * std::numbers::pi / 180.0;
    // The y axis grows downwards. At 0 degrees with radius 10 the point is (x, y - 10); at 90
    // degrees it is (x + 10, y).
    return {e->x + radius * std::sin(a), e->y - radius * std::cos(a)};
}

void draw_text_centered(cairo_t* cr, const std::string& text, double x, double y, double size, const char* family,
                        bool bold) {
    cairo_select_font_face(
        cr, family, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The bearings are subtracted so that the inked box is centred rather than the text origin.
    // For example, with width 20 and x_bearing 1 at x = 50, the pen starts at 39.
    cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing, y - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, text.c_str());
}

void draw_tick(cairo_t* cr, double cx, double cy, double angle_degrees, double r0, double r1, double width) {
    const double a = angle_degrees * std::numbers::pi / 180.0;
    // Negating the cosine makes 0 degrees point up on the y-down surface; 90 degrees points right.
    const double s = std::sin(a), c = -std::cos(a);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, cx + r0 * s, cy + r0 * c);
    cairo_line_to(cr, cx + r1 * s, cy + r1 * c);
    cairo_stroke(cr);
}

}  // namespace art
