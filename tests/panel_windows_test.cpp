// The host's panel windows: opened and closed by the panel-window buttons
// and events, their gauges connected when they open, listed by probe and
// drawn by render only while open; the tool windows as placeholders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli_support.h"
#include "engine/host.h"

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::probe_document;
using test_support::run_gaugehost;

namespace {

std::vector<KeyEvent> sent_since(const gaugehost::Host& host, size_t first) {
    std::vector<KeyEvent> out;
    for (size_t i = first; i < host.events().size(); ++i) out.push_back(host.events()[i].id);
    return out;
}

}  // namespace

TEST(PanelWindows, AGaugeOfAClosedWindowIsConnectedEachTimeItOpens) {
    gaugehost::Host host;
    host.load_module(TERVALIN_GAU);
    const size_t button = host.place("Radios_Toggle", "t50");
    // Connected with the battery on, the shutdown control sends its three events.
    const size_t shutdown = host.place("Shut_Down_Engines", std::nullopt);
    host.windows().add(50, false, {shutdown});
    host.variables().set(60, 1);
    host.variables().set(364, 1);
    host.install(button);
    host.install(shutdown);
    host.connect(button);
    EXPECT_TRUE(host.events().empty());

    const std::vector<KeyEvent> connected{65820, 65821, 66241};
    const std::vector<KeyEvent> toggle{66506};
    struct Step {
        bool open_after;
        std::vector<KeyEvent> events;
    };
    const Step steps[] = {
        {true, {66506, 65820, 65821, 66241}},  // opens: its gauge is connected after the click
        {false, toggle},                       // closes: nothing more
        {true, {66506, 65820, 65821, 66241}},  // opens again: connected again
    };
    for (const Step& step : steps) {
        host.variables().set(364, 1);  // the shutdown turned the battery off through the host
        const size_t before = host.events().size();
        ASSERT_TRUE(host.click(button, 8, 8));
        EXPECT_EQ(host.windows().is_open(50), step.open_after);
        EXPECT_EQ(sent_since(host, before), step.events);
    }
    // Opening an open window connects nothing.
    const size_t before = host.events().size();
    host.send_event(66507, 50);
    EXPECT_EQ(sent_since(host, before), std::vector<KeyEvent>{66507});
    host.unload();
}

TEST(PanelWindows, ProbeListsWindowsAndToolWindows) {
    const json doc = probe_document({"--place",
                                     "Radios_Toggle:t50 c225",
                                     "--place",
                                     "Map_Toggle",
                                     "--place",
                                     "ATC_Toggle",
                                     "--click",
                                     "0:8,8",
                                     "--click",
                                     "1:6,6",
                                     "--click",
                                     "2:8,8"});
    EXPECT_EQ(doc["windows"], json::parse(R"([{"window": 50, "open": false}, {"window": 225, "open": false}])"));
    EXPECT_EQ(doc["tool_windows"], json::parse(R"(["atc", "map"])"));
    // Without effects the events are sent and nothing opens or closes.
    const json off = probe_document({"--no-effects", "--place", "Radios_Toggle:t50", "--click", "0:8,8"});
    EXPECT_EQ(off["windows"], json::array());
    EXPECT_EQ(off["events"].size(), 1u);
}

