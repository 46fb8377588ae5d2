// `gaugehost validate --stress` on a module of gauges with one fault each:
// every fault caught and named, the seed in every report, one gauge
// replayed exactly, and the arguments it refuses.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cli_support.h"
#include "stress/sanitizers.h"

using test_support::run_gaugehost_process;

namespace {

// The tests pick this module's gauges with --gauge; Steady must give no findings, and each of the
// others a known kind of finding.
const std::string kFaults = std::string(TEST_MODULES) + "/stress_faults.gau";
// This module crashes while loading, so its finding belongs to the module rather than to any
// gauge.
const std::string kCrashAtLoad = std::string(TEST_MODULES) + "/crash_at_load.gau";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The findings of one gauge in a --json report.
nlohmann::json findings_of(const nlohmann::json& doc, const std::string& gauge) {
    // Returns the findings of the first gauge entry with that name; a missing gauge records a
    // non-fatal failure and yields an empty array, so the caller's checks still run.
    for (const auto& g : doc["stress"]["gauges"])
        if (g["gauge"] == gauge) return g["findings"];
    ADD_FAILURE() << "no gauge " << gauge << " in the report";
    return nlohmann::json::array();
}

}  // namespace

TEST(Stress, CatchesAndNamesEachFaultyGauge) {
    // Every gauge but the hanging one, which takes its time limit; a memory
    // limit above what a sanitizer build of gaugehost keeps resident by
    // itself (about 300 MiB).
    std::vector<std::string> arguments = {
        "validate", "--stress", kFaults, "--json", "--seed", "11", "--frames", "150", "--jobs", "2", "--memory", "512"};
    // Each gauge gets its own --gauge pair; these eight are what the size check below expects.
    for (const char* gauge :
         {"Steady", "Crashing", "Leaking", "NaN_Needle", "Wild_Event", "Overhanging", "Hungry", "Unreleased_Sound"})
        arguments.insert(arguments.end(), {"--gauge", gauge});
    const auto result = run_gaugehost_process(arguments);
    // Exit status 1 means the run finished with findings; bad arguments give 2 and a run without
    // findings gives 0.
    ASSERT_EQ(result.status, 1) << result.err;
    const auto doc = result.json();
    EXPECT_EQ(doc["stress"]["seed"], 11);
    // Stress findings are listed per gauge under "stress", so the top-level list holds only the
    // load-time checks.
    EXPECT_EQ(doc["findings"], nlohmann::json::array());  // the load-time checks pass
    EXPECT_EQ(doc["stress"]["gauges"].size(), 8u);

    // (gauge, what, part of the detail)
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"Crashing", {"crash", "SIGSEGV (Segmentation fault)"}},
        {"Leaking",
         {"leak", gaugehost::kUnderAddressSanitizer ? "leaking_callback" : "bytes more in use after each life"}},
        {"NaN_Needle", {"nan", "element 2 (Needle): its value callback returned NaN"}},
        {"Wild_Event", {"key event", "event 1 (value 65750) is outside the simulator's key events"}},
        {"Overhanging",
         {"outside", "element 2 (StaticImage) draws from 95, 45 to 105, 55, beyond its gauge's 100 x 100"}},
        {"Hungry", {"memory", "more than 512 MiB resident"}},
        {"Unreleased_Sound",
         {"leak", " sound device(s) and 0 sound buffer(s) still open after every instance was killed"}},
    };
    // A gauge passes if one of its findings has exactly the expected "what" and contains the
    // expected detail text; the Leaking detail depends on whether gaugehost was built with
    // AddressSanitizer, and Hungry's limit is the --memory 512 given above.
    for (const auto& [gauge, finding] : expected) {
        const auto found = findings_of(doc, gauge);
        bool named = false;
        // Every finding, matched or not, must give the step at which it arose, which is what lets
        // a replay be compared.
        for (const auto& f : found) {
            named = named || (f["what"] == finding.first && contains(f["detail"], finding.second));
            EXPECT_TRUE(f["step"].is_string()) << gauge;
        }
        EXPECT_TRUE(named) << gauge << ": " << found.dump();
    }
    // The gauge without a fault must report nothing.
    EXPECT_EQ(findings_of(doc, "Steady"), nlohmann::json::array());
    // The crash happened where the lever was dragged past its slot.
    EXPECT_TRUE(contains(findings_of(doc, "Crashing")[0]["step"], "drag on instance 0, area 1"))
        << findings_of(doc, "Crashing")[0]["step"];

    // One gauge alone, with the report's seed and frames: the same finding
    // at the same step.
    const auto replay = run_gaugehost_process(
        {"validate", "--stress", kFaults, "--json", "--seed", "11", "--frames", "150", "--gauge", "NaN_Needle"});
    // The replay drops --jobs, --memory and the other seven gauges, yet it must give identical
    // NaN_Needle findings, step included, so one gauge's findings don't depend on the other gauges
    // or on the job count.
    ASSERT_EQ(replay.status, 1) << replay.err;
    EXPECT_EQ(findings_of(replay.json(), "NaN_Needle"), findings_of(doc, "NaN_Needle"));
    for (const auto& g : doc["stress"]["gauges"]) {
        if (g["gauge"] != "NaN_Needle") continue;
        // The report's replay command carries the module, gauge, seed and frames, but not --json,
        // --jobs or --memory.
        EXPECT_EQ(g["replay"], "gaugehost validate --stress " + kFaults + " --gauge NaN_Needle --seed 11 --frames 150");
    }
}

