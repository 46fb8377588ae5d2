// The window's parts that need no display: the bindings file (read and
// refused with file, line and field), the inputs' held-button repeats and
// drags, and the host's built-in aircraft flying on the host's variables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/error.h"
#include "host_numbers.h"
#include "session/panel_config.h"
#include "session/session.h"
#include "view/aircraft.h"
#include "view/bindings.h"
#include "view/inputs.h"

namespace {

using gaugehost::Action;
using gaugehost::HostError;
using gaugehost::view::Binding;
using gaugehost::view::BuiltInAircraft;
using gaugehost::view::Inputs;

// The example panel shared by the bindings tests. Both the bindings and the panel config are
// resolved against it.
const std::string kPanelPath = std::string(SOURCE_DIR) + "/examples/panel.cfg";

// The example panel's gauges as a session places them, without placing them.
struct ExamplePanel {
    // config is declared before placed, so the lambda below can read it through this.
    gaugehost::PanelConfig config = gaugehost::read_panel_config(kPanelPath);
    // Each entry pairs "module!gauge" with its parameters, window by window and gauge by gauge. An
    // entry's position in this list is the instance number that bindings refer to.
    gaugehost::PlacedNames placed = [this] {
        gaugehost::PlacedNames names;
        for (const gaugehost::PanelWindow& w : config.windows)
            for (const gaugehost::PanelGauge& g : w.gauges) names.emplace_back(g.module + "!" + g.gauge, g.parameters);
        return names;
    }();
};

// Returns the position of the Tervalin gauge with this name. If none matches it returns SIZE_MAX,
// so a comparison fails instead of matching instance 0.
size_t instance_of(const gaugehost::PlacedNames& placed, const std::string& name) {
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].first == "Tervalin!" + name) return i;
    return SIZE_MAX;
}

TEST(Bindings, TheEncoderBoxExampleReads) {
    const ExamplePanel panel;
    const auto bindings = gaugehost::view::read_bindings(
        std::string(SOURCE_DIR) + "/examples/bindings/encoder_box.yaml", panel.placed, &panel.config);
    // The example file's first binding is a joystick button and its last a shifted key. The checks
    // below rely on that order.
    ASSERT_GE(bindings.size(), 20u);
    const Binding& first = bindings.front();
    EXPECT_EQ(first.input, Binding::Input::Button);
    EXPECT_EQ(first.joystick_name, "BU0836");
    EXPECT_EQ(first.does, Binding::Does::Click);
    EXPECT_EQ(first.action.gauge.instance, instance_of(panel.placed, "Tervalin_COM1"));
    EXPECT_EQ(first.action.x, 118);
    const Binding& key = bindings.back();
    EXPECT_EQ(key.input, Binding::Input::Key);
    EXPECT_EQ(key.key, SDLK_F9);
    EXPECT_EQ(key.modifiers, KMOD_SHIFT);
    // The flags are OR-ed over all bindings, so each kind only has to appear somewhere in the
    // file.
    bool hat = false, axis_set = false, axis_drag = false, toggle = false, window = false;
    for (const Binding& b : bindings) {
        // A hat binding pointed left that sends key event 65759.
        hat |= b.input == Binding::Input::Hat && b.hat == SDL_HAT_LEFT && b.action.event == 65759;
        axis_set |= b.input == Binding::Input::Axis && b.does == Binding::Does::Set && b.action.values.size() == 2 &&
                    b.action.values[0].from == 0.0 && b.action.values[0].to == 1.0;
        axis_drag |= b.input == Binding::Input::Axis && b.does == Binding::Does::Drag && b.invert && b.action.from;
        toggle |= b.does == Binding::Does::Set && b.input == Binding::Input::Button && b.action.values[0].token == 10 &&
                  b.action.values[0].from == 0.0;
        window |= b.does == Binding::Does::Open && b.action.window.ident == 50;
    }
    EXPECT_TRUE(hat);
    EXPECT_TRUE(axis_set);
    EXPECT_TRUE(axis_drag);
    EXPECT_TRUE(toggle);
    EXPECT_TRUE(window);
}

