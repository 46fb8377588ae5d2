// `gaugehost view` through the real program and a real window: an X server
// of the test's own (Xvfb, on a free display number), the built modules,
// the example panel, clicks, holds and drags made with xdotool at screen
// points computed from the panel file and the window's scale, screenshots
// taken with xwd; sound through SDL's dummy device, drawing through SDL's
// software renderer, so that no display, GPU or sound card is needed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "cli_support.h"
#include "draw/image.h"
#include "draw/png.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A program started with extra environment variables, its output in files;
// stopped at the end if it still runs.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, const fs::path& out,
            const fs::path& err) {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!env.count(entry.substr(0, entry.find('=')))) environment.push_back(entry);
        }
        for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0 || done_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            done_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return !done_;
    }
    // The exit status, waiting at most `limit`; -1 if it still runs.
    int wait(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
        return done_ ? status_ : -1;
    }
    void signal(int number) {
        if (running()) kill(pid_, number);
    }

private:
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = -1;
};

// Xvfb on the first display number from :90 whose lock file and socket
// are free; stopped at the end. Two tests running at once may both pick
// the same number: the display is ours only once its lock file names our
// server; the loser exits and tries the next number.
class Xvfb {
public:
    explicit Xvfb(const fs::path& folder) {
        for (int n = 90; n < 200; ++n) {
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const fs::path lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (fs::exists(lock) || fs::exists(socket)) continue;
            server_ = std::make_unique<Process>(
                std::vector<std::string>{
                    "Xvfb", ":" + std::to_string(n), "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-noreset"},
                std::map<std::string, std::string>{},
                folder / "xvfb.out",
                folder / "xvfb.err");
            const auto end = std::chrono::steady_clock::now() + 10s;
            while (server_->running() && std::chrono::steady_clock::now() < end) {
                if (fs::exists(socket) && lock_pid(lock) == server_->pid()) {
                    display_ = ":" + std::to_string(n);
                    return;
                }
                std::this_thread::sleep_for(20ms);
            }
            server_.reset();
        }
    }
    ~Xvfb() {
        if (server_) {
            server_->signal(SIGTERM);
            server_->wait(5s);
        }
    }
    const std::string& display() const { return display_; }

private:
    // The pid an X server writes in its lock file, -1 if there is none yet.
    static pid_t lock_pid(const fs::path& lock) {
        std::ifstream in(lock);
        long pid = -1;
        return in >> pid ? static_cast<pid_t>(pid) : -1;
    }
    std::unique_ptr<Process> server_;
    std::string display_;
};

// A shell command's standard output.
std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// A screenshot of the whole screen, from xwd's dump (a ZPixmap of 24 or 32
// bits a pixel), read where it is looked at.
struct Screen {
    int width = 0, height = 0;
    std::string bytes;
    size_t start = 0, line = 0, step = 0;
    bool msb = false;
    // 0xRRGGBB
    uint32_t at(int x, int y) const {
        const size_t o = start + size_t(y) * line + size_t(x) * step;
        const auto c = [&](size_t i) { return uint32_t(uint8_t(bytes[o + i])); };
        return msb ? c(step - 1) | c(step - 2) << 8 | c(step - 3) << 16 : c(0) | c(1) << 8 | c(2) << 16;
    }
};

uint32_t big(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

Screen screenshot(const std::string& display, const fs::path& file) {
    shell("xwd -root -silent -display " + display + " -out " + file.string());
    Screen s;
    s.bytes = slurp(file);
    const std::string& b = s.bytes;
    if (b.size() < 100) return Screen{};
    s.width = int(big(b, 16));
    s.height = int(big(b, 20));
    s.msb = big(b, 28) != 0;
    s.step = big(b, 44) / 8;
    s.line = big(b, 48);
    s.start = big(b, 0) + size_t(big(b, 76)) * 12;
    if (s.width <= 0 || (s.step != 3 && s.step != 4) || s.line < size_t(s.width) * s.step ||
        b.size() < s.start + s.line * size_t(s.height))
        return Screen{};
    return s;
}

struct Rect {
    int x, y, w, h;
};

// Pixels of the rectangle that differ visibly between two screenshots.
int changed(const Screen& a, const Screen& b, Rect r) {
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min(a.height, r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(a.width, r.x + r.w); ++x) {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            for (int shift : {0, 8, 16})
                if (std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)) > 24) {
                    ++n;
                    break;
                }
        }
    return n;
}

