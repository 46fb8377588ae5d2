// The g-meter through the built module: the memories after load, after a
// RAPPEL reset and at the stops, memories shared by two copies, and the
// reset button's area.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli_support.h"

using nlohmann::json;
constexpr auto run = test_support::probe_document;

namespace {

// Chain positions (0-based) of the three needles.
constexpr size_t kMain = 1, kMin = 2, kMax = 3;

// The reset button's centre, on instance 0 and on instance 1.
constexpr const char* kReset0 = "0:27,235";
constexpr const char* kReset1 = "1:27,235";

// Needle directions, degrees clockwise from straight up.
constexpr double kZeroG = 247.52;     // the printed 0, a little below nine o'clock
constexpr double kOneG = 270.01;      // nine o'clock
constexpr double kStopHigh = 112.44;  // +10 g, a little below three o'clock
constexpr double kStopLow = 135.0;    // -5 g, half past four
constexpr double kAngleTolerance = 0.01;

// One frame at each value; "reset" clicks the button, "miss" the dial.
std::vector<std::string> frames_at(std::initializer_list<const char*> steps) {
    std::vector<std::string> args{"--place", "Accelerometer"};
    for (const std::string step : steps) {
        if (step == "reset")
            args.insert(args.end(), {"--click", kReset0});
        else if (step == "miss")
            args.insert(args.end(), {"--click", "0:130,60"});
        else
            args.insert(args.end(), {"--set", "351=" + step, "--frames", "1"});
    }
    return args;
}

}  // namespace

TEST(Accelerometer, MemoriesFollowTheirNeedlesAndTheReset) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        double main, min, max;
    };
    const Case cases[] = {
        // A large excursion first: the load that follows starts from 0 again.
        {"excursion beyond +10 g", frames_at({"7000"}), 7000, 0, 7000},
        {"just after load at 1 g", frames_at({"624"}), 624, 0, 624},
        {"reset at 1 g, then 4 g and -1 g", frames_at({"624", "reset", "2496", "-624"}), -624, -624, 2496},
        {"reset at 1 g after 11.2 g", frames_at({"7000", "624", "reset"}), 624, 624, 624},
        {"below the -5 g stop", frames_at({"-4000"}), -4000, -4000, 0},
        {"a value that does not compare", frames_at({"624", "-624", "nan"}), NAN, -624, 624},
        {"a click on the dial", frames_at({"2496", "miss", "624"}), 624, 0, 2496},
        // Taken as the memories, it would freeze them for good.
        {"a reset while the value does not compare", frames_at({"2496", "nan", "reset", "624"}), 624, 0, 2496},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json e = run(c.args)["instances"][0]["elements"];
        if (std::isnan(c.main))
            EXPECT_TRUE(e[kMain]["angle"].is_null());
        else
            EXPECT_EQ(e[kMain]["value"].get<double>(), c.main);
        EXPECT_EQ(e[kMin]["value"].get<double>(), c.min);
        EXPECT_EQ(e[kMax]["value"].get<double>(), c.max);
    }
}

TEST(Accelerometer, NeedlesRestAtTheStops) {
    struct Case {
        std::vector<std::string> args;
        double main, min, max;
    };
    const Case cases[] = {
        {frames_at({"624"}), kOneG, kZeroG, kOneG},
        {frames_at({"7000"}), kStopHigh, kZeroG, kStopHigh},
        {frames_at({"6240"}), kStopHigh, kZeroG, kStopHigh},
        {frames_at({"-4000"}), kStopLow, kStopLow, kZeroG},
        {frames_at({"-3120"}), kStopLow, kStopLow, kZeroG},
        {frames_at({"7000", "624", "reset"}), kOneG, kOneG, kOneG},
    };
    for (const Case& c : cases) {
        const json e = run(c.args)["instances"][0]["elements"];
        SCOPED_TRACE(e[kMain]["value"].dump());
        EXPECT_NEAR(e[kMain]["angle"].get<double>(), c.main, kAngleTolerance);
        EXPECT_NEAR(e[kMin]["angle"].get<double>(), c.min, kAngleTolerance);
        EXPECT_NEAR(e[kMax]["angle"].get<double>(), c.max, kAngleTolerance);
    }
}

TEST(Accelerometer, TwoCopiesShareTheMemories) {
    // Both copies saw 4 g; a reset on either at 1 g moves the memory needles
    // of both.
    for (const char* reset : {kReset0, kReset1}) {
        SCOPED_TRACE(reset);
        const json doc = run({"--place",
                              "Accelerometer",
                              "--place",
                              "Accelerometer",
                              "--set",
                              "351=2496",
                              "--frames",
                              "1",
                              "--set",
                              "351=624",
                              "--click",
                              reset,
                              "--frames",
                              "1"});
        for (const json& instance : doc["instances"]) {
            EXPECT_EQ(instance["elements"][kMin]["value"].get<double>(), 624);
            EXPECT_EQ(instance["elements"][kMax]["value"].get<double>(), 624);
        }
    }
    // An excursion seen by the first copy shows on the second in the same
    // frame.
    const json doc = run({"--place", "Accelerometer", "--place", "Accelerometer", "--set", "351=-1248"});
    EXPECT_EQ(doc["instances"][1]["elements"][kMin]["value"].get<double>(), -1248);
}

TEST(Accelerometer, HeldButtonResetsAndSendsNothing) {
    const json doc = run({"--place",
                          "Accelerometer",
                          "--set",
                          "351=3000",
                          "--frames",
                          "1",
                          "--set",
                          "351=-100",
                          "--hold",
                          std::string(kReset0) + ",3",
                          "--set",
                          "351=200"});
    const json& e = doc["instances"][0]["elements"];
    EXPECT_EQ(e[kMin]["value"].get<double>(), -100);
    EXPECT_EQ(e[kMax]["value"].get<double>(), 200);
    EXPECT_TRUE(doc["events"].empty());
    // The button is its own group, pushed with repeats.
    const json& areas = doc["instances"][0]["mouse_areas"];
    ASSERT_EQ(areas.size(), 6u);
    EXPECT_EQ(areas[0]["help"], 42268);
    EXPECT_EQ(areas[1]["help"], 42279);
    EXPECT_EQ(areas[2]["cursor"], 5);
    EXPECT_EQ(areas[2]["flags"], 0x20200000);
}
