// The homing indicator and the VOR indicator through the built module:
// pointers, marker and flags by receiver, navigation source and head
// power, the distance drums, the DME selection the counter flag keeps in
// step, the bars' lag, the lamp's phase and the knobs' wrapping steps.
#include <gtest/gtest.h>

#include <cmath>

#include "cli_support.h"
#include "engine/host.h"

using nlohmann::json;
// Every test below goes through this probe: it takes a command-line style argument list, and the
// expectations read the returned document's instances, elements, mouse areas and events.
constexpr auto gauge_state = test_support::probe_document;

namespace {

// Takes the first list by value so it can append to it and return it, keeping the order. Order
// matters because the first gauge placed becomes instance 0, and when a variable is set twice the
// later --set is the one the expectations follow.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Uses the json library's get, which throws when the field is not a number (null included), so a
// wrong element index fails the test instead of reading as zero.
double number(const json& v) {
    return v.get<double>();
}

// Flags, the lamp and the other switched elements are judged by this alone: an element counts as
// shown whenever its image is not null, whatever its position.
bool drawn(const json& icon) {
    return !icon["image"].is_null();
}

// The (event, value) pairs the host received, in order.
std::vector<std::pair<uint32_t, uint32_t>> events(const json& doc) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    // Keeps only id and value and ignores any other field on an entry, so these lists compare
    // equal whichever instance sent the event.
    for (const json& e : doc["events"]) out.emplace_back(e["id"].get<uint32_t>(), e["value"].get<uint32_t>());
    return out;
}
using Events = std::vector<std::pair<uint32_t, uint32_t>>;

// Extra placements after the gauge under test (instance 0): a NAV head
// installed switches its radio off; the TACAN button clicked selects TACAN.
const std::vector<std::string> kNav1Off = {"--place", "Tervalin_NAV1"};
const std::vector<std::string> kNav2Off = {"--place", "Tervalin_NAV2"};
// Instance numbers in --click follow placement order, so 1:10,20 reaches the switch placed right
// after the gauge under test. kTacan always comes first in the joined placements below, so a head
// placed with it never shifts the switch off instance 1.
const std::vector<std::string> kTacan = {"--place", "TACAN_Switch", "--click", "1:10,20"};

// Ids compared against the host's event list. The heading and course events carry the stepped
// value, and the DME selections carry 0 in every case here.
constexpr uint32_t kSelectDme1 = 65787, kSelectDme2 = 65788, kSetHeading = 66042;
constexpr uint32_t kSetNav1Course = 65716, kSetNav2Course = 65717;

// ---------------------------------------------------------------------------
// Homing_Indicator

// Chain positions (0-based).
constexpr size_t kCard = 1, kTenths = 2, kCounterFlag = 6, kNav2Flag = 7, kNav1Flag = 8, kNav2Pointer = 9,
                 kNav1Pointer = 10, kMarker = 11, kHeadingKnob = 13;

// Knob halves, in gauge pixels.
const std::string kHeadingDown = "0:250,270", kHeadingUp = "0:280,270";

// No failure, both signals and both distances good, NAV, DME 1 selected.
const std::vector<std::string> kHomingGood = {"--set",
                                              "49=300",
                                              "--set",
                                              "58=300",
                                              "--set",
                                              "32=12",
                                              "--set",
                                              "36=14",
                                              "--set",
                                              "755=28",
                                              "--set",
                                              "848=0",
                                              "--set",
                                              "355=1"};

// Places the indicator first so it is instance 0, then any extra gauges. The baseline settings go
// ahead of the case's own actions, so a case's --set of the same variable replaces the baseline
// value; for example 755=19.9 overrides 28.
json homing(std::vector<std::string> actions, const std::vector<std::string>& placements = {}) {
    return gauge_state(joined(joined({"--place", "Homing_Indicator"}, placements), joined(kHomingGood, actions)));
}

}  // namespace

