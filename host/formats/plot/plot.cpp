#include "formats/plot/plot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/error.h"
#include "base/text.h"
#include "draw/renderer.h"
#include "engine/element_kinds.h"
#include "session/actions.h"

namespace gaugehost {
namespace {

constexpr int kWidth = 1100;
constexpr int kRowHeight = 120;
constexpr int kLeft = 90, kRight = 20, kTop = 44, kGap = 26, kBottom = 36;

// Distinct on white, in the order series take them.
constexpr double kColours[][3] = {
    {0.10, 0.35, 0.75}, {0.85, 0.33, 0.10}, {0.15, 0.60, 0.25}, {0.55, 0.20, 0.65}, {0.75, 0.60, 0.05}};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(trim(part));
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

std::string number_label(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// A round step for about `count` ticks over a span.
double tick_step(double span, int count) {
    const double raw = span / count;
    const double magnitude = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * magnitude) return m * magnitude;
    return 10 * magnitude;
}

}  // namespace

Plot::Plot(const std::string& rows, const std::string& what, const Flight& flight, const Host& host,
           const PlacedNames& placed) {
    auto bad = [&](const std::string& why) -> void { throw HostError(what + ": " + why); };
    if (trim(rows).empty()) bad("nothing to plot");
    for (const std::string& row_text : split(rows, ',')) {
        if (row_text.empty()) bad("an empty row (two commas in a row?)");
        std::vector<PlotRow> rows(1);
        for (const std::string& series_text : split(row_text, '+')) {
            if (series_text.empty()) bad("an empty series in '" + row_text + "'");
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
            if (parts.size() >= 3 && std::find(names.begin(), names.end(), parts.back()) != names.end()) {
                field = parts.back();
                parts.pop_back();
            }
            if (parts.size() < 2) bad("'" + series_text + "': expected a variable token or GAUGE.ELEMENT[.FIELD]");
            const std::string element_text = parts.back();
            parts.pop_back();
            std::string gauge_text;
            for (const std::string& p : parts) gauge_text += (gauge_text.empty() ? "" : ".") + p;
            const auto element = parse_token(element_text);
            if (!element) bad("'" + series_text + "': '" + element_text + "' is not an element number (from 1)");
            GaugeRef ref{gauge_text, {}};
            // The message names the series as written, not a place in the flight file.
            Flight unnamed;
            unnamed.panel = flight.panel;
            try {
                resolve_gauge(unnamed, ref, placed);
            } catch (const HostError& e) {
                bad("'" + series_text + "': " + e.what());
            }
            const Placed& p = host.placed(ref.instance);
            if (size_t(*element) > p.instance->elements().size())
                bad("'" + series_text + "': " + gauge_text + " has " + std::to_string(p.instance->elements().size()) +
                    " elements");
            std::vector<std::string> fields{field};
            if (field.empty()) {
                const ElementKind* kind = element_kind(p.instance->elements()[size_t(*element) - 1]->kind);
                const std::string k = kind ? kind->name : "";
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
                PlotRow copy = rows.back();
                copy.series.clear();
                for (const PlotSeries& s : rows.back().series)
                    if (s.variable) copy.series.push_back(s);
                while (rows.size() < fields.size()) rows.push_back(copy);
            }
            for (size_t i = 0; i < fields.size(); ++i) {
                PlotSeries s;
                s.label = gauge_text + " element " + element_text + " " + fields[i];
                s.gauge = ref;
                s.element = size_t(*element);
                s.field = fields[i];
                s.steps = fields[i] == "image" || fields[i] == "hidden";
                if (fields[i] == "image") s.label += " (-1: none drawn)";
                rows[i].series.push_back(s);
            }
        }
        for (PlotRow& r : rows) rows_.push_back(std::move(r));
    }
    if (rows_.size() > 24) bad("at most 24 rows");
}

void Plot::sample(const Host& host, double time) {
    times_.push_back(time);
    for (PlotRow& row : rows_)
        for (PlotSeries& s : row.series) {
            double v = s.variable ? host.variables().number(*s.variable)
                                  : element_field(host, s.gauge->instance, s.element, s.field);
            // An icon showing nothing is a level of its own, under image 0.
            if (s.field == "image" && std::isnan(v)) v = -1;
            s.values.push_back(v);
        }
}

void Plot::write(const std::string& path, const std::string& title) const {
    const int height = kTop + int(rows_.size()) * (kRowHeight + kGap) + kBottom;
    Surface surface = new_surface(kWidth, height);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, kLeft, 18);
    cairo_show_text(cr, title.c_str());

