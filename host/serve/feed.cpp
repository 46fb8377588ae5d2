/*
 * Turns a served panel's session into messages. The constructor builds one JSON panel document.
 * The feed also makes a JSON state message (window openness, night, panel lights, no-data), binary
 * frame messages of element records, and binary PNG tiles and backgrounds for each scale key. It
 * keeps the last record of every tracked element and a redraw key for every host-drawn element.
 * update compares fresh records with the stored ones and recomputes the tile keys. refresh and
 * pictures re-render only tiles whose key, or backgrounds whose tint, differs from the copy cached
 * under that scale key, so update must run after a frame for refresh to see its changes.
 */
#include "serve/feed.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "base/error.h"
#include "draw/element_drawing.h"
#include "draw/png.h"
#include "formats/json/probe_json.h"

namespace gaugehost::serve {
namespace {

using nlohmann::json;

// Appends the value's bytes in native byte order; the records and binary headers below are built
// from it.
template <class T>
void put(std::string& out, T value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

json rgb(const Tint& t) {
    return json::array({t.r, t.g, t.b});
}

// Each channel is clamped to 0..1, then scaled and rounded to 0..255; 0.5 becomes 128.
json colour(double r, double g, double b) {
    auto c = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return json::array({c(r), c(g), c(b)});
}

// Every entry of a mouse list with its box in pixels of the gauge's root
// bitmap: parents (for their help) and children (for their cursor).
json areas_json(const std::vector<MouseArea>& list, std::optional<BitmapSize> size) {
    // When the root bitmap size is unknown, whole-bitmap parents get a zero-sized box.
    json areas = json::array();
    const int64_t whole_w = size ? size->width : 0, whole_h = size ? size->height : 0;
    std::vector<std::array<int64_t, 4>> parents;
    for (const MouseArea& area : list) {
        // kMouseEnd stops the list; entries after it are ignored.
        if (area.kind == kMouseEnd) break;
        // An end-parent closes the innermost open parent; an unmatched end is ignored.
        if (area.kind == kMouseEndParent) {
            if (!parents.empty()) parents.pop_back();
            continue;
        }
        if (area.kind != kMouseParent && area.kind != kMouseChild) continue;
        // Boxes are made absolute by adding the innermost open parent's origin. A parent at
        // (10,20) and a child at (5,5,30,10) give the child the box (15,25,30,10).
        const int64_t ox = parents.empty() ? 0 : parents.back()[0];
        const int64_t oy = parents.empty() ? 0 : parents.back()[1];
        const bool whole = area.x == 0 && area.y == 0 && area.width == 0 && area.height == 0;
        std::array<int64_t, 4> box{ox + area.x, oy + area.y, area.width, area.height};
        // A parent whose box is all zeros covers the whole root bitmap at (0,0), even when nested.
        if (area.kind == kMouseParent && whole) box = {0, 0, whole_w, whole_h};
        if (area.kind == kMouseParent) parents.push_back(box);
        areas.push_back({{"parent", area.kind == kMouseParent},
                         {"box", json::array({box[0], box[1], box[2], box[3]})},
                         {"cursor", area.cursor},
                         {"help", area.help_id},
                         {"flags", area.click_flags}});
    }
    return areas;
}

json element_json(const Element* element) {
    json e{{"kind", element->kind},
           {"bitmap", element->bitmap},
           {"x", element->x},
           {"y", element->y},
           {"pivot", json::array({element->pivot_x, element->pivot_y})}};
    // String elements add their box size. Sprite elements add texture scales, with a non-positive
    // scale sent as 1.
    if (element->kind == kKindString) {
        const auto& s = *reinterpret_cast<const StringElement*>(element);
        e["box"] = json::array({s.box_width, s.box_height});
    } else if (element->kind == kKindSprite) {
        const auto& s = *reinterpret_cast<const Sprite*>(element);
        e["texture_scale"] = json::array(
            {s.texture_scale_x > 0 ? s.texture_scale_x : 1.0, s.texture_scale_y > 0 ? s.texture_scale_y : 1.0});
    }
    return e;
}

// The pixels a window takes at a scale, as `render` sizes its picture.
std::pair<int, int> window_pixels(const WindowView& view, double scale) {
    return {picture_pixels(view.picture.width * scale), picture_pixels(view.picture.height * scale)};
}

}  // namespace

MessagePtr text_message(std::string text) {
    auto m = std::make_shared<Message>();
    m->bytes = std::move(text);
    return m;
}

int scale_key(double scale) {
    // Non-finite scales map to key 4. Other scales are divided by kScaleStep, rounded and clamped
    // to 1..kScaleKeys, so a scale of 2.4 steps gets key 2.
    if (!std::isfinite(scale)) return 4;
    return std::clamp(int(std::lround(scale / kScaleStep)), 1, kScaleKeys);
}

PanelFeed::PanelFeed(Session& session) : session_(session) {
    const PanelLayout* layout = session.panel();
    if (!layout) throw HostError("serve: a panel is needed");
    const Host& host = session.host();
    // Instance numbers travel as 16-bit fields in records and tile messages, hence the limit.
    if (host.instance_count() > 0xFFFF) throw HostError("serve: more than 65535 gauges on the panel");

    json modules = json::array();
    json sounds = json::array();
    for (size_t m = 0; m < host.modules().size(); ++m) {
        modules.push_back(host.modules()[m]->name());
        // Each sound is a [module, id] pair, matching the /sounds/M/ID paths the assets serve.
        for (uint32_t id : host.modules()[m]->resource_ids("WAVE")) sounds.push_back(json::array({m, id}));
    }
    json windows = json::array();
    // An instance can appear in several windows. Its elements are listed in each window's JSON but
    // tracked, and given tiles, only under the first window that shows it.
    std::set<size_t> followed;
    for (size_t w = 0; w < layout->windows.size(); ++w) {
        const PanelWindow& window = layout->window(layout->windows[w]);
        const WindowView& view = session.view(w);
        json gauges = json::array();
        for (const GaugePlacement& g : view.gauges) {
            const Placed& placed = host.placed(g.instance);
            const auto size = host.size(g.instance);
            json elements = json::array();
            const auto& list = placed.instance->elements();
            for (size_t e = 0; e < list.size(); ++e) {
                elements.push_back(element_json(list[e]));
                if (followed.count(g.instance)) continue;
                // last stays empty until the baseline pass at the end of the constructor.
                const Tracked tracked{uint16_t(g.instance), uint16_t(e), list[e]->kind, {}};
                // Only static images, icons and strings get tiles; other kinds travel only as
                // records.
                if (drawn_by_host(list[e]->kind)) tiles_.push_back({w, g, uint16_t(g.instance), uint16_t(e), {}});
                elements_.push_back(tracked);
            }
            followed.insert(g.instance);
            int module = -1;
            // The module is found by pointer; -1 when the placed module is not one of the host's.
            for (size_t m = 0; m < host.modules().size(); ++m)
                if (host.modules()[m].get() == placed.module) module = int(m);
            const char* name = placed.instance->definition().name;
            gauges.push_back({{"instance", g.instance},
                              {"name", name ? name : ""},
                              {"box", json::array({g.x, g.y, g.width, g.height})},
                              {"size", size ? json::array({size->width, size->height}) : json(nullptr)},
                              {"module", module},
                              {"elements", elements},
                              {"areas", areas_json(placed.instance->mouse_list(), size)}});
        }
        const Renderer::Background& b = view.picture.background;
        windows.push_back({{"index", w},
                           {"title", window.title.empty() ? window.section : window.title},
                           {"ident", window.ident_number ? json(*window.ident_number) : json(nullptr)},
                           {"width", view.picture.width},
                           {"height", view.picture.height},
                           {"background", colour(b.r, b.g, b.b)},
                           {"gauges", gauges}});
    }
    const PanelTints& tints = session.tints();
    json doc{{"type", "panel"},
             {"title", std::filesystem::path(layout->config.path).filename().string()},
             {"modules", modules},
             {"sounds", sounds},
             {"windows", windows},
             {"tints", {{"day", rgb(tints.day)}, {"night", rgb(tints.night)}, {"luminous", rgb(tints.luminous)}}}};
    // Built once; the panel's structure does not change afterwards.
    panel_ = text_message(dump_json(doc));
    for (size_t w = 0; w < layout->windows.size(); ++w) open_.push_back(session.window_open(w));
    lighting_ = session.renderer().lighting();
    // The baseline records and keys make the first update send only what changed after
    // construction.
    for (Tracked& t : elements_) t.last = record(t);
    for (Tile& t : tiles_) t.key = tile_key(t);
}

// Built from the openness and lighting stored by the last update, not read live from the session.
MessagePtr PanelFeed::state() const {
    json windows = json::array();
    for (bool open : open_) windows.push_back(open);
    return text_message(
        dump_json(json{{"type", "state"},
                       {"windows", windows},
                       {"lighting", {{"night", lighting_.night}, {"panel_lights", lighting_.panel_lights}}},
                       {"no_data", no_data_}}));
}

bool PanelFeed::set_no_data(bool no_data) {
    // Returns true only on a change, so the caller can send a state message only then.
    if (no_data == no_data_) return false;
    no_data_ = no_data;
    return true;
}

// A record is u16 instance, u16 element and one byte of bits (1 shown, 2 lit, 4 lamp), followed by
// 0 to 3 float32 values. A needle record is 9 bytes; a sprite record is 17.
std::string PanelFeed::record(const Tracked& t) const {
    const Host& host = session_.host();
    const Placed& placed = host.placed(t.instance);
    const ElementState& s = placed.states[t.element];
    const Element* element = placed.instance->elements()[t.element];
    // An element is shown only when it has drawn, is not hidden and its gauge is not killed. Some
    // kinds below add their own conditions.
    bool shown = s.has_drawn && !s.hidden && !placed.killed;
    float values[3] = {0, 0, 0};
    int count = 0;
    switch (t.kind) {
        case kKindNeedle:
            shown = shown && s.angle.has_value();
            // The stored angle is offset by 90 before drawn_turn. A missing angle becomes a zero
            // turn and hides the needle.
            values[0] = float(drawn_turn(s.angle.value_or(90) - 90.0));
            count = 1;
            break;
        case kKindSlider:
            values[0] = float(drawn_offset(s.offset_x));
            values[1] = float(drawn_offset(s.offset_y));
            count = 2;
            break;
        case kKindIcon:
            shown = shown && s.image.has_value();
            values[0] = float(s.image.value_or(0));
            count = 1;
            break;
        case kKindMovingImage: {
            // A moving image needs both its strip bitmap and the window bitmap at the next id.
            // Without either, it is hidden and its two values stay 0.
            const auto strip = placed.bitmaps ? placed.bitmaps->size(element->bitmap) : std::nullopt;
            const auto window = placed.bitmaps ? placed.bitmaps->size(element->bitmap + 1) : std::nullopt;
            shown = shown && strip && window;
            if (strip && window) {
                values[0] = float(drawn_strip_offset(s.offset_x, strip->width, window->width));
                values[1] = float(drawn_strip_offset(s.offset_y, strip->height, window->height));
            }
            count = 2;
            break;
        }
        case kKindSprite:
            values[0] = float(drawn_offset(s.shift_x));
            values[1] = float(drawn_offset(s.shift_y));
            values[2] = float(drawn_turn(s.sprite_angle));
            count = 3;
            break;
        default: break;
    }
    std::string out;
    put(out, t.instance);
    put(out, t.element);
    const uint8_t bits = uint8_t((shown ? 1 : 0) | ((s.flags & kImageLit) ? 2 : 0) | ((s.flags & kImageLamp) ? 4 : 0));
    put(out, bits);
    for (int i = 0; i < count; ++i) put(out, values[i]);
    return out;
}

namespace {

// The 12-byte header is a type byte, a zero byte, a zero u16, the u32 frame and the u32 record
// count, followed by the records as they are.
MessagePtr frame_message(uint32_t frame, uint32_t count, const std::string& records) {
    auto m = std::make_shared<Message>();
    m->binary = true;
    m->bytes.reserve(12 + records.size());
    put(m->bytes, uint8_t(kFrameMessage));
    put(m->bytes, uint8_t(0));
    put(m->bytes, uint16_t(0));
    put(m->bytes, frame);
    put(m->bytes, count);
    m->bytes += records;
    return m;
}

}  // namespace

PanelFeed::Changes PanelFeed::update(uint32_t frame) {
    Changes changes;
    std::string records;
    uint32_t count = 0;
    for (Tracked& t : elements_) {
        std::string now = record(t);
        // Unchanged records are skipped, so count covers only changed elements.
        if (now == t.last) continue;
        records += now;
        t.last = std::move(now);
        ++count;
    }
    // No frame message is made when nothing changed.
    if (count) changes.elements = frame_message(frame, count, records);
    for (size_t w = 0; w < open_.size(); ++w) {
        const bool open = session_.window_open(w);
        // Any window that opened or closed since the last update marks the state as changed.
        if (open != open_[w]) changes.state = true;
        open_[w] = open;
    }
    const Lighting& lighting = session_.renderer().lighting();
    // The tints are the panel's and stay; night and the panel lights switch.
    if (lighting.night != lighting_.night || lighting.panel_lights != lighting_.panel_lights) changes.state = true;
    lighting_ = lighting;
    // Tile keys are recomputed here; refresh compares them with its caches.
    for (Tile& t : tiles_) t.key = tile_key(t);
    return changes;
}

// Concatenates the stored last records of every tracked element without recomputing them.
MessagePtr PanelFeed::all_elements(uint32_t frame) const {
    std::string records;
    for (const Tracked& t : elements_) records += t.last;
    return frame_message(frame, uint32_t(elements_.size()), records);
}

namespace {

// What a redraw compares, in bytes.
class KeyBytes : public RedrawKey {
public:
    explicit KeyBytes(std::string& out) : out_(out) {}
    // Numbers go in as 8-byte doubles. Texts are prefixed with their u32 length, so "ab","c" and
    // "a","bc" give different keys.
    void number(double value) override { put(out_, value); }
    void text(const std::string& value) override {
        put(out_, uint32_t(value.size()));
        out_ += value;
    }

private:
    std::string& out_;
};

// An empty bitmap set, passed to extent when a placed gauge has none.
const EncodedBitmaps kNoBitmaps;

}  // namespace

bool drawn_by_host(uint32_t kind) {
    return kind == kKindStaticImage || kind == kKindIcon || kind == kKindString;
}

std::string PanelFeed::tile_key(const Tile& tile) const {
    const Placed& placed = session_.host().placed(tile.instance);
    const ElementState& s = placed.states[tile.element];
    const Element* element = placed.instance->elements()[tile.element];
    // An element that is not shown gets an empty key. render_tile then draws nothing for it.
    if (!s.has_drawn || s.hidden || placed.killed) return {};
    // The leading 's' keeps a shown element's key non-empty even when its kind has no redraw_key.
    std::string key(1, 's');
    put(key, lighting_.element(s.flags).packed());
    if (const ElementDrawing* drawing = element_drawing(element->kind); drawing && drawing->redraw_key) {
        KeyBytes sink(key);
        drawing->redraw_key(element, s, sink);
    }
    return key;
}

// A tile message holds the type byte, the scale key byte, u16 instance, u16 element, int32 left
// and top, then a PNG only when something was drawn.
MessagePtr PanelFeed::render_tile(const Tile& tile, int key) {
    const double scale = key_scale(key);
    const Host& host = session_.host();
    const Placed& placed = host.placed(tile.instance);
    const ElementState& s = placed.states[tile.element];
    const Element* element = placed.instance->elements()[tile.element];
    const WindowView& view = session_.view(tile.window);
    const auto [wpx, hpx] = window_pixels(view, scale);
    const auto size = host.size(tile.instance);
    const ElementDrawing* drawing = element_drawing(element->kind);

    auto m = std::make_shared<Message>();
    m->binary = true;
    put(m->bytes, uint8_t(kTileMessage));
    put(m->bytes, uint8_t(key));
    put(m->bytes, tile.instance);
    put(m->bytes, tile.element);
    // Where the picture goes in the window's pixels at that scale: the
    // element's extent as `render` transforms it, out to whole pixels.
    int32_t left = 0, top = 0;
    Surface surface;
    const auto extent = drawing && drawing->extent && !tile.key.empty()
                            ? drawing->extent(element, s, placed.bitmaps ? *placed.bitmaps : kNoBitmaps)
                            : std::nullopt;
    if (extent && size && size->width > 0 && size->height > 0) {
        cairo_matrix_t to_window;
        // to_window maps the gauge's root-bitmap pixels to the placement size, offsets by the
        // placement's position, then scales window units to picture pixels. A placement 200 wide
        // for a gauge 100 wide doubles x.
        cairo_matrix_init_scale(&to_window, double(wpx) / view.picture.width, double(hpx) / view.picture.height);
        cairo_matrix_translate(&to_window, tile.placement.x, tile.placement.y);
        cairo_matrix_scale(&to_window, tile.placement.width / size->width, tile.placement.height / size->height);
        double x0 = extent->x0, y0 = extent->y0, x1 = extent->x1, y1 = extent->y1;
        cairo_matrix_transform_point(&to_window, &x0, &y0);
        cairo_matrix_transform_point(&to_window, &x1, &y1);
        // A pixel more each side for what the filter spreads.
        const double l = std::max(0.0, std::floor(std::min(x0, x1)) - 1);
        const double t = std::max(0.0, std::floor(std::min(y0, y1)) - 1);
        const double r = std::min(double(wpx), std::ceil(std::max(x0, x1)) + 1);
        const double b = std::min(double(hpx), std::ceil(std::max(y0, y1)) + 1);
        // An element wholly outside the window gets no surface; its message carries left and top
        // of 0 and no PNG.
        if (r > l && b > t) {
            left = int32_t(l);
            top = int32_t(t);
            surface = new_surface(int(r - l), int(b - t));
            cairo_t* cr = cairo_create(surface.get());
            // Shifts the drawing so that window pixel (l,t) lands at the surface origin.
            cairo_translate(cr, -l, -t);
            cairo_transform(cr, &to_window);
            session_.renderer().draw_element(cr, placed, tile.element);
            cairo_destroy(cr);
        }
    }
    put(m->bytes, left);
    put(m->bytes, top);
    if (surface) {
        const std::vector<uint8_t> png = encode_png(surface.get());
        m->bytes.append(reinterpret_cast<const char*>(png.data()), png.size());
    }
    return m;
}

// A background message holds the type byte, the scale key byte, u16 window, then the PNG.
MessagePtr PanelFeed::render_background(size_t window, int key) {
    const WindowView& view = session_.view(window);
    const auto [wpx, hpx] = window_pixels(view, key_scale(key));
    Surface surface = session_.renderer().render_background(
        view.picture.width, view.picture.height, view.picture.background, wpx, hpx);
    auto m = std::make_shared<Message>();
    m->binary = true;
    put(m->bytes, uint8_t(kBackgroundMessage));
    put(m->bytes, uint8_t(key));
    put(m->bytes, uint16_t(window));
    const std::vector<uint8_t> png = encode_png(surface.get());
    m->bytes.append(reinterpret_cast<const char*>(png.data()), png.size());
    return m;
}

void PanelFeed::refresh(int key, const WindowSet& windows, std::vector<std::pair<size_t, MessagePtr>>* changed) {
    // Each scale key has its own cache, created on first use.
    Scaled& scaled = scaled_[key];
    auto wanted = [&](size_t w) { return w < windows.size() && windows[w]; };
    for (size_t i = 0; i < tiles_.size(); ++i) {
        if (!wanted(tiles_[i].window)) continue;
        auto it = scaled.tiles.find(i);
        // A tile is re-rendered only when it is uncached at this scale or its key changed since it
        // was cached.
        if (it != scaled.tiles.end() && it->second.first == tiles_[i].key) continue;
        MessagePtr picture = render_tile(tiles_[i], key);
        scaled.tiles[i] = {tiles_[i].key, picture};
        if (changed) changed->emplace_back(tiles_[i].window, picture);
    }
    // The tint comes from the lighting stored by the last update. A background is redrawn when its
    // cached tint differs.
    const uint32_t tint = lighting_.background().packed();
    for (size_t w = 0; w < open_.size(); ++w) {
        if (!wanted(w)) continue;
        auto it = scaled.backgrounds.find(w);
        if (it != scaled.backgrounds.end() && it->second.first == tint) continue;
        MessagePtr picture = render_background(w, key);
        scaled.backgrounds[w] = {tint, picture};
        if (changed) changed->emplace_back(w, picture);
    }
}

std::vector<MessagePtr> PanelFeed::pictures(int key, const WindowSet& windows) {
    // Refreshes first, then returns every cached background, then every cached tile, for the
    // wanted windows only.
    refresh(key, windows, nullptr);
    std::vector<MessagePtr> all;
    auto wanted = [&](size_t w) { return w < windows.size() && windows[w]; };
    const Scaled& scaled = scaled_[key];
    for (const auto& [w, picture] : scaled.backgrounds)
        if (wanted(w)) all.push_back(picture.second);
    for (const auto& [i, picture] : scaled.tiles)
        if (wanted(tiles_[i].window)) all.push_back(picture.second);
    return all;
}

std::vector<std::pair<size_t, MessagePtr>> PanelFeed::changed_pictures(int key, const WindowSet& windows) {
    // Returns only the pictures re-rendered by this call, each paired with its window index.
    std::vector<std::pair<size_t, MessagePtr>> changed;
    refresh(key, windows, &changed);
    return changed;
}

}  // namespace gaugehost::serve
