// Option values every command reads alike: a lighting mode, and a file
// option given with nothing in it. Each refusal names the option and what
// was given.
#pragma once

#include <optional>
#include <string>

#include "draw/lighting.h"

namespace CLI {
class Option;
}

namespace gaugehost {

// The mode --lighting names: day, night or auto.
LightingMode lighting_option(const std::string& text);

// An option given with nothing in it is refused ("--state '': expected a
// state file"), not read as absent.
void refuse_empty(const CLI::Option* option, const std::string& value, const char* what);

// The option's value when it was given, refused when empty.
std::optional<std::string> given(const CLI::Option* option, const std::string& value, const char* what);

}  // namespace gaugehost
