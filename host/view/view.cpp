/*
 * Runs the interactive panel view. A Viewer builds the session from a flight file, or from the
 * command line's panel and gauges. It then opens one SDL window for each open panel window or
 * loose gauge, and loops at the flight's frame rate. Input events between frames become actions
 * queued in Inputs. Each frame gathers them with the sources' actions and plays them through the
 * FlightPlayer. It then drains the host's activity, opens and closes windows to follow it, redraws
 * changed canvases and presents. run keeps this order: prepare, SDL, cursors and windows, the
 * loop, then reports, saved places, the trace and the recording.
 */
#include "view/view.h"

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>

#include "base/diagnostics.h"
#include "base/error.h"
#include "base/files.h"
#include "base/limits.h"
#include "base/text.h"
#include "draw/panel_canvas.h"
#include "engine/mouse.h"
#include "formats/flight_yaml/flight_yaml.h"
#include "formats/json/trace.h"
#include "session/flight.h"
#include "session/session.h"
#include "session/state_file.h"
#include "view/aircraft.h"
#include "view/bindings.h"
#include "view/decor.h"
#include "view/fake_joystick.h"
#include "view/geometry.h"
#include "view/inputs.h"
#include "view/sdl.h"
#include "view/stats.h"
#include "view/window.h"

namespace gaugehost::view {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The simulator's panel-window keys: Shift+1 ... Shift+9 toggle the window
// with this identifier.
constexpr uint32_t kWindowKeys[9] = {
    0,    // Shift+1: MAIN_PANEL
    50,   // Shift+2: RADIO_STACK_PANEL
    225,  // Shift+3: GPS_PANEL
    10,   // Shift+4: THROTTLE_PANEL
    75,   // Shift+5: COMPASS_PANEL
    100,  // Shift+6: MINI_CONTROLS_PANEL
    125,  // Shift+7: ANNUNCIATOR_PANEL
    150,  // Shift+8: ANNUNCIATOR2_PANEL
    250,  // Shift+9: OVERHEAD_PANEL
};

// The built-in aircraft on the simulator's default keys.
struct AircraftKey {
    SDL_Keycode key;
    std::optional<BuiltInAircraft::Control> control;  // held...
    std::optional<BuiltInAircraft::Command> command;  // ...or pressed once
};
using Control = BuiltInAircraft::Control;
using Command = BuiltInAircraft::Command;
// In key(), a key matches here only without Ctrl or Alt. Shift still matches, so Shift+Up moves
// the nose too.
const AircraftKey kAircraftKeys[] = {
    {SDLK_UP, Control::NoseDown, {}},       {SDLK_KP_8, Control::NoseDown, {}},
    {SDLK_DOWN, Control::NoseUp, {}},       {SDLK_KP_2, Control::NoseUp, {}},
    {SDLK_LEFT, Control::BankLeft, {}},     {SDLK_KP_4, Control::BankLeft, {}},
    {SDLK_RIGHT, Control::BankRight, {}},   {SDLK_KP_6, Control::BankRight, {}},
    {SDLK_F2, Control::ThrottleDown, {}},   {SDLK_KP_3, Control::ThrottleDown, {}},
    {SDLK_F3, Control::ThrottleUp, {}},     {SDLK_KP_9, Control::ThrottleUp, {}},
    {SDLK_KP_7, Control::TrimNoseDown, {}}, {SDLK_HOME, Control::TrimNoseDown, {}},
    {SDLK_KP_1, Control::TrimNoseUp, {}},   {SDLK_END, Control::TrimNoseUp, {}},
    {SDLK_F1, {}, Command::ThrottleCut},    {SDLK_F4, {}, Command::ThrottleFull},
    {SDLK_g, {}, Command::GearToggle},      {SDLK_F5, {}, Command::FlapsUp},
    {SDLK_F6, {}, Command::FlapsUpStep},    {SDLK_F7, {}, Command::FlapsDownStep},
    {SDLK_F8, {}, Command::FlapsDown},      {SDLK_KP_5, {}, Command::LevelWings},
};

// How long the pointer rests before its tooltip shows.
constexpr auto kTooltipDelay = std::chrono::milliseconds(500);
// With joysticks open SDL cannot sleep on the display's events alone: the
// loop looks for events this often instead.
constexpr auto kJoystickPoll = std::chrono::milliseconds(4);
// The scales a window's canvas is drawn at.
constexpr double kSmallestScale = 0.05, kLargestScale = 16;

// Whether a sound device can be opened: the panel is silent otherwise.
bool sound_device(std::string& why) {
    // A device is opened only to test it. The audio subsystem is quit again either way, and
    // nothing opened here stays open.
    const SdlCalls& s = sdl();
    if (s.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = sdl_error();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    // 44.1 kHz, 16-bit stereo, 512-sample buffers. Only whether a device opens matters; have is
    // not read.
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    const SDL_AudioDeviceID device = s.SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // The error is read at once, before another SDL call can replace it.
    if (!device) why = sdl_error();
    if (device) s.SDL_CloseAudioDevice(device);
    s.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device != 0;
}

// Written only by the signal handler. volatile sig_atomic_t makes that write and the loop's reads
// well defined.
volatile std::sig_atomic_t g_quit_signal = 0;

extern "C" void on_quit_signal(int) {
    g_quit_signal = 1;
}

// The windows' SDL: the display and events, and joysticks where needed;
// shut down at the end, whatever ended the view.
struct SdlVideo {
    // The subsystems this object started, so the destructor quits exactly those.
    Uint32 systems = 0;
    explicit SdlVideo(bool joysticks) {
        const SdlCalls& s = sdl();
        // The window manager's close button closes one window, not the
        // program; SIGINT and SIGTERM still end it.
        s.SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        s.SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        s.SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // A display the user can see, not SDL's offscreen stand-in when
        // none answers; the user may still name any driver SDL has.
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        // Only when the user names no driver. X11 comes first, Wayland is offered only where a
        // Wayland display or runtime folder is set, and kmsdrm comes last. Override priority puts
        // this ahead of SDL's own defaults.
        if (!chosen || !*chosen)
            s.SDL_SetHintWithPriority(
                SDL_HINT_VIDEODRIVER,
                (wayland && *wayland) || (runtime && *runtime) ? "x11,wayland,kmsdrm" : "x11,kmsdrm",
                SDL_HINT_OVERRIDE);
        // A software renderer presents through the display's own shared
        // memory, not through an OpenGL texture drawn in software again.
        if (const char* renderer = std::getenv("SDL_RENDER_DRIVER"); renderer && std::string(renderer) == "software")
            s.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (joysticks ? SDL_INIT_JOYSTICK : 0);
        // SIGINT and SIGTERM end the view as its quit key does; the
        // program's own handler (which removes files left half-written)
        // comes back when the view ends.
        g_quit_signal = 0;
        // Each old action is saved in before[i] for restore_signals to put back.
        for (int i = 0; i < 2; ++i) {
            struct sigaction quit {};
            quit.sa_handler = on_quit_signal;
            ::sigaction(kQuitSignals[i], &quit, &before[i]);
        }
        if (s.SDL_InitSubSystem(systems) != 0) {
            // The old handlers go back before throwing, because a destructor does not run for a
            // constructor that throws.
            restore_signals();
            // The error names DISPLAY if set, else WAYLAND_DISPLAY.
            std::string where = display && *display   ? std::string("DISPLAY=") + display
                                : wayland && *wayland ? std::string("WAYLAND_DISPLAY=") + wayland
                                                      : "no DISPLAY set";
            throw HostError("view: cannot open the display (" + where + "): " + sdl_error());
        }
    }
    // SDL is quit first and the program's handlers are restored after, so a signal during shutdown
    // still only sets the flag.
    ~SdlVideo() {
        sdl().SDL_QuitSubSystem(systems);
        restore_signals();
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    static constexpr int kQuitSignals[2] = {SIGINT, SIGTERM};
    // before[i] holds the earlier action for kQuitSignals[i].
    struct sigaction before[2]{};
    void restore_signals() {
        for (int i = 0; i < 2; ++i) ::sigaction(kQuitSignals[i], &before[i], nullptr);
    }
};

}  // namespace

class Viewer {
public:
    Viewer(const ViewOptions& options, std::ostream& out, std::ostream& err);
    ~Viewer();
    int run();

private:
    // One open window and what it shows. A panel window's canvas is the session's; a loose gauge's
    // is own_canvas. canvas points at whichever applies. present marks that the window must be
    // presented again.
    struct Shown {
        std::unique_ptr<ViewWindow> window;
        std::unique_ptr<PanelCanvas> own_canvas;  // a loose gauge's
        PanelCanvas* canvas = nullptr;
        double canvas_scale = 0;
        OwnTexture overlay;
        // The hotspot overlay must be drawn again before its next use.
        bool overlay_stale = true;
        OwnTexture tooltip;
        // The window pixel where the pointer rested when the tooltip was made; it positions the
        // tooltip on present.
        std::pair<int, int> tip_at;
        bool present = true;
    };
    // A point in a gauge's own bitmap pixels. It keeps the placement box and bitmap size so later
    // pointer positions on a captured gauge map the same way.
    struct GaugePoint {
        size_t instance = 0;
        int x = 0, y = 0;
        GaugePlacement box;
        BitmapSize size;
    };

    void prepare();
    // The windows shown at the start; throws when there is none.
    std::vector<WindowSpec> first_windows();
    void open_windows(const std::vector<WindowSpec>& specs);
    void open_window(const WindowSpec& spec, bool main);
    WindowSpec panel_window_spec(size_t index);
    WindowPlace place_for(const WindowSpec& spec, int width, int height, bool main, bool& sized);
    void close_window(size_t shown_index, bool remember);
    void follow_host_windows(const HostActivity& activity);

    void loop();
    void wait_events(Clock::time_point until);
    void handle(const SDL_Event& e);
    void key(const SDL_KeyboardEvent& e, bool down);
    void mouse_button(const SDL_MouseButtonEvent& e, bool down);
    void mouse_motion(const SDL_MouseMotionEvent& e);
    void window_event(const SDL_WindowEvent& e);

    void run_frame();
    // Returns whether any window's picture changed.
    bool redraw_and_present();
    void report_checks(bool whole);

    Shown* shown_by_id(uint32_t id);
    std::optional<GaugePoint> gauge_at(Shown& s, int x, int y, bool pressable);
    GaugePoint captured_point(const GaugePoint& capture, Shown& s, int x, int y);
    void set_paused(bool paused);
    // The live source has no data now: the windows' titles say so.
    void set_no_data(bool no_data);
    std::string title_of(const WindowSpec& spec) const;

    const ViewOptions& o_;
    std::ostream& out_;
    std::ostream& err_;
    Diagnostics diagnostics_;

    Flight flight_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<FlightPlayer> player_;
    std::vector<std::shared_ptr<FrameSource>> sources_;
    std::shared_ptr<BuiltInAircraft> aircraft_;
    std::unique_ptr<Bindings> bindings_;
    std::unique_ptr<FakeJoystick> fake_joystick_;
    std::unique_ptr<GeometryStore> geometry_;
    // Gauge instances the trace lists each frame.
    std::vector<size_t> traced_;
    std::set<uint32_t> viewed_;  // a flight's view: the windows shown; empty for all
    Recording recording_file_;
    std::ofstream trace_file_;
    // Points at out_ for "-" or at trace_file_; null means no trace.
    std::ostream* trace_ = nullptr;
    bool flight_reported_ = false;

    std::unique_ptr<SdlVideo> video_;
    std::unique_ptr<Cursors> cursors_;
    std::vector<std::unique_ptr<Shown>> shown_;
    // Built here at the default rate and rebuilt in prepare at the flight's rate.
    Inputs inputs_;
    std::optional<std::pair<uint32_t, GaugePoint>> capture_;  // the window and area the pressed button drags
    std::vector<Uint64> pending_marks_;  // when the inputs waiting for the next frame came (SDL ticks)
    std::vector<Uint64> applied_marks_;  // those the last frame applied, until its present
    bool polling_ = false;               // joysticks: events are polled, not waited for

    // Panel frames a second; replaced by the flight's rate in prepare.
    double rate_ = 18;
    // The number of the next frame to run, counting from 0.
    size_t frame_ = 0;
    Clock::time_point start_, next_frame_;
    std::optional<Clock::time_point> quit_at_;
    bool no_data_ = false;
    bool quit_ = false, paused_ = false, step_ = false, overlay_ = false;
    // Each missing Shift+N window, and each tool window the host cannot show, is noted only once.
    std::set<int> noted_keys_;
    std::set<std::string> noted_tools_;
    bool recording_ = false;

    // The pointer's rest, for its tooltip.
    uint32_t hover_window_ = 0;
    int hover_x_ = 0, hover_y_ = 0;
    Clock::time_point hover_since_;
    bool hover_pending_ = false;

    Stats stats_;
    double presenting_ = 0;  // CPU seconds spent presenting, so far
    double redrawing_ = 0;   // ... redrawing canvases
    double uploading_ = 0;   // ... uploading what changed
    // Seconds per display refresh. It stays at 60 Hz unless open_windows can read the display's
    // mode.
    double refresh_ = 1.0 / 60;
};

Viewer::Viewer(const ViewOptions& options, std::ostream& out, std::ostream& err)
    : o_(options), out_(out), err_(err), diagnostics_(err, options.strict), inputs_(kDefaultFlightRate) {}

Viewer::~Viewer() {
    // Windows before the session whose canvases they show, the session
    // before SDL's display goes.
    shown_.clear();
    cursors_.reset();
    bindings_.reset();
    fake_joystick_.reset();
    player_.reset();
    session_.reset();
    // Everything above that uses SDL goes first; video_ quits SDL's subsystems last.
    video_.reset();
}

void Viewer::prepare() {
    // What runs: the flight's panel or gauges and start, or the panel or
    // gauges given here with an open-ended timeline of no steps.
    if (o_.flight) {
        // A flight fixes its own panel, gauges and start, so giving any of them here as well is an
        // error.
        if (o_.panel || !o_.gauges.empty() || o_.state)
            throw HostError("--flight " + *o_.flight +
                            ": the flight names its own panel or gauges and start; give no PANEL, --place or --state");
        flight_ = read_flight_file(*o_.flight);
    } else {
        flight_.title = "view session";
        flight_.panel = o_.panel;
        for (const Placement& p : o_.gauges) flight_.gauges.emplace_back(p.name, p.parameters);
        flight_.modules = o_.modules;
        flight_.start.state_file = o_.state;
    }
    // --lighting overrides the flight's own lighting.
    if (o_.lighting) flight_.lighting = *o_.lighting;
    rate_ = flight_.rate;
    // Inputs is rebuilt so its repeat delay counts frames at the flight's rate.
    inputs_ = Inputs(rate_);

    // Sources other than the window's own: the built-in aircraft first,
    // unless a flight or another source flies.
    const bool flown = o_.flight || o_.live ||
                       std::any_of(o_.sources.begin(), o_.sources.end(), [](const auto& s) { return s && s->flies(); });
    if (o_.aircraft && !flown) {
        aircraft_ = std::make_shared<BuiltInAircraft>();
        // It goes first in sources_, so its actions come before other sources' within a frame.
        sources_.push_back(aircraft_);
    }
    for (const auto& s : o_.sources)
        if (s) sources_.push_back(s);

    HostOptions host_options;
    // Recording is the audio mode when muted, when GAUGE_AUDIO=record, or when no device opens.
    host_options.audio = HostOptions::Audio::Recording;
    if (!o_.mute) {
        const char* forced = std::getenv("GAUGE_AUDIO");
        std::string why;
        if (forced && std::string(forced) == "record") {
            // Silenced by the environment, as every program of the platform.
        } else if (sound_device(why)) {
            host_options.audio = HostOptions::Audio::Device;
        } else {
            diagnostics_.note("no sound device (" + why + "): the panel is silent");
        }
    }
    // Sources configure first; a live simulator then takes the result and returns its own options,
    // so its changes come last.
    for (const auto& s : sources_) s->configure(host_options);
    if (o_.live) {
        // The simulator computes the aircraft, and its clock is host time.
        host_options = o_.live->host_options(std::move(host_options));
        flight_.host_time = false;
    }

    const SessionSetup setup = flight_setup(flight_);
    // These checks come before the session is made, so nothing is loaded when there is nothing to
    // show.
    if (!flight_.panel && setup.modules.empty())
        throw HostError("view: no module given (--module), and none built beside gaugehost");
    if (!flight_.panel && flight_.gauges.empty())
        throw HostError("view: a PANEL file, --place or --flight: nothing to show");

    session_ = std::make_unique<Session>(diagnostics_, std::move(host_options));
    if (o_.live) o_.live->attach(session_->host());
    session_->load(setup);
    session_->set_lighting(flight_.lighting.value_or(LightingMode::Day));
    Host& host = session_->host();
    const PanelLayout* layout = session_->panel();
    // Without a panel layout, each named gauge is looked up now, so a bad name is reported against
    // --place or the flight's gauges list.
    if (!layout)
        for (const auto& [name, parameters] : flight_.gauges) {
            try {
                host.find_gauge(name);
            } catch (const HostError& e) {
                throw HostError(o_.flight ? flight_.where({0, "gauges"}) + e.what()
                                          : "--place " + name + ": " + e.what());
            }
        }
    std::vector<std::pair<int32_t, double>> variables;
    // The state file's variables come first, and the flight's own start variables are appended
    // after them.
    if (flight_.start.state_file) variables = read_state_file(*flight_.start.state_file);
    for (const auto& v : flight_.start.variables) variables.push_back(v);
    session_->start(variables, flight_.start.failures);

    PlacedNames placed;
    for (const Placement& p : session_->placements()) placed.emplace_back(p.name, p.parameters);
    resolve_gauges(flight_, placed);
    resolve_windows(flight_, layout ? &layout->config : nullptr);
    // An expectation that names an element beyond the gauge's element count fails here, before any
    // window opens.
    for (const Action& step : flight_.steps)
        if (step.kind == Action::Expect && step.expect.gauge) {
            const size_t elements = host.placed(step.expect.gauge->instance).states.size();
            if (step.expect.element > elements)
                throw HostError(flight_.where(step.source) + "element " + std::to_string(step.expect.element) + ": " +
                                step.expect.gauge->text + " has " + std::to_string(elements) + " elements");
        }
    // An empty viewed_ means the flight names no view, and every window is shown.
    for (const WindowRef& w : flight_.view) viewed_.insert(w.ident);

    if (o_.bindings)
        bindings_ = std::make_unique<Bindings>(
            read_bindings(*o_.bindings, placed, layout ? &layout->config : nullptr), *o_.bindings, host, diagnostics_);
    fake_joystick_ = FakeJoystick::from_environment();

    // What the trace follows: every window's gauges (the flight's view's),
    // as `play` traces them.
    if (layout) {
        for (const PanelLayout::Window& w : layout->windows) {
            const PanelWindow& window = layout->window(w);
            // When a view is given, windows are matched by identifier, so a window without one is
            // skipped.
            if (!viewed_.empty() && !(window.ident_number && viewed_.count(uint32_t(*window.ident_number)))) continue;
            // A panel window's gauges are consecutive instances starting at first_instance.
            for (size_t i = 0; i < w.gauges.size(); ++i) traced_.push_back(w.first_instance + i);
        }
    } else {
        for (size_t i = 0; i < host.instance_count(); ++i) traced_.push_back(i);
    }

    player_ = std::make_unique<FlightPlayer>(host, flight_, true);
    if (o_.record) {
        recording_file_.flight = flight_;
        // The recording keeps the flight's setup but none of its steps or length, so what it holds
        // is only what this view records.
        recording_file_.flight.steps.clear();
        recording_file_.flight.frames.reset();
        recording_file_.flight.duration.reset();
        player_->record_to(&recording_file_);
        recording_ = true;
    }
    if (o_.trace) {
        if (*o_.trace == "-") {
            trace_ = &out_;
        } else {
            // The file is opened and truncated now, so a failure is reported before any window
            // appears.
            trace_file_.open(*o_.trace, std::ios::binary | std::ios::trunc);
            if (!trace_file_) throw HostError("--trace " + *o_.trace + ": cannot write the file");
            trace_ = &trace_file_;
        }
    }
    // Places are remembered only for panel files, keyed by the panel path; loose gauges are placed
    // afresh each time.
    if (layout && o_.remember) geometry_ = std::make_unique<GeometryStore>(*flight_.panel, diagnostics_);
    // Sources start last, after the session has started and references are resolved.
    for (const auto& s : sources_) s->started(*session_);
}

// Builds a window's spec from the layout and the session's current view of it. The key is the
// section name, which is also the key the geometry store uses.
WindowSpec Viewer::panel_window_spec(size_t index) {
    const PanelLayout& layout = *session_->panel();
    const PanelWindow& window = layout.window(layout.windows[index]);
    const WindowView& view = session_->view(index);
    WindowSpec spec;
    spec.key = window.section;
    spec.title = window.title.empty() ? window.section : window.title;
    spec.width = view.picture.width;
    spec.height = view.picture.height;
    spec.panel_window = index;
    if (window.ident_number) spec.ident = uint32_t(*window.ident_number);
    spec.gauges = view.gauges;
    return spec;
}

// Two fractions "X, Y" of window_pos=; none for anything else.
std::optional<std::pair<double, double>> fractions(const std::string& text) {
    // "0.25, 0.5" gives (0.25, 0.5). A missing comma, a non-number or a value outside 0 to 1 gives
    // none, and the caller falls back to position=.
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = parse_number(trim(text.substr(0, comma))), y = parse_number(trim(text.substr(comma + 1)));
    if (!x || !y || !(*x >= 0 && *x <= 1) || !(*y >= 0 && *y <= 1)) return std::nullopt;
    return std::pair{*x, *y};
}

// Precedence: fullscreen, then the remembered place, then window_pos=, then position=, then
// centred. sized reports whether the remembered size applies too.
WindowPlace Viewer::place_for(const WindowSpec& spec, int width, int height, bool main, bool& sized) {
    const SdlCalls& s = sdl();
    WindowPlace place;
    // The display is --display, or the first one. Only the main window goes fullscreen.
    place.display = o_.display.value_or(0);
    place.fullscreen = main && o_.fullscreen;
    sized = false;
    if (place.fullscreen) return place;
    // Where the user left it, unless told otherwise.
    if (geometry_ && spec.panel_window)
        if (const auto g = geometry_->find(spec.key);
            g && g->display < s.SDL_GetNumVideoDisplays() && (!o_.display || *o_.display == g->display)) {
            place.x = g->x;
            place.y = g->y;
            place.display = g->display;
            // open_window also takes the remembered width, unless --scale asks for a size.
            sized = !o_.scale;
            return place;
        }
    SDL_Rect bounds{0, 0, 0, 0};
    // Usable bounds leave out desktop bars. The full bounds are the fallback when SDL cannot give
    // usable ones.
    if (s.SDL_GetDisplayUsableBounds(place.display, &bounds) != 0) s.SDL_GetDisplayBounds(place.display, &bounds);
    if (spec.panel_window) {
        const PanelLayout& layout = *session_->panel();
        const PanelWindow& window = layout.window(layout.windows[*spec.panel_window]);
        if (!window.window_pos.empty()) {
            if (const auto f = fractions(window.window_pos)) {
                // On a 1920x1080 area at the origin, window_pos=0.5, 0.25 puts the top-left corner
                // at (960, 270).
                place.x = bounds.x + int(std::lround(f->first * bounds.w));
                place.y = bounds.y + int(std::lround(f->second * bounds.h));
                return place;
            }
            diagnostics_.note(layout.config.path + ":" + std::to_string(window.line) + ": [" + window.section +
                              "] window_pos=" + shown(window.window_pos) +
                              ": expected two fractions of the screen, X, Y from 0 to 1; placed by position=");
        }
        // position=0 ... 8: the corners, edges and centre of the screen,
        // row by row from the top left.
        const auto p = parse_number(trim(window.position));
        if (p && *p >= 0 && *p <= 8 && *p == std::floor(*p)) {
            // position=5 is column 2, row 1. On a 1920x1080 area, a 400x300 window goes to x = 2 *
            // 1520 / 2 = 1520 and y = 1 * 780 / 2 = 390: the right edge, centred vertically.
            const int column = int(*p) % 3, row = int(*p) / 3;
            place.x = bounds.x + column * (bounds.w - width) / 2;
            place.y = bounds.y + row * (bounds.h - height) / 2;
            return place;
        }
    }
    // The default is centred on the display; a window larger than the display gets a negative
    // offset.
    place.x = bounds.x + (bounds.w - width) / 2;
    place.y = bounds.y + (bounds.h - height) / 2;
    return place;
}

void Viewer::open_window(const WindowSpec& spec, bool main) {
    // A window already shown for the same key, panel window and gauge is not opened a second time.
    for (const auto& s : shown_)
        if (s->window->spec().key == spec.key && s->window->spec().panel_window == spec.panel_window &&
            s->window->spec().gauge == spec.gauge)
            return;
    const double scale = o_.scale.value_or(1);
    // The picture size times --scale, at least 1 pixel each way.
    int width = std::max(1, int(std::lround(spec.width * scale)));
    int height = std::max(1, int(std::lround(spec.height * scale)));
    bool sized = false;
    WindowPlace place = place_for(spec, width, height, main, sized);
    if (sized) {
        const auto g = geometry_->find(spec.key);
        // The remembered width, at the picture's aspect.
        width = std::max(16, g->width);
        // Only the width is remembered; the height follows the picture's aspect. A 400x300 picture
        // remembered at 800 wide opens 800x600. Width is at least 16.
        height = std::max(16, int(std::lround(width * spec.height / spec.width)));
    }
    auto shown = std::make_unique<Shown>();
    shown->window = std::make_unique<ViewWindow>(spec, width, height, place);
    // A window opened while paused or without data gets the marked title at once.
    if (paused_ || no_data_) shown->window->set_title(title_of(spec));
    shown_.push_back(std::move(shown));
}

std::vector<WindowSpec> Viewer::first_windows() {
    std::vector<WindowSpec> specs;
    if (const PanelLayout* layout = session_->panel()) {
        for (size_t w = 0; w < layout->windows.size(); ++w) {
            // Only windows the session has open at the start, and only those in the flight's view
            // when it names one.
            if (!session_->window_open(w)) continue;
            const WindowSpec spec = panel_window_spec(w);
            if (!viewed_.empty() && !(spec.ident && viewed_.count(*spec.ident))) continue;
            specs.push_back(spec);
        }
        if (specs.empty())
            throw HostError(layout->config.path + ": no window is open" +
                            (viewed_.empty() ? "" : " among the flight's view") + ": nothing to show");
    } else {
        const Host& host = session_->host();
        for (size_t i = 0; i < host.instance_count(); ++i) {
            const auto size = host.size(i);
            const Placement& p = session_->placements()[i];
            if (!size || size->width <= 0 || size->height <= 0)
                throw HostError("--place " + p.name + ": the gauge has no root bitmap to draw");
            WindowSpec spec;
            std::string name = p.name;
            // Only the part after the first '!' is kept: "mod!Clock" becomes "Clock".
            if (const auto bang = name.find('!'); bang != std::string::npos) name = name.substr(bang + 1);
            // The "#i" suffix keeps two placements of the same gauge and parameters apart.
            spec.key = name + (p.parameters ? ":" + *p.parameters : "") + "#" + std::to_string(i);
            spec.title = name + (p.parameters ? ":" + *p.parameters : "");
            spec.width = size->width;
            spec.height = size->height;
            spec.gauge = i;
            // A loose gauge fills its own window at its bitmap's size.
            spec.gauges = {GaugePlacement{i, 0, 0, double(size->width), double(size->height)}};
            specs.push_back(spec);
        }
    }
    return specs;
}

void Viewer::open_windows(const std::vector<WindowSpec>& specs) {
    const SdlCalls& s = sdl();
    const int displays = s.SDL_GetNumVideoDisplays();
    // A bad --display fails with the list of displays SDL sees, numbered from 0, each with its
    // name and size.
    if (o_.display && (*o_.display < 0 || *o_.display >= displays)) {
        std::string list;
        for (int d = 0; d < displays; ++d) {
            SDL_Rect b{};
            s.SDL_GetDisplayBounds(d, &b);
            const char* name = s.SDL_GetDisplayName(d);
            list += (list.empty() ? "" : ", ") + std::to_string(d) + " (" + (name ? name : "display") + ", " +
                    std::to_string(b.w) + "x" + std::to_string(b.h) + ")";
        }
        throw HostError("--display " + std::to_string(*o_.display) + ": no such display; there " +
                        (displays == 1 ? "is " : "are ") + std::to_string(displays) + ": " + list);
    }
    SDL_DisplayMode mode{};
    // The refresh period is only used for the stats' latency goal.
    if (s.SDL_GetCurrentDisplayMode(o_.display.value_or(0), &mode) == 0 && mode.refresh_rate > 0)
        refresh_ = 1.0 / mode.refresh_rate;
    // The main window is the main panel where there is one.
    size_t main = 0;
    // ident == 0u holds only for a present identifier of 0. Without one, the first spec stays the
    // main window.
    for (size_t i = 0; i < specs.size(); ++i)
        if (specs[i].ident == 0u) {
            main = i;
            break;
        }
    for (size_t i = 0; i < specs.size(); ++i) open_window(specs[i], i == main);
}

void Viewer::close_window(size_t index, bool remember) {
    Shown& s = *shown_[index];
    const WindowSpec& spec = s.window->spec();
    // Only panel windows not in fullscreen are remembered, so a fullscreen size does not become
    // the next windowed size.
    if (remember && geometry_ && spec.panel_window && !s.window->fullscreen()) {
        WindowGeometry g;
        s.window->geometry(g.x, g.y, g.width, g.height);
        g.display = s.window->display();
        geometry_->set(spec.key, g);
    }
    // A capture in this window ends with it, so later moves are not sent to a gauge whose window
    // is gone.
    if (capture_ && capture_->first == s.window->id()) {
        capture_.reset();
        sdl().SDL_CaptureMouse(SDL_FALSE);
    }
    // The session's canvas for the panel window is dropped; reopening the window makes a new one
    // at the next redraw.
    if (spec.panel_window) session_->drop_canvas(*spec.panel_window);
    // Erasing destroys the window and shifts later entries down by one index.
    shown_.erase(shown_.begin() + std::ptrdiff_t(index));
}

void Viewer::follow_host_windows(const HostActivity& activity) {
    const PanelLayout* layout = session_->panel();
    if (!layout) return;
    // Each reported change is matched to layout windows by identifier. The session's open state,
    // not the change itself, decides whether to open or close, so the shown windows end up
    // matching the host.
    for (const PanelWindows::Change& change : activity.windows) {
        for (size_t w = 0; w < layout->windows.size(); ++w) {
            const PanelWindow& window = layout->window(layout->windows[w]);
            if (!window.ident_number || uint32_t(*window.ident_number) != change.window) continue;
            if (!viewed_.empty() && !viewed_.count(change.window)) continue;
            const bool open = session_->window_open(w);
            auto it = std::find_if(
                shown_.begin(), shown_.end(), [&](const auto& s) { return s->window->spec().panel_window == w; });
            if (open && it == shown_.end()) open_window(panel_window_spec(w), false);
            if (!open && it != shown_.end()) close_window(size_t(it - shown_.begin()), true);
        }
    }
    // The host closing the last window ends the view, just as closing it by hand does.
    if (shown_.empty()) {
        diagnostics_.note("no window is open any more: the view ends");
        quit_ = true;
    }
}

Viewer::Shown* Viewer::shown_by_id(uint32_t id) {
    for (const auto& s : shown_)
        if (s->window->id() == id) return s.get();
    return nullptr;
}

std::optional<Viewer::GaugePoint> Viewer::gauge_at(Shown& s, int x, int y, bool pressable) {
    // Points on the window's border around the picture reach no gauge.
    if (!s.window->inside_picture(x, y)) return std::nullopt;
    const auto [u, v] = s.window->panel_point(x, y);
    const Host& host = session_->host();
    const auto& gauges = s.window->spec().gauges;
    std::optional<GaugePoint> topmost;
    // Later gauges are drawn over earlier ones; a press goes to the topmost
    // that has an area to take it there.
    for (auto it = gauges.rbegin(); it != gauges.rend(); ++it) {
        const GaugePlacement& g = *it;
        if (!(u >= g.x && v >= g.y && u < g.x + g.width && v < g.y + g.height)) continue;
        const auto size = host.size(g.instance);
        if (!size || size->width <= 0 || size->height <= 0) continue;
        GaugePoint p;
        p.instance = g.instance;
        p.box = g;
        p.size = *size;
        // Panel units become gauge pixels. A 200x100 bitmap in a 400x200 box at (100, 50) maps
        // panel point (300, 150) to (100, 50).
        p.x = int(std::floor((u - g.x) * size->width / g.width));
        p.y = int(std::floor((v - g.y) * size->height / g.height));
        if (!topmost) topmost = p;
        // A hover (pressable false) takes the topmost gauge under the point. A press takes the
        // topmost that has an area there, falling through gauges without one.
        if (!pressable || pressed_area(host, p.instance, p.x, p.y).found) return p;
    }
    return pressable ? std::nullopt : topmost;
}

Viewer::GaugePoint Viewer::captured_point(const GaugePoint& capture, Shown& s, int x, int y) {
    // The captured gauge's own pixels, past its edges too.
    const auto [u, v] = s.window->panel_point(x, y);
    GaugePoint p = capture;
    const double gx = std::floor((u - capture.box.x) * capture.size.width / capture.box.width);
    const double gy = std::floor((v - capture.box.y) * capture.size.height / capture.box.height);
    // Clamping keeps a point far outside the gauge within int range before the conversion.
    p.x = int(std::clamp(gx, double(INT32_MIN), double(INT32_MAX)));
    p.y = int(std::clamp(gy, double(INT32_MIN), double(INT32_MAX)));
    return p;
}

std::string Viewer::title_of(const WindowSpec& spec) const {
    return spec.title + (paused_ ? " (paused)" : "") + (no_data_ ? " (no data)" : "");
}

void Viewer::set_paused(bool paused) {
    paused_ = paused;
    for (const auto& s : shown_) s->window->set_title(title_of(s->window->spec()));
    // Resuming restarts the frame clock from now, so the paused time is not caught up in a burst.
    if (!paused) next_frame_ = Clock::now();
}

void Viewer::set_no_data(bool no_data) {
    // Titles change only on a change of state, since run_frame calls this every frame.
    if (no_data == no_data_) return;
    no_data_ = no_data;
    for (const auto& s : shown_) s->window->set_title(title_of(s->window->spec()));
}

void Viewer::key(const SDL_KeyboardEvent& e, bool down) {
    const SDL_Keycode k = e.keysym.sym;
    const uint16_t mods = e.keysym.mod;
    // A key the bindings file binds is the bindings'; the keyboard's own
    // repeats are not presses (a held binding repeats as the host does).
    if (bindings_ && (e.repeat ? bindings_->binds(k) : bindings_->key(k, mods, down, inputs_, frame_))) {
        if (down && !e.repeat) pending_marks_.push_back(e.timestamp);
        return;
    }
    // These keys belong to the aircraft even when there is none: they then do nothing and reach no
    // other meaning below.
    for (const AircraftKey& a : kAircraftKeys)
        if (a.key == k && !(mods & (KMOD_CTRL | KMOD_ALT))) {
            if (!aircraft_) return;
            if (a.control) aircraft_->hold(*a.control, down);
            // Held controls follow both press and release; commands fire once per fresh press.
            if (a.command && down && !e.repeat) aircraft_->command(*a.command);
            return;
        }
    // Everything below acts on a fresh press only.
    if (!down || e.repeat) return;
    const bool shift = mods & KMOD_SHIFT, ctrl = mods & KMOD_CTRL;
    if (ctrl && k == SDLK_q) {
        quit_ = true;
        return;
    }
    // Scancodes, not keycodes, so Shift+1 is found whatever character the keyboard layout puts on
    // that key. n is 0 for the 1 key.
    if (shift && e.keysym.scancode >= SDL_SCANCODE_1 && e.keysym.scancode <= SDL_SCANCODE_9) {
        const int n = e.keysym.scancode - SDL_SCANCODE_1;
        const uint32_t ident = kWindowKeys[n];
        const Host& host = session_->host();
        // A window the panel lacks is noted once per key and ignored.
        if (!session_->panel() || !host.windows().all().count(ident)) {
            if (noted_keys_.insert(n).second)
                diagnostics_.note("Shift+" + std::to_string(n + 1) + ": the panel has no window " +
                                  std::to_string(ident));
            return;
        }
        Action a;
        // Toggles by the host's state now. The action is queued like any input, so it runs on the
        // next frame and a recording replays it.
        a.kind = host.windows().is_open(ident) ? Action::Close : Action::Open;
        a.window.text = std::to_string(ident);
        a.window.ident = ident;
        inputs_.add(a);
        pending_marks_.push_back(e.timestamp);
        return;
    }
    // Any other combination with Ctrl or Shift does nothing.
    if (ctrl || shift) return;
    switch (k) {
        case SDLK_p: set_paused(!paused_); break;
        case SDLK_PERIOD:
            // Period steps one frame, and only while paused.
            if (paused_) step_ = true;
            break;
        case SDLK_h:
            overlay_ = !overlay_;
            for (const auto& s : shown_) {
                s->overlay_stale = true;
                // Hiding frees the overlay. Showing marks it stale, so the next redraw draws it
                // again.
                if (!overlay_) s->overlay.clear();
                s->present = true;
            }
            break;
        case SDLK_l: {
            // The lighting cycles Day, Night, Auto, then Day again.
            const LightingMode next = session_->lighting_mode() == LightingMode::Day     ? LightingMode::Night
                                      : session_->lighting_mode() == LightingMode::Night ? LightingMode::Auto
                                                                                         : LightingMode::Day;
            session_->set_lighting(next);
            diagnostics_.note(std::string("lighting: ") + lighting_mode_name(next));
            break;
        }
        default: break;
    }
}

void Viewer::mouse_button(const SDL_MouseButtonEvent& e, bool down) {
    // Only the left button presses gauges.
    if (e.button != SDL_BUTTON_LEFT) return;
    Shown* s = shown_by_id(e.windowID);
    if (!down) {
        // A release ends the capture wherever the pointer is, even outside every window. The last
        // position reaches the captured gauge as a drag before the release.
        if (capture_) {
            // The last move first, then the button comes up.
            if (Shown* cs = shown_by_id(capture_->first)) {
                const GaugePoint p = captured_point(capture_->second, *cs, e.x, e.y);
                inputs_.drag(p.instance, p.x, p.y);
            }
            capture_.reset();
            sdl().SDL_CaptureMouse(SDL_FALSE);
        }
        // This stops the mouse's repeats. It runs even when no press was held or captured.
        inputs_.release(Inputs::kMouse);
        return;
    }
    if (!s) return;
    // A press where no gauge has an area is ignored, and nothing is held.
    const auto p = gauge_at(*s, e.x, e.y, true);
    if (!p) return;
    const PressedArea area = pressed_area(session_->host(), p->instance, p->x, p->y);
    inputs_.press(Inputs::kMouse, p->instance, p->x, p->y, area.repeats, frame_);
    pending_marks_.push_back(e.timestamp);
    s->present = true;
    // A dragging area captures the pointer, so moves outside the window keep reaching it until the
    // button comes up.
    if (area.drags) {
        capture_ = {s->window->id(), *p};
        sdl().SDL_CaptureMouse(SDL_TRUE);
    }
}

void Viewer::mouse_motion(const SDL_MouseMotionEvent& e) {
    // While capturing, moves with the left button held go only to the captured gauge; hover and
    // tooltips wait.
    if (capture_ && (e.state & SDL_BUTTON_LMASK)) {
        if (Shown* cs = shown_by_id(capture_->first)) {
            const GaugePoint p = captured_point(capture_->second, *cs, e.x, e.y);
            inputs_.drag(p.instance, p.x, p.y);
            pending_marks_.push_back(e.timestamp);
        }
        return;
    }
    // The pointer's shape now, its tooltip once it rests.
    for (const auto& s : shown_)
        if (s->tooltip.get()) {
            s->tooltip.clear();
            s->present = true;
        }
    Shown* s = shown_by_id(e.windowID);
    if (!s) return;
    hover_window_ = e.windowID;
    hover_x_ = e.x;
    hover_y_ = e.y;
    hover_since_ = Clock::now();
    hover_pending_ = true;
    const auto p = gauge_at(*s, e.x, e.y, false);
    // The cursor follows the innermost area's cursor at once, with the arrow outside every gauge.
    cursors_->show(p ? hover_at(session_->host(), p->instance, p->x, p->y).cursor : kCursorNone);
}

void Viewer::window_event(const SDL_WindowEvent& e) {
    Shown* s = shown_by_id(e.windowID);
    if (!s) return;
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: {
            // As the simulator's menu closes a panel window: the host
            // closes it on the next frame; the window goes now.
            const WindowSpec& spec = s->window->spec();
            // Only a panel window with an identifier tells the host; a loose gauge's window just
            // goes.
            if (spec.ident) {
                Action a;
                a.kind = Action::Close;
                a.window.text = std::to_string(*spec.ident);
                a.window.ident = *spec.ident;
                inputs_.add(a);
            }
            // close_window destroys s, so s is not used after the loop.
            for (size_t i = 0; i < shown_.size(); ++i)
                if (shown_[i].get() == s) {
                    close_window(i, true);
                    break;
                }
            if (shown_.empty()) quit_ = true;
            break;
        }
        // A resize changes the scale, which the next redraw picks up. Like an expose, it then
        // needs a present.
        case SDL_WINDOWEVENT_SIZE_CHANGED: s->window->resized(e.data1, e.data2); [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: s->present = true; break;
        case SDL_WINDOWEVENT_LEAVE:
            hover_pending_ = false;
            if (s->tooltip.get()) {
                s->tooltip.clear();
                s->present = true;
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Losing focus lets go of every held aircraft control, since their key-ups would go to
            // another window.
            if (aircraft_) aircraft_->release_all();
            break;
        default: break;
    }
}

void Viewer::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_KEYDOWN: key(e.key, true); break;
        case SDL_KEYUP: key(e.key, false); break;
        case SDL_MOUSEBUTTONDOWN: mouse_button(e.button, true); break;
        case SDL_MOUSEBUTTONUP: mouse_button(e.button, false); break;
        case SDL_MOUSEMOTION: mouse_motion(e.motion); break;
        case SDL_WINDOWEVENT: window_event(e.window); break;
        // Joystick events go only to the bindings. Axis motion marks no latency, because it
        // presses nothing.
        case SDL_JOYDEVICEADDED:
            if (bindings_) bindings_->joystick_added(e.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            if (bindings_) bindings_->joystick_removed(e.jdevice.which);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (bindings_ &&
                bindings_->button(e.jbutton.which, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN, inputs_, frame_))
                pending_marks_.push_back(e.jbutton.timestamp);
            break;
        case SDL_JOYHATMOTION:
            if (bindings_ && bindings_->hat(e.jhat.which, e.jhat.hat, e.jhat.value, inputs_, frame_))
                pending_marks_.push_back(e.jhat.timestamp);
            break;
        case SDL_JOYAXISMOTION:
            if (bindings_) bindings_->axis(e.jaxis.which, e.jaxis.axis, e.jaxis.value);
            break;
        default: break;
    }
}

void Viewer::wait_events(Clock::time_point until) {
    const SdlCalls& s = sdl();
    SDL_Event e;
    // With joysticks, this returns as soon as any event was handled, so the loop checks frames and
    // tooltips again. Otherwise it sleeps in naps of at most kJoystickPoll until `until`.
    if (polling_) {
        for (;;) {
            bool any = false;
            while (s.SDL_PollEvent(&e)) {
                handle(e);
                any = true;
            }
            const auto now = Clock::now();
            if (g_quit_signal) quit_ = true;
            if (any || quit_ || now >= until) return;
            const auto nap = std::min<Clock::duration>(kJoystickPoll, until - now);
            const timespec t{0, long(std::chrono::duration_cast<std::chrono::nanoseconds>(nap).count())};
            nanosleep(&t, nullptr);
        }
    }
    // Rounded up to whole milliseconds, so the wait does not end just short of `until`. It is
    // capped at 1 s, so a signal is seen within a second.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left > 0 && s.SDL_WaitEventTimeout(&e, int(std::min<long long>(left, 1000)))) handle(e);
    while (!quit_ && s.SDL_PollEvent(&e)) handle(e);
    // The signal flag is checked after the events, so a quit from a signal ends the loop on this
    // pass.
    if (g_quit_signal) quit_ = true;
}

void Viewer::run_frame() {
    // Running totals are snapshotted here; their differences at the end give this frame's present,
    // redraw and upload times.
    const double cpu0 = thread_cpu_seconds(), presented0 = presenting_, redrawn0 = redrawing_, uploaded0 = uploading_;
    const auto wall0 = Clock::now();
    // A frame starting more than half a period after its due time counts as late; a single step
    // never does.
    const bool late = !step_ && wall0 - next_frame_ > std::chrono::duration<double>(0.5 / rate_);
    // The first frame has no elapsed time.
    const FrameTime time{frame_, player_->time(frame_), frame_ ? 1 / rate_ : 0};
    // The fake joystick runs on real time since the loop began, not on host time.
    if (fake_joystick_) fake_joystick_->play(std::chrono::duration<double>(wall0 - start_).count());
    if (o_.live) {
        o_.live->poll();
        set_no_data(o_.live->stale());
    }
    std::vector<Action> actions;
    for (const auto& source : sources_) source->before_frame(*session_, time, actions);
    // The bindings see inputs_ just before it is taken, so whatever they add joins this frame.
    if (bindings_) bindings_->before_frame(inputs_, frame_);
    // The order within a frame: sources first, then the window's own inputs in arrival order.
    for (Action& a : inputs_.take(frame_)) actions.push_back(std::move(a));
    // The times of the inputs applied now move to applied_marks_, to be measured at the present
    // that shows this frame.
    applied_marks_.insert(applied_marks_.end(), pending_marks_.begin(), pending_marks_.end());
    pending_marks_.clear();

    player_->play(frame_, actions);
    session_->update_lighting();
    // drain returns what happened in this frame, for the trace, the sources and following the
    // host's windows.
    const HostActivity activity = session_->drain();
    if (trace_) {
        TraceFrame line{frame_, time.time, traced_, &activity, session_->panel() != nullptr};
        if (o_.live) line.variables = o_.live->variables();
        *trace_ << trace_line(session_->host(), line) << "\n" << std::flush;
        // A write error throws at once, so the view does not run on with a short trace.
        if (!*trace_) throw HostError("--trace " + *o_.trace + ": cannot write the trace");
    }
    for (const auto& source : sources_) source->after_frame(*session_, activity);
    // Checks are reported once, on the flight's last frame; the view keeps running afterwards.
    if (o_.flight && !flight_reported_ && frame_ + 1 >= player_->frame_count()) {
        player_->finish();
        report_checks(true);
    }
    ++frame_;
    // frame_ now counts this frame too, so the limit is checked against frames run.
    if (recording_ && (frame_ >= limits::kFlightFrames || time.time >= limits::kFlightSeconds)) {
        // What a flight file holds is all a recording can replay.
        diagnostics_.note("--record: a flight holds at most " + std::to_string(int(limits::kFlightSeconds)) +
                          " seconds; the recording ends here");
        player_->record_to(nullptr);
        recording_ = false;
    }
    follow_host_windows(activity);
    for (const std::string& tool : session_->host().windows().tools())
        if (noted_tools_.insert(tool).second)
            diagnostics_.note("the " + tool + " window is open (the host has no " + tool +
                              "; `render` draws a placeholder for it)");
    const double host = thread_cpu_seconds() - cpu0;
    // redraw_and_present runs inside the frame, so redraw and upload count in it. Present time is
    // subtracted from the frame's CPU and kept as its own samples.
    stats_.idle_frame(!redraw_and_present());
    stats_.frame(thread_cpu_seconds() - cpu0 - (presenting_ - presented0),
                 host,
                 redrawing_ - redrawn0,
                 uploading_ - uploaded0,
                 std::chrono::duration<double>(Clock::now() - wall0).count(),
                 late);
}

bool Viewer::redraw_and_present() {
    bool redrawn = false;
    for (const auto& sp : shown_) {
        Shown& s = *sp;
        const WindowSpec& spec = s.window->spec();
        // The scale the window shows the panel at now, within what a
        // canvas may hold.
        double scale = std::clamp(s.window->scale(), kSmallestScale, kLargestScale);
        const double most = std::sqrt(double(limits::kPicturePixels) / (spec.width * spec.height));
        scale = std::min({scale, most, (limits::kPictureSide - 1) / std::max(spec.width, spec.height)});
        const double c0 = thread_cpu_seconds();
        // A new scale means a new canvas, a full redraw and a full upload. Otherwise only the
        // changed rectangles are uploaded.
        if (!s.canvas || std::abs(scale - s.canvas_scale) > 1e-9) {
            if (spec.panel_window) {
                // A panel window's canvas comes from the session at this scale. A loose gauge gets
                // its own canvas on a dark grey ground.
                s.canvas = &session_->canvas(*spec.panel_window, scale);
            } else {
                Renderer::Background background{0.12, 0.13, 0.14, nullptr};
                s.own_canvas = std::make_unique<PanelCanvas>(
                    session_->renderer(), spec.width, spec.height, background, spec.gauges, scale);
                s.canvas = s.own_canvas.get();
            }
            s.canvas_scale = scale;
            s.canvas->redraw();
            const double c1 = thread_cpu_seconds();
            redrawing_ += c1 - c0;
            s.window->show(*s.canvas);
            uploading_ += thread_cpu_seconds() - c1;
            redrawn = true;
            // A new canvas size means the overlay must be drawn again to match.
            s.overlay_stale = true;
            s.present = true;
        } else {
            const std::vector<PixelRect>& changed = s.canvas->redraw();
            const double c1 = thread_cpu_seconds();
            redrawing_ += c1 - c0;
            // upload reports whether anything reached the window; only then is it presented.
            if (!changed.empty() && s.window->upload(*s.canvas, changed)) {
                s.present = true;
                redrawn = true;
            }
            uploading_ += thread_cpu_seconds() - c1;
        }
        if (overlay_ && s.overlay_stale) {
            Surface picture =
                hotspot_picture(session_->host(), spec.gauges, s.canvas_scale, s.canvas->width(), s.canvas->height());
            s.overlay.set(s.window->renderer(), picture.get());
            s.overlay_stale = false;
            s.present = true;
        }
    }
    // Presents come after every window is redrawn, and only for windows marked.
    for (const auto& sp : shown_) {
        Shown& s = *sp;
        if (!s.present) continue;
        const double c0 = thread_cpu_seconds();
        s.window->present(overlay_ ? &s.overlay : nullptr, &s.tooltip, s.tip_at);
        const double spent = thread_cpu_seconds() - c0;
        stats_.present(spent);
        presenting_ += spent;
        s.present = false;
    }
    if (!applied_marks_.empty()) {
        const Uint64 now = sdl().SDL_GetTicks64();
        // The min turns a mark later than now into 0 rather than wrapping the unsigned difference.
        for (const Uint64 mark : applied_marks_) stats_.latency(double(now - std::min(now, mark)) / 1000);
        applied_marks_.clear();
    }
    return redrawn;
}

void Viewer::report_checks(bool whole) {
    flight_reported_ = true;
    size_t checks = 0;
    // Each Expect step is one check.
    for (const Action& step : flight_.steps) checks += step.kind == Action::Expect;
    for (const CheckFailure& failure : player_->failures())
        err_ << flight_.where(failure.source) << "check failed: " << failure.message << "\n";
    if (!player_->failures().empty()) {
        err_ << "gaugehost view: " << player_->failures().size() << " of " << checks << " checks failed\n";
    } else if (checks) {
        err_ << "checks: " << player_->passed() << " passed";
        // Only a report at close (whole false) counts checks not reached.
        if (!whole && player_->passed() < checks)
            err_ << ", " << checks - player_->passed() << " not reached before the view closed";
        err_ << "\n";
    }
    err_ << std::flush;
}

void Viewer::loop() {
    // The frame period as a clock duration: at 18 Hz, about 55.6 ms.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / rate_));
    start_ = next_frame_ = Clock::now();
    if (o_.quit_after)
        quit_at_ = start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*o_.quit_after));
    // The first frame draws every window.
    stats_.restart();
    while (!quit_) {
        // While paused, the loop still wakes at least once a second. A pending tooltip,
        // --quit-after or a step can each wake it sooner.
        Clock::time_point wake = paused_ ? Clock::now() + std::chrono::seconds(1) : next_frame_;
        if (hover_pending_) wake = std::min(wake, hover_since_ + kTooltipDelay);
        if (quit_at_) wake = std::min(wake, *quit_at_);
        if (step_) wake = Clock::now();
        wait_events(wake);
        const auto now = Clock::now();
        // --quit-after is checked after the wait, so it ends the view on time even while paused.
        if (quit_ || (quit_at_ && now >= *quit_at_)) break;
        // A step runs one frame even while paused, and leaves next_frame_ alone while paused.
        if (step_ || (!paused_ && now >= next_frame_)) {
            run_frame();
            step_ = false;
            if (!paused_) {
                // next_frame_ moves by whole periods from its due time, so a small delay is made
                // up by the frames after it.
                next_frame_ += period;
                // Far behind (the machine stalled): run on from now rather
                // than catch up in a burst.
                if (Clock::now() > next_frame_ + 3 * period) next_frame_ = Clock::now() + period;
            }
        }
        // The tooltip is built only once the pointer has rested kTooltipDelay; an area without
        // help shows none.
        if (hover_pending_ && Clock::now() >= hover_since_ + kTooltipDelay) {
            hover_pending_ = false;
            if (Shown* s = shown_by_id(hover_window_))
                if (const auto p = gauge_at(*s, hover_x_, hover_y_, false)) {
                    const Hover h = hover_at(session_->host(), p->instance, p->x, p->y);
                    if (h.help) {
                        Surface tip = tooltip_picture(h.gauge + ": help " + help_text(h.help));
                        s->tooltip.set(s->window->renderer(), tip.get());
                        s->tip_at = {hover_x_, hover_y_};
                        s->present = true;
                    }
                }
        }
        // This runs on every pass, so window events and tooltips are presented even while paused.
        redraw_and_present();
    }
}

