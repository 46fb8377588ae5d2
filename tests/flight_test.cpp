// Flights on a timeline: the timeline's arithmetic, the flight file's
// errors, the player on the host (ramps, holds, drags, clocks, windows,
// checks), `gaugehost play`'s outputs, recordings that replay to the same
// trace, and every example flight with its own checks.
#include "session/flight.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "base/error.h"
#include "cli_support.h"
#include "engine/host.h"
#include "formats/flight_yaml/flight_yaml.h"

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::run_gaugehost;

namespace {

// A folder of the test's own, removed afterwards.
class Scratch {
public:
    // Each Scratch gets its own folder under the system temp directory, named by process id and a
    // counter shared by all Scratch objects, so folders made in one run differ.
    Scratch()
        : path_(fs::temp_directory_path() / ("flight_test_" + std::to_string(getpid()) + "_" + std::to_string(n_++))) {
        fs::create_directories(path_);
    }
    // The error_code overload keeps the destructor from throwing when the folder is already gone
    // or cannot be removed.
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Binary mode writes the text byte for byte with no newline translation. The full path is
    // returned so it can be passed straight to the command under test.
    std::string file(const std::string& name, const std::string& text) const {
        const fs::path p = path_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Only joins the name onto the folder and creates nothing, so it can also name outputs the
    // command will write.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    static inline int n_ = 0;
    fs::path path_;
};

// Reads JSON Lines. json::parse throws on any line that is not a complete JSON value, so a blank
// or truncated line fails the test rather than being skipped.
std::vector<json> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// Every parse is given the name f.yaml, which is why expected messages begin with "f.yaml:".
gaugehost::Flight parse(const std::string& text) {
    return gaugehost::parse_flight(text, "f.yaml");
}

// A host with the gauges of a flight placed as `play` places them.
struct Played {
    gaugehost::Host host;
    gaugehost::Flight flight;
    // Loads the module, then places, installs and connects each listed gauge in file order, so
    // instance numbers follow that order. The placed names and parameters feed resolve_gauges,
    // which binds each step's gauge reference to an instance. Windows are resolved with a null
    // second argument.
    explicit Played(const std::string& text) : flight(parse(text)) {
        host.load_module(TERVALIN_GAU);
        gaugehost::PlacedNames placed;
        for (const auto& [name, parameters] : flight.gauges) {
            const size_t i = host.place(name, parameters);
            host.install(i);
            host.connect(i);
            placed.emplace_back(name, parameters);
        }
        gaugehost::resolve_gauges(flight, placed);
        gaugehost::resolve_windows(flight, nullptr);
    }
};

}  // namespace

TEST(Timeline, FramesStepsAndRampsLandOnTheRightFrames) {
    using gaugehost::frame_at;
    // A step plays on the first frame at or after its time.
    struct Case {
        double seconds, rate;
        size_t frame;
    };
    // 0.5 s × 18 is exactly 9. 1.1 × 18 = 19.8 rounds up to 20. 1/18 s lands on frame 1 despite
    // rounding in the division. 0.0556 × 18 = 1.0008 is just past frame 1, so the step plays on
    // frame 2. A negative time plays on frame 0.
    for (const Case& c : {Case{0, 18, 0},
                          Case{0.5, 18, 9},
                          Case{1.1, 18, 20},
                          Case{1.0 / 18, 18, 1},
                          Case{0.0556, 18, 2},
                          Case{3, 18, 54},
                          Case{0.1, 10, 1},
                          Case{0.3, 10, 3},
                          Case{-1, 18, 0}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.rate));
        EXPECT_EQ(frame_at(c.seconds, c.rate), c.frame);
    }
    // Frames run from 0 through the end: the duration, else the end of the
    // last step, else an exact count.
    EXPECT_EQ(gaugehost::flight_frame_count(parse("gauges: [Airspeed]\nduration: 3\n")), 55u);
    EXPECT_EQ(gaugehost::flight_frame_count(parse("gauges: [Airspeed]\nduration: 3.01\n")), 56u);
    // The ramp runs from 1 s to 3 s at rate 10, making frame 30 the last, so 31 frames.
    EXPECT_EQ(gaugehost::flight_frame_count(parse("gauges: [Airspeed]\nrate: 10\nsteps:\n"
                                                  "  - {at: 1, over: 2, ramp: {61: 100}}\n")),
              31u);
    EXPECT_EQ(gaugehost::flight_frame_count(parse("gauges: [Airspeed]\nframes: 7\n")), 7u);
    // With neither duration, steps nor a frame count, only frame 0 plays.
    EXPECT_EQ(gaugehost::flight_frame_count(parse("gauges: [Airspeed]\n")), 1u);
    // Frame times are computed afresh, never summed.
    EXPECT_EQ(gaugehost::frame_time(1000000, 18), 1000000 / 18.0);

