// Running the gaugehost command in the test's own process, as users run it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support.h"

namespace test_support {

struct CliResult {
    int status = 0;
    std::string out;
    std::string err;
    nlohmann::json json() const { return nlohmann::json::parse(out); }
};

// Runs `gaugehost ARGS...` in this process.
CliResult run_gaugehost(const std::vector<std::string>& arguments);

// Runs the gaugehost program in a process of its own, for commands that
// start processes of their own (validate --stress).
CliResult run_gaugehost_process(const std::vector<std::string>& arguments);

// Runs `gaugehost probe --module <Tervalin.gau> ARGS...`.
CliResult probe(const std::vector<std::string>& arguments);
// The same, for its document: a failed run fails the test and gives an
// empty object.
nlohmann::json probe_document(const std::vector<std::string>& arguments);

}  // namespace test_support
