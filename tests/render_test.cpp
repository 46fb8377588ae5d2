// `gaugehost render` and panel.cfg: pictures of the built module's gauges
// (needle along its direction, hidden elements not drawn, a drum window
// showing its cell, a needle on the marks of its face, lamps that light),
// panel windows, and the errors a user meets.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "base/error.h"
#include "cli_support.h"
#include "draw/renderer.h"
#include "engine/host.h"
#include "session/panel_config.h"

namespace fs = std::filesystem;
using test_support::run_gaugehost;

namespace {

// Owns one cairo image surface, loaded from a PNG file or taken over from a rendered Surface, and
// destroys it when done.
struct Png {
    cairo_surface_t* surface = nullptr;
    // cairo returns an error-state surface rather than null when loading fails, so ok() has to be
    // checked before reading.
    explicit Png(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    explicit Png(gaugehost::Surface s) : surface(s.release()) {}
    ~Png() { cairo_surface_destroy(surface); }
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    // 0xAARRGGBB (premultiplied)
    uint32_t at(int x, int y) const {
        // Flushing makes pending drawing visible in the raw data before it is read.
        cairo_surface_flush(surface);
        // Rows are a stride apart, and the stride may be larger than four bytes times the width.
        const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        uint32_t p;
        // Reads one native-order 32-bit ARGB pixel, four bytes per pixel.
        std::memcpy(&p, row + x * 4, 4);
        return p;
    }
    double brightness(double x, double y) const {
        const uint32_t p = at(int(std::lround(x)), int(std::lround(y)));
        // The mean of red, green and blue on a 0 to 255 scale. Alpha is ignored, so a fully
        // transparent pixel reads 0.
        return ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3.0;
    }
};

fs::path temp_folder(const std::string& name) {
    // The name and the process id keep concurrent tests and runs apart. Anything left from an
    // earlier run is removed first.
    const fs::path dir = fs::temp_directory_path() / ("gaugehost_render_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Mean brightness along a direction (degrees clockwise from up) from a
// centre, over a range of radii.
double along(const Png& png, double cx, double cy, double angle, double r0, double r1) {
    const double a = angle * M_PI / 180;
    double sum = 0;
    int n = 0;
    // Image y grows downward, so "up" subtracts r·cos. From 92 to 102 this takes 11 samples, one
    // per pixel of radius.
    for (double r = r0; r <= r1; r += 1, ++n) sum += png.brightness(cx + r * std::sin(a), cy - r * std::cos(a));
    return sum / n;
}

test_support::CliResult render(const fs::path& out, std::vector<std::string> arguments) {
    // Each call renders the built module and writes the picture to out; the test's own arguments
    // come after.
    std::vector<std::string> all{"render", "--module", TERVALIN_GAU, "-o", out.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return run_gaugehost(all);
}

}  // namespace

TEST(Render, AirspeedPointerLiesAlongItsDirection) {
    const fs::path dir = temp_folder("airspeed");
    const fs::path file = dir / "airspeed.png";
    // 250 knots: dial 201, 180 + 21 x 164.6/165 degrees.
    auto result = render(file, {"--place", "Airspeed", "--set", "61=250"});
    ASSERT_EQ(result.status, 0) << result.err;
    // On success the command prints only the path it wrote.
    EXPECT_EQ(result.out, file.string() + "\n");
    Png png(file.string());
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 276);
    EXPECT_EQ(png.height(), 276);
    // atan2(-32, 116) is about -15.4 degrees, so the bracket is about 164.6 and the angle about
    // 200.9 degrees clockwise from up.
    const double angle = 180 + 21 * (std::atan2(106.0 - 138, -(22.0 - 138)) * 180 / M_PI + 360 - 180) / 165;
    // Radii 92 to 102 sample where the pointer's tip lies.
    const double on = along(png, 138, 138, angle, 92, 102);
    EXPECT_GT(on, 180) << "the pointer's tip is bright";
    // 25 degrees either side, and the opposite direction, must each be under half the tip's
    // brightness.
    for (double off : {angle - 25, angle + 25, angle + 180})
        EXPECT_LT(along(png, 138, 138, off, 92, 102), on / 2) << off;

    // --scale enlarges the whole gauge.
    result = render(dir / "big.png", {"--place", "Airspeed", "--scale", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    Png big((dir / "big.png").string());
    // At scale 2 the 276-pixel gauge becomes 552 pixels wide.
    EXPECT_EQ(big.width(), 552);
    fs::remove_all(dir);
}

TEST(Render, HiddenElementsDrawNothing) {
    gaugehost::Host host;
    host.load_module(TERVALIN_GAU);
    const size_t index = host.place("Airspeed", std::nullopt);
    host.install(index);
    // With 0 the pointer points straight up, so the samples below are taken at angle 0.
    host.variables().set(61, 0);  // pointer straight up
    host.frame();
    gaugehost::Renderer renderer(host);
    Png shown(renderer.render_gauge(index, 1));
    // The hidden bit is set on element 2, the pointer here. The frame and the new renderer that
    // follow draw with it set.
    host.placed(index).instance->elements()[2]->image_flags |= kImageHidden;
    host.frame();
    gaugehost::Renderer again(host);
    Png hidden(again.render_gauge(index, 1));
    EXPECT_GT(along(shown, 138, 138, 0, 92, 102), 180);
    EXPECT_LT(along(hidden, 138, 138, 0, 92, 102), 90);
}

TEST(Render, DrumWindowShowsItsCell) {
    gaugehost::Host host;
    gaugehost::LoadedModule& module = host.load_module(TERVALIN_GAU);
    const size_t index = host.place("Altimeter", std::nullopt);
    host.install(index);
    // The thousands drum shows 1 for 1234.6.
    host.variables().set(74, 1234.6);
    host.frame();
    gaugehost::Renderer renderer(host);
    Png png(renderer.render_gauge(index, 1));
    // The thousands drum (strip 340, 36 px cells 0 9 8 ... 1 0) at (115, 133)
    // shows cell 9, the digit 1, pixel for pixel where the strip is opaque.
    gaugehost::DecodedBitmaps decoded;
    // The strip is decoded on its own, to be compared against the rendered window.
    const gaugehost::Image* strip = decoded.image(module.bitmaps(), 340);
    ASSERT_NE(strip, nullptr);
    int compared = 0, differing = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 24; ++x) {
            // The strip's cells run 0, 9, 8, ..., 1, 0 downward, so digit 1 is cell 9, starting at
            // row 9 × 36.
            const uint32_t s = strip->pixel(x, 9 * 36 + y);
            // Pixels that are not fully opaque in the strip are skipped, because the face shows
            // through them.
            if (s >> 24 != 255) continue;
            const uint32_t p = png.at(115 + x, 133 + y);
            ++compared;
            for (int shift : {16, 8, 0})
                if (std::abs(int(p >> shift & 255) - int(s >> shift & 255)) > 2) {
                    ++differing;
                    break;
                }
        }
    // The window is 24 by 36, or 864 pixels. More than 700 of them must have been compared, so the
    // check covers most of the cell.
    EXPECT_GT(compared, 700);
    EXPECT_EQ(differing, 0);
}

TEST(Render, AttitudeFlagAppearsWithAFailureIndication) {
    const fs::path dir = temp_folder("flag");
    for (const char* failed : {"0", "1"}) {
        const fs::path file = dir / (std::string("adi_") + failed + ".png");
        auto result = render(file, {"--place", "ADI", "--set", std::string("276=") + failed});
        ASSERT_EQ(result.status, 0) << result.err;
        Png png(file.string());
        // A point of the flag's band; the sky shows there otherwise.
        const uint32_t p = png.at(183, 78);
        const int r = p >> 16 & 255, b = p & 255;
        // With the flag, red exceeds blue by more than 80. Without it, the sky's blue exceeds red
        // by more than 40.
        if (failed[0] == '1')
            EXPECT_GT(r, b + 80) << std::hex << p;
        else
            EXPECT_GT(b, r + 40) << std::hex << p;
    }
    fs::remove_all(dir);
}

TEST(Render, InclinometerBallSlidesInItsTube) {
    // The ball (12 x 9, dark) rests centred at (148, 278) in the pale tube
    // and moves 8.5 px sideways for 64 units either way; the tube's wires
    // stand at x 140 and 155.
    struct Case {
        const char* value;
        double ball_x, clear_x;
    };
    // Each case pairs the ball's expected centre with a point of clear tube: 64 moves the ball to
    // 148 + 8.5 = 156.5, and the clear point moves to the other side of the ball.
    const Case cases[] = {{"0", 148, 130}, {"64", 156.5, 136}, {"-64", 139.5, 162}};
    const fs::path dir = temp_folder("inclinometer");
    for (const Case& c : cases) {
        const fs::path file = dir / (std::string("adi_") + c.value + ".png");
        auto result = render(file, {"--place", "ADI", "--set", std::string("69=") + c.value});
        ASSERT_EQ(result.status, 0) << result.err;
        Png png(file.string());
        // y 278.5 rounds to row 279 in brightness().
        EXPECT_LT(png.brightness(c.ball_x, 278.5), 60) << c.value;
        EXPECT_GT(png.brightness(c.clear_x, 278.5), 150) << c.value;
    }
    fs::remove_all(dir);
}

TEST(Render, AdiBallFiguresOnWholeTexelsAndAClearBankPointer) {
    // The ball's texture holds sky, ground and white marks and nothing
    // blended: magnified, its figures keep clean strokes.
    gaugehost::Host host;
    gaugehost::LoadedModule& module = host.load_module(TERVALIN_GAU);
    gaugehost::DecodedBitmaps decoded;
    const gaugehost::Image* ball = decoded.image(module.bitmaps(), 2010);
    ASSERT_NE(ball, nullptr);
    std::set<uint32_t> colours;
    for (int y = 0; y < ball->height; ++y)
        for (int x = 0; x < ball->width; ++x) colours.insert(ball->pixel(x, y) & 0xFFFFFF);
    // Exactly sky, ground and white: any blended texel would add a fourth colour.
    EXPECT_EQ(colours.size(), 3u);
    // Level, the pointer stands straight down from the ball's centre
    // (148, 157): its triangle and, either side of it, its arc are white.
    const size_t index = host.place("ADI", std::nullopt);
    host.install(index);
    host.frame();
    Png png(gaugehost::Renderer(host).render_gauge(index, 1));
    for (double a : {-8.0, 0.0, 8.0}) {
        // Straight down, the triangle is sampled at radius 92. At ±8 degrees the arc is sampled at
        // 86.
        const double r = a == 0 ? 92 : 86, t = a * M_PI / 180;
        // Down from the centre means +r·cos in y, and the sine puts the side samples left and
        // right.
        EXPECT_GT(png.brightness(148 + r * std::sin(t), 157 + r * std::cos(t)), 220) << a;
    }
}

TEST(Render, StandbyCardKeepsSkyAboveAndGroundBelowInARoundBezel) {
    const fs::path dir = temp_folder("standby");
    // 100 starts without a minus, so it counts as nose up, like 90.
    for (const char* pitch : {"90", "-90", "100"}) {
        const fs::path file = dir / (std::string("standby_") + pitch + ".png");
        auto result = render(file, {"--place", "Standby_Attitude", "--set", std::string("78=") + pitch});
        ASSERT_EQ(result.status, 0) << result.err;
        Png png(file.string());
        // Down the card's window (x 140, y 80 ... 200, less the aircraft
        // symbol's rows): sky and white marks nose up, ground and marks
        // nose down, never the other.
        const bool nose_up = pitch[0] != '-';
        int sky = 0, ground = 0;
        for (int y = 80; y <= 200; ++y) {
            // Rows 130 to 172 are the aircraft symbol and are skipped, leaving 78 of the 121 rows.
            if (y >= 130 && y <= 172) continue;
            const uint32_t p = png.at(140, y);
            const int r = p >> 16 & 255, b = p & 255;
            // Sky means blue exceeds red by more than 60; ground means brightness under 40.
            if (b > r + 60) ++sky;
            if (png.brightness(140, y) < 40) ++ground;
        }
        EXPECT_EQ(nose_up ? ground : sky, 0) << pitch;
        // More than 50 of the 78 rows must show the expected side. The white marks take up some of
        // the rest.
        EXPECT_GT(nose_up ? sky : ground, 50) << pitch;
        // The bezel is round about (140, 140), radius 140, inside the picture.
        EXPECT_EQ(png.at(100, 0) >> 24, 0u);
        EXPECT_EQ(png.at(0, 100) >> 24, 0u);
        EXPECT_EQ(png.at(140, 2) >> 24, 255u);
        EXPECT_EQ(png.at(2, 140) >> 24, 255u);
    }
    fs::remove_all(dir);
}

TEST(Render, SmallRadioHeadsShowOneClearDecimalPointAndClearLabels) {
    // Drums 13 px wide from x 39; the point stands between the units (65)
    // and the tenths (78) at the foot of the window, and nowhere else.
    // Labels keep clear of the plate's edge (OFF, at the left) and of the
    // right knob's ring of detents, whose top dot is at (125, 87.5) (VOL).
    auto bright_in = [](const Png& png, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += png.brightness(x, y) > 150;
        return n;
    };
    const fs::path dir = temp_folder("radio_point");
    for (const char* gauge : {"Brinvale_COM1", "Tervalin_COM2", "Tervalin_NAV1", "Tervalin_NAV2"}) {
        const fs::path file = dir / (std::string(gauge) + ".png");
        auto result = render(file, {"--place", gauge});
        ASSERT_EQ(result.status, 0) << result.err;
        Png png(file.string());
        // 60.8 rounds to row 61, the foot of the window, where the point stands at x 78.
        EXPECT_GT(png.brightness(78, 60.8), 180) << gauge;
        // Only the COM heads have a label in the box above the right knob, so it must be bright
        // there exactly when the name contains COM.
        const bool vol = std::string(gauge).find("COM") != std::string::npos;
        EXPECT_EQ(bright_in(png, 112, 138, 70, 80) > 10, vol) << gauge;
        // 52, 65 and 91 are the other drum boundaries, 13 px apart from x 39, and each must stay
        // dark on the point's row.
        for (double x : {52.0, 65.0, 91.0}) EXPECT_LT(png.brightness(x, 60.8), 60) << gauge << " x " << x;
        // A thin strip at the plate's left edge must have no bright label pixels.
        EXPECT_EQ(bright_in(png, 2, 4, 74, 90), 0) << gauge;
        // Rows 81 to 85 lie just above the top detent dot at 87.5, and a label must not reach into
        // them.
        EXPECT_EQ(bright_in(png, 112, 138, 81, 85), 0) << gauge;
    }
    fs::remove_all(dir);
}

TEST(Render, FuelNeedleMeetsTheMarksOfItsTable) {
    // The needle (pivot (150, 150), 112 long) lies along the direction of
    // each of its table's points, and the face's mark for that level lies
    // just past its tip; half-way to the next minor mark the face is dark.
    struct Case {
        double level, x, y;
    };
    // Each case gives a level from the needle's table and a point on the face's mark for it.
    const Case cases[] = {{0, 45, 212}, {4026532.8, 150, 40}, {8388610, 259, 206}};
    gaugehost::Host host;
    host.load_module(TERVALIN_GAU);
    const size_t index = host.place("Fuel_Quantity", std::nullopt);
    host.install(index);
    for (const Case& c : cases) {
        host.variables().set(289, c.level);
        host.frame();
        Png png(gaugehost::Renderer(host).render_gauge(index, 1));
        // The direction in degrees clockwise from up: (150, 40) gives 0, and (45, 212) gives about
        // -120.6.
        const double angle = std::atan2(c.x - 150, 150 - c.y) * 180 / M_PI;
        // Radii 50 to 105 lie on the 112-long needle.
        EXPECT_GT(along(png, 150, 150, angle, 50, 105), 170) << c.level << ": the needle";
        // Radii 115 to 126 lie past the needle's tip, where the mark is.
        EXPECT_GT(along(png, 150, 150, angle, 115, 126), 170) << c.level << ": the mark";
        // Five degrees either side of the mark must be dark face.
        for (double off : {-5.0, 5.0})
            EXPECT_LT(along(png, 150, 150, angle + off, 115, 126), 80) << c.level << " off by " << off;
    }
}

TEST(Render, LampsLightBrighterThanTheyShowDark) {
    struct Case {
        const char* gauge;
        std::map<int32_t, double> dark, lit;
    };
    // Each lamp has a dark setting and a lit one. The tank lamps keep their first token the same
    // and change only the second.
    const Case cases[] = {
        {"Tank_Warning_Light_Center", {{290, 400}, {289, 8388608}}, {{290, 400}, {289, 0}}},
        {"Tank_Warning_Light_Left_Main", {{292, 100}, {291, 8388608}}, {{292, 100}, {291, 0}}},
        {"Smoke_Light_Green", {{15, 0}}, {{15, 1}}},
        {"Smoke_Light_Red", {{15, 0}}, {{15, 1}}},
        {"Smoke_Light_White", {{15, 0}}, {{15, 1}}},
    };
    // Mean brightness over the lamp's middle half.
    auto glow = [](const Png& png) {
        double sum = 0;
        int n = 0;
        for (int y = png.height() / 4; y < png.height() * 3 / 4; ++y)
            for (int x = png.width() / 4; x < png.width() * 3 / 4; ++x, ++n) sum += png.brightness(x, y);
        return sum / n;
    };
    for (const Case& c : cases) {
        gaugehost::Host host;
        host.load_module(TERVALIN_GAU);
        const size_t index = host.place(c.gauge, std::nullopt);
        host.install(index);
        double seen[2];
        for (int lit = 0; lit < 2; ++lit) {
            // Each pass sets its own values. The dark and lit maps of a case have the same tokens,
            // so nothing from the dark pass carries over.
            for (const auto& [token, value] : lit ? c.lit : c.dark) host.variables().set(token, value);
            host.frame();
            seen[lit] = glow(Png(gaugehost::Renderer(host).render_gauge(index, 1)));
        }
        // The lit picture must be more than 60 levels brighter on average.
        EXPECT_GT(seen[1], seen[0] + 60) << c.gauge;
    }
}

TEST(Render, PanelWindowsBecomePictures) {
    const fs::path dir = temp_folder("panel");
    // Window01 is not visible. gauge01 gives only a width, 200, after its position.
    std::ofstream(dir / "panel.cfg") << "[Window Titles]\nWindow00=Main Panel\nWindow01=Spare\n\n"
                                        "[Window00]\nsize_mm=400,200\nvisible=1\nident=MAIN_PANEL\n"
                                        "background_color=10,200,10\n"
                                        "gauge00=Tervalin!Airspeed, 0, 0, 200, 200\n"
                                        "gauge01=Tervalin!Altimeter, 200, 0, 200\n\n"
                                        "[Window01]\nsize_mm=100,100\nvisible=0\n";
    // The state file takes # comment lines, "; " trailing comments and blank lines.
    std::ofstream(dir / "state") << "# cruise\n61=250 ; knots\n\n74=1250\n";
    auto result = run_gaugehost({"render",
                                 "--module",
                                 TERVALIN_GAU,
                                 "--panel",
                                 (dir / "panel.cfg").string(),
                                 "--state",
                                 (dir / "state").string(),
                                 "--scale",
                                 "1.5",
                                 "-o",
                                 (dir / "out").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    // Only the visible window is drawn, named by its ident in lower case.
    EXPECT_EQ(result.out, (dir / "out" / "main_panel.png").string() + "\n");  // the hidden window is not drawn
    Png png((dir / "out" / "main_panel.png").string());
    ASSERT_TRUE(png.ok());
    // At 1.5, the 400 by 200 size gives 600 by 300.
    EXPECT_EQ(png.width(), 600);
    EXPECT_EQ(png.height(), 300);
    // 10, 200, 10 is 0x0AC80A, and the bottom-right corner lies outside the round airspeed gauge.
    EXPECT_EQ(png.at(299, 299) & 0xFFFFFF, 0x0AC80Au);  // the background colour below the round gauge's edge
    // The altimeter (300 px dial in a 200-unit box at 1.5) points at 3 o'clock for 1250 ft.
    const double cx = 300 + 150 * 1.5 * 200 / 300, cy = 150 * 1.5 * 200 / 300;
    // 90 degrees is 3 o'clock, which must be bright.
    EXPECT_GT(along(png, cx, cy, 90, 40, 70), 150);
    // Straight up must be dim, so the needle is not there.
    EXPECT_LT(along(png, cx, cy, 0, 40, 70), 120);
    fs::remove_all(dir);
}

TEST(Render, ExamplePanelRenders) {
    const fs::path dir = temp_folder("example");
    auto result = run_gaugehost({"render",
                                 "--module",
                                 TERVALIN_GAU,
                                 "--panel",
                                 std::string(SOURCE_DIR) + "/examples/panel.cfg",
                                 "--state",
                                 std::string(SOURCE_DIR) + "/examples/cruise.state",
                                 "-o",
                                 dir.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    // The output names the main panel's picture among those written.
    EXPECT_NE(result.out.find("main_panel.png"), std::string::npos);
    fs::remove_all(dir);
}

// A state file is the aircraft's state when the panel connects: the
// shutdown sees token 60 from it, not from a --set that comes after.
TEST(Render, StateIsSetBeforeTheGaugesConnect) {
    const fs::path dir = temp_folder("state_first");
    std::ofstream(dir / "cold.state") << "60=1\n";
    // Renders the two gauges into a folder of their own and returns the starter board picture's
    // bytes.
    auto board = [&](const std::string& name, std::vector<std::string> more) {
        std::vector<std::string> args = {"render",
                                         "--module",
                                         TERVALIN_GAU,
                                         "--place",
                                         "Shut_Down_Engines",
                                         "--place",
                                         "Starter_Board",
                                         "-o",
                                         (dir / name).string()};
        args.insert(args.end(), more.begin(), more.end());
        const auto result = run_gaugehost(args);
        EXPECT_EQ(result.status, 0) << result.err;
        std::ifstream in(dir / name / "Starter_Board.png", std::ios::binary);
        // Reads the whole file as bytes, so pictures compare exactly.
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string plain = board("plain", {});
    // A non-empty picture, so the equal and unequal checks below mean something.
    ASSERT_FALSE(plain.empty());
    // Setting 60 on the command line gives the same picture as not setting it.
    EXPECT_EQ(board("set", {"--set", "60=1"}), plain);
    // Setting 60 from the state file gives a different picture.
    EXPECT_NE(board("from_state", {"--state", (dir / "cold.state").string()}), plain);
    fs::remove_all(dir);
}

TEST(PanelConfig, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[Window00]\nsize_mm=10,10\ngauge00=Airspeed, 0, 0\n", "p.cfg:3: gauge00: expected Module!Gauge"},
        {"[Window00]\nsize_mm=10,10\ngauge00=Tervalin!Airspeed, 0\n",
         "p.cfg:3: gauge00: Tervalin!Airspeed needs a position"},
        {"[Window00]\nsize_mm=10,10\n\ngauge00=Tervalin!Airspeed, 0, x\n", "p.cfg:4: gauge00: y 'x' is not a number"},
        {"[Window00]\nsize_mm=10,10\ngauge00=Tervalin!Airspeed, 0, 0, -5\n",
         "p.cfg:3: gauge00: width '-5' must be positive"},
        {"[Window00]\nsize_mm=10,\n", "p.cfg:2: size_mm '10,': expected W or W,H"},
        {"[Window00]\nsize_mm=0\n", "p.cfg:2: size_mm '0': expected W or W,H"},
        {"[Window00]\nsize_mm=10,10\nvisible=yes\n", "p.cfg:3: visible 'yes': expected 0 or 1"},
        {"[Window00]\nsize_mm=10,10\nbackground_color=300,0,0\n", "p.cfg:3: background_color '300,0,0'"},
        {"[Window Titles]\nWindow00=Main\nWindow01=Other\n[Window00]\nsize_mm=1,1\n",
         "p.cfg:3: [Window Titles] names window01 ('Other') but there is no such section"},
        {"[Window00]\nsize_mm=10,10\nthis line has no equals sign\n", "p.cfg:3: not a section"},
    };
    for (const Case& c : cases) {
        try {
            // Each text must be refused with a HostError.
            gaugehost::parse_panel_config(c.text, "p.cfg");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const gaugehost::HostError& e) {
            // A substring match, so a message may carry more after the part checked.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Parameters keep their commas; sizes are optional; other sections are not ours.
    const auto config = gaugehost::parse_panel_config(
        "[Views]\nVIEW_FORWARD_DIR=0,0,0\n[window03]\nfile=panel.png\nGauge00=M!G, 1, 2, , , a, b ,c\n", "p.cfg");
    ASSERT_EQ(config.windows.size(), 1u);
    ASSERT_EQ(config.windows[0].gauges.size(), 1u);
    const auto& g = config.windows[0].gauges[0];
    EXPECT_EQ(g.module, "M");
    EXPECT_EQ(g.gauge, "G");
    EXPECT_FALSE(g.width.has_value());
    // Everything after the size fields is kept as one string, commas and inner spaces included,
    // with the leading space trimmed.
    EXPECT_EQ(g.parameters, "a, b ,c");
    // The line is that of the gauge entry in the text, counted from 1.
    EXPECT_EQ(g.line, 5);
}

TEST(RenderCli, ErrorsAreOneLineWithStatusTwo) {
    const fs::path dir = temp_folder("errors");
    std::ofstream(dir / "nomodule.cfg") << "[Window00]\nsize_mm=10,10\ngauge00=Nowhere!Airspeed, 0, 0\n";
    std::ofstream(dir / "nogauge.cfg") << "[Window00]\nsize_mm=10,10\ngauge00=Tervalin!No_Such_Gauge, 0, 0\n";
    std::ofstream(dir / "sizeless.cfg") << "[Window00]\nident=MAIN_PANEL\n";
    std::ofstream(dir / "state") << "61=250\nspeed=fast\n";
    std::ofstream(dir / "file.png") << "x";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string tervalin = TERVALIN_GAU;
    const Case cases[] = {
        {{"render", "--panel", (dir / "missing.cfg").string()}, (dir / "missing.cfg").string() + ": cannot open"},
        {{"render", "--strict", "--panel", (dir / "nomodule.cfg").string()},
         "nomodule.cfg:3: Nowhere!Airspeed: module Nowhere is not installed"},
        {{"render", "--strict", "--module", tervalin, "--panel", (dir / "nogauge.cfg").string()},
         "nogauge.cfg:3: Tervalin!No_Such_Gauge: module Tervalin has no gauge 'No_Such_Gauge'"},
        {{"render", "--module", tervalin, "--panel", (dir / "sizeless.cfg").string()},
         "sizeless.cfg:2: [Window00] has neither size_mm, a background picture nor gauges"},
        {{"render", "--module", tervalin, "--place", "Airspeed", "--panel", (dir / "nogauge.cfg").string()},
         "--place cannot be combined with --panel"},
        {{"render", "--module", tervalin}, "nothing to draw"},
        {{"render", "--module", tervalin, "--place", "Airspeed", "--scale", "0"}, "--scale"},
        {{"render", "--module", tervalin, "--place", "Airspeed", "--state", (dir / "state").string()},
         "state:2: 'speed' is not a variable token"},
        {{"render", "--module", tervalin, "--place", "Airspeed", "--place", "ADI", "-o", (dir / "file.png").string()},
         "2 pictures need a folder"},
        {{"render", "--module", tervalin, "--place", "Airspeed", "-o", (dir / "no" / "such" / "a.png").string()},
         "cannot write the picture"},
    };
    for (const Case& c : cases) {
        const auto result = run_gaugehost(c.arguments);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Each error fills exactly one line on stderr.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    // --help exits with status 0.
    EXPECT_EQ(run_gaugehost({"render", "--help"}).status, 0);
    fs::remove_all(dir);
}

TEST(PanelConfig, ReadsPanelsAsAircraftShipThem) {
    struct Case {
        const char* text;  // after "[Window00]\n"
        std::function<void(const gaugehost::PanelWindow&)> check;
    };
    using W = const gaugehost::PanelWindow&;
    const Case cases[] = {
        {"size_mm=10,20 // trailing comment\n", [](W w) { EXPECT_EQ(w.size->height, 20); }},
        {"// a whole-line comment\n; and another\nsize_mm=10,20\n", [](W w) { EXPECT_EQ(w.size->width, 10); }},
        {"SIZE_MM = 30\t\n",
         [](W w) {
             EXPECT_EQ(w.size->width, 30);
             EXPECT_FALSE(w.size->height);
         }},
        {"file=a.bmp ; comment\nFILE_1024=b.bmp\nfile_1600=c.bmp\n",
         [](W w) {
             EXPECT_EQ(w.file, "a.bmp");
             EXPECT_EQ(w.file_variants.size(), 2u);
         }},
        {"ident=GPS_PANEL\n", [](W w) { EXPECT_EQ(w.ident_number, 225); }},
        {"Ident = 10050 // a number\n", [](W w) { EXPECT_EQ(w.ident_number, 10050); }},
        {"window_size=0.5, 0.4\nwindow_pos=0.1,0.2\nposition=7\nzorder=3\nsizeable=0\nnomenu=1\ntype=SPECIAL\n",
         [](W w) {
             EXPECT_EQ(w.window_size, "0.5, 0.4");
             EXPECT_EQ(w.window_pos, "0.1,0.2");
             EXPECT_EQ(w.position, "7");
             EXPECT_EQ(w.zorder, "3");
         }},
        {"  gauge00=M!G,\t1 ,\t2   // x,y\n",
         [](W w) {
             EXPECT_EQ(w.gauges.at(0).y, 2);
             EXPECT_FALSE(w.gauges.at(0).width);
         }},
        {"Gauge01=M!G, 1, 2, 30 ; x,y,w\n",
         [](W w) {
             EXPECT_EQ(w.gauges.at(0).width, 30);
             EXPECT_FALSE(w.gauges.at(0).height);
         }},
        {"gauge02=M!G, 1, 2, 30, 40, a/b // the comment goes, the parameter stays\n",
         [](W w) { EXPECT_EQ(w.gauges.at(0).parameters, "a/b"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The section header is upper case, so both section and key names are matched regardless
        // of case.
        const auto config = gaugehost::parse_panel_config(std::string("[WINDOW00]\n") + c.text, "p.cfg");
        ASSERT_EQ(config.windows.size(), 1u);
        c.check(config.windows[0]);
    }
    // Other sections, however written, are read and left alone.
    const auto config = gaugehost::parse_panel_config(
        "[VIEWS]\nVIEW_FORWARD_DIR=10, 0, 0\n[Color]\nDay=255,255,255\n[Vcockpit01]\nsize_mm=512,512\n"
        "gauge00=M!G, 0, 0\n[window titles]\nWINDOW00=Main\n[window00]\nsize_mm=1,1\nident=NO_SUCH_PANEL\n",
        "p.cfg");
    ASSERT_EQ(config.windows.size(), 1u);
    EXPECT_EQ(config.windows[0].title, "Main");
    // An ident that is neither a number nor a known name is a warning at its own line, and the
    // window is kept.
    EXPECT_EQ(config.warnings,
              (std::vector<std::string>{
                  "p.cfg:12: ident 'NO_SUCH_PANEL': neither a number nor a standard panel-window name"}));
}

TEST(PanelConfig, BackgroundVariantClosestToTheWindow) {
    gaugehost::PanelWindow w;
    w.file = "any.bmp";
    w.file_variants = {{1024, "1024.bmp"}, {1280, "1280.bmp"}, {1600, "1600.bmp"}};
    w.size = gaugehost::PanelSize{1300, std::nullopt};
    // Width 1300: 1280 is 20 away, 1024 is 276 and 1600 is 300, with the plain file last.
    EXPECT_EQ(gaugehost::background_files(w),
              (std::vector<std::string>{"1280.bmp", "1024.bmp", "1600.bmp", "any.bmp"}));
    w.size = gaugehost::PanelSize{1440, 600};  // as close to 1280 as to 1600: the wider
    // 1440 is 160 from both 1280 and 1600, and the tie goes to 1600.
    EXPECT_EQ(gaugehost::background_files(w).front(), "1600.bmp");
    w.size.reset();
    // Without a size, the plain file comes first, then the variants from widest to narrowest.
    EXPECT_EQ(gaugehost::background_files(w),
              (std::vector<std::string>{"any.bmp", "1600.bmp", "1280.bmp", "1024.bmp"}));
}

// A shipped panel: BMP backgrounds of 8 and 24 bits, a resolution variant,
// sizes from pictures and gauges, and what cannot be drawn said as warnings.
TEST(Render, ShippedPanelDrawsWhatItCanAndWarnsOfTheRest) {
    const fs::path dir = temp_folder("shipped");
    const std::string panel = std::string(SOURCE_DIR) + "/examples/shipped/panel.cfg";
    // Warnings do not stop the run: the status is 0 and the warnings go to stderr.
    auto result = run_gaugehost({"render", "--module", TERVALIN_GAU, "--panel", panel, "-o", dir.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    // Each warning is matched as a substring and starts with its file and line.
    for (const char* warning : {"panel.cfg:39: Nowhere!Clock: module Nowhere is not installed",
                                "panel.cfg:40: Tervalin!No_Such_Gauge: module Tervalin has no gauge 'No_Such_Gauge'",
                                "panel.cfg:49: [Window02] file=nowhere.bmp: ",
                                "panel.cfg:56: ident 'SIDE_PANEL'"})
        EXPECT_NE(result.err.find(warning), std::string::npos) << warning << "\n" << result.err;
    struct Expect {
        const char* name;
        int width, height;
        int x, y;        // a pixel of the background
        uint32_t pixel;  // 0xRRGGBB
    };
    const Expect expects[] = {
        {"main_panel", 1024, 512, 1000, 500, 0x2850A0},  // the 24-bit file_1024 variant, its aspect
        {"radios", 300, 306, 290, 10, 0x1E2123},         // two heads stacked: the gauges' extent
        {"missing_picture", 200, 100, 5, 5, 0x0A141E},   // its background colour
        {"side", 80, 40, 5, 5, 0x1EA03C},                // the 8-bit picture's own size
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.name);
        Png png((dir / (std::string(e.name) + ".png")).string());
        ASSERT_TRUE(png.ok());
        EXPECT_EQ(png.width(), e.width);
        EXPECT_EQ(png.height(), e.height);
        EXPECT_EQ(png.at(e.x, e.y) & 0xFFFFFF, e.pixel) << std::hex << png.at(e.x, e.y);
    }
    // The airspeed dial at its own size: its face, not the background, at its centre area.
    Png main((dir / "main_panel.png").string());
    // At (150, 300) the airspeed face must show, not the background colour.
    EXPECT_NE(main.at(150, 300) & 0xFFFFFF, 0x2850A0u);
    // --strict: the first warning is the error.
    result = run_gaugehost({"render", "--strict", "--module", TERVALIN_GAU, "--panel", panel, "-o", dir.string()});
    // With --strict the run fails with status 2.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("panel.cfg:56: ident 'SIDE_PANEL'"), std::string::npos) << result.err;
    fs::remove_all(dir);
}

// A background that is there but no picture is left out like a missing
// one, named at its own line; the window keeps its colour.
TEST(Render, UndecodableBackgroundIsAWarning) {
    const fs::path dir = temp_folder("undecodable");
    std::ofstream(dir / "panel.cfg") << "[Window00]\nsize_mm=40,30\nbackground_color=10,20,30\n\nfile=bad.bmp\n"
                                        "gauge00=Tervalin!Fire_Light, 0, 0\n";
    // The file starts with "BM" but is no bitmap, so it is present yet cannot be decoded.
    std::ofstream(dir / "bad.bmp") << "BM this is no bitmap";
    auto result = run_gaugehost(
        {"render", "--module", TERVALIN_GAU, "--panel", (dir / "panel.cfg").string(), "-o", (dir / "out").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("panel.cfg:5: [Window00] file=bad.bmp: "), std::string::npos) << result.err;
    // Without an ident, the picture is named after the section.
    Png png((dir / "out" / "window00.png").string());
    ASSERT_TRUE(png.ok());
    // (39, 29) is the last pixel of the 40 by 30 window, and it shows the colour 10, 20, 30.
    EXPECT_EQ(png.at(39, 29) & 0xFFFFFF, 0x0A141Eu);
    result = run_gaugehost({"render",
                            "--strict",
                            "--module",
                            TERVALIN_GAU,
                            "--panel",
                            (dir / "panel.cfg").string(),
                            "-o",
                            (dir / "out").string()});
    // --strict turns the same warning into status 2.
    EXPECT_EQ(result.status, 2);
    fs::remove_all(dir);
}