TEST(Stress, AHangIsNamedWithWhereItHung) {
    // With --timeout 2 the hanging gauge is cut off after two seconds, and the detail repeats that
    // limit.
    const auto result = run_gaugehost_process({"validate",
                                               "--stress",
                                               kFaults,
                                               "--json",
                                               "--seed",
                                               "3",
                                               "--frames",
                                               "100",
                                               "--gauge",
                                               "Hanging",
                                               "--timeout",
                                               "2"});
    ASSERT_EQ(result.status, 1) << result.err;
    const auto found = findings_of(result.json(), "Hanging");
    ASSERT_EQ(found.size(), 1u) << found.dump();
    EXPECT_EQ(found[0]["what"], "hang");
    EXPECT_EQ(found[0]["detail"], "no end after 2 s");
    // The step names the input it hung on: a frame with every variable set to infinity.
    EXPECT_EQ(found[0]["step"], "frame with every variable inf");
}

TEST(Stress, TextReportGivesTheSeedAndTheReplay) {
    // In the text report a finding is one line of module, gauge, "stress", kind and detail, then
    // "; at" and the step, ending with the seed.
    const auto faulty = run_gaugehost_process(
        {"validate", "--stress", kFaults, "--seed", "5", "--frames", "100", "--gauge", "Wild_Event"});
    EXPECT_EQ(faulty.status, 1) << faulty.err;
    EXPECT_TRUE(contains(faulty.out,
                         kFaults + ": gauge Wild_Event: stress: key event: event 1 (value 65750) is outside the "
                                   "simulator's key events, 65536 to 131071; at "))
        << faulty.out;
    // An indented replay line follows each finding, and a summary line comes at the end.
    EXPECT_TRUE(contains(faulty.out, " (seed 5)\n")) << faulty.out;
    EXPECT_TRUE(contains(
        faulty.out, "  replay: gaugehost validate --stress " + kFaults + " --gauge Wild_Event --seed 5 --frames 100\n"))
        << faulty.out;
    // The summary counts findings, gauges and modules, and repeats the seed and the frame count.
    EXPECT_TRUE(contains(faulty.out, "1 finding in 1 gauge of 1 module; stress: seed 5, 100 frames a gauge, "))
        << faulty.out;

    // A gauge without findings exits 0 and its output opens with the zero-findings summary.
    const auto clean =
        run_gaugehost_process({"validate", "--stress", kFaults, "--seed", "5", "--frames", "100", "--gauge", "Steady"});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_TRUE(clean.out.starts_with("0 findings in 1 gauge of 1 module; stress: seed 5, 100 frames a gauge, "))
        << clean.out;
}

TEST(Stress, AModuleThatCrashesAsItLoadsIsAFinding) {
    // No --gauge is given, but the crash comes while the module loads, before any gauge runs.
    const auto result = run_gaugehost_process({"validate", "--stress", kCrashAtLoad, "--seed", "1"});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_TRUE(contains(result.out, kCrashAtLoad + ": stress: crash: SIGSEGV (Segmentation fault)")) << result.out;
    // For a crash at load, the step is the loading of the module.
    EXPECT_TRUE(contains(result.out, "; at load the module")) << result.out;
}

TEST(Stress, BadArgumentsExitWithTwo) {
    // Each case pairs arguments with a piece of the single error line they must produce.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"validate", kFaults, "--seed", "3"}, "--seed requires --stress"},
        {{"validate", "--stress", kFaults, "--frames", "0"}, "--frames"},
        {{"validate", "--stress", kFaults, "--jobs", "0"}, "--jobs"},
        {{"validate", "--stress", kFaults, "--timeout", "0"}, "--timeout"},
        {{"validate", "--stress", kFaults, "--seed", "many"}, "--seed"},
        {{"validate", "--stress", "/no/such.gau"}, "/no/such.gau: no such module file"},
        {{"validate", "--stress", kFaults, "--gauge", "Nothing"},
         "--gauge: no gauge 'Nothing' in the modules given; they offer: Steady, Crashing,"},
    };
    for (const auto& [arguments, message] : cases) {
        const auto result = run_gaugehost_process(arguments);
        // Argument errors exit 2, which keeps them apart from 1 for findings.
        EXPECT_EQ(result.status, 2) << message << ": " << result.out;
        EXPECT_TRUE(contains(result.err, message)) << result.err;
        // Stderr must hold exactly one line, the message itself.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    // Called in-process by a program that is not gaugehost (this test), it
    // would run that program again for each gauge: refused.
    const auto in_process = test_support::run_gaugehost({"validate", "--stress", kFaults});
    EXPECT_EQ(in_process.status, 2);
    // The refusal names the running program, host_tests, in its message.
    EXPECT_EQ(in_process.err, "gaugehost: --stress runs gaugehost again for each gauge; host_tests is not gaugehost\n");
}
