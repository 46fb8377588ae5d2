// "Breguet_Timer" through the built module: the chronograph's arithmetic
// from clicks and simulation times, the bezel's clicks, the setting knob's
// minute steps across midnight with the host's clock effects, and the
// clock hands.
#include <gtest/gtest.h>

#include <cmath>

#include "cli_support.h"
#include "engine/effects.h"
#include "host_numbers.h"

using nlohmann::json;
constexpr auto gauge_state = test_support::probe_document;

namespace {

// Chain positions (0-based).
constexpr size_t kBezel = 1, kHourHand = 2, kMinuteHand = 3, kChronoMinute = 4, kChronoSeconds = 5;

// Click points of the mouse areas, in pixels of the gauge.
const std::string kKnobRight = "150,345", kKnobLeft = "115,345", kCrown = "132,284", kLever = "210,290",
                  kBezelLeft = "35,130", kBezelRight = "238,130";

std::string click(const std::string& at) {
    return "0:" + at;
}

json run(std::vector<std::string> actions) {
    actions.insert(actions.begin(), {"--place", "Breguet_Timer"});
    return gauge_state(actions);
}

}  // namespace

// Module state lives from load to unload: every run below loads the module
// afresh, with the chronograph stopped at 0 and the bezel straight.
TEST(Chronometer, ChronographStartsStopsAndResets) {
    struct Case {
        const char* what;
        std::vector<std::string> actions;
        double seconds;
    };
    const Case cases[] = {
        {"stopped at load", {"--time", "500"}, 0},
        {"started after the update at 100, read at 165.7",
         {"--time", "100", "--frames", "1", "--click", click(kCrown), "--time", "165.7"},
         65},
        {"stopped at 165.7, started again at 200, read at 210",
         {"--time",   "100",      "--frames", "1",           "--click",     click(kCrown), "--time",
          "165.7",    "--frames", "1",        "--click",     click(kCrown), "--time",      "200",
          "--frames", "1",        "--click",  click(kCrown), "--time",      "210"},
         75},
        // A closed window: no updates between start and read, counted at once.
        {"started, no update until 1000",
         {"--time", "100", "--frames", "1", "--click", click(kCrown), "--time", "1000"},
         900},
        {"reset while running at 300.4, read 10 s later",
         {"--time",
          "0",
          "--frames",
          "1",
          "--click",
          click(kCrown),
          "--time",
          "300.4",
          "--frames",
          "1",
          "--click",
          click(kLever),
          "--time",
          "310.4"},
         10},
        {"reset while stopped",
         {"--time",
          "0",
          "--frames",
          "1",
          "--click",
          click(kCrown),
          "--time",
          "42",
          "--frames",
          "1",
          "--click",
          click(kCrown),
          "--click",
          click(kLever),
          "--time",
          "90"},
         0},
        {"the clock set back while running",
         {"--time", "100", "--frames", "1", "--click", click(kCrown), "--time", "50"},
         -50},
        // One reading that is no number is passed over; the count carries on.
        {"a time that is no number while running",
         {"--time",
          "100",
          "--frames",
          "1",
          "--click",
          click(kCrown),
          "--time",
          "nan",
          "--frames",
          "1",
          "--time",
          "130"},
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json e = run(c.actions)["instances"][0]["elements"];
        EXPECT_EQ(e[kChronoMinute]["value"].get<double>(), c.seconds);
        EXPECT_EQ(e[kChronoSeconds]["value"].get<double>(), c.seconds);
    }
    // 65 s: the seconds hand 5 s past the top, the subdial hand 65/900 of a turn.
    const json e = run(
        {"--time", "100", "--frames", "1", "--click", click(kCrown), "--time", "165.7"})["instances"][0]["elements"];
    EXPECT_NEAR(e[kChronoSeconds]["angle"].get<double>(), 30, 1e-9);
    EXPECT_NEAR(e[kChronoMinute]["angle"].get<double>(), 65.0 / 900 * 360, 1e-9);
}

TEST(Chronometer, CopiesShareTheChronographAndTheBezel) {
    const json doc = gauge_state({"--place",
                                  "Breguet_Timer",
                                  "--place",
                                  "Breguet_Timer",
                                  "--time",
                                  "10",
                                  "--frames",
                                  "1",
                                  "--click",
                                  click(kCrown),
                                  "--click",
                                  click(kBezelLeft),
                                  "--time",
                                  "30"});
    for (const json& instance : doc["instances"]) {
        EXPECT_EQ(instance["elements"][kChronoSeconds]["value"].get<double>(), 20);
        EXPECT_EQ(instance["elements"][kBezel]["angle"].get<double>(), 6);
    }
}

TEST(Chronometer, BezelTurnsInClicksWithTheRemaindersSign) {
    struct Case {
        const std::string* side;
        int clicks;
        double rotation;
    };
    const Case cases[] = {
        {&kBezelLeft, 1, 6},
        {&kBezelLeft, 59, 354},
        {&kBezelLeft, 60, 0},
        {&kBezelLeft, 61, 6},
        {&kBezelRight, 1, -6},
        {&kBezelRight, 59, -354},
        {&kBezelRight, 60, 0},
        {&kBezelRight, 62, -12},
    };
    for (const Case& c : cases) {
        const std::string hold = click(*c.side) + "," + std::to_string(c.clicks - 1);  // a press, then repeats
        const json e = run({"--hold", hold})["instances"][0]["elements"];
        EXPECT_EQ(e[kBezel]["rotation"].get<double>(), c.rotation) << *c.side << " x" << c.clicks;
        EXPECT_EQ(e[kBezel]["angle"].get<double>(), c.rotation);
    }
}

TEST(Chronometer, SettingKnobStepsTheHostClockByTheMinute) {
    struct Case {
        const char* clock;
        const std::string* half;
        int repeats;
        std::vector<std::pair<int, int>> sent;  // hour and minute of each step
        double clock_after;                     // NAN: not checked
    };
    const Case cases[] = {
        {"86370", &kKnobRight, 0, {{0, 0}}, 30},                   // 23:59:30 on to 00:00, the seconds kept
        {"10", &kKnobLeft, 0, {{23, 59}}, 86350},                  // 00:00:10 back to 23:59
        {"3600", &kKnobRight, 2, {{1, 1}, {1, 5}, {1, 9}}, 4140},  // a press, then four minutes a repeat
        {"86340", &kKnobRight, 1, {{0, 0}, {0, 4}}, 240},
        {"120", &kKnobLeft, 1, {{0, 1}, {23, 57}}, 86220},
        {"3599.9", &kKnobRight, 0, {{1, 0}}, 3659.9},  // truncated, not rounded, to whole seconds
        {"-100", &kKnobRight, 0, {{23, 59}}, 86360},
        // A clock that is no number or too large for whole seconds reads as midnight.
        {"nan", &kKnobRight, 0, {{0, 1}}, 60},
        {"inf", &kKnobLeft, 0, {{23, 59}}, 86340},
        {"1e300", &kKnobRight, 0, {{0, 1}}, NAN},
        {"-5e9", &kKnobRight, 0, {{0, 1}}, 100},  // the host keeps 15:06:40's seconds
        // Summed in 64 bits and kept within the day: a clock just below the
        // 32-bit end, and one more than two days before midnight.
        {"2147483600", &kKnobRight, 0, {{3, 14}}, 11660},
        {"-200000", &kKnobRight, 0, {{16, 27}}, 59260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clock) + " at " + *c.half + " with " + std::to_string(c.repeats) + " repeats");
        const json doc =
            run({"--set", std::string("557=") + c.clock, "--hold", click(*c.half) + "," + std::to_string(c.repeats)});
        const json& events = doc["events"];
        ASSERT_EQ(events.size(), 2 * c.sent.size()) << events.dump();
        for (size_t i = 0; i < c.sent.size(); ++i) {
            EXPECT_EQ(events[2 * i]["id"], event::clock_hours_set);
            EXPECT_EQ(events[2 * i]["value"], c.sent[i].first);
            EXPECT_EQ(events[2 * i + 1]["id"], event::clock_minutes_set);
            EXPECT_EQ(events[2 * i + 1]["value"], c.sent[i].second);
        }
        if (!std::isnan(c.clock_after)) {
            EXPECT_NEAR(doc["instances"][0]["elements"][kHourHand]["value"].get<double>(), c.clock_after, 1e-6);
        }
    }
}

