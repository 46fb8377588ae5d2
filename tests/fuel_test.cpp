// The fuel dial and the five tank lamps through the built module: each
// lamp's threshold in litres from the host's level and capacity, the tip
// tanks an aircraft may not have, and the dial's needle on its marks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli_support.h"

using nlohmann::json;
constexpr auto run = test_support::probe_document;

namespace {

using Args = std::vector<std::string>;

Args sets(const std::vector<std::string>& assignments) {
    Args args;
    for (const std::string& a : assignments) {
        args.push_back("--set");
        args.push_back(a);
    }
    return args;
}

}  // namespace

TEST(TankLamps, LightAtTheirThresholdInLitres) {
    struct Case {
        const char* gauge;
        std::vector<std::string> state;
        json image;  // the lamp icon's image; null while hidden
    };
    const Case cases[] = {
        // A 400-gallon centre tank lights at 250 litres or less.
        {"Tank_Warning_Light_Center", {"290=400", "289=1385173"}, 1},  // 249.99993 litres
        {"Tank_Warning_Light_Center", {"290=400", "289=1385174"}, 0},  // 250.00011 litres
        {"Tank_Warning_Light_Center", {"290=400", "289=1107296"}, 1},
        // Main tanks light at a litre or less.
        {"Tank_Warning_Light_Left_Main", {"292=100", "291=22162"}, 1},  // 0.99997 litres
        {"Tank_Warning_Light_Left_Main", {"292=100", "291=22163"}, 0},  // 1.00001 litres
        {"Tank_Warning_Light_Left_Main", {"292=100", "291=0"}, 1},
        {"Tank_Warning_Light_Right_Main", {"298=100", "297=8388608"}, 0},
        // A main tank of no capacity holds nothing: lit.
        {"Tank_Warning_Light_Right_Main", {"298=0", "297=8388608"}, 1},
        // A tip tank the aircraft does not have stays dark, one it has lights when empty.
        {"Tank_Warning_Light_Left_Tip", {"296=0", "295=0"}, 0},
        {"Tank_Warning_Light_Left_Tip", {"296=50", "295=0"}, 1},
        {"Tank_Warning_Light_Right_Tip", {"302=-1", "301=0"}, 0},
        {"Tank_Warning_Light_Right_Tip", {"302=50", "301=4194304"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " " + c.state[0] + " " + c.state[1]);
        Args args = {"--place", c.gauge};
        for (const std::string& a : sets(c.state)) args.push_back(a);
        const json doc = run(args);
        const json& lamp = doc["instances"][0]["elements"][1];
        EXPECT_EQ(lamp["image"], c.image);
        EXPECT_EQ(lamp["hidden"], false);
        // Without electrical power the lamp is hidden, lit or not.
        args.insert(args.end(), {"--fail", "20"});
        EXPECT_EQ(run(args)["instances"][0]["elements"][1]["hidden"], true);
    }
}

TEST(FuelQuantity, NeedleOnItsMarksAndAtZeroWithoutPower) {
    // The direction from the pivot (150, 150) to a calibration point,
    // degrees clockwise from straight up.
    auto toward = [](double x, double y) {
        double a = std::atan2(x - 150, 150 - y) * 180 / M_PI;
        return a < 0 ? a + 360 : a;
    };
    struct Case {
        const char* level;
        double angle;
    };
    const Case cases[] = {
        {"0", toward(45, 212)},  // the 0 mark
        {"4026532.8", 0},        // 48 percent straight up, on the 6
        {"8388610", toward(259, 206)},
        {"-1", toward(59, 229)},  // ten degrees short of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const json needle =
            run({"--place", "Fuel_Quantity", "--set", std::string("289=") + c.level})["instances"][0]["elements"][1];
        EXPECT_NEAR(needle["angle"].get<double>(), c.angle, 1e-6);
        EXPECT_EQ(needle["tokens"]["value"], 289);
    }
    const json failed =
        run({"--place", "Fuel_Quantity", "--set", "289=8388608", "--fail", "20"})["instances"][0]["elements"][1];
    EXPECT_EQ(failed["value"], 0.0);
    EXPECT_NEAR(failed["angle"].get<double>(), toward(45, 212), 1e-6);
}
