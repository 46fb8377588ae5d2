// Needle directions from calibration tables.
#include "engine/calibration.h"

#include <gtest/gtest.h>

#include <cmath>

using gaugehost::needle_angle;

namespace {

// Asks needle_angle for the direction at pivot (x, y) and fails the test when it gives none; the
// -1 it then returns lies outside 0 to 360, so the comparisons that follow fail too.
double angle(const std::vector<CalibrationPoint>& table, int x, int y, double value) {
    auto a = needle_angle(x, y, table.data(), uint32_t(table.size()), value);
    EXPECT_TRUE(a.has_value());
    return a.value_or(-1);
}

// The accelerometer's table: stops at both ends, 0 at the printed 0.
const std::vector<CalibrationPoint> kAccelerometer = {
    {201, 201, -6240, 0}, {201, 201, -3120, 0}, {44, 167, 0, 0}, {223, 169, 6240, 0}, {223, 169, 12480, 0}};

// The airspeed table: dead-band pairs at both ends.
const std::vector<CalibrationPoint> kAirspeed = {
    {138, 20, -1, 0}, {138, 20, 0, 0}, {138, 250, 180, 0}, {106, 22, 345, 0}, {106, 22, 360, 0}};

}  // namespace

// With the pivot at (131, 131), the printed 0 at (44, 167) is 87 left and 36 down, atan(87/36) =
// 67.5 degrees past six o'clock, so 247.5 clockwise from up; 6240 at (223, 169) works out the same
// way to 112.4.
TEST(Calibration, AccelerometerTurns22Point5DegreesPer624Units) {
    const double zero = angle(kAccelerometer, 131, 131, 0);
    EXPECT_NEAR(zero, 247.5, 0.1);
    EXPECT_NEAR(angle(kAccelerometer, 131, 131, 624) - zero, 22.5, 0.05);
    EXPECT_NEAR(zero - angle(kAccelerometer, 131, 131, -624), 22.5, 0.05);
    EXPECT_NEAR(angle(kAccelerometer, 131, 131, 6240), 112.4, 0.1);
    // Stops: everything beyond the dead bands rests at the end points.
    EXPECT_NEAR(angle(kAccelerometer, 131, 131, 7000), angle(kAccelerometer, 131, 131, 6240), 1e-9);
    EXPECT_NEAR(angle(kAccelerometer, 131, 131, -4000), angle(kAccelerometer, 131, 131, -3120), 1e-9);
    EXPECT_NEAR(angle(kAccelerometer, 131, 131, -1e9), angle(kAccelerometer, 131, 131, -3120), 1e-9);
}

TEST(Calibration, TurbineTemperatureTurns222DegreesClockwise) {
    const std::vector<CalibrationPoint> table = {
        {27, 128, 491.67, 0}, {175, 129, 2291.67, 0}, {157, 157, 2471.67, 0}, {157, 157, 2651.67, 0}};
    const double first = angle(table, 100, 100, 491.67);
    const double second = angle(table, 100, 100, 2291.67);
    EXPECT_NEAR(gaugehost::normalize_degrees(second - first), 222.0, 0.5);
    // Half-way goes over the top, clockwise: near straight up.
    const double middle = angle(table, 100, 100, (491.67 + 2291.67) / 2);
    EXPECT_NEAR(gaugehost::normalize_degrees(middle - first), 111.0, 0.3);
    // 2471.67 and 2651.67 share one point, so 2800 stops there.
    EXPECT_NEAR(angle(table, 100, 100, 2800), angle(table, 100, 100, 2471.67), 1e-9);
}

// 0 sits straight up and 180 straight down from (138, 138), so 90 lands at three o'clock; 345 at
// (106, 22) is 32 left and 116 up, 344.6 degrees.
TEST(Calibration, DeadBandsAndStopsOfTheAirspeedTable) {
    EXPECT_NEAR(angle(kAirspeed, 138, 138, 0), 0.0, 1e-9);
    EXPECT_NEAR(angle(kAirspeed, 138, 138, -5), 0.0, 1e-9);
    EXPECT_NEAR(angle(kAirspeed, 138, 138, 90), 90.0, 1e-9);
    EXPECT_NEAR(angle(kAirspeed, 138, 138, 180), 180.0, 1e-9);
    EXPECT_NEAR(angle(kAirspeed, 138, 138, 345), 344.6, 0.05);
    EXPECT_NEAR(angle(kAirspeed, 138, 138, 500), angle(kAirspeed, 138, 138, 345), 1e-9);
}

// With no repeated end point there is no stop: 180 degrees per 500 makes 1250 come to 450 degrees,
// read as 90, and -250 come to 270.
TEST(Calibration, TwoEntryTableKeepsTurning) {
    // The altimeter needle: 0 up, 500 down, one turn per 1000.
    const std::vector<CalibrationPoint> table = {{150, 100, 0, 0}, {150, 200, 500, 0}};
    EXPECT_NEAR(angle(table, 150, 150, 250), 90.0, 1e-9);
    EXPECT_NEAR(angle(table, 150, 150, 1250), 90.0, 1e-9);
    EXPECT_NEAR(angle(table, 150, 150, -250), 270.0, 1e-9);
}

// The two points lie straight up and straight down from (10, 10), so half-way could be either
// side; 50 lands at 90, three o'clock.
TEST(Calibration, OppositePointsJoinByAClockwiseHalfTurn) {
    const std::vector<CalibrationPoint> table = {{10, 0, 0, 0}, {10, 20, 100, 0}};
    EXPECT_NEAR(angle(table, 10, 10, 50), 90.0, 1e-9);  // through three o'clock
}

// The values fall down the table, so as the value grows the angle shrinks.
TEST(Calibration, DescendingTableTurnsAnticlockwiseAsTheValueGrows) {
    // The left hydraulic needle, pivot at the left edge.
    const std::vector<CalibrationPoint> table = {{116, 75, 730768.5, 0}, {117, 228, 0, 0}, {107, 236, -2087.91, 0}};
    const double zero = angle(table, 64, 150, 0);
    const double some = angle(table, 64, 150, 100000);
    const double top = angle(table, 64, 150, 730768.5);
    EXPECT_LT(some, zero);
    EXPECT_LT(top, some);
    // No stop: beyond the ends the end segments' rates go on.
    EXPECT_LT(angle(table, 64, 150, 800000), top);
    EXPECT_GT(angle(table, 64, 150, -5000), angle(table, 64, 150, -2087.91));
}

// A null table of size 0 gives the value itself as degrees, 450 giving 90; NaN gives no angle, and
// -inf rests on the airspeed table's first pair.
TEST(Calibration, NoTableTakesTheValueAsDegreesAndNanDrawsNothing) {
    EXPECT_NEAR(*needle_angle(0, 0, nullptr, 0, 450), 90.0, 1e-9);
    EXPECT_FALSE(needle_angle(0, 0, kAirspeed.data(), 5, std::nan("")).has_value());
    EXPECT_NEAR(*needle_angle(138, 138, kAirspeed.data(), 5, -INFINITY), 0.0, 1e-9);
}