TEST(HomingIndicator, CardMarkerAndKnob) {
    // With heading 350 and selected 10, the marker value is 10 - 350 = -340 and is left unwrapped,
    // while its angle is reduced to one turn: -340 + 360 = 20. At 10 degrees selected the knob has
    // turned 10/60 of a turn, which is 60 degrees.
    json e = homing({"--set", "84=350", "--set", "855=10"})["instances"][0]["elements"];
    EXPECT_NEAR(number(e[kMarker]["value"]), -340, 1e-9);  // not wrapped
    EXPECT_NEAR(number(e[kMarker]["angle"]), 20, 1e-9);    // 20 degrees clockwise of the top
    EXPECT_NEAR(number(e[kCard]["angle"]), 350, 1e-9);     // the card turned by the heading
    // The knob turns once per 60 degrees of selected heading.
    EXPECT_NEAR(number(e[kHeadingKnob]["angle"]), 60, 1e-9);
    // Heading equal to the selection puts the marker at the top (90 - 90 = 0), while the card
    // still follows the heading alone.
    e = homing({"--set", "84=90", "--set", "855=90"})["instances"][0]["elements"];
    EXPECT_NEAR(number(e[kMarker]["angle"]), 0, 1e-9);
    EXPECT_NEAR(number(e[kCard]["angle"]), 90, 1e-9);
}

// Each click sends one heading event. Its value is the selected heading truncated to a whole
// number and stepped by one, kept in 1..360 going up and 0..359 going down: 360 up gives 1, 1 down
// gives 0, and 0 down gives 359.
TEST(HomingIndicator, KnobHalvesStepAndWrapTheSelectedHeading) {
    struct Case {
        const char* selected;
        // Binds by reference to the namespace-scope knob constants, which outlive every Case in
        // the loop.
        const std::string& half;
        uint32_t sent;
    };
    for (const Case& c : {
             Case{"359", kHeadingUp, 360},
             Case{"360", kHeadingUp, 1},
             Case{"359.7", kHeadingUp, 360},  // truncated to 359
             Case{"0", kHeadingDown, 359},
             Case{"1", kHeadingDown, 0},
             Case{"90.9", kHeadingDown, 89},
             // No whole-number form: stepped from 0.
             Case{"nan", kHeadingUp, 1},
             Case{"nan", kHeadingDown, 359},
             Case{"inf", kHeadingUp, 1},
             Case{"1e300", kHeadingDown, 359},
             Case{"-1e300", kHeadingUp, 1},
         }) {
        SCOPED_TRACE(std::string(c.selected) + " at " + c.half);
        // The selection is set after the baseline and the click comes last, so the single event is
        // computed from exactly c.selected.
        const json doc = homing({"--set", std::string("855=") + c.selected, "--click", c.half});
        EXPECT_EQ(events(doc), (Events{{kSetHeading, c.sent}}));
    }
    // Held, through the host's effect: 358 up runs 359, 360, 1, 2; 2 down
    // runs 1, 0, 359, 358.
    json doc = homing({"--set", "855=358", "--hold", kHeadingUp + ",3"});
    // A hold with count 3 gives four steps here. Each step starts from the value the host stored
    // after the previous event, so 360 stepped up continues at 1 rather than 361.
    EXPECT_EQ(events(doc), (Events{{kSetHeading, 359}, {kSetHeading, 360}, {kSetHeading, 1}, {kSetHeading, 2}}));
    // The marker reads the selection the host stored after the last of the four steps.
    EXPECT_NEAR(number(doc["instances"][0]["elements"][kMarker]["value"]), 2, 1e-9);
    doc = homing({"--set", "855=2", "--hold", kHeadingDown + ",3"});
    EXPECT_EQ(events(doc), (Events{{kSetHeading, 1}, {kSetHeading, 0}, {kSetHeading, 359}, {kSetHeading, 358}}));
}

