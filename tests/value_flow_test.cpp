// The value flow of one frame, through small gauges defined here: variables
// looked up, callbacks per axis, failure bindings and what is drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/host.h"
#include "support.h"

using gaugehost::Host;
using test_support::SizedBitmaps;

namespace {

// Declared ahead so that every element's header can point back at the gauge, which is defined only
// after the whole chain.
extern Gauge g_test_gauge;
// The list ends with an empty entry. Order matters: when two bound failures are active, the later
// binding's action wins. Key 2 is bound with no action, so it changes nothing.
FailureBinding g_bindings[] = {{.key = 6, .action = kFailureActionFreeze},
                               {.key = 3, .action = kFailureActionZero},
                               {.key = 21, .action = kFailureActionHide},
                               {.key = 2, .action = kFailureActionNone},
                               {}};

// The needle's callback. With token 61 at 22.5 it returns 45, the value the first test expects to
// be drawn.
double doubled(Element* element) {
    return element_as<Needle>(element)->variable.value * 2;
}
// Returning a negative value hides the icon, even though its scale of 0 would otherwise give image
// 0.
double minus_one(Element*) {
    return -1;
}
// The slider's y callback. With token 612 at 90 it returns 100, and 100 × -0.14 = -14 rows.
double y_plus_ten(Element* element) {
    return element_as<Slider>(element)->y_variable.value + 10;
}

// Value 0 lies straight above the needle's position (50, 50) and value 90 directly to its right,
// so value 45 should point half-way between them.
CalibrationPoint g_table[] = {{.x = 50, .y = 0, .value = 0}, {.x = 100, .y = 50, .value = 90}};

// Chain: face, needle (token 61, doubled), icon (token 14, scale 1, 3 images),
// icon (scale 0, callback -1), strip (y token 74, range 10 ... 0), slider,
// sprite.
Sprite g_sprite = {
    .header = {.kind = kKindSprite,
               .bitmap = 60,
               .x = 0,
               .y = 0,
               .pivot_x = 50,
               .pivot_y = 50,
               .gauge = &g_test_gauge,
               .image_flags = 0x4083},
    .x_variable = {.token = 0},
    .x_scale = 1,
    .y_variable = {.token = 78},
    .y_scale = 1.35,
    .rotation_variable = {.token = 80},
    .rotation_scale = -1,
    .texture_scale_x = 1,
    .texture_scale_y = 1,
};
// Each following list is ended by nullptr, and the sprite ends the chain.
Element* g_after_slider[] = {&g_sprite.header, nullptr};
// The x offset is the variable times its scale: 64 × 0.5 = 32.
Slider g_slider = {
    .header = {.kind = kKindSlider,
               .bitmap = 50,
               .x = 10,
               .y = 10,
               .gauge = &g_test_gauge,
               .following = g_after_slider,
               .image_flags = 0x3},
    .x_variable = {.token = 69},
    .x_scale = 0.5,
    .y_variable = {.token = 612},
    .y_scale = -0.14,
    .y_callback = y_plus_ten,
};
Element* g_after_strip[] = {&g_slider.header, nullptr};
// The y range runs from 10 down to 0, so the offset runs backwards. With x_min equal to x_max, the
// x axis has no span and stays at offset 0.
MovingImage g_strip = {
    .header = {.kind = kKindMovingImage,
               .bitmap = 40,
               .x = 5,
               .y = 5,
               .gauge = &g_test_gauge,
               .following = g_after_strip,
               .image_flags = 0x4083},
    .x_variable = {.token = 0},
    .x_min = 1,
    .x_max = 1,
    .y_variable = {.token = 74},
    .y_min = 10,
    .y_max = 0,
};
Element* g_after_flag[] = {&g_strip.header, nullptr};
// Scale 0 together with a callback returning -1: the negative result hides the icon regardless of
// the scale.
Icon g_flag = {
    .header = {.kind = kKindIcon, .bitmap = 30, .gauge = &g_test_gauge, .following = g_after_flag, .image_flags = 0x3},
    .variable = {.token = 74},
    .scale = 0,
    .image_count = 1,
    .callback = minus_one,
};
Element* g_after_icon[] = {&g_flag.header, nullptr};
// Images run from 0 to 2. A value is floored to an image and held at the last one, so 2.7 gives 2
// and 9 gives 2, while -0.5 hides the icon.
Icon g_icon = {
    .header = {.kind = kKindIcon, .bitmap = 20, .gauge = &g_test_gauge, .following = g_after_icon, .image_flags = 0x3},
    .variable = {.token = 14},
    .scale = 1,
    .image_count = 3,
};
Element* g_after_needle[] = {&g_icon.header, nullptr};
// Only the needle carries failure bindings, so only state(1) reacts to set_failure.
Needle g_needle = {
    .header = {.kind = kKindNeedle,
               .bitmap = 11,
               .x = 50,
               .y = 50,
               .pivot_x = 5,
               .pivot_y = 5,
               .gauge = &g_test_gauge,
               .following = g_after_needle,
               .failures = g_bindings,
               .image_flags = 0x4083},
    .variable = {.token = 61},
    .table = g_table,
    .table_count = 2,
    .callback = doubled,
};
Element* g_after_face[] = {&g_needle.header, nullptr};
StaticImage g_face = {.header = {.kind = kKindStaticImage,
                                 .bitmap = 10,
                                 .gauge = &g_test_gauge,
                                 .following = g_after_face,
                                 .image_flags = 0x4003}};
// The chain's states are indexed in order: 0 face, 1 needle, 2 icon, 3 flag, 4 strip, 5 slider, 6
// sprite.
Element* g_elements[] = {&g_face.header, nullptr};

Gauge g_test_gauge = {.version = kGaugeHeaderVersion, .name = "Test_Gauge", .elements = g_elements, .width_mm = 100};

// Strip 40 is 20 wide and 230 tall behind a 20 x 23 window.
const SizedBitmaps kBitmaps({{10, {100, 100}}, {40, {20, 230}}, {41, {20, 23}}});

// Each test gets a fresh Host with the gauge placed once, so variables and failures never carry
// over between tests.
class ValueFlow : public ::testing::Test {
protected:
    Host host;
    // Members initialise in declaration order, so host is built before place is called on it.
    // Swapping these two members would call place on an unbuilt host.
    size_t index = host.place(g_test_gauge, std::nullopt, &kBitmaps);
    // Reads the state from the instance this fixture placed, indexed as listed at the element
    // array.
    const gaugehost::ElementState& state(size_t element) { return host.placed(index).states[element]; }
    void frame() { host.frame(); }
};

}  // namespace

