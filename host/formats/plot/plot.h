// A time plot of a flight: host variables beside what the gauges drew for
// them, one strip per row of its rows text, drawn with Cairo as PNG.
//
// Rows: separated by commas, series in a row by '+'. A series is a
// variable token (`74`) or a gauge element, GAUGE.ELEMENT[.FIELD]
// (`Altimeter.3`, `10000ft_Light.2.image`, `Engine_N2:1.3.angle`); GAUGE as
// a flight names it, ELEMENT from 1 as probe numbers them. Without a
// field a needle gives two rows, its value and its angle; an icon its
// image; a slider or moving image its x and y; a sprite its rotation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/flight.h"

namespace gaugehost {

struct PlotSeries {
    std::string label;
    std::optional<int32_t> variable;
    std::optional<GaugeRef> gauge;
    size_t element = 0;
    std::string field;
    bool steps = false;  // drawn as steps: images, hidden
    // The samples drawn, (time, value) in time order: every one while a
    // pixel column of the strip takes a few, else the column's first, last,
    // lowest and highest and the gaps at its edges. So the plot's memory
    // follows its width, not the flight's length.
    std::vector<std::pair<double, double>> points;
    size_t column_start = 0;  // the first point of the column being filled
    long column = -1;
};

struct PlotRow {
    std::vector<PlotSeries> series;
};

class Plot {
public:
    // Parses the rows (throws HostError "--plot ROWS: ...", or with the
    // flight's place when it comes from the file) and resolves its gauges
    // and default fields against the host's placed instances. The plot
    // spans host time `from` to `to`.
    Plot(const std::string& rows, const std::string& what, const Flight& flight, const Host& host,
         const std::vector<std::pair<std::string, std::optional<std::string>>>& placed, double from, double to);

    // Takes one frame's values, at a time within the span.
    void sample(const Host& host, double time);
    // The PNG file's bytes, for the file at `path`; throws HostError
    // naming it.
    std::vector<uint8_t> png(const std::string& path, const std::string& title) const;

    const std::vector<PlotRow>& rows() const { return rows_; }

private:
    std::vector<PlotRow> rows_;
    double t0_, t1_;
};

}  // namespace gaugehost
