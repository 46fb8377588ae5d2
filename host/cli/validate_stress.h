// `gaugehost validate --stress`: every gauge of the modules in a child
// process of its own, and the two hidden modes those children run in.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace gaugehost {

struct StressOptions {
    std::vector<std::string> modules;
    bool json = false;
    std::optional<uint64_t> seed;  // a random one, printed, when not given
    long frames = 2000;
    std::vector<std::string> gauges;  // NAME or MODULE!NAME each; none for every gauge
    int jobs = 1;
    double timeout = 60;
    long memory_mib = 2048;
};

// The parent: lists each module's gauges (and their load-time checks) in a
// child, stresses each gauge in a child, prints the report. Exit status 1
// on any finding, 0 when clean.
int validate_stress(const StressOptions& options, std::ostream& out, std::ostream& err);

// The children, reporting on descriptor 3: a module's gauge table and
// load-time findings; one gauge's stress run.
int stress_list_child(const std::string& module);
int stress_gauge_child(const std::string& module, size_t index, uint64_t seed, long frames);

}  // namespace gaugehost
