// A panel redrawn from its cached layers and pre-scaled bitmaps against the
// same panel drawn once from the bitmaps as they are: the built module's
// gauges (needles, strips, sprites, icons, text, hidden elements) and the
// example panel's windows, at rest and after their values move, differ by
// a few levels at antialiased edges at most; a redraw draws only what
// changed and says where.
#include "draw/panel_canvas.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

#include "draw/renderer.h"
#include "engine/host.h"
#include "session/session.h"
#include "session/state_file.h"

namespace {

using gaugehost::GaugePlacement;
using gaugehost::PanelCanvas;
using gaugehost::PixelRect;
using gaugehost::Renderer;

uint32_t pixel(cairo_surface_t* surface, int x, int y) {
    uint32_t p;
    std::memcpy(&p, cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
    return p;
}

// How far two pictures of one size are apart: the pixels that differ by
// more than a few levels in a channel, and of them those that are not at
// an edge of the reference picture (within a pixel of a step of
// kEdgeLevels or more between neighbours).
struct Difference {
    int beyond_a_few = 0;
    int off_edges = 0;
    int pixels = 0;
};
constexpr int kFewLevels = 8;
constexpr int kEdgeLevels = 24;

int channel_distance(uint32_t p, uint32_t q) {
    int most = 0;
    for (int shift : {0, 8, 16, 24}) most = std::max(most, std::abs(int(p >> shift & 255) - int(q >> shift & 255)));
    return most;
}

Difference compare(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    Difference d;
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    EXPECT_EQ(width, cairo_image_surface_get_width(b));
    EXPECT_EQ(height, cairo_image_surface_get_height(b));
    // Edges of the reference: a step between neighbours, and a pixel round it.
    std::vector<bool> step(size_t(width) * height), edge(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}})
                if (x + dx < width && y + dy >= 0 && y + dy < height &&
                    channel_distance(pixel(b, x, y), pixel(b, x + dx, y + dy)) >= kEdgeLevels)
                    step[size_t(y) * width + x] = step[size_t(y + dy) * width + x + dx] = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (step[size_t(y) * width + x])
                for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx)
                        edge[size_t(ny) * width + nx] = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            ++d.pixels;
            if (channel_distance(pixel(a, x, y), pixel(b, x, y)) <= kFewLevels) continue;
            ++d.beyond_a_few;
            if (!edge[size_t(y) * width + x]) ++d.off_edges;
        }
    return d;
}

// What "the same picture" allows: a few levels anywhere; more only at
// edges (where a bitmap pre-scaled once and then turned lands a little
// softer or sharper than one scaled and turned at once), and there at a
// small part of the picture.
void expect_same_picture(const Difference& d, const std::string& what) {
    EXPECT_LE(d.beyond_a_few, d.pixels / 50) << what << ": " << d.beyond_a_few << " of " << d.pixels
                                             << " pixels more than " << kFewLevels << " levels apart";
    EXPECT_LE(d.off_edges, d.pixels / 2000) << what << ": " << d.off_edges << " of them away from edges";
}

// Gauges of the built module placed side by side at sizes the panel uses
// (below three quarters of their own, where moving bitmaps are pre-scaled)
// and larger.
class CanvasGauges : public ::testing::Test {
protected:
    void SetUp() override {
        host_.load_module(TERVALIN_GAU);
        host_.load_module(SKYRA_HUD_GAU);
        // Needles and a disc, strips, sprites, icons, sliders, text.
        for (const char* name : {"Airspeed", "Altimeter", "ADI", "Homing_Indicator", "Tervalin_COM1", "Skyra_HUD_R"}) {
            const size_t index = host_.place(name, std::nullopt);
            host_.install(index);
            host_.connect(index);
        }
        set_flight(250, 18500, 5, -20);
    }

    void set_flight(double airspeed, double altitude, double pitch, double bank) {
        host_.variables().set(61, airspeed);
        host_.variables().set(74, altitude);
        host_.variables().set(78, pitch);
        host_.variables().set(80, bank);
        host_.variables().set(83, bank + 90);
        host_.frame();
        host_.frame();
    }

