// "Starter_Board": the engine start panel. For each engine a DEM (starter
// running) and an ALL (start possible) lamp, the ALLUM / VENT / A selector,
// the DEMARRAGE button, the POMPES BP switch and the fuel shut-off switch
// under its COUPE FEU guard.
//
// The board only decides when a start may begin; the host runs the
// engine. The selectors, pumps, guards and the arming are ours, shared by
// every instance; the valves, fuel levers and starters are the host's and
// change only by key events. Every callback is written once and bound to
// its engine's constant record.
#include "systems/starter_board.h"

#include "core/gauges.h"
#include "core/sound.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"

namespace tervalin {

int32_t start_selector[2] = {kSelectorIgnition, kSelectorIgnition};
int32_t lp_pump_on[2] = {1, 1};

}  // namespace tervalin

namespace {

using namespace tervalin;

// At load the selectors show ALLUM, but a start needs a click on ALLUM.
int32_t ignition_selected[2] = {0, 0};
int32_t start_armed[2] = {0, 0};
int32_t fire_guard_open[2] = {0, 0};

SoundSet board_sound{};

struct StarterEngine {
    int index;  // into the module state
    VariableToken throttle;
    VariableToken fuel_lever;
    VariableToken starter;
    VariableToken shutoff_valve;
    KeyEvent toggle_shutoff_valve;
    KeyEvent starter_event;
    KeyEvent fuel_lever_set;
};

constexpr StarterEngine engine1 = {.index = 0,
                                   .throttle = token::engine1_throttle,
                                   .fuel_lever = token::engine1_fuel_lever,
                                   .starter = token::engine1_starter,
                                   .shutoff_valve = token::engine1_shutoff_valve,
                                   .toggle_shutoff_valve = event::toggle_engine1_shutoff_valve,
                                   .starter_event = event::engine1_starter,
                                   .fuel_lever_set = event::engine1_fuel_lever_set};
constexpr StarterEngine engine2 = {.index = 1,
                                   .throttle = token::engine2_throttle,
                                   .fuel_lever = token::engine2_fuel_lever,
                                   .starter = token::engine2_starter,
                                   .shutoff_valve = token::engine2_shutoff_valve,
                                   .toggle_shutoff_valve = event::toggle_engine2_shutoff_valve,
                                   .starter_event = event::engine2_starter,
                                   .fuel_lever_set = event::engine2_fuel_lever_set};

// The start thresholds, N2 in percent, throttle as a fraction of its
// travel, bus in volts.
constexpr double kRestN2 = 20;
constexpr double kArmedN2 = 45;
constexpr double kThrottleLow = 0.2;
constexpr double kThrottleHigh = 0.3;
constexpr double kMinimumVolts = 20;
constexpr uint32_t kFuelLeverOpen = 16384;

constexpr double kLampLit = 0;
constexpr double kLampDark = -1;  // the unlit lamp of the panel shows
constexpr double kToggleDown = 0;
constexpr double kToggleUp = 2;

double number_of(Element* element) {
    return element_as<Icon>(element)->variable.value;
}

// ---------------------------------------------------------------------------
// Value callbacks

// Lit exactly while a start may begin; arms the start, and the arming
// survives the climb of N2 from 20 to 45 percent.
template <const StarterEngine& E>
double ignition_lamp_value(Element* element) {
    const double n2 = number_of(element);
    const double throttle = lookup(E.throttle).value;
    const double valve = lookup(E.shutoff_valve).value;
    const double bus = lookup(token::start_bus_voltage).value;
    if (valve == 0 || ignition_selected[E.index] == 0 || n2 > kArmedN2) {
        start_armed[E.index] = 0;
        return kLampDark;
    }
    // A speed or a throttle that does not compare is neither at rest nor in the band.
    if (!(n2 <= kRestN2)) return kLampDark;
    if (!(valve > 0) || !(throttle >= kThrottleLow && throttle <= kThrottleHigh) || !(bus > kMinimumVolts))
        return kLampDark;
    start_armed[E.index] = 1;
    return kLampLit;
}

// Lit while the host's starter runs an armed start on a live bus.
template <const StarterEngine& E>
double start_lamp_value(Element*) {
    const double starter = lookup(E.starter).value;
    const double bus = lookup(token::start_bus_voltage).value;
    return starter == 1.0 && start_armed[E.index] != 0 && bus > kMinimumVolts ? kLampLit : kLampDark;
}

double shutoff_switch_value(Element* element) {
    return number_of(element) != 0 ? kToggleUp : kToggleDown;
}

template <const StarterEngine& E>
double lp_pump_value(Element*) {
    return lp_pump_on[E.index] == 1 ? kToggleUp : kToggleDown;
}

template <const StarterEngine& E>
double selector_value(Element*) {
    return start_selector[E.index];
}

template <const StarterEngine& E>
double guard_value(Element*) {
    return fire_guard_open[E.index];
}

// ---------------------------------------------------------------------------
// Mouse callbacks

// Repeated while held: each call tests again and sends again.
template <const StarterEngine& E>
int32_t start_button_click(ClickRecord*, uint32_t) {
    const double bus = lookup(token::start_bus_voltage).value;
    if (start_armed[E.index] == 1 && bus > kMinimumVolts) send_event(E.starter_event, 0);
    return 0;
}

// Under a closed guard the switch cannot be reached.
template <const StarterEngine& E>
int32_t shutoff_switch_click(ClickRecord*, uint32_t) {
    if (fire_guard_open[E.index] == 1) {
        send_event(E.toggle_shutoff_valve, 0);
        sound_set_play(board_sound);
    }
    return 0;
}

template <const StarterEngine& E>
int32_t guard_close_click(ClickRecord*, uint32_t) {
    if (fire_guard_open[E.index] == 1) fire_guard_open[E.index] = 0;
    return 0;
}

template <const StarterEngine& E>
int32_t guard_open_click(ClickRecord*, uint32_t) {
    if (fire_guard_open[E.index] == 0) fire_guard_open[E.index] = 1;
    return 0;
}

// Clicking ALLUM selects ignition even where the lever already is; only a
// move clicks.
template <const StarterEngine& E, int32_t P>
int32_t selector_click(ClickRecord*, uint32_t) {
    const int32_t old = start_selector[E.index];
    start_selector[E.index] = P;
    ignition_selected[E.index] = P == kSelectorIgnition ? 1 : 0;
    if (old != P) sound_set_play(board_sound);
    return 0;
}

// Switching the pump on opens a cut-off fuel lever.
template <const StarterEngine& E>
int32_t lp_pump_on_click(ClickRecord*, uint32_t) {
    if (lp_pump_on[E.index] != 0) return 0;
    lp_pump_on[E.index] = 1;
    sound_set_play(board_sound);
    if (lookup(E.fuel_lever).value == 0) send_event(E.fuel_lever_set, kFuelLeverOpen);
    return 0;
}

// The fuel lever stays where it is.
template <const StarterEngine& E>
int32_t lp_pump_off_click(ClickRecord*, uint32_t) {
    if (lp_pump_on[E.index] != 1) return 0;
    lp_pump_on[E.index] = 0;
    sound_set_play(board_sound);
    return 0;
}

void starter_board_callback(Gauge*, int32_t service, uintptr_t extra) {
    if (service == kServiceInstall)
        sound_set_install(board_sound, extra, kWaveSwitchClick);
    else if (service == kServicePreKill)
        sound_set_release(board_sound);
}

// ---------------------------------------------------------------------------
// Records

constexpr uint32_t kPanel = 4200;         // 382 x 328
constexpr uint32_t kToggle = 4210;        // 44 x 84: down, centre, up
constexpr uint32_t kIgnitionLamp = 4220;  // 36 x 34, ALL lit
constexpr uint32_t kStartLamp = 4230;     // 36 x 34, DEM lit
constexpr uint32_t kGuard = 4240;         // 70 x 145: closed, lifted
constexpr uint32_t kStartButton = 4250;   // 86 x 86: released, pressed

FailureBinding powered_failures[] = {
    {.key = failure::avionics, .action = kFailureActionZero},
    {.key = failure::electrical, .action = kFailureActionZero},
    {},
};
// The lamps' single image is drawn at 0, so forcing them to 0 without
// power would light them: they go dark instead.
FailureBinding lamp_failures[] = {
    {.key = failure::avionics, .action = kFailureActionHide},
    {.key = failure::electrical, .action = kFailureActionHide},
    {},
};

constexpr Icon icon(uint32_t bitmap, uint32_t images, int32_t x, int32_t y, uint32_t flags, FailureBinding* failures,
                    VariableToken token, ValueCallback callback) {
    return {.header = {.bitmap = bitmap, .x = x, .y = y, .failures = failures, .image_flags = flags},
            .variable = {.token = token},
            .scale = 1,
            .image_count = images,
            .callback = callback};
}

constinit kit::Chain chain{
    &starter_board_gauge,
    StaticImage{.header = {.bitmap = kPanel, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    icon(kToggle, 3, 215, 212, kDrawPlain, powered_failures, token::engine2_pump_switch, lp_pump_value<engine2>),
    icon(kToggle, 3, 121, 212, kDrawPlain, powered_failures, token::engine1_pump_switch, lp_pump_value<engine1>),
    icon(kToggle, 3, 287, 229, kDrawPlain, nullptr, token::engine2_shutoff_valve, shutoff_switch_value),
    icon(kToggle, 3, 46, 229, kDrawPlain, nullptr, token::engine1_shutoff_valve, shutoff_switch_value),
    icon(kGuard, 2, 276, 180, kDrawPlain, nullptr, 0, guard_value<engine2>),
    icon(kGuard, 2, 35, 180, kDrawPlain, nullptr, 0, guard_value<engine1>),
    icon(kToggle, 3, 292, 87, kDrawPlain, nullptr, 0, selector_value<engine2>),
    icon(kToggle, 3, 47, 87, kDrawPlain, nullptr, 0, selector_value<engine1>),
    icon(kIgnitionLamp, 1, 247, 20, kDrawLamp, lamp_failures, token::engine2_n2, ignition_lamp_value<engine2>),
    icon(kStartLamp, 1, 213, 20, kDrawLamp, lamp_failures, token::engine2_n2, start_lamp_value<engine2>),
    icon(kIgnitionLamp, 1, 131, 20, kDrawLamp, lamp_failures, token::engine1_n2, ignition_lamp_value<engine1>),
    icon(kStartLamp, 1, 97, 20, kDrawLamp, lamp_failures, token::engine1_n2, start_lamp_value<engine1>),
    icon(kStartButton, 2, 195, 96, kDrawPlain, powered_failures, token::engine2_starter, nullptr),
    icon(kStartButton, 2, 100, 96, kDrawPlain, powered_failures, token::engine1_starter, nullptr),
};

constexpr uint32_t kHelpShutoffSwitch = 43815;  // 0xAB27
constexpr uint32_t kHelpStartLeft = 43875;      // 0xAB63
constexpr uint32_t kHelpStartRight = 43876;     // 0xAB64
constexpr uint32_t kHelpPumps = 43796;          // 0xAB14

constinit MouseArea mouse_areas[] = {
    kit::parent(0),
    kit::parent(kHelpShutoffSwitch, {46, 246, 44, 40}),
    kit::child({0, 0, 44, 40}, kCursorPush, kClickLeft, shutoff_switch_click<engine1>),
    kit::end_parent(),
    kit::parent(kHelpShutoffSwitch, {287, 246, 44, 40}),
    kit::child({0, 0, 44, 40}, kCursorPush, kClickLeft, shutoff_switch_click<engine2>),
    kit::end_parent(),
    kit::parent(kHelpStartLeft, {100, 96, 86, 86}),
    kit::child({0, 0, 86, 86}, kCursorPush, kClickLeftRepeat, start_button_click<engine1>),
    kit::end_parent(),
    kit::parent(kHelpStartRight, {195, 96, 86, 86}),
    kit::child({0, 0, 86, 86}, kCursorPush, kClickLeftRepeat, start_button_click<engine2>),
    kit::end_parent(),
    kit::child({47, 143, 44, 28}, kCursorPush, kClickLeft, selector_click<engine1, kSelectorOff>),
    kit::child({47, 115, 44, 28}, kCursorPush, kClickLeft, selector_click<engine1, kSelectorVent>),
    kit::child({47, 87, 44, 28}, kCursorPush, kClickLeft, selector_click<engine1, kSelectorIgnition>),
    kit::child({292, 143, 44, 28}, kCursorPush, kClickLeft, selector_click<engine2, kSelectorOff>),
    kit::child({292, 115, 44, 28}, kCursorPush, kClickLeft, selector_click<engine2, kSelectorVent>),
    kit::child({292, 87, 44, 28}, kCursorPush, kClickLeft, selector_click<engine2, kSelectorIgnition>),
    kit::child({45, 207, 44, 37}, kCursorPush, kClickLeft, guard_close_click<engine1>),
    kit::child({45, 287, 44, 37}, kCursorPush, kClickLeft, guard_open_click<engine1>),
    kit::child({286, 207, 44, 37}, kCursorPush, kClickLeft, guard_close_click<engine2>),
    kit::child({286, 287, 44, 37}, kCursorPush, kClickLeft, guard_open_click<engine2>),
    kit::parent(kHelpPumps, {121, 212, 44, 84}),
    kit::child({0, 0, 44, 40}, kCursorUp, kClickLeft, lp_pump_on_click<engine1>),
    kit::child({0, 44, 44, 40}, kCursorDown, kClickLeft, lp_pump_off_click<engine1>),
    kit::end_parent(),
    kit::parent(kHelpPumps, {215, 212, 44, 84}),
    kit::child({0, 0, 44, 40}, kCursorUp, kClickLeft, lp_pump_on_click<engine2>),
    kit::child({0, 44, 44, 40}, kCursorDown, kClickLeft, lp_pump_off_click<engine2>),
    kit::end_parent(),
    kit::end_parent(),
    kit::end(),
};

}  // namespace

constinit Gauge starter_board_gauge = {.version = kGaugeHeaderVersion,
                                       .name = "Starter_Board",
                                       .elements = chain.root(),
                                       .width_mm = 30,
                                       .mouse_areas = mouse_areas,
                                       .callback = starter_board_callback};
