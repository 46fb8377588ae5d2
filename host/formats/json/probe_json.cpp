/*
 * Builds the JSON that probe prints, and the parts that frame-by-frame documents reuse: each
 * placed instance with its size, elements and mouse areas, then the drained activity and the panel
 * windows. Elements go through element_json, which writes the common fields and then hands a
 * JsonFields sink to the element kind's describe hook, so each kind adds its own fields and
 * tokens. Doubles written through number() or pair() become null when they are not finite.
 */
#include "formats/json/probe_json.h"

#include <cmath>

#include "engine/element_kinds.h"

namespace gaugehost {
namespace {

using nlohmann::json;

// A NaN or infinity is written as null, since JSON has no literal for either.
json number(double v) {
    return std::isfinite(v) ? json(v) : json(nullptr);
}

// Two numbers as a two-element array, each made null on its own if not finite.
json pair(double a, double b) {
    return json::array({number(a), number(b)});
}

// Any value outside the four known constants prints as "unknown" rather than failing.
const char* mouse_kind(uint32_t kind) {
    switch (kind) {
        case kMouseEnd: return "end";
        case kMouseParent: return "parent";
        case kMouseChild: return "child";
        case kMouseEndParent: return "end_parent";
        default: return "unknown";
    }
}

// An element's kind fields, written into its JSON object.
class JsonFields : public FieldSink {
public:
    // Plain fields go straight into the element object; token fields go into a separate object,
    // which element_json stores under "tokens" after describe returns. Both references must
    // outlive the sink.
    JsonFields(json& element, json& tokens) : element_(element), tokens_(tokens) {}
    void number(const char* key, double value) override { element_[key] = gaugehost::number(value); }
    void integer(const char* key, int64_t value) override { element_[key] = value; }
    void null(const char* key) override { element_[key] = nullptr; }
    void pair(const char* key, double a, double b) override { element_[key] = gaugehost::pair(a, b); }
    void string(const char* key, const std::string& value) override { element_[key] = value; }
    void token(const char* key, VariableToken token) override { tokens_[key] = token; }

private:
    json& element_;
    json& tokens_;
};

// The index is zero-based here and printed one-based, so the first element shows "index": 1, the
// numbering plot series use. An element whose kind is not in the table prints "unknown" and gets
// no kind fields.
json element_json(size_t index, Element* element, const ElementState& state) {
    const ElementKind* kind = element_kind(element->kind);
    json e;
    e["index"] = index + 1;
    e["kind"] = kind ? kind->name : "unknown";
    // kNoBitmap marks an element with no bitmap, which prints as null.
    e["bitmap"] = element->bitmap == kNoBitmap ? json(nullptr) : json(element->bitmap);
    e["flags"] = element->image_flags;
    e["hidden"] = state.hidden;
    // The lit bit as the element was last updated: by night it decides
    // whether the panel lights light it.
    e["lit"] = (state.flags & kImageLit) != 0;
    json tokens = json::object();
    JsonFields fields(e, tokens);
    // describe writes through the sink by assignment, so a key it sets replaces a common key of
    // the same name set above.
    if (kind && kind->describe) kind->describe(element, state, fields);
    e["tokens"] = tokens;
    return e;
}

}  // namespace

// p.states runs alongside the instance's elements: one state per element, in the same order.
json elements_json(const Host& host, size_t instance) {
    const Placed& p = host.placed(instance);
    json elements = json::array();
    for (size_t k = 0; k < p.instance->elements().size(); ++k)
        elements.push_back(element_json(k, p.instance->elements()[k], p.states[k]));
    return elements;
}

// The "instance" key is written only when the event names one and is absent otherwise, unlike
// sound_json, which writes null.
json event_json(const SentEvent& sent) {
    json e{{"id", sent.id}, {"value", sent.value}};
    if (sent.instance) e["instance"] = *sent.instance;
    return e;
}

json toggle_json(const WindowToggle& toggle) {
    json t{{"window", toggle.window}};
    if (toggle.instance) t["instance"] = *toggle.instance;
    return t;
}

json windows_json(const Host& host) {
    json windows = json::array();
    for (const auto& [ident, window] : host.windows().all())
        windows.push_back({{"window", ident}, {"open", window.open}});
    return windows;
}

json sound_json(const PlayedSound& sound) {
    json entry{{"wave", sound.wave ? json(*sound.wave) : json(nullptr)}, {"bytes", sound.bytes}};
    entry["instance"] = sound.instance ? json(*sound.instance) : json(nullptr);
    return entry;
}

json probe_document(const Host& host, const HostActivity& activity) {
    json instances = json::array();
    for (size_t i = 0; i < host.instance_count(); ++i) {
        const Placed& p = host.placed(i);
        const GaugeInstance& instance = *p.instance;
        json entry;
        // A definition without a name prints an empty string; a missing parameter string or size
        // prints null.
        entry["gauge"] = instance.definition().name ? instance.definition().name : "";
        entry["param"] = instance.parameters() ? json(*instance.parameters()) : json(nullptr);
        const auto size = host.size(i);
        entry["size"] = size ? json::array({size->width, size->height}) : json(nullptr);
        entry["killed"] = p.killed;
        entry["elements"] = elements_json(host, i);
        json areas = json::array();
        for (const MouseArea& area : instance.mouse_list()) {
            json a;
            a["kind"] = mouse_kind(area.kind);
            a["box"] = json::array({area.x, area.y, area.width, area.height});
            a["cursor"] = area.cursor;
            a["help"] = area.help_id;
            a["flags"] = area.click_flags;
            a["event"] = area.event;
            // Only whether a callback is set is printed, not the callback itself.
            a["callback"] = area.callback != nullptr;
            areas.push_back(a);
        }
        entry["mouse_areas"] = areas;
        instances.push_back(entry);
    }
    json events = json::array();
    for (const SentEvent& sent : activity.events) events.push_back(event_json(sent));
    json toggles = json::array();
    for (const WindowToggle& toggle : activity.window_toggles) toggles.push_back(toggle_json(toggle));
    json tools = json::array();
    for (const std::string& name : host.windows().tools()) tools.push_back(name);
    json sounds = json::array();
    for (const PlayedSound& sound : activity.sounds) sounds.push_back(sound_json(sound));
    return json{{"instances", instances},
                {"events", events},
                {"window_toggles", toggles},
                {"windows", windows_json(host)},
                {"tool_windows", tools},
                {"sounds", sounds}};
}

std::string dump_json(const json& document) {
    return document.dump(2, ' ', false, json::error_handler_t::replace);
}

}  // namespace gaugehost
