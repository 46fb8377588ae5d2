// The host: loads modules, places gauge instances and drives them as the
// simulator's panel system does, through the services table it hands the
// modules.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "error.h"
#include "events.h"
#include "instance.h"
#include "module.h"
#include "mouse.h"
#include "sounds.h"
#include "value_flow.h"
#include "variables.h"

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

class Host {
public:
    // One host at a time drives the modules of a process.
    Host();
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
    // One frame: per live instance in order, code 6 then the element update.
    // A frame takes no host time.
    void frame();
    // Host time passes: the host's models (models.h) run over `seconds` and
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
    EventEffects& effects() { return effects_; }
    // Off: every key event and window toggle is still recorded, but none
    // changes variables, panel windows or clocks.
    void set_effects_enabled(bool enabled) { effects_enabled_ = enabled; }
    bool effects_enabled() const { return effects_enabled_; }
    // The effects applied so far, in order.
    const std::vector<AppliedEffect>& applied_effects() const { return applied_; }
    const std::vector<SentEvent>& events() const { return events_; }
    const std::vector<WindowToggle>& window_toggles() const { return window_toggles_; }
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
    // ("FS98MAIN" unless changed; none = no window), and every play the
    // modules make is heard through the recording backend.
    void set_window_class(std::optional<std::string> class_name);
    const std::vector<PlayedSound>& sounds() const { return sounds_; }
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

    VariableStore variables_;
    EventEffects effects_;
    bool effects_enabled_ = true;
    std::vector<AppliedEffect> applied_;
    std::vector<std::unique_ptr<LoadedModule>> modules_;
    std::vector<Placed> placed_;
    std::vector<SentEvent> events_;
    std::vector<SentEvent> pending_;
    std::vector<WindowToggle> window_toggles_;
    PanelWindows windows_;
    std::optional<size_t> current_;
    int depth_ = 0;
    std::vector<PlayedSound> sounds_;
    PlatformWindow main_window_ = nullptr;
};

}  // namespace gaugehost
