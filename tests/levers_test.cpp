// The levers and the trim through the built module: the pictures each
// picks from the host's variables, what every area sends and how the host
// moves the controls, the throttles dragged along their slot, and the gear
// and flaps travelling while host time passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"
#include "engine/host.h"
#include "formats/json/probe_json.h"

using nlohmann::json;
constexpr auto run = test_support::probe_document;

namespace {

using Args = std::vector<std::string>;

json image_of(const json& doc, size_t element, size_t instance = 0) {
    return doc["instances"][instance]["elements"][element]["image"];
}

// The events sent, as (id, value) pairs.
std::vector<std::pair<int, long>> sent(const json& doc) {
    std::vector<std::pair<int, long>> events;
    for (const json& e : doc["events"]) events.emplace_back(e["id"], e["value"]);
    return events;
}

}  // namespace

TEST(Levers, PicturesFollowTheHostVariables) {
    struct Case {
        const char* gauge;
        std::vector<std::string> sets;
        int image;
    };
    const Case cases[] = {
        // The gear lever shows down only when all three legs are.
        {"Gear_Lever", {"332=16383", "333=16383", "334=16299"}, 0},
        {"Gear_Lever", {"332=16299", "333=16383", "334=16383"}, 0},
        {"Gear_Lever", {"332=16300", "333=16300", "334=16300"}, 1},
        // Flap handle: R, 1/2, S, and R between the bands.
        {"Flaps_Lever", {"328=0"}, 0},
        {"Flaps_Lever", {"328=499"}, 0},
        {"Flaps_Lever", {"328=500"}, 0},
        {"Flaps_Lever", {"328=4000"}, 0},
        {"Flaps_Lever", {"328=4001"}, 1},
        {"Flaps_Lever", {"328=8192"}, 1},
        {"Flaps_Lever", {"328=12000"}, 0},
        {"Flaps_Lever", {"328=14000"}, 0},
        {"Flaps_Lever", {"328=16000"}, 0},
        {"Flaps_Lever", {"328=16383"}, 2},
        {"Parking_Brake", {"323=16300"}, 0},
        {"Parking_Brake", {"323=16301"}, 1},
        // The trim wheel's ribs: 0.5965 of a rib at 0, one rib a step, three a turn.
        {"Pitch_Trim", {"783=0"}, 0},
        {"Pitch_Trim", {"783=0.004726933390817975"}, 1},
        {"Pitch_Trim", {"783=0.00945386678163595"}, 2},
        {"Pitch_Trim", {"783=0.014180800172453926"}, 0},
        {"Pitch_Trim", {"783=-0.004726933390817975"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " " + c.sets[0]);
        Args args = {"--place", c.gauge};
        for (const std::string& s : c.sets) args.insert(args.end(), {"--set", s});
        EXPECT_EQ(image_of(run(args), 1), c.image);
    }
    const json wheel = run({"--place", "Pitch_Trim", "--set", "783=0"})["instances"][0]["elements"][1];
    EXPECT_NEAR(wheel["value"].get<double>(), 0.5965, 1e-4);
    // The pointer slides 146.9 pixels per unit of trim, down for nose-up trim.
    const json pointer = run({"--place", "Pitch_Trim", "--set", "783=0.25"})["instances"][0]["elements"][2];
    EXPECT_NEAR(pointer["offset"][1].get<double>(), 36.728, 1e-3);
    EXPECT_EQ(pointer["offset"][0], 0.0);
}

TEST(Levers, AreasSendTheirEventsAndTheHostMovesTheControls) {
    struct Case {
        const char* what;
        Args args;
        std::vector<std::pair<int, long>> events;
        int image;  // of the lever afterwards
    };
    const Case cases[] = {
        {"gear up", {"--place", "Gear_Lever", "--click", "0:30,40"}, {{66079, 0}}, 0},
        // In probe the legs stay where they were set: the lever still shows up.
        {"gear down", {"--place", "Gear_Lever", "--click", "0:30,150"}, {{66080, 0}}, 0},
        {"gear lever held", {"--place", "Gear_Lever", "--hold", "0:30,150,2"}, {{66080, 0}, {66080, 0}, {66080, 0}}, 0},
        {"flaps a detent out", {"--place", "Flaps_Lever", "--click", "0:30,80"}, {{65758, 0}}, 1},
        {"flaps two detents out",
         {"--place", "Flaps_Lever", "--click", "0:30,80", "--click", "0:30,80", "--click", "0:30,80"},
         {{65758, 0}, {65758, 0}, {65758, 0}},
         2},
        {"flaps in from half", {"--place", "Flaps_Lever", "--set", "328=8000", "--click", "0:30,20"}, {{65759, 0}}, 0},
        {"brake set", {"--place", "Parking_Brake", "--click", "0:30,30"}, {{65752, 0}}, 1},
        {"brake released", {"--place", "Parking_Brake", "--set", "323=32767", "--click", "0:30,30"}, {{65752, 0}}, 0},
        // A click turns the wheel by a little over one rib, either way.
        {"trim: upper half", {"--place", "Pitch_Trim", "--click", "0:25,20"}, {{65607, 0}}, 2},
        {"trim: lower half", {"--place", "Pitch_Trim", "--click", "0:25,100"}, {{65615, 0}}, 1},
        {"outside every area", {"--place", "Parking_Brake", "--click", "0:5,5"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json doc = run(c.args);
        EXPECT_EQ(sent(doc), c.events);
        EXPECT_EQ(image_of(doc, 1), c.image);
    }
    // Only the parking brake sounds, with its own WAVE, and its event goes
    // out even when the sound cannot play.
    const json brake = run({"--place", "Parking_Brake", "--click", "0:30,30"});
    ASSERT_EQ(brake["sounds"].size(), 1u);
    EXPECT_EQ(brake["sounds"][0]["wave"], 20);
    EXPECT_EQ(run({"--place", "Gear_Lever", "--click", "0:30,40"})["sounds"], json::array());
    const json silent = run({"--sound-fault", "play", "--place", "Parking_Brake", "--click", "0:30,30"});
    EXPECT_EQ(silent["sounds"], json::array());
    EXPECT_EQ(sent(silent), (std::vector<std::pair<int, long>>{{65752, 0}}));
}

TEST(ThrottleLevers, DraggingSetsTheThrottlesByHeight) {
    // The slot's areas start at y 47 of the gauge and are 292 high; the
    // left area spans x 4 ... 38, the middle 39 ... 50, the right 51 ... 105.
    struct Case {
        const char* what;
        Args actions;
        std::vector<std::pair<int, long>> events;
    };
    const Case cases[] = {
        {"top of the left area", {"--click", "0:10,47"}, {{65820, 16384}}},
        {"half way", {"--click", "0:10,193"}, {{65820, 8192}}},
        {"bottom row", {"--click", "0:10,338"}, {{65820, 56}}},
        {"right area", {"--click", "0:60,193"}, {{65821, 8192}}},
        {"middle area: both", {"--click", "0:44,193"}, {{65820, 8192}, {65821, 8192}}},
        // Dragged on past the slot's ends, the lever stays at its stops.
        {"dragged to the slot's foot", {"--click", "0:10,100", "--drag", "0:10,339"}, {{65820, 13410}, {65820, 0}}},
        {"dragged below it", {"--click", "0:10,100", "--drag", "0:30,400"}, {{65820, 13410}, {65820, 0}}},
        {"dragged above it", {"--click", "0:10,100", "--drag", "0:10,10"}, {{65820, 13410}, {65820, 16384}}},
        {"middle dragged into the right area",
         {"--click", "0:44,338", "--drag", "0:80,47"},
         {{65820, 56}, {65821, 56}, {65820, 16384}, {65821, 16384}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Args args = {"--place", "Throttle_Levers"};
        args.insert(args.end(), c.actions.begin(), c.actions.end());
        EXPECT_EQ(sent(run(args)), c.events);
    }
    // The levers follow the host's throttles: 223 pixels higher at full.
    const json doc = run({"--place", "Throttle_Levers", "--click", "0:10,47", "--click", "0:60,193"});
    EXPECT_EQ(doc["instances"][0]["elements"][1]["offset"][1], -223.0);
    EXPECT_EQ(doc["instances"][0]["elements"][2]["offset"][1], -111.5);
}

// A drag captured by the slot and taken to the ends of 32 bits: far above
// the slot is full throttle, far below it idle, never wrapped round.
TEST(ThrottleLevers, DragsToThe32BitEndsStopAtTheSlotsEnds) {
    for (const auto& [y, value] :
         std::vector<std::pair<std::string, uint32_t>>{{"-2147483648", 16384}, {"2147483647", 0}}) {
        const json doc = run({"--place", "Throttle_Levers", "--click", "0:10,150", "--drag", "0:10," + y});
        ASSERT_EQ(doc["events"].size(), 2u);
        EXPECT_EQ(doc["events"][1]["value"], value) << y;
    }
}

// The drag callbacks read the slot's height from the clicked instance the
// click record carries, so no click is lost: not before the first service
// code, nor right after the instance the gauge callback saw last is killed
// (its record is let go then, never read again).
TEST(ThrottleLevers, EveryClickSendsWhicheverInstanceTheCallbackSawLast) {
    gaugehost::Host host;
    host.load_module(TERVALIN_GAU);
    const size_t first = host.place("Throttle_Levers", std::nullopt);
    EXPECT_TRUE(host.click(first, 10, 193));
    ASSERT_EQ(host.events().size(), 1u) << "before any service code";
    EXPECT_EQ(host.events()[0].value, 8192u);
    host.install(first);

    const size_t second = host.place("Throttle_Levers", std::nullopt);
    host.install(second);
    host.kill(second);
    host.click(first, 10, 193, gaugehost::ClickKind::Drag);
    ASSERT_EQ(host.events().size(), 2u) << "at once after the other instance's kill";
    EXPECT_EQ(host.events()[1].value, 8192u);
}

TEST(HostModels, GearAndFlapsTravelWhileTimePasses) {
    gaugehost::Host host;
    host.load_module(TERVALIN_GAU);
    const size_t lever = host.place("Gear_Lever", std::nullopt);
    const size_t annunciator = host.place("Gear_Flaps_Annunciator", std::nullopt);
    const size_t flaps = host.place("Flaps_Lever", std::nullopt);
    for (size_t i : {lever, annunciator, flaps}) host.install(i);
    gaugehost::VariableStore& v = host.variables();
    auto doc = [&] {
        host.frame();
        return gaugehost::probe_document(host, {});
    };
    // Gear down: the legs travel over six seconds; the lever shows down at the end.
    host.click(lever, 30, 150);
    host.click(flaps, 30, 80);
    EXPECT_EQ(v.number(331), 1);
    EXPECT_EQ(v.number(328), 8192);
    EXPECT_EQ(image_of(doc(), 1, lever), 0);
    host.advance(3);
    EXPECT_NEAR(v.number(332), 16383 / 2.0, 1);
    EXPECT_NEAR(v.number(330), 16383 * 3 / 8.0, 1);
    EXPECT_EQ(image_of(doc(), 1, lever), 0);
    host.advance(3.5);
    for (int leg : {332, 333, 334}) EXPECT_EQ(v.number(leg), 16383) << leg;
    EXPECT_EQ(v.number(330), 8192);
    EXPECT_EQ(image_of(doc(), 1, lever), 1);
    // And up again.
    host.click(lever, 30, 40);
    host.advance(6);
    for (int leg : {332, 333, 334}) EXPECT_EQ(v.number(leg), 0) << leg;
    EXPECT_EQ(image_of(doc(), 1, lever), 0);
}
