// Child processes with a time and a memory limit, several at once: each
// reports on a pipe of its own (its descriptor 3) and writes whatever else
// it has to say (a sanitizer's report) on its standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gaugehost {

struct ChildLimits {
    double seconds = 60;                    // wall-clock time, from its start
    uint64_t memory_bytes = 2048ull << 20;  // resident memory of it and its own children
};

struct ChildEnd {
    enum class How { Exited, Signalled, TimedOut, OverMemory, NotStarted } how = How::Exited;
    int code = 0;  // the exit status or the signal
    double seconds = 0;
    uint64_t peak_memory = 0;  // bytes resident at most, as last seen
};

// What the children say, as it comes, and how each ended.
class ChildListener {
public:
    virtual ~ChildListener() = default;
    // A line the child wrote on descriptor 3, without its newline. Lines
    // come in order, before the diagnostics that followed them.
    virtual void line(size_t index, const std::string& text) = 0;
    // What it wrote on its standard output and error (a sanitizer's
    // report), as it came, up to kDiagnosticBytes.
    virtual void diagnostics(size_t index, const std::string& text) = 0;
    virtual void ended(size_t index, const ChildEnd& end) = 0;
};

inline constexpr size_t kDiagnosticBytes = 256u << 10;
// A line longer than this is cut there.
inline constexpr size_t kLineBytes = 64u << 10;

// Runs each argument list (argv[0] the program to run) in a process of
// its own, at most `jobs` at once, with this process's environment and
// the NAME=VALUE entries of `environment` in place of any of their names.
// Memory is watched from here, not limited by the kernel in the child, so
// AddressSanitizer's shadow memory in a sanitizer build does not count
// against it; a build without a sanitizer also caps the child's address
// space at four times the limit, against a burst between two looks.
void run_children(const std::vector<std::vector<std::string>>& runs, int jobs, const ChildLimits& limits,
                  const std::vector<std::string>& environment, ChildListener& listener);

}  // namespace gaugehost
