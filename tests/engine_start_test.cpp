// The starter board and the engine shutdown through the built module: when
// a start arms, what each click sends and sounds, what the shutdown sends
// from each state, and a whole start from cold and dark played on the
// host's engine and electrical models.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli_support.h"
#include "engine/effects.h"
#include "engine/host.h"
#include "formats/json/probe_json.h"
#include "session/state_file.h"

using nlohmann::json;
// The alias runs the probe on the given command-line arguments and hands back its JSON document.
constexpr auto run = test_support::probe_document;

namespace {

using Args = std::vector<std::string>;

// Chain positions (0 the panel) of the board's elements.
enum Board : size_t {
    // In each pair of elements, engine 2's comes just before engine 1's. The drawn helper indexes
    // the chain with these positions directly.
    kPump2 = 1,
    kPump1,
    kShutoff2,
    kShutoff1,
    kGuard2,
    kGuard1,
    kSelector2,
    kSelector1,
    kAll2,
    kDem2,
    kAll1,
    kDem1,
    kStart2,
    kStart1,
};

// Click points, gauge pixels.
const std::string kShutoffSwitch1 = "68,266", kStartButton1 = "143,139", kStartButton2 = "238,139";
// Each point is written "x,y" so it can be appended to "--click instance:" as it stands.
const std::string kAllum1 = "69,101", kVent1 = "69,129", kOff1 = "69,157";
const std::string kGuardClose1 = "67,225", kGuardOpen1 = "67,305";
const std::string kPumpOn1 = "143,232", kPumpOff1 = "143,276";

// drawn_bitmap is null when the element draws nothing, which is how the tests spot an unlit lamp.
json drawn(const json& doc, size_t element, size_t instance = 0) {
    return doc["instances"][instance]["elements"][element]["drawn_bitmap"];
}

std::vector<int> event_ids(const json& doc) {
    std::vector<int> ids;
    for (const json& e : doc["events"]) ids.push_back(e["id"]);
    return ids;
}

// The first argument is taken by value, so the caller's list is left unchanged.
Args concat(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Engine 1 ready to start: valve open, throttle in the band, bus live.
const Args kReady1 = {"--set", "895=1", "--set", "558=0.25", "--set", "759=28", "--set", "625=0"};

}  // namespace

TEST(StarterBoard, ArmsOnlyWhenEveryPreconditionHolds) {
    struct Case {
        const char* what;
        Args change;        // after the ready state
        std::string click;  // selector position clicked first ("" none)
        bool armed;
    };
    // Only the armed cases expect event 66300 from the start button. Every other case expects no
    // event at all.
    const Case cases[] = {
        {"at rest", {}, kAllum1, true},
        {"N2 at 20.0", {"--set", "625=20"}, kAllum1, true},
        {"N2 at 20.5", {"--set", "625=20.5"}, kAllum1, false},
        {"N2 nan", {"--set", "625=nan"}, kAllum1, false},
        {"throttle 0.2", {"--set", "558=0.2"}, kAllum1, true},
        {"throttle 0.3", {"--set", "558=0.3"}, kAllum1, true},
        {"throttle 0.31", {"--set", "558=0.31"}, kAllum1, false},
        {"throttle 0.19", {"--set", "558=0.19"}, kAllum1, false},
        {"throttle nan", {"--set", "558=nan"}, kAllum1, false},
        {"bus at 20 volts", {"--set", "759=20"}, kAllum1, false},
        {"valve closed", {"--set", "895=0"}, kAllum1, false},
        {"valve at -1", {"--set", "895=-1"}, kAllum1, false},
        {"selector on VENT", {}, kVent1, false},
        {"ALLUM never clicked", {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Args args = concat({"--no-effects", "--place", "Starter_Board"}, kReady1);
        args = concat(args, c.change);
        if (!c.click.empty()) args = concat(args, {"--click", "0:" + c.click});
        // The lamp's frame, then the button and the DEM lamp with the starter running.
        args = concat(args, {"--frames", "1", "--click", "0:" + kStartButton1, "--set", "563=1", "--frames", "1"});
        // The document reflects the state after the final frame, once the button and the starter
        // are both in.
        const json doc = run(args);
        EXPECT_EQ(drawn(doc, kAll1), c.armed ? json(4220) : json(nullptr));
        EXPECT_EQ(drawn(doc, kDem1), c.armed ? json(4230) : json(nullptr));
        EXPECT_EQ(event_ids(doc), c.armed ? std::vector<int>{66300} : std::vector<int>{});
        // Engine 2's lamps never light from engine 1's state.
        EXPECT_EQ(drawn(doc, kAll2), json(nullptr));
        EXPECT_EQ(drawn(doc, kDem2), json(nullptr));
    }
}

// The arguments accumulate, so each run replays every earlier step and then sets the next N2. The
// ALL lamp goes dark above 20. DEM stays lit through 45 and goes dark at 45.5. Dropping back to 30
// does not re-arm either lamp.
TEST(StarterBoard, ArmingSurvivesTheClimbTo45PercentOnly) {
    // N2 after arming at rest, with the starter running: ALL lamp, DEM lamp.
    struct Step {
        const char* n2;
        bool all, dem;
    };
    const Step steps[] = {
        {"0", true, true}, {"20.5", false, true}, {"45", false, true}, {"45.5", false, false}, {"30", false, false}};
    Args args = concat({"--no-effects", "--place", "Starter_Board"}, kReady1);
    args = concat(args, {"--click", "0:" + kAllum1, "--set", "563=1"});
    for (const Step& s : steps) {
        args = concat(args, {"--set", std::string("625=") + s.n2, "--frames", "1"});
        const json doc = run(args);
        SCOPED_TRACE(s.n2);
        EXPECT_EQ(drawn(doc, kAll1), s.all ? json(4220) : json(nullptr));
        EXPECT_EQ(drawn(doc, kDem1), s.dem ? json(4230) : json(nullptr));
    }
    // The DEM lamp wants the starter at exactly 1 and a live bus.
    for (const char* change : {"563=0.5", "759=20"}) {
        SCOPED_TRACE(change);
        Args a = concat({"--no-effects", "--place", "Starter_Board"}, kReady1);
        const json doc =
            run(concat(a, {"--click", "0:" + kAllum1, "--set", "563=1", "--frames", "1", "--set", change}));
        EXPECT_EQ(drawn(doc, kDem1), json(nullptr));
    }
    // Without power the lamps go dark rather than show their image 0, lit.
    for (const char* key : {"20", "21"}) {
        SCOPED_TRACE(key);
        Args a = concat({"--no-effects", "--place", "Starter_Board"}, kReady1);
        const json doc = run(concat(a, {"--click", "0:" + kAllum1, "--set", "563=1", "--fail", key}));
        for (size_t lamp : {kAll1, kDem1, kAll2, kDem2})
            EXPECT_EQ(doc["instances"][0]["elements"][lamp]["hidden"], true) << lamp;
    }
}

TEST(StarterBoard, StartButtonRepeatsWhileHeldAndSendsEachEnginesStarter) {
    Args args = concat({"--no-effects", "--place", "Starter_Board"}, kReady1);
    // Engine 2 gets its own valve, throttle and N2, and its selector is put on ALLUM at 314,101.
    // Holding button 1 for 2 gives three sends in all.
    args = concat(args,
                  {"--set",
                   "896=1",
                   "--set",
                   "568=0.25",
                   "--set",
                   "644=0",
                   "--click",
                   "0:" + kAllum1,
                   "--click",
                   "0:314,101",
                   "--frames",
                   "1",
                   "--hold",
                   "0:" + kStartButton1 + ",2",
                   "--click",
                   "0:" + kStartButton2});
    const json doc = run(args);
    // Three 66300 events come from the held button 1, then one 66301 comes from the click on
    // button 2.
    EXPECT_EQ(event_ids(doc), (std::vector<int>{66300, 66300, 66300, 66301}));
    for (const json& e : doc["events"]) EXPECT_EQ(e["value"], 0);
    EXPECT_TRUE(doc["sounds"].size() == 0) << "start buttons are silent";
}

// Each case starts from the board's default state, with no variables set. A sound plays only when
// a switch changes position, and every sound uses wave 10. The shut-off switch does nothing while
// its guard is closed. Pumping off and on sends the fuel-lever event only when lever 560 is at 0.
TEST(StarterBoard, SwitchesClickOnlyWhenTheyMove) {
    struct Case {
        const char* what;
        Args actions;
        std::vector<int> events;
        size_t sounds;
        size_t element;
        json image;  // what the element then draws
    };
    const Case cases[] = {
        {"shut-off under a closed guard", {"--click", "0:" + kShutoffSwitch1}, {}, 0, kGuard1, 4240},
        {"guard lifted, silently", {"--click", "0:" + kGuardOpen1}, {}, 0, kGuard1, 4241},
        {"guard lifted and closed",
         {"--click", "0:" + kGuardOpen1, "--click", "0:" + kGuardClose1},
         {},
         0,
         kGuard1,
         4240},
        {"shut-off through the lifted guard",
         {"--click", "0:" + kGuardOpen1, "--click", "0:" + kShutoffSwitch1},
         {66494},
         1,
         kShutoff1,
         4212},
        {"selector to ALLUM from ALLUM", {"--click", "0:" + kAllum1}, {}, 0, kSelector1, 4212},
        {"selector to VENT", {"--click", "0:" + kVent1}, {}, 1, kSelector1, 4211},
        {"selector to A twice", {"--click", "0:" + kOff1, "--click", "0:" + kOff1}, {}, 1, kSelector1, 4210},
        {"pump on while on", {"--click", "0:" + kPumpOn1}, {}, 0, kPump1, 4212},
        {"pump off", {"--click", "0:" + kPumpOff1}, {}, 1, kPump1, 4210},
        {"pump off and on, lever cut off",
         {"--set", "560=0", "--click", "0:" + kPumpOff1, "--click", "0:" + kPumpOn1},
         {65919},
         2,
         kPump1,
         4212},
        {"pump off and on, lever at 0.4",
         {"--set", "560=0.4", "--click", "0:" + kPumpOff1, "--click", "0:" + kPumpOn1},
         {},
         2,
         kPump1,
         4212},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json doc = run(concat({"--place", "Starter_Board"}, c.actions));
        EXPECT_EQ(event_ids(doc), c.events);
        EXPECT_EQ(doc["sounds"].size(), c.sounds);
        // Every click the board sounds uses the same wave.
        for (const json& s : doc["sounds"]) EXPECT_EQ(s["wave"], 10);
        EXPECT_EQ(drawn(doc, c.element), c.image);
    }
    // The fuel lever opens fully.
    const json doc = run({"--place", "Starter_Board", "--click", "0:" + kPumpOff1, "--click", "0:" + kPumpOn1});
    ASSERT_EQ(doc["events"].size(), 1u);
    // 16384 is the full-scale lever value. The effects table maps it to 560 = 1, and 8192 to 0.5.
    EXPECT_EQ(doc["events"][0]["value"], 16384);
}

// The shutdown acts only when gate 60 is above 0. It always sends 65820 and 65821, then one event
// for each switch found on, with value 0. It also puts the board's selectors and pumps on A and
// off, and the panel's bar on the A line. Switch 575 at -1 counts as on, but valve 895 at -1 does
// not. Converter 740 at 0.5 sends nothing.
TEST(ShutDownEngines, ActsAtConnectionOnlyAndSendsWhatIsOn) {
    const std::vector<int> always = {65820, 65821};
    struct Case {
        const char* what;
        Args state;
        std::vector<int> events;
        bool resets;
    };
    const Case cases[] = {
        {"gate at 0", {"--set", "60=0", "--set", "895=1", "--set", "364=1", "--set", "740=1"}, {}, false},
        {"everything on",
         {"--set",
          "60=1",
          "--set",
          "895=1",
          "--set",
          "896=1",
          "--set",
          "560=1",
          "--set",
          "570=1",
          "--set",
          "364=1",
          "--set",
          "565=1",
          "--set",
          "575=1",
          "--set",
          "740=1"},
         {65820, 65821, 66494, 66495, 65919, 65920, 66241, 66363, 66364, 66293},
         true},
        {"everything off", {"--set", "60=1"}, always, true},
        {"generator 2 at -1, valve at -1",
         {"--set", "60=1", "--set", "575=-1", "--set", "895=-1"},
         {65820, 65821, 66364},
         true},
        {"converter output at 0.5", {"--set", "60=1", "--set", "740=0.5"}, always, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shutdown, starter board, electrical panel; the shutdown connected again once the state is set.
        Args args = {
            "--no-effects", "--place", "Shut_Down_Engines", "--place", "Starter_Board", "--place", "Elec_Annunciator"};
        args = concat(args, c.state);
        // Service code 14 on instance 0 connects the shutdown again, now that the state is set.
        args = concat(args, {"--service", "0:14"});
        const json doc = run(args);
        EXPECT_EQ(event_ids(doc), c.events);
        for (const json& e : doc["events"]) EXPECT_EQ(e["value"], 0);
        // Selectors and pumps on A and off, the bar on the A line, no sound.
        const json selector = c.resets ? json(4210) : json(4212);
        for (size_t element : {kSelector1, kSelector2, kPump1, kPump2}) EXPECT_EQ(drawn(doc, element, 1), selector);
        // Element 18 of the panel (instance 2) is the bar: 4021 after a reset, 4020 otherwise.
        EXPECT_EQ(drawn(doc, 18, 2), c.resets ? json(4021) : json(4020));
        EXPECT_EQ(doc["sounds"].size(), 0u);
    }
    // Only the connection acts.
    Args args = {"--no-effects", "--place", "Shut_Down_Engines", "--set", "60=1", "--set", "364=1"};
    // Service codes 2, 6, 12 and 13 send nothing. Only a following 14 produces the events.
    for (const char* code : {"0:2", "0:6", "0:12", "0:13"}) args = concat(args, {"--service", code});
    EXPECT_EQ(event_ids(run(args)), std::vector<int>{});
    EXPECT_EQ(event_ids(run(concat(args, {"--service", "0:14"}))), (std::vector<int>{65820, 65821, 66241}));
}

// The toggles flip between 0 and 1, and any value that is not 1 (0.5 or -1) becomes 0 when toggled
// from on. Event 66300 sets its starter to 1, and 66301 leaves an already-set starter at 1. The
// lever events divide their value by 16384: 16384 gives 1, 8192 gives 0.5 and 4096 gives 0.25.
TEST(EngineStartEffects, TogglesSetsAndLevers) {
    const auto effects = gaugehost::EventEffects::standard();
    struct Case {
        KeyEvent event;
        uint32_t value;
        int token;
        double before, after;
    };
    const Case cases[] = {
        {66494, 0, 895, 0, 1},
        {66494, 0, 895, 1, 0},
        {66495, 0, 896, -1, 0},
        {66241, 0, 364, 0, 1},
        {66241, 0, 364, 0.5, 0},
        {66363, 0, 565, 1, 0},
        {66364, 0, 575, 0, 1},
        {66293, 0, 740, 1, 0},
        {66293, 0, 740, 0, 1},
        {66300, 0, 563, 0, 1},
        {66301, 0, 573, 1, 1},
        {65919, 16384, 560, 0, 1},
        {65920, 8192, 570, 1, 0.5},
        {65820, 0, 558, 0.25, 0},
        {65821, 4096, 568, 0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.event) + " from " + std::to_string(c.before));
        gaugehost::VariableStore variables;
        variables.set(c.token, c.before);
        ASSERT_TRUE(effects.apply(variables, c.event, c.value));
        EXPECT_EQ(variables.number(c.token), c.after);
    }
}

// The host's models move only while host time passes, and only as far as
// the engine's own state takes them.
TEST(HostModels, RunOnlyWhileTimeAdvances) {
    // Token 604 counts host seconds. It stays 0 through any number of frames and then equals the
    // seconds advanced. N2 is checked against a band because the models only approach their
    // targets.
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> state;
        double seconds;
        double n2_low, n2_high;  // engine 1's N2 afterwards
        double starter;          // and its starter
    };
    const Case cases[] = {
        {"at rest", {}, 10, 0, 0, 0},
        {"dry motoring on the starter", {{563, 1}}, 20, 25, 25, 1},
        {"a start with fuel", {{563, 1}, {560, 1}, {895, 1}, {558, 0.25}}, 20, 60, 70, 0},
        {"valve closed: no light-off", {{563, 1}, {560, 1}, {895, 0}}, 20, 25, 25, 1},
        {"running at full throttle", {{625, 80}, {560, 1}, {895, 1}, {558, 1}}, 20, 99, 100, 0},
        {"fuel cut: running down", {{625, 80}, {560, 0}, {895, 1}}, 60, 0, 0, 0},
        {"below self-sustaining without the starter", {{625, 40}, {560, 1}, {895, 1}}, 60, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gaugehost::Host host;
        host.load_module(TERVALIN_GAU);
        host.install(host.place("Starter_Board", std::nullopt));
        gaugehost::VariableStore& v = host.variables();
        for (const auto& [token, value] : c.state) v.set(token, value);
        const double n2 = v.number(625);
        // Frames alone must leave N2 where the state put it.
        for (int i = 0; i < 100; ++i) host.frame();
        EXPECT_EQ(v.number(625), n2) << "frames take no host time";
        EXPECT_EQ(v.number(604), 0);
        host.advance(c.seconds);
        EXPECT_NEAR(v.number(604), c.seconds, 1e-9);
        EXPECT_GE(v.number(625), c.n2_low);
        EXPECT_LE(v.number(625), c.n2_high);
        EXPECT_EQ(v.number(563), c.starter);
        EXPECT_EQ(v.number(644), 0) << "engine 2 stays at rest";
    }
    // Electrics: battery alone, cranking on it, a generator on line.
    gaugehost::Host host;
    gaugehost::VariableStore& v = host.variables();
    v.set(364, 1);
    host.advance(0.1);
    // With the battery on, the bus reads 24. Cranking on starter 573 pulls it down to 21, which
    // the voltmeter token 753 also shows.
    EXPECT_EQ(v.number(759), 24);
    v.set(573, 1);
    host.advance(0.1);
    EXPECT_EQ(v.number(759), 21);
    EXPECT_EQ(v.number(753), 21);
    v.set(573, 0);
    v.set(644, 60);
    v.set(575, 1);
    v.set(570, 1);
    v.set(896, 1);
    host.advance(0.1);
    // With engine 2 at 60, its generator and fuel lever on and its valve open, tokens 763 and 757
    // read 28.5, while 761 stays 0.
    EXPECT_EQ(v.number(763), 28.5);
    EXPECT_EQ(v.number(757), 28.5);
    EXPECT_EQ(v.number(761), 0);
    // A negative, NaN or enormous time step is rejected with HostError.
    for (double bad : {-1.0, double(NAN), 1e9}) EXPECT_THROW(host.advance(bad), gaugehost::HostError) << bad;
}

// From cold and dark to both engines running, as a pilot would do it,
// with host time passing between the steps.
TEST(EngineStart, ColdAndDarkToRunningEnginesThroughTheHost) {
    // The example state file arms the shutdown. The switches are then set on, so connecting the
    // shutdown has something to turn off. Gauges are placed in order, giving indices 0, 1 and 2,
    // and each is installed and connected right away.
    gaugehost::Host host;
    host.load_module(TERVALIN_GAU);
    gaugehost::VariableStore& v = host.variables();
    for (const auto& [token, value] : gaugehost::read_state_file(SOURCE_DIR "/examples/cold_and_dark.state"))
        v.set(token, value);
    ASSERT_GT(v.number(60), 0) << "the example arms the shutdown";
    // Left as the previous flight left them: the shutdown sets them off.
    for (int token : {364, 565, 575, 740, 895, 896}) v.set(token, 1);
    v.set(560, 1);
    v.set(570, 1);
    for (const char* name : {"Shut_Down_Engines", "Starter_Board", "Elec_Annunciator"}) {
        const size_t i = host.place(name, std::nullopt);
        host.install(i);
        host.connect(i);
    }
    constexpr size_t board = 1, panel = 2;
    host.frame();
    auto doc = [&] { return gaugehost::probe_document(host, {}); };
    // Host time passes in frames of a tenth of a second.
    auto seconds = [&](double total) {
        // The total is rounded to whole tenths: seconds(0.2) runs 2 frames and seconds(10) runs
        // 100.
        for (int frame = 0; frame < int(total * 10 + 0.5); ++frame) {
            host.advance(0.1);
            host.frame();
        }
    };
    auto until_n2_above = [&](int token, double percent) {
        // At most 600 steps of 0.1 second, so 60 host seconds, before the assertion reports that
        // N2 never got there.
        for (int frame = 0; frame < 600 && !(v.number(token) > percent); ++frame) seconds(0.1);
        ASSERT_GT(v.number(token), percent);
    };
    // After the shutdown's connection, every throttle, lever and switch it covers reads 0.
    for (int token : {558, 568, 560, 570, 364, 565, 575, 740, 895, 896}) EXPECT_EQ(v.number(token), 0) << token;
    EXPECT_EQ(drawn(doc(), kAll1, board), json(nullptr));

    // Battery on (the gang bar rises to REARM), throttles into the start band.
    host.click(panel, 59, 74);
    // The click on panel point 59,74 turns the battery on. Token 364 is checked only after the
    // half second passes.
    v.set(558, 0.25);
    v.set(568, 0.25);
    seconds(0.5);
    EXPECT_EQ(v.number(364), 1);
    EXPECT_GT(v.number(759), 20);
    EXPECT_EQ(drawn(doc(), 18, panel), json(4020));

    struct Engine {
        int n2, starter, valve, fuel_lever;
        std::string guard_open, shutoff, pump_on, allum, start;
        size_t all, dem;
    };
    // Engine 2's points mirror engine 1's across the board.
    const Engine engines[] = {
        {625, 563, 895, 560, kGuardOpen1, kShutoffSwitch1, kPumpOn1, kAllum1, kStartButton1, kAll1, kDem1},
        {644, 573, 896, 570, "308,305", "309,266", "237,232", "314,101", kStartButton2, kAll2, kDem2},
    };
    auto at = [](const std::string& point) {
        const auto comma = point.find(',');
        // For example, "143,139" splits at the comma into the pair 143 and 139.
        return std::pair{std::stoi(point.substr(0, comma)), std::stoi(point.substr(comma + 1))};
    };
    auto click = [&](const std::string& point) {
        const auto [x, y] = at(point);
        EXPECT_TRUE(host.click(board, x, y)) << point;
    };
    for (const Engine& e : engines) {
        SCOPED_TRACE(e.n2);
        // The guard must be open first, or the shut-off click does nothing.
        click(e.guard_open);
        click(e.shutoff);
        click(e.pump_on);
        click(e.allum);
        seconds(0.2);
        EXPECT_EQ(v.number(e.valve), 1);
        EXPECT_EQ(v.number(e.fuel_lever), 1);
        EXPECT_EQ(drawn(doc(), e.all, board), json(4220));

        // The extra frame lets the DEM lamp draw with the starter now running.
        click(e.start);
        host.frame();
        EXPECT_EQ(v.number(e.starter), 1);
        EXPECT_EQ(drawn(doc(), e.dem, board), json(4230));

        // Through 20 percent: ALL dark, DEM still lit.
        until_n2_above(e.n2, 20);
        // ALL goes dark once N2 passes 20, while DEM stays lit until 45.
        EXPECT_EQ(drawn(doc(), e.all, board), json(nullptr));
        EXPECT_EQ(drawn(doc(), e.dem, board), json(4230));
        // Through 45 percent: the arming ends and DEM goes dark.
        until_n2_above(e.n2, 45);
        EXPECT_EQ(drawn(doc(), e.dem, board), json(nullptr));
        // Running by itself: the host stops the starter and the engine idles.
        seconds(10);
        // After ten more seconds the models have cut the starter, and N2 has settled between 55
        // and 75.
        EXPECT_EQ(v.number(e.starter), 0);
        EXPECT_GT(v.number(e.n2), 55);
        EXPECT_LT(v.number(e.n2), 75);
    }

    // Generators and converters on: the caution and warning lamps go out.
    host.click(panel, 108, 74);
    // Together with the click at 108,74 just before it, these turn on the generators and
    // converters. After one second, token 761 equals 763 and lies above 20.
    host.click(panel, 157, 74);
    host.click(panel, 206, 74);
    seconds(1);
    EXPECT_EQ(v.number(761), v.number(763));
    EXPECT_GT(v.number(761), 20);
    EXPECT_EQ(v.number(740), 1);
    const json lamps = doc()["instances"][panel]["elements"];
    // Panel elements 1 through 11 are the caution and warning lamps, and each must show image 0.
    for (size_t lamp = 1; lamp <= 11; ++lamp) {
        SCOPED_TRACE(lamp);
        EXPECT_EQ(lamps[lamp]["image"], 0);
    }
}
