// What the browsers of a served panel are sent, built once on the
// session's thread and sent to each browser as it is: the panel's
// description (its windows, their gauges, each element's kind, bitmap and
// place, the mouse areas), each element's drawn values frame by frame (as
// `probe` reports them, a few bytes each), and pictures of what does not
// move each frame: the windows' backgrounds, and the elements that stand
// still (static images, icons, text), rendered by the host at the scale a
// page draws at, each once and again only when it changes, so that faces,
// marks and digits are the pixels `render` draws.
//
// The page draws what moves (needles, sliders, strips, sprites) itself from
// the modules' bitmaps, with the transforms the element kinds draw them
// with (serve.js), so a frame with every needle moving is a few kilobytes,
// not a picture.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session/session.h"

namespace gaugehost::serve {

// A message to browsers, built once and sent to each as it is.
struct Message {
    std::string bytes;
    bool binary = false;
};
using MessagePtr = std::shared_ptr<const Message>;
MessagePtr text_message(std::string text);

// The binary messages' first byte.
enum MessageType : uint8_t {
    kFrameMessage = 1,       // elements' drawn values
    kTileMessage = 2,        // a still element's picture at a scale
    kBackgroundMessage = 3,  // a window's background at a scale
};

// Whether the host draws an element's picture for the page (a still
// element), or the page draws it from the bitmaps (a moving one).
bool drawn_by_host(uint32_t kind);

// Pages ask for pictures at the scale they draw at, in quarter steps (a
// page draws them the little larger or smaller its own scale needs).
inline constexpr double kScaleStep = 0.25;
inline constexpr int kScaleKeys = 64;  // up to 16 pixels a panel unit
int scale_key(double scale);
inline double key_scale(int key) {
    return key * kScaleStep;
}

class PanelFeed {
public:
    // A started session whose panel is loaded.
    explicit PanelFeed(Session& session);

    // The panel as a page first needs it (JSON): its windows with their
    // gauges, elements and mouse areas, the modules, the tints.
    MessagePtr panel() const { return panel_; }
    // The windows' open state and the lighting (JSON), for a page that
    // joins and whenever either changes.
    MessagePtr state() const;

    // Brings the feed up to the host's last frame. Returns the elements
    // whose drawn values changed (null when none) and whether the windows
    // or the lighting changed (then send state()).
    struct Changes {
        MessagePtr elements;
        bool state = false;
    };
    Changes update(uint32_t frame);
    // Whether a live simulator has sent no data now (the pages show a "no
    // data" mark); true when that changed (then send state()).
    bool set_no_data(bool no_data);
    // Every element's drawn values, for a page that joins.
    MessagePtr all_elements(uint32_t frame) const;

    // Pictures at a scale key of the windows of a set (a bit a window):
    // every still element and background, for a page that asks for that
    // scale (kept, so the next page at the scale takes them as they are)...
    using WindowSet = std::vector<bool>;
    std::vector<MessagePtr> pictures(int key, const WindowSet& windows);
    // ...and after update(), those of these windows that changed, by
    // window.
    std::vector<std::pair<size_t, MessagePtr>> changed_pictures(int key, const WindowSet& windows);
    // No page draws at that scale any more.
    void forget(int key) { scaled_.erase(key); }

    // Statistics: elements followed, and of them those the host draws.
    size_t element_count() const { return elements_.size(); }
    size_t tile_count() const { return tiles_.size(); }

private:
    struct Tracked {
        uint16_t instance = 0, element = 0;
        uint32_t kind = 0;
        std::string last;  // the record last sent
    };
    struct Tile {
        size_t window = 0;
        GaugePlacement placement;
        uint16_t instance = 0, element = 0;
        std::string key;  // what its picture depends on, now
    };
    struct Scaled {
        std::map<size_t, std::pair<std::string, MessagePtr>> tiles;     // by tile: key, picture
        std::map<size_t, std::pair<uint32_t, MessagePtr>> backgrounds;  // by window: tint, picture
    };

    std::string record(const Tracked& tracked) const;
    std::string tile_key(const Tile& tile) const;
    MessagePtr render_tile(const Tile& tile, int key);
    MessagePtr render_background(size_t window, int key);
    void refresh(int key, const WindowSet& windows, std::vector<std::pair<size_t, MessagePtr>>* changed);

    Session& session_;
    MessagePtr panel_;
    std::vector<Tracked> elements_;
    std::vector<Tile> tiles_;
    std::vector<bool> open_;
    Lighting lighting_;
    bool no_data_ = false;
    std::map<int, Scaled> scaled_;
};

}  // namespace gaugehost::serve