TEST_F(ValueFlow, CallbacksDriveTheirAxesAndTheTableTurnsTheNeedle) {
    host.variables().set(61, 22.5);
    frame();
    EXPECT_DOUBLE_EQ(state(1).drawn.value, 45);
    EXPECT_NEAR(*state(1).angle, 45.0, 1e-9);  // half-way from up to three o'clock
}

TEST_F(ValueFlow, IconImagesAndTheNegativeTestBeforeScaling) {
    struct Case {
        double value;
        std::optional<int> image;
    };
    // Checks the images at 0, 1, a fraction, past the last image, and below zero.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2.7, 2}, Case{9, 2}, Case{-0.5, std::nullopt}}) {
        host.variables().set(14, c.value);
        frame();
        EXPECT_EQ(state(2).image, c.image) << "value " << c.value;
    }
    // Scale 0, callback -1: hidden all the same.
    EXPECT_FALSE(state(3).image.has_value());
}

// Value 3 sits 7 of the range's 10 units from the top, and 7 / 10 × 207 = 144.9 rows.
TEST_F(ValueFlow, StripOffsetsRunBackwardsWithMinimumAboveMaximum) {
    // y range 10 ... 0 over 230 - 23 = 207 rows: 10 shows the top, 0 the bottom.
    for (auto [value, rows] : std::vector<std::pair<double, double>>{{10, 0}, {0, 207}, {3, 144.9}}) {
        host.variables().set(74, value);
        frame();
        EXPECT_NEAR(state(4).offset_y, rows, 1e-9) << "value " << value;
        EXPECT_EQ(state(4).offset_x, 0);  // x range 1 ... 1: no division, no offset
    }
}