    struct Ramp {
        double t, value;
    };
    // The cases fix the argument order as from, to, start and length. The value holds 100 before 1
    // s, rises linearly to 300 across 2 s (1.5 s gives 150), and holds 300 after 3 s.
    for (const Ramp& r : {Ramp{0, 100}, Ramp{1, 100}, Ramp{1.5, 150}, Ramp{2.5, 250}, Ramp{3, 300}, Ramp{9, 300}})
        EXPECT_DOUBLE_EQ(gaugehost::ramp_value(100, 300, 1, 2, r.t), r.value) << r.t;
    EXPECT_EQ(gaugehost::ramp_value(100, 300, 1, 0, 1), 300) << "an empty ramp is a step";
    // A zero-length interval counts as complete.
    EXPECT_EQ(gaugehost::interval_fraction(1, 0, 0), 1);
}

TEST(FlightFile, ErrorsNameTheFileLineAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Keys containing control characters must appear with \xNN escapes, so a refusal always fits
    // one line.
    const Case cases[] = {
        {"", "f.yaml:1: the file holds no flight"},
        {"panel: [\n", "f.yaml:2: not YAML"},
        {"gauges: [Airspeed]\nrat: 18\n", "f.yaml:2: rat: unknown key; expected one of flight, panel"},
        {"gauges: [Airspeed]\nrate: 0\n", "f.yaml:2: rate: expected frames per second above 0"},
        {"gauges: [Airspeed]\nrate: fast\n", "f.yaml:2: rate: 'fast' is not a number"},
        {"rate: 18\n", "f.yaml:1: panel: a flight names a panel file or a list of gauges"},
        {"panel: p.cfg\ngauges: [Airspeed]\n", "f.yaml:2: gauges: a flight plays a panel or gauges, not both"},
        {"gauges: [Airspeed]\nduration: 20000\n", "f.yaml:2: duration: expected seconds from 0 to 14400"},
        {"gauges: [Airspeed]\nrate: 1000\nduration: 14000\n",
         "f.yaml:3: duration: a flight lasts at most 14400 seconds and 1000000 frames"},
        {"gauges: [Airspeed]\nrate: 0.3333\nduration: 14400\n", "f.yaml:3: duration: the last frame falls at 14401.44"},
        {"gauges: [Airspeed]\nsteps:\n  - set: {61: 1}\n", "f.yaml:3: steps[0].at: every step says when it starts"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    set: {61: 1}\n    fail: 3\n",
         "f.yaml:5: steps[0].fail: one action a step; this one also has set"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n", "f.yaml:3: steps[0]: no action; expected one of set, ramp"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    ramp: {61: 100}\n",
         "f.yaml:3: steps[0].over: a ramp says how long it takes"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    over: 2\n    set: {61: 100}\n",
         "f.yaml:4: steps[0].over: only ramp, hold, drag and expect last over an interval"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    set: {61: 1, 0: 2}\n",
         "f.yaml:4: steps[0].set: '0' is not a variable token"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    set: {61: 1, 61: 2}\n", "steps[0].set.61: given twice"},
        {"gauges: [Airspeed]\nsteps:\n  - at: -1\n    fail: 3\n", "f.yaml:3: steps[0].at: expected seconds from 0"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    click: {gauge: Airspeed, x: 1}\n",
         "f.yaml:4: steps[0].click: expected x and y"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    click: {gauge: Airspeed, x: 1, y: 2.5}\n",
         "f.yaml:4: steps[0].click.y: expected a whole number"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    hold: {gauge: Airspeed, x: 1, y: 2}\n",
         "steps[0].over: a hold lasts a time"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    over: 1\n    drag: {gauge: Airspeed, to: [1, 2]}\n",
         "f.yaml:4: steps[0].over: a drag over time starts from a point"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    clock: {time_of_day: \"25:00\"}\n",
         "steps[0].clock.time_of_day: expected HH:MM[:SS]"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    sound_fault: loud\n",
         "f.yaml:4: steps[0].sound_fault: 'loud' is not a sound operation"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    event: {value: 3}\n",
         "f.yaml:4: steps[0].event.id: which key event?"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    event: {id: 0}\n",
         "steps[0].event.id: expected a whole number from 1"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    over: 1\n    repeat: {gauge: Airspeed, x: 1, y: 1}\n",
         "steps[0].over: only ramp, hold, drag and expect last"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    expect: {variable: 61}\n",
         "steps[0].expect: expected one of equals, above, below, between, takes"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    expect: {gauge: Airspeed, element: 2, field: colour, equals: 1}\n",
         "f.yaml:4: steps[0].expect.field: expected one of value, angle"},
        {"gauges: [Airspeed]\nsteps:\n  - at: 1\n    expect: {variable: 61, between: [5, 1]}\n",
         "steps[0].expect.between: low is above high"},
        {"gauges: [Airspeed]\nsteps: {at: 1}\n", "f.yaml:2: steps: expected a list of steps"},
        {"gauges: [Airspeed]\nstart:\n  failures: [0]\n", "f.yaml:3: start.failures[0]: expected a whole number"},
        {"gauges: [Airspeed]\nview: [MAIN_PANEL]\n", "f.yaml:2: view: only a panel's windows can be chosen"},
        {"gauges: [Airspeed]\nflight: \"a\\0b\"\n", "f.yaml:2: flight: a NUL byte in the text"},
        // A key with a line break in it is shown on the refusal's one line.
        {"gauges: [Airspeed]\n\"ra\\nte\": 18\n", "f.yaml:2: ra\\x0ate: unknown key"},
        {"gauges: [Airspeed]\nstart: {\"se\\tt\": {}}\n", "f.yaml:2: start.se\\x09t: unknown key"},
    };
    // Each text must throw HostError with the expected "file:line: field: reason" inside its
    // message and no line break anywhere. A text that parses is itself a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            ADD_FAILURE() << "no error";
        } catch (const gaugehost::HostError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(FlightFile, DeepNestingIsRefusedNotFollowed) {
    // 3000 opening and 3000 closing brackets on one line nest 3000 deep. The reader must refuse
    // with an error rather than descend.
    const std::string deep = "gauges: " + std::string(3000, '[') + std::string(3000, ']') + "\n";
    try {
        parse(deep);
        ADD_FAILURE() << "no error";
    } catch (const gaugehost::HostError& e) {
        EXPECT_NE(std::string(e.what()).find("f.yaml:1: not YAML the host reads: nested"), std::string::npos)
            << e.what();
    }
}

TEST(FlightFile, GaugeNamesResolveToOneInstance) {
    // Two Engine_N2 instances, with parameters 1 and 2, and one Airspeed are placed as instances
    // 0, 1 and 2.
    gaugehost::PlacedNames placed{{"Tervalin!Engine_N2", "1"}, {"Tervalin!Engine_N2", "2"}, {"Tervalin!Airspeed", {}}};
    struct Case {
        const char* gauge;
        std::optional<size_t> instance;
        const char* message;
    };
    // A name matches with or without the module prefix. "Engine_N2:2" picks by parameter, and a
    // bare number is an instance index. Ambiguous names, indexes past the end, numbers too long to
    // be an index and unplaced names all throw.
    for (const Case& c : {Case{"Airspeed", 2, ""},
                          Case{"Tervalin!Airspeed", 2, ""},
                          Case{"Engine_N2:2", 1, ""},
                          Case{"0", 0, ""},
                          Case{"Engine_N2", {}, "'Engine_N2' is placed 2 times (instances 0, 1)"},
                          Case{"3", {}, "no instance 3 (3 placed, numbered from 0)"},
                          Case{"99999999999", {}, "no instance 99999999999"},
                          Case{"Altimeter", {}, "no gauge 'Altimeter' is placed"}}) {
        SCOPED_TRACE(c.gauge);
        gaugehost::Flight flight =
            parse(std::string("gauges: [Airspeed]\nsteps:\n  - at: 0\n    kill: \"") + c.gauge + "\"\n");
        try {
            gaugehost::resolve_gauges(flight, placed);
            ASSERT_TRUE(c.instance);
            EXPECT_EQ(flight.steps[0].gauge.instance, *c.instance);
        } catch (const gaugehost::HostError& e) {
            EXPECT_FALSE(c.instance);
            EXPECT_NE(std::string(e.what()).find(std::string("f.yaml:4: steps[0].kill: ") + c.message),
                      std::string::npos)
                << e.what();
        }
    }
}

// Host time moves both clocks by 1/rate a frame and runs the models.
TEST(FlightPlayer, EveryFrameMovesTheClocksAndTheModels) {
    Played p(
        "gauges: [Breguet_Timer]\nrate: 18\nduration: 2\n"
        "start:\n  set: {557: 86399.5, 604: 100}\n"
        "steps:\n"
        "  - {at: 0, set: {625: 80, 560: 1, 895: 1, 558: 1}}\n");
    gaugehost::FlightPlayer player(p.host, p.flight);
    // The start block's values are also written directly into the host's variables before any
    // frame plays.
    p.host.variables().set(557, 86399.5);
    p.host.variables().set(604, 100);
    // Two seconds at 18 frames per second reaches frame 36, so there are 37 frames.
    ASSERT_EQ(player.frame_count(), 37u);
    for (size_t i = 0; i < player.frame_count(); ++i) {
        player.play(i);
        // After frame i, variable 604 reads 100 + i / 18: frame 0 adds nothing and each later
        // frame adds 1/18 s.
        EXPECT_NEAR(p.host.variables().number(604), 100 + i / 18.0, 1e-9) << i;
    }
    // Half a second to midnight, then one and a half past it.
    EXPECT_NEAR(p.host.variables().number(557), 1.5, 1e-6);
    EXPECT_GT(p.host.variables().number(625), 85) << "N2 follows the throttle over host time";
}

TEST(FlightPlayer, RampsHoldsDragsAndWindows) {
    // Rate 10 over 3 s gives frames 0 to 30.
    Played p(
        "gauges: [Airspeed, Breguet_Timer, Radios_Toggle:t50]\nrate: 10\nduration: 3\n"
        "steps:\n"
        "  - {at: 0.5, over: 1, ramp: {61: [100, 200], 74: 5000}}\n"
        "  - {at: 0.2, over: 0.5, hold: {gauge: Breguet_Timer, x: 150, y: 340}}\n"
        "  - {at: 2, close: 50}\n"
        "  - {at: 2.5, open: RADIO_STACK_PANEL}\n");
    // Window 50 starts open. Variable 74 starts at 1000, which becomes the start of its ramp. 557
    // = 36000 s sets the clock to 10:00.
    p.host.windows().add(50, true, {});
    p.host.variables().set(74, 1000);
    p.host.variables().set(557, 36000);
    gaugehost::FlightPlayer player(p.host, p.flight);
    std::vector<double> speeds, altitudes;
    std::vector<bool> open;
    for (size_t i = 0; i < player.frame_count(); ++i) {
        player.play(i);
        speeds.push_back(p.host.variables().number(61));
        altitudes.push_back(p.host.variables().number(74));
        open.push_back(p.host.windows().is_open(50));
    }
    // The ramp starts at 0.5 s and reaches its end at 1.5 s; 74 starts from
    // where it stood.
    EXPECT_EQ(speeds[4], 0);
    EXPECT_DOUBLE_EQ(speeds[5], 100);
    EXPECT_DOUBLE_EQ(speeds[10], 150);
    EXPECT_DOUBLE_EQ(speeds[15], 200);
    EXPECT_DOUBLE_EQ(speeds[30], 200);
    // Frame 10 is halfway through the ramp, so 74 stands halfway from 1000 to 5000.
    EXPECT_DOUBLE_EQ(altitudes[10], 3000);
    // The clock's setting knob: a press steps a minute, each of the five
    // repeats while held (0.3 to 0.7 s) four; each sends hour and minute.
    size_t minute_events = 0;
    // 66045 is the minute event; only these are counted.
    for (const auto& e : p.host.events()) minute_events += e.id == 66045;
    EXPECT_EQ(minute_events, 6u);
    // 1 + 5 × 4 = 21 minutes, so the last event carries 21 for 10:21.
    EXPECT_EQ(p.host.events().back().value, 21u) << "10:00 + 1 + 5 x 4 minutes";
    // Window 50 stays open through frame 19, is closed at frame 20 (2 s) and still at frame 24,
    // and is open again from frame 25 (2.5 s), when the open step names RADIO_STACK_PANEL.
    EXPECT_TRUE(open[19]);
    EXPECT_FALSE(open[20]);
    EXPECT_FALSE(open[24]);
    EXPECT_TRUE(open[25]);
    EXPECT_TRUE(p.host.window_toggles().empty()) << "the user's menu, not a gauge";
}

// A window's inputs start after the flight's steps due on their frame,
// are recorded with it, and go on past the flight in an open-ended player.
TEST(FlightPlayer, ActionsFromOutsideStartAfterTheStepsDueAndAreRecorded) {
    Played p(
        "gauges: [Breguet_Timer]\nrate: 10\nduration: 0.3\n"
        "steps:\n"
        "  - {at: 0.1, click: {gauge: Breguet_Timer, x: 130, y: 280}}\n");
    p.host.variables().set(557, 36000);
    // The third argument makes the player open-ended. Duration 0.3 at rate 10 gives 4 frames, yet
    // frames 4 to 6 are played below without error.
    gaugehost::FlightPlayer player(p.host, p.flight, true);
    gaugehost::Recording recording;
    player.record_to(&recording);
    ASSERT_EQ(player.frame_count(), 4u);
    gaugehost::Action gear;
    gear.kind = gaugehost::Action::Event;
    gear.event = 66080;
    player.play(0);
    // The event fed on frame 1 runs after that frame's due steps and is recorded at frame 1.
    player.play(1, std::vector{gear});
    {
        // Lasting: the player keeps its own copy.
        gaugehost::Action hold;
        hold.kind = gaugehost::Action::Hold;
        hold.over = 0.2;
        hold.gauge.instance = 0;
        hold.x = 150;
        hold.y = 340;
        player.play(2, std::vector{hold});
    }
    for (size_t i = 3; i < 7; ++i) player.play(i);
    // 331 reads 1 once the outside event 66080 has run.
    EXPECT_EQ(p.host.variables().number(331), 1) << "gear down";
    // The recording holds the flight's click first, then the two outside actions at frames 1 and
    // 2, and counts all seven frames played, including those past the flight's end.
    ASSERT_EQ(recording.steps.size(), 3u);
    EXPECT_EQ(recording.steps[0].step.kind, gaugehost::Action::Click);
    EXPECT_EQ(recording.steps[1].step.kind, gaugehost::Action::Event);
    EXPECT_EQ(recording.steps[1].frame, 1u);
    EXPECT_EQ(recording.steps[2].frame, 2u);
    EXPECT_EQ(recording.frames, 7u);
    // The knob's press and its repeats on frames 3 and 4 (0.3 and 0.4 s).
    size_t minute_events = 0;
    for (const auto& e : p.host.events()) minute_events += e.id == 66045;
    EXPECT_EQ(minute_events, 3u);
    // A player built without the open-ended flag accepts only frames 0 to 3 here and throws
    // HostError on frame 4.
    gaugehost::FlightPlayer closed(p.host, p.flight);
    for (size_t i = 0; i < 4; ++i) closed.play(i);
    EXPECT_THROW(closed.play(4), gaugehost::HostError);
}

TEST(FlightPlayer, ChecksHoldOverTheirIntervalAndNameTheirLine) {
    // Rate 10 over 2 s, with 61 ramping 0 to 200, so 61 equals 100 × t: 100 at 1 s and 120 at 1.2
    // s.
    Played p(
        "gauges: [Airspeed]\nrate: 10\nduration: 2\n"
        "steps:\n"
        "  - {at: 0, over: 2, ramp: {61: [0, 200]}}\n"
        "  - {at: 0, over: 2, expect: {variable: 61, between: [0, 200]}}\n"
        "  - {at: 1, expect: {variable: 61, equals: 100}}\n"
        "  - {at: 1, over: 0.5, expect: {variable: 61, below: 120}}\n"
        "  - {at: 0, over: 2, expect: {variable: 61, takes: [50, 300]}}\n"
        "  - {at: 0.5, expect: {gauge: Airspeed, element: 3, field: hidden, equals: 0}}\n"
        "  - {at: 1.5, over: 1, expect: {variable: 61, above: 0}}\n");
    // A flight file refuses a step after its end (FlightFile tests); one
    // made otherwise is a check that fails.
    gaugehost::Action late;
    late.kind = gaugehost::Action::Expect;
    late.at = 5;
    late.source = {11, "steps[7].expect"};
    late.expect.variable = 61;
    late.expect.test = gaugehost::Expectation::Above;
    late.expect.values = {0};
    p.flight.steps.push_back(late);
    gaugehost::FlightPlayer player(p.host, p.flight);
    for (size_t i = 0; i < player.frame_count(); ++i) player.play(i);
    player.finish();
    std::vector<std::string> messages;
    // Each message is the flight's file:line prefix for the step's source joined to the player's
    // own text.
    for (const auto& f : player.failures()) messages.push_back(p.flight.where(f.source) + f.message);
    // Of the seven checks, three pass: the between check, the equals at 1 s and the hidden field.
    // below 120 fails at 1.2 s, where the value is exactly 120. takes fails because the ramp peaks
    // at 200. The late check fails. The check starting at 1.5 s lasting 1 s runs past 2 s.
    ASSERT_EQ(messages.size(), 3u) << ::testing::PrintToString(messages);
    EXPECT_EQ(messages[0], "f.yaml:8: steps[3].expect: at 1.2 s got 120, expected below 120");
    EXPECT_EQ(messages[1], "f.yaml:9: steps[4].expect: from 0 s to 2 s never showed 300");
    EXPECT_EQ(messages[2], "f.yaml:11: steps[7].expect: the check is due at 5 s, after the flight's end at 2 s");
    // The one running past the end is neither passed nor failed: not reached.
    EXPECT_EQ(player.passed(), 3u);
}

TEST(PlayCommand, WritesFramesAnimationTraceAndPlot) {
    Scratch dir;
    const std::string flight = dir.file("climb.yaml",
                                        "flight: A short climb\n"
                                        "gauges: [Altimeter, 10000ft_Light]\n"
                                        "rate: 10\n"
                                        "duration: 2\n"
                                        "plot: \"74, Altimeter.3\"\n"
                                        "start:\n  set: {74: 9000}\n"
                                        "steps:\n"
                                        "  - {at: 0, over: 2, ramp: {74: 11000}}\n");
    // --from 0.5 and --to 1.5 at rate 10 cover frames 5 to 15. That is eleven frames, giving 11
    // pictures named by six-digit frame number and 11 trace lines, the first at frame 5.
    const auto result = run_gaugehost(
        {"play", flight, "-o", dir / "out", "--from", "0.5", "--to", "1.5", "--trace", dir / "trace.jsonl"});
    ASSERT_EQ(result.status, 0) << result.err;
    size_t pngs = 0;
    for (const auto& entry : fs::directory_iterator(dir / "out/frames")) pngs += entry.path().extension() == ".png";
    EXPECT_EQ(pngs, 11u);
    EXPECT_TRUE(fs::exists(dir / "out/frames/frame_000005.png"));
    // A WebP file is a RIFF container: "RIFF" in bytes 0 to 3, a length, then "WEBP" in bytes 8 to
    // 11.
    std::ifstream webp(dir / "out/climb.webp", std::ios::binary);
    std::string head(12, '\0');
    webp.read(head.data(), 12);
    EXPECT_EQ(head.substr(0, 4), "RIFF");
    EXPECT_EQ(head.substr(8, 4), "WEBP");
    EXPECT_TRUE(fs::exists(dir / "out/plot.png"));
    // Standard output must name every file written.
    for (const char* path : {"/frames/", "climb.webp", "plot.png", "trace.jsonl"})
        EXPECT_NE(result.out.find(path), std::string::npos) << path;

    const std::vector<json> lines = read_lines(dir / "trace.jsonl");
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0]["frame"], 5);
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(lines[10]["time"].get<double>(), 1.5);
    // The simulation clock starts at 0 on frame 0 and moves 0.1 s a frame, so it reaches 1.5 at
    // frame 15.
    EXPECT_NEAR(lines[10]["clock"]["simulation"].get<double>(), 1.5, 1e-9);
    // Instances follow placement order. Each traced instance carries as many elements as a probe
    // of the gauge alone.
    ASSERT_EQ(lines[0]["instances"].size(), 2u);
    EXPECT_EQ(lines[0]["instances"][1]["gauge"], "10000ft_Light");
    EXPECT_EQ(lines[0]["instances"][0]["elements"].size(),
              test_support::probe_document({"--place", "Altimeter"})["instances"][0]["elements"].size());

    // Bad cuts and formats are refused before anything plays.
    for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--from", "3"}, "--from 3.000: the flight ends at 2.000 s"},
             {{"--from", "1", "--to", "0.5"}, "expected 0 <= from <= to"},
             {{"--format", "avi"}, "--format avi: expected webp, gif, mp4 or none"},
             {{"--plot", "Altimeter.99"}, "--plot Altimeter.99: 'Altimeter.99': Altimeter has"},
             {{"--plot", "Airspeed.2"}, "no gauge 'Airspeed' is placed"},
             // A name with a line break in it is quoted on the refusal's one line.
             {{"--plot", "Air\nspeed.2"}, "no gauge 'Air\\x0aspeed' is placed"}}) {
        std::vector<std::string> all{"play", flight, "-o", dir / "bad"};
        all.insert(all.end(), args.begin(), args.end());
        // Each refusal must exit with status 2 and write exactly one line to stderr, before any
        // output is made.
        const auto bad = run_gaugehost(all);
        EXPECT_EQ(bad.status, 2);
        EXPECT_NE(bad.err.find(message), std::string::npos) << bad.err;
        EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
    }
}

