// "Shut_Down_Engines": an invisible gauge that puts the aircraft cold and
// dark when its panel window is connected (service code 14), provided host
// variable 60 is above 0 then: throttles closed, fuel shut off, electrics
// off, and the starter board's and the electrical panel's switches set to
// match. Each toggle is sent only where the host's switch is on, so each
// ends off.
#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"
#include "systems/elec_annunciator.h"
#include "systems/starter_board.h"

namespace {

using namespace tervalin;

constexpr VariableToken kShutdownGate = 60;

double value_of(VariableToken token) {
    return lookup(token).value;
}

void shutdown_callback(Gauge*, int32_t service, uintptr_t) {
    if (service != kServiceConnect) return;
    if (!(value_of(kShutdownGate) > 0)) return;
    send_event(event::engine1_throttle_set, 0);
    send_event(event::engine2_throttle_set, 0);
    if (value_of(token::engine1_shutoff_valve) > 0) send_event(event::toggle_engine1_shutoff_valve, 0);
    if (value_of(token::engine2_shutoff_valve) > 0) send_event(event::toggle_engine2_shutoff_valve, 0);
    if (value_of(token::engine1_fuel_lever) > 0) send_event(event::engine1_fuel_lever_set, 0);
    if (value_of(token::engine2_fuel_lever) > 0) send_event(event::engine2_fuel_lever_set, 0);
    start_selector[0] = kSelectorOff;
    start_selector[1] = kSelectorOff;
    lp_pump_on[0] = 0;
    lp_pump_on[1] = 0;
    gang_bar_down = 1;
    if (value_of(token::battery_switch) > 0) send_event(event::toggle_battery, 0);
    if (value_of(token::engine1_generator_switch) != 0) send_event(event::toggle_engine1_generator, 0);
    if (value_of(token::engine2_generator_switch) != 0) send_event(event::toggle_engine2_generator, 0);
    if (value_of(token::converter_output) == 1.0) send_event(event::toggle_converter, 0);
    converter_on[0] = 0;
    converter_on[1] = 0;
}

constexpr uint32_t kBlank = 4260;  // 5 x 5, all black: nothing shows

constinit kit::Chain chain{
    &shut_down_engines_gauge,
    StaticImage{.header = {.bitmap = kBlank, .x = 0, .y = 0, .image_flags = kDrawPlain}},
};
constinit auto mouse_areas = kit::tooltip(0);

}  // namespace

constinit Gauge shut_down_engines_gauge = {.version = kGaugeHeaderVersion,
                                           .name = "Shut_Down_Engines",
                                           .elements = chain.root(),
                                           .width_mm = 30,
                                           .mouse_areas = mouse_areas.areas,
                                           .callback = shutdown_callback};
