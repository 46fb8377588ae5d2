// Flight files: the timeline of flight.h in YAML (the format is told in
// the README, "Flights"), read with every error naming the file, line and
// field, and written back from a recording so that a session replays.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flight.h"

namespace gaugehost {

// Throws HostError "FILE:LINE: FIELD: why" on anything malformed: YAML
// syntax, an unknown or repeated key, a value of the wrong kind or out of
// its range.
Flight parse_flight(const std::string& text, const std::string& path);
Flight read_flight_file(const std::string& path);

// A probe session as a recording: its placements and actions, each at
// the frame it came before, its frames taking no host time.
struct Scenario;
Recording record_scenario(const Scenario& scenario);

// A recording as a flight file that replays it.
std::string write_flight(const Recording& recording);

// Gauges as placed, instance i at index i: "Module!Gauge" or "Gauge", and
// the parameter string.
using PlacedNames = std::vector<std::pair<std::string, std::optional<std::string>>>;
// Fills each step's (and each check's) instance from what it names: an
// instance number, the one instance of a gauge name, or NAME:PARAMETERS.
// Throws HostError naming the file, line and field.
void resolve_gauges(Flight& flight, const PlacedNames& placed);
void resolve_gauge(const Flight& flight, GaugeRef& ref, const PlacedNames& placed);
// Fills the identifier of each window a step opens or closes and of each
// window of the view: a number, a standard name (RADIO_STACK_PANEL) or a
// title or section of the panel's.
struct PanelConfig;
void resolve_windows(Flight& flight, const PanelConfig* panel);

}  // namespace gaugehost
