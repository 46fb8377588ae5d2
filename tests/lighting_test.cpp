// The panel by day and by night, through the built module: every element
// drawn in the night tint, one with the lit bit in the luminous tint while
// the panel lights are on, a lamp at full brightness always; the radio
// heads' digits lit only while the head is on; the tints from a panel's
// [Color] section, and the lighting modes of render.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "cli_support.h"
#include "draw/renderer.h"
#include "engine/host.h"
#include "host_numbers.h"

namespace fs = std::filesystem;
using gaugehost::Lighting;
using gaugehost::Tint;

namespace {

using Channels = std::array<double, 3>;

// The channels of a premultiplied picture summed over the pixels where the
// day picture is bright enough to tell a tint by.
Channels sums(cairo_surface_t* s, cairo_surface_t* day) {
    Channels sum{};
    cairo_surface_flush(s);
    cairo_surface_flush(day);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto at = [&](cairo_surface_t* p) {
                uint32_t v;
                std::memcpy(
                    &v, cairo_image_surface_get_data(p) + y * cairo_image_surface_get_stride(p) + x * 4, sizeof v);
                return v;
            };
            const uint32_t d = at(day), p = at(s);
            if ((d >> 16 & 255) + (d >> 8 & 255) + (d & 255) < 90) continue;
            sum[0] += p >> 16 & 255;
            sum[1] += p >> 8 & 255;
            sum[2] += p & 255;
        }
    return sum;
}

// How element `element` (from 1) of an instance is lit: drawn alone (every
// other element hidden for a frame), its picture under `lighting` against
// its picture by day, channel by channel, 1 for as drawn.
Channels element_tint(gaugehost::Host& host, size_t index, size_t element, const Lighting& lighting) {
    const auto& elements = host.placed(index).instance->elements();
    std::vector<uint32_t> kept;
    for (size_t i = 0; i < elements.size(); ++i) {
        kept.push_back(elements[i]->image_flags);
        if (i + 1 != element) elements[i]->image_flags |= kImageHidden;
    }
    host.frame();
    gaugehost::Renderer day(host), lit(host);
    lit.set_lighting(lighting);
    gaugehost::Surface d = day.render_gauge(index, 1), n = lit.render_gauge(index, 1);
    for (size_t i = 0; i < elements.size(); ++i) elements[i]->image_flags = kept[i];
    host.frame();
    const Channels by_day = sums(d.get(), d.get()), tinted = sums(n.get(), d.get());
    Channels ratio{};
    for (int c = 0; c < 3; ++c) ratio[c] = by_day[c] > 0 ? tinted[c] / by_day[c] : 1;
    return ratio;
}

Channels of(Tint t) {
    return {t.r / 255.0, t.g / 255.0, t.b / 255.0};
}

constexpr Tint kNight = gaugehost::PanelTints::kNightDefault, kLuminous = gaugehost::PanelTints::kLuminousDefault;

}  // namespace

TEST(Lighting, EachElementByItsFlagsAndThePanelLights) {
    struct Case {
        const char* what;
        const char* gauge;
        size_t element;
        std::vector<std::pair<int32_t, double>> state;
        std::vector<std::pair<int, int>> clicks;
        Tint lights_off, lights_on;
    };
    const Case cases[] = {
        {"a face (lit bit)", "Airspeed", 1, {{61, 250}}, {}, kNight, kLuminous},
        {"a needle (lit bit)", "Airspeed", 3, {{61, 250}}, {}, kNight, kLuminous},
        {"a bezel (no lit bit)", "Airspeed", 4, {{61, 250}}, {}, kNight, kNight},
        {"a lamp, lit", "Smoke_Light_Green", 2, {{15, 1}}, {}, Tint{}, Tint{}},
        {"a lamp, dark", "Smoke_Light_Green", 2, {{15, 0}}, {}, Tint{}, Tint{}},
        {"a radio head's digits, the head off", "Tervalin_COM1", 3, {{23, 0x1895}}, {}, kNight, kNight},
        {"a radio head's digits, the head on", "Tervalin_COM1", 3, {{23, 0x1895}}, {{106, 179}}, kNight, kLuminous},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gaugehost::Host host;
        host.load_module(TERVALIN_GAU);
        const size_t index = host.place(c.gauge, std::nullopt);
        host.install(index);
        host.connect(index);
        for (const auto& [token, value] : c.state) host.variables().set(token, value);
        for (const auto& [x, y] : c.clicks) host.click(index, x, y);
        host.frame();
        for (const bool lights : {false, true}) {
            SCOPED_TRACE(lights ? "panel lights on" : "panel lights off");
            host.variables().set(token::panel_lights, lights);
            Lighting night{.night = true, .panel_lights = lights};
            const Channels expected = of(lights ? c.lights_on : c.lights_off);
            const Channels seen = element_tint(host, index, c.element, night);
            for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(seen[ch], expected[ch], 0.02) << "channel " << ch;
            // By day everything is as drawn.
            for (double v : element_tint(host, index, c.element, Lighting{.panel_lights = lights}))
                EXPECT_DOUBLE_EQ(v, 1);
        }
    }
}

