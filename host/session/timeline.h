// The arithmetic of a timeline of host time, shared by flights and the
// actions that last over an interval.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gaugehost {

// Times a step or a frame lands on are compared with this much slack, so
// that a step written at 1.1 s plays on frame 1.1 x 18 = 19.8 -> 20 and
// one at 0.5 s on frame 9, whatever the last bit of the division says.
inline constexpr double kTimeSlack = 1e-9;

// The time of frame i, computed afresh (never summed), so a recording's
// times replay to the same frames.
inline double frame_time(size_t frame, double rate) {
    return double(frame) / rate;
}

// The first frame at or after a time (a step due then plays on it).
inline size_t frame_at(double seconds, double rate) {
    if (!(seconds > 0)) return 0;
    return size_t(std::ceil(seconds * rate - kTimeSlack * rate));
}

// The fraction of an interval done at time t, 0 to 1 (1 for an empty one).
inline double interval_fraction(double start, double over, double t) {
    if (!(over > 0)) return 1;
    return std::clamp((t - start) / over, 0.0, 1.0);
}

// A ramp's value at time t: `from` at `start`, `to` at start + over,
// linear between, held at `to` after.
inline double ramp_value(double from, double to, double start, double over, double t) {
    const double f = interval_fraction(start, over, t);
    if (f >= 1) return to;
    const double span = to - from;
    // Ends far apart (-1e308 to 1e308) are weighed apart rather than
    // subtracted, which would overflow.
    return std::isinf(span) && std::isfinite(from) && std::isfinite(to) ? from * (1 - f) + to * f : from + span * f;
}

// A coordinate along a drag from `from` to `to`, `f` of the way: reckoned
// in doubles, as the ends may lie a whole int's range apart.
inline int drag_point(int from, int to, double f) {
    return int(std::lround(double(from) + (double(to) - double(from)) * f));
}

}  // namespace gaugehost
