// The host's models: what the simulator itself computes from its own
// variables while time passes (engines spooling, the electrical system).
// They belong to the host, not to the modules; the gauges only see their
// variables.
//
// Contract:
// - Models run only while host time advances (advance_host_time, used by
//   Host::advance), and only those the host's options choose: a live
//   simulator computes engines, electrics, gear and flaps itself: in tests that play a flight and in the players and
//   windows that show one. Loading, placing, frames of `probe` and
//   `render`, clicks and key-event effects run none and leave the clock
//   alone.
// - A model reads and writes host variables only and keeps no state of its
//   own, so a state file or a --set gives it everything it works from.
// - Each runs once per step of at most kModelStep seconds (limits::kModelStep), in table order,
//   before the clock (token 604) moves on by the step.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/variables.h"

namespace gaugehost {

struct HostModel {
    const char* name;
    // Moves the model's variables on by `seconds` (0 < seconds <=
    // limits::kModelStep).
    void (*step)(VariableStore& variables, double seconds);
};

// Every model, in the order they run.
std::span<const HostModel> host_models();

// The models chosen by name, in table order: all of them for none given;
// throws HostError naming an unknown name and the known ones.
std::vector<const HostModel*> choose_models(const std::optional<std::vector<std::string>>& names);

// Runs the models over `seconds` of host time in steps of at most
// limits::kModelStep and moves the simulation clock on by the same, and
// the time of day (token 557) round midnight beside it. Throws HostError
// for a time that is negative, not finite or beyond
// limits::kAdvanceSeconds.
void advance_host_time(VariableStore& variables, double seconds, const std::vector<const HostModel*>& models);

}  // namespace gaugehost