    const double t0 = times_.empty() ? 0 : times_.front();
    const double t1 = times_.empty() ? 1 : std::max(times_.back(), t0 + 1e-6);
    const double plot_width = kWidth - kLeft - kRight;
    auto x_of = [&](double t) { return kLeft + (t - t0) / (t1 - t0) * plot_width; };
    const double t_step = tick_step(t1 - t0, 10);

    for (size_t r = 0; r < rows_.size(); ++r) {
        const PlotRow& row = rows_[r];
        const double top = kTop + double(r) * (kRowHeight + kGap);
        double lo = INFINITY, hi = -INFINITY;
        for (const PlotSeries& s : row.series)
            for (double v : s.values)
                if (std::isfinite(v)) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
        if (!std::isfinite(lo)) lo = 0, hi = 1;
        if (hi - lo < 1e-9) lo -= 1, hi += 1;
        const double pad = (hi - lo) * 0.08;
        lo -= pad;
        hi += pad;
        auto y_of = [&](double v) { return top + kRowHeight - (v - lo) / (hi - lo) * kRowHeight; };

        // Frame, grid and scale.
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 0.96, 0.96, 0.97);
        cairo_rectangle(cr, kLeft, top, plot_width, kRowHeight);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.87);
        for (double t = std::ceil(t0 / t_step) * t_step; t <= t1 + 1e-9; t += t_step) {
            cairo_move_to(cr, std::round(x_of(t)) + 0.5, top);
            cairo_line_to(cr, std::round(x_of(t)) + 0.5, top + kRowHeight);
        }
        const double v_step = tick_step(hi - lo, 4);
        cairo_set_font_size(cr, 10);
        for (double v = std::ceil(lo / v_step) * v_step; v <= hi; v += v_step) {
            const double y = std::round(y_of(v)) + 0.5;
            cairo_move_to(cr, kLeft, y);
            cairo_line_to(cr, kLeft + plot_width, y);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        for (double v = std::ceil(lo / v_step) * v_step; v <= hi; v += v_step) {
            const std::string label = number_label(std::fabs(v) < v_step * 1e-6 ? 0 : v);
            cairo_text_extents_t extents;
            cairo_text_extents(cr, label.c_str(), &extents);
            cairo_move_to(cr, kLeft - 6 - extents.x_advance, y_of(v) + 3.5);
            cairo_show_text(cr, label.c_str());
        }
        cairo_rectangle(cr, kLeft + 0.5, top + 0.5, plot_width - 1, kRowHeight - 1);
        cairo_stroke(cr);

        // The series, a gap where nothing was drawn.
        double legend_x = kLeft + 6;
        for (size_t i = 0; i < row.series.size(); ++i) {
            const PlotSeries& s = row.series[i];
            const double* c = kColours[i % std::size(kColours)];
            cairo_set_source_rgb(cr, c[0], c[1], c[2]);
            cairo_set_line_width(cr, 1.6);
            bool drawing = false;
            for (size_t k = 0; k < s.values.size() && k < times_.size(); ++k) {
                const double v = s.values[k];
                if (!std::isfinite(v)) {
                    drawing = false;
                    continue;
                }
                const double x = x_of(times_[k]), y = y_of(v);
                if (!drawing) {
                    cairo_move_to(cr, x, y);
                    drawing = true;
                } else {
                    if (s.steps) {
                        double cx, cy;
                        cairo_get_current_point(cr, &cx, &cy);
                        cairo_line_to(cr, x, cy);
                    }
                    cairo_line_to(cr, x, y);
                }
                // A lone point still shows.
                if (k + 1 >= s.values.size() || !std::isfinite(s.values[k + 1])) cairo_rel_line_to(cr, 1, 0);
            }
            cairo_stroke(cr);
            cairo_set_font_size(cr, 11);
            // Above the strip, clear of the lines.
            cairo_move_to(cr, legend_x, top - 6);
            cairo_show_text(cr, s.label.c_str());
            cairo_text_extents_t extents;
            cairo_text_extents(cr, s.label.c_str(), &extents);
            legend_x += extents.x_advance + 16;
        }
    }
    // The time scale under the last row.
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_font_size(cr, 10);
    const double base = kTop + double(rows_.size()) * (kRowHeight + kGap) - kGap + 14;
    for (double t = std::ceil(t0 / t_step) * t_step; t <= t1 + 1e-9; t += t_step) {
        const std::string label = number_label(t);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, label.c_str(), &extents);
        cairo_move_to(cr, x_of(t) - extents.x_advance / 2, base);
        cairo_show_text(cr, label.c_str());
    }
    cairo_move_to(cr, kLeft + plot_width / 2 - 40, base + 16);
    cairo_show_text(cr, "host time, seconds");
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw HostError(path + ": cannot draw the plot (" + cairo_status_to_string(status) + ")");
    write_png(surface.get(), path);
}

}  // namespace gaugehost