TEST(PlayCommand, AFailedCheckExitsWithOneAndNamesItsLine) {
    Scratch dir;
    const std::string flight = dir.file("f.yaml",
                                        "gauges: [Airspeed]\nduration: 1\n"
                                        "steps:\n"
                                        "  - at: 0.5\n"
                                        "    expect: {variable: 61, above: 10}\n");
    // Nothing ever sets 61, so it stays 0. Status 1 marks a failed check, apart from status 2 for
    // refused arguments.
    const auto result = run_gaugehost({"play", flight, "--no-pictures"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(flight + ":5: steps[0].expect: check failed: at 0.5 s got 0, expected above 10"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("1 of 1 checks failed"), std::string::npos);
}

// What a run did, recorded, replays to the same trace.
TEST(Recording, ReplayingARecordedFlightGivesTheSameTrace) {
    Scratch dir;
    const std::string flight =
        dir.file("f.yaml",
                 "gauges: [Breguet_Timer, Starter_Board, VOR1]\n"
                 "rate: 18\nduration: 3\n"
                 "start:\n  set: {557: 36000, 759: 28, 895: 1, 558: 0.25}\n"
                 "steps:\n"
                 "  - {at: 0.1, click: {gauge: Breguet_Timer, x: 130, y: 280}}\n"
                 "  - {at: 0.3, over: 0.5, hold: {gauge: Breguet_Timer, x: 150, y: 340}}\n"
                 "  - {at: 0.4, over: 1.3, ramp: {40: 100, 84: [90, 120]}}\n"
                 "  - {at: 0.9, click: {gauge: Starter_Board, x: 69, y: 129}}\n"
                 "  - {at: 1.02, click: {gauge: Starter_Board, x: 69, y: 101}}\n"
                 "  - {at: 1.5, hold: {gauge: Starter_Board, x: 143, y: 139, repeats: 2}}\n"
                 "  - {at: 1.6, over: 0.4, drag: {gauge: VOR1, from: [10, 240], to: [50, 260]}}\n"
                 "  - {at: 2, fail: 21}\n"
                 "  - {at: 2.2, clock: {time_of_day: \"10:30\"}}\n"
                 "  - {at: 2.5, advance: 60}\n"
                 "  - {at: 2.8, clear: 21}\n"
                 "  - {at: 2.85, event: {id: 66080}}\n"
                 "  - {at: 2.9, repeat: {gauge: Breguet_Timer, x: 150, y: 340}}\n");
    // The first run writes its trace and a recording of what it did. The second plays only the
    // recording and must produce the same 55 lines (3 s at 18 frames per second), compared frame
    // by frame.
    const auto first = run_gaugehost(
        {"play", flight, "--no-pictures", "--trace", dir / "first.jsonl", "--record", dir / "recorded.yaml"});
    ASSERT_EQ(first.status, 0) << first.err;
    const auto again = run_gaugehost({"play", dir / "recorded.yaml", "--no-pictures", "--trace", dir / "again.jsonl"});
    ASSERT_EQ(again.status, 0) << again.err;
    const std::vector<json> a = read_lines(dir / "first.jsonl"), b = read_lines(dir / "again.jsonl");
    ASSERT_EQ(a.size(), 55u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "frame " << i;
    // Something happened to compare: events and sounds of the clicks.
    size_t events = 0, sounds = 0;
    // The comma operator adds both counts for each line.
    for (const json& line : a) events += line["events"].size(), sounds += line["sounds"].size();
    EXPECT_GT(events, 5u);
    EXPECT_GT(sounds, 0u);
}

// A probe session recorded replays, frames taking no host time, to the
// state probe printed.
TEST(Recording, AProbeSessionReplaysToWhatProbePrinted) {
    Scratch dir;
    const std::vector<std::string> actions = {"--place",  "Breguet_Timer",
                                              "--place",  "Starter_Board",
                                              "--set",    "557=36000",
                                              "--set",    "759=28",
                                              "--set",    "895=1",
                                              "--set",    "558=0.25",
                                              "--time",   "100",
                                              "--click",  "0:130,280",
                                              "--frames", "3",
                                              "--time",   "165.7",
                                              "--click",  "1:69,101",
                                              "--hold",   "1:143,139,2",
                                              "--hold",   "0:150,340,3",
                                              "--fail",   "20",
                                              "--frames", "2",
                                              "--clear",  "20",
                                              "--drag",   "0:5,5"};
    // probe runs the actions on one host and records them as a flight. Replaying that flight with
    // play must end on the state probe printed.
    std::vector<std::string> args = {"probe", "--module", TERVALIN_GAU, "--record", dir / "probe.yaml"};
    args.insert(args.end(), actions.begin(), actions.end());
    const auto probed = run_gaugehost(args);
    ASSERT_EQ(probed.status, 0) << probed.err;
    const json document = probed.json();

    const auto replayed = run_gaugehost({"play", dir / "probe.yaml", "--no-pictures", "--trace", dir / "replay.jsonl"});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    const std::vector<json> lines = read_lines(dir / "replay.jsonl");
    ASSERT_EQ(lines.size(), 6u) << "3 + 2 frames and the one owed at the end";
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(lines.back()["instances"][i]["elements"], document["instances"][i]["elements"]) << i;
    // Events and sounds are joined across all trace lines in frame order and must equal probe's
    // lists in full.
    json events = json::array(), sounds = json::array();
    for (const json& line : lines) {
        for (const json& e : line["events"]) events.push_back(e);
        for (const json& s : line["sounds"]) sounds.push_back(s);
    }
    EXPECT_EQ(events, document["events"]);
    EXPECT_EQ(sounds, document["sounds"]);
    EXPECT_EQ(lines.back()["clock"]["simulation"], 165.7) << "frames took no host time";
}

// Every example flight plays to its end with its author's checks passing.
TEST(ExampleFlights, EachPlaysWithItsChecks) {
    size_t flights = 0;
    // SOURCE_DIR is fixed at build time. Only .yaml entries count, and each flight is read and
    // played on its own, so directory order does not matter.
    for (const auto& entry : fs::directory_iterator(SOURCE_DIR "/examples/flights")) {
        if (entry.path().extension() != ".yaml") continue;
        ++flights;
        SCOPED_TRACE(entry.path().filename().string());
        const gaugehost::Flight flight = gaugehost::read_flight_file(entry.path().string());
        size_t checks = 0;
        // Only expect steps count as checks.
        for (const auto& step : flight.steps) checks += step.kind == gaugehost::Action::Expect;
        EXPECT_GE(checks, 3u) << "an example says what it shows";
        // --strict is on. The run must exit 0 and report exactly as many passed checks as expect
        // steps were counted.
        const auto result = run_gaugehost({"play", entry.path().string(), "--no-pictures", "--strict"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find("checks: " + std::to_string(checks) + " passed"), std::string::npos) << result.err;
    }
    EXPECT_GE(flights, 4u);
}

// The README's example flight reads as it is printed.
TEST(FlightFile, TheReadmeExampleReads) {
    std::ifstream in(SOURCE_DIR "/README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string text = readme.str();
    const auto start = text.find("```yaml\nflight: ");
    ASSERT_NE(start, std::string::npos);
    const auto end = text.find("```\n", start + 8);
    // "```yaml\n" is 8 characters, so start + 8 is where "flight: " begins. The closing fence is
    // searched from there, and only the text between is parsed.
    const gaugehost::Flight flight = parse(text.substr(start + 8, end - start - 8));
    std::set<gaugehost::Action::Kind> kinds;
    for (const auto& step : flight.steps) kinds.insert(step.kind);
    size_t named = 0;
    // Entries with a null name are left out, so the README's steps must cover every named kind at
    // least once.
    for (const auto& kind : gaugehost::action_kinds()) named += kind.name != nullptr;
    EXPECT_EQ(kinds.size(), named) << "one step of each kind";
}
