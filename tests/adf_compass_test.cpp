// The ADF indicator and the standby compass through the built module: the
// pointers' and card's directions, the strip's offsets, and an indicator
// with nothing to click.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli_support.h"

using nlohmann::json;
constexpr auto gauge_state = test_support::probe_document;

namespace {

// ADF_Indicator chain positions (0-based).
constexpr size_t kCard = 1, kBroadPointer = 2, kThinPointer = 3;
// Whiskey_Compass: the strip.
constexpr size_t kStrip = 1;

json instance(const std::string& gauge, const std::vector<std::string>& actions) {
    std::vector<std::string> all{"--place", gauge};
    all.insert(all.end(), actions.begin(), actions.end());
    return gauge_state(all)["instances"][0];
}

// The picture of one placed gauge, as the bytes of its PNG file.
std::string picture(const std::string& gauge, const std::vector<std::string>& actions) {
    const auto path =
        std::filesystem::temp_directory_path() / ("adf_compass_test_" + std::to_string(::getpid()) + ".png");
    std::vector<std::string> all{"render", "--module", TERVALIN_GAU, "--place", gauge, "-o", path.string()};
    all.insert(all.end(), actions.begin(), actions.end());
    const auto result = test_support::run_gaugehost(all);
    EXPECT_EQ(result.status, 0) << result.err;
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace

TEST(AdfIndicator, PointersShowTheBearingWhateverTheHeading) {
    struct Case {
        const char* heading;
        const char* bearing;
        double pointer_angle;
    };
    const Case cases[] = {
        {"0", "90", 90},
        {"123", "90", 90},
        {"300", "270", 270},
        {"45", "0", 0},
        {"10", "180", 180},
        {"0", "-90", 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("heading ") + c.heading + ", bearing " + c.bearing);
        const json e =
            instance("ADF_Indicator",
                     {"--set", std::string("84=") + c.heading, "--set", std::string("39=") + c.bearing})["elements"];
        EXPECT_NEAR(e[kBroadPointer]["angle"].get<double>(), c.pointer_angle, 1e-9);
        EXPECT_NEAR(e[kThinPointer]["angle"].get<double>(), c.pointer_angle, 1e-9);
        // The card turns by the heading (counterclockwise on screen).
        EXPECT_NEAR(e[kCard]["angle"].get<double>(), std::stod(c.heading), 1e-9);
    }
}

TEST(AdfIndicator, FreezesWithoutPowerAndHasNothingToClick) {
    const json e = instance(
        "ADF_Indicator",
        {"--set", "84=30", "--set", "39=90", "--frames", "1", "--fail", "20", "--set", "84=200", "--set", "39=180"})
        ["elements"];
    EXPECT_NEAR(e[kCard]["angle"].get<double>(), 30, 1e-9);
    EXPECT_NEAR(e[kBroadPointer]["angle"].get<double>(), 90, 1e-9);
    EXPECT_NEAR(e[kThinPointer]["angle"].get<double>(), 90, 1e-9);

    // No mouse list: no tooltip, and a click anywhere sends nothing.
    const json doc = gauge_state({"--place", "ADF_Indicator", "--click", "0:150,150", "--click", "0:5,5"});
    EXPECT_TRUE(doc["instances"][0]["mouse_areas"].empty()) << doc["instances"][0]["mouse_areas"].dump();
    EXPECT_TRUE(doc["events"].empty());
}

TEST(WhiskeyCompass, StripSlidesLeftAsTheHeadingGrows) {
    // The 216 pixels of travel (292 - 76) over 360 degrees, 0.6 a degree,
    // the right end shown at 0 and the left end at 360; labels 18 pixels
    // apart put N mid-window at both ends, E at 90 and S at 180.
    struct Case {
        const char* heading;
        double offset;
    };
    const Case cases[] = {{"0", 216}, {"90", 162}, {"180", 108}, {"270", 54}, {"360", 0}, {"45.5", 188.7}};
    for (const Case& c : cases) {
        const json e = instance("Whiskey_Compass", {"--set", std::string("83=") + c.heading})["elements"];
        EXPECT_NEAR(e[kStrip]["offset"][0].get<double>(), c.offset, 1e-9) << c.heading;
        EXPECT_EQ(e[kStrip]["offset"][1].get<double>(), 0) << c.heading;
    }
    const json doc = instance("Whiskey_Compass", {});
    ASSERT_EQ(doc["mouse_areas"].size(), 3u);
    EXPECT_EQ(doc["mouse_areas"][0]["help"], 43895);
}

TEST(WhiskeyCompass, NorthAtBothEndsOfTheStrip) {
    // The strip repeats the headings either side of north at both ends, so
    // 0 and 360 show the same picture; 180 shows another.
    const std::string at_0 = picture("Whiskey_Compass", {"--set", "83=0"});
    ASSERT_FALSE(at_0.empty());
    EXPECT_EQ(at_0, picture("Whiskey_Compass", {"--set", "83=360"}));
    EXPECT_NE(at_0, picture("Whiskey_Compass", {"--set", "83=180"}));
}