TEST(Chronometer, ClockEffectsKeepTheRestOfTheTimeOfDay) {
    const auto effects = gaugehost::EventEffects::standard();
    struct Case {
        double clock;
        KeyEvent event;
        uint32_t value;
        double after;
    };
    const Case cases[] = {
        {3725.5, event::clock_hours_set, 13, 13 * 3600 + 125.5},  // 01:02:05.5 to 13:02:05.5
        {3725.5, event::clock_minutes_set, 59, 3600 + 59 * 60 + 5.5},
        {3725.5, event::clock_hours_set, 24, 3725.5},  // beyond its range: unchanged
        {3725.5, event::clock_minutes_set, 60, 3725.5},
        {90000, event::clock_minutes_set, 0, 3600},  // read within one day
        {NAN, event::clock_hours_set, 5, 5 * 3600},
    };
    for (const Case& c : cases) {
        gaugehost::VariableStore variables;
        variables.set(token::time_of_day, c.clock);
        ASSERT_TRUE(effects.apply(variables, c.event, c.value));
        EXPECT_DOUBLE_EQ(variables.number(token::time_of_day), c.after) << c.clock << " " << c.event << " " << c.value;
    }
}

TEST(Chronometer, HandsShowTheTimeOfDay) {
    struct Case {
        const char* clock;
        double hour, minute;
    };
    const Case cases[] = {{"0", 0, 0}, {"10800", 90, 0}, {"45000", 15, 180}, {"86370", 359.75, 357}};
    for (const Case& c : cases) {
        const json e = run({"--set", std::string("557=") + c.clock})["instances"][0]["elements"];
        EXPECT_NEAR(e[kHourHand]["angle"].get<double>(), c.hour, 1e-9) << c.clock;
        EXPECT_NEAR(e[kMinuteHand]["angle"].get<double>(), c.minute, 1e-9) << c.clock;
    }
}