// Each pointer shows its bearing value unless its receiver is unusable, and then it parks at 90
// (three o'clock). 0x80 in 46 parks the white pointer and 0x80 in 55 parks the yellow one, while
// 0x7F in 46 leaves white at 45. A switched-off head parks its own side only.
TEST(HomingIndicator, BearingPointersParkAtThreeOclock) {
    struct Case {
        std::vector<std::string> actions;
        std::vector<std::string> placements;
        double white, yellow;
    };
    for (const Case& c : {
             Case{{"--set", "550=45", "--set", "59=200"}, {}, 45, 200},
             Case{{"--set", "550=45", "--set", "46=0x80", "--set", "59=200"}, {}, 90, 200},
             Case{{"--set", "550=45", "--set", "46=0x7F", "--set", "59=200", "--set", "55=0x80"}, {}, 45, 90},
             Case{{"--set", "550=45", "--set", "59=200"}, kNav1Off, 90, 200},
             Case{{"--set", "550=45", "--set", "59=200"}, kNav2Off, 45, 90},
             // The GPS hides the left flag but the pointer still parks.
             Case{{"--set", "550=45", "--set", "848=1"}, kNav1Off, 90, 0},
         }) {
        SCOPED_TRACE(json(c.actions).dump() + json(c.placements).dump());
        const json e = homing(c.actions, c.placements)["instances"][0]["elements"];
        EXPECT_NEAR(number(e[kNav1Pointer]["value"]), c.white, 1e-9);
        EXPECT_NEAR(number(e[kNav2Pointer]["value"]), c.yellow, 1e-9);
    }
}

// A set 279 or 285 raises all three flags, and so does 755 below 20 (19.9 raises them, 20.0 does
// not). 49 at 255.9 raises only the NAV1 flag and 58 at 255.9 only NAV2's. The counter flag
// follows a negative 32 on the NAV source and a negative 36 on TACAN.
TEST(HomingIndicator, FlagsByFailureSignalDistanceGpsAndHeads) {
    struct Case {
        std::vector<std::string> actions;
        std::vector<std::string> placements;
        bool counter, nav2, nav1;
    };
    for (const Case& c : {
             Case{{}, {}, false, false, false},
             Case{{"--set", "279=1"}, {}, true, true, true},
             Case{{"--set", "285=1"}, {}, true, true, true},
             Case{{"--set", "755=19.9"}, {}, true, true, true},
             Case{{"--set", "755=20.0"}, {}, false, false, false},
             Case{{"--set", "49=255.9"}, {}, false, false, true},
             Case{{"--set", "58=255.9"}, {}, false, true, false},
             Case{{"--set", "32=-0.1"}, {}, true, false, false},
             Case{{"--set", "36=-0.1"}, {}, false, false, false},  // ILS: NAV2's distance not read
             Case{{"--set", "36=-0.1"}, kTacan, true, false, false},
             Case{{"--set", "32=-0.1"}, kTacan, false, false, false},
             Case{{}, kNav1Off, true, false, true},
             Case{{}, kNav2Off, false, true, false},
             Case{{}, joined(kTacan, kNav2Off), true, true, false},
             // GPS: the left flag and the ILS counter flag stay hidden.
             Case{{"--set", "848=1", "--set", "49=0", "--set", "32=-1"}, kNav1Off, false, false, false},
             Case{{"--set", "848=1", "--set", "36=-1"}, kTacan, true, false, false},
         }) {
        SCOPED_TRACE(json(c.actions).dump() + json(c.placements).dump());
        // A switched-off head raises its own flag. It also raises the counter flag when it is the
        // head whose distance the current source reads: NAV1 on NAV, NAV2 on TACAN.
        const json e = homing(c.actions, c.placements)["instances"][0]["elements"];
        EXPECT_EQ(drawn(e[kCounterFlag]), c.counter);
        EXPECT_EQ(drawn(e[kNav2Flag]), c.nav2);
        EXPECT_EQ(drawn(e[kNav1Flag]), c.nav1);
    }
}