int Viewer::run() {
    prepare();
    // Joystick events are needed for a bindings file that uses joysticks, or for the fake
    // joystick.
    const bool joysticks = (bindings_ && bindings_->uses_joysticks()) || fake_joystick_;
    // The windows are worked out before SDL starts, so a panel with nothing to show fails without
    // opening the display.
    const std::vector<WindowSpec> specs = first_windows();
    video_ = std::make_unique<SdlVideo>(joysticks);
    // Attached once SDL's joystick subsystem is up, and before the first events are read, so it
    // arrives with them.
    if (fake_joystick_) fake_joystick_->attach();
    cursors_ = std::make_unique<Cursors>();
    open_windows(specs);
    if (joysticks) {
        // The joysticks connected now arrive as events first.
        SDL_Event e;
        sdl().SDL_PumpEvents();
        while (sdl().SDL_PollEvent(&e)) handle(e);
        // Only after those first add events can the bindings tell which joysticks are missing.
        if (bindings_) bindings_->report_missing();
        // From now on the loop polls, so joystick events are seen promptly.
        polling_ = true;
    }
    // Handling the first events can already have set quit_.
    if (!quit_) {
        std::string names;
        for (const auto& s : shown_) names += (names.empty() ? "" : ", ") + s->window->spec().title;
        diagnostics_.note("showing " + names + " (" + sdl().SDL_GetCurrentVideoDriver() + ", " +
                          std::string(shown_.front()->window->renderer_name()) +
                          " renderer); P pauses, H shows the mouse areas, L cycles the lighting, Ctrl+Q quits");
    }
    // What the start did is no frame's.
    session_->drain();
    // The loop runs until a quit key, a signal, --quit-after or the last window closing.
    loop();

    // A view closed before the flight's end still reports, counting the checks not reached.
    if (o_.flight && !flight_reported_) {
        player_->finish();
        report_checks(false);
    }
    if (o_.live) err_ << o_.live->summary() << "\n";
    if (o_.stats) stats_.print(err_, rate_, refresh_);
    while (!shown_.empty()) close_window(shown_.size() - 1, true);
    // Saved only after every window is closed, since closing records each window's place.
    if (geometry_) geometry_->save();
    if (trace_file_.is_open()) {
        trace_file_.close();
        // A failure on close is reported before the file's name is printed as written.
        if (!trace_file_) throw HostError("--trace " + *o_.trace + ": cannot write the trace");
        out_ << *o_.trace << "\n";
    }
    if (o_.record) {
        const std::string text = write_flight(recording_file_);
        write_file(*o_.record, std::vector<uint8_t>(text.begin(), text.end()), "the recording");
        out_ << *o_.record << "\n";
    }
    // The exit status is 1 when any check failed.
    return player_->failures().empty() ? 0 : 1;
}

int run_view(const ViewOptions& options, std::ostream& out, std::ostream& err) {
    // The options are checked before anything is loaded or opened.
    if (options.scale && !(*options.scale > 0 && *options.scale <= 16))
        throw HostError("--scale " + std::to_string(*options.scale) + ": expected 0 < X <= 16");
    if (options.quit_after && !(*options.quit_after > 0))
        throw HostError("--quit-after " + std::to_string(*options.quit_after) + ": expected seconds above 0");
    if (options.display && *options.display < 0)
        throw HostError("--display " + std::to_string(*options.display) + ": expected a display number from 0");
    Viewer viewer(options, out, err);
    return viewer.run();
}

}  // namespace gaugehost::view