    // Every gauge at `size` panel units a side, in a row.
    std::vector<GaugePlacement> row(double size) const {
        std::vector<GaugePlacement> gauges;
        for (size_t i = 0; i < host_.instance_count(); ++i) gauges.push_back({i, 5 + i * (size + 10), 7.5, size, size});
        return gauges;
    }

    Difference against_one_draw(PanelCanvas& canvas, double width, double height,
                                const std::vector<GaugePlacement>& gauges, double scale) {
        gaugehost::Surface once = Renderer(host_).render_panel(width, height, background_, gauges, scale);
        return compare(canvas.surface(), once.get());
    }

    gaugehost::Host host_;
    Renderer::Background background_{0.2, 0.25, 0.22, nullptr};
};

TEST_F(CanvasGauges, MatchOneDrawAtRestAndAfterTheirValuesMove) {
    for (double scale : {0.7, 1.3}) {
        const auto gauges = row(200);
        const double width = 6 * 210 + 10, height = 215;
        Renderer renderer(host_);
        PanelCanvas canvas(renderer, width, height, background_, gauges, scale);
        canvas.redraw();
        expect_same_picture(against_one_draw(canvas, width, height, gauges, scale),
                            "at rest, scale " + std::to_string(scale));
        set_flight(410 - 100 * scale, 23750, -12 * scale, 35 * scale);
        EXPECT_FALSE(canvas.redraw().empty());
        expect_same_picture(against_one_draw(canvas, width, height, gauges, scale),
                            "moved, scale " + std::to_string(scale));
    }
}

TEST_F(CanvasGauges, RedrawOnlyWhatChangedAndSayWhere) {
    const auto gauges = row(200);
    Renderer renderer(host_);
    PanelCanvas canvas(renderer, 1270, 215, background_, gauges, 1);
    ASSERT_EQ(canvas.redraw(), (std::vector<PixelRect>{{0, 0, 1270, 215}}));
    EXPECT_TRUE(canvas.redraw().empty());
    host_.frame();
    EXPECT_TRUE(canvas.redraw().empty()) << "a frame that changes nothing draws nothing";

    // The COM1 frequency alone moves: one rectangle, inside the radio's
    // box (instance 4, from x 845), with a pixel to spare for the filter.
    host_.variables().set(23, 0x2480);
    host_.frame();
    const std::vector<PixelRect> changed = canvas.redraw();
    ASSERT_EQ(changed.size(), 1u);
    const PixelRect& r = changed[0];
    EXPECT_GE(r.x, 845 - 1);
    EXPECT_LE(r.x + r.width, 1045 + 1);
    EXPECT_GE(r.y, 7 - 1);
    EXPECT_LE(r.y + r.height, 208 + 1);
    expect_same_picture(against_one_draw(canvas, 1270, 215, gauges, 1), "frequency changed");

    // Nothing else is touched: pixels outside the rectangle stay as drawn.
    gaugehost::Surface before = gaugehost::new_surface(1270, 215);
    std::memcpy(cairo_image_surface_get_data(before.get()),
                cairo_image_surface_get_data(canvas.surface()),
                size_t(cairo_image_surface_get_stride(before.get())) * 215);
    host_.variables().set(23, 0x3215);
    host_.frame();
    const std::vector<PixelRect> again = canvas.redraw();
    ASSERT_EQ(again.size(), 1u);
    int outside_changed = 0;
    for (int y = 0; y < 215; ++y)
        for (int x = 0; x < 1270; ++x) {
            const bool inside = x >= again[0].x && x < again[0].x + again[0].width && y >= again[0].y &&
                                y < again[0].y + again[0].height;
            if (!inside && pixel(before.get(), x, y) != pixel(canvas.surface(), x, y)) ++outside_changed;
        }
    EXPECT_EQ(outside_changed, 0);
}

