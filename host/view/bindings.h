// A bindings file: keyboard keys and joystick or gamepad buttons, hats and
// axes (SDL's joystick API; an encoder shows up as a pair of buttons)
// bound to panel actions: a click, hold or drag on a gauge point, a key
// event with a value, a variable set, a window opened or closed. The
// format is told in the README ("Bindings"); every error names the file,
// line and field.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "session/actions.h"
#include "session/flight.h"
#include "session/panel_config.h"
#include "view/inputs.h"

namespace gaugehost::view {

struct Binding {
    enum class Input { Key, Button, Hat, Axis } input = Input::Key;
    FlightSource source;  // the binding's line and field, for messages

    SDL_Keycode key = SDLK_UNKNOWN;
    uint16_t modifiers = 0;  // KMOD_SHIFT, KMOD_CTRL, KMOD_ALT: either side

    // Which joystick: a part of its name, its number among those connected,
    // or any.
    std::optional<std::string> joystick_name;
    std::optional<int> joystick_number;
    std::string joystick_text;  // as the file names it, for messages
    int index = 0;              // the button, hat or axis
    uint8_t hat = 0;            // SDL_HAT_UP, _RIGHT, _DOWN or _LEFT
    bool invert = false;        // an axis read from its other end

    enum class Does { Click, Hold, Drag, Event, Set, Open, Close } does = Does::Click;
    // Click, Hold: the gauge point; Drag: `from` (an axis at its low end)
    // to x, y (its high end); Event: the event and value; Set: the values,
    // `from` the value released (or at the axis' low end) where given;
    // Open, Close: the window.
    Action action;
};

// Reads a bindings file. Key names are SDL's ("F9", "Keypad 8", "Left",
// "Shift+G"); gauges and windows are named as a flight names them and are
// resolved against the placed gauges and the panel. Throws HostError
// "FILE:LINE: FIELD: why".
std::vector<Binding> read_bindings(const std::string& path, const PlacedNames& placed, const PanelConfig* panel);
std::vector<Binding> parse_bindings(const std::string& text, const std::string& path, const PlacedNames& placed,
                                    const PanelConfig* panel);

// The bindings at work: SDL's keyboard and joystick events in, actions out
// (through Inputs, in the order the inputs came; axes once a frame).
class Bindings {
public:
    Bindings(std::vector<Binding> bindings, std::string path, const Host& host, Diagnostics diagnostics);
    ~Bindings();
    Bindings(const Bindings&) = delete;
    Bindings& operator=(const Bindings&) = delete;

    bool uses_joysticks() const;
    // Opens the joysticks the bindings name as they are connected (and
    // names those missing once); closes them at the end.
    void joystick_added(int device_index);
    void joystick_removed(SDL_JoystickID id);
    // Names, once each, the joysticks bindings wait for that are not
    // connected.
    void report_missing();

    // Whether a binding takes the key (with any modifiers).
    bool binds(SDL_Keycode key) const;
    // Each returns whether a binding took the input.
    bool key(SDL_Keycode key, uint16_t modifiers, bool down, Inputs& inputs, size_t frame);
    bool button(SDL_JoystickID id, int button, bool down, Inputs& inputs, size_t frame);
    bool hat(SDL_JoystickID id, int hat, uint8_t value, Inputs& inputs, size_t frame);
    bool axis(SDL_JoystickID id, int axis, int16_t value);

    // The axes that moved since the last frame, as actions for `frame`.
    void before_frame(Inputs& inputs, size_t frame);

private:
    struct Open {
        SDL_Joystick* joystick;
        SDL_JoystickID id;
        int number;  // its device index when opened
        std::string name;
    };
    bool matches(const Binding& b, const Open& joystick) const;
    const Open* opened(SDL_JoystickID id) const;
    void press(size_t index, bool down, Inputs& inputs, size_t frame);

    std::vector<Binding> bindings_;
    std::string path_;
    const Host& host_;
    Diagnostics diagnostics_;
    std::vector<Open> joysticks_;
    std::vector<uint8_t> hat_state_;  // per binding: the hat direction held
    struct AxisState {
        std::optional<double> pending;  // 0 ... 1, moved since the last frame
        std::optional<double> sent;
        uint64_t captured_at = 0;  // Inputs::presses() after its own press
        bool captured = false;
    };
    std::vector<AxisState> axes_;
};

}  // namespace gaugehost::view
