/*
 * Keeps one on/off flag per Fault, which tests set by name through the C calls and platform code
 * reads through fault_active. Each name in kNames is at the same index as its enum value. The
 * flags are a function-local static that starts all off and stays as set until it is changed or
 * cleared.
 */
#include "faults.h"

#include <array>
#include <cstring>
#include <string>

#include "gauge_platform/platform.h"

namespace gauge_platform {
namespace {

// The order must follow the Fault enum, since the index links a name to its fault.
constexpr std::array<const char*, size_t(Fault::Count)> kNames = {
    "executable", "device", "cooperative", "resource", "buffer", "lock", "unlock", "play", "memory"};

std::array<bool, size_t(Fault::Count)>& failing() {
    static std::array<bool, size_t(Fault::Count)> state{};
    return state;
}

}  // namespace

bool fault_active(Fault fault) {
    return failing()[size_t(fault)];
}

}  // namespace gauge_platform

using namespace gauge_platform;

extern "C" {

// On a known name, any non-zero on turns the fault on and 0 turns it off; the call returns 1. On
// null or an unknown name it returns 0.
int32_t platform_set_fault(const char* operation, int32_t on) {
    if (!operation) return 0;
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (std::strcmp(kNames[i], operation) == 0) {
            failing()[i] = on != 0;
            return 1;
        }
    }
    return 0;
}

void platform_clear_faults(void) {
    failing().fill(false);
}

const char* platform_fault_names(void) {
    // Built once, each name ending in NUL; c_str's final NUL ends the list with a double NUL.
    static const std::string list = [] {
        std::string s;
        for (const char* name : kNames) {
            s += name;
            s += '\0';
        }
        return s;
    }();
    return list.c_str();
}

}  // extern "C"
