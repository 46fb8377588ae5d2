// What a front end chooses of a host: its models, an observer of the key
// events it applies, an observer of the variables callbacks read, extra
// effect rows, and the drain that keeps a host
// running for hours from growing.
#include <gtest/gtest.h>

#include "engine/effects.h"
#include "engine/host.h"
#include "host_numbers.h"

namespace {

const std::string kSample = std::string(TEST_MODULES) + "/sample.gau";

TEST(HostOptions, ModelsRunAllNoneOrByName) {
    struct Case {
        std::optional<std::vector<std::string>> models;
        bool engines, gear;
    };
    for (const Case& c : {Case{std::nullopt, true, true},
                          Case{std::vector<std::string>{}, false, false},
                          Case{std::vector<std::string>{"gear"}, false, true}}) {
        gaugehost::Host host({.models = c.models});
        auto& v = host.variables();
        v.set(token::engine1_starter, 1);
        v.set(token::gear_handle, 1);
        host.advance(1);
        EXPECT_EQ(v.number(token::engine1_n2) > 0, c.engines);
        EXPECT_EQ(v.number(token::nose_gear) > 0, c.gear);
        // The clocks move whatever runs.
        EXPECT_NEAR(v.number(token::simulation_time), 1, 1e-9);
    }
    try {
        gaugehost::Host host({.models = std::vector<std::string>{"gear", "hydraulics"}});
        FAIL() << "an unknown model is refused";
    } catch (const gaugehost::HostError& e) {
        EXPECT_STREQ(e.what(), "no host model 'hydraulics' (engines, electrics, gear, flaps)");
    }
}

TEST(HostOptions, AnObserverSeesEveryEventAndMayTakeItOver) {
    for (const bool take : {false, true}) {
        std::vector<KeyEvent> seen;
        gaugehost::Host host({.key_event_observer = [&](const gaugehost::SentEvent& e) {
            seen.push_back(e.id);
            return take && e.id == event::pressure_setting_up;
        }});
        host.load_module(kSample);
        host.variables().set(token::pressure_setting, 1013);
        const size_t gauge = host.place("Sample_Needle", "x");
        host.install(gauge);
        EXPECT_TRUE(host.click(gauge, 30, 160));  // the host sends pressure setting up
        EXPECT_EQ(seen, std::vector<KeyEvent>{event::pressure_setting_up});
        // Taken over, the event is the observer's: the host changes nothing.
        EXPECT_EQ(host.variables().number(token::pressure_setting), take ? 1013 : 1014);
        EXPECT_EQ(host.events().size(), 1u) << "recorded either way";
        host.unload();
    }
}

TEST(HostOptions, ALookupObserverSeesWhatCallbacksReadThemselves) {
    std::vector<VariableToken> seen;
    gaugehost::Host host({.lookup_observer = [&](VariableToken token) { seen.push_back(token); }});
    host.load_module(kSample);
    host.variables().set(token::indicated_airspeed, 120);
    const size_t gauge = host.place("Sample_Needle", std::nullopt);
    host.install(gauge);
    host.frame();
    // The lamp's callback looks up the failure indication; the needle's own
    // variable is the host's look-up, not a callback's.
    EXPECT_EQ(seen, std::vector<VariableToken>{token::attitude_failure_indication});
    EXPECT_EQ(host.placed(gauge).states[1].drawn.value, 120) << "and it changes nothing";
    host.unload();
}

TEST(HostOptions, ExtraEffectRowsAndARepeatedEvent) {
    static constexpr gaugehost::EffectRow kOwn[] = {
        {.event = 70000,
         .apply = [](gaugehost::EffectContext& c,
                     const gaugehost::EffectRow& row,
                     uint32_t value) { c.variables.set(row.token, value); },
         .token = 9000},
    };
    gaugehost::Host host({.extra_effects = kOwn});
    host.send_event(70000, 42);
    EXPECT_EQ(host.variables().number(9000), 42);
    EXPECT_TRUE(host.effects().knows(70000));

    static constexpr gaugehost::EffectRow kAgain[] = {
        {.event = event::toggle_panel_lights,
         .apply = [](gaugehost::EffectContext&, const gaugehost::EffectRow&, uint32_t) {}},
    };
    try {
        gaugehost::EventEffects effects(kAgain);
        FAIL() << "a second row for one event is refused";
    } catch (const gaugehost::HostError& e) {
        EXPECT_STREQ(e.what(), "two effect rows for key event 65750");
    }
}

TEST(HostOptions, TheDrainHandsOverWhatHappenedAndStartsAfresh) {
    gaugehost::Host host;
    host.load_module(kSample);
    const size_t gauge = host.place("Sample_Needle", "x");
    host.install(gauge);  // toggles window 50 closed through the service
    host.click(gauge, 30, 160);
    gaugehost::HostActivity first = host.drain();
    EXPECT_EQ(first.events.size(), 1u);
    EXPECT_EQ(first.window_toggles.size(), 1u);
    EXPECT_EQ(first.effects.size(), 1u);
    ASSERT_EQ(first.windows.size(), 1u);
    EXPECT_EQ(first.windows[0].window, 50u);
    EXPECT_FALSE(first.windows[0].open);
    EXPECT_TRUE(host.events().empty() && host.window_toggles().empty() && host.applied_effects().empty());
    // A long run drained every frame holds one frame's worth at most.
    for (int frame = 0; frame < 1000; ++frame) {
        host.click(gauge, 30, 160);
        host.frame();
        EXPECT_EQ(host.drain().events.size(), 1u);
    }
    host.set_window_open(50, true);
    const gaugehost::HostActivity opened = host.drain();
    ASSERT_EQ(opened.windows.size(), 1u);
    EXPECT_TRUE(opened.windows[0].open);
    EXPECT_TRUE(opened.events.empty());
}

}  // namespace