TEST(PanelWindows, RenderDrawsTheWindowsOpenAtTheEnd) {
    const fs::path dir = fs::temp_directory_path() / ("gaugehost_windows_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Instances: 0 the radios button, 1 a button closing the main panel, 2
    // the map button, 3 the NAV1 head, 4 a radios button on a closed window.
    std::ofstream(dir / "panel.cfg") << "[Window Titles]\nWindow00=Main\nWindow01=Radios\nWindow02=Compass\n"
                                        "[Window00]\nsize_mm=100,40\nident=MAIN_PANEL\n"
                                        "gauge00=Tervalin!Radios_Toggle, 0, 0, 19, 19, t50\n"
                                        "gauge01=Tervalin!Close_Subpanel, 20, 0, 19, 19, c0\n"
                                        "gauge02=Tervalin!Map_Toggle, 40, 0, 12, 12\n"
                                        "[Window01]\nsize_mm=155,153\nvisible=0\nident=RADIO_STACK_PANEL\n"
                                        "gauge00=Tervalin!Tervalin_NAV1, 0, 0\n"
                                        "[Window02]\nsize_mm=40,40\nvisible=0\nident=COMPASS_PANEL\n"
                                        "gauge00=Tervalin!Radios_Toggle, 0, 0, 19, 19, t50\n";
    struct Case {
        std::vector<std::string> clicks;
        std::string listed;
        std::string note;  // on the standard error
    };
    const Case cases[] = {
        {{}, "main.png\n", ""},
        {{"--click", "0:8,8"}, "main.png\nradios.png\n", ""},
        {{"--click", "0:8,8", "--click", "0:8,8"}, "main.png\n", ""},
        // A gauge of a closed window is not on screen: the click goes nowhere.
        {{"--click", "4:8,8"}, "main.png\n", ""},
        // Every window closed is a state like any other: no picture, no error.
        {{"--click", "1:8,8"}, "", "no window is open at the end"},
        // The map opens as a placeholder of the simulator's own window.
        {{"--click", "2:6,6"}, "main.png\nmap.png\n", "the map window is open"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "out");
        std::vector<std::string> args{
            "render", "--module", TERVALIN_GAU, "--panel", (dir / "panel.cfg").string(), "-o", (dir / "out").string()};
        args.insert(args.end(), c.clicks.begin(), c.clicks.end());
        const auto result = run_gaugehost(args);
        ASSERT_EQ(result.status, 0) << result.err;
        std::string listed = result.out;
        for (size_t at; (at = listed.find((dir / "out").string() + "/")) != std::string::npos;)
            listed.erase(at, (dir / "out").string().size() + 1);
        EXPECT_EQ(listed, c.listed) << c.clicks.size();
        EXPECT_NE(result.err.find(c.note), std::string::npos) << result.err;
    }
    fs::remove_all(dir);
}

// A gauge is updated only while it is shown: with its window closed its
// elements and module state stay as they last were (the master lamps keep
// the hidden annunciator panel's last flags, the starter board its
// pictures, the altitude alert takes no sample), and from the frame after
// the window opens again they follow the aircraft. Frames take no host
// time here, so the host's models leave the aircraft as the flight sets it.
TEST(PanelWindows, GaugesOfClosedWindowsAreNotUpdated) {
    const fs::path dir = fs::temp_directory_path() / ("gaugehost_closed_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "panel.cfg") << "[Window00]\nsize_mm=200,100\nident=MAIN_PANEL\n"
                                        "gauge00=Tervalin!Yellow_Failure_Light, 0, 0\n"
                                        "gauge01=Tervalin!Red_Failure_Light, 50, 0\n"
                                        "[Window01]\nsize_mm=1000,400\nident=ANNUNCIATOR_PANEL\n"
                                        "gauge00=Tervalin!Elec_Annunciator, 0, 0\n"
                                        "gauge01=Tervalin!Starter_Board, 500, 0\n"
                                        "[Window02]\nsize_mm=100,100\nident=OVERHEAD_PANEL\nvisible=0\n"
                                        "gauge00=Tervalin!10000ft_Light, 0, 0\n";
    auto expect = [](double at, double over, const char* gauge, int element, int image) {
        return "  - {at: " + std::to_string(at) + ", over: " + std::to_string(over) + ", expect: {gauge: " + gauge +
               ", element: " + std::to_string(element) + ", field: image, equals: " + std::to_string(image) + "}}\n";
    };
    std::ofstream(dir / "closed.yaml")
        << "panel: panel.cfg\nrate: 10\nhost_time: false\n"
           "start:\n  set: {757: 28, 759: 28, 761: 28, 763: 28, 364: 1, 565: 1, 575: 1, 740: 1, 732: 300000,\n"
           "        734: 300000, 562: 5000, 572: 5000, 895: 1, 896: 1, 74: 12000}\n"
           "steps:\n"
           "  - {at: 0.5, set: {732: 0}}\n"  // HYD 1 low: caution
        << expect(0.8, 0, "Yellow_Failure_Light", 2, 1) << expect(0.8, 0, "Starter_Board", 5, 2)
        << "  - {at: 1, close: ANNUNCIATOR_PANEL}\n"
           // HYD 1 back, engine 2's oil low (warning), a valve shut: all hidden.
           "  - {at: 1.5, set: {732: 300000, 572: 0, 895: 0}}\n"
        << expect(1.6, 1.5, "Yellow_Failure_Light", 2, 1) << expect(1.6, 1.5, "Red_Failure_Light", 2, 0)
        << expect(1.6, 1.5, "Starter_Board", 5, 2)
        // Down through 10000 ft and back up while the alert's window is
        // closed: it never samples the dip.
        << "  - {at: 1, set: {74: 9000}}\n"
           "  - {at: 1, clock: {simulation: 5}}\n"
           "  - {at: 2, set: {74: 11000}}\n"
           "  - {at: 2, clock: {simulation: 10}}\n"
           "  - {at: 3.5, open: ANNUNCIATOR_PANEL}\n"
           "  - {at: 3.5, open: OVERHEAD_PANEL}\n"
           "  - {at: 3.6, clock: {simulation: 20}}\n"
           "  - {at: 4.2, clock: {simulation: 20.45}}\n"
        << expect(3.7, 1.5, "Yellow_Failure_Light", 2, 0) << expect(3.7, 1.5, "Red_Failure_Light", 2, 1)
        << expect(3.7, 1.5, "10000ft_Light", 2, 0) << expect(3.7, 1.5, "Starter_Board", 5, 0);
    const auto result = run_gaugehost({"play", (dir / "closed.yaml").string(), "--no-pictures"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("checks: 9 passed"), std::string::npos) << result.err;
    fs::remove_all(dir);
}
