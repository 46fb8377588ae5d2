// "Elec_Annunciator": the electrical switch panel over the caution and
// warning lamp block. BATT, GENE.G and GENE.D show and toggle the host's
// switches; CONV.G and CONV.D are ours, and the host's converter output
// follows them (on while either is on). The striped gang bar pushed down
// to the A line switches all five off; switching any on again releases it
// to REARM.
//
// Each lamp evaluates its condition from host variables and records the
// result for the master caution and warning lights, so those show the
// lamps as they were last drawn.
#include "systems/elec_annunciator.h"

#include "core/gauges.h"
#include "core/sound.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"
#include "systems/starter_board.h"

namespace tervalin {

int32_t gang_bar_down = 0;
int32_t converter_on[2] = {0, 0};
int32_t annunciator_lamp[kAnnunciatorLampCount] = {};

}  // namespace tervalin

namespace {

using namespace tervalin;

SoundSet panel_sound{};

constexpr double kMinimumVolts = 20;
constexpr double kMinimumHydraulic = 208791;  // pounds per square foot, 100 bar
constexpr double kMinimumOil = 3600;          // pounds per square foot

// What a lamp or switch of one side needs: engine 1 / left / system 1 at
// index 0.
struct PanelSide {
    int index;
    AnnunciatorLamp generator_lamp;
    AnnunciatorLamp converter_lamp;
    AnnunciatorLamp hydraulic_lamp;
    AnnunciatorLamp fuel_pressure_lamp;
    AnnunciatorLamp oil_lamp;
    VariableToken generator_switch;
    VariableToken generator_voltage;
    VariableToken shutoff_valve;
    KeyEvent toggle_generator;
};

constexpr PanelSide left = {.index = 0,
                            .generator_lamp = kLampGeneLeft,
                            .converter_lamp = kLampConvLeft,
                            .hydraulic_lamp = kLampHyd1,
                            .fuel_pressure_lamp = kLampFuelPressureLeft,
                            .oil_lamp = kLampOilLeft,
                            .generator_switch = token::engine1_generator_switch,
                            .generator_voltage = token::engine1_generator_voltage,
                            .shutoff_valve = token::engine1_shutoff_valve,
                            .toggle_generator = event::toggle_engine1_generator};
constexpr PanelSide right = {.index = 1,
                             .generator_lamp = kLampGeneRight,
                             .converter_lamp = kLampConvRight,
                             .hydraulic_lamp = kLampHyd2,
                             .fuel_pressure_lamp = kLampFuelPressureRight,
                             .oil_lamp = kLampOilRight,
                             .generator_switch = token::engine2_generator_switch,
                             .generator_voltage = token::engine2_generator_voltage,
                             .shutoff_valve = token::engine2_shutoff_valve,
                             .toggle_generator = event::toggle_engine2_generator};

double number_of(Element* element) {
    return element_as<Icon>(element)->variable.value;
}

// Power for most lamps: the bus or either generator above 20 volts.
bool power_available() {
    return lookup(token::start_bus_voltage).value > kMinimumVolts ||
           lookup(token::engine1_generator_voltage).value > kMinimumVolts ||
           lookup(token::engine2_generator_voltage).value > kMinimumVolts;
}

double show(AnnunciatorLamp lamp, bool lit) {
    annunciator_lamp[lamp] = lit ? 1 : 0;
    return lit ? 1.0 : 0.0;
}

// ---------------------------------------------------------------------------
// Lamps

// The battery is off the line while a generator runs.
double batt_lamp_value(Element*) {
    const double battery = lookup(token::battery_voltage).value;
    return show(kLampBatt,
                battery < kMinimumVolts && (lookup(token::engine1_generator_voltage).value > kMinimumVolts ||
                                            lookup(token::engine2_generator_voltage).value > kMinimumVolts));
}

template <const PanelSide& S>
double generator_lamp_value(Element* element) {
    const double bus = lookup(token::start_bus_voltage).value;
    const double generator = lookup(S.generator_voltage).value;
    return show(S.generator_lamp, number_of(element) == 1.0 && bus > kMinimumVolts && generator < kMinimumVolts);
}

template <const PanelSide& S>
double converter_lamp_value(Element*) {
    return show(S.converter_lamp,
                converter_on[S.index] == 0 && power_available() && lookup(token::converter_output).value == 0);
}

template <const PanelSide& S>
double hydraulic_lamp_value(Element* element) {
    return show(S.hydraulic_lamp, power_available() && number_of(element) < kMinimumHydraulic);
}

// The pump runs against a closed valve.
template <const PanelSide& S>
double fuel_pressure_lamp_value(Element*) {
    return show(S.fuel_pressure_lamp,
                power_available() && lp_pump_on[S.index] != 0 && lookup(S.shutoff_valve).value == 0);
}

template <const PanelSide& S>
double oil_lamp_value(Element* element) {
    return show(S.oil_lamp, power_available() && number_of(element) < kMinimumOil);
}

// ---------------------------------------------------------------------------
// Switches and bars

double rearm_bar_value(Element*) {
    return 1 - gang_bar_down;
}

double gang_bar_value(Element*) {
    return gang_bar_down;
}

template <const PanelSide& S>
double converter_switch_value(Element*) {
    return converter_on[S.index];
}

// Switching on releases the gang bar.
void release_bar() {
    if (gang_bar_down == 1) gang_bar_down = 0;
}

// The host applies the toggle after we return, so the switch still reads
// as it was: 0 means it is being switched on.
int32_t batt_switch_click(ClickRecord*, uint32_t) {
    sound_set_play(panel_sound);
    send_event(event::toggle_battery, 0);
    if (lookup(token::battery_switch).value == 0) release_bar();
    return 0;
}

template <const PanelSide& S>
int32_t generator_switch_click(ClickRecord*, uint32_t) {
    send_event(S.toggle_generator, 0);
    sound_set_play(panel_sound);
    if (lookup(S.generator_switch).value == 0) release_bar();
    return 0;
}

// The output goes on with the first converter and off with the last.
template <const PanelSide& S>
int32_t converter_switch_click(ClickRecord*, uint32_t) {
    converter_on[S.index] = converter_on[S.index] == 0 ? 1 : 0;
    sound_set_play(panel_sound);
    if (converter_on[S.index] == 1) release_bar();
    const double output = lookup(token::converter_output).value;
    if (converter_on[S.index] == 1 && output == 0)
        send_event(event::toggle_converter, 0);
    else if (converter_on[0] == 0 && converter_on[1] == 0 && output == 1.0)
        send_event(event::toggle_converter, 0);
    return 0;
}

// Either line moves the bar to the other; down, it switches everything off.
int32_t gang_bar_click(ClickRecord*, uint32_t) {
    gang_bar_down = gang_bar_down == 0 ? 1 : 0;
    sound_set_play(panel_sound);
    const double battery = lookup(token::battery_switch).value;
    const double generator1 = lookup(token::engine1_generator_switch).value;
    const double generator2 = lookup(token::engine2_generator_switch).value;
    if (gang_bar_down != 1) return 0;
    if (battery != 0) send_event(event::toggle_battery, 0);
    if (generator1 != 0) send_event(event::toggle_engine1_generator, 0);
    if (generator2 != 0) send_event(event::toggle_engine2_generator, 0);
    if (lookup(token::converter_output).value == 1.0) send_event(event::toggle_converter, 0);
    converter_on[0] = 0;
    converter_on[1] = 0;
    return 0;
}

void annunciator_callback(Gauge*, int32_t service, uintptr_t extra) {
    if (service == kServiceInstall)
        sound_set_install(panel_sound, extra, kWaveSwitchClick);
    else if (service == kServicePreKill)
        sound_set_release(panel_sound);
}

// ---------------------------------------------------------------------------
// Records

constexpr uint32_t kPanel = 4000;     // 300 x 298
constexpr uint32_t kToggle = 4010;    // 44 x 84: down, up
constexpr uint32_t kBarOff = 4020;    // 274 x 55, the bar on the A line
constexpr uint32_t kBarRearm = 4030;  // 274 x 27, the bar on the REARM line
// Lamps, 45 x 22: unlit, lit.
constexpr uint32_t kLampBattBitmap = 4040;
constexpr uint32_t kLampGeneLeftBitmap = 4050;
constexpr uint32_t kLampGeneRightBitmap = 4060;
constexpr uint32_t kLampConvLeftBitmap = 4070;
constexpr uint32_t kLampConvRightBitmap = 4080;
constexpr uint32_t kLampHyd1Bitmap = 4110;
constexpr uint32_t kLampHyd2Bitmap = 4120;
constexpr uint32_t kLampFuelPressureLeftBitmap = 4130;
constexpr uint32_t kLampFuelPressureRightBitmap = 4140;
constexpr uint32_t kLampOilLeftBitmap = 4150;
constexpr uint32_t kLampOilRightBitmap = 4160;

constexpr Icon icon(uint32_t bitmap, int32_t x, int32_t y, uint32_t flags, VariableToken token,
                    ValueCallback callback) {
    return {.header = {.bitmap = bitmap, .x = x, .y = y, .image_flags = flags},
            .variable = {.token = token},
            .scale = 1,
            .image_count = 2,
            .callback = callback};
}

constinit kit::Chain chain{
    &elec_annunciator_gauge,
    StaticImage{.header = {.bitmap = kPanel, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    icon(kLampOilRightBitmap, 131, 238, kDrawLamp, token::engine2_oil_pressure, oil_lamp_value<right>),
    icon(kLampOilLeftBitmap, 80, 238, kDrawLamp, token::engine1_oil_pressure, oil_lamp_value<left>),
    icon(kLampFuelPressureRightBitmap, 182, 210, kDrawLamp, token::engine2_pump_switch,
         fuel_pressure_lamp_value<right>),
    icon(kLampFuelPressureLeftBitmap, 29, 210, kDrawLamp, token::engine1_pump_switch, fuel_pressure_lamp_value<left>),
    icon(kLampHyd2Bitmap, 131, 182, kDrawLamp, token::hydraulic2_pressure, hydraulic_lamp_value<right>),
    icon(kLampHyd1Bitmap, 80, 182, kDrawLamp, token::hydraulic1_pressure, hydraulic_lamp_value<left>),
    icon(kLampConvRightBitmap, 233, 154, kDrawLamp, 0, converter_lamp_value<right>),
    icon(kLampConvLeftBitmap, 182, 154, kDrawLamp, 0, converter_lamp_value<left>),
    icon(kLampGeneRightBitmap, 131, 154, kDrawLamp, token::engine2_generator_switch, generator_lamp_value<right>),
    icon(kLampGeneLeftBitmap, 80, 154, kDrawLamp, token::engine1_generator_switch, generator_lamp_value<left>),
    icon(kLampBattBitmap, 29, 154, kDrawLamp, token::battery_switch, batt_lamp_value),
    icon(kBarRearm, 16, 36, kDrawPlain, 0, rearm_bar_value),
    icon(kToggle, 233, 32, kDrawPlain, 0, converter_switch_value<right>),
    icon(kToggle, 184, 32, kDrawPlain, 0, converter_switch_value<left>),
    icon(kToggle, 135, 32, kDrawPlain, token::engine2_generator_switch, nullptr),
    icon(kToggle, 86, 32, kDrawPlain, token::engine1_generator_switch, nullptr),
    icon(kToggle, 37, 32, kDrawPlain, token::battery_switch, nullptr),
    icon(kBarOff, 16, 41, kDrawPlain, 0, gang_bar_value),
};

constexpr uint32_t kHelpBattery = 43795;     // 0xAB13
constexpr uint32_t kHelpGenerator1 = 43904;  // 0xAB80
constexpr uint32_t kHelpGenerator2 = 43905;  // 0xAB81

constinit MouseArea mouse_areas[] = {
    kit::parent(0),
    kit::parent(kHelpBattery, {37, 57, 44, 34}),
    kit::child({0, 0, 44, 34}, kCursorPush, kClickLeft, batt_switch_click),
    kit::end_parent(),
    kit::parent(kHelpGenerator1, {86, 57, 44, 34}),
    kit::child({0, 0, 44, 34}, kCursorPush, kClickLeft, generator_switch_click<left>),
    kit::end_parent(),
    kit::parent(kHelpGenerator2, {135, 57, 44, 34}),
    kit::child({0, 0, 44, 34}, kCursorPush, kClickLeft, generator_switch_click<right>),
    kit::end_parent(),
    kit::child({184, 57, 44, 34}, kCursorPush, kClickLeft, converter_switch_click<left>),
    kit::child({233, 57, 44, 34}, kCursorPush, kClickLeft, converter_switch_click<right>),
    kit::child({16, 98, 240, 18}, kCursorPush, kClickLeft, gang_bar_click),  // the A line
    kit::child({16, 32, 240, 18}, kCursorPush, kClickLeft, gang_bar_click),  // the REARM line
    kit::end_parent(),
    kit::end(),
};

}  // namespace

constinit Gauge elec_annunciator_gauge = {.version = kGaugeHeaderVersion,
                                          .name = "Elec_Annunciator",
                                          .elements = chain.root(),
                                          .width_mm = 200,
                                          .mouse_areas = mouse_areas,
                                          .callback = annunciator_callback};