// While not failed, the indicator sends the DME select matching its source, DME 1 on NAV and DME 2
// on TACAN, on each update whose 355 reading differs. With --no-effects the host never updates
// 355, so all three frames send. Otherwise the host applies the first event and the later frames
// send nothing.
TEST(HomingIndicator, CounterFlagKeepsTheDmeSelectionInStep) {
    struct Case {
        std::vector<std::string> actions;
        std::vector<std::string> placements;
        Events sent;
    };
    // One pair per frame of the three-frame runs.
    const Events three_dme1(3, {kSelectDme1, 0}), three_dme2(3, {kSelectDme2, 0});
    for (const Case& c : {
             // Sent on every update while the host has not followed.
             Case{{"--set", "355=2", "--no-effects", "--frames", "3"}, {}, three_dme1},
             Case{{"--set", "355=1", "--frames", "3"}, {}, {}},
             Case{{"--set", "355=1", "--no-effects", "--frames", "3"}, kTacan, three_dme2},
             Case{{"--set", "355=2", "--frames", "3"}, kTacan, {}},
             // The host follows after the first: sent once.
             Case{{"--set", "355=2", "--frames", "3"}, {}, {{kSelectDme1, 0}}},
             Case{{"--set", "355=1", "--frames", "3"}, kTacan, {{kSelectDme2, 0}}},
             // Failed: nothing is sent.
             Case{{"--set", "355=2", "--set", "279=1", "--frames", "3"}, {}, {}},
             Case{{"--set", "355=1", "--set", "755=19.9", "--frames", "3"}, kTacan, {}},
         }) {
        SCOPED_TRACE(json(c.actions).dump() + json(c.placements).dump());
        EXPECT_EQ(events(homing(c.actions, c.placements)), c.sent);
    }
}

// Each drum's y is the digit it shows scaled by its place. At 123.46 the tenths digit 4 reads 0.4,
// units 3 reads 3, tens 2 reads 20 and hundreds 1 reads 100; the hundredths are dropped.
TEST(HomingIndicator, DistanceDrums) {
    struct Case {
        const char* distance;
        double tenths, units, tens, hundreds;
    };
    for (const Case& c : {
             Case{"123.46", 0.4, 3, 20, 100},
             Case{"99.995", 0.95, 9.5, 95, 99.5},  // the lower three half-way, hundreds nearly on 1
             Case{"0", 0, 0, 0, 0},
         }) {
        SCOPED_TRACE(c.distance);
        const json e = homing({"--set", std::string("372=") + c.distance})["instances"][0]["elements"];
        const double expected[] = {c.tenths, c.units, c.tens, c.hundreds};
        // Elements kTenths to kTenths + 3 are the tenths, units, tens and hundreds drums in that
        // order, and the streamed i names the drum that failed.
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(number(e[kTenths + i]["y"]), expected[i], 1e-6) << i;
    }
    // The tenths drum at 0.4 of its period shows digit 4 (19-pixel cells).
    const json e = homing({"--set", "372=123.46"})["instances"][0]["elements"];
    EXPECT_NEAR(number(e[kTenths]["offset"][1]), 4 * 19, 1e-6);
    // The hundreds drum at y 100 is one whole 19-pixel cell down, showing digit 1.
    EXPECT_NEAR(number(e[kTenths + 3]["offset"][1]), 1 * 19, 1e-6);
}

TEST(HomingIndicator, RecordsKnobFlagAndMouseAreas) {
    {
        gaugehost::Host host;
        // Loads the built module named by TERVALIN_GAU and looks the gauge up by name. The braces
        // confine this host, and the gauge pointer taken from its module, to this block.
        const Gauge* gauge = host.load_module(TERVALIN_GAU).find_gauge("Homing_Indicator");
        ASSERT_NE(gauge, nullptr);
        const auto chain = test_support::definition_chain(*gauge);
        ASSERT_EQ(chain.size(), 14u);
        // Of the 14 records only the heading knob, at chain position 13, carries special flag 2,
        // and every other record carries 0.
        for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i]->special_flags, i == kHeadingKnob ? 2u : 0u) << i;
        EXPECT_EQ(gauge->width_mm, 120u);
    }

    const json areas = homing({})["instances"][0]["mouse_areas"];
    ASSERT_EQ(areas.size(), 9u);
    EXPECT_EQ(areas[0]["help"], 43867);
    EXPECT_EQ(areas[1]["help"], 43827);
    EXPECT_EQ(areas[1]["box"], (json{245, 254, 46, 46}));
    EXPECT_EQ(areas[2]["cursor"], 2);
    EXPECT_EQ(areas[3]["cursor"], 1);
    EXPECT_EQ(areas[3]["flags"], 0x20200000);
    EXPECT_EQ(areas[5]["help"], 42756);
    EXPECT_EQ(areas[5]["box"], (json{112, 92, 78, 19}));
}

// ---------------------------------------------------------------------------
// VOR1