// The tints of a panel's [Color] section and the lighting modes, through
// `render`; probe reports the lit bit each element was last drawn with.
TEST(Lighting, RenderTakesTheModeAndThePanelsTints) {
    const fs::path dir = fs::temp_directory_path() / ("gaugehost_lighting_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "panel.cfg") << "[Color]\nDay=255,255,255\nNight=255,40,40\nLuminous=0,255,0\n"
                                        "[Window00]\nsize_mm=276,276\nbackground_color=200,200,200\n"
                                        "gauge00=Tervalin!Airspeed, 0, 0\n";
    // The face's pixel beside the hub, and the panel's corner.
    auto picture = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{
            "render", "--panel", (dir / "panel.cfg").string(), "-o", (dir / "p.png").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto result = test_support::run_gaugehost(args);
        EXPECT_EQ(result.status, 0) << result.err;
        cairo_surface_t* s = cairo_image_surface_create_from_png((dir / "p.png").c_str());
        cairo_surface_flush(s);
        auto pixel = [&](int x, int y) {
            uint32_t v;
            std::memcpy(&v, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, 4);
            return v & 0xFFFFFF;
        };
        const std::pair<uint32_t, uint32_t> seen{pixel(138, 40), pixel(1, 1)};
        cairo_surface_destroy(s);
        return seen;
    };
    const auto day = picture({});
    EXPECT_EQ(day.second, 0xC8C8C8u) << "the background colour as given";
    EXPECT_EQ(picture({"--lighting", "day"}), day);
    // Noon and midnight by the time of day.
    EXPECT_EQ(picture({"--lighting", "auto", "--set", "557=43200"}), day);
    const auto night = picture({"--lighting", "night"});
    EXPECT_EQ(picture({"--lighting", "auto", "--set", "557=82800"}), night);
    EXPECT_EQ(night.second, 0xC81F1Fu) << "the panel in the Night tint: 200 x (255, 40, 40) / 255";
    // Lights on: the lit face in pure green, the rest as it was.
    const auto lights_on = picture({"--lighting", "night", "--set", "10=1"});
    EXPECT_EQ(lights_on.second, night.second);
    EXPECT_EQ(lights_on.first & 0xFF00FF, 0u) << std::hex << lights_on.first;
    EXPECT_NE(lights_on.first, night.first);

    const auto bad = test_support::run_gaugehost(
        {"render", "--panel", (dir / "panel.cfg").string(), "--lighting", "dusk", "-o", (dir / "p.png").string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "gaugehost: --lighting dusk: expected day, night or auto\n");
    fs::remove_all(dir);

    // A head switched on lights its digits; probe says so.
    const auto off = test_support::probe_document({"--place", "Tervalin_COM1"});
    const auto on = test_support::probe_document({"--place", "Tervalin_COM1", "--click", "0:106,179"});
    EXPECT_EQ(off["instances"][0]["elements"][2]["lit"], false);
    EXPECT_EQ(on["instances"][0]["elements"][2]["lit"], true);
    EXPECT_EQ(on["instances"][0]["elements"][0]["lit"], false) << "the faceplate has no lit bit";
}
