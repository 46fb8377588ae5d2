// The incidence tape and the vertical-speed dial through the built module:
// the band lights at their exact boundaries, the power flag, the tape's
// column, the climb needle's readings and stops, and the failure bindings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_support.h"

using nlohmann::json;
constexpr auto run = test_support::probe_document;

namespace {

// Angle_Of_Attack chain positions (0-based).
constexpr size_t kTape = 1, kOrangeRed = 2, kAmber = 3, kGreen = 4, kBlue = 5, kPowerFlag = 6;
constexpr size_t kLights[] = {kOrangeRed, kAmber, kGreen, kBlue};
// Vertical_Speed's needle.
constexpr size_t kVsiNeedle = 1;

constexpr double kDegreesPerRadian = 57.29577951308232;

std::string exact(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

json aoa(const std::string& radians, const std::string& volts = "28") {
    return run(
        {"--place", "Angle_Of_Attack", "--set", "789=" + radians, "--set", "753=" + volts})["instances"][0]["elements"];
}

// The lit lights, from the top; every one is either lit (image 0) or not drawn.
std::vector<size_t> lit(const json& e) {
    std::vector<size_t> on;
    for (size_t light : kLights) {
        if (!e[light]["image"].is_null()) {
            EXPECT_EQ(e[light]["image"], 0);
            on.push_back(light);
        }
    }
    return on;
}

// The smallest angle in radians that the gauge's own arithmetic puts at or
// above `degrees`.
double first_radians_at(double degrees) {
    double r = degrees / kDegreesPerRadian;
    while (r * kDegreesPerRadian >= degrees) r = std::nextafter(r, 0.0);
    while (r * kDegreesPerRadian < degrees) r = std::nextafter(r, 1.0);
    return r;
}

}  // namespace

TEST(AngleOfAttack, OneLightPerBand) {
    struct Case {
        const char* radians;
        std::vector<size_t> lit;
    };
    const Case cases[] = {
        {"0.12", {kBlue}},      // 6.88 degrees
        {"0.14", {kGreen}},     // 8.02
        {"0.2", {kAmber}},      // 11.46
        {"0.3", {kOrangeRed}},  // 17.19
        {"0.5", {kOrangeRed}},  // beyond the tape
        {"inf", {kOrangeRed}},  // the top band has no upper bound
        {"0.1047", {}},         // 5.999
        {"0.1048", {kBlue}},    // 6.005
        {"0", {}},
        {"-0.2", {}},
        {"nan", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lit(aoa(c.radians)), c.lit) << c.radians << " rad";
}

TEST(AngleOfAttack, BandsMeetAtTheirExactBoundaries) {
    struct Case {
        double degrees;
        std::vector<size_t> below, at;
    };
    const Case cases[] = {
        {6, {}, {kBlue}},
        {8, {kBlue}, {kGreen}},
        {10, {kGreen}, {kAmber}},
        {16, {kAmber}, {kOrangeRed}},
    };
    for (const Case& c : cases) {
        const double at = first_radians_at(c.degrees);
        EXPECT_EQ(lit(aoa(exact(at))), c.at) << c.degrees << " degrees";
        EXPECT_EQ(lit(aoa(exact(std::nextafter(at, 0.0)))), c.below) << "just below " << c.degrees << " degrees";
    }
}

TEST(AngleOfAttack, PowerFlagAtTwentyVoltsOrLess) {
    struct Case {
        const char* volts;
        bool shown;
    };
    for (const Case& c : {Case{"20.0", true},
                          Case{"20.01", false},
                          Case{"28", false},
                          Case{"0", true},
                          Case{"-5", true},
                          Case{"nan", true}}) {
        const json e = aoa("0.1", c.volts);
        EXPECT_EQ(!e[kPowerFlag]["image"].is_null(), c.shown) << c.volts << " V";
    }
}

TEST(AngleOfAttack, TapeColumnAndItsFailures) {
    struct Case {
        std::vector<std::string> args;
        double offset;  // rows of the strip above the window
    };
    const Case cases[] = {
        {{"--set", "789=0"}, 0},
        {{"--set", "789=0.218165"}, 76},
        {{"--set", "789=0.43633"}, 152},
        // 18 freezes the tape, 20 (no power) drops it to 0.
        {{"--set", "789=0.218165", "--frames", "1", "--fail", "18", "--set", "789=0.4"}, 76},
        {{"--set", "789=0.3", "--fail", "20"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--place", "Angle_Of_Attack"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const json e = run(args)["instances"][0]["elements"];
        EXPECT_NEAR(e[kTape]["offset"][1].get<double>(), c.offset, 1e-9) << json(c.args).dump();
        EXPECT_EQ(e[kTape]["offset"][0].get<double>(), 0);
    }
}

TEST(VerticalSpeed, NeedleReadingsAndStops) {
    struct Case {
        const char* speed;
        double angle;  // degrees clockwise from straight up
    };
    const Case cases[] = {
        {"0", 270},            // nine o'clock
        {"1300.48", 330.31},   // the upper 1, 60 degrees above nine o'clock
        {"-1300.48", 209.69},  // the lower 1
        {"3901.44", 0.19},     // 3000 ft/min, twelve o'clock
        {"-3901.44", 179.68},  // six o'clock
        {"6502.4", 30.06},     // the 5, 120 degrees from zero
        {"7802.88", 45},       // the 6, half past one
        {"10000", 45},         // the +6000 stop
        {"-10000", 134.68},    // the -6000 stop
    };
    for (const Case& c : cases) {
        const json e =
            run({"--place", "Vertical_Speed", "--set", std::string("65=") + c.speed})["instances"][0]["elements"];
        EXPECT_NEAR(e[kVsiNeedle]["angle"].get<double>(), c.angle, 0.01) << c.speed;
    }
}

TEST(VerticalSpeed, FailuresFreezeOrZeroTheNeedle) {
    // 19 freezes the needle, 3 (pitot-static) drops it to 0.
    json e =
        run({"--place", "Vertical_Speed", "--set", "65=1300.48", "--frames", "1", "--fail", "19", "--set", "65=-5000"})
            ["instances"][0]["elements"];
    EXPECT_EQ(e[kVsiNeedle]["value"].get<double>(), 1300.48);
    e = run({"--place", "Vertical_Speed", "--set", "65=-5000", "--fail", "3"})["instances"][0]["elements"];
    EXPECT_EQ(e[kVsiNeedle]["value"].get<double>(), 0);
}

TEST(AngleOfAttackAndVerticalSpeed, WholeGaugeTooltipsOnly) {
    struct Case {
        const char* gauge;
        int help;
    };
    for (const Case& c : {Case{"Angle_Of_Attack", 41220}, Case{"Vertical_Speed", 43894}}) {
        const json areas = run({"--place", c.gauge})["instances"][0]["mouse_areas"];
        ASSERT_EQ(areas.size(), 3u) << c.gauge;
        EXPECT_EQ(areas[0]["help"], c.help) << c.gauge;
        EXPECT_EQ(areas[0]["box"], json::array({0, 0, 0, 0})) << c.gauge;
        EXPECT_EQ(areas[1]["kind"], "end_parent") << c.gauge;
    }
}