// By night the canvas recomposes what a new lighting or the panel lights
// change, once, and stays the picture a one-off draw in that lighting gives.
TEST_F(CanvasGauges, ANewLightingRecomposesOnce) {
    const auto gauges = row(200);
    Renderer renderer(host_);
    PanelCanvas canvas(renderer, 1270, 215, background_, gauges, 1);
    canvas.redraw();
    auto same_as_one_draw = [&](const std::string& what) {
        Renderer once(host_);
        once.set_lighting(renderer.lighting());
        gaugehost::Surface picture = once.render_panel(1270, 215, background_, gauges, 1);
        expect_same_picture(compare(canvas.surface(), picture.get()), what);
    };
    for (const bool lights : {false, true, false}) {
        host_.variables().set(10, lights);
        host_.frame();
        renderer.set_lighting({.night = true, .panel_lights = lights});
        EXPECT_FALSE(canvas.redraw().empty());
        EXPECT_TRUE(canvas.redraw().empty()) << "once";
        same_as_one_draw(lights ? "night, lights on" : "night, lights off");
    }
    renderer.set_lighting({});
    EXPECT_FALSE(canvas.redraw().empty());
    same_as_one_draw("day again");
}

TEST_F(CanvasGauges, HiddenElementsOfLayersAndBetweenMovingOnes) {
    const auto gauges = row(150);
    Renderer renderer(host_);
    PanelCanvas canvas(renderer, 970, 170, background_, gauges, 1);
    canvas.redraw();
    // The airspeed's bezel (a still layer above its pointers) and the ADI's
    // static image between its moving elements, hidden then shown.
    auto& airspeed = host_.placed(0).instance->elements();
    auto& adi = host_.placed(2).instance->elements();
    for (bool hide : {true, false}) {
        for (Element* e : {airspeed[3], adi[7]}) {
            if (hide)
                e->image_flags |= kImageHidden;
            else
                e->image_flags &= ~kImageHidden;
        }
        host_.frame();
        EXPECT_EQ(canvas.redraw().size(), 2u) << hide;
        expect_same_picture(against_one_draw(canvas, 970, 170, gauges, 1), hide ? "hidden" : "shown again");
    }
    // A killed gauge leaves its box to the background.
    host_.kill(4);
    EXPECT_EQ(canvas.redraw().size(), 1u);
    expect_same_picture(against_one_draw(canvas, 970, 170, gauges, 1), "killed");
}

// The example panel's windows, at 1:1 and enlarged, redrawn after its
// values move.
TEST(CanvasPanel, ExampleWindowsMatchOneDraw) {
    std::ostringstream warnings;
    gaugehost::Session session{gaugehost::Diagnostics(warnings)};
    gaugehost::SessionSetup setup;
    setup.panel = std::string(SOURCE_DIR) + "/examples/panel.cfg";
    setup.connect_closed_windows = true;
    session.load(setup);
    session.start(gaugehost::read_state_file(std::string(SOURCE_DIR) + "/examples/cruise.state"));
    session.apply({});
    session.frame();
    gaugehost::Host& host = session.host();
    std::vector<const gaugehost::WindowView*> windows;
    for (size_t w = 0; w < session.panel()->windows.size(); ++w) windows.push_back(&session.view(w));
    EXPECT_EQ(warnings.str(), "");
    Renderer renderer(host);
    for (double scale : {1.0, 1.5}) {
        std::vector<std::unique_ptr<PanelCanvas>> canvases;
        for (const auto* window : windows)
            canvases.push_back(std::make_unique<PanelCanvas>(renderer,
                                                             window->picture.width,
                                                             window->picture.height,
                                                             window->picture.background,
                                                             window->gauges,
                                                             scale));
        for (int step = 0; step < 2; ++step) {
            for (size_t w = 0; w < windows.size(); ++w) {
                const auto& window = *windows[w];
                canvases[w]->redraw();
                gaugehost::Surface once = Renderer(host).render_panel(
                    window.picture.width, window.picture.height, window.picture.background, window.gauges, scale);
                expect_same_picture(
                    compare(canvases[w]->surface(), once.get()),
                    window.picture.name + " scale " + std::to_string(scale) + " step " + std::to_string(step));
            }
            // Climbing, turning, faster, the engines spooling up.
            for (const auto& [token, value] : std::vector<std::pair<int, double>>{
                     {61, 380}, {74, 21000}, {78, 8}, {80, 25}, {83, 130}, {624, 85}, {643, 80}, {39, 200}})
                host.variables().set(token, value);
            host.frame();
            host.frame();
        }
    }
}

}  // namespace
