/*
 * Queues gauge actions between panel frames and adds the repeats of held presses when a frame
 * takes them. press, drag and add append to one pending list in arrival order, and take hands that
 * list over and empties it. Held presses are kept in a separate list, one per owner.
 */
#include "view/inputs.h"

#include <algorithm>
#include <cmath>

#include "engine/mouse.h"

namespace gaugehost::view {

PressedArea pressed_area(const Host& host, size_t instance, int x, int y) {
    const Placed& placed = host.placed(instance);
    const auto area = hit_test(placed.instance->mouse_areas(), host.size(instance), x, y, ClickKind::Press);
    if (!area) return {};
    // The area was found by a Press hit test; that same area is then asked whether it also takes
    // repeats and drags.
    return {true, area_takes(*area->area, ClickKind::Repeat), area_takes(*area->area, ClickKind::Drag)};
}

Action gauge_action(Action::Kind kind, size_t instance, int x, int y) {
    Action a;
    a.kind = kind;
    a.gauge.text = std::to_string(instance);
    a.gauge.instance = instance;
    a.x = x;
    a.y = y;
    return a;
}

void Inputs::press(Owner owner, size_t instance, int x, int y, bool repeats, size_t frame) {
    // Releasing first keeps one held press per owner: a new mouse press ends the mouse's earlier
    // hold.
    release(owner);
    pending_.push_back(gauge_action(Action::Click, instance, x, y));
    ++presses_;
    if (repeats) held_.push_back({owner, instance, x, y, frame});
}

void Inputs::release(Owner owner) {
    std::erase_if(held_, [&](const Held& h) { return h.owner == owner; });
}

void Inputs::drag(size_t instance, int x, int y) {
    // Back-to-back drags on the same gauge merge into the last point. A drag after any other
    // action is queued anew, so its order relative to clicks is kept.
    if (!pending_.empty() && pending_.back().kind == Action::Drag && pending_.back().gauge.instance == instance) {
        pending_.back().x = x;
        pending_.back().y = y;
        return;
    }
    pending_.push_back(gauge_action(Action::Drag, instance, x, y));
}

void Inputs::add(Action action) {
    pending_.push_back(std::move(action));
}

std::vector<Action> Inputs::take(size_t frame) {
    // The delay in frames, rounded up: at 18 frames a second, 0.4 s is 7.2, so 8 frames. The 1e-9
    // keeps a product a hair above a whole number, such as 7.0000000001, from becoming 8.
    const auto delay = size_t(std::ceil(kRepeatDelay * rate_ - 1e-9));
    for (const Held& h : held_)
        if (frame >= h.frame + delay) pending_.push_back(gauge_action(Action::Repeat, h.instance, h.x, h.y));
    std::vector<Action> out;
    out.swap(pending_);
    return out;
}

}  // namespace gaugehost::view
