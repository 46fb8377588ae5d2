/*
 * Implements the host side of the module services. A single global pointer routes every static
 * entry point in the services table back to the one live Host. Placed instances live in a vector
 * and are driven through service codes and gauge routines, each wrapped by in_callback, which
 * records the running instance and how deeply callbacks nest. Key events and window opens raised
 * inside callbacks are queued and applied only once the outermost callback returns. Sounds are
 * attributed to the running instance, and activity builds up until drain hands it over.
 */
#include "engine/host.h"

#include <algorithm>
#include <climits>
#include <sstream>

#include "base/error.h"
#include "base/text.h"

namespace gaugehost {
namespace {

// Set by the constructor and cleared by the destructor; while it is null every service entry point
// below does nothing and returns 0.
Host* g_host = nullptr;

// Element-list stages, as the routine slots name them.
enum Stage { kQuery, kInstall, kInitialize, kUpdate, kGenerate, kDraw, kKill };

// Each service returns 0 whatever the host does with the call.
int32_t service_lookup_var(ModuleVariable* variable) {
    if (g_host && variable) g_host->lookup_var(variable);
    return 0;
}
int32_t service_trigger_key_event(KeyEvent event, uint32_t value) {
    if (g_host) g_host->trigger_key_event(event, value);
    return 0;
}
int32_t service_panel_window_toggle(uint32_t window) {
    if (g_host) g_host->panel_window_toggle(window);
    return 0;
}
// Each list routine forwards its stage to element_list, where only the update stage does any work.
uint32_t list_query(Element* root) {
    return g_host ? g_host->element_list(kQuery, root, 0) : 0;
}
uint32_t list_install(Element* root, uint32_t a) {
    return g_host ? g_host->element_list(kInstall, root, a) : 0;
}
uint32_t list_initialize(Element* root) {
    return g_host ? g_host->element_list(kInitialize, root, 0) : 0;
}
uint32_t list_update(Element* root) {
    return g_host ? g_host->element_list(kUpdate, root, 0) : 0;
}
uint32_t list_generate(Element* root, uint32_t a) {
    return g_host ? g_host->element_list(kGenerate, root, a) : 0;
}
uint32_t list_draw(Element* root) {
    return g_host ? g_host->element_list(kDraw, root, 0) : 0;
}
uint32_t list_kill(Element* root) {
    return g_host ? g_host->element_list(kKill, root, 0) : 0;
}

// The one table handed to every loaded module and returned by services(); its entries reach a host
// only through g_host.
constexpr HostServices kServices = {
    .lookup_var = service_lookup_var,
    .trigger_key_event = service_trigger_key_event,
    .panel_window_toggle = service_panel_window_toggle,
    .element_list_query = list_query,
    .element_list_install = list_install,
    .element_list_initialize = list_initialize,
    .element_list_update = list_update,
    .element_list_generate = list_generate,
    .element_list_draw = list_draw,
    .element_list_kill = list_kill,
};

}  // namespace

// Sets current_ to the instance for the call's duration and raises depth_. The Restore guard puts
// both back even if the call throws, so a value callback nested inside an update routine returns
// control to the outer instance. Returns whatever the call returns.
template <class F>
auto Host::in_callback(size_t index, F&& call) {
    const auto previous = current_;
    current_ = index;
    ++depth_;
    struct Restore {
        Host& host;
        std::optional<size_t> previous;
        ~Restore() {
            --host.depth_;
            host.current_ = previous;
            // Queued events are flushed only when the outermost callback ends, after current_ has
            // been restored, so what a callback sends is applied once it and every callback
            // enclosing it have returned.
            if (host.depth_ == 0) host.flush_events();
        }
    } restore{*this, previous};
    return call();
}

// Runs value callbacks on behalf of one instance.
class HostRunner : public CallbackRunner {
public:
    // Used by update_elements, so that every value callback an element evaluates runs under
    // in_callback for its own instance; current_ and sound attribution then point at that
    // instance.
    HostRunner(Host& host, size_t index) : host_(host), index_(index) {}
    double run(ValueCallback callback, Element* element) override {
        return host_.in_callback(index_, [&] { return callback(element); });
    }

private:
    Host& host_;
    size_t index_;
};

namespace {

constexpr const char* kMainWindowClass = "FS98MAIN";

// Registered as the platform's play observer in the constructor; it forwards each play to the one
// host.
void play_observer(const PlatformPlayRecord* record, void*) {
    if (g_host && record) g_host->heard(*record);
}

}  // namespace

// Throws before touching g_host when another host exists, so the existing host stays registered.
// Only the Device option selects the "sdl" backend; every other value records.
Host::Host(HostOptions options)
    : options_(std::move(options)), effects_(options_.extra_effects), models_(choose_models(options_.models)) {
    if (g_host) throw HostError("only one host may drive the modules of a process");
    g_host = this;
    // Headless unless asked: the modules' sounds are logged, never sent to
    // a sound card.
    platform_audio_set_backend(options_.audio == HostOptions::Audio::Device ? "sdl" : "record");
    platform_audio_set_play_observer(play_observer, nullptr);
    set_window_class(kMainWindowClass);
}

// unload may throw, and a destructor must not, so the error is swallowed. The platform hooks are
// then detached and g_host cleared, so that a new Host can be constructed.
Host::~Host() {
    try {
        unload();
    } catch (...) {
    }
    platform_audio_set_play_observer(nullptr, nullptr);
    set_window_class(std::nullopt);
    platform_clear_faults();
    g_host = nullptr;
}

// Any previously registered window is unregistered first; nullopt leaves main_window_ null.
void Host::set_window_class(std::optional<std::string> class_name) {
    if (main_window_) platform_unregister_window(main_window_);
    main_window_ = class_name ? platform_register_window(class_name->c_str()) : nullptr;
}

// With a running instance that belongs to a module, only that module is searched for the wave.
// Otherwise every module is tried in load order and the first match wins. The sound is recorded
// even when no wave matches, with wave left empty.
void Host::heard(const PlatformPlayRecord& record) {
    PlayedSound sound{current_, std::nullopt, record.bytes};
    const LoadedModule* owner = current_ && *current_ < placed_.size() ? placed_[*current_].module : nullptr;
    for (const auto& module : modules_) {
        if (owner && module.get() != owner) continue;
        if ((sound.wave = wave_holding(*module, record.buffer_bytes, record.content_hash))) break;
    }
    activity_.sounds.push_back(sound);
}

// Window changes are taken into activity_ first so that they are part of what is handed over;
// activity_ is then reset to empty.
HostActivity Host::drain() {
    activity_.windows = windows_.take_changes();
    HostActivity drained = std::move(activity_);
    activity_ = {};
    return drained;
}

const HostServices* Host::services() const {
    return &kServices;
}

// The unique_ptr keeps each LoadedModule at a fixed address as the vector grows, so the returned
// reference stays valid until unload.
LoadedModule& Host::load_module(const std::string& path) {
    modules_.push_back(std::make_unique<LoadedModule>(path, &kServices));
    return *modules_.back();
}

// Splits at the first '!': "panel!fuel" searches only the module named "panel". A name without
// '!', or with an empty part before it as in "!fuel", searches every module in load order, and the
// first match wins.
std::pair<LoadedModule*, Gauge*> Host::find_gauge(const std::string& name) const {
    std::string module_name, gauge_name = name;
    if (auto bang = name.find('!'); bang != std::string::npos) {
        module_name = name.substr(0, bang);
        gauge_name = name.substr(bang + 1);
    }
    for (const auto& module : modules_) {
        if (!module_name.empty() && module->name() != module_name) continue;
        if (Gauge* gauge = module->find_gauge(gauge_name)) return {module.get(), gauge};
    }
    std::ostringstream message;
    message << "unknown gauge '" << clipped(name, 60) << "'; ";
    if (modules_.empty()) {
        message << "no module is loaded";
    } else {
        // A few names, the closest first, and where the rest are listed.
        std::vector<std::string> offered;
        for (const auto& module : modules_)
            for (const std::string& g : module->gauge_names()) offered.push_back(g);
        const std::string wanted = lower(gauge_name);
        // Sorts by the length of the case-insensitive prefix shared with the wanted name, and
        // stable_sort keeps load order among ties. Example: for "fuel", "flaps" shares 1 and
        // "fuel_qty" shares 4, so "fuel_qty" comes first.
        std::stable_sort(offered.begin(), offered.end(), [&](const std::string& a, const std::string& b) {
            auto shared = [&](const std::string& g) {
                const std::string l = lower(g);
                size_t n = 0;
                while (n < l.size() && n < wanted.size() && l[n] == wanted[n]) ++n;
                return n;
            };
            return shared(a) > shared(b);
        });
        // At most eight names are listed; the rest are only counted.
        constexpr size_t kShown = 8;
        message << "the modules offer:";
        if (offered.empty()) message << " none";
        for (size_t i = 0; i < offered.size() && i < kShown; ++i) message << (i ? ", " : " ") << offered[i];
        if (offered.size() > kShown)
            message << " and " << offered.size() - kShown << " more (gaugehost list MODULE shows them all)";
    }
    throw HostError(message.str());
}

// A gauge found by name is placed with its module's bitmaps and handle.
size_t Host::place(const std::string& name, std::optional<std::string> parameters) {
    auto [module, gauge] = find_gauge(name);
    return place(
        *gauge, std::move(parameters), &module->bitmaps(), reinterpret_cast<uintptr_t>(module->handle()), module);
}

// Constructing the GaugeInstance can throw HostError, and then nothing is added. states is sized
// so that states[i] belongs to elements()[i]. The returned index stays valid until unload, because
// placed_ is only appended to.
size_t Host::place(const Gauge& definition, std::optional<std::string> parameters, const BitmapSource* bitmaps,
                   uintptr_t module_handle, LoadedModule* module) {
    Placed placed;
    placed.instance = std::make_unique<GaugeInstance>(definition, std::move(parameters));
    placed.module = module;
    placed.bitmaps = bitmaps;
    placed.module_handle = module_handle;
    placed.states.resize(placed.instance->elements().size());
    placed_.push_back(std::move(placed));
    return placed_.size() - 1;
}

const Placed& Host::placed(size_t index) const {
    // Both accessors throw on the same out-of-range check; live gives mutable access.
    if (index >= placed_.size()) throw HostError("no instance " + std::to_string(index));
    return placed_[index];
}

Placed& Host::live(size_t index) {
    if (index >= placed_.size()) throw HostError("no instance " + std::to_string(index));
    return placed_[index];
}

// The size of the root element's bitmap; nullopt when the instance has no elements or no bitmap
// source.
std::optional<BitmapSize> Host::size(size_t index) const {
    const Placed& p = placed(index);
    const Element* root = p.instance->root();
    if (!root || !p.bitmaps) return std::nullopt;
    return p.bitmaps->size(root->bitmap);
}

// Killed instances and gauges without a service callback are skipped silently. Only the install
// code passes the module handle as the extra word.
void Host::service(size_t index, int32_t code) {
    Placed& p = live(index);
    if (p.killed) return;
    Gauge& gauge = p.instance->gauge();
    if (!gauge.callback) return;
    const uintptr_t extra = code == kServiceInstall ? p.module_handle : 0;
    in_callback(index, [&] { gauge.callback(&gauge, code, extra); });
}

// The three routines are optional and run in a fixed order (query, install with 0, initialize).
// Each runs as its own outermost callback, so events queued by one are flushed before the next
// starts.
void Host::install(size_t index) {
    service(index, kServiceInstall);
    Gauge& gauge = live(index).instance->gauge();
    if (gauge.query) in_callback(index, [&] { gauge.query(); });
    if (gauge.install) in_callback(index, [&] { gauge.install(0); });
    if (gauge.initialize) in_callback(index, [&] { gauge.initialize(); });
}

void Host::connect(size_t index) {
    service(index, kServiceConnect);
}

// The gauge's kill routine runs first, then the pre-kill and kill codes. killed is set last so
// that those service calls are not skipped; afterwards service, update and clicks do nothing for
// this instance.
void Host::kill(size_t index) {
    Placed& p = live(index);
    if (p.killed) return;
    Gauge& gauge = p.instance->gauge();
    if (gauge.kill) in_callback(index, [&] { gauge.kill(); });
    service(index, kServicePreKill);
    service(index, kServiceKill);
    p.killed = true;
}

void Host::frame() {
    // The simulator updates a gauge only while it is shown: a gauge whose
    // windows are all closed gets neither its update call (code 6, whose
    // only work is getting ready what the elements draw) nor its element
    // update, and its module state (the annunciator's lamp flags, the
    // starter's arming, the alert's samples) stays as it last was until
    // the window opens again.
    for (size_t i = 0; i < placed_.size(); ++i)
        if (windows_.shows(i)) update(i);
}

void Host::advance(double seconds) {
    advance_host_time(variables_, seconds, models_);
}

// A gauge with its own update routine drives its elements through element_list's update stage.
// Without one, the host updates the elements directly.
void Host::update(size_t index) {
    Placed& p = live(index);
    if (p.killed) return;
    service(index, kServicePreUpdate);
    Gauge& gauge = p.instance->gauge();
    if (gauge.update)
        in_callback(index, [&] { gauge.update(); });
    else
        update_elements(index);
}

// Updates every element in chain order with its own state, all sharing one runner for this
// instance.
void Host::update_elements(size_t index) {
    Placed& p = live(index);
    HostRunner runner(*this, index);
    const auto& elements = p.instance->elements();
    for (size_t i = 0; i < elements.size(); ++i)
        update_element(elements[i], p.states[i], variables_, p.bitmaps, runner);
}

// The root and argument are ignored. Without a running instance, or with an index out of range, it
// returns 0 and does nothing.
uint32_t Host::element_list(int stage, Element*, uint32_t) {
    // The routine slots hand us their root; we process the instance whose
    // routine is running.
    if (!current_ || *current_ >= placed_.size()) return 0;
    if (stage == kUpdate) update_elements(*current_);
    return 0;
}

bool Host::click(size_t index, int x, int y, ClickKind kind) {
    return take_click(index, x, y, kind) != nullptr;
}

// Returns the area that took the click, or null for none.
const MouseArea* Host::take_click(size_t index, int x, int y, ClickKind kind) {
    Placed& p = live(index);
    // A gauge of a closed window is not on screen to be clicked.
    if (p.killed || !windows_.shows(index)) return nullptr;
    std::optional<PlacedArea> area;
    // A drag stays with the area the button went down on while that area
    // takes drags, as the pointer is captured: a lever follows the pointer
    // past the ends of its slot.
    if (kind == ClickKind::Drag && p.drag_area)
        for (const PlacedArea& placed : place_areas(p.instance->mouse_areas(), size(index)))
            if (placed.index == *p.drag_area) area = placed;
    // With no captured area, or when the captured index is no longer among the placed areas, the
    // area is found by hit test.
    if (!area) area = hit_test(p.instance->mouse_areas(), size(index), x, y, kind);
    // Every click except a repeat resets the capture. It is held only when the area hit takes
    // drags, so a press on empty space or on a non-drag area releases it.
    if (kind != ClickKind::Repeat)
        p.drag_area = area && area_takes(*area->area, ClickKind::Drag) ? std::optional(area->index) : std::nullopt;
    if (!area) return nullptr;
    MouseArea& entry = *area->area;
    if (entry.callback) {
        // The point relative to the area, held at the ends of 32 bits: a
        // drag far past an area stays past it.
        auto relative = [](int point, int64_t origin) {
            // Example: x = 2000000000 with an origin of -500000000 gives 2500000000, which is
            // clamped to INT32_MAX instead of wrapping negative.
            return int32_t(std::clamp<int64_t>(point - origin, INT32_MIN, INT32_MAX));
        };
        ClickRecord record{relative(x, area->box.x), relative(y, area->box.y), &p.instance->gauge()};
        const uint32_t flags = click_flags(kind);
        in_callback(index, [&] { return entry.callback(&record, flags); });
    } else if (entry.event != 0) {
        send_event(entry.event, 0);
    }
    return &entry;
}

// True only when an area took the press and that area takes repeats.
bool Host::press(size_t index, int x, int y) {
    const MouseArea* pressed = take_click(index, x, y, ClickKind::Press);
    return pressed && area_takes(*pressed, ClickKind::Repeat);
}

// Does nothing unless the press reached a repeating area. Each repeat is then a separate Repeat
// click at the same point, which leaves the drag capture as it was.
void Host::hold(size_t index, int x, int y, int repeats) {
    if (!press(index, x, y)) return;
    for (int i = 0; i < repeats; ++i) click(index, x, y, ClickKind::Repeat);
}

// The observer sees the token before the store resolves the variable.
void Host::lookup_var(ModuleVariable* variable) const {
    if (options_.lookup_observer) options_.lookup_observer(variable->token);
    variables_.look_up(*variable);
}

// Recorded at once with the running instance as sender and queued. It is applied now only when no
// callback is running; otherwise it waits until the outermost in_callback ends.
void Host::trigger_key_event(KeyEvent event, uint32_t value) {
    SentEvent sent{event, value, current_};
    activity_.events.push_back(sent);
    pending_.push_back(sent);
    if (depth_ == 0) flush_events();
}

// The same as trigger_key_event, but with no sender instance.
void Host::send_event(KeyEvent event, uint32_t value) {
    activity_.events.push_back({event, value, std::nullopt});
    pending_.push_back({event, value, std::nullopt});
    if (depth_ == 0) flush_events();
}

// The observer is called for every event, even with effects off. An effect is applied only when
// effects are enabled and the observer did not take the event. Windows opened by these effects are
// connected afterwards.
void Host::flush_events() {
    // Effects may queue nothing further, but take the list first all the same.
    std::vector<SentEvent> pending;
    pending.swap(pending_);
    // One context, with a clock read from the variables, serves the whole batch. Applied effects
    // are appended to activity_.
    EffectContext context{variables_, windows_, Clock(variables_), activity_.effects};
    for (const SentEvent& sent : pending) {
        const bool taken = options_.key_event_observer && options_.key_event_observer(sent);
        if (effects_enabled_ && !taken) effects_.apply(context, sent.id, sent.value);
    }
    if (effects_enabled_) connect_opened_windows();
}

// Identifiers no longer known are skipped, as are killed or out-of-range instances. The instance
// list is copied first because connect runs module callbacks.
void Host::connect_opened_windows() {
    for (uint32_t ident : windows_.take_opened()) {
        const auto it = windows_.all().find(ident);
        if (it == windows_.all().end()) continue;
        const std::vector<size_t> instances = it->second.instances;
        for (size_t index : instances)
            if (index < placed_.size() && !placed_[index].killed) connect(index);
    }
}

// A menu-style open or close: it is not recorded as a toggle and does not depend on effects being
// enabled.
void Host::set_window_open(uint32_t ident, bool open) {
    windows_.set_open(ident, open);
    if (depth_ == 0) connect_opened_windows();
}

// Always recorded with its sender, but the window is toggled only while effects are enabled.
void Host::panel_window_toggle(uint32_t window) {
    activity_.window_toggles.push_back({window, current_});
    if (!effects_enabled_) return;
    windows_.toggle(window);
    if (depth_ == 0) connect_opened_windows();
}

// Live instances are killed in placement order, then modules are unloaded newest first. Both
// vectors are then cleared, so every index and module reference handed out before is invalid.
void Host::unload() {
    for (size_t i = 0; i < placed_.size(); ++i)
        if (!placed_[i].killed) kill(i);
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) (*it)->unload();
    placed_.clear();
    modules_.clear();
}

}  // namespace gaugehost