TEST(Bindings, BadLinesNameTheFileLineAndField) {
    const ExamplePanel panel;
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages are matched as substrings, so some cases check only the field and reason and not
    // the "b.yaml:N:" prefix. The unclosed brace case checks only that the file name appears.
    const Case cases[] = {
        {"bindings:\n  - {key: F99, event: {id: 65750}}\n", "b.yaml:2: bindings[0].key: unknown key 'F99'"},
        {"bindings:\n  - {key: Hyper+A, event: {id: 65750}}\n", "b.yaml:2: bindings[0].key: unknown key 'Hyper+A'"},
        {"bindings:\n  - {button: 1, click: {gauge: Nothing_Here, x: 1, y: 1}}\n",
         "b.yaml:2: bindings[0].click.gauge: no gauge 'Nothing_Here' is placed"},
        {"bindings:\n  - {button: 1, joystick: pedals, event: {id: 65750}}\n",
         "b.yaml:2: bindings[0].joystick: no joystick 'pedals' under joysticks:"},
        {"bindings:\n  - {hat: 0, event: {id: 65750}}\n", "bindings[0].direction: which way of the hat?"},
        {"bindings:\n  - {hat: 0, direction: north, event: {id: 65750}}\n",
         "b.yaml:2: bindings[0].direction: expected up, right, down or left"},
        {"bindings:\n  - {axis: 0, click: {gauge: Airspeed, x: 1, y: 1}}\n",
         "bindings[0].click: an axis sets variables over a range"},
        {"bindings:\n  - {axis: 0, set: {558: 1}}\n", "bindings[0].set.558: an axis spans a range"},
        {"bindings:\n  - {button: 0, drag: {gauge: Throttle_Levers, from: [1, 1], to: [1, 2]}}\n",
         "bindings[0].drag: a drag follows an axis"},
        {"bindings:\n  - {button: 0, open: NO_SUCH_PANEL}\n", "b.yaml:2: bindings[0].open: no window 'NO_SUCH_PANEL'"},
        {"bindings:\n  - {button: 0}\n", "b.yaml:2: bindings[0]: no action"},
        {"bindings:\n  - {event: {id: 65750}}\n", "b.yaml:2: bindings[0]: no input"},
        {"bindings:\n  - {key: A, button: 1, event: {id: 65750}}\n", "one input a binding"},
        {"bindings:\n  - {key: A, event: {id: 65750}, click: {gauge: Airspeed, x: 1, y: 1}}\n", "one action a binding"},
        {"bindings:\n  - {key: A, evnt: {id: 65750}}\n", "b.yaml:2: bindings[0].evnt: unknown key"},
        {"bindings:\n  - {button: 300, event: {id: 65750}}\n",
         "bindings[0].button: expected a whole number from 0 to 255"},
        {"bindings:\n  - {key: A, set: {abc: 1}}\n", "'abc' is not a variable token"},
        {"bindings:\n  - {key: A, event: {value: 1}}\n", "bindings[0].event.id: which key event?"},
        {"bindings:\n  - {key: A, event: {id: 65750}\n", "b.yaml:"},
        {"joysticks: {box: BU0836}\n", "b.yaml:1: bindings: expected a list of bindings"},
    };
    // Each text must throw a HostError with the expected fragment and a single-line message. A
    // text that parses counts as a failure.
    for (const Case& c : cases) {
        try {
            gaugehost::view::parse_bindings(c.text, "b.yaml", panel.placed, &panel.config);
            ADD_FAILURE() << "read: " << c.text;
        } catch (const HostError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
        }
    }
}

