// The host: loads modules, places gauge instances and drives them as the
// simulator's panel system does, through the services table it hands the
// modules.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/effects.h"
#include "engine/instance.h"
#include "engine/models.h"
#include "engine/module.h"
#include "engine/mouse.h"
#include "engine/sounds.h"
#include "engine/value_flow.h"
#include "engine/variables.h"

namespace gaugehost {

struct Placed {
    std::unique_ptr<GaugeInstance> instance;
    LoadedModule* module = nullptr;  // null for a gauge defined outside a module
    const BitmapSource* bitmaps = nullptr;
    uintptr_t module_handle = 0;
    std::vector<ElementState> states;  // one per element, in chain order
    bool killed = false;
    // The mouse-list entry that took the last press or drag, while it
    // takes drags: later drags go to it wherever the pointer is.
    std::optional<size_t> drag_area;
};

// How a host runs, fixed when it starts.
struct HostOptions {
    // Where the modules' sounds go: logged only (tests, pictures, the
    // player), or also out of the real sound device (a window a user
    // listens to). Every play is reported either way.
    enum class Audio { Recording, Device } audio = Audio::Recording;
    // Which of the host's models run while host time advances, by name:
    // all of them when not given, none for an empty list (a live
    // simulator computes engines, electrics, gear and flaps itself).
    std::optional<std::vector<std::string>> models;
    // Called for each key event as the host applies it, after the callback
    // that sent it has returned (with effects off too). Returns true when
    // the caller takes the event over (a bridge that forwards it to a
    // live simulator): the host then applies no effect of its own.
    std::function<bool(const SentEvent& event)> key_event_observer;
    // Effect rows for events only the caller knows (a test module's),
    // beside the standard ones; the rows must outlive the host.
    std::span<const EffectRow> extra_effects;
    // Called with the token of each variable a module looks up itself
    // through lookup_var (not the element variables the host looks up for
    // it): what a gauge's callbacks read. Changes nothing.
    std::function<void(VariableToken token)> lookup_observer;
};

// What happened on the host since the last drain, in order.
struct HostActivity {
    std::vector<SentEvent> events;
    std::vector<WindowToggle> window_toggles;
    std::vector<PlayedSound> sounds;
    std::vector<AppliedEffect> effects;
    std::vector<PanelWindows::Change> windows;  // panel windows opened and closed
};

// One thread owns a host: every call, and so every callback of the
// modules, runs on it, one at a time. Threads that take input (a window's
// events, a network peer) hand it to that thread as actions.
class Host {
public:
    // One host at a time drives the modules of a process.
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    LoadedModule& load_module(const std::string& path);
    const std::vector<std::unique_ptr<LoadedModule>>& modules() const { return modules_; }

    // NAME, or MODULE!NAME to pick the module; throws HostError listing the
    // names the modules offer.
    std::pair<LoadedModule*, Gauge*> find_gauge(const std::string& name) const;

    size_t place(const std::string& name, std::optional<std::string> parameters);
    size_t place(const Gauge& definition, std::optional<std::string> parameters, const BitmapSource* bitmaps = nullptr,
                 uintptr_t module_handle = 0, LoadedModule* module = nullptr);

    // Service code 2 with the module handle, then the install routines.
    void install(size_t index);
    // Service code 14.
    void connect(size_t index);
    // Any service code (the module handle as extra word with code 2).
    void service(size_t index, int32_t code);
    // Service codes 12 then 13; the instance is gone from then on.
    void kill(size_t index);
    // One frame: per live instance shown (on an open window, or placed on
    // none), in order, code 6 then the element update. A frame takes no
    // host time.
    void frame();
    // Host time passes: the chosen models (models.h) run over `seconds` and
    // both clocks move on, the simulation time (604) and the time of day
    // (557, round midnight). Frames are the caller's.
    void advance(double seconds);
    void update(size_t index);

    // A click at a pixel of the instance's root bitmap. Returns whether an
    // area took it. A press or drag on an area that takes drags captures
    // the pointer: drags go on to that area, in its own coordinates, even
    // outside it, until the next press.
    bool click(size_t index, int x, int y, ClickKind kind = ClickKind::Press);
    // A press; returns whether the area it reached repeats while held.
    bool press(size_t index, int x, int y);
    // A press, then repeats while held (to the pressed area only, if it
    // takes repeats).
    void hold(size_t index, int x, int y, int repeats);

    // Kills every live instance, then unloads the modules.
    void unload();

    VariableStore& variables() { return variables_; }
    const VariableStore& variables() const { return variables_; }
    const EventEffects& effects() const { return effects_; }
    // Off: every key event and window toggle is still recorded, but none
    // changes variables, panel windows or clocks.
    void set_effects_enabled(bool enabled) { effects_enabled_ = enabled; }
    bool effects_enabled() const { return effects_enabled_; }

    // What happened since the last drain, kept until then: the effects
    // applied, the key events the gauges and the host sent, the
    // panel-window toggles and the sounds played.
    const std::vector<AppliedEffect>& applied_effects() const { return activity_.effects; }
    const std::vector<SentEvent>& events() const { return activity_.events; }
    const std::vector<WindowToggle>& window_toggles() const { return activity_.window_toggles; }
    const std::vector<PlayedSound>& sounds() const { return activity_.sounds; }
    // Hands it all over and starts afresh, so that a host that runs for
    // hours keeps no more than one drain's worth.
    HostActivity drain();

    // The panel windows (by identifier) and tool windows. A window that
    // opens has service code 14 sent to the instances placed on it, once
    // the callback that opened it has returned.
    PanelWindows& windows() { return windows_; }
    const PanelWindows& windows() const { return windows_; }
    std::set<uint32_t> closed_windows() const { return windows_.closed(); }
    // Opens or closes a panel window as the user does from the simulator's
    // menu: no key event, and an opened window's gauges are connected.
    void set_window_open(uint32_t ident, bool open);

    size_t instance_count() const { return placed_.size(); }
    const Placed& placed(size_t index) const;
    std::optional<BitmapSize> size(size_t index) const;

    // The host's side of the services, for the static entry points.
    void lookup_var(ModuleVariable* variable) const;
    void trigger_key_event(KeyEvent event, uint32_t value);
    void panel_window_toggle(uint32_t window);
    uint32_t element_list(int stage, Element* root, uint32_t argument);

    const HostServices* services() const;

    // Sound: the host's main window is registered under this class
    // ("FS98MAIN" unless changed; none = no window).
    void set_window_class(std::optional<std::string> class_name);
    void heard(const PlatformPlayRecord& record);

    // Sends a key event as the host itself (an area without callback).
    void send_event(KeyEvent event, uint32_t value);

private:
    friend class HostRunner;
    Placed& live(size_t index);
    // A click, and the area that took it (null for none).
    const MouseArea* take_click(size_t index, int x, int y, ClickKind kind);
    template <class F>
    auto in_callback(size_t index, F&& call);
    void flush_events();
    void connect_opened_windows();
    void update_elements(size_t index);

    HostOptions options_;
    VariableStore variables_;
    EventEffects effects_;
    std::vector<const HostModel*> models_;
    bool effects_enabled_ = true;
    HostActivity activity_;
    std::vector<std::unique_ptr<LoadedModule>> modules_;
    std::vector<Placed> placed_;
    std::vector<SentEvent> pending_;
    PanelWindows windows_;
    std::optional<size_t> current_;
    int depth_ = 0;
    PlatformWindow main_window_ = nullptr;
};

}  // namespace gaugehost
