// The helpers that run the gaugehost command in-process.
#include "cli_support.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"

namespace test_support {

CliResult run_gaugehost(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    CliResult result;
    result.status = gaugehost::run_cli(arguments, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

CliResult probe(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"probe", "--module", TERVALIN_GAU};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return run_gaugehost(all);
}

nlohmann::json probe_document(const std::vector<std::string>& arguments) {
    const CliResult result = probe(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.status == 0 ? result.json() : nlohmann::json::object();
}

}  // namespace test_support
