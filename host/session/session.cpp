/*
 * Builds a session from a flight and runs it. load reads the panel, configures the host, loads the
 * modules and collects the placements; start sets variables and failures, then places, installs
 * and connects every gauge. The panel's placements come first, so their instance numbers agree
 * with the window entries. view and canvas are built lazily per window from the instances that
 * start placed, and are cached.
 */
#include "session/session.h"

#include "base/error.h"
#include "session/flight.h"

namespace gaugehost {

SessionSetup flight_setup(const Flight& flight) {
    SessionSetup setup;
    setup.modules = flight.modules;
    setup.effects = flight.effects;
    setup.window_class = flight.window_class;
    setup.sound_faults = flight.start.sound_faults;
    setup.panel = flight.panel;
    // With a panel, the flight's own gauge list is ignored and the modules come from the panel.
    // Without one, an empty module list falls back to the bundled modules, and every listed gauge
    // is connected.
    if (!flight.panel) {
        if (setup.modules.empty()) setup.modules = own_modules();
        for (const auto& [name, parameters] : flight.gauges) setup.gauges.push_back({name, parameters, true});
    }
    return setup;
}

Session::Session(Diagnostics diagnostics, HostOptions options)
    : diagnostics_(diagnostics), host_(std::move(options)), renderer_(host_, diagnostics_) {}

Session::~Session() {
    // Canvases hold the renderer; the host unloads the modules after.
    canvases_.clear();
}

void Session::load(const SessionSetup& setup) {
    std::vector<std::string> modules = setup.modules;
    // Modules found for the panel are appended to this local copy, leaving `setup` unchanged.
    if (setup.panel) panel_ = read_panel_layout(*setup.panel, modules, diagnostics_);
    // An empty window class clears any class set earlier.
    if (setup.window_class) host_.set_window_class(setup.window_class->empty() ? std::nullopt : setup.window_class);
    if (!setup.effects) host_.set_effects_enabled(false);
    for (const std::string& operation : setup.sound_faults) platform_set_fault(operation.c_str(), 1);
    // The given modules load first, then those found through the panel, in the order they were
    // found.
    for (const std::string& path : modules) host_.load_module(path);
    placements_.clear();
    // Must come after loading, because place_panel checks which gauges the loaded modules offer.
    if (panel_) placements_ = place_panel(host_, *panel_, diagnostics_);
    placements_.insert(placements_.end(), setup.gauges.begin(), setup.gauges.end());
    connect_closed_ = setup.connect_closed_windows;
    if (panel_) {
        // A tint the panel leaves unset keeps the session's current value.
        auto tint = [](const std::optional<std::array<int, 3>>& c, Tint otherwise) {
            return c ? Tint{uint8_t((*c)[0]), uint8_t((*c)[1]), uint8_t((*c)[2])} : otherwise;
        };
        tints_.day = tint(panel_->config.day, tints_.day);
        tints_.night = tint(panel_->config.night, tints_.night);
        tints_.luminous = tint(panel_->config.luminous, tints_.luminous);
    }
    update_lighting();
}

void Session::set_lighting(LightingMode mode) {
    lighting_mode_ = mode;
    update_lighting();
}

const Lighting& Session::update_lighting() {
    renderer_.set_lighting(lighting_now(lighting_mode_, tints_, host_.variables()));
    return renderer_.lighting();
}

void Session::start(std::span<const std::pair<int32_t, double>> variables, std::span<const uint32_t> failures) {
    // Failures and variables are set before any gauge is placed, so installing gauges see them.
    for (uint32_t key : failures) host_.variables().set_failure(key, true);
    for (const auto& [token, value] : variables) host_.variables().set(token, value);
    std::vector<size_t> placed;
    // Every gauge is placed before any is installed, and every one is installed before any is
    // connected.
    for (const Placement& placement : placements_) placed.push_back(host_.place(placement.name, placement.parameters));
    for (size_t index : placed) host_.install(index);
    // A window an installing gauge closed connects its gauges only when it
    // opens again.
    for (size_t i = 0; i < placed.size(); ++i)
        if ((placements_[i].connect || connect_closed_) && host_.windows().shows(placed[i])) host_.connect(placed[i]);
}

bool Session::window_open(size_t window) const {
    // Throws both when no panel is loaded and when the index is out of range.
    if (!panel_ || window >= panel_->windows.size()) throw HostError("no panel window " + std::to_string(window));
    return gaugehost::window_open(host_, panel_->window(panel_->windows[window]));
}

const WindowView& Session::view(size_t window) {
    if (!panel_ || window >= panel_->windows.size()) throw HostError("no panel window " + std::to_string(window));
    // A view is built once per window and never rebuilt.
    auto it = views_.find(window);
    if (it == views_.end())
        it = views_.emplace(window, window_view(host_, *panel_, panel_->windows[window], diagnostics_)).first;
    return it->second;
}

PanelCanvas& Session::canvas(size_t window, double scale) {
    // operator[] creates an empty slot on first use; the canvas is rebuilt whenever the scale
    // changes.
    Canvas& slot = canvases_[window];
    if (!slot.canvas || slot.scale != scale) {
        const WindowView& v = view(window);
        slot.canvas = std::make_unique<PanelCanvas>(
            renderer_, v.picture.width, v.picture.height, v.picture.background, v.gauges, scale);
        slot.scale = scale;
    }
    return *slot.canvas;
}

}  // namespace gaugehost
