// The engine and system dials through the built module: their records as
// the host sees them, the engine each placed instance reads, and where each
// needle points at the ends and stops of its scale.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cli_support.h"

using nlohmann::json;
// The alias runs the probe with the given command-line arguments and hands back its JSON document.
constexpr auto run = test_support::probe_document;

namespace {

// Direction from a needle's pivot to a point, degrees clockwise from up.
double toward(double cx, double cy, double x, double y) {
    // Screen y grows downward, so cy - y points up. Passing x first to atan2 measures the angle
    // clockwise from up: a point to the right of the pivot gives atan2(10, 0) = 90, and one
    // straight below gives atan2(0, -10) = 180.
    double a = std::atan2(x - cx, cy - y) * 180.0 / std::numbers::pi;
    // This folds atan2's negative half into 0 ... 360; for example, -90 (straight left) becomes
    // 270.
    return a < 0 ? a + 360.0 : a;
}

// Difference of two directions, -180 ... 180.
double turn(double from, double to) {
    // remainder rounds the quotient to the nearest whole turn, which keeps the result within half
    // a turn. From 350 to 10 gives remainder(-340, 360) = 20, not -340.
    return std::remainder(to - from, 360.0);
}

// The angle the host derives for needle `element` (1-based) of a gauge
// placed alone with one variable set.
double angle(const std::string& gauge, size_t element, int token, double value,
             const std::vector<std::string>& more = {}) {
    // The value goes through std::to_string, so 491.67 is passed as 491.670000, enough precision
    // for the fractional cases below.
    std::vector<std::string> arguments{"--place", gauge, "--set", std::to_string(token) + "=" + std::to_string(value)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const json doc = run(arguments);
    // The element argument is 1-based, while the chain is 0-based; element 1 is the background
    // image.
    const json& a = doc["instances"][0]["elements"][element - 1]["angle"];
    EXPECT_TRUE(a.is_number()) << gauge << " " << value;
    // A missing angle yields NaN rather than throwing, so the caller's near-check fails with the
    // gauge and value in its message.
    return a.is_number() ? a.get<double>() : NAN;
}

// Only Needle elements count, in chain order. Their value tokens are what the engine-selection
// tests compare.
std::vector<int> needle_tokens(const json& instance) {
    std::vector<int> tokens;
    for (const json& e : instance["elements"])
        if (e["kind"] == "Needle") tokens.push_back(e["tokens"]["value"]);
    return tokens;
}

}  // namespace

// For every dial, the first element is a static image with flags 0x4003 and the last is a static
// image with flags 0x3. Each element between them is a needle with flags 0x4083. The gauge has
// exactly one whole-gauge parent area carrying the help id. The size follows the first bitmap:
// 1440 gives 300, 4390 gives 280, and any other gives 200.
TEST(EngineInstruments, RecordsAsTheHostSeesThem) {
    struct Case {
        std::string gauge;
        std::vector<int> bitmaps;
        std::vector<int> tokens;
        int help;
    };
    for (const Case& c : {
             Case{"Engine_N1", {1000, 1010, 1020, 1030}, {624, 624}, 43809},
             Case{"Engine_N2", {1000, 1010, 1020, 1030}, {625, 625}, 43810},
             Case{"Turbine_Temp", {470, 480, 490}, {631}, 43811},
             Case{"Fuel_Flow", {1410, 1420, 1430}, {638}, 43816},
             Case{"Hydraulic_Pressure", {1440, 1450, 1450, 1460}, {734, 732}, 43916},
             Case{"Voltmeter", {4390, 4400, 4410}, {753}, 43787},
         }) {
        const json doc = run({"--place", c.gauge});
        const json& instance = doc["instances"][0];
        const json& elements = instance["elements"];
        ASSERT_EQ(elements.size(), c.bitmaps.size()) << c.gauge;
        for (size_t k = 0; k < elements.size(); ++k) {
            EXPECT_EQ(elements[k]["bitmap"], c.bitmaps[k]) << c.gauge << " element " << k + 1;
            // For example, Engine_N1 has four elements, so k = 1 and k = 2 are needles, while k =
            // 0 and k = 3 are not.
            const bool needle = k > 0 && k + 1 < elements.size();
            EXPECT_EQ(elements[k]["kind"], needle ? "Needle" : "StaticImage") << c.gauge;
            EXPECT_EQ(elements[k]["flags"], k == 0 ? 0x4003 : needle ? 0x4083 : 0x3) << c.gauge;
        }
        EXPECT_EQ(needle_tokens(instance), c.tokens) << c.gauge;
        // One whole-gauge parent with the tooltip, nothing to click.
        const json& areas = instance["mouse_areas"];
        // The parent's box is all zeros, and it has an end_parent and an end, but no clickable
        // child.
        ASSERT_EQ(areas.size(), 3u) << c.gauge;
        EXPECT_EQ(areas[0]["kind"], "parent");
        EXPECT_EQ(areas[0]["box"], (json{0, 0, 0, 0}));
        EXPECT_EQ(areas[0]["help"], c.help) << c.gauge;
        EXPECT_EQ(areas[1]["kind"], "end_parent");
        EXPECT_EQ(areas[2]["kind"], "end");
        // The pictures are packed at their sizes.
        EXPECT_EQ(instance["size"],
                  (c.bitmaps[0] == 1440   ? json{300, 300}
                   : c.bitmaps[0] == 4390 ? json{280, 280}
                                          : json{200, 200}))
            << c.gauge;
    }
    // The list command prints each gauge name padded with spaces to 32 columns, then 100. For
    // example, "Fuel_Flow" is followed by 23 spaces.
    const auto list = test_support::run_gaugehost({"list", TERVALIN_GAU});
    for (const char* gauge : {"Engine_N1", "Engine_N2", "Turbine_Temp", "Fuel_Flow", "Hydraulic_Pressure", "Voltmeter"})
        EXPECT_NE(list.out.find(std::string(gauge) + std::string(32 - std::string(gauge).size(), ' ') + "100"),
                  std::string::npos)
            << gauge << "\n"
            << list.out;
}

// The digit after the colon picks the engine, with no digit meaning engine 1. A trailing comment
// after the digit is ignored. A "#" before the digit, or a number with more than one digit such as
// 12, falls back to engine 1's tokens.
TEST(EngineInstruments, EachPlacedInstanceReadsTheEngineItsParametersName) {
    struct Case {
        std::string place;
        std::vector<int> tokens;
    };
    for (const Case& c : {
             // The two N1 needles, the units sub-dial and the main needle, both read the same
             // token.
             Case{"Engine_N1", {624, 624}},
             Case{"Engine_N1:1", {624, 624}},
             Case{"Engine_N1:2", {643, 643}},
             Case{"Engine_N1:4", {681, 681}},
             Case{"Engine_N2:3", {663, 663}},
             Case{"Engine_N2:3 // left engine 2", {663, 663}},
             Case{"Engine_N2:#3", {625, 625}},
             Case{"Turbine_Temp:2", {650}},
             Case{"Turbine_Temp:3", {669}},
             Case{"Fuel_Flow:2", {657}},
             Case{"Fuel_Flow:4", {695}},
             Case{"Fuel_Flow:12", {638}},
             // No engine callback: the digit means nothing here.
             Case{"Hydraulic_Pressure:2", {734, 732}},
             Case{"Voltmeter:2", {753}},
         }) {
        const json doc = run({"--place", c.place});
        EXPECT_EQ(needle_tokens(doc["instances"][0]), c.tokens) << c.place;
    }

    // Two instances of one gauge on a panel read their own engines, and a
    // second install or a frame's service code moves nothing further.
    const json doc = run({"--place",
                          "Engine_N1:1",
                          "--place",
                          "Engine_N1:2",
                          "--place",
                          "Turbine_Temp:2",
                          "--service",
                          "1:2",
                          "--service",
                          "2:2",
                          "--service",
                          "1:6",
                          "--set",
                          "624=50",
                          "--set",
                          "643=100"});
    // Each instance keeps the engine from its own parameters. Later service codes sent to
    // instances 1 and 2 do not switch them back to engine 1's tokens.
    EXPECT_EQ(needle_tokens(doc["instances"][0]), (std::vector<int>{624, 624}));
    EXPECT_EQ(needle_tokens(doc["instances"][1]), (std::vector<int>{643, 643}));
    EXPECT_EQ(needle_tokens(doc["instances"][2]), (std::vector<int>{650}));
    // Element index 2 is the main needle, at 2.7 degrees per percent: 50 gives 135 and 100 gives
    // 270.
    EXPECT_NEAR(doc["instances"][0]["elements"][2]["angle"].get<double>(), 135.0, 1e-9);  // engine 1 at 50
    EXPECT_NEAR(doc["instances"][1]["elements"][2]["angle"].get<double>(), 270.0, 1e-9);  // engine 2 at 100
}

// The expected directions are taken from pixel points on the dial art, measured from each pivot
// with toward. The comparison goes through turn, so 359.9 and 0.1 count as 0.2 apart.
TEST(EngineInstruments, NeedleAnglesAtTheMarksStopsAndEnds) {
    struct Case {
        std::string gauge;
        size_t element;
        int token;
        double value;
        double expected;  // degrees clockwise from up
    };
    // N1/N2 pivots: fine (63, 63), main (100, 100).
    const double n1_main_110 = toward(100, 100, 30, 64);
    // Turbine, fuel flow: pivot (100, 100).
    const double tt_zero = toward(100, 100, 27, 128), tt_ten = toward(100, 100, 175, 129),
                 tt_stop = toward(100, 100, 157, 157);
    // ff_zero and ff_thirty sit at the ends of the fuel-flow scale. Values beyond either end are
    // held there.
    const double ff_zero = toward(100, 100, 35, 139), ff_thirty = toward(100, 100, 167, 139);
    // Hydraulic: right needle about (236, 150), left about (64, 150).
    const double hr_below = toward(236, 150, 192, 236), hr_zero = toward(236, 150, 184, 227),
                 hr_top = toward(236, 150, 184, 74);
    // The left needle's top and zero points lie on the opposite side of its pivot from the right
    // needle's points. It therefore sweeps the other way.
    const double hl_top = toward(64, 150, 116, 75), hl_zero = toward(64, 150, 117, 228),
                 hl_below = toward(64, 150, 107, 236);
    // Voltmeter: pivot (140, 140).
    const double v_rest = toward(140, 140, 209, 223), v_stop = toward(140, 140, 207, 62);
    // Turbine values from 2291.67 up to 2471.67 run on to tt_stop, and 2800 is held there. Between
    // 15 and 30 the voltmeter turns 12 degrees per volt: 28 gives 180 + 13 × 12 = 336, and 30
    // gives 360, which is 0.
    for (const Case& c : {
             // Each sub-dial needle shows only the units digit, at 36 degrees per unit: 5 gives
             // 180 and 47 gives 7 × 36 = 252. The main needle turns 2.7 degrees per percent, so 5
             // gives 13.5 and N2 at 30 gives 81.
             Case{"Engine_N1", 2, 624, 5, 180.0},  // 5 on the sub-dial: straight down
             Case{"Engine_N1", 3, 624, 5, 13.5},   // a little clockwise of twelve
             Case{"Engine_N1", 3, 624, 100, 270.0},
             Case{"Engine_N1", 3, 624, 110, n1_main_110},
             Case{"Engine_N1", 2, 624, 10, 0.0},  // the units digit is back at 0 every 10
             Case{"Engine_N1", 2, 624, 70, 0.0},
             Case{"Engine_N1", 2, 624, 100, 0.0},
             Case{"Engine_N1", 2, 624, 47, 252.0},
             Case{"Engine_N2", 3, 625, 30, 81.0},
             Case{"Turbine_Temp", 2, 631, 491.67, tt_zero},
             Case{"Turbine_Temp", 2, 631, 2291.67, tt_ten},
             Case{"Turbine_Temp", 2, 631, 2471.67, tt_stop},
             Case{"Turbine_Temp", 2, 631, 2800, tt_stop},
             // Halfway in value is halfway along the clockwise turn of about 222 degrees.
             Case{"Turbine_Temp", 2, 631, 1391.67, tt_zero + std::fmod(tt_ten - tt_zero + 360.0, 360.0) / 2},
             Case{"Fuel_Flow", 2, 638, 0, ff_zero},
             Case{"Fuel_Flow", 2, 638, -500, ff_zero},
             Case{"Fuel_Flow", 2, 638, 1569.7332, 0.0},
             Case{"Fuel_Flow", 2, 638, 3139.4664, ff_thirty},
             Case{"Fuel_Flow", 2, 638, 5000, ff_thirty},
             Case{"Hydraulic_Pressure", 2, 734, 0, hr_zero},
             Case{"Hydraulic_Pressure", 2, 734, 730768.5, hr_top},
             Case{"Hydraulic_Pressure", 2, 734, -2087.91, hr_below},
             // No stops: beyond either end the end segment's rate goes on.
             Case{"Hydraulic_Pressure", 2, 734, -4175.82, hr_below + (hr_below - hr_zero)},
             Case{"Hydraulic_Pressure", 2, 734, 2 * 730768.5, hr_top + turn(hr_zero, hr_top)},
             Case{"Hydraulic_Pressure", 3, 732, 730768.5, hl_top},
             Case{"Hydraulic_Pressure", 3, 732, 0, hl_zero},
             Case{"Hydraulic_Pressure", 3, 732, -2087.91, hl_below},
             Case{"Hydraulic_Pressure", 3, 732, -4175.82, hl_below + (hl_below - hl_zero)},
             Case{"Hydraulic_Pressure", 3, 732, 2 * 730768.5, hl_top - turn(hl_top, hl_zero)},
             Case{"Voltmeter", 2, 753, 0, v_rest},
             Case{"Voltmeter", 2, 753, -5, v_rest},
             Case{"Voltmeter", 2, 753, 15, 180.0},
             Case{"Voltmeter", 2, 753, 28, 336.0},  // just left of twelve
             Case{"Voltmeter", 2, 753, 30, 0.0},
             Case{"Voltmeter", 2, 753, 35, v_stop},
             Case{"Voltmeter", 2, 753, 60, v_stop},
         }) {
        const double got = angle(c.gauge, c.element, c.token, c.value);
        // The error goes through turn, so a result just below 360 still matches an expected 0.
        EXPECT_NEAR(turn(c.expected, got), 0.0, 1e-6)
            << c.gauge << " needle " << c.element << " at " << c.value << ": " << got << " vs " << c.expected;
    }
    // The left hydraulic needle turns anticlockwise as pressure rises.
    EXPECT_LT(turn(angle("Hydraulic_Pressure", 3, 732, 0), angle("Hydraulic_Pressure", 3, 732, 100 * 2087.91)), 0);
    // Rising pressure gives a positive turn, meaning clockwise, for the right needle and a
    // negative turn for the left one.
    EXPECT_GT(turn(angle("Hydraulic_Pressure", 2, 734, 0), angle("Hydraulic_Pressure", 2, 734, 100 * 2087.91)), 0);
}

// Failure 20 makes every needle read as though its variable were 0. Failure 2 leaves each angle
// exactly as it is without a failure.
TEST(EngineInstruments, NoPowerZeroesEveryNeedleTheListedFailureNothing) {
    struct Case {
        std::string gauge;
        size_t element;
        int token;
        double value;
    };
    for (const Case& c : {
             Case{"Engine_N1", 3, 624, 80},
             Case{"Engine_N2", 2, 625, 43},
             Case{"Turbine_Temp", 2, 631, 1500},
             Case{"Fuel_Flow", 2, 638, 2000},
             Case{"Hydraulic_Pressure", 2, 734, 400000},
             Case{"Hydraulic_Pressure", 3, 732, 400000},
             Case{"Voltmeter", 2, 753, 28},
         }) {
        // The non-zero value is set in both runs, so any difference comes from the failure alone.
        EXPECT_NEAR(
            turn(angle(c.gauge, c.element, c.token, c.value, {"--fail", "20"}), angle(c.gauge, c.element, c.token, 0)),
            0.0,
            1e-9)
            << c.gauge;
        EXPECT_NEAR(turn(angle(c.gauge, c.element, c.token, c.value, {"--fail", "2"}),
                         angle(c.gauge, c.element, c.token, c.value)),
                    0.0,
                    1e-9)
            << c.gauge;
    }
}
