// The host's key-event effects: the panel-window events are rows like the
// others, and with effects off nothing a gauge sends changes the host.
#include "engine/effects.h"

#include <gtest/gtest.h>

#include "engine/host.h"
#include "host_numbers.h"

namespace {

const std::string kSample = std::string(TEST_MODULES) + "/sample.gau";

}  // namespace

// Each case starts from a fresh store, window list and log, so no case sees another's window
// state. Window 7 is opened or closed only through the effect under test. The log must hold
// exactly that one event. No variable slot may appear, because panel windows are kept apart from
// the variable store.
TEST(Effects, PanelWindowEventsOpenCloseAndToggle) {
    const auto effects = gaugehost::EventEffects::standard();
    struct Case {
        KeyEvent event;
        bool closed_before, closed_after;
    };
    for (const Case& c : {
             // Toggle always flips the window. Open always leaves it open, and close always leaves
             // it closed, whatever the starting state; for example, open on an open window stays
             // open and hands nothing on.
             Case{event::panel_window_toggle, false, true},
             Case{event::panel_window_toggle, true, false},
             Case{event::panel_window_open, true, false},
             Case{event::panel_window_open, false, false},
             Case{event::panel_window_close, false, true},
             Case{event::panel_window_close, true, true},
         }) {
        gaugehost::VariableStore variables;
        gaugehost::PanelWindows windows;
        // add takes an open flag, so a case that starts closed passes false here.
        windows.add(7, !c.closed_before, {});
        std::vector<gaugehost::AppliedEffect> log;
        gaugehost::EffectContext context{variables, windows, gaugehost::Clock(variables), log};
        ASSERT_TRUE(effects.apply(context, c.event, 7));
        // Window 7 is the event's value argument, the same number the window was added under.
        EXPECT_EQ(!windows.is_open(7), c.closed_after) << c.event << " from " << c.closed_before;
        // Only a window that opens is handed on, to have its gauges connected.
        EXPECT_EQ(windows.take_opened().size(), c.closed_before && !c.closed_after ? 1u : 0u);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].event, c.event);
        EXPECT_TRUE(variables.slots().empty());
    }
}

// Both passes run the same sequence. Either way the host records the install's one window toggle
// and two events: the click's pressure setting and the close of window 9. Only with effects on
// does pressure move from 1013 to 1014, windows 9 and 50 end up closed, and two applied effects
// are logged. With effects off, that log and the closed set stay empty.
TEST(Effects, OffTheHostRecordsButChangesNothing) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        gaugehost::Host host;
        host.set_effects_enabled(enabled);
        host.load_module(kSample);
        host.variables().set(token::pressure_setting, 1013);
        const size_t gauge = host.place("Sample_Needle", "x");
        host.install(gauge);                      // toggles window 50 through the service
        EXPECT_TRUE(host.click(gauge, 30, 160));  // the host sends pressure setting up
        host.send_event(event::panel_window_close, 9);
        EXPECT_EQ(host.window_toggles().size(), 1u);
        EXPECT_EQ(host.events().size(), 2u);
        EXPECT_EQ(host.variables().number(token::pressure_setting), enabled ? 1014 : 1013);
        EXPECT_EQ(host.closed_windows(), (enabled ? std::set<uint32_t>{9, 50} : std::set<uint32_t>{}));
        EXPECT_EQ(host.applied_effects().size(), enabled ? 2u : 0u);
        // Unloading at the end of each pass frees the module before the next pass loads it again.
        host.unload();
    }
}

// The apply overload used here takes a bare variable store. Each token is first set to 7, so every
// expected value differs from where it started. The size check shows that only the target token
// was written. The DME events ignore their value and write a fixed 1 or 2.
TEST(Effects, NavigationSettingsAndDmeSelection) {
    const auto effects = gaugehost::EventEffects::standard();
    struct Case {
        KeyEvent event;
        uint32_t value;
        VariableToken token;
        double after;
    };
    for (const Case& c : {
             // The value argument is unsigned, so uint32_t(-4) arrives as a large number and must
             // come out as -4.
             Case{event::set_selected_heading, 360, token::selected_heading, 360},
             Case{event::set_selected_heading, uint32_t(-4), token::selected_heading, -4},  // read as signed
             Case{event::set_nav1_course, 1, token::nav1_course, 1},
             Case{event::set_nav2_course, 359, token::nav2_course, 359},
             Case{event::select_dme1, 0, token::selected_dme, 1},
             Case{event::select_dme2, 0, token::selected_dme, 2},
         }) {
        SCOPED_TRACE(c.event);
        gaugehost::VariableStore variables;
        variables.set(c.token, 7);
        ASSERT_TRUE(effects.apply(variables, c.event, c.value));
        EXPECT_EQ(variables.number(c.token), c.after);
        EXPECT_EQ(variables.slots().size(), 1u);  // nothing else moves
    }
}
