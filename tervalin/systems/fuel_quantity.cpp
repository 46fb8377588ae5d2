// "Fuel_Quantity", the centre tank's contents in hundreds of litres, and
// the five tank lamps: the centre tank's low-fuel lamp and the empty lamps
// of the main and tip tanks. Tank levels are fractions of the tank's
// capacity with 8388608 full; capacities are US gallons.
#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"

namespace {

// ---------------------------------------------------------------------------
// Fuel_Quantity

constexpr uint32_t kFuelFace = 1470;           // 300 x 300, COMBUSTIBLE, 0 ... 12
constexpr uint32_t kFuelNeedle = 1480;         // 112 x 10
constexpr uint32_t kFuelCover = 1490;          // 300 x 300, bezel and LITRES x 100 cap
constexpr uint32_t kHelpFuelQuantity = 43814;  // 0xAB26

FailureBinding fuel_failures[] = {
    {.key = failure::listed_two, .action = kFailureActionNone},
    {.key = failure::electrical, .action = kFailureActionZero},
    {},
};

// Empty at the 0 mark, 48 percent at the 6 mark straight up, full at 12.
CalibrationPoint fuel_table[] = {
    {.x = 59, .y = 229, .value = -1},
    {.x = 45, .y = 212, .value = 0},
    {.x = 150, .y = 40, .value = 4026532.8},
    {.x = 259, .y = 206, .value = 8388610},
};

// Face, needle, cover.
constinit kit::Chain fuel_chain{
    &fuel_quantity_gauge,
    StaticImage{.header = {.bitmap = kFuelFace, .x = 0, .y = 0, .image_flags = kDrawLit}},
    Needle{.header = {.bitmap = kFuelNeedle,
                      .x = 150,
                      .y = 150,
                      .pivot_x = 0,
                      .pivot_y = 6,
                      .failures = fuel_failures,
                      .image_flags = kDrawLitMoving},
           .variable = {.token = token::centre_tank_level},
           .table = fuel_table,
           .table_count = kit::count(fuel_table)},
    StaticImage{.header = {.bitmap = kFuelCover, .x = 0, .y = 0, .image_flags = kDrawPlain}},
};

constinit auto fuel_mouse_areas = kit::tooltip(kHelpFuelQuantity);

// ---------------------------------------------------------------------------
// The tank lamps: a family of five, differing in their tank and threshold.

constexpr double kLitresPerGallon = 3.785;
constexpr double kFullLevel = 8388610;     // the lamps' full scale, not 8388608
constexpr uint32_t kHelpTankLamp = 43819;  // 0xAB2B
constexpr uint32_t kLampImages = 2;        // unlit, lit

struct TankLampRow {
    Gauge* gauge;
    const char* name;
    uint32_t width_mm;
    uint32_t bitmap;  // unlit; lit is the next id. 20 x 20
    VariableToken level;
    VariableToken capacity;
    bool must_exist;   // a tip tank the aircraft may not have (capacity 0)
    double threshold;  // litres; lit at or below
};

// In gauge-table order.
constexpr TankLampRow tank_lamps[] = {
    {.gauge = &tank_warning_light_left_main_gauge,
     .name = "Tank_Warning_Light_Left_Main",
     .width_mm = 20,
     .bitmap = 2240,
     .level = 291,
     .capacity = 292,
     .must_exist = false,
     .threshold = 1},
    {.gauge = &tank_warning_light_right_main_gauge,
     .name = "Tank_Warning_Light_Right_Main",
     .width_mm = 20,
     .bitmap = 2240,
     .level = 297,
     .capacity = 298,
     .must_exist = false,
     .threshold = 1},
    {.gauge = &tank_warning_light_left_tip_gauge,
     .name = "Tank_Warning_Light_Left_Tip",
     .width_mm = 20,
     .bitmap = 2240,
     .level = 295,
     .capacity = 296,
     .must_exist = true,
     .threshold = 1},
    {.gauge = &tank_warning_light_right_tip_gauge,
     .name = "Tank_Warning_Light_Right_Tip",
     .width_mm = 20,
     .bitmap = 2240,
     .level = 301,
     .capacity = 302,
     .must_exist = true,
     .threshold = 1},
    {.gauge = &tank_warning_light_center_gauge,
     .name = "Tank_Warning_Light_Center",
     .width_mm = 19,
     .bitmap = 2230,
     .level = token::centre_tank_level,
     .capacity = 290,
     .must_exist = false,
     .threshold = 250},
};

FailureBinding tank_lamp_failures[] = {
    {.key = failure::listed_two, .action = kFailureActionNone},
    {.key = failure::electrical, .action = kFailureActionHide},
    {},
};

// Lit (1) while the tank holds `threshold` litres or less. A tank that
// must exist and has no capacity stays dark; any other empty tank, even
// one of no capacity, lights.
template <const TankLampRow& row>
double tank_lamp_value(Element* element) {
    const double level = element_as<Icon>(element)->variable.value;
    const double capacity = lookup(row.capacity).value;
    if (row.must_exist && capacity <= 0) return 0.0;
    const double contents = kLitresPerGallon * level * capacity / kFullLevel;
    return contents <= row.threshold ? 1.0 : 0.0;
}

template <size_t I>
struct TankLamp {
    static constexpr const TankLampRow& row = tank_lamps[I];
    // Dark lamp, then the lamp that lights over it.
    static constinit inline kit::Chain chain{
        row.gauge,
        StaticImage{.header = {.bitmap = row.bitmap, .x = 0, .y = 0, .image_flags = kDrawPlain}},
        Icon{.header = {.bitmap = row.bitmap, .x = 0, .y = 0, .failures = tank_lamp_failures, .image_flags = kDrawLamp},
             .variable = {.token = row.level},
             .scale = 1,
             .image_count = kLampImages,
             .callback = tank_lamp_value<row>},
    };
    static constinit inline auto mouse_areas = kit::tooltip(kHelpTankLamp);
    static constexpr Gauge gauge() {
        return {.version = kGaugeHeaderVersion,
                .name = row.name,
                .elements = chain.root(),
                .width_mm = row.width_mm,
                .mouse_areas = mouse_areas.areas};
    }
};

}  // namespace

constinit Gauge fuel_quantity_gauge = {.version = kGaugeHeaderVersion,
                                       .name = "Fuel_Quantity",
                                       .elements = fuel_chain.root(),
                                       .width_mm = 100,
                                       .mouse_areas = fuel_mouse_areas.areas};

constinit Gauge tank_warning_light_left_main_gauge = TankLamp<0>::gauge();
constinit Gauge tank_warning_light_right_main_gauge = TankLamp<1>::gauge();
constinit Gauge tank_warning_light_left_tip_gauge = TankLamp<2>::gauge();
constinit Gauge tank_warning_light_right_tip_gauge = TankLamp<3>::gauge();
constinit Gauge tank_warning_light_center_gauge = TankLamp<4>::gauge();
