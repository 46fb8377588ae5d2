/*
 * Derives what an element draws each frame. The element kind's evaluate gives the axis values, the
 * active failure bindings then freeze, zero or hide them, and the kind's derive turns the result
 * into drawing quantities. ElementState carries the drawn and frozen values from frame to frame.
 */
#include "engine/value_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/limits.h"
#include "engine/element_kinds.h"

namespace gaugehost {
namespace {

// Keeps NaN and infinities out of drawing offsets by mapping them to 0.
double finite_or_zero(double v) {
    return std::isfinite(v) ? v : 0.0;
}

}  // namespace

double strip_offset(double value, double minimum, double maximum, int strip, int window) {
    // Equal bounds would divide by zero, so such an axis stays at the strip's start.
    if (minimum == maximum) return 0.0;
    // Worked example: value 50 in 0 to 100, with strip 300 and window 100, gives 0.5 * 200 = 100.
    // Values outside the range are not clamped.
    return finite_or_zero((value - minimum) / (maximum - minimum) * double(strip - window));
}

std::optional<int> icon_image(const Icon& icon, double value) {
    // The sign is tested on the value itself, before scaling.
    if (std::isnan(value) || value < 0) return std::nullopt;
    // Switch setting 3 selects the image by the value itself.
    const double index = icon.switch_setting == 3 ? value : value * icon.scale;
    // An icon of more images than an int counts stops at the last it can.
    const int last = int(std::min<int64_t>(icon.image_count > 0 ? int64_t(icon.image_count) - 1 : 0, INT32_MAX));
    // Worked example: scale 0.5, value 7 and 4 images give index 3.5, which is at least last (3),
    // so 3 is returned. An image_count of 0 or less makes last 0.
    if (!std::isfinite(index) || index >= last) return last;
    // A negative index can only come from a negative scale.
    return index < 0 ? 0 : int(index);
}

void update_element(Element* element, ElementState& state, const VariableStore& variables, const BitmapSource* bitmaps,
                    CallbackRunner& runner) {
    const ElementKind* kind = element_kind(element->kind);
    // A missing kind or evaluate leaves every axis at zero.
    AxisValues v = kind && kind->evaluate ? kind->evaluate(element, state, variables, runner) : AxisValues{};

    // Failure bindings, in list order.
    bool freezing = false;
    state.failure_hidden = false;
    if (element->failures) {
        // The list ends at the first zero key or after kFailureBindings entries.
        for (int i = 0; i < limits::kFailureBindings && element->failures[i].key != 0; ++i) {
            const FailureBinding& binding = element->failures[i];
            if (!variables.failure_active(binding.key)) continue;
            switch (binding.action) {
                case kFailureActionFreeze:
                    // The capture happens once, from last frame's drawn values if there are any,
                    // else from this frame's. A later zero binding in the list still overrides it.
                    if (!state.frozen) state.frozen = state.has_drawn ? state.drawn : v;
                    v = *state.frozen;
                    freezing = true;
                    break;
                case kFailureActionZero: v = AxisValues{}; break;
                case kFailureActionHide: state.failure_hidden = true; break;
                default: break;
            }
        }
    }
    // With no freeze active this frame, the capture is dropped, so the next freeze captures
    // afresh.
    if (!freezing) state.frozen.reset();
    state.drawn = v;
    state.has_drawn = true;
    // The flags are reset from the element every frame, before derive may change them.
    state.flags = element->image_flags;
    state.hidden = (element->image_flags & kImageHidden) != 0 || state.failure_hidden;
    // derive runs last, so it sees the final drawn values and the hidden state.
    if (kind && kind->derive) kind->derive(element, state, bitmaps);
}

}  // namespace gaugehost