TEST_F(ValueFlow, SliderAndSpriteOffsets) {
    host.variables().set(69, 64);
    host.variables().set(612, 90);
    host.variables().set(78, 10);
    host.variables().set(80, 30);
    frame();
    EXPECT_DOUBLE_EQ(state(5).offset_x, 32);
    EXPECT_NEAR(state(5).offset_y, -14, 1e-12);  // (90 + 10) x -0.14
    EXPECT_DOUBLE_EQ(state(6).shift_x, 0);
    // The sprite's y shift is 10 × 1.35 = 13.5 and its angle is 30 × -1 = -30. Its x token is 0
    // and leaves the x shift at 0.
    EXPECT_DOUBLE_EQ(state(6).shift_y, 13.5);
    EXPECT_DOUBLE_EQ(state(6).sprite_angle, -30);
}

// The needle draws its variable doubled: 10 draws 20, 40 draws 80 and 1 draws 2. A freeze
// therefore holds the doubled value current when it begins.
TEST_F(ValueFlow, FailureBindingsFreezeZeroAndHide) {
    host.variables().set(61, 10);
    frame();
    host.variables().set_failure(6, true);  // freeze at 20
    host.variables().set(61, 40);
    frame();
    frame();
    EXPECT_DOUBLE_EQ(state(1).drawn.value, 20);
    host.variables().set_failure(3, true);  // zero wins, being later in the list
    frame();
    EXPECT_DOUBLE_EQ(state(1).drawn.value, 0);
    host.variables().set_failure(3, false);
    host.variables().set_failure(6, false);
    frame();
    EXPECT_DOUBLE_EQ(state(1).drawn.value, 80);
    // A freeze that begins later keeps the value of that moment.
    host.variables().set_failure(6, true);
    host.variables().set(61, 1);
    frame();
    EXPECT_DOUBLE_EQ(state(1).drawn.value, 80);
    host.variables().set_failure(6, false);

    // A failure bound with no action leaves the live value, 1 × 2 = 2, in place.
    host.variables().set_failure(2, true);  // listed only
    frame();
    EXPECT_DOUBLE_EQ(state(1).drawn.value, 2);
    EXPECT_FALSE(state(1).hidden);
    host.variables().set_failure(21, true);
    frame();
    EXPECT_TRUE(state(1).hidden);
}

// Shows one store holding values both as a number (slot) and as a code (variable_code, code). A
// token that was never set reads 0.
TEST(Variables, IntegerFormTokensHoldTheirCodeInTheFirst32Bits) {
    gaugehost::VariableStore store;
    store.set(23, 0x1802);
    ModuleVariable variable{.token = 23};
    store.look_up(variable);
    EXPECT_EQ(variable_code(variable), 0x1802u);
    store.set(276, 1);
    EXPECT_EQ(store.code(276), 1u);
    store.set(61, 0x1802);
    EXPECT_DOUBLE_EQ(store.slot(61), 6146.0);
    EXPECT_DOUBLE_EQ(store.slot(999), 0.0);  // every token starts at 0
}

// An icon of more images than an int counts stops at the last an int can
// name, where a count of 2^31 used to turn negative.
TEST(ValueFlowIcons, ImageCountsPastTheIntRangeStopAtItsEnd) {
    struct Case {
        uint32_t count;
        double value;
        int image;
    };
    // A count of 2^31 or more with a huge value stops at INT32_MAX. A value inside the range still
    // gives its own image (7). A small count still stops at its last image: 3 images give 2.
    for (const Case& c : {Case{0x80000000u, 1e300, INT32_MAX},
                          Case{0xFFFFFFFFu, 5e9, INT32_MAX},
                          Case{0x80000000u, 7, 7},
                          Case{3, 1e12, 2}}) {
        Icon icon{};
        icon.scale = 1;
        icon.image_count = c.count;
        EXPECT_EQ(gaugehost::icon_image(icon, c.value), c.image) << c.count << " images, value " << c.value;
    }
}