namespace {

// Chain positions (0-based).
constexpr size_t kCourseFlag = 1, kGlideslopeFlag = 2, kToFrom = 3, kCoursePointer = 4, kGlideslopeBar = 5,
                 kCourseBar = 6, kVorCard = 7, kLamp = 10, kSetKnob = 11;

// Halves of the set knob, in gauge pixels on instance 0. A click sends course events rather than
// moving the knob itself.
const std::string kCourseDown = "0:10,260", kCourseUp = "0:40,260";

// Unlike homing(), no baseline settings are applied, so each test sets the variables it needs. The
// VOR is placed first so that it is instance 0.
json vor(std::vector<std::string> actions, const std::vector<std::string>& placements = {}) {
    return gauge_state(joined(joined({"--place", "VOR1"}, placements), actions));
}

}  // namespace

// The pointer value is heading minus course: 100 - 90 = 10 is shown, while 150 - 90 = 60 parks at
// 90. The band ends at 45 (135 shown, 136 parked), and on the far side 225 - 90 = 135 is shown
// while 224 - 90 = 134 parks. 43 at 0 parks the pointer whatever the angle.
TEST(Vor, CourseAngleShownWithin45DegreesOfCourseOrReciprocal) {
    struct Case {
        const char* heading;
        const char* course;
        const char* to_from;
        double value;
    };
    for (const Case& c : {
             Case{"100", "90", "1", 10},
             Case{"150", "90", "1", 90},  // 60: parked
             Case{"135", "90", "1", 45},
             Case{"136", "90", "1", 90},
             Case{"225", "90", "1", 135},
             Case{"224", "90", "1", 90},
             Case{"45", "90", "2", -45},
             Case{"-45", "90", "2", -135},
             Case{"0", "90", "1", 90},  // -90
             Case{"10", "350", "1", -340},
             Case{"340", "90", "1", 250},  // not wrapped
             Case{"100", "90", "0", 90},   // no to/from indication
         }) {
        SCOPED_TRACE(std::string(c.heading) + " - " + c.course + ", to/from " + c.to_from);
        const json e = vor({"--set",
                            std::string("84=") + c.heading,
                            "--set",
                            std::string("45=") + c.course,
                            "--set",
                            std::string("43=") + c.to_from})["instances"][0]["elements"];
        EXPECT_NEAR(number(e[kCoursePointer]["value"]), c.value, 1e-9);
    }
    // -340 points as 20 does.
    const json e = vor({"--set", "84=10", "--set", "45=350", "--set", "43=1"})["instances"][0]["elements"];
    EXPECT_NEAR(number(e[kCoursePointer]["angle"]), 20, 1e-9);
}

// The NAV source reads NAV1's to/from, glideslope and course, and TACAN reads NAV2's. On TACAN the
// image is 2, the pointer is 100 - 80 = 20, and the glideslope flag shows because 53 is 0. Only
// the head being read matters: when it is off, both flags are drawn, the image is blanked and the
// pointer parks.
TEST(Vor, ReceiverBySourceAndHeadPower) {
    struct Case {
        std::vector<std::string> placements;
        bool course_flag, glideslope_flag;
        int to_from_image;
        double pointer;
    };
    // NAV1: TO, glideslope, heading 100 course 90. NAV2: FROM, no
    // glideslope, course 80.
    const std::vector<std::string> state = {"--set",
                                            "43=1",
                                            "--set",
                                            "44=1",
                                            "--set",
                                            "45=90",
                                            "--set",
                                            "52=2",
                                            "--set",
                                            "53=0",
                                            "--set",
                                            "54=80",
                                            "--set",
                                            "84=100"};
    for (const Case& c : {
             Case{{}, false, false, 1, 10},
             Case{kTacan, false, true, 2, 20},
             Case{kNav2Off, false, false, 1, 10},
             Case{kNav1Off, true, true, 0, 90},
             Case{joined(kTacan, kNav1Off), false, true, 2, 20},
             Case{joined(kTacan, kNav2Off), true, true, 0, 90},
         }) {
        SCOPED_TRACE(json(c.placements).dump());
        const json e = vor(state, c.placements)["instances"][0]["elements"];
        EXPECT_EQ(drawn(e[kCourseFlag]), c.course_flag);
        EXPECT_EQ(drawn(e[kGlideslopeFlag]), c.glideslope_flag);
        // Image 0 is the blank one; otherwise the index matches the to/from value (1 or 2) of the
        // receiver being read.
        EXPECT_EQ(e[kToFrom]["image"], c.to_from_image);
        EXPECT_NEAR(number(e[kCoursePointer]["value"]), c.pointer, 1e-9);
    }
    // No to/from with the head on: flag drawn, blank image, pointer parked.
    const json e = vor({"--set", "43=0", "--set", "84=100", "--set", "45=90"})["instances"][0]["elements"];
    EXPECT_TRUE(drawn(e[kCourseFlag]));
    EXPECT_EQ(e[kToFrom]["image"], 0);
    EXPECT_NEAR(number(e[kCoursePointer]["value"]), 90, 1e-9);
}

