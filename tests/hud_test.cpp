// The head-up display through the built Skyra_HUD_R.gau: its module file,
// its routine slots and shared values, its readouts, tapes and markers as
// the host derives them, and its clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../art/pixel_font.h"
#include "cli_support.h"
#include "draw/renderer.h"
#include "engine/host.h"
#include "session/state_file.h"

namespace {

using nlohmann::json;

// Element chain positions (1-based), as the display lists them.
enum Row {
    // Each value is a 1-based position in the element chain. element() subtracts one to index the
    // probe document's element array, so kAirspeedTape is array entry 1.
    kAirspeedTape = 2,
    kAltitudeTape = 3,
    kPitchLadder = 4,
    kHeadingTape = 5,
    kAirspeedText = 6,
    kAltitudeText = 7,
    kHeadingText = 8,
    kRadarText = 9,
    kMachText = 10,
    kLowAltitudeFlag = 11,
    kLowAltitudeText = 12,
    kVsCaret = 13,
    kBankPointer = 14,
    kVMarker = 15,
    kSpeedCaret = 16,
    kDiamond = 17,
    kGText = 18,
    kOptionalText = 19,
    kTopText118 = 20,
    kWholeText = 25,
};

// The probe document reports this bit in an element's flags exactly when it reports "hidden" as
// true. The readout tests check both views against each other.
constexpr uint32_t kHidden = 0x40000000;

// Runs the probe with both modules loaded and one HUD placed; returns the
// document, failing the test on an error.
json hud(std::vector<std::string> arguments, int instances = 1) {
    // The HUD module comes first, then one --place per instance. Instance indexes therefore run 0
    // to instances - 1 in placing order, and the caller's own arguments follow the placings.
    std::vector<std::string> all{"--module", SKYRA_HUD_GAU};
    for (int i = 0; i < instances; ++i) {
        all.push_back("--place");
        all.push_back("Skyra_HUD_R");
    }
    all.insert(all.end(), arguments.begin(), arguments.end());
    // A non-zero status is both reported as a test failure, with the probe's error text, and
    // turned into an empty object, so no document is parsed from a failed run.
    const auto result = test_support::probe(all);
    EXPECT_EQ(result.status, 0) << result.err;
    if (result.status != 0) return json::object();
    return result.json();
}

// Instance is the 0-based index in the document's instance array, in the order hud() placed them.
const json& element(const json& doc, int row, int instance = 0) {
    return doc["instances"][instance]["elements"][row - 1];
}

// ---------------------------------------------------------------------------
// A stand-in host that records what the module asks of it, for the calls
// that the real host makes only implicitly.

struct Recorded {
    // Every token the module's lookup service was asked for, in order of asking.
    std::vector<int32_t> lookups;
    // One pair per element-list service call: the stage number record_list was given, 0 for query
    // through 6 for kill, and the argument passed through.
    std::vector<std::pair<int, uint32_t>> list_calls;  // stage, argument
    // The root element each element-list service call was handed, parallel to list_calls.
    std::vector<Element*> roots;
    // Token-to-value table that record_lookup answers from. Tokens missing from it read as 0.
    std::map<int32_t, double> values;
};
// Shared by every test that builds a module on kRecordingServices, and nothing here clears it. The
// exact sequences checked later assume no earlier test in the process has already called these
// services.
Recorded g_recorded;

int32_t record_lookup(ModuleVariable* v) {
    g_recorded.lookups.push_back(v->token);
    // Writes the answer into the module's own variable record, which is how the module sees the
    // looked-up value. An unlisted token yields 0.0 rather than an insertion into the map.
    v->value = g_recorded.values.count(v->token) ? g_recorded.values[v->token] : 0.0;
    return 0;
}
int32_t record_event(KeyEvent, uint32_t) {
    return 0;
}
int32_t record_toggle(uint32_t) {
    return 0;
}
// Returns 100 plus the stage, so a routine slot's return value shows which service it reached. For
// example, install answers 101.
uint32_t record_list(int stage, Element* root, uint32_t argument) {
    g_recorded.list_calls.push_back({stage, argument});
    g_recorded.roots.push_back(root);
    return 100 + uint32_t(stage);
}

// Every element-list service funnels into record_list with its own stage number. Services without
// an argument record 0.
constexpr HostServices kRecordingServices = {
    .lookup_var = record_lookup,
    .trigger_key_event = record_event,
    .panel_window_toggle = record_toggle,
    .element_list_query = [](Element* r) { return record_list(0, r, 0); },
    .element_list_install = [](Element* r, uint32_t a) { return record_list(1, r, a); },
    .element_list_initialize = [](Element* r) { return record_list(2, r, 0); },
    .element_list_update = [](Element* r) { return record_list(3, r, 0); },
    .element_list_generate = [](Element* r, uint32_t a) { return record_list(4, r, a); },
    .element_list_draw = [](Element* r) { return record_list(5, r, 0); },
    .element_list_kill = [](Element* r) { return record_list(6, r, 0); },
};

}  // namespace

