/*
 * Reads a YAML bindings file into Binding records, then turns keyboard and joystick events into
 * host actions at run time. parse_bindings rejects NUL bytes and malformed YAML with the path and
 * line. Reader then walks the tree and checks every key and value, throwing HostError that names
 * the file, line and field. Bindings holds the parsed list and opens joysticks as SDL reports
 * them. Key, button and hat events go through press, which adds actions to Inputs with the
 * binding's index plus one as owner. Axis moves are only stored, and before_frame applies them
 * once a frame.
 */
#include "view/bindings.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "view/sdl.h"

namespace gaugehost::view {
namespace {

// The keys that choose a binding's input and its action. binding() walks these arrays in order, so
// when two are given, the message names the later one found and reports the earlier one as "also
// has".
constexpr const char* kInputs[] = {"key", "button", "hat", "axis"};
constexpr const char* kActions[] = {"click", "hold", "drag", "event", "set", "open", "close"};

// Joins names with ", ", so {"a", "b"} gives "a, b" and an empty list gives "".
std::string listed(std::initializer_list<const char*> names) {
    std::string out;
    for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// Reads one bindings file: every failure names the file, line and field.
class Reader {
public:
    // fail builds its messages through flight_.where, so flight_ is given this file's path.
    Reader(const std::string& path, const PlacedNames& placed, const PanelConfig* panel)
        : path_(path), placed_(placed), panel_(panel) {
        flight_.path = path;
    }

    std::vector<Binding> file(const YAML::Node& root);

private:
    // A node with no position, such as a key looked up but absent, reports the line of the last
    // scalar read, or 1 before any. yaml-cpp marks count from zero, hence the + 1.
    int line(const YAML::Node& node) const {
        if (!node.IsDefined() || node.Mark().is_null()) return std::max(last_line_, 1);
        return node.Mark().line + 1;
    }
    // Never returns. Callers rely on this and put no return after a call to it, as in boolean.
    [[noreturn]] void fail(const YAML::Node& node, const std::string& field, const std::string& why) const {
        throw HostError(flight_.where({line(node), field}) + why);
    }
    // Checks only key names: each must be in allowed and may appear once. A key that is not a
    // scalar fails in scalar. The field path grows with dots, so key "gauge" under
    // "bindings[0].click" is reported as "bindings[0].click.gauge".
    void keys(const YAML::Node& node, const std::string& field, const std::vector<const char*>& allowed) {
        if (!node.IsMap()) fail(node, field, "expected a map");
        std::set<std::string> seen;
        for (const auto& entry : node) {
            const std::string key = scalar(entry.first, field);
            const std::string at = field.empty() ? key : field + "." + key;
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
                std::string known;
                for (const char* a : allowed) known += (known.empty() ? "" : ", ") + std::string(a);
                fail(entry.first, at, "unknown key; expected one of " + known);
            }
            if (!seen.insert(key).second) fail(entry.first, at, "given twice");
        }
    }
    // Records the node's line before the type check, so that a later failure on a node without a
    // mark points near here.
    std::string scalar(const YAML::Node& node, const std::string& field) {
        if (node.IsDefined() && !node.Mark().is_null()) last_line_ = node.Mark().line + 1;
        if (!node.IsScalar()) fail(node, field, "expected a single value");
        return node.Scalar();
    }
    // A name must be non-empty and hold no NUL byte.
    std::string text(const YAML::Node& node, const std::string& field) {
        const std::string s = scalar(node, field);
        if (s.empty()) fail(node, field, "expected a name");
        if (s.find('\0') != std::string::npos) fail(node, field, "a NUL byte in the text");
        return s;
    }
    // Rejects text that parse_number refuses, and also infinities and NaN, quoting the text as
    // written.
    double number(const YAML::Node& node, const std::string& field) {
        const std::string s = scalar(node, field);
        const auto v = parse_number(s);
        if (!v || !std::isfinite(*v)) fail(node, field, "'" + shown(s) + "' is not a finite number");
        return *v;
    }
    // Accepts only whole values inside [low, high], compared as doubles. For example, "256" with 0
    // to 255 fails with "expected a whole number from 0 to 255, got 256", and "2.5" fails at any
    // range.
    long integer(const YAML::Node& node, const std::string& field, long low, long high) {
        const double v = number(node, field);
        if (!(v == std::floor(v) && v >= double(low) && v <= double(high)))
            fail(node,
                 field,
                 "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", got " +
                     scalar(node, field));
        return long(v);
    }
    // Only lower-case true, yes, on, false, no and off are accepted, so "True" fails.
    bool boolean(const YAML::Node& node, const std::string& field) {
        const std::string s = scalar(node, field);
        if (s == "true" || s == "yes" || s == "on") return true;
        if (s == "false" || s == "no" || s == "off") return false;
        fail(node, field, "expected true or false, got '" + shown(s) + "'");
    }
    // A point is a two-element sequence of whole numbers in int32 range. Its parts are reported as
    // field[0] and field[1].
    std::pair<int, int> point(const YAML::Node& node, const std::string& field) {
        if (!node.IsSequence() || node.size() != 2) fail(node, field, "expected a point [x, y]");
        return {int(integer(node[0], field + "[0]", INT32_MIN, INT32_MAX)),
                int(integer(node[1], field + "[1]", INT32_MIN, INT32_MAX))};
    }
    // The reference is resolved against the placed names through flight_, so a gauge that cannot
    // be resolved is reported for this file.
    GaugeRef gauge(const YAML::Node& node, const std::string& field) {
        GaugeRef ref{text(node, field), {line(node), field}};
        resolve_gauge(flight_, ref, placed_);
        return ref;
    }

    void joysticks(const YAML::Node& node);
    Binding binding(const YAML::Node& node, const std::string& field);
    void key(const YAML::Node& node, const std::string& field, Binding& b);
    void action(const YAML::Node& node, const std::string& field, const char* name, Binding& b);

    std::string path_;
    const PlacedNames& placed_;
    const PanelConfig* panel_;
    // Used only for its path and as the context for resolve_gauge.
    Flight flight_;  // for resolving gauges and windows as a flight does
    int last_line_ = 0;
    // Joystick alias to either a part of the device name or a device number. joysticks() sets
    // exactly one of the two.
    std::map<std::string, std::pair<std::optional<std::string>, std::optional<int>>> joysticks_;
};

// The root must be a map with at most the keys joysticks and bindings. An empty file or a null
// document fails. joysticks is read before the list because binding() looks aliases up in
// joysticks_. Each item is reported as "bindings[i]".
std::vector<Binding> Reader::file(const YAML::Node& root) {
    if (!root.IsDefined() || root.IsNull()) fail(root, "", "the file holds no bindings");
    keys(root, "", {"joysticks", "bindings"});
    if (root["joysticks"]) joysticks(root["joysticks"]);
    const YAML::Node list = root["bindings"];
    if (!list) fail(root, "bindings", "expected a list of bindings (bindings: [...])");
    if (!list.IsSequence()) fail(list, "bindings", "expected a list of bindings");
    std::vector<Binding> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(binding(list[i], "bindings[" + std::to_string(i) + "]"));
    return out;
}

// A value made only of ASCII digits, such as "2", is a device number from 0 to 255. Anything else,
// such as "Throttle", is matched as part of the device's name. An alias given twice fails.
void Reader::joysticks(const YAML::Node& node) {
    if (!node.IsMap()) fail(node, "joysticks", "expected a map of NAME: part of the device's name, or its number");
    for (const auto& entry : node) {
        const std::string name = text(entry.first, "joysticks");
        const std::string field = "joysticks." + name;
        if (joysticks_.count(name)) fail(entry.first, field, "given twice");
        const std::string value = scalar(entry.second, field);
        if (!value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            joysticks_[name] = {std::nullopt, int(integer(entry.second, field, 0, 255))};
        else
            joysticks_[name] = {text(entry.second, field), std::nullopt};
    }
}

// b.source is set before any check, so the binding's line is known even when it fails. A binding
// has exactly one input, at most one of each modifier key (joystick, direction, invert, note) and
// exactly one action.
Binding Reader::binding(const YAML::Node& node, const std::string& field) {
    Binding b;
    b.source = {line(node), field};
    if (!node.IsMap()) fail(node, field, "expected a binding: an input (key, button, hat, axis) and an action");
    std::vector<const char*> allowed{"joystick", "direction", "invert", "note"};
    allowed.insert(allowed.end(), std::begin(kInputs), std::end(kInputs));
    allowed.insert(allowed.end(), std::begin(kActions), std::end(kActions));
    keys(node, field, allowed);
    const char* input = nullptr;
    for (const char* name : kInputs)
        if (node[name]) {
            if (input)
                fail(node[name], field + "." + name, "one input a binding; this one also has " + std::string(input));
            input = name;
        }
    if (!input) fail(node, field, "no input; expected one of " + listed({"key", "button", "hat", "axis"}));
    const std::string in = input;
    const std::string at = field + "." + in;
    if (in == "key") {
        b.input = Binding::Input::Key;
        // A keyboard binding may not name a joystick. key() parses the key name and its modifiers.
        if (node["joystick"]) fail(node["joystick"], field + ".joystick", "a key is the keyboard's, not a joystick's");
        key(node["key"], at, b);
    } else {
        // Button, hat and axis numbers are limited to 0 to 255.
        b.input = in == "button" ? Binding::Input::Button : in == "hat" ? Binding::Input::Hat : Binding::Input::Axis;
        b.index = int(integer(node[input], at, 0, 255));
        if (node["joystick"]) {
            const YAML::Node j = node["joystick"];
            const std::string name = scalar(j, field + ".joystick");
            b.joystick_text = name;
            // A digits-only joystick is taken as a number directly. Any other text must be an
            // alias under joysticks:, whose name or number is copied. joystick_text keeps the
            // written form for report_missing.
            if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                b.joystick_number = int(integer(j, field + ".joystick", 0, 255));
            } else {
                const auto it = joysticks_.find(name);
                if (it == joysticks_.end()) {
                    std::string known;
                    for (const auto& [n, _] : joysticks_) known += (known.empty() ? "" : ", ") + n;
                    fail(j,
                         field + ".joystick",
                         "no joystick '" + shown(name) + "' under joysticks:" +
                             (known.empty() ? " (none named; give its number, or name it there)" : " (" + known + ")"));
                }
                b.joystick_name = it->second.first;
                b.joystick_number = it->second.second;
            }
        }
    }
    // Case-insensitive, so "Up" works. SDL's hat bits are non-zero, so 0 marks an unknown word. A
    // hat must have a direction and nothing else may.
    if (node["direction"]) {
        if (b.input != Binding::Input::Hat) fail(node["direction"], field + ".direction", "only a hat has a direction");
        const std::string d = lower(scalar(node["direction"], field + ".direction"));
        b.hat = d == "up"      ? SDL_HAT_UP
                : d == "right" ? SDL_HAT_RIGHT
                : d == "down"  ? SDL_HAT_DOWN
                : d == "left"  ? SDL_HAT_LEFT
                               : 0;
        if (!b.hat) fail(node["direction"], field + ".direction", "expected up, right, down or left");
    } else if (b.input == Binding::Input::Hat) {
        fail(node, field + ".direction", "which way of the hat? (direction: up, right, down or left)");
    }
    // Only an axis may be inverted, and the value is a boolean.
    if (node["invert"]) {
        if (b.input != Binding::Input::Axis) fail(node["invert"], field + ".invert", "only an axis is inverted");
        b.invert = boolean(node["invert"], field + ".invert");
    }
    // The note is checked to be a scalar, and its line is recorded; its text is not kept.
    if (node["note"]) scalar(node["note"], field + ".note");
    const char* does = nullptr;
    for (const char* name : kActions)
        if (node[name]) {
            if (does)
                fail(node[name], field + "." + name, "one action a binding; this one also has " + std::string(does));
            does = name;
        }
    if (!does)
        fail(node,
             field,
             "no action; expected one of " + listed({"click", "hold", "drag", "event", "set", "open", "close"}));
    // node[does] is passed as the action's value node, with the action's name.
    action(node[does], field + "." + does, does, b);
    return b;
}

// Strips Shift+, Ctrl+ and Alt+ prefixes case-insensitively, in any order, until none is left. For
// example, "ctrl+Alt+F1" sets Ctrl and Alt and leaves "F1". The size check keeps the last
// character, so "Shift++" leaves "+".
void Reader::key(const YAML::Node& node, const std::string& field, Binding& b) {
    std::string name = scalar(node, field);
    const std::string written = name;
    // Modifiers first: "Shift+G", "Ctrl+Alt+F1".
    for (bool more = true; more;) {
        more = false;
        for (const auto& [prefix, bit] :
             {std::pair<const char*, uint16_t>{"shift+", KMOD_SHIFT}, {"ctrl+", KMOD_CTRL}, {"alt+", KMOD_ALT}}) {
            if (lower(name).starts_with(prefix) && name.size() > std::string(prefix).size()) {
                b.modifiers |= bit;
                name = name.substr(std::string(prefix).size());
                more = true;
            }
        }
    }
    // SDL gives SDLK_UNKNOWN for a name it does not know. The message quotes the name as written,
    // modifiers included.
    b.key = sdl().SDL_GetKeyFromName(name.c_str());
    if (b.key == SDLK_UNKNOWN)
        fail(node,
             field,
             "unknown key '" + shown(written) +
                 "'; keys are named as SDL names them (A, F9, Space, Left, Keypad 8, Page Up), after Shift+, Ctrl+ or "
                 "Alt+");
}

// Checks that the action suits the input, then reads it. An axis may only set or drag, and only an
// axis may drag. Click and hold read a gauge point, drag reads two points, event reads an id, set
// reads token values, and open or close reads a window name.
void Reader::action(const YAML::Node& node, const std::string& field, const char* name, Binding& b) {
    const std::string does = name;
    const bool axis = b.input == Binding::Input::Axis;
    Action& a = b.action;
    a.source = {line(node), field};
    // A drag stores its start in a.from and its end in a.x and a.y.
    auto gauge_point = [&](bool dragged) {
        if (dragged)
            keys(node, field, {"gauge", "from", "to"});
        else
            keys(node, field, {"gauge", "x", "y"});
        if (!node["gauge"]) fail(node, field + ".gauge", "which gauge?");
        a.gauge = gauge(node["gauge"], field + ".gauge");
        if (dragged) {
            if (!node["from"] || !node["to"])
                fail(node, field, "a drag runs from one point to another as the axis moves (from: [x, y], to: [x, y])");
            a.from = point(node["from"], field + ".from");
            std::tie(a.x, a.y) = point(node["to"], field + ".to");
        } else {
            if (!node["x"] || !node["y"]) fail(node, field, "expected x and y, pixels of the gauge's own bitmap");
            a.x = int(integer(node["x"], field + ".x", INT32_MIN, INT32_MAX));
            a.y = int(integer(node["y"], field + ".y", INT32_MIN, INT32_MAX));
        }
    };
    if (axis && does != "set" && does != "drag")
        fail(node, field, "an axis sets variables over a range (set: {TOKEN: [LOW, HIGH]}) or drags a gauge point");
    if (!axis && does == "drag") fail(node, field, "a drag follows an axis; a button clicks or holds");
    if (does == "click" || does == "hold") {
        b.does = does == "click" ? Binding::Does::Click : Binding::Does::Hold;
        a.kind = Action::Click;
        gauge_point(false);
    } else if (does == "drag") {
        b.does = Binding::Does::Drag;
        a.kind = Action::Drag;
        gauge_point(true);
    } else if (does == "event") {
        b.does = Binding::Does::Event;
        a.kind = Action::Event;
        keys(node, field, {"id", "value"});
        if (!node["id"]) fail(node, field + ".id", "which key event? (id: NUMBER)");
        // Ids run from 1 to UINT32_MAX. Values from INT32_MIN upwards are converted to uint32_t,
        // so -1 becomes 4294967295.
        a.event = KeyEvent(integer(node["id"], field + ".id", 1, UINT32_MAX));
        if (node["value"]) a.event_value = uint32_t(integer(node["value"], field + ".value", INT32_MIN, UINT32_MAX));
    } else if (does == "set") {
        b.does = Binding::Does::Set;
        a.kind = Action::Set;
        // A non-empty map of tokens, each given once. A pair is [released, pressed] for a button,
        // or [low, high] for an axis. A single value is the pressed value only, and an axis
        // refuses it.
        if (!node.IsMap() || node.size() == 0)
            fail(node,
                 field,
                 axis ? "expected a map of TOKEN: [LOW, HIGH]"
                      : "expected a map of TOKEN: VALUE or [RELEASED, PRESSED]");
        std::set<int32_t> seen;
        for (const auto& entry : node) {
            const std::string t = scalar(entry.first, field);
            const auto token = parse_token(t);
            if (!token)
                fail(entry.first, field, "'" + shown(t) + "' is not a variable token (a positive whole number)");
            const std::string f = field + "." + t;
            if (!seen.insert(*token).second) fail(entry.first, f, "given twice");
            Action::Value v;
            v.token = *token;
            if (entry.second.IsSequence()) {
                if (entry.second.size() != 2)
                    fail(entry.second, f, axis ? "expected [LOW, HIGH]" : "expected [RELEASED, PRESSED]");
                v.from = number(entry.second[0], f + "[0]");
                v.to = number(entry.second[1], f + "[1]");
            } else {
                if (axis) fail(entry.second, f, "an axis spans a range: expected [LOW, HIGH]");
                v.to = number(entry.second, f);
            }
            a.values.push_back(v);
        }
    } else {
        b.does = does == "open" ? Binding::Does::Open : Binding::Does::Close;
        a.kind = does == "open" ? Action::Open : Action::Close;
        // The window is resolved by wrapping this action in a one-step Flight for resolve_windows,
        // then copying the resolved window back.
        a.window = {text(node, field), {line(node), field}};
        Flight one;
        one.path = path_;
        one.steps.push_back(a);
        resolve_windows(one, panel_);
        a.window = one.steps.front().window;
    }
}

}  // namespace

// A NUL byte is reported at its line by counting the newlines before it, so a NUL on the third
// line gives 3. The second try turns YAML exceptions raised while reading the tree into HostError
// as well; the Reader's own HostError passes through unchanged.
std::vector<Binding> parse_bindings(const std::string& text, const std::string& path, const PlacedNames& placed,
                                    const PanelConfig* panel) {
    if (text.find('\0') != std::string::npos) {
        const size_t line = size_t(std::count(text.begin(), text.begin() + text.find('\0'), '\n')) + 1;
        throw HostError(path + ":" + std::to_string(line) + ": a NUL byte in the file");
    }
    YAML::Node root;
    try {
        root = YAML::Load(text);
    } catch (const YAML::DeepRecursion& e) {
        throw HostError(path + ":" + std::to_string(e.mark.is_null() ? 1 : e.mark.line + 1) +
                        ": not YAML the host reads: nested " + std::to_string(e.depth()) + " deep");
    } catch (const YAML::Exception& e) {
        throw HostError(path + ":" + std::to_string(e.mark.is_null() ? 1 : e.mark.line + 1) + ": not YAML: " + e.msg);
    }
    try {
        Reader reader(path, placed, panel);
        return reader.file(root);
    } catch (const YAML::Exception& e) {
        throw HostError(path + ":" + std::to_string(e.mark.is_null() ? 1 : e.mark.line + 1) + ": " + e.msg);
    }
}

std::vector<Binding> read_bindings(const std::string& path, const PlacedNames& placed, const PanelConfig* panel) {
    return parse_bindings(read_text_file(path), path, placed, panel);
}

// ---- At work ----

Bindings::Bindings(std::vector<Binding> bindings, std::string path, const Host& host, Diagnostics diagnostics)
    : bindings_(std::move(bindings)),
      path_(std::move(path)),
      host_(host),
      diagnostics_(diagnostics),
      hat_state_(bindings_.size(), 0),
      axes_(bindings_.size()) {}

// Closes every joystick that joystick_added opened.
Bindings::~Bindings() {
    for (const Open& j : joysticks_) sdl().SDL_JoystickClose(j.joystick);
}

// True when any binding uses a button, hat or axis.
bool Bindings::uses_joysticks() const {
    return std::any_of(
        bindings_.begin(), bindings_.end(), [](const Binding& b) { return b.input != Binding::Input::Key; });
}

// A binding with neither a number nor a name matches any joystick. The name is a case-insensitive
// substring of the device name, so "throttle" matches "X Throttle".
bool Bindings::matches(const Binding& b, const Open& j) const {
    if (b.joystick_number && *b.joystick_number != j.number) return false;
    if (b.joystick_name && lower(j.name).find(lower(*b.joystick_name)) == std::string::npos) return false;
    return true;
}

const Bindings::Open* Bindings::opened(SDL_JoystickID id) const {
    for (const Open& j : joysticks_)
        if (j.id == id) return &j;
    return nullptr;
}

// Opens a device only if some binding needs a joystick; failing to open it is only a warning. A
// device already open under the same instance id is closed again rather than held twice. The
// device index is the number that bindings compare against.
void Bindings::joystick_added(int device_index) {
    if (!uses_joysticks()) return;
    SDL_Joystick* joystick = sdl().SDL_JoystickOpen(device_index);
    if (!joystick) {
        diagnostics_.warning("joystick " + std::to_string(device_index) + " cannot be opened (" + sdl_error() + ")");
        return;
    }
    const SDL_JoystickID id = sdl().SDL_JoystickInstanceID(joystick);
    if (opened(id)) {
        sdl().SDL_JoystickClose(joystick);
        return;
    }
    const char* name = sdl().SDL_JoystickName(joystick);
    joysticks_.push_back({joystick, id, device_index, name ? name : ""});
}

// Closes and drops the first entry with this instance id. An id not open is ignored.
void Bindings::joystick_removed(SDL_JoystickID id) {
    for (auto it = joysticks_.begin(); it != joysticks_.end(); ++it)
        if (it->id == id) {
            sdl().SDL_JoystickClose(it->joystick);
            joysticks_.erase(it);
            return;
        }
}

// For each joystick binding that no open device matches, writes one note per distinct joystick
// text. The note gives the line of the first such binding and lists the connected devices as
// "number name".
void Bindings::report_missing() {
    std::set<std::string> named;
    for (const Binding& b : bindings_) {
        if (b.input == Binding::Input::Key) continue;
        if (std::any_of(joysticks_.begin(), joysticks_.end(), [&](const Open& j) { return matches(b, j); })) continue;
        const std::string which = b.joystick_text.empty() ? "any joystick" : "joystick '" + b.joystick_text + "'";
        if (!named.insert(which).second) continue;
        std::string connected;
        for (const Open& j : joysticks_)
            connected += (connected.empty() ? "" : ", ") + std::to_string(j.number) + " " + j.name;
        diagnostics_.note(path_ + ":" + std::to_string(b.source.line) + ": " + which +
                          " is not connected; its bindings wait for it (connected: " +
                          (connected.empty() ? "none" : connected) + ")");
    }
}

// Turns a press or a release into Inputs calls. Click and hold press the gauge point and release
// it by owner. Auto-repeat happens only for hold, and only where the pressed area repeats. Set
// sends each token's pressed value on press, and its released value on release where one was
// given. Other actions act on press only.
void Bindings::press(size_t i, bool down, Inputs& inputs, size_t frame) {
    const Binding& b = bindings_[i];
    const Action& a = b.action;
    const Inputs::Owner owner = i + 1;
    switch (b.does) {
        case Binding::Does::Click:
        case Binding::Does::Hold:
            if (!down) {
                inputs.release(owner);
                return;
            }
            inputs.press(owner,
                         a.gauge.instance,
                         a.x,
                         a.y,
                         b.does == Binding::Does::Hold && pressed_area(host_, a.gauge.instance, a.x, a.y).repeats,
                         frame);
            return;
        case Binding::Does::Set: {
            Action set = a;
            set.values.clear();
            for (const Action::Value& v : a.values) {
                if (down)
                    set.values.push_back({v.token, std::nullopt, v.to});
                else if (v.from)
                    set.values.push_back({v.token, std::nullopt, *v.from});
            }
            if (!set.values.empty()) inputs.add(std::move(set));
            return;
        }
        default:
            if (down) inputs.add(a);
            return;
    }
}

bool Bindings::binds(SDL_Keycode key) const {
    return std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
        return b.input == Binding::Input::Key && b.key == key;
    });
}

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both sides of the keyboard, so either side counts
// and other modifiers are dropped. A press needs an exact match: Shift+G does not fire for
// Ctrl+Shift+G, and plain G does not fire while Shift is held. Every matching binding fires, and
// the result tells whether any did.
bool Bindings::key(SDL_Keycode key, uint16_t modifiers, bool down, Inputs& inputs, size_t frame) {
    // Either side of a modifier counts; keys that are no modifiers are left.
    uint16_t held = 0;
    if (modifiers & KMOD_SHIFT) held |= KMOD_SHIFT;
    if (modifiers & KMOD_CTRL) held |= KMOD_CTRL;
    if (modifiers & KMOD_ALT) held |= KMOD_ALT;
    bool taken = false;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        if (b.input != Binding::Input::Key || b.key != key) continue;
        // A release ends what the press began whatever the modifiers do meanwhile.
        if (down && b.modifiers != held) continue;
        press(i, down, inputs, frame);
        taken = true;
    }
    return taken;
}

