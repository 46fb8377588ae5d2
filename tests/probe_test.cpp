// `gaugehost probe` and `gaugehost list`, as their users run them.
#include <gtest/gtest.h>

#include "cli_support.h"

using test_support::run_gaugehost;

namespace {

const std::string kSample = std::string(TEST_MODULES) + "/sample.gau";

// Builds a probe command line that always loads the sample module first and then appends the
// caller's arguments unchanged. Probe applies its actions in the order given, so the order of the
// arguments passed here matters. Example: sample({"--place", "X"}) runs probe --module <kSample>
// --place X.
test_support::CliResult sample(std::vector<std::string> arguments) {
    std::vector<std::string> all{"probe", "--module", kSample};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return run_gaugehost(all);
}

}  // namespace

TEST(Probe, DocumentOfAPlacedGauge) {
    // Places one needle instance and sets token 61 to 45. No --frames is given, so the single
    // closing frame is what the document reports.
    auto result = sample({"--place", "Sample_Needle", "--set", "61=45"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto doc = result.json();
    ASSERT_EQ(doc["instances"].size(), 1u);
    const auto& instance = doc["instances"][0];
    EXPECT_EQ(instance["gauge"], "Sample_Needle");
    EXPECT_TRUE(instance["param"].is_null());
    EXPECT_TRUE(instance["size"].is_null());  // the sample has no bitmaps
    const auto& elements = instance["elements"];
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0]["kind"], "StaticImage");
    // Element indexes in the document start at 0. Element 1 reports the token it reads and the
    // value set, and its angle is compared with a tolerance because it is a computed double.
    EXPECT_EQ(elements[1]["index"], 2);
    EXPECT_EQ(elements[1]["kind"], "Needle");
    EXPECT_EQ(elements[1]["tokens"]["value"], 61);
    EXPECT_EQ(elements[1]["value"], 45.0);
    EXPECT_NEAR(elements[1]["angle"].get<double>(), 45.0, 1e-9);
    EXPECT_EQ(elements[1]["flags"], 0x4083);
    EXPECT_EQ(elements[2]["kind"], "Icon");
    EXPECT_TRUE(elements[2]["image"].is_null());
    const auto& areas = instance["mouse_areas"];
    // Eight mouse areas come back, starting with "parent" and ending with "end". Only area 2 has
    // its box, flags and event checked.
    ASSERT_EQ(areas.size(), 8u);
    EXPECT_EQ(areas[0]["kind"], "parent");
    EXPECT_EQ(areas[0]["help"], 43783);
    EXPECT_EQ(areas[2]["box"], (nlohmann::json{0, 0, 25, 50}));
    EXPECT_EQ(areas[2]["flags"], 0x20200000);
    EXPECT_EQ(areas[2]["event"], 65884);
    EXPECT_EQ(areas[7]["kind"], "end");
    // Nothing was clicked or toggled, so these keys are present as empty arrays rather than
    // missing.
    EXPECT_EQ(doc["events"], nlohmann::json::array());
    EXPECT_EQ(doc["window_toggles"], nlohmann::json::array());
    EXPECT_EQ(doc["sounds"], nlohmann::json::array());
}

TEST(Probe, ActionsApplyInOrderWithOneFrameAtTheEnd) {
    // The integer-form status word 276 takes its code; the lamp shows.
    auto doc = sample({"--place", "Sample_Needle", "--set", "276=1", "--set", "61=nan"}).json();
    EXPECT_EQ(doc["instances"][0]["elements"][2]["image"], 0);
    EXPECT_TRUE(doc["instances"][0]["elements"][1]["angle"].is_null());
    // A failure zeroes the needle; clearing it before the frame does not.
    doc = sample({"--place", "Sample_Needle", "--set", "61=0x1E", "--fail", "3"}).json();
    // The hex form 0x1E is accepted as a number, but failure 3 still brings the reported value to
    // 0.
    EXPECT_EQ(doc["instances"][0]["elements"][1]["value"], 0.0);
    doc = sample({"--place", "Sample_Needle", "--set", "61=30", "--fail", "3", "--frames", "1", "--clear", "3"}).json();
    EXPECT_EQ(doc["instances"][0]["elements"][1]["value"], 30.0);
    // Without a frame after a --set, the last frame still runs; with one, no extra frame.
    doc = sample({"--place", "Sample_Needle", "--frames", "1", "--set", "61=7"}).json();
    // The only --frames comes before the --set, so the closing frame still runs and shows 7.
    EXPECT_EQ(doc["instances"][0]["elements"][1]["value"], 7.0);
    doc =
        sample({"--place", "Sample_Needle", "--set", "61=7", "--frames", "0", "--set", "61=9", "--frames", "0"}).json();
    // The command ends with --frames 0, so no closing frame is added and zero frames draw nothing.
    // The test therefore accepts either null or 0.0, but not 9.
    EXPECT_TRUE(doc["instances"][0]["elements"][1]["value"].is_null() ||
                doc["instances"][0]["elements"][1]["value"] == 0.0);
}

