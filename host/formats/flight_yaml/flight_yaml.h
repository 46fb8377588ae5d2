// Flight files: the timeline of flight.h in YAML (the format is told in
// the README, "Flights"), read with every error naming the file, line and
// field, and written back from a recording so that a session replays.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session/flight.h"

namespace gaugehost {

// Throws HostError "FILE:LINE: FIELD: why" on anything malformed: YAML
// syntax, an unknown or repeated key, a value of the wrong kind or out of
// its range.
Flight parse_flight(const std::string& text, const std::string& path);
Flight read_flight_file(const std::string& path);

// A recording as a flight file that replays it.
std::string write_flight(const Recording& recording);

}  // namespace gaugehost