// Each update closes 1 - e^(-1/3) of the remaining gap, so a step to 100 reads 100 × (1 -
// e^(-n/3)) after n updates, and the picture offset is that value times 0.3622. 40 drives x and 41
// drives y with their own signs, so 41 at -100 gives a negative y.
TEST(Vor, BarsFollowTheDeviationThroughTheLag) {
    // A step from 0 to 100: 28.35, 48.66 and 63.21 after one, two and three updates.
    auto lagged = [](int updates) { return 100 * (1 - std::exp(-updates / 3.0)); };
    struct Case {
        int frames;
        double value;
    };
    for (const Case& c : {Case{1, 28.35}, Case{2, 48.66}, Case{3, 63.21}}) {
        SCOPED_TRACE(c.frames);
        const json e = vor(
            {"--set", "40=100", "--set", "41=-100", "--frames", std::to_string(c.frames)})["instances"][0]["elements"];
        EXPECT_NEAR(number(e[kCourseBar]["x"]), c.value, 0.005);
        EXPECT_NEAR(number(e[kCourseBar]["x"]), lagged(c.frames), 1e-9);
        EXPECT_NEAR(number(e[kCourseBar]["offset"][0]), lagged(c.frames) * 0.3622, 1e-9);
        EXPECT_NEAR(number(e[kGlideslopeBar]["y"]), -lagged(c.frames), 1e-9);
        EXPECT_NEAR(number(e[kGlideslopeBar]["offset"][1]), -lagged(c.frames) * 0.3622, 1e-9);
    }
    // Head off: centred at once.
    json e = vor({"--set", "40=100", "--set", "41=100", "--frames", "3"}, kNav1Off)["instances"][0]["elements"];
    EXPECT_EQ(number(e[kCourseBar]["x"]), 0);
    EXPECT_EQ(number(e[kGlideslopeBar]["y"]), 0);
    // A change of source glides on from the old value.
    e = vor({"--set", "40=100", "--set", "50=0", "--frames", "3", "--click", "1:10,20", "--frames", "1"},
            {"--place", "TACAN_Switch"})["instances"][0]["elements"];
    // Three updates at 100 reach 63.21. The click then switches to TACAN, whose deviation here is
    // 0, and one more update leaves 63.21 × e^(-1/3) ≈ 45.29 instead of jumping to 0.
    EXPECT_NEAR(number(e[kCourseBar]["x"]), lagged(3) * std::exp(-1.0 / 3), 1e-9);
    // A deviation that is not a finite number is skipped, not kept for good.
    for (const char* bad : {"40=nan", "40=inf", "40=-inf"}) {
        SCOPED_TRACE(bad);
        e = vor({"--set", "40=100", "--frames", "2", "--set", bad, "--frames", "1"})["instances"][0]["elements"];
        // A bad value on the third update leaves the bar where two updates put it, at 48.66.
        EXPECT_NEAR(number(e[kCourseBar]["x"]), lagged(2), 1e-9);
        e = vor({"--set", bad, "--frames", "1", "--set", "40=100", "--frames", "1"})["instances"][0]["elements"];
        // A bad value first leaves the lag state at 0, so one later update at 100 gives exactly
        // lagged(1), 28.35.
        EXPECT_NEAR(number(e[kCourseBar]["x"]), lagged(1), 1e-9);
    }
}