void save_png(const Screen& s, Rect r, const fs::path& path) {
    gaugehost::Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.w, r.h));
    auto* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride))[x] = 0xFF000000u | s.at(r.x + x, r.y + y);
    cairo_surface_mark_dirty(surface.get());
    gaugehost::write_png(surface.get(), path.string(), 9);
}

// A window by its exact title: its position and size on the screen.
struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
};
Geometry window_geometry(const std::string& display, const std::string& title) {
    const std::string id =
        shell("DISPLAY=" + display + " xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1");
    Geometry g;
    if (id.empty()) return g;
    const std::string text = shell("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + id);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int v = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = v;
        if (key == "Y") g.y = v;
        if (key == "WIDTH") g.width = v;
        if (key == "HEIGHT") g.height = v;
    }
    return g;
}

std::string window_id(const std::string& display, const std::string& title) {
    std::string id =
        shell("DISPLAY=" + display + " xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

void xdotool(const std::string& display, const std::string& arguments) {
    shell("DISPLAY=" + display + " xdotool " + arguments + " 2>&1");
}

// The trace is read as text: its lines are long (every instance's
// elements), and what the tests look for are the events, sounds and lines.
size_t count_lines(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

size_t count_text(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The key event as a trace line writes it.
size_t count_events(const std::string& text, uint32_t id) {
    return count_text(text, "{\"id\":" + std::to_string(id) + ",");
}

// Waits until the trace has `frames` more lines than `after`.
size_t wait_frames(const fs::path& trace, size_t after, size_t frames, Process& view) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    size_t n = 0;
    while (std::chrono::steady_clock::now() < end && view.running()) {
        n = count_lines(slurp(trace));
        if (n >= after + frames) break;
        std::this_thread::sleep_for(20ms);
    }
    return n;
}

// Waits until the trace has `count` of the event, then for two more
// frames to be drawn; returns the trace's lines then.
size_t wait_events(const fs::path& trace, uint32_t id, size_t count, Process& view) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    size_t lines = 0;
    while (std::chrono::steady_clock::now() < end && view.running()) {
        const std::string text = slurp(trace);
        lines = count_lines(text);
        if (count_events(text, id) >= count) break;
        std::this_thread::sleep_for(30ms);
    }
    return wait_frames(trace, lines, 2, view);
}

// The example panel's gauges as the panel file places them: window
// section -> gauge -> box in panel units.
struct Placed {
    double x, y, w, h;
};

// A gauge's root bitmap size, from probe.
std::pair<int, int> bitmap_size(const std::string& gauge) {
    const json doc = test_support::probe_document({"--place", gauge});
    const json size = doc["instances"][0]["size"];
    return {size[0].get<int>(), size[1].get<int>()};
}

// The screen point of a gauge pixel, for a gauge placed at `box` in a
// window at `window` on the screen that shows `panel_width` panel units.
std::pair<int, int> screen_point(const Geometry& window, double panel_width, Placed box, std::pair<int, int> size,
                                 double gx, double gy) {
    const double scale = window.width / panel_width;
    return {window.x + int(std::floor((box.x + (gx + 0.5) * box.w / size.first) * scale)),
            window.y + int(std::floor((box.y + (gy + 0.5) * box.h / size.second) * scale))};
}

Rect screen_rect(const Geometry& window, double panel_width, Placed box, std::pair<int, int> size, double gx, double gy,
                 double gw, double gh) {
    const double scale = window.width / panel_width;
    const double sx = box.w / size.first * scale, sy = box.h / size.second * scale;
    return {window.x + int(std::floor((box.x * scale) + gx * sx)),
            window.y + int(std::floor((box.y * scale) + gy * sy)),
            int(std::ceil(gw * sx)),
            int(std::ceil(gh * sy))};
}

std::string at(std::pair<int, int> p) {
    return std::to_string(p.first) + " " + std::to_string(p.second);
}

struct ViewRun {
    fs::path folder;
    std::map<std::string, std::string> env;
};

std::map<std::string, std::string> view_env(const std::string& display, const fs::path& config) {
    return {{"DISPLAY", display},
            {"SDL_AUDIODRIVER", "dummy"},
            {"SDL_RENDER_DRIVER", "software"},
            {"XDG_CONFIG_HOME", config.string()},
            {"GAUGE_AUDIO", "sdl"}};
}

// The example panel's gauges the tests click, where the panel file puts
// them (panel units) and their windows' widths.
constexpr Placed kLightsSwitch{10, 22, 40, 76};   // Window06, Switch Panel, 540 wide, position=6
constexpr Placed kCom1{10, 10, 380, 194};         // Window04, Radio Stack, 645 wide, position=8
constexpr Placed kThrottles{10, 10, 136, 340};    // Window11, Controls, 520 wide, position=5
constexpr Placed kCloseButton{606, 540, 19, 19};  // Window04's Close_Subpanel, "c50"
constexpr uint32_t kPanelLightsEvent = 65750, kCom1WholeUp = 65637, kCom1FractionUp = 65639;

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("gaugehost_view_" + std::to_string(getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "config");
        x_ = std::make_unique<Xvfb>(folder_);
        ASSERT_FALSE(x_->display().empty()) << "no X server: is Xvfb installed (scripts/setup)?";
    }
    void TearDown() override {
        x_.reset();
        if (!HasFailure()) fs::remove_all(folder_);
    }
    std::unique_ptr<Process> view(const std::vector<std::string>& arguments,
                                  std::map<std::string, std::string> extra = {}) {
        std::vector<std::string> argv{GAUGEHOST_EXE, "view"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        auto env = view_env(x_->display(), folder_ / "config");
        for (auto& [k, v] : extra) env[k] = v;
        return std::make_unique<Process>(argv, env, folder_ / "view.out", folder_ / "view.err");
    }
    std::string err() const { return slurp(folder_ / "view.err"); }

    fs::path folder_;
    std::unique_ptr<Xvfb> x_;
};

const std::string kPanel = std::string(SOURCE_DIR) + "/examples/panel.cfg";
const std::string kCruise = std::string(SOURCE_DIR) + "/examples/cruise.state";

TEST_F(ViewTest, ClicksHoldsAndDragsThroughTheWindowAtTwoScalesAndAfterAResize) {
    const std::string& d = x_->display();
    const fs::path trace = folder_ / "trace.jsonl", record = folder_ / "session.yaml";
    auto v = view({kPanel,
                   "--state",
                   kCruise,
                   "--no-aircraft",
                   "--scale",
                   "0.5",
                   "--trace",
                   trace.string(),
                   "--record",
                   record.string(),
                   "--quit-after",
                   "90",
                   "--stats"});
    ASSERT_TRUE(v->started());
    size_t frames = wait_frames(trace, 0, 3, *v);
    ASSERT_GE(frames, 3u) << err();

    // Windows where the panel file puts them: position=6 is the bottom left
    // of the 1600 x 1200 screen, 8 the bottom right, 5 the middle right.
    const Geometry switches = window_geometry(d, "Switch Panel");
    EXPECT_EQ(switches.width, 270);
    EXPECT_EQ(switches.height, 60);
    EXPECT_EQ(switches.x, 0);
    EXPECT_EQ(switches.y, 1200 - 60);
    const Geometry radios = window_geometry(d, "Radio Stack");
    EXPECT_EQ(radios.x, 1600 - radios.width);
    EXPECT_EQ(radios.y, 1200 - radios.height);
    const Geometry controls = window_geometry(d, "Controls");
    EXPECT_EQ(controls.x, 1600 - controls.width);
    EXPECT_EQ(controls.y, (1200 - controls.height) / 2);

    const auto switch_size = bitmap_size("Panel_Lights_Switch");
    const auto com_size = bitmap_size("Tervalin_COM1");
    const auto throttle_size = bitmap_size("Throttle_Levers");
    const Rect switch_rect =
        screen_rect(switches, 540, kLightsSwitch, switch_size, 0, 0, switch_size.first, switch_size.second);
    const Rect other_switch = {switch_rect.x + switch_rect.w + 4, switch_rect.y, switch_rect.w, switch_rect.h};
    // The frequency window of the COM head.
    const Rect drum = screen_rect(radios, 645, kCom1, com_size, 79, 73, 143, 19);

    const Screen before = screenshot(d, folder_ / "before.xwd");
    ASSERT_GT(before.width, 0);

    // A click on the panel-lights switch, one on the COM head's mode
    // selector (on), then one on its knob's upper half (megahertz up).
    xdotool(d, "mousemove " + at(screen_point(switches, 540, kLightsSwitch, switch_size, 20, 40)) + " click 1");
    xdotool(d, "mousemove " + at(screen_point(radios, 645, kCom1, com_size, 106, 179)) + " click 1");
    frames = wait_events(trace, kPanelLightsEvent, 1, *v);
    std::this_thread::sleep_for(150ms);
    const Screen switched = screenshot(d, folder_ / "switched.xwd");
    EXPECT_GT(changed(before, switched, switch_rect), 20);
    EXPECT_EQ(changed(before, switched, other_switch), 0);
    EXPECT_EQ(changed(before, switched, drum), 0);
    xdotool(d, "mousemove " + at(screen_point(radios, 645, kCom1, com_size, 118, 62)) + " click 1");
    frames = wait_events(trace, kCom1WholeUp, 1, *v);
    std::this_thread::sleep_for(150ms);
    const Screen clicked = screenshot(d, folder_ / "clicked.xwd");
    EXPECT_GT(changed(switched, clicked, drum), 10);
    EXPECT_EQ(changed(switched, clicked, switch_rect), 0);
    // The picture the README shows: the main panel and the radio stack.
    const fs::path pictures = fs::path(GAUGEHOST_EXE).parent_path().parent_path() / "view_test";
    fs::create_directories(pictures);
    save_png(clicked, {540, 1200 - 360, 1060, 360}, pictures / "view.png");

    // Held on the decimals' upper half: the press, then repeats.
    xdotool(d, "mousemove " + at(screen_point(radios, 645, kCom1, com_size, 200, 62)) + " mousedown 1");
    std::this_thread::sleep_for(1200ms);
    xdotool(d, "mouseup 1");
    // The throttle levers dragged up their slot, the pointer captured.
    const auto grip = screen_point(controls, 520, kThrottles, throttle_size, 45, 320);
    xdotool(d, "mousemove " + at(grip) + " mousedown 1");
    for (int step = 1; step <= 6; ++step) {
        xdotool(d, "mousemove " + std::to_string(grip.first) + " " + std::to_string(grip.second - step * 12));
        std::this_thread::sleep_for(60ms);
    }
    xdotool(d, "mouseup 1");
    frames = wait_frames(trace, frames, 6, *v);

    // P pauses (host time and frames stop), the period steps one frame, P
    // again runs on; H outlines the mouse areas and hides them again.
    xdotool(d, "key p");
    std::this_thread::sleep_for(300ms);
    const size_t paused = count_lines(slurp(trace));
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(count_lines(slurp(trace)), paused);
    xdotool(d, "key period");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(count_lines(slurp(trace)), paused + 1);
    const Screen plain = screenshot(d, folder_ / "plain.xwd");
    xdotool(d, "key h");
    std::this_thread::sleep_for(300ms);
    const Screen outlined = screenshot(d, folder_ / "outlined.xwd");
    EXPECT_GT(changed(plain, outlined, {controls.x, controls.y, controls.width, controls.height}), 100);
    xdotool(d, "key h key p");
    frames = wait_frames(trace, paused + 1, 4, *v);

    // After a resize (asked at the wrong aspect: the window keeps its
    // picture's, following the side that changed more), the switch clicked
    // back at its new place.
    const std::string id = window_id(d, "Switch Panel");
    xdotool(d, "windowsize " + id + " 405 70");
    std::this_thread::sleep_for(400ms);
    frames = wait_frames(trace, frames, 4, *v);
    const Geometry resized = window_geometry(d, "Switch Panel");
    EXPECT_EQ(resized.width, 405);
    EXPECT_EQ(resized.height, 90);
    const Screen large = screenshot(d, folder_ / "large.xwd");
    xdotool(d, "mousemove " + at(screen_point(resized, 540, kLightsSwitch, switch_size, 20, 40)) + " click 1");
    frames = wait_events(trace, kPanelLightsEvent, 2, *v);
    std::this_thread::sleep_for(150ms);
    const Screen back = screenshot(d, folder_ / "back.xwd");
    const Rect large_switch =
        screen_rect(resized, 540, kLightsSwitch, switch_size, 0, 0, switch_size.first, switch_size.second);
    EXPECT_GT(changed(large, back, large_switch), 20);
    // The radio stack's close button closes its window; Shift+2 (the
    // radio stack's key) opens it again where it was.
    xdotool(d, "mousemove " + at(screen_point(radios, 645, kCloseButton, {19, 19}, 9, 9)) + " click 1");
    frames = wait_frames(trace, frames, 4, *v);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(window_id(d, "Radio Stack"), "");
    xdotool(d, "mousemove " + std::to_string(controls.x + 20) + " " + std::to_string(controls.y + 20) + " key shift+2");
    frames = wait_frames(trace, frames, 4, *v);
    std::this_thread::sleep_for(200ms);
    const Geometry reopened = window_geometry(d, "Radio Stack");
    EXPECT_EQ(reopened.x, radios.x);
    EXPECT_EQ(reopened.y, radios.y);

    // Moved, to be found there next time (where no other window covers it
    // at scale 1).
    xdotool(d, "windowmove " + id + " 0 330");
    std::this_thread::sleep_for(200ms);

    v->signal(SIGTERM);
    ASSERT_EQ(v->wait(60s), 0) << err();
    EXPECT_NE(err().find("stats: panel frame CPU"), std::string::npos) << err();
    EXPECT_NE(err().find("stats: input to present"), std::string::npos) << err();

    const std::string lines = slurp(trace);
    EXPECT_EQ(count_events(lines, kPanelLightsEvent), 2u);
    EXPECT_EQ(count_events(lines, kCom1WholeUp), 1u);
    EXPECT_GE(count_events(lines, kCom1FractionUp), 4u);
    EXPECT_GE(count_text(lines, "\"wave\":10"), 2u);  // the switch's and the selector's click
    // The levers moved with the pointer: the throttle events the drag
    // callbacks send.
    EXPECT_GE(count_events(lines, 65820), 2u);
    EXPECT_GE(count_events(lines, 65821), 2u);

    // The recording replays with play to the same trace.
    const std::string text = slurp(record);
    EXPECT_NE(text.find("click:"), std::string::npos);
    EXPECT_NE(text.find("repeat:"), std::string::npos);
    EXPECT_NE(text.find("drag:"), std::string::npos);
    EXPECT_NE(text.find("open: 50"), std::string::npos);
    const fs::path replayed = folder_ / "replayed.jsonl";
    const auto play =
        test_support::run_gaugehost({"play", record.string(), "--no-pictures", "--trace", replayed.string()});
    ASSERT_EQ(play.status, 0) << play.err;
    EXPECT_TRUE(slurp(replayed) == lines) << "the replay's trace differs";

    // The places were remembered.
    bool remembered = false;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "config"))
        remembered |= entry.path().extension() == ".yaml";
    EXPECT_TRUE(remembered);

    // Again at scale 1: the switch panel where it was left, a fake
    // joystick's button bound to the COM knob.
    const fs::path bindings = folder_ / "bindings.yaml", script = folder_ / "joystick.txt";
    write(bindings,
          "bindings:\n"
          "  - {joystick: 0, button: 2, click: {gauge: Tervalin_COM1, x: 106, y: 179}}\n"
          "  - {joystick: 0, button: 3, click: {gauge: Tervalin_COM1, x: 118, y: 62}}\n"
          "  - {key: F9, click: {gauge: Panel_Lights_Switch, x: 20, y: 40}}\n");
    write(script, "0.8 button 2 1\n0.9 button 2 0\n1.0 button 3 1\n1.2 button 3 0\n1.6 button 3 1\n1.8 button 3 0\n");
    const fs::path trace2 = folder_ / "trace2.jsonl";
    v = view({kPanel,
              "--state",
              kCruise,
              "--no-aircraft",
              "--scale",
              "1",
              "--bindings",
              bindings.string(),
              "--trace",
              trace2.string(),
              "--quit-after",
              "60",
              "--mute"},
             {{"GAUGEHOST_FAKE_JOYSTICK", script.string()}});
    frames = wait_frames(trace2, 0, 3, *v);
    ASSERT_GE(frames, 3u) << err();
    const Geometry again = window_geometry(d, "Switch Panel");
    EXPECT_EQ(again.x, 0);
    EXPECT_EQ(again.y, 330);
    EXPECT_EQ(again.width, 540);
    const Screen one = screenshot(d, folder_ / "one.xwd");
    xdotool(d, "mousemove " + at(screen_point(again, 540, kLightsSwitch, switch_size, 20, 40)) + " click 1");
    // The joystick's presses come 1 s after the first frame.
    wait_events(trace2, kPanelLightsEvent, 1, *v);
    wait_events(trace2, kCom1WholeUp, 2, *v);
    std::this_thread::sleep_for(150ms);
    const Screen two = screenshot(d, folder_ / "two.xwd");
    EXPECT_GT(
        changed(
            one, two, screen_rect(again, 540, kLightsSwitch, switch_size, 0, 0, switch_size.first, switch_size.second)),
        40);
    v->signal(SIGTERM);
    ASSERT_EQ(v->wait(60s), 0) << err();
    const std::string lines2 = slurp(trace2);
    EXPECT_EQ(count_events(lines2, kPanelLightsEvent), 1u);
    EXPECT_EQ(count_events(lines2, kCom1WholeUp), 2u) << err();
    EXPECT_NE(err().find("showing"), std::string::npos);
}

