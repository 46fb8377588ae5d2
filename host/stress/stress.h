// One gauge driven hard in this process: what `gaugehost validate --stress`
// runs in each child it starts. Random, extreme and non-finite values for
// every token the gauge reads, every mouse area pressed, held and dragged
// at its corners, centre and beyond, service codes in odd orders, kill and
// reinstall, two instances at once, every failure key and every platform
// fault. What the child finds itself is logged; a crash, a hang or a
// sanitizer report ends the process, and the parent names it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gaugehost {

// What findings are called, in the text report and the JSON document.
namespace stress_finding {
inline constexpr const char* kCrash = "crash";          // a signal ended the gauge's process
inline constexpr const char* kHang = "hang";            // no end within the time limit
inline constexpr const char* kMemory = "memory";        // past the memory limit
inline constexpr const char* kSanitizer = "sanitizer";  // AddressSanitizer or UndefinedBehaviorSanitizer
inline constexpr const char* kLeak = "leak";            // memory or sound objects kept after every kill
inline constexpr const char* kNaN = "nan";              // a value callback gave a needle NaN
inline constexpr const char* kKeyEvent = "key event";   // an event outside the simulator's range
inline constexpr const char* kOutside = "outside";      // an element drawn beyond its gauge
inline constexpr const char* kExit = "exit";            // the process ended before the run did
inline constexpr const char* kError = "error";          // the host refused the gauge
}  // namespace stress_finding

struct StressPlan {
    uint64_t seed = 0;   // the run's; each gauge draws from its own (gauge_seed)
    long frames = 2000;  // frames of values over the phases
};

// Where a run reports, as it goes.
class StressLog {
public:
    virtual ~StressLog() = default;
    // Before each step, so that whoever watches knows where a crash or hang
    // happened.
    virtual void step(const std::string& what) = 0;
    // A fault, at the step last logged (`step` empty) or at the one named.
    virtual void finding(const std::string& what, const std::string& detail, const std::string& step) = 0;
};

// A gauge's own seed: the same for one gauge of one module whichever other
// gauges run beside it, so `--seed` with `--gauge` replays it exactly.
uint64_t gauge_seed(uint64_t seed, const std::string& module_name, const std::string& gauge_name);

// Loads the module and drives gauge `index` of its table through every
// phase. Throws HostError when the module cannot be loaded.
void stress_gauge(const std::string& module_path, size_t index, const StressPlan& plan, StressLog& log);

}  // namespace gaugehost
