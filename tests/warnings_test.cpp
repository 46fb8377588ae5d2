// The electrical panel and the warning lights through the built module:
// which lamps light from which host state, what the switches and the gang
// bar send, the master lamps repeating the panel, the altitude alert on the
// host clock, and the gear, brake and flap annunciator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"

using nlohmann::json;
// Every test goes through this one name: it passes an argument list to
// test_support::probe_document and reads the JSON document that comes back.
constexpr auto run = test_support::probe_document;

namespace {

using Args = std::vector<std::string>;

// Takes a by value, so the caller's vector is never changed, and returns a's entries followed by
// b's. For example, {"--place","X"} joined with {"--set","1=2"} gives four entries in that order.
Args concat(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each assignment becomes its own "--set" pair, so {"1=2","3=4"} gives --set 1=2 --set 3=4. An
// empty list gives no arguments.
Args sets(const std::vector<std::string>& assignments) {
    Args args;
    for (const std::string& a : assignments) args = concat(args, {"--set", a});
    return args;
}

// Collects the "id" of each entry under "events" in document order, so the tests can compare both
// which events were sent and their order.
std::vector<int> event_ids(const json& doc) {
    std::vector<int> ids;
    for (const json& e : doc["events"]) ids.push_back(e["id"]);
    return ids;
}

// Reads an element of one placed gauge. The tests place gauges in a known order, so instance 0 is
// the first placed gauge and drawn(doc, 1, 2) reads element 1 of the third.
json drawn(const json& doc, size_t element, size_t instance = 0) {
    return doc["instances"][instance]["elements"][element]["drawn_bitmap"];
}

// The panel's lamps by chain position, and the legends the tests name them by.
struct PanelLamp {
    // Index into the first instance's "elements" array; the table runs from 11 down to 1.
    size_t element;
    const char* legend;
};
// lit_lamps walks this table top to bottom, so its result is in legend order here, not chain
// order. Every expected list must follow it, as in {"BATT", "GENE.D"}.
const PanelLamp kLamps[] = {
    {11, "BATT"},
    {10, "GENE.G"},
    {9, "GENE.D"},
    {8, "CONV.G"},
    {7, "CONV.D"},
    {6, "HYD 1"},
    {5, "HYD 2"},
    {4, "BP G"},
    {3, "BP D"},
    {2, "HUIL G"},
    {1, "HUIL D"},
};

// A lamp counts as lit only when its element's "image" is exactly 1; any other value counts as
// dark.
std::vector<std::string> lit_lamps(const json& doc, size_t instance = 0) {
    std::vector<std::string> lit;
    for (const PanelLamp& lamp : kLamps)
        if (doc["instances"][instance]["elements"][lamp.element]["image"] == 1) lit.push_back(lamp.legend);
    return lit;
}

// Everything healthy and on line.
const std::vector<std::string> kHealthy = {"757=28",
                                           "759=28",
                                           "761=28",
                                           "763=28",
                                           "364=1",
                                           "565=1",
                                           "575=1",
                                           "740=1",
                                           "732=300000",
                                           "734=300000",
                                           "562=5000",
                                           "572=5000",
                                           "895=1",
                                           "896=1"};

// Click points on the panel, gauge pixels.
const std::string kBatt = "59,74", kGen1 = "108,74", kGen2 = "157,74", kConvLeft = "206,74", kConvRight = "255,74";
// Both lines share x = 136 and differ only in y; the "bar down twice" case clicks each of them
// once.
const std::string kALine = "136,107", kRearmLine = "136,41";

}  // namespace

// Each case starts from kHealthy and puts its own assignments after it. The expected lists pin the
// boundaries: 208790.9 lights HYD 1 and 208791 does not, 3599.9 lights HUIL G and 3600 does not,
// and 19.9 adds BATT while exactly 20 lights nothing.
TEST(ElecAnnunciator, LampsLightOnTheirStrictTests) {
    struct Case {
        const char* what;
        std::vector<std::string> change;  // after the healthy state
        // Expected legends, in kLamps order.
        std::vector<std::string> lit;
    };
    const Case cases[] = {
        {"healthy", {}, {}},
        {"generator 2 down", {"763=0"}, {"GENE.D"}},
        {"generator 2 down, battery low", {"763=0", "757=19.9"}, {"BATT", "GENE.D"}},
        {"generator switch 0.5 is not on", {"763=0", "575=0.5"}, {}},
        {"hydraulics 1 at 208790.9", {"732=208790.9"}, {"HYD 1"}},
        {"hydraulics 1 at 208791", {"732=208791"}, {}},
        {"oil 1 at 3599.9", {"562=3599.9"}, {"HUIL G"}},
        {"oil 2 at 3600", {"572=3600"}, {}},
        {"valve 1 closed, pump on", {"895=0"}, {"BP G"}},
        {"converter output off", {"740=0"}, {"CONV.G", "CONV.D"}},
        {"everything at exactly 20 volts",
         {"757=0", "759=20", "761=20", "763=20", "740=0", "732=0", "734=0", "562=0", "572=0", "895=0", "896=0"},
         {}},
        {"power from generator 1 alone",
         {"757=0", "759=0", "761=20.5", "763=0", "740=0", "732=0", "562=0", "895=0"},
         {"BATT", "CONV.G", "CONV.D", "HYD 1", "BP G", "HUIL G"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The argument order is place, then the healthy sets, then the case's own sets.
        const json doc = run(concat(concat({"--place", "Elec_Annunciator"}, sets(kHealthy)), sets(c.change)));
        EXPECT_EQ(lit_lamps(doc), c.lit);
    }
    // The low-pressure lamp follows the starter board's pump switch.
    const Args base = concat({"--place", "Elec_Annunciator", "--place", "Starter_Board"}, sets(kHealthy));
    // With the starter board placed second, 895=0 on its own still lights BP G.
    EXPECT_EQ(lit_lamps(run(concat(base, sets({"895=0"})))), std::vector<std::string>{"BP G"});
    // The click carries prefix 1, the starter board's place in the order, where the panel's clicks
    // carry 0. After this click the lamp goes dark, so it follows the state that this switch
    // changes.
    EXPECT_EQ(lit_lamps(run(concat(base, concat(sets({"895=0"}), {"--click", "1:143,276"})))),
              std::vector<std::string>{});
}

// Each case sets its state and clicks in the listed order. It then checks the exact event
// sequence, one sound per click, and the bitmaps of elements 18, 12 and 14.
TEST(ElecAnnunciator, SwitchesAndTheGangBar) {
    struct Case {
        const char* what;
        std::vector<std::string> state;
        std::vector<std::string> clicks;
        std::vector<int> events;
        json bar_down, bar_up, left_converter;  // what elements 18, 12 and 14 draw
    };
    const Case cases[] = {
        {"converters on then off",
         {"740=0"},
         {kConvLeft, kConvRight, kConvLeft, kConvRight},
         {66293, 66293},
         4020,
         4031,
         4010},
        {"converter on with the output on already", {"740=1"}, {kConvLeft}, {}, 4020, 4031, 4011},
        {"bar down with battery, generator 1 and one converter on",
         {"364=1", "565=1", "575=0", "740=0"},
         {kConvLeft, kALine},
         {66293, 66241, 66363, 66293},
         4021,
         4030,
         4010},
        {"bar down, then battery on", {}, {kALine, kBatt}, {66241}, 4020, 4031, 4010},
        {"bar down, then a converter on", {"740=0"}, {kALine, kConvLeft}, {66293}, 4020, 4031, 4011},
        {"bar down, then generator 2 on", {}, {kRearmLine, kGen2}, {66364}, 4020, 4031, 4010},
        {"bar down twice: both lines move it", {}, {kALine, kRearmLine}, {}, 4020, 4031, 4010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Args args = concat({"--place", "Elec_Annunciator"}, sets(c.state));
        // Every click is prefixed "0:", the panel's place, since the panel is the only gauge
        // placed here.
        for (const std::string& click : c.clicks) args = concat(args, {"--click", "0:" + click});
        const json doc = run(args);
        // The sequence is compared whole. An empty list means the clicks sent nothing, as when
        // both lines are clicked with no switch state changed.
        EXPECT_EQ(event_ids(doc), c.events);
        EXPECT_EQ(doc["sounds"].size(), c.clicks.size()) << "every click on a switch or a line sounds";
        EXPECT_EQ(drawn(doc, 18), c.bar_down);
        EXPECT_EQ(drawn(doc, 12), c.bar_up);
        EXPECT_EQ(drawn(doc, 14), c.left_converter);
    }
}

// The panel is instance 0, the caution lamp instance 1 and the warning lamp instance 2. An HYD 1
// failure turns caution from 3460 to 3461, and HUIL D turns warning from 3470 to 3471.
TEST(WarningLights, MasterLampsRepeatThePanelOnlyWhileItIsUpdated) {
    // Panel, master caution, master warning.
    const Args base =
        concat({"--place", "Elec_Annunciator", "--place", "Yellow_Failure_Light", "--place", "Red_Failure_Light"},
               sets(kHealthy));
    struct Case {
        const char* what;
        Args actions;
        json caution, warning;
    };
    // In the first --kill case, the panel draws HYD 1 lit for one frame and is then killed.
    // Pressure comes back to 300000 for two more frames, yet caution stays at 3461.
    const Case cases[] = {
        {"healthy", {}, 3460, 3470},
        {"HYD 1 lit", sets({"732=0"}), 3461, 3470},
        {"HUIL D lit", sets({"572=0"}), 3460, 3471},
        {"both", sets({"763=0", "896=0"}), 3461, 3471},
        // The panel gone: the lamps keep what it last drew.
        {"HYD 1 lit, panel killed, pressure back",
         concat(sets({"732=0"}), {"--frames", "1", "--kill", "0", "--set", "732=300000", "--frames", "2"}),
         3461,
         3470},
        {"panel killed before the failure", concat({"--kill", "0"}, sets({"572=0"})), 3460, 3470},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json doc = run(concat(base, c.actions));
        // Instance 1 is Yellow_Failure_Light, the second place in base.
        EXPECT_EQ(drawn(doc, 1, 1), c.caution);
        EXPECT_EQ(drawn(doc, 1, 2), c.warning);
    }
    // Hidden by an electrical failure (action zero: unlit).
    EXPECT_EQ(drawn(run(concat(base, concat(sets({"732=0"}), {"--fail", "20"}))), 1, 1), 3460);
}

// A ":2" parameter changes which value the discharge lamp reads (624 becomes 643), while the fire
// lamp reads 887 either way. The discharge lamp is lit at 79.9 and dark at 80.
TEST(WarningLights, FireAndDischargeValveLamps) {
    struct Case {
        std::string gauge, param;
        std::vector<std::string> state;
        int token;
        json image;
    };
    const Case cases[] = {
        {"Fire_Light", "", {"887=1"}, 887, 201},
        {"Fire_Light", "2", {"887=1"}, 887, 201},
        {"Fire_Light", "", {"887=0"}, 887, 200},
        {"Discharge_Valve_Light", "", {"624=79.9"}, 624, 3421},
        {"Discharge_Valve_Light", "", {"624=80"}, 624, 3420},
        {"Discharge_Valve_Light", "2", {"624=50", "643=79.9"}, 643, 3421},
        {"Discharge_Valve_Light", "2", {"624=50", "643=80"}, 643, 3420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge + ":" + c.param);
        // Gives the bare gauge name when param is empty, otherwise "gauge:param".
        const json doc = run(concat({"--place", c.param.empty() ? c.gauge : c.gauge + ":" + c.param}, sets(c.state)));
        // The token value shows which host value the lamp was bound to, separately from the image
        // it drew.
        EXPECT_EQ(doc["instances"][0]["elements"][1]["tokens"]["value"], c.token);
        EXPECT_EQ(drawn(doc, 1), c.image);
    }
}

// In the first case the lamp stays dark through 3.3 after the 9990 sample, is lit at 3.45, dark at
// 3.55 and lit again at 3.96.
TEST(WarningLights, AltitudeAlertLatchesFlashesAndClears) {
    // Each step: altitude (none: unchanged), host time, click first; the lamp then.
    struct Step {
        const char* altitude;
        const char* time;
        bool click;
        bool lit;
    };
    struct Case {
        const char* what;
        const char* installed_at;  // altitude at install
        std::vector<Step> steps;
        // Defaults to "0"; only the last case overrides it, with "nan".
        const char* install_time = "0";
    };
    const Case cases[] = {
        {"10500, 10000, 9990: latches at the third sample",
         "0",
         {{"10500", "1", false, false},
          {nullptr, "1.45", false, false},
          {"10000", "2", false, false},
          {nullptr, "2.45", false, false},
          {"9990", "3", false, false},
          {nullptr, "3.3", false, false},
          {nullptr, "3.45", false, true},
          {nullptr, "3.55", false, false},  // a new sample: dark
          {nullptr, "3.96", false, true}}},
        {"a click clears it until the next descent through 10000 feet",
         "12000",
         {{"9990", "1", false, false},
          {nullptr, "1.45", false, true},
          {nullptr, "1.46", true, false},
          {"9000", "2", false, false},
          {nullptr, "2.45", false, false},
          {"10500", "3", false, false},
          {"9900", "4", false, false},
          {nullptr, "4.45", false, true}}},
        {"installed at 9000 feet, climbing to 9900",
         "9000",
         {{"9500", "1", false, false}, {"9900", "2", false, false}, {nullptr, "2.45", false, false}}},
        // A time that is no number, at install or at a sample, is passed
        // over: the sampling goes on.
        {"an infinite time at a sample",
         "12000",
         {{"11000", "inf", false, false}, {"9990", "1", false, false}, {nullptr, "1.45", false, true}}},
        {"installed while the time is no number",
         "12000",
         {{"9990", "1", false, false}, {nullptr, "1.45", false, true}},
         "nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Install again once the altitude is set.
        Args args = {"--place",
                     "10000ft_Light",
                     "--set",
                     std::string("74=") + c.installed_at,
                     "--time",
                     c.install_time,
                     "--service",
                     "0:2"};
        // args keeps growing across the steps, so each run replays the whole history from install.
        // Step i therefore sees every earlier sample, time and click.
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.altitude) args = concat(args, {"--set", std::string("74=") + s.altitude});
            // The click goes in before this step's time and frame, so the lamp checked in this
            // step already reflects it.
            if (s.click) args = concat(args, {"--click", "0:20,20"});
            args = concat(args, {"--time", s.time, "--frames", "1"});
            const json doc = run(args);
            // Labels any failure with the step's time, under the case's own label.
            SCOPED_TRACE(s.time);
            // 3451 is the lit bitmap and 3450 the dark one.
            EXPECT_EQ(drawn(doc, 1), s.lit ? json(3451) : json(3450));
        }
    }
}

TEST(GearFlapsAnnunciator, GearBrakesAndFlaps) {
    // Chain positions: 3 BRK, 4 SP-BRK, 5 gear in transit, 6 right, 7 nose, 8 left arrow.
    struct Case {
        const char* what;
        std::vector<std::string> state;
        std::vector<int> lit;  // chain positions drawn lit
    };
    const Case cases[] = {
        {"gear 16301, 16301, 16299 in the flash's lit half",
         {"333=16301", "332=16301", "334=16299", "604=0.3"},
         {5, 7, 8}},
        {"the same in its dark half", {"333=16301", "332=16301", "334=16299", "604=0.2"}, {7, 8}},
        {"gear down", {"333=16301", "332=16301", "334=16301", "604=0.3"}, {6, 7, 8}},
        {"gear up at 49", {"333=49", "332=49", "334=49", "604=0.3"}, {}},
        {"one gear at 50", {"333=49", "332=50", "334=49", "604=0.3"}, {5}},
        {"brakes at 500", {"320=500", "321=500"}, {}},
        {"one brake at 501", {"320=0", "321=501"}, {3}},
        {"speed brake at 100", {"326=100"}, {}},
        {"speed brake at 100.5", {"326=100.5"}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json doc = run(concat({"--place", "Gear_Flaps_Annunciator"}, sets(c.state)));
        std::vector<int> lit;
        // Only chain positions 3 to 8 are checked. 16301/16301/16299 lights 5, 7 and 8 at 604=0.3,
        // and at 0.2 position 5 drops out.
        for (int e = 3; e <= 8; ++e)
            if (doc["instances"][0]["elements"][e]["image"] == 1) lit.push_back(e);
        EXPECT_EQ(lit, c.lit);
    }
    // The flap needle closes an eighth of the gap each update, from 0 at load.
    const std::vector<double> flaps = {2047.875, 3839.765625};
    // Each frame count is a fresh run from load, so frames = 2 covers exactly two updates.
    for (size_t frames = 1; frames <= flaps.size(); ++frames) {
        const json doc =
            run({"--place", "Gear_Flaps_Annunciator", "--set", "330=16383", "--frames", std::to_string(frames)});
        EXPECT_DOUBLE_EQ(doc["instances"][0]["elements"][2]["value"].get<double>(), flaps[frames - 1]);
    }
    // A position that does not compare is passed over, not kept for good.
    for (const char* bad : {"nan", "inf"}) {
        // Three frames of nan or inf, then one at 16383, should give 2047.875. That is the
        // single-update value, so the needle must have stayed at 0 through the bad frames.
        const json doc = run({"--place",
                              "Gear_Flaps_Annunciator",
                              "--set",
                              std::string("330=") + bad,
                              "--frames",
                              "3",
                              "--set",
                              "330=16383",
                              "--frames",
                              "1"});
        EXPECT_DOUBLE_EQ(doc["instances"][0]["elements"][2]["value"].get<double>(), flaps[0]) << bad;
    }
}
