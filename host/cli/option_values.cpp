/*
 * Checks raw option strings and throws a HostError that names the option. given() runs
 * refuse_empty first, so an option given with an empty value throws instead of reading as absent.
 */
#include "cli/option_values.h"

#include <CLI/CLI.hpp>

#include "base/error.h"
#include "base/text.h"

namespace gaugehost {

LightingMode lighting_option(const std::string& text) {
    const auto mode = lighting_mode(text);
    // The quoted text is clipped to 40 characters.
    if (!mode) throw HostError("--lighting " + clipped(text, 40) + ": expected day, night or auto");
    return *mode;
}

void refuse_empty(const CLI::Option* option, const std::string& value, const char* what) {
    if (option->count() && value.empty()) throw HostError(option->get_name() + " '': expected " + what);
}

std::optional<std::string> given(const CLI::Option* option, const std::string& value, const char* what) {
    refuse_empty(option, value, what);
    if (!option->count()) return std::nullopt;
    return value;
}

}  // namespace gaugehost