// ---------------------------------------------------------------------------
// The module file and its records

TEST(HudModule, LinkageGaugeAndVersionBlock) {
    // A second module is loaded first, so the checks below also cover two modules sharing one
    // host.
    gaugehost::Host host;
    host.load_module(TERVALIN_GAU);
    gaugehost::LoadedModule& module = host.load_module(SKYRA_HUD_GAU);
    // The expected linkage values are the ones this built module carries. The test pins them
    // rather than deriving them.
    const Linkage& linkage = module.linkage();
    EXPECT_EQ(linkage.module_id, 0x13u);
    EXPECT_EQ(linkage.version, 0x800u);
    EXPECT_EQ(linkage.flags, 0u);
    EXPECT_EQ(linkage.priority, 0u);
    // The gauge table ends at its first null entry, so the module exports exactly one gauge.
    ASSERT_NE(linkage.gauge_table[0], nullptr);
    EXPECT_EQ(linkage.gauge_table[1], nullptr);
    const Gauge& gauge = *linkage.gauge_table[0];
    EXPECT_STREQ(gauge.name, "Skyra_HUD_R");
    EXPECT_EQ(gauge.version, 800u);
    EXPECT_EQ(gauge.width_mm, 100u);
    EXPECT_EQ(gauge.height, 0u);
    EXPECT_EQ(gauge.elements[1], nullptr);  // one root
    EXPECT_NE(gauge.callback, nullptr);
    // All seven routine slots must be present. The next test shows each one forwards to an
    // element-list service.
    for (const void* slot : {(const void*)gauge.query,
                             (const void*)gauge.install,
                             (const void*)gauge.initialize,
                             (const void*)gauge.update,
                             (const void*)gauge.generate,
                             (const void*)gauge.draw,
                             (const void*)gauge.kill})
        EXPECT_NE(slot, nullptr);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The version block's string pairs, in the order the module file holds them.
    EXPECT_EQ(module.version(),
              (Pairs{{"FileVersion", "1.0.0.0"},
                     {"ProductVersion", "1.0.0.0"},
                     {"FileDescription", "Flight Simulator 2002 Gauge"},
                     {"ProductName", "Skyra HUD"}}));
    // The two modules keep their own services slots and their own gauges.
    EXPECT_THROW(host.find_gauge("Skyra_HUD_R!Airspeed"), gaugehost::HostError);
    EXPECT_EQ(host.find_gauge("Skyra_HUD_R").first, &module);

    // Every element carries 0x83 and no failure bindings; the chain is 25 long.
    const auto elements = test_support::definition_chain(gauge);
    ASSERT_EQ(elements.size(), 25u);
    for (const Element* e : elements) {
        EXPECT_EQ(e->image_flags, 0x83u);
        EXPECT_EQ(e->failures, nullptr);
        EXPECT_EQ(e->gauge, &gauge);
    }
}

TEST(HudModule, RoutineSlotsHandTheRootToTheElementListServices) {
    // Loads the module directly against the recording services, with no host, so each slot's call
    // can be observed.
    gaugehost::LoadedModule module(SKYRA_HUD_GAU, &kRecordingServices);
    Gauge& gauge = *module.gauges().at(0);
    // Each expected value is 100 plus the stage record_list receives. For example, query answers
    // 100 and kill answers 106.
    EXPECT_EQ(gauge.query(), 100u);
    EXPECT_EQ(gauge.install(7), 101u);
    EXPECT_EQ(gauge.initialize(), 102u);
    EXPECT_EQ(gauge.update(), 103u);
    EXPECT_EQ(gauge.generate(9), 104u);
    EXPECT_EQ(gauge.draw(), 105u);
    EXPECT_EQ(gauge.kill(), 106u);
    // The arguments install(7) and generate(9) pass through unchanged. The other stages record 0.
    EXPECT_EQ(g_recorded.list_calls,
              (std::vector<std::pair<int, uint32_t>>{{0, 0}, {1, 7}, {2, 0}, {3, 0}, {4, 9}, {5, 0}, {6, 0}}));
    // Every stage hands over the gauge's single root element.
    for (Element* root : g_recorded.roots) EXPECT_EQ(root, gauge.elements[0]);
    // Forwarding to the list services performs no variable lookups of its own.
    EXPECT_TRUE(g_recorded.lookups.empty());
}