TEST(Inputs, AHeldButtonRepeatsOnlyOnceHeldLongEnoughThenEveryFrame) {
    // The argument is the frame rate, 18 frames a second, which turns the hold delay into frames.
    Inputs inputs(18);
    // Presses instance 3 at (10, 20) on frame 5, so the click arrives with that frame's take.
    inputs.press(Inputs::kMouse, 3, 10, 20, true, 5);
    std::vector<Action> a = inputs.take(5);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].kind, Action::Click);
    EXPECT_EQ(a[0].gauge.instance, 3u);
    // 0.4 s at 18 frames a second: the first repeat 8 frames on.
    for (size_t f = 6; f < 13; ++f) EXPECT_TRUE(inputs.take(f).empty()) << f;
    // 0.4 s × 18 = 7.2 frames, so the first repeat comes at frame 5 + 8 = 13, and after that one
    // comes every frame.
    for (size_t f = 13; f < 16; ++f) {
        a = inputs.take(f);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].kind, Action::Repeat);
        EXPECT_EQ(a[0].x, 10);
    }
    inputs.release(Inputs::kMouse);
    // After release no repeat is pending, even though frame 16 would otherwise repeat.
    EXPECT_TRUE(inputs.take(16).empty());
    // A click released before the next frame is one press.
    inputs.press(Inputs::kMouse, 3, 10, 20, true, 17);
    inputs.release(Inputs::kMouse);
    // The click survives a release in the same frame, and no repeat follows it later.
    EXPECT_EQ(inputs.take(17).size(), 1u);
    EXPECT_TRUE(inputs.take(30).empty());
}

TEST(Inputs, MovesBetweenFramesAreOneDragToTheLastPointAfterThePress) {
    Inputs inputs(18);
    // Press on instance 1, then two moves before the frame's take.
    inputs.press(Inputs::kMouse, 1, 45, 300, false, 0);
    inputs.drag(1, 45, 290);
    inputs.drag(1, 45, 280);
    std::vector<Action> a = inputs.take(0);
    // The two moves merge into a single drag to the last point, y 280, and from is left unset.
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].kind, Action::Click);
    EXPECT_EQ(a[1].kind, Action::Drag);
    EXPECT_EQ(a[1].y, 280);
    EXPECT_FALSE(a[1].from);
    // A press between two moves keeps them apart.
    inputs.drag(1, 45, 270);
    inputs.press(Inputs::kMouse, 2, 5, 5, false, 1);
    inputs.drag(2, 6, 6);
    // The result is a drag on instance 1, a click on instance 2, then a drag on instance 2. The
    // moves on either side of the press are not merged.
    a = inputs.take(1);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].gauge.instance, 1u);
    EXPECT_EQ(a[2].gauge.instance, 2u);
}

// The aircraft flown on a host with the host's models running, frame by
// frame at the panel rate, its actions applied as the window applies them.
struct Flying {
    gaugehost::Session session;
    BuiltInAircraft aircraft;
    size_t frame = 0;
    // The order matters: load with no panel, start from the given variables, then let the aircraft
    // read the started session.
    explicit Flying(std::vector<std::pair<int32_t, double>> state) {
        session.load({});
        session.start(state);
        aircraft.started(session);
    }
    // Steps at 1/18 s, about 18 frames a second. The first frame has elapsed time 0 and skips
    // advance, so the starting state is seen before any model moves. The aircraft's actions are
    // applied after the models advance.
    void fly(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 18) {
            std::vector<Action> actions;
            aircraft.before_frame(session, {frame, frame / 18.0, frame ? 1.0 / 18 : 0}, actions);
            if (frame) session.advance(1.0 / 18);
            session.apply(actions);
            ++frame;
        }
    }
    // Reads a variable as a number from the session's host.
    double var(int32_t token) { return session.host().variables().number(token); }
};

// A level cruise: speed, altitude, attitude and both engines running, with fuel lever and shutoff
// valve set to 1.
std::vector<std::pair<int32_t, double>> cruise() {
    using namespace token;
    return {{indicated_airspeed, 320},
            {indicated_altitude, 18500},
            {pitch, 2.5},
            {bank, 0},
            {heading, 95},
            {engine1_throttle, 0.85},
            {engine2_throttle, 0.85},
            {engine1_n2, 94},
            {engine2_n2, 94},
            {engine1_n1, 87.5},
            {engine2_n1, 87.5},
            {engine1_fuel_lever, 1},
            {engine2_fuel_lever, 1},
            {engine1_shutoff_valve, 1},
            {engine2_shutoff_valve, 1}};
}

