/*
 * Plots host variables and gauge element fields over time as a PNG of stacked strips. The
 * constructor parses a row spec, with rows split by commas and series within a row split by '+',
 * and resolves each GAUGE.ELEMENT[.FIELD] against the placed gauges. sample is then called once
 * per step to append one value to every series, compacting the samples that fall in the same pixel
 * column. png draws every row against its own value scale and a shared time axis. Compaction
 * assumes that samples arrive in time order.
 */
#include "formats/plot/plot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/error.h"
#include "base/limits.h"
#include "base/text.h"
#include "draw/png.h"
#include "draw/renderer.h"
#include "engine/element_kinds.h"
#include "session/actions.h"

namespace gaugehost {
namespace {

constexpr int kWidth = 1100;
constexpr int kRowHeight = 120;
// The plot area is kWidth - kLeft - kRight = 990 pixels wide, and each strip is kRowHeight tall
// with kGap above the next one.
constexpr int kLeft = 90, kRight = 20, kTop = 44, kGap = 26, kBottom = 36;

// Distinct on white, in the order series take them.
constexpr double kColours[][3] = {
    {0.10, 0.35, 0.75}, {0.85, 0.33, 0.10}, {0.15, 0.60, 0.25}, {0.55, 0.20, 0.65}, {0.75, 0.60, 0.05}};

// getline drops a trailing empty field, so one is added back when the text ends in the separator:
// "a,b," gives "a", "b", "", and the empty row is then reported. Every part is trimmed.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(trim(part));
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

// Six digits, or as many as tell ticks `step` apart at the value's size.
std::string number_label(double v, double step = 0) {
    int digits = 6;
    // The digits grow with the value's size relative to the step: for v = 1e7 and step 0.01,
    // ceil(log10(1e9)) + 1 = 10 digits. The result is clamped to between 6 and 17, which is all a
    // double holds.
    if (step > 0 && v != 0) digits = std::clamp(int(std::ceil(std::log10(std::fabs(v) / step))) + 1, 6, 17);
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

// Samples of one pixel column kept as they are, up to this many.
constexpr size_t kColumnPoints = 6;

// A column's samples (time order) cut to what its line shows: a gap before
// the first finite value, the first, the lowest and highest in their order,
// the last, and a gap after the last.
void compact(std::vector<std::pair<double, double>>& points, size_t start) {
    // points.size() stands for "none found"; only finite values count towards first, last, lowest
    // and highest.
    size_t first = points.size(), last = points.size(), low = points.size(), high = points.size();
    for (size_t k = start; k < points.size(); ++k) {
        const double v = points[k].second;
        if (!std::isfinite(v)) continue;
        if (first == points.size()) first = k;
        last = k;
        if (low == points.size() || v < points[low].second) low = k;
        if (high == points.size() || v > points[high].second) high = k;
    }
    std::vector<std::pair<double, double>> kept;
    // A column with no finite value keeps just its first sample, so the line still breaks there.
    if (first == points.size()) {
        kept.push_back(points[start]);
    } else {
        // A non-finite sample before the first finite one is kept, so the line breaks before the
        // column's values.
        if (first > start) kept.push_back(points[start]);
        // In time order, each once.
        size_t previous = points.size();
        // These four indices never decrease, so any repeats are adjacent, and comparing with
        // previous drops them: when first == low, that point is kept once.
        for (const size_t k : {first, std::min(low, high), std::max(low, high), last}) {
            if (k != previous) kept.push_back(points[k]);
            previous = k;
        }
        // Every sample after last is non-finite, so the final one is kept to close the line after
        // the column's values.
        if (last + 1 < points.size()) kept.push_back(points.back());
    }
    // Only this column's samples are replaced. A compacted column holds at most six points, so
    // with kColumnPoints = 6 it is compacted again at its seventh sample.
    points.resize(start);
    points.insert(points.end(), kept.begin(), kept.end());
}

// A round step for about `count` ticks over a span.
double tick_step(double span, int count) {
    // For example, a span of 37 over 10 ticks gives raw 3.7 and magnitude 1; the first of 1, 2, 5
    // and 10 times the magnitude that is at least 3.7 is 5.
    const double raw = span / count;
    const double magnitude = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * magnitude) return m * magnitude;
    return 10 * magnitude;
}

// The multiples of `step` from `low` to `high`, summed as a ruler is read;
// never more than a strip shows, whatever the doubles do at that size.
std::vector<double> ticks(double low, double high, double step) {
    std::vector<double> out;
    if (!(step > 0) || !std::isfinite(low) || !std::isfinite(high)) return out;
    // Each tick is the previous one plus step, and there are never more than 64 ticks.
    for (double v = std::ceil(low / step) * step; v <= high && out.size() < 64; v += step) {
        if (!out.empty() && v <= out.back()) break;  // the step is below the doubles' spacing here
        out.push_back(v);
    }
    return out;
}

}  // namespace

// to is raised to at least from + 1e-6, so the time span is never zero or negative and x positions
// never divide by zero.
Plot::Plot(const std::string& rows, const std::string& what, const Flight& flight, const Host& host,
           const PlacedNames& placed, double from, double to)
    : t0_(from), t1_(std::max(to, from + 1e-6)) {
    // Every error names what is being plotted and throws at once, so the code after each check
    // runs only on input that passed it.
    auto bad = [&](const std::string& why) -> void { throw HostError(what + ": " + why); };
    if (trim(rows).empty()) bad("nothing to plot");
    for (const std::string& row_text : split(rows, ',')) {
        if (row_text.empty()) bad("an empty row (two commas in a row?)");
        // This shadows the parameter and holds the strips this one row of text becomes: normally
        // one, more when a default field list gives two fields.
        std::vector<PlotRow> rows(1);
        const std::vector<std::string> series_texts = split(row_text, '+');
        if (series_texts.size() > limits::kPlotSeries)
            bad("'" + clipped(row_text, 60) + "': more than " + std::to_string(limits::kPlotSeries) +
                " series in a row");
        for (const std::string& series_text : series_texts) {
            if (series_text.empty()) bad("an empty series in '" + clipped(row_text, 60) + "'");
            // A series that parses as a token is a variable. It is added to every strip made so
            // far, and strips made later copy it as well.
            if (const auto token = parse_token(series_text)) {
                PlotSeries s;
                s.label = "variable " + series_text;
                s.variable = *token;
                for (PlotRow& r : rows) r.series.push_back(s);
                continue;
            }
            // GAUGE.ELEMENT[.FIELD], read from the right: a gauge's
            // parameter string may hold dots.
            std::vector<std::string> parts = split(series_text, '.');
            std::string field;
            const auto& names = element_field_names();
            // The last part is taken as a field only when there are at least three parts and it is
            // a known field name; with two parts, the last part is always the element.
            if (parts.size() >= 3 && std::find(names.begin(), names.end(), parts.back()) != names.end()) {
                field = parts.back();
                parts.pop_back();
            }
            if (parts.size() < 2)
                bad("'" + clipped(series_text, 60) + "': expected a variable token or GAUGE.ELEMENT[.FIELD]");
            const std::string element_text = parts.back();
            parts.pop_back();
            std::string gauge_text;
            // The remaining parts are rejoined with dots, so a gauge text such as "g.a.b" stays
            // whole after the element and field are taken off.
            for (const std::string& p : parts) gauge_text += (gauge_text.empty() ? "" : ".") + p;
            const auto element = parse_token(element_text);
            if (!element)
                bad("'" + clipped(series_text, 60) + "': '" + clipped(element_text, 20) +
                    "' is not an element number (from 1)");
            GaugeRef ref{gauge_text, {}};
            // The message names the series as written, not a place in the flight file.
            Flight unnamed;
            unnamed.panel = flight.panel;
            try {
                // resolve_gauge fills ref.instance, which is used below; any HostError it throws
                // is rethrown with the series text in front.
                resolve_gauge(unnamed, ref, placed);
            } catch (const HostError& e) {
                bad("'" + clipped(series_text, 60) + "': " + e.what());
            }
            const Placed& p = host.placed(ref.instance);
            // Element numbers count from 1, so element n is elements()[n - 1]; a number past the
            // count is rejected.
            if (size_t(*element) > p.instance->elements().size())
                bad("'" + clipped(series_text, 60) + "': " + clipped(gauge_text, 60) + " has " +
                    std::to_string(p.instance->elements().size()) + " elements");
            std::vector<std::string> fields{field};
            if (field.empty()) {
                const ElementKind* kind = element_kind(p.instance->elements()[size_t(*element) - 1]->kind);
                const std::string k = kind ? kind->name : "";
                // With no field named, the element's kind chooses the fields; an unknown kind
                // falls back to "value".
                if (k == "Needle")
                    fields = {"value", "angle"};
                else if (k == "Icon")
                    fields = {"image"};
                else if (k == "Slider" || k == "MovingImage")
                    fields = {"x", "y"};
                else if (k == "Sprite")
                    fields = {"rotation"};
                else
                    fields = {"value"};
            }
            // A default that gives two fields makes two rows of this one.
            if (fields.size() > rows.size()) {
                // The new strips copy the last strip's variable series but not its element series.
                // "V+g.3", with g.3 a Needle, gives strip 1 with V and g.3 value, and strip 2 with
                // V and g.3 angle.
                PlotRow copy = rows.back();
                copy.series.clear();
                for (const PlotSeries& s : rows.back().series)
                    if (s.variable) copy.series.push_back(s);
                while (rows.size() < fields.size()) rows.push_back(copy);
            }
            for (size_t i = 0; i < fields.size(); ++i) {
                PlotSeries s;
                // Drawn text is UTF-8: a parameter string's other bytes show as U+FFFD.
                s.label = valid_utf8(gauge_text) + " element " + element_text + " " + fields[i];
                s.gauge = ref;
                s.element = size_t(*element);
                s.field = fields[i];
                // image and hidden change in steps, so they are drawn as a staircase rather than a
                // slope between samples.
                s.steps = fields[i] == "image" || fields[i] == "hidden";
                if (fields[i] == "image") s.label += " (-1: none drawn)";
                rows[i].series.push_back(s);
            }
        }
        for (PlotRow& r : rows) rows_.push_back(std::move(r));
        // The limit is checked after each row of text, so the error comes at the first text that
        // passes it.
        if (rows_.size() > limits::kPlotRows) bad("at most " + std::to_string(limits::kPlotRows) + " rows");
    }
}

void Plot::sample(const Host& host, double time) {
    const double plot_width = kWidth - kLeft - kRight;
    // The pixel column the time falls in: with t0 = 0, t1 = 10 and 990 pixels, time 2.5 falls in
    // column 247. Times outside the range are clamped to the edge columns.
    const long column = long(std::clamp(std::floor((time - t0_) / (t1_ - t0_) * plot_width), 0.0, plot_width));
    for (PlotRow& row : rows_)
        for (PlotSeries& s : row.series) {
            double v = s.variable ? host.variables().number(*s.variable)
                                  : element_field(host, s.gauge->instance, s.element, s.field);
            // An icon showing nothing is a level of its own, under image 0.
            if (s.field == "image" && std::isnan(v)) v = -1;
            // A new column starts where the series' points end, and compaction only touches points
            // from that start.
            if (column != s.column) {
                s.column = column;
                s.column_start = s.points.size();
            }
            s.points.emplace_back(time, v);
            // A column keeps at most six points however many frames land in it, so memory grows
            // with the number of columns, not frames.
            if (s.points.size() - s.column_start > kColumnPoints) compact(s.points, s.column_start);
        }
}

std::vector<uint8_t> Plot::png(const std::string& path, const std::string& title) const {
    // Each row takes a strip and a gap between the top and bottom margins: two rows give 44 + 2 *
    // 146 + 36 = 372 pixels.
    const int height = kTop + int(rows_.size()) * (kRowHeight + kGap) + kBottom;
    Surface surface = new_surface(kWidth, height);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, kLeft, 18);
    // cairo_show_text takes UTF-8, so the title is made valid UTF-8 first.
    cairo_show_text(cr, valid_utf8(title).c_str());

