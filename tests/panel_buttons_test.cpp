// The panel-window buttons through the built module: their records, what a
// click sends for a parameter string, and what an install does to the
// instance's picture and tooltip.
#include <gtest/gtest.h>

#include <optional>

#include "cli_support.h"

using nlohmann::json;
// Each test runs the module through this probe with command-line style arguments and compares the
// returned document's events, window toggles, elements and mouse areas.
constexpr auto run = test_support::probe_document;

namespace {

// One row per button: the bitmap and tooltip id it installs with when no parameter changes them,
// and its mouse event.
struct Button {
    const char* gauge;
    uint32_t picture;
    uint32_t help;
    uint32_t event;  // a fixed button's event; 0: programmable
};

// Only the first three rows have a fixed event; the records test expects every other button to
// carry a callback instead.
const Button kButtons[] = {
    {"Map_Toggle", 80, 43919, 66432},
    {"Kneeboard_Toggle", 70, 43923, 65876},
    {"ATC_Toggle", 90, 43924, 65564},
    {"Invisible_Toggle", 100, 0, 0},
    {"Radios_Toggle", 110, 43910, 0},
    {"GPS_Toggle", 120, 43911, 0},
    {"Throttle_Toggle", 130, 43912, 0},
    {"Compass_Toggle", 140, 43913, 0},
    {"Close_Subpanel", 150, 0, 0},
    {"Landing_View_Toggle", 170, 0, 0},
    {"Electricity_Toggle", 160, 0, 0},
    {"HUD_Toggle", 180, 0, 0},
    {"ADF_Toggle", 190, 0, 0},
};

// An event instance 0 sent (or `instance`).
json sent(uint32_t id, uint32_t value, int instance = 0) {
    // Events a gauge sends itself carry the sending instance, so expectations built here include
    // it. Events the host sends are compared without it.
    return {{"id", id}, {"value", value}, {"instance", instance}};
}

json events(std::initializer_list<std::pair<uint32_t, uint32_t>> list_sent) {
    json list = json::array();
    for (const auto& [id, value] : list_sent) list.push_back(sent(id, value));
    return list;
}

// Builds the list one p command sends: the paging event repeated, each copy with value 0.
json repeated(uint32_t id, size_t times) {
    json list = json::array();
    for (size_t i = 0; i < times; ++i) list.push_back(sent(id, 0));
    return list;
}

std::string placed(const char* gauge, const std::optional<std::string>& parameters) {
    // With std::nullopt the gauge is placed by bare name, while an empty string still adds the
    // colon. The cases below keep these two apart, and both end in a main-panel toggle.
    return parameters ? std::string(gauge) + ":" + *parameters : std::string(gauge);
}

}  // namespace

// Every button installs as one static image with four mouse areas. The child area carries either
// the fixed event or a callback, exactly one of the two.
TEST(PanelButtons, RecordsOfEveryButton) {
    for (const Button& b : kButtons) {
        SCOPED_TRACE(b.gauge);
        const json doc = run({"--place", b.gauge});
        const json& gauge = doc["instances"][0];
        ASSERT_EQ(gauge["elements"].size(), 1u);
        EXPECT_EQ(gauge["elements"][0]["kind"], "StaticImage");
        EXPECT_EQ(gauge["elements"][0]["bitmap"], b.picture);
        EXPECT_EQ(gauge["elements"][0]["flags"], 0x3);
        const json& areas = gauge["mouse_areas"];
        ASSERT_EQ(areas.size(), 4u);
        EXPECT_EQ(areas[0]["kind"], "parent");
        EXPECT_EQ(areas[0]["box"], (json{0, 0, 0, 0}));
        EXPECT_EQ(areas[0]["help"], b.help);
        EXPECT_EQ(areas[1]["kind"], "child");
        EXPECT_EQ(areas[1]["box"], (json{3, 3, 13, 13}));
        EXPECT_EQ(areas[1]["cursor"], 5);
        EXPECT_EQ(areas[1]["flags"], 0x20000000);
        EXPECT_EQ(areas[1]["event"], b.event);
        EXPECT_EQ(areas[1]["callback"], b.event == 0);
        EXPECT_EQ(doc["events"], json::array());  // installing without parameters sends nothing
    }
}