TEST(BuiltInAircraft, HoldsACruiseClimbsWithTheNoseUpAndTurnsWithTheBank) {
    Flying f(cruise());
    // Ten seconds with no control held must stay near the starting values.
    f.fly(10);
    EXPECT_NEAR(f.var(token::indicated_airspeed), 320, 15);
    EXPECT_NEAR(f.var(token::indicated_altitude), 18500, 200);
    EXPECT_NEAR(f.var(token::vertical_speed), 0, 256 * 2.0);  // within 2 m/s of level
    EXPECT_NEAR(f.var(token::heading), 95, 0.5);
    const double mach = f.var(token::mach) / 20480;
    EXPECT_GT(mach, 0.6);
    EXPECT_LT(mach, 0.8);

    // The speed before the climb, kept so the test can check that the climb slows the aircraft.
    const double speed = f.var(token::indicated_airspeed);
    // Holding a control acts every frame until it is released. Two seconds held, then three
    // seconds free, lets pitch and climb build up.
    f.aircraft.hold(BuiltInAircraft::Control::NoseUp, true);
    f.fly(2);
    f.aircraft.hold(BuiltInAircraft::Control::NoseUp, false);
    f.fly(3);
    EXPECT_GT(f.var(token::pitch), 10);
    EXPECT_GT(f.var(token::vertical_speed), 256 * 10.0);  // climbing over 10 m/s
    EXPECT_GT(f.var(token::indicated_altitude), 18700);
    EXPECT_LT(f.var(token::indicated_airspeed), speed - 5);  // slowing in the climb

    f.aircraft.hold(BuiltInAircraft::Control::BankLeft, true);
    f.fly(1);
    f.aircraft.hold(BuiltInAircraft::Control::BankLeft, false);
    // The heading once the bank is set, so the turn is measured over the following three seconds.
    const double heading = f.var(token::heading);
    f.fly(3);
    EXPECT_GT(f.var(token::bank), 20);
    EXPECT_LT(f.var(token::heading), heading - 3);  // left wing down: turning left
    EXPECT_GT(f.var(token::normal_acceleration), 624 * 1.05);
}

TEST(BuiltInAircraft, ItsLeversAreTheSimulatorsKeyEvents) {
    Flying f(cruise());
    // Commands are one-shot, unlike hold. All three take effect within 0.2 s of frames.
    f.aircraft.command(BuiltInAircraft::Command::ThrottleFull);
    f.aircraft.command(BuiltInAircraft::Command::GearToggle);
    f.aircraft.command(BuiltInAircraft::Command::FlapsDown);
    f.fly(0.2);
    EXPECT_EQ(f.var(token::engine1_throttle), 1);
    EXPECT_EQ(f.var(token::engine2_throttle), 1);
    EXPECT_EQ(f.var(token::gear_handle), 1);
    EXPECT_EQ(f.var(token::flaps_handle), 16383);
    // Ten seconds lets the gear and flap models reach their travel.
    f.fly(10);
    // The host's gear and flap models move them, and they slow the aircraft.
    EXPECT_EQ(f.var(token::nose_gear), 16383);
    EXPECT_GT(f.var(token::flaps_position), 8000);
    // One second of holding ThrottleDown brings the throttle from 1 to about 0.6.
    f.aircraft.hold(BuiltInAircraft::Control::ThrottleDown, true);
    f.fly(1);
    EXPECT_NEAR(f.var(token::engine1_throttle), 0.6, 0.05);
}

// Starting from an empty state, a second of flight must leave speed and altitude at 0.
TEST(BuiltInAircraft, ParkedItChangesNothing) {
    Flying f({});
    std::vector<Action> actions;
    f.fly(1);
    // One more frame called directly, to check that the aircraft asks for no action at all.
    f.aircraft.before_frame(f.session, {f.frame, f.frame / 18.0, 1.0 / 18}, actions);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(f.var(token::indicated_airspeed), 0);
    EXPECT_EQ(f.var(token::indicated_altitude), 0);
}

}  // namespace
