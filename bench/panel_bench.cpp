// The cost of a panel: one frame of every gauge the built modules list
// (panel_frame), and each window of the example panel redrawn at 1:1 with
// every instance's values moving and with nothing changed, beside a memcpy
// of the same pixels as the floor, by day and by night. Names pair up for
// a script: redraw_moving/<window>, redraw_unchanged/<window> (and their
// _night twins), memcpy/<window>, and
// draw_once/<window>, the window drawn whole without the canvas.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

#include "draw/panel_canvas.h"
#include "engine/element_kinds.h"
#include "host_numbers.h"
#include "session/session.h"
#include "session/state_file.h"

namespace {

using namespace gaugehost;

const std::string kPanel = std::string(EXAMPLES_DIR) + "/panel.cfg";
const std::string kState = std::string(EXAMPLES_DIR) + "/cruise.state";

// The example panel at cruise, every window open, on one host for the
// whole run (a process has one host at a time).
struct Scene {
    Session session{Diagnostics(std::cerr)};
    Host& host = session.host();
    struct Window {
        std::string name;
        PanelCanvas* canvas = nullptr;
        size_t gauges = 0;
    };
    std::vector<Window> windows;
    std::vector<std::pair<VariableToken, double>> cruise;

    Scene() {
        SessionSetup setup;
        setup.panel = kPanel;
        setup.connect_closed_windows = true;
        session.load(setup);
        session.start(read_state_file(kState));
        session.apply({});
        session.frame();
        for (size_t w = 0; w < session.panel()->windows.size(); ++w) {
            const WindowView& view = session.view(w);
            PanelCanvas& canvas = session.canvas(w, 1.0);
            canvas.redraw();
            windows.push_back({view.picture.name, &canvas, view.gauges.size()});
        }
        // Every token an element reads, to move them all.
        std::set<VariableToken> tokens;
        for (size_t i = 0; i < host.instance_count(); ++i) {
            const Placed& placed = host.placed(i);
            for (size_t e = 0; e < placed.instance->elements().size(); ++e)
                add_read_tokens(placed.instance->elements()[e], placed.states[e], tokens);
        }
        for (VariableToken token : tokens) cruise.emplace_back(token, host.variables().number(token));
    }

    // A new value for every token an element reads, never the same twice
    // in a row.
    void move(int step) {
        const double f = 1 + 0.05 * std::sin(step * 0.7);
        for (const auto& [token, value] : cruise) host.variables().set(token, value * f + std::cos(step * 0.3));
        host.frame();
    }
};

std::unique_ptr<Scene> g_scene;

Scene& scene() {
    if (!g_scene) g_scene = std::make_unique<Scene>();
    return *g_scene;
}

Scene::Window& window(size_t index) {
    return scene().windows.at(index);
}

size_t pixels(const Scene::Window& w) {
    cairo_surface_t* s = w.canvas->surface();
    return size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s));
}

// Every gauge of both modules placed once at cruise, frames with the air
// data moving: update routines, value callbacks, failure bindings and the
// derived drawing values.
void panel_frame(benchmark::State& state) {
    g_scene.reset();  // one host at a time
    Host host;
    for (const char* path : {TERVALIN_GAU, SKYRA_HUD_GAU}) host.load_module(path);
    for (const auto& [token, value] : read_state_file(kState)) host.variables().set(token, value);
    for (const auto& module : host.modules())
        for (const Gauge* gauge : module->gauges()) {
            const size_t index = host.place(module->name() + "!" + gauge->name, std::nullopt);
            host.install(index);
            host.connect(index);
        }
    double t = 0;
    for (auto _ : state) {
        t += 0.05;
        host.variables().set(token::indicated_airspeed, 250 + 50 * t);
        host.variables().set(token::indicated_altitude, 1000 * t);
        host.variables().set(token::pitch, 5 + t);
        host.variables().set(token::bank, 20 - t);
        host.variables().set(token::engine1_n1, 80 + t);
        host.frame();
    }
    state.counters["gauges"] = double(host.instance_count());
}

void redraw_moving(benchmark::State& state, size_t index) {
    Scene& s = scene();
    Scene::Window& w = window(index);
    int step = 0;
    size_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.move(++step);
        w.canvas->invalidate();
        state.ResumeTiming();
        changed += w.canvas->redraw().size();
    }
    state.counters["gauges"] = double(w.gauges);
    state.counters["rects"] = benchmark::Counter(double(changed), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels(w)));
}

void redraw_unchanged(benchmark::State& state, size_t index) {
    Scene::Window& w = window(index);
    w.canvas->redraw();
    size_t changed = 0;
    for (auto _ : state) changed += w.canvas->redraw().size();
    state.counters["rects"] = benchmark::Counter(double(changed), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels(w)));
}

// The same by night with the panel lights on: lit elements in the
// luminous tint, the rest in the night tint, lamps as they are.
void by_night(benchmark::State& state, void (*run)(benchmark::State&, size_t), size_t index) {
    Scene& s = scene();
    s.host.variables().set(token::panel_lights, 1);
    s.session.set_lighting(LightingMode::Night);
    run(state, index);
    s.session.set_lighting(LightingMode::Day);
    s.host.variables().set(token::panel_lights, 0);
    s.session.update_lighting();
}

// The window drawn whole from the bitmaps as they are, as `render` draws
// it once: what every redraw cost before the canvas.
void draw_once(benchmark::State& state, size_t index) {
    Scene& s = scene();
    const WindowView& window = s.session.view(index);
    for (auto _ : state) {
        Surface picture = s.session.renderer().render_panel(
            window.picture.width, window.picture.height, window.picture.background, window.gauges, 1.0);
        benchmark::DoNotOptimize(picture.get());
    }
}

void copy_pixels(benchmark::State& state, size_t index) {
    const size_t bytes = pixels(window(index));
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Registered by window title, read from the panel file before main.
const bool registered = [] {
    const PanelConfig panel = read_panel_config(kPanel);
    benchmark::RegisterBenchmark("panel_frame", panel_frame);
    for (size_t i = 0; i < panel.windows.size(); ++i) {
        const std::string name = window_picture(panel, panel.windows[i], Diagnostics(), {{1, 1}}).name;
        benchmark::RegisterBenchmark(("redraw_moving/" + name).c_str(), redraw_moving, i)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("redraw_unchanged/" + name).c_str(), redraw_unchanged, i)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("redraw_moving_night/" + name).c_str(), by_night, redraw_moving, i)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("redraw_unchanged_night/" + name).c_str(), by_night, redraw_unchanged, i)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("memcpy/" + name).c_str(), copy_pixels, i)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("draw_once/" + name).c_str(), draw_once, i)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