TEST(PanelButtons, FixedButtonsSendTheirEventAndIgnoreParameters) {
    for (const Button& b : kButtons) {
        if (b.event == 0) continue;
        SCOPED_TRACE(b.gauge);
        // On a programmable button these parameters would change the picture and tooltip and
        // toggle window 50. On a fixed button none of that happens, and the expected entry has no
        // instance field.
        const json doc = run({"--place", std::string(b.gauge) + ":b120 hTOGGLE_GPS_WINDOW t50", "--click", "0:8,8"});
        EXPECT_EQ(doc["events"], json::array({{{"id", b.event}, {"value", 0}}}));  // sent by the host
        EXPECT_EQ(doc["window_toggles"], json::array());
        EXPECT_EQ(doc["instances"][0]["elements"][0]["bitmap"], b.picture);
        EXPECT_EQ(doc["instances"][0]["mouse_areas"][0]["help"], b.help);
    }
}

TEST(PanelButtons, OneClickForEachParameterString) {
    const uint32_t kOpen = 66507, kClose = 66508, kToggle = 66506;
    const uint32_t kForward = 65734, kBackward = 65735, kReset = 65875;
    struct Case {
        std::optional<std::string> parameters;
        json events;
        bool main_panel_toggled = false;
    };
    // In these cases commands run opens first, then closes, then toggles, then pages, whatever
    // order they are written in (c225 o50 t10). A letter takes a number or a keyword written right
    // after it, and an unknown keyword sends 0. // and ' end the string, a leading # sends nothing
    // yet still counts as non-empty, and a negative o sends nothing.
    const Case cases[] = {
        {"t50", events({{kToggle, 50}})},
        {"tRADIO_STACK_PANEL", events({{kToggle, 50}})},
        {"t RADIO_STACK_PANEL", events({{kToggle, 0}})},  // the keyword must follow the letter
        {"tNO_SUCH_PANEL", events({{kToggle, 0}})},
        {"c225 o50 t10", events({{kOpen, 50}, {kClose, 225}, {kToggle, 10}})},
        {"o50o75", events({{kOpen, 50}, {kOpen, 75}})},
        {"oMAIN_PANEL cOVERHEAD_PANEL tIFR_MAIN_PANEL", events({{kOpen, 0}, {kClose, 250}, {kToggle, 175}})},
        {"tANNUNCIATOR_PANEL tANNUNCIATOR2_PANEL tMINI_CONTROLS_PANEL",
         events({{kToggle, 125}, {kToggle, 150}, {kToggle, 100}})},
        {"t50 // t75", events({{kToggle, 50}})},
        {"t50 'p3", events({{kToggle, 50}})},
        {"#t50", json::array()},  // not empty: the main panel stays
        {"p3", repeated(kForward, 3)},
        {"p-2", repeated(kBackward, 2)},
        {"p3 p5", repeated(kForward, 3)},  // the first p only
        {"p0", events({{kReset, 0}})},
        {"p", events({{kReset, 0}})},
        {"o-5", json::array()},
        {"", json::array(), true},
        {std::nullopt, json::array(), true},
        // Counts and windows past the 32-bit range are held at its ends,
        // and one click sends at most 100 repeats.
        {"p100", repeated(kForward, 100)},
        {"p101", repeated(kForward, 100)},
        {"p99999999999999999999", repeated(kForward, 100)},
        {"p-2147483648", repeated(kBackward, 100)},
        {"p-99999999999999999999", repeated(kBackward, 100)},
        {"o99999999999999999999", events({{kOpen, 2147483647}})},
        {"o-99999999999999999999 t4294967346", events({{kToggle, 2147483647}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters.value_or("(none)"));
        // Only the first p counts: positive pages forward that many times, negative pages
        // backward, and 0 or no number resets once. Numbers past the 32-bit range are held at its
        // ends, so p-2147483648 and p-99999999999999999999 both cap at 100 backward, while o and t
        // with huge numbers send 2147483647.
        const json doc = run({"--place", placed("Radios_Toggle", c.parameters), "--click", "0:8,8"});
        EXPECT_EQ(doc["events"], c.events);
        // Only an empty or absent string toggles window 0 for the instance; every other case
        // leaves window_toggles empty.
        EXPECT_EQ(doc["window_toggles"],
                  c.main_panel_toggled ? json::array({{{"window", 0}, {"instance", 0}}}) : json::array());
    }
}

TEST(PanelButtons, EveryClickRepeatsTheCommandsAndOnlyTheBoxClicks) {
    // Each click inside the child area runs the whole string again, so two clicks give two
    // toggle-and-page pairs. 1,1 and 17,8 fall outside the area and send nothing.
    json doc = run({"--place", "GPS_Toggle:t225 p1", "--click", "0:8,8", "--click", "0:15,15"});
    EXPECT_EQ(doc["events"], events({{66506, 225}, {65734, 0}, {66506, 225}, {65734, 0}}));
    doc = run({"--place", "GPS_Toggle:t225", "--click", "0:1,1", "--click", "0:17,8"});
    EXPECT_EQ(doc["events"], json::array());
}

TEST(PanelButtons, InstallSetsPictureAndTooltip) {
    struct Case {
        const char* gauge;
        std::string parameters;
        uint32_t picture, help;
    };
    // b changes the picture only for the values these cases accept (100, 120, 130, 150, 190), and
    // any other b stops processing, so a later h is lost. h takes a keyword or a number from 40960
    // up; lower numbers and unknown keywords give 0, and huge numbers are held at 2147483647. The
    // first b and the first h win, and nothing after a slash applies.
    const Case cases[] = {
        {"Radios_Toggle", "b120 hTOGGLE_GPS_WINDOW", 120, 43911},
        {"Radios_Toggle", "b125 hTOGGLE_GPS_WINDOW", 110, 43910},  // an invalid b stops the processing
        {"Radios_Toggle", "b90 h50000", 110, 43910},
        {"Radios_Toggle", "b200 h50000", 110, 43910},
        {"Radios_Toggle", "b99999999999 h50000", 110, 43910},
        {"Invisible_Toggle", "b100", 100, 0},
        {"Invisible_Toggle", "b190 hTOGGLE_COLLECTIVE_WINDOW", 190, 43915},
        {"ADF_Toggle", "hTOGGLE_FUEL_WINDOW b150", 150, 43914},
        {"Radios_Toggle", "h50000", 110, 50000},
        {"Radios_Toggle", "h40960", 110, 40960},
        {"Radios_Toggle", "h40959", 110, 0},
        {"Radios_Toggle", "h123", 110, 0},
        {"Radios_Toggle", "hNO_SUCH_TOOLTIP", 110, 0},
        {"Radios_Toggle", "h99999999999", 110, 2147483647},
        {"Radios_Toggle", "t50 / b130 h50000", 110, 43910},
        {"Radios_Toggle", "b130 b140 hTOGGLE_THROTTLE_WINDOW hTOGGLE_COMPASS_WINDOW", 130, 43912},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + ":" + c.parameters);
        const json doc = run({"--place", std::string(c.gauge) + ":" + c.parameters});
        EXPECT_EQ(doc["instances"][0]["elements"][0]["bitmap"], c.picture);
        EXPECT_EQ(doc["instances"][0]["mouse_areas"][0]["help"], c.help);
        EXPECT_EQ(doc["events"], json::array());
    }
}

TEST(PanelButtons, InitialCloseOnlyAtEachInstancesFirstInstall) {
    // Installed again (code 2), the instance keeps its b and h but does not
    // close the window a second time; a second instance closes it too.
    json doc = run({"--place", "Radios_Toggle:aGPS_PANEL b140", "--service", "0:2"});
    // a closes its window only at each instance's first install. A re-install with code 2 keeps
    // b140 but sends no second close.
    EXPECT_EQ(doc["events"], events({{66508, 225}}));
    EXPECT_EQ(doc["instances"][0]["elements"][0]["bitmap"], 140);
    doc = run({"--place", "Radios_Toggle:aGPS_PANEL", "--place", "GPS_Toggle:a50 a75 o10"});
    // The second instance closes 50 only: just the first a counts, and o is not run at install.
    EXPECT_EQ(doc["events"], json::array({sent(66508, 225), sent(66508, 50, 1)}));
    // Not a click: a click performs o, c, t and p only.
    doc = run({"--place", "Radios_Toggle:aCOMPASS_PANEL", "--click", "0:8,8"});
    EXPECT_EQ(doc["events"], events({{66508, 75}}));
    EXPECT_EQ(doc["window_toggles"], json::array());
    // A negative window, a comment first, or nothing after the letter.
    for (const char* parameters : {"a-1", "#aGPS_PANEL", "a"}) {
        SCOPED_TRACE(parameters);
        EXPECT_EQ(run({"--place", std::string("Radios_Toggle:") + parameters})["events"], json::array());
    }
}