TEST(Probe, ClicksHoldsAndDragsSendTheirEvents) {
    auto doc = sample({"--place",
                       "Sample_Needle",
                       "--place",
                       "Sample_Needle:x",
                       "--click",
                       "0:30,160",
                       "--hold",
                       "1:160,160,2",
                       "--drag",
                       "0:10,160",
                       "--drag",
                       "0:160,160"})
                   .json();
    const auto& events = doc["events"];
    // The events are dumped on failure so that a wrong count shows what was actually sent.
    ASSERT_EQ(events.size(), 4u) << events.dump();
    EXPECT_EQ(events[0], (nlohmann::json{{"id", 65883}, {"value", 0}}));  // sent by the host itself
    // Events sent by a gauge carry an "instance" key, while the host's own event at index 0 has
    // none.
    EXPECT_EQ(events[1], (nlohmann::json{{"id", 66000}, {"value", 1}, {"instance", 1}}));
    EXPECT_EQ(events[2], (nlohmann::json{{"id", 66000}, {"value", 2}, {"instance", 1}}));
    EXPECT_EQ(events[3], (nlohmann::json{{"id", 66000}, {"value", 2}, {"instance", 1}}));
    // Drags reach no area here: none takes them.
    EXPECT_EQ(doc["window_toggles"], (nlohmann::json::array({{{"window", 50}, {"instance", 1}}})));
    EXPECT_EQ(doc["instances"][1]["param"], "x");
}

TEST(Probe, NoEffectsRecordsTheEventsButAppliesNone) {
    // The panel-lights switch sends its toggle; only with effects does the
    // next frame show the light on.
    struct Case {
        std::vector<std::string> flag;
        int drawn;
    };
    // The default run expects drawn bitmap 52 and the --no-effects run expects 51. The events are
    // expected to match in both.
    for (const Case& c : {Case{{}, 52}, Case{{"--no-effects"}, 51}}) {
        std::vector<std::string> arguments{"--place", "Panel_Lights_Switch", "--set", "10=0", "--click", "0:10,10"};
        arguments.insert(arguments.end(), c.flag.begin(), c.flag.end());
        // Uses test_support::probe instead of sample, so the sample module is not prepended to
        // these arguments.
        const auto doc = test_support::probe(arguments).json();
        EXPECT_EQ(doc["events"], nlohmann::json::array({{{"id", 65750}, {"value", 0}, {"instance", 0}}}));
        EXPECT_EQ(doc["instances"][0]["elements"][1]["drawn_bitmap"], c.drawn) << c.flag.size();
    }
    // A toggle through the service is still listed.
    const auto doc = sample({"--no-effects", "--place", "Sample_Needle:x"}).json();
    EXPECT_EQ(doc["window_toggles"], (nlohmann::json::array({{{"window", 50}, {"instance", 0}}})));
    // The render command's help also has to mention --no-effects.
    EXPECT_NE(run_gaugehost({"render", "--help"}).out.find("--no-effects"), std::string::npos);
}

TEST(Probe, BadArgumentsGiveOneLineNamingTheArgument) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Every bad argument must give exit status 2, exactly one stderr line prefixed "gaugehost: "
    // that echoes the argument, and no stdout.
    for (const Case& c : {
             Case{{"--place", "Sample_Needle", "--set", "61"}, "--set 61: expected TOKEN=VALUE"},
             Case{{"--place", "Sample_Needle", "--set", "61=fast"}, "--set 61=fast: 'fast' is not a number"},
             Case{{"--place", "Sample_Needle", "--click", "3:1,1"}, "--click 3:1,1: no instance 3 (1 placed)"},
             Case{{"--place", "Sample_Needle", "--hold", "0:1,1"}, "--hold 0:1,1: expected I:X,Y,N"},
             Case{{"--place", "Sample_Needle", "--frames", "-1"}, "--frames -1: not a frame count"},
             Case{{"--place", "Nope"}, "unknown gauge 'Nope'; the modules offer: Sample_Needle"},
         }) {
        auto result = sample(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "gaugehost: " + c.message + "\n");
        EXPECT_TRUE(result.out.empty());
    }
    // A missing module file also exits 2 and names the path.
    auto missing = run_gaugehost({"probe", "--module", "/no/such.gau", "--place", "A"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "gaugehost: /no/such.gau: no such module file\n");
    auto unknown_option = run_gaugehost({"probe", "--bogus"});
    EXPECT_EQ(unknown_option.status, 2);
    // For an unknown option only the single-line shape of the message is checked, not its text.
    EXPECT_EQ(std::count(unknown_option.err.begin(), unknown_option.err.end(), '\n'), 1);
}

TEST(List, PrintsTheGaugeTableAndVersionBlock) {
    // The list command takes the module path positionally rather than through --module.
    auto result = run_gaugehost({"list", kSample});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("1 gauges"), std::string::npos);
    // The column spacing is matched exactly, so changing the table layout breaks this check.
    EXPECT_NE(result.out.find("0      Sample_Needle                   50"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("ProductName      Tervalin Instruments"), std::string::npos) << result.out;
    // Help exits 0 and has to mention --hold.
    auto help = run_gaugehost({"probe", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--hold"), std::string::npos);
}
