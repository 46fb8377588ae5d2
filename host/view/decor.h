// What the window draws beside the panel: the tooltip of the area under
// the pointer (its help identifier, with the host's name for it where it
// has one), the hotspot overlay outlining every mouse area with its cursor
// and help, and the pointer's shape over an area.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw/image.h"
#include "draw/renderer.h"
#include "engine/host.h"

namespace gaugehost::view {

// "43910 (0xAB86) TOGGLE_RADIO_WINDOW": the help identifier, and the host's
// name for it where it has one.
std::string help_text(uint32_t help_id);

// What the pointer is over on a gauge: the cursor of the innermost area
// that has one, and the help of the innermost area that has one.
struct Hover {
    std::optional<size_t> instance;
    int32_t cursor = kCursorNone;
    uint32_t help = 0;
    std::string gauge;  // the gauge's name
};
Hover hover_at(const Host& host, size_t instance, int x, int y);

// The tooltip's picture: one line of text on a pale plate.
Surface tooltip_picture(const std::string& text);

// The hotspot overlay of a window `width` x `height` pixels: every mouse
// area of its gauges outlined, children by their cursor (push, up, down,
// none) with its name, parents dashed with their help.
Surface hotspot_picture(const Host& host, const std::vector<GaugePlacement>& gauges, double scale, int width,
                        int height);

// The pointer's shapes: the arrow, a hand over push areas, an up and a down
// arrow over the two step directions.
class Cursors {
public:
    Cursors();
    ~Cursors();
    Cursors(const Cursors&) = delete;
    Cursors& operator=(const Cursors&) = delete;
    // Shows the shape for an area's cursor value (the arrow for none).
    void show(int32_t cursor);

private:
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* up_ = nullptr;
    SDL_Cursor* down_ = nullptr;
    SDL_Cursor* current_ = nullptr;
};

}  // namespace gaugehost::view