    const double t0 = t0_, t1 = t1_;
    const double plot_width = kWidth - kLeft - kRight;
    auto x_of = [&](double t) { return kLeft + (t - t0) / (t1 - t0) * plot_width; };
    const double t_step = tick_step(t1 - t0, 10);

    for (size_t r = 0; r < rows_.size(); ++r) {
        const PlotRow& row = rows_[r];
        const double top = kTop + double(r) * (kRowHeight + kGap);
        // Each row has its own scale, taken from the finite values of all its series; a row with
        // none gets 0 to 1.
        double lo = INFINITY, hi = -INFINITY;
        for (const PlotSeries& s : row.series)
            for (const auto& [t, v] : s.points)
                if (std::isfinite(v)) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
        if (!std::isfinite(lo)) lo = 0, hi = 1;
        // A flat strip is given a span its doubles can tell apart, at any
        // size of value (1e17 and 1e17 + 16 are one step apart).
        const double size = std::max(std::fabs(lo), std::fabs(hi));
        // For example, every value equal to 5 gives a scale of 4 to 6 before padding.
        if (hi - lo < std::max(1e-9, size * 1e-12)) {
            const double widen = std::max(1.0, size * 1e-6);
            lo -= widen;
            hi += widen;
        }
        // Values a whole double's range apart are drawn at a quarter of
        // their size, where their span is a number (a power of two: the
        // same pixels).
        const double k = std::isfinite(hi - lo) ? 1 : 0.25;
        lo *= k;
        hi *= k;
        // 8% padding on each side keeps the lines off the frame.
        const double pad = (hi - lo) * 0.08;
        lo -= pad;
        hi += pad;
        // Values are scaled by k here too, to match lo and hi.
        auto y_of = [&](double v) { return top + kRowHeight - (v * k - lo) / (hi - lo) * kRowHeight; };

        // Frame, grid and scale.
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 0.96, 0.96, 0.97);
        cairo_rectangle(cr, kLeft, top, plot_width, kRowHeight);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.87);
        // t1 is nudged up so that a tick exactly at the end is not lost to rounding.
        for (const double t : ticks(t0, t1 + 1e-9, t_step)) {
            // Rounding to a whole pixel plus 0.5 puts each one-pixel line on a single pixel, so it
            // stays sharp.
            cairo_move_to(cr, std::round(x_of(t)) + 0.5, top);
            cairo_line_to(cr, std::round(x_of(t)) + 0.5, top + kRowHeight);
        }
        // Ticks of the drawn (scaled) values.
        const double v_step = tick_step(hi - lo, 4);
        auto y_of_tick = [&](double v) { return top + kRowHeight - (v - lo) / (hi - lo) * kRowHeight; };
        cairo_set_font_size(cr, 10);
        const std::vector<double> value_ticks = ticks(lo, hi, v_step);
        for (const double v : value_ticks) {
            const double y = std::round(y_of_tick(v)) + 0.5;
            cairo_move_to(cr, kLeft, y);
            cairo_line_to(cr, kLeft + plot_width, y);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        for (const double v : value_ticks) {
            // A tick within a millionth of a step of zero is labelled 0 instead of a tiny summing
            // residue, and labels divide by k to show the values before scaling.
            const std::string label = number_label(std::fabs(v) < v_step * 1e-6 ? 0 : v / k, v_step / k);
            cairo_text_extents_t extents;
            cairo_text_extents(cr, label.c_str(), &extents);
            // The label is right-aligned 6 pixels left of the strip.
            cairo_move_to(cr, kLeft - 6 - extents.x_advance, y_of_tick(v) + 3.5);
            cairo_show_text(cr, label.c_str());
        }
        cairo_rectangle(cr, kLeft + 0.5, top + 0.5, plot_width - 1, kRowHeight - 1);
        cairo_stroke(cr);

        // The series, a gap where nothing was drawn.
        double legend_x = kLeft + 6;
        for (size_t i = 0; i < row.series.size(); ++i) {
            const PlotSeries& s = row.series[i];
            // Colours repeat after five series in a row.
            const double* c = kColours[i % std::size(kColours)];
            cairo_set_source_rgb(cr, c[0], c[1], c[2]);
            cairo_set_line_width(cr, 1.6);
            bool drawing = false;
            for (size_t n = 0; n < s.points.size(); ++n) {
                const double v = s.points[n].second;
                // A non-finite value ends the current line, so a gap is drawn and the next finite
                // value starts a new subpath.
                if (!std::isfinite(v)) {
                    drawing = false;
                    continue;
                }
                const double x = x_of(s.points[n].first), y = y_of(v);
                if (!drawing) {
                    cairo_move_to(cr, x, y);
                    drawing = true;
                } else {
                    // For stepped series, the old value holds until the new time: the line runs
                    // across at the old height, then up or down.
                    if (s.steps) {
                        double cx, cy;
                        cairo_get_current_point(cr, &cx, &cy);
                        cairo_line_to(cr, x, cy);
                    }
                    cairo_line_to(cr, x, y);
                }
                // A lone point still shows.
                if (n + 1 >= s.points.size() || !std::isfinite(s.points[n + 1].second)) cairo_rel_line_to(cr, 1, 0);
            }
            cairo_stroke(cr);
            cairo_set_font_size(cr, 11);
            // Above the strip, clear of the lines.
            cairo_move_to(cr, legend_x, top - 6);
            cairo_show_text(cr, s.label.c_str());
            cairo_text_extents_t extents;
            cairo_text_extents(cr, s.label.c_str(), &extents);
            // Each legend label starts 16 pixels after the previous one's advance.
            legend_x += extents.x_advance + 16;
        }
    }
    // The time scale under the last row.
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_font_size(cr, 10);
    // Just below the last strip: the last row's gap is taken back, and 14 pixels are added for the
    // text baseline.
    const double base = kTop + double(rows_.size()) * (kRowHeight + kGap) - kGap + 14;
    for (const double t : ticks(t0, t1 + 1e-9, t_step)) {
        const std::string label = number_label(t);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, label.c_str(), &extents);
        cairo_move_to(cr, x_of(t) - extents.x_advance / 2, base);
        cairo_show_text(cr, label.c_str());
    }
    cairo_move_to(cr, kLeft + plot_width / 2 - 40, base + 16);
    cairo_show_text(cr, "host time, seconds");
    // cairo records an error on the context instead of failing each call, so the status is read
    // once, before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw HostError(path + ": cannot draw the plot (" + cairo_status_to_string(status) + ")");
    return png_bytes(surface.get(), path);
}

}  // namespace gaugehost