TEST_F(ViewTest, AnUnknownDisplayNumberIsRefusedWithNoWindowLeft) {
    auto v = view({kPanel, "--display", "3", "--mute"});
    ASSERT_EQ(v->wait(60s), 2);
    const std::string e = err();
    EXPECT_NE(e.find("gaugehost: --display 3: no such display; there is 1: 0"), std::string::npos) << e;
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
    EXPECT_EQ(window_id(x_->display(), "Main Panel"), "");
}

TEST_F(ViewTest, PlaysAFlightInRealTimeAndReportsItsChecksAtItsEnd) {
    const fs::path flight = folder_ / "short.yaml", trace = folder_ / "trace.jsonl";
    write(flight,
          "flight: a short one\n"
          "gauges: [Airspeed]\n"
          "duration: 1\n"
          "steps:\n"
          "  - {at: 0.2, set: {61: 250}}\n"
          "  - {at: 0.5, expect: {variable: 61, equals: 250}}\n"
          "  - {at: 0.6, expect: {variable: 61, above: 300}}\n");
    auto v = view({"--flight", flight.string(), "--trace", trace.string(), "--quit-after", "30", "--mute"});
    wait_frames(trace, 0, 19, *v);
    // The flight is over after its 19 frames; the window stays until closed.
    EXPECT_TRUE(v->running());
    std::this_thread::sleep_for(200ms);
    v->signal(SIGINT);
    ASSERT_EQ(v->wait(60s), 1) << err();
    const std::string e = err();
    EXPECT_NE(e.find("short.yaml:7: steps[2].expect: check failed: at 0.611111 s got 250, expected above 300"),
              std::string::npos)
        << e;
    EXPECT_NE(e.find("gaugehost view: 1 of 2 checks failed"), std::string::npos) << e;
    EXPECT_GE(count_lines(slurp(trace)), 19u);
}

