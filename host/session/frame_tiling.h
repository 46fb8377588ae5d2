// What a frame of a running panel shows when every chosen window goes into
// one picture (a flight's frames and animation): the panel windows, or the
// placed gauges, laid out in rows in file order, each at its place in
// panel units.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "draw/image.h"
#include "draw/renderer.h"
#include "session/session.h"

namespace gaugehost {

class FrameTiling {
public:
    struct Tile {
        double x = 0, y = 0, width = 0, height = 0;
        std::optional<size_t> window;         // a panel window (by its index in the panel)...
        std::optional<GaugePlacement> gauge;  // ...or a placed gauge
        std::string title;
    };

    void add(Tile tile) { tiles_.push_back(std::move(tile)); }
    // Rows of at most kRowWidth panel units (or the widest tile), kTileGap
    // apart.
    static constexpr double kTileGap = 12;
    static constexpr double kRowWidth = 1800;
    void arrange();
    int pixel_width(double scale) const;
    int pixel_height(double scale) const;
    const std::vector<Tile>& tiles() const { return tiles_; }

    // A frame: open windows from their canvases (kept by the session
    // between frames, so only the gauges whose drawn values changed are
    // drawn again), a closed one dimmed with its title in its place.
    Surface draw(Session& session, double scale);

private:
    std::vector<Tile> tiles_;
    double width_ = 0, height_ = 0;
};

}  // namespace gaugehost
