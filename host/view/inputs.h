// The actions the window's inputs (mouse, keys, a bindings file's
// hardware) make between two panel frames, in the order they came, to be
// started on the next frame: the one action model, so that a recording of
// the session replays them. A button held down on an area that repeats
// repeats as the host repeats a held button: after kRepeatDelay, then once
// every panel frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/host.h"
#include "session/actions.h"

namespace gaugehost::view {

// How long a button is held before its area starts repeating: long enough
// that a click is one step.
inline constexpr double kRepeatDelay = 0.4;

// Whether the area a press at this gauge point reaches repeats while held,
// and whether it takes drags (the pointer is then captured by it).
struct PressedArea {
    bool found = false;
    bool repeats = false;
    bool drags = false;
};
PressedArea pressed_area(const Host& host, size_t instance, int x, int y);

class Inputs {
public:
    // Who pressed: the mouse, or a binding (its index + 1).
    using Owner = size_t;
    static constexpr Owner kMouse = 0;

    explicit Inputs(double rate) : rate_(rate) {}

    // A press at a gauge point, applied on `frame`; held until released,
    // it repeats there if `repeats`.
    void press(Owner owner, size_t instance, int x, int y, bool repeats, size_t frame);
    void release(Owner owner);
    // The pointer moved with the button held: one drag a frame, to the
    // last point.
    void drag(size_t instance, int x, int y);
    void add(Action action);
    // Presses so far: a binding that captured the pointer with one knows
    // whether another has taken it since.
    uint64_t presses() const { return presses_; }
    bool empty() const { return pending_.empty(); }

    // The actions for `frame`, with the repeats due on it.
    std::vector<Action> take(size_t frame);

private:
    struct Held {
        Owner owner;
        size_t instance;
        int x, y;
        size_t frame;  // the frame the press is applied on
    };
    double rate_;
    std::vector<Action> pending_;
    std::vector<Held> held_;
    uint64_t presses_ = 0;
};

// An action on a gauge point, resolved.
Action gauge_action(Action::Kind kind, size_t instance, int x, int y);

}  // namespace gaugehost::view