TEST(HudModule, SharedValuesRefreshAtCodeSixOnlyAndServeEveryInstance) {
    gaugehost::LoadedModule module(SKYRA_HUD_GAU, &kRecordingServices);
    Gauge& definition = *module.gauges().at(0);
    // Two copies of one definition stand in for two placed instances. Their callbacks share
    // whatever the module keeps between calls.
    Gauge first = definition, second = definition;
    const auto elements = test_support::definition_chain(definition);
    // Copies of the flag icon, as two instances would hold them.
    Icon flag_a = *element_as<Icon>(elements[kLowAltitudeFlag - 1]);
    Icon flag_b = flag_a;
    // Calls the icon's callback with its own header, as the host would when updating the element.
    auto flag = [](Icon& icon) { return icon.callback(&icon.header); };

    // Before the first refresh every shared value is 0: h = -6 is below 0.
    EXPECT_EQ(flag(flag_a), 1.0);
    // With these values the module computes h = 200 × 3.281 − 6 = 650.2 feet against a setting of
    // 500, as the later cases show. Tokens 80 and 78 feed the diamond's offsets.
    g_recorded.values = {{614, 200}, {615, 500}, {80, 40}, {78, 5}};
    // None of these callback codes triggers the refresh, so the flag still compares the old zeros.
    for (int code : {2, 10, 12, 13, 14}) first.callback(&first, code, 0);
    EXPECT_TRUE(g_recorded.lookups.empty());
    EXPECT_EQ(flag(flag_a), 1.0);

    // Code 6 is the only code that reads the host's values.
    first.callback(&first, 6, 0);
    // The refresh reads exactly these four tokens, in this order, once per code-6 call.
    EXPECT_EQ(g_recorded.lookups, (std::vector<int32_t>{614, 615, 80, 78}));
    // One instance's refresh is what the other draws from.
    EXPECT_EQ(flag(flag_b), 0.0);  // h = 650.2 not below 500
    // The diamond's x value minus the shared token-80 value is limited to ±20. Its y value minus
    // the shared token-78 value is limited the same way: here 5 − 5 = 0.
    Slider diamond = *element_as<Slider>(elements[kDiamond - 1]);
    diamond.x_variable.value = 10;
    diamond.y_variable.value = 5;
    EXPECT_EQ(diamond.x_callback(&diamond.header), -20.0);  // 10 - 40, limited
    EXPECT_EQ(diamond.y_callback(&diamond.header), 0.0);

    // Setting 100 metres gives h = 100 × 3.281 − 6 = 322.1 feet, below the 500 setting. The flag
    // of the first copy lights even though the refresh ran through the second.
    g_recorded.values[614] = 100;  // h = 322.1
    second.callback(&second, 6, 0);
    EXPECT_EQ(flag(flag_a), 1.0);
    // Two code-6 calls of four lookups each.
    EXPECT_EQ(g_recorded.lookups.size(), 8u);
}

