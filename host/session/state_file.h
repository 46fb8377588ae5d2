// State files: the aircraft's state as "token=value" lines, set before the
// gauges are installed, as the simulator has its variables before a panel
// window connects.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gaugehost {

// '#' or ';' starts a comment. Tokens and values follow --set's rules.
// Throws HostError "FILE:LINE: ..." on a malformed line.
std::vector<std::pair<int32_t, double>> parse_state(const std::string& text, const std::string& path);
std::vector<std::pair<int32_t, double>> read_state_file(const std::string& path);

}  // namespace gaugehost
