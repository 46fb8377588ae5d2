// A trace: one JSON line per frame of a running panel, for whoever plays
// or shows it (`play`, a window, a web server).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/host.h"

namespace gaugehost {

struct TraceFrame {
    size_t frame = 0;
    double time = 0;                // the flight or session time
    std::vector<size_t> instances;  // the instances traced, in order
    const HostActivity* activity;   // what happened in the frame
    bool windows = false;           // list the panel windows and their state
    // The host variables a live source set in the frame, token and value;
    // none without a live source.
    std::optional<std::span<const std::pair<VariableToken, double>>> variables;
};

// The frame's line, without its newline: time, both clocks, each traced
// instance's elements as probe prints them, the frame's events, window
// toggles and sounds, (for a panel) the windows, and (beside a live
// source) the variables it set, {"TOKEN": value}. Text that is not
// UTF-8 is written with U+FFFD in place of each invalid byte.
std::string trace_line(const Host& host, const TraceFrame& frame);

}  // namespace gaugehost