// No value can make a text callback write past the host's buffer, however
// small the buffer and whatever the value.
TEST(HudModule, TextCallbacksStayWithinTheHostsBuffer) {
    gaugehost::LoadedModule module(SKYRA_HUD_GAU, &kRecordingServices);
    // Extremes beyond the float range, infinities, NaN, a negative value, zero and a long integer
    // are each tried on every text element.
    const double values[] = {1e300,
                             -1e300,
                             3.4e38,
                             -3.4e38,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -1,
                             0,
                             123456789.0};
    int texts = 0;
    for (Element* e : test_support::definition_chain(*module.gauges().at(0))) {
        if (e->kind != kKindString) continue;
        ++texts;
        // Capacities from a single byte up. With capacity 1, only the terminating zero fits.
        for (uint32_t capacity : {1u, 4u, 8u, 128u}) {
            for (double value : values) {
                StringElement copy = *element_as<StringElement>(e);
                // Sixteen guard bytes of '#' follow the capacity. Any write past the declared
                // capacity shows up as a changed guard byte.
                std::vector<char> buffer(capacity + 16, '#');
                copy.text = buffer.data();
                copy.text_capacity = capacity;
                // Each text callback formats its first variable, so setting it drives the text
                // directly.
                copy.variables[0].value = value;
                copy.callback(&copy.header);
                // A terminator must appear strictly inside the capacity. strnlen returning the
                // capacity would mean no terminator was written there.
                const size_t length = strnlen(buffer.data(), capacity);
                EXPECT_LT(length, capacity) << copy.font_name << " " << value;
                // ASSERT stops this element at the first overwritten guard byte, rather than
                // reporting every byte after it.
                for (size_t i = capacity; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << value;
            }
        }
        // A null buffer is left alone.
        StringElement copy = *element_as<StringElement>(e);
        // Capacity 0 with a null buffer must be tolerated. The check is only that the call
        // returns.
        copy.text = nullptr;
        copy.text_capacity = 0;
        copy.callback(&copy.header);
    }
    // The HUD defines 14 string elements. The count also guards against the loop silently skipping
    // them all.
    EXPECT_EQ(texts, 14);
}

// ---------------------------------------------------------------------------
// Through the host: readouts, tapes, markers, clicks

TEST(HudReadouts, FormatsAndVisibility) {
    struct Case {
        int32_t token;
        std::string value;
        int row;
        std::string text;
        bool hidden;
    };
    // Radar heights use h = metres × 3.281 − 6. For example, 915 gives 2996.1, shown as "2996".
    // 916 gives 2999.4 and is shown, while 917 gives 3002.7 and is hidden. Airspeed pads to three
    // digits, altitude to five with a sign, and the low-altitude text hides along with the radar
    // readout.
    const Case cases[] = {
        {61, "250.4", kAirspeedText, "250", false},   {61, "7", kAirspeedText, "007", false},
        {74, "1234", kAltitudeText, "01234", false},  {74, "-120", kAltitudeText, "-0120", false},
        {81, "0.6", kHeadingText, "360", false},      {81, "359.6", kHeadingText, "360", false},
        {81, "1", kHeadingText, "001", false},        {614, "0", kRadarText, "0000", false},
        {614, "915", kRadarText, "2996", false},      {614, "916", kRadarText, "2999", false},
        {614, "917", kRadarText, "3003", true},       {614, "917", kLowAltitudeText, "AL0", true},
        {614, "916", kLowAltitudeText, "AL0", false}, {615, "500", kLowAltitudeText, "AL500", false},
        {64, "16384", kMachText, "M0.80", false},     {351, "624", kGText, "1.0", false},
        {860, "-1", kOptionalText, "-1.0", true},     {860, "-0.9", kOptionalText, "-0.9", false},
        {118, "1.236", kTopText118, "1.24", false},   {138, "12.6", kWholeText, "13", false},
    };
    // Each case runs its own probe with one HUD and a single --set, so every other variable keeps
    // the host's initial value.
    for (const Case& c : cases) {
        const json doc = hud({"--set", std::to_string(c.token) + "=" + c.value});
        const json& e = element(doc, c.row);
        EXPECT_EQ(e["text"], c.text) << c.token << "=" << c.value;
        EXPECT_EQ(e["hidden"], c.hidden) << c.token << "=" << c.value;
        // The hidden state is checked twice: in the document's "hidden" field, and as the bit in
        // the element's flags.
        EXPECT_EQ((e["flags"].get<uint32_t>() & kHidden) != 0, c.hidden) << c.token << "=" << c.value;
    }
    // The returned value is the formatted float: the radar height in feet, 0 at the ground.
    EXPECT_NEAR(element(hud({"--set", "614=915"}), kRadarText)["value"].get<double>(), 2996.115, 1e-3);
    EXPECT_EQ(element(hud({"--set", "614=0"}), kRadarText)["value"], 0.0);
    EXPECT_NEAR(element(hud({"--set", "64=16384"}), kMachText)["value"].get<double>(), 0.8, 1e-6);
}

TEST(HudReadouts, HiddenBitIsClearedAgainAndHugeValuesStayInTheBuffer) {
    // The first pair of values hides the radar and optional readouts for one frame. The second
    // pair must show them again and clear the bit left in the flags.
    const json doc =
        hud({"--set", "614=917", "--set", "860=-1", "--frames", "1", "--set", "614=100", "--set", "860=2"});
    EXPECT_EQ(element(doc, kRadarText)["hidden"], false);
    EXPECT_EQ(element(doc, kLowAltitudeText)["hidden"], false);
    EXPECT_EQ(element(doc, kOptionalText)["hidden"], false);
    // Once cleared, the flags are back to the 0x83 every definition carries.
    EXPECT_EQ(element(doc, kRadarText)["flags"], 0x83);

    // Values beyond the float range reach the text as infinities. NaN prints as text beginning
    // "nan".
    const json huge = hud({"--set", "74=-1e300", "--set", "61=1e300", "--set", "81=nan", "--set", "118=3e38"});
    // The altitude field keeps its width of five, so "-inf" gets a leading space.
    EXPECT_EQ(element(huge, kAltitudeText)["text"], " -inf");
    EXPECT_EQ(element(huge, kAirspeedText)["text"], "inf");
    EXPECT_EQ(element(huge, kHeadingText)["text"].get<std::string>().find("nan"), 0u);
    // 3e38 still fits in a float. It prints as 39 integer digits, a point and two decimals, 42
    // characters, and must stay within the host's buffer.
    EXPECT_EQ(element(huge, kTopText118)["text"].get<std::string>().size(), 42u);
}

TEST(HudTapes, LimitsAndStripOffsets) {
    json doc = hud({"--set", "61=1000", "--set", "74=60000", "--set", "81=90"});
    // Airspeed is held to 900 at the top, where the strip offset is 0.
    EXPECT_EQ(element(doc, kAirspeedTape)["y"], 900.0);
    EXPECT_EQ(element(doc, kAirspeedTape)["offset"], (json{0.0, 0.0}));
    // Altitude is held to 59170 at the top, again at offset 0.
    EXPECT_EQ(element(doc, kAltitudeTape)["y"], 59170.0);
    EXPECT_EQ(element(doc, kAltitudeTape)["offset"], (json{0.0, 0.0}));
    EXPECT_EQ(element(doc, kHeadingTape)["x"], 90.0);
    // The heading strip moves across in proportion to heading over 360. For example, 90 gives a
    // quarter of the strip's 1200-pixel width less the 116-pixel window.
    EXPECT_NEAR(element(doc, kHeadingTape)["offset"][0].get<double>(), 90.0 / 360 * (1200 - 116), 1e-9);
    // No limit at the low end.
    doc = hud({"--set", "61=-20", "--set", "74=-700"});
    EXPECT_EQ(element(doc, kAirspeedTape)["y"], -20.0);
    EXPECT_EQ(element(doc, kAltitudeTape)["y"], -700.0);
    // At −20 knots the offset is (900 + 20) / 900 of the airspeed strip's travel (2800 − 106).
    // That is past the full travel, since nothing limits the low end.
    EXPECT_NEAR(element(doc, kAirspeedTape)["offset"][1].get<double>(), 920.0 / 900 * (2800 - 106), 1e-9);
    // The ladder moves 16 pixels a degree of pitch and turns against the bank.
    doc = hud({"--set", "78=5", "--set", "80=30"});
    // 5 degrees of pitch × 16 pixels = 80 pixels down the y axis, with no sideways shift.
    EXPECT_EQ(element(doc, kPitchLadder)["shift"], (json{0.0, 80.0}));
    // A bank of 30 degrees turns the ladder −30 degrees.
    EXPECT_EQ(element(doc, kPitchLadder)["angle"], -30.0);
}

TEST(HudMarkers, CaretBankAndDiamondLimits) {
    struct Case {
        std::vector<std::string> sets;
        int row;
        const char* axis;
        double value;
        double offset;  // along that axis
    };
    // The vertical-speed caret is limited to ±4000 and moves −0.01372 pixels per unit. The
    // diamond's x is 794 minus 80, limited to ±20: 10 − 40 = −30 becomes −20. Its y is 793 minus
    // 78, moving 5.4 pixels per unit: 20 gives 108.
    const Case cases[] = {
        {{"65=10000"}, kVsCaret, "y", 4000, 4000 * -0.0137179487179487},
        {{"65=-10000"}, kVsCaret, "y", -4000, -4000 * -0.0137179487179487},
        {{"65=1000"}, kVsCaret, "y", 1000, 1000 * -0.0137179487179487},
        {{"794=10", "80=40"}, kDiamond, "x", -20, -20 * -3.73333333333333},
        {{"794=50"}, kDiamond, "x", 20, 20 * -3.73333333333333},
        {{"794=5", "80=2"}, kDiamond, "x", 3, 3 * -3.73333333333333},
        {{"793=30"}, kDiamond, "y", 20, 108},
        {{"793=-10", "78=20"}, kDiamond, "y", -20, -108},
        {{"849=1"}, kVMarker, "x", 1, 57.5},
        {{"850=-0.5"}, kSpeedCaret, "y", -0.5, -26.5},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments;
        for (const std::string& s : c.sets) {
            arguments.push_back("--set");
            arguments.push_back(s);
        }
        const json doc = hud(arguments);
        const json& e = element(doc, c.row);
        // The axis value is the element's limited variable, before scaling to pixels.
        EXPECT_NEAR(e[c.axis].get<double>(), c.value, 1e-9) << c.sets[0];
        // Index 0 of the offset pair is x and index 1 is y.
        EXPECT_NEAR(e["offset"][std::string(c.axis) == "x" ? 0 : 1].get<double>(), c.offset, 1e-9) << c.sets[0];
    }

    // The bank pointer: straight down at 0, towards its table points at
    // +-45, and no further than at +-60.
    auto angle = [](const std::string& bank) {
        return element(hud({"--set", "80=" + bank}), kBankPointer)["angle"].get<double>();
    };
    // Degrees clockwise from straight up, measured from the pointer's pivot at (198, 221), folded
    // into 0 to 360.
    auto towards = [](double x, double y) { return std::fmod(std::atan2(x - 198, 221 - y) * 180 / M_PI + 360, 360); };
    EXPECT_NEAR(angle("0"), towards(196, 301), 1e-9);
    EXPECT_NEAR(angle("-45"), towards(263, 268), 1e-9);
    EXPECT_NEAR(angle("45"), towards(128, 273), 1e-9);
    // Bank beyond +60 gives the same angle as +60, and below −60 the same as −60.
    EXPECT_EQ(angle("90"), angle("60"));
    EXPECT_EQ(angle("-200"), angle("-60"));
    // 59 still differs from 60, so the limit does not start below 60.
    EXPECT_NE(angle("59"), angle("60"));
}

TEST(HudMarkers, LowAltitudeFlag) {
    struct Case {
        std::vector<std::string> arguments;
        int image;
    };
    // The flag lights when h is strictly below the setting. With no values set, h = −6 is below 0,
    // while −6 against a setting of −6 stays dark.
    const Case cases[] = {
        {{"--set", "615=500", "--set", "614=100"}, 1},  // h = 322.1
        {{"--set", "615=500", "--set", "614=200"}, 0},  // h = 650.2
        {{"--set", "615=500"}, 1},                      // h = -6 on the ground
        {{}, 1},                                        // -6 is below a setting of 0
        {{"--set", "615=-6", "--set", "614=0"}, 0},
    };
    for (const Case& c : cases) {
        const json doc = hud(c.arguments);
        const json& e = element(doc, kLowAltitudeFlag);
        EXPECT_EQ(e["image"], c.image);
        // The drawn bitmap is 5632 for dark and 5633 for lit, following the image index.
        EXPECT_EQ(e["drawn_bitmap"], 5632 + c.image);
    }
}

TEST(HudClicks, AreasSendTheirEventsInOrder) {
    // Coordinates are instance:x,y. The first three points fall in areas 1, 2 and 3 below, and the
    // events are recorded in click order.
    const json doc =
        hud({"--click", "0:340,235", "--click", "0:310,235", "--click", "0:45,248", "--click", "0:200,100"});
    EXPECT_EQ(doc["events"],
              (json{{{"id", 66321}, {"value", 0}, {"instance", 0}},
                    {{"id", 66322}, {"value", 0}, {"instance", 0}},
                    {{"id", 65907}, {"value", 0}, {"instance", 0}},
                    {{"id", 65908}, {"value", 0}, {"instance", 0}}}));
    // The document lists six mouse areas. Area 0 has an empty box, and areas 1 to 3 carry the
    // boxes that the first three clicks hit.
    const json& areas = doc["instances"][0]["mouse_areas"];
    ASSERT_EQ(areas.size(), 6u);
    EXPECT_EQ(areas[0]["box"], (json{0, 0, 0, 0}));
    EXPECT_EQ(areas[1]["box"], (json{327, 224, 32, 27}));
    EXPECT_EQ(areas[1]["cursor"], 1);
    EXPECT_EQ(areas[2]["box"], (json{301, 221, 24, 31}));
    EXPECT_EQ(areas[2]["cursor"], 2);
    EXPECT_EQ(areas[3]["box"], (json{29, 241, 39, 17}));
    EXPECT_EQ(areas[3]["cursor"], 5);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(areas[i]["flags"], 0x20000000);
}

TEST(HudClicks, TheHostStepsTheLowAltitudeSettingTheReadoutShows) {
    // Row 12 is the low-altitude setting readout; the host keeps the setting at 0 or above.
    json doc = hud({"--set", "615=500", "--click", "0:340,235", "--click", "0:340,235"});
    // Two clicks on area 1 step the setting from 500 to 520, 10 feet each.
    EXPECT_EQ(element(doc, 12)["text"], "AL520");
    // Area 2 steps downward, but from 0 the host holds the setting at 0.
    doc = hud({"--click", "0:310,235"});
    EXPECT_EQ(element(doc, 12)["text"], "AL0");
}

TEST(HudInstances, TwoInstancesDrawFromTheSameValues) {
    // The second argument places two HUDs. Both read the same shared values, so both show −20 and
    // a lit flag.
    const json doc = hud({"--set", "794=10", "--set", "80=40", "--set", "615=500", "--set", "614=100"}, 2);
    ASSERT_EQ(doc["instances"].size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(element(doc, kDiamond, i)["x"], -20.0);
        EXPECT_EQ(element(doc, kLowAltitudeFlag, i)["image"], 1);
    }
    // Killing one instance leaves the other refreshing the shared values.
    const json after = hud({"--kill", "0", "--set", "614=200", "--set", "615=500"}, 2);
    EXPECT_EQ(element(after, kLowAltitudeFlag, 1)["image"], 0);
}

TEST(Hud, ExampleCruiseShowsNoLowAltitudeAlert) {
    // The example state, as render --state reads it, given to the probe.
    std::vector<std::string> sets;
    // Each token and value pair from the example state file becomes a --set. The values pass
    // through std::to_string, which prints six decimals.
    for (const auto& [token, value] : gaugehost::read_state_file(std::string(SOURCE_DIR) + "/examples/cruise.state")) {
        sets.push_back("--set");
        sets.push_back(std::to_string(token) + "=" + std::to_string(value));
    }
    const json e = hud(sets)["instances"][0]["elements"];
    ASSERT_TRUE(e.is_array());
    EXPECT_EQ(e[kLowAltitudeFlag - 1]["image"], 0);
    EXPECT_TRUE(e[kRadarText - 1]["hidden"].get<bool>());
    EXPECT_TRUE(e[kLowAltitudeText - 1]["hidden"].get<bool>());
    EXPECT_TRUE(e[kOptionalText - 1]["hidden"].get<bool>());
    EXPECT_EQ(e[kGText - 1]["text"], "1.0");
    EXPECT_EQ(e[kAltitudeText - 1]["text"], "18500");
}

namespace {

// Pixel (x, y) of a rendered picture, 0xAARRGGBB premultiplied.
uint32_t pixel_at(cairo_surface_t* surface, int x, int y) {
    // Flushing makes cairo finish any pending drawing before its pixel memory is read directly.
    cairo_surface_flush(surface);
    uint32_t p;
    // Rows are stride bytes apart, and each pixel is four bytes, read as one native-order word.
    std::memcpy(&p, cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
    return p;
}

}  // namespace

TEST(HudPictures, RadarAltitudeSitsInsideItsFrameWithARowToSpare) {
    // The frame shows in both pictures; only the first also shows the
    // readout (0322): what differs is the readout's digits.
    gaugehost::Host host;
    host.load_module(SKYRA_HUD_GAU);
    const size_t index = host.place("Skyra_HUD_R", std::nullopt);
    host.install(index);
    // The setting of 5000 is the same for both pictures. Only the radar height differs, so only
    // what depends on it can change.
    auto picture = [&](double radar_metres) {
        host.variables().set(615, 5000);
        host.variables().set(614, radar_metres);
        host.frame();
        return gaugehost::Renderer(host).render_gauge(index, 1);
    };
    const gaugehost::Surface shown = picture(100);
    // 1000 metres gives h = 3275, above the 2999.4 that was still shown, so the readout is hidden.
    const gaugehost::Surface hidden = picture(1000);
    // The frame: bitmap 5633 at (289, 201), its box from x 309 to 351 and y
    // 201 to 219; the readout's own box runs on to y 226, where the
    // low-altitude setting's begins (also hidden in the second picture).
    int differing = 0, outside = 0;
    for (int y = 190; y < 226; ++y)
        for (int x = 280; x < 400; ++x) {
            const uint32_t a = pixel_at(shown.get(), x, y), b = pixel_at(hidden.get(), x, y);
            // Only the red channel is compared, and a difference under 64 counts as the same
            // pixel.
            if (std::abs(int(a >> 16 & 255) - int(b >> 16 & 255)) < 64) continue;
            ++differing;
            // A differing pixel counts as outside unless it lies strictly inside x 309 to 351 and
            // y 201 to 218. This leaves the frame's last row, y 218, clear as the row to spare.
            if (x <= 309 || x >= 351 || y <= 201 || y >= 218) ++outside;
        }
    // At least 40 pixels must differ, so an empty readout cannot pass.
    EXPECT_GT(differing, 40);
    EXPECT_EQ(outside, 0);
}

TEST(HudPictures, TapeFiguresAreWholePixelsOfTheDisplayFace) {
    gaugehost::Host host;
    const gaugehost::LoadedModule& module = host.load_module(SKYRA_HUD_GAU);
    gaugehost::DecodedBitmaps decoded;
    const size_t index = host.place("Skyra_HUD_R", std::nullopt);
    // The placed instance's elements are read without installing or running a frame. Only their
    // limits are needed.
    const auto& elements = host.placed(index).instance->elements();
    namespace font = art::pixel_font;
    struct Case {
        size_t row;        // the tape's chain position
        uint32_t strip;    // its strip bitmap
        double value;      // a figure's value
        std::string text;  // as the tape prints it
        int left, right;   // its left end, or its right end when left < 0
    };
    const Case cases[] = {
        {kAltitudeTape, 8704, 18400, "18.4", 11, 0},
        {kAltitudeTape, 8704, 18600, "18.6", 11, 0},
        {kAltitudeTape, 8704, 10000, "10.0", 11, 0},
        {kAltitudeTape, 8704, -500, "-0.5", 11, 0},
        {kAirspeedTape, 4608, 0, "0", -1, 23},
        {kAirspeedTape, 4608, 380, "380", -1, 23},
        {kAirspeedTape, 4608, 860, "860", -1, 23},
    };
    for (const Case& c : cases) {
        // Each tape's window bitmap is numbered one after its strip. The strip and window heights
        // set the travel.
        const gaugehost::Image* strip = decoded.image(module.bitmaps(), c.strip);
        const gaugehost::Image* window = decoded.image(module.bitmaps(), c.strip + 1);
        ASSERT_TRUE(strip && window);
        const auto* tape = element_as<MovingImage>(elements.at(c.row - 1));
        // The figure is centred on the row the readout's box points at.
        const double centre =
            gaugehost::strip_offset(c.value, tape->y_min, tape->y_max, strip->height, window->height) + 54;
        // The 7-row glyphs span from top to top + 6, three rows either side of the centre.
        const int top = int(std::lround(centre)) - 3;
        const int width = font::text_width(font::k5x7, c.text);
        // Altitude figures start at column 11. Airspeed figures end at column 23, so their left
        // end depends on the text's width.
        const int left = c.left >= 0 ? c.left : c.right - width;
        // The face's own pixels, column by column, one clear column between glyphs.
        std::vector<std::string> expected(7, std::string(width, '.'));
        int column = 0;
        for (char ch : c.text) {
            const font::Glyph* g = font::find(font::k5x7, ch);
            ASSERT_NE(g, nullptr);
            const int w = font::glyph_width(*g);
            // Row r of a glyph starts at r × (w + 1) in its rows text, and w characters of it are
            // copied.
            for (int r = 0; r < 7; ++r) expected[r].replace(column, w, std::string(g->rows + r * (w + 1), w));
            column += w + 1;
        }
        std::vector<std::string> seen(7, std::string(width, '.'));
        for (int r = 0; r < 7; ++r)
            for (int x = 0; x < width; ++x)
                if (strip->alpha(left + x, top + r) != 0) seen[r][x] = '#';
        EXPECT_EQ(seen, expected) << c.text;
    }
}