// Events from a joystick that is not open are left to others. Every binding on this button and
// device fires.
bool Bindings::button(SDL_JoystickID id, int button, bool down, Inputs& inputs, size_t frame) {
    const Open* j = opened(id);
    if (!j) return false;
    bool taken = false;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        if (b.input != Binding::Input::Button || b.index != button || !matches(b, *j)) continue;
        press(i, down, inputs, frame);
        taken = true;
    }
    return taken;
}

// Each binding looks only at its own direction bit and acts when that bit changes. Moving from up
// to up-right leaves the up binding pressed and presses the right one. The result is true for any
// binding on the hat, even when nothing changed.
bool Bindings::hat(SDL_JoystickID id, int hat, uint8_t value, Inputs& inputs, size_t frame) {
    const Open* j = opened(id);
    if (!j) return false;
    bool taken = false;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        if (b.input != Binding::Input::Hat || b.index != hat || !matches(b, *j)) continue;
        // A diagonal holds both its directions.
        const uint8_t now = value & b.hat;
        if (now != hat_state_[i]) press(i, now != 0, inputs, frame);
        hat_state_[i] = now;
        taken = true;
    }
    return taken;
}

// Maps -32768..32767 to 0..1: -32768 gives 0, 32767 gives 1, and 0 gives about 0.50001. Only the
// latest value before a frame is kept, and before_frame applies it.
bool Bindings::axis(SDL_JoystickID id, int axis, int16_t value) {
    const Open* j = opened(id);
    if (!j) return false;
    bool taken = false;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        if (b.input != Binding::Input::Axis || b.index != axis || !matches(b, *j)) continue;
        const double f = (double(value) + 32768) / 65535;
        axes_[i].pending = b.invert ? 1 - f : f;
        taken = true;
    }
    return taken;
}