// The lamp needs 354 at 1, the later half of its period, and NAV1's head on, whatever the source.
// On TACAN the NAV2 head must be on as well; on NAV it need not be.
TEST(Vor, LampFlashesInTheLaterHalfOfEachPeriod) {
    struct Case {
        const char* time;
        const char* input;
        std::vector<std::string> placements;
        bool lit;
    };
    for (const Case& c : {
             Case{"10.3", "1", {}, false},  // phase 0.1
             Case{"10.5", "1", {}, true},   // phase 0.3
             Case{"10.5", "0", {}, false},
             Case{"10.5", "1", kNav1Off, false},
             Case{"10.5", "1", kNav2Off, true},  // ILS: NAV2 not needed
             Case{"10.5", "1", kTacan, true},
             Case{"10.5", "1", joined(kTacan, kNav2Off), false},
             Case{"10.5", "1", joined(kTacan, kNav1Off), false},  // NAV1 needed on either source
         }) {
        SCOPED_TRACE(std::string(c.time) + " s, input " + c.input + json(c.placements).dump());
        const json e = vor({"--set", std::string("604=") + c.time, "--set", std::string("354=") + c.input},
                           c.placements)["instances"][0]["elements"];
        EXPECT_EQ(drawn(e[kLamp]), c.lit);
    }
}

// A click first sends NAV2's course set to NAV1's course truncated (45.8 gives 45; 54 at 123 is
// not read). It then sets both courses to that value stepped by one, with the heading knob's wrap:
// 360 up gives 1, 0 down gives 359. A non-finite course steps from 0.
TEST(Vor, SetKnobStepsBothCoursesFromNav1) {
    struct Case {
        const char* course;
        const std::string& half;
        uint32_t from, to;
    };
    for (const Case& c : {
             Case{"359", kCourseUp, 359, 360},
             Case{"360", kCourseUp, 360, 1},
             Case{"0", kCourseDown, 0, 359},
             Case{"2", kCourseDown, 2, 1},
             Case{"45.8", kCourseUp, 45, 46},
             Case{"nan", kCourseUp, 0, 1},
             Case{"-inf", kCourseDown, 0, 359},
         }) {
        SCOPED_TRACE(std::string(c.course) + " at " + c.half);
        const json doc = vor({"--set", std::string("45=") + c.course, "--set", "54=123", "--click", c.half});
        EXPECT_EQ(events(doc), (Events{{kSetNav2Course, c.from}, {kSetNav1Course, c.to}, {kSetNav2Course, c.to}}));
    }
    // Whatever the source and the heads' power; the host sets both courses.
    const json doc = vor({"--set", "45=359", "--set", "54=10", "--hold", kCourseUp + ",2"}, joined(kTacan, kNav1Off));
    size_t course_events = 0;
    // Each step sends three course events, so three steps give 9, even on TACAN with NAV1's head
    // off.
    for (const auto& [id, value] : events(doc)) course_events += id == kSetNav1Course || id == kSetNav2Course;
    EXPECT_EQ(course_events, 9u);
    const json& e = doc["instances"][0]["elements"];
    EXPECT_NEAR(number(e[kSetKnob]["value"]), 2, 1e-9);  // 359, 360, 1, 2
    EXPECT_NEAR(number(e[kSetKnob]["angle"]),
                2,
                1e-9);  // the host turns the knob by the course itself  // the host turns the knob by the course itself
}

TEST(Vor, CardAndMouseAreas) {
    // The card angle follows 854 with no offset, so 30 gives 30.
    const json doc = vor({"--set", "854=30"});
    EXPECT_NEAR(number(doc["instances"][0]["elements"][kVorCard]["angle"]), 30, 1e-9);
    const json& areas = doc["instances"][0]["mouse_areas"];
    ASSERT_EQ(areas.size(), 9u);
    EXPECT_EQ(areas[0]["help"], 43890);
    EXPECT_EQ(areas[1]["help"], 43856);
    EXPECT_EQ(areas[1]["box"], (json{258, 9, 45, 45}));
    EXPECT_EQ(areas[3]["help"], 43891);
    EXPECT_EQ(areas[3]["box"], (json{0, 231, 56, 56}));
    EXPECT_EQ(areas[4]["cursor"], 2);
    EXPECT_EQ(areas[5]["cursor"], 1);
    EXPECT_EQ(areas[5]["flags"], 0x20200000);
}