// A display number nothing answers on.
std::string silent_display() {
    for (int n = 199; n > 90; --n)
        if (!fs::exists("/tmp/.X" + std::to_string(n) + "-lock") && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            return ":" + std::to_string(n);
    return ":199";
}

TEST(ViewErrors, ADisplayThatCannotBeOpenedIsOneLineAndExitStatusTwo) {
    const fs::path folder = fs::temp_directory_path() / ("gaugehost_view_display_" + std::to_string(getpid()));
    fs::create_directories(folder);
    Process v(
        {GAUGEHOST_EXE, "view", kPanel, "--mute"},
        {{"DISPLAY", silent_display()}, {"SDL_VIDEODRIVER", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", ""}},
        folder / "out",
        folder / "err");
    EXPECT_EQ(v.wait(30s), 2);
    const std::string e = slurp(folder / "err");
    EXPECT_EQ(e.rfind("gaugehost: view: cannot open the display (DISPLAY=:", 0), 0u) << e;
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
    fs::remove_all(folder);
}

// Refused before any window opens, whatever the display.
TEST(ViewErrors, BadInputIsOneLineAndExitStatusTwo) {
    const fs::path folder = fs::temp_directory_path() / ("gaugehost_view_input_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path bindings = folder / "bindings.yaml", closed = folder / "closed.cfg";
    write(bindings,
          "bindings:\n  - {key: F9, click: {gauge: Airspeed, x: 1, y: 1}}\n  - {key: Nope, event: {id: 1}}\n");
    write(closed,
          "[Window00]\nsize_mm=100,100\nvisible=0\nident=MAIN_PANEL\ngauge00=Tervalin!Airspeed, 0, 0, 100, 100\n");
    const std::string module = TERVALIN_GAU;
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{kPanel, "--bindings", bindings.string()}, bindings.string() + ":3: bindings[1].key: unknown key 'Nope'"},
        {{closed.string(), "--module", module}, closed.string() + ": no window is open: nothing to show"},
        {{kPanel, "--scale", "0"}, "--scale 0.000000: expected 0 < X <= 16"},
        {{kPanel, "--quit-after", "-1"}, "--quit-after -1.000000: expected seconds above 0"},
        {{kPanel, "--place", "Airspeed"}, "--place cannot be combined with a panel file"},
        {{"--place", "No_Such_Gauge"}, "--place No_Such_Gauge: unknown gauge 'No_Such_Gauge'"},
        {{"--flight", (folder / "missing.yaml").string()}, "missing.yaml"},
        {{kPanel, "--lighting", "dusk"}, "--lighting dusk: expected day, night or auto"},
        {{}, "view: a PANEL file, --place or --flight: nothing to show"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"view", "--mute"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto r = test_support::run_gaugehost(arguments);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    fs::remove_all(folder);
}

// FlightGear's packets as the shipped protocol file lays them out: every
// field empty (a property the aircraft lacks) but its clock and airspeed.
std::string flightgear_packet(double clock, double knots) {
    std::ifstream in(std::string(SOURCE_DIR) + "/examples/flightgear/gaugehost.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    const std::regex node("<node>([^<]*)</node>");
    std::string packet;
    bool first = true;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), node); it != std::sregex_iterator(); ++it) {
        if (!first) packet += ",";
        first = false;
        if ((*it)[1] == "/sim/time/elapsed-sec") packet += std::to_string(clock);
        if ((*it)[1] == "/velocities/airspeed-kt") packet += std::to_string(knots);
    }
    return packet + "\n";
}

TEST_F(ViewTest, BesideFlightGearTheTitlesSayNoDataUntilPacketsCome) {
    const std::string& d = x_->display();
    const fs::path trace = folder_ / "trace.jsonl";
    // A free UDP port on loopback for the bridge.
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t length = sizeof a;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(probe);
    const uint16_t port = ntohs(a.sin_port);

    auto v = view({"--place",
                   "Airspeed",
                   "--flightgear",
                   std::to_string(port),
                   "--trace",
                   trace.string(),
                   "--quit-after",
                   "60",
                   "--mute"});
    ASSERT_GE(wait_frames(trace, 0, 3, *v), 3u) << err();
    EXPECT_NE(window_id(d, "Airspeed \\(no data\\)"), "") << err();

    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    a.sin_port = htons(port);
    bool arrived = false;
    for (int n = 0; n < 200 && !arrived; ++n) {
        const std::string packet = flightgear_packet(100 + n * 0.05, 250.5);
        ::sendto(sender, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        std::this_thread::sleep_for(50ms);
        arrived = slurp(trace).find("\"61\":250.5") != std::string::npos;
    }
    ::close(sender);
    ASSERT_TRUE(arrived) << err();
    std::this_thread::sleep_for(200ms);
    EXPECT_NE(window_id(d, "Airspeed"), "") << err();
    EXPECT_EQ(window_id(d, "Airspeed \\(no data\\)"), "");
    // Packets stop: a second later the mark is back.
    std::this_thread::sleep_for(1500ms);
    EXPECT_NE(window_id(d, "Airspeed \\(no data\\)"), "") << err();

    v->signal(SIGTERM);
    ASSERT_EQ(v->wait(60s), 0) << err();
    const std::string e = err();
    EXPECT_NE(e.find("no data from FlightGear"), std::string::npos) << e;
    EXPECT_NE(e.find("flightgear:"), std::string::npos) << e;
}

}  // namespace