// Acts on each axis that has a pending value, skipping a value equal to the last one sent. Set
// interpolates between from (0 if absent) and to, so from 0 to 100 at 0.25 gives 25. Drag
// interpolates the point, so [10, 20] to [30, 20] at 0.5 gives (20, 20).
void Bindings::before_frame(Inputs& inputs, size_t frame) {
    for (size_t i = 0; i < bindings_.size(); ++i) {
        AxisState& s = axes_[i];
        if (!s.pending) continue;
        const double f = *s.pending;
        s.pending.reset();
        if (s.sent && *s.sent == f) continue;
        s.sent = f;
        const Binding& b = bindings_[i];
        const Action& a = b.action;
        if (b.does == Binding::Does::Set) {
            Action set = a;
            set.values.clear();
            for (const Action::Value& v : a.values)
                set.values.push_back({v.token, std::nullopt, v.from.value_or(0) + (v.to - v.from.value_or(0)) * f});
            inputs.add(std::move(set));
        } else if (b.does == Binding::Does::Drag) {
            const int x = int(std::lround(a.from->first + (a.x - a.from->first) * f));
            const int y = int(std::lround(a.from->second + (a.y - a.from->second) * f));
            // Pressed first, so that the area captures the pointer; again
            // after any other press took it.
            if (!s.captured || inputs.presses() != s.captured_at) {
                inputs.press(i + 1, a.gauge.instance, x, y, false, frame);
                s.captured = true;
                s.captured_at = inputs.presses();
            } else {
                inputs.drag(a.gauge.instance, x, y);
            }
        }
    }
}

}  // namespace gaugehost::view
