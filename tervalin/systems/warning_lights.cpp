// The single warning lamps: "Fire_Light", "Yellow_Failure_Light",
// "Red_Failure_Light", "Discharge_Valve_Light" and "10000ft_Light", one
// row per gauge in gauge-table order; WarningLight<I> builds row I's
// records. Each is the unlit lamp under a two-image icon (unlit, lit)
// whose value is 0 or 1.
//
// The master lamps repeat the annunciator panel's flags as it last drew
// them; the altitude alert samples the altitude on the host's clock and
// flashes once it has seen a descent through 10000 feet, until clicked.
#include <cmath>
#include <cstddef>

#include "core/engine_index.h"
#include "core/gauges.h"
#include "host_numbers.h"
#include "records.h"
#include "services.h"
#include "systems/elec_annunciator.h"

namespace {

using namespace tervalin;

// ---------------------------------------------------------------------------
// Discharge valve and master lamps

constexpr double kDischargeN1 = 80;  // percent

double discharge_valve_value(Element* element) {
    return element_as<Icon>(element)->variable.value < kDischargeN1 ? 1.0 : 0.0;
}

double any_lamp(int32_t first, int32_t end) {
    for (int32_t lamp = first; lamp < end; ++lamp)
        if (annunciator_lamp[lamp] != 0) return 1.0;
    return 0.0;
}

double master_caution_value(Element*) {
    return any_lamp(0, kFirstWarningLamp);
}

double master_warning_value(Element*) {
    return any_lamp(kFirstWarningLamp, kAnnunciatorLampCount);
}

// ---------------------------------------------------------------------------
// Altitude alert

constexpr double kAlertAltitude = 10000;  // feet
constexpr double kSampleInterval = 0.5;   // seconds
constexpr double kFlashAfter = 0.4;       // seconds after a sample

double alert_on = 0;
int32_t alert_reset = 0;
double alert_sample_time = 0;
double alert_sample_altitude = 0;
double alert_reference_altitude = 0;

// Latches on the first sample below 10000 feet after one above; while
// latched the lamp is lit only between 0.4 and 0.5 s after each sample.
// Below 10000 feet with the alert clear the reference stays put, so only
// a climb above 10000 feet re-arms it. A time that is no finite number is
// passed over: taken as the last sample's, it would stop the sampling for
// good.
double altitude_alert_value(Element* element) {
    const double t = lookup(token::simulation_time).value;
    if (std::isfinite(t) && t - alert_sample_time > kSampleInterval) {
        const double a = element_as<Icon>(element)->variable.value;
        alert_sample_time = t;
        alert_sample_altitude = a;
        if (a < kAlertAltitude && alert_reference_altitude > kAlertAltitude) {
            alert_on = 1.0;
            alert_reference_altitude = a;
        }
        if (alert_on == 1.0 && a < kAlertAltitude) alert_reference_altitude = a;
        if (a > kAlertAltitude) alert_reference_altitude = a;
    }
    if (alert_reset != 0) {
        alert_reset = 0;
        alert_on = 0;
    }
    return alert_on == 1.0 && t - alert_sample_time > kFlashAfter ? 1.0 : 0.0;
}

// Cleared at the next update.
int32_t altitude_alert_click(ClickRecord*, uint32_t) {
    alert_reset = 1;
    return 0;
}

// A panel loaded in flight takes the present altitude as its reference,
// so it does not alert below 10000 feet.
void altitude_alert_callback(Gauge*, int32_t service, uintptr_t) {
    if (service != kServiceInstall) return;
    alert_reference_altitude = lookup(token::indicated_altitude).value;
    // The next sample counts from now; a time that is no finite number
    // leaves the last sample's time, so the sampling goes on.
    if (const double t = lookup(token::simulation_time).value; std::isfinite(t)) alert_sample_time = t;
    alert_on = 0;
    alert_reset = 0;
}

// ---------------------------------------------------------------------------
// The family

FailureBinding no_power_failures[] = {
    {.key = failure::electrical, .action = kFailureActionZero},
    {},
};
FailureBinding discharge_failures[] = {
    {.key = failure::listed_two, .action = kFailureActionNone},
    {.key = failure::avionics, .action = kFailureActionZero},
    {.key = failure::electrical, .action = kFailureActionZero},
    {},
};

constexpr VariableToken kFireIndication = 887;
constexpr uint32_t kHelpFailure = 43562;  // 0xAA2A

struct WarningLightRow {
    Gauge* gauge;
    const char* name;
    uint32_t width_mm;
    uint32_t unlit;  // the lit image is the next bitmap
    FailureBinding* failures;
    VariableToken token;  // the icon's variable, or none
    ValueCallback value;  // none: the variable itself
    uint32_t help;        // none: 0
    GaugeCallback callback;
    MouseCallback click;  // over the whole lamp, or none
};

constexpr WarningLightRow warning_lights[] = {
    {.gauge = &fire_light_gauge,
     .name = "Fire_Light",
     .width_mm = 40,
     .unlit = 200,  // 39 x 39, red FEU
     .failures = no_power_failures,
     .token = kFireIndication,
     .value = nullptr,
     .help = 0,
     .callback = engine_gauge_callback,
     .click = nullptr},
    {.gauge = &yellow_failure_light_gauge,
     .name = "Yellow_Failure_Light",
     .width_mm = 40,
     .unlit = 3460,  // 39 x 39, amber PANNE
     .failures = no_power_failures,
     .token = 0,
     .value = master_caution_value,
     .help = kHelpFailure,
     .callback = nullptr,
     .click = nullptr},
    {.gauge = &red_failure_light_gauge,
     .name = "Red_Failure_Light",
     .width_mm = 40,
     .unlit = 3470,  // 39 x 39, red PANNE
     .failures = no_power_failures,
     .token = 0,
     .value = master_warning_value,
     .help = kHelpFailure,
     .callback = nullptr,
     .click = nullptr},
    {.gauge = &discharge_valve_light_gauge,
     .name = "Discharge_Valve_Light",
     .width_mm = 20,
     .unlit = 3420,  // 20 x 20, round green-yellow
     .failures = discharge_failures,
     .token = token::engine1_n1,
     .value = discharge_valve_value,
     .help = 0,
     .callback = engine_gauge_callback,
     .click = nullptr},
    {.gauge = &light_10000ft_gauge,
     .name = "10000ft_Light",
     .width_mm = 40,
     .unlit = 3450,  // 40 x 40, amber 10 000 PIEDS
     .failures = no_power_failures,
     .token = token::indicated_altitude,
     .value = altitude_alert_value,
     .help = 0,
     .callback = altitude_alert_callback,
     .click = altitude_alert_click},
};

constexpr kit::Box kAlertClickBox = {0, 0, 40, 40};

template <size_t I>
struct WarningLight {
    static constexpr const WarningLightRow& row = warning_lights[I];

    // Unlit lamp, lamp icon.
    static constinit inline kit::Chain chain{
        row.gauge,
        StaticImage{.header = {.bitmap = row.unlit, .x = 0, .y = 0, .image_flags = kDrawPlain}},
        Icon{.header = {.bitmap = row.unlit, .x = 0, .y = 0, .failures = row.failures, .image_flags = kDrawLamp},
             .variable = {.token = row.token},
             .scale = 1,
             .image_count = 2,
             .callback = row.value},
    };

    static constexpr auto areas() {
        if constexpr (row.click != nullptr)
            return kit::one_group(row.help, kit::child(kAlertClickBox, kCursorDown, kClickLeftRepeat, row.click));
        else
            return kit::tooltip(row.help);
    }
    static constinit inline auto mouse_areas = areas();

    static constexpr Gauge gauge() {
        return {.version = kGaugeHeaderVersion,
                .name = row.name,
                .elements = chain.root(),
                .width_mm = row.width_mm,
                .mouse_areas = mouse_areas.areas,
                .callback = row.callback};
    }
};

}  // namespace

constinit Gauge fire_light_gauge = WarningLight<0>::gauge();
constinit Gauge yellow_failure_light_gauge = WarningLight<1>::gauge();
constinit Gauge red_failure_light_gauge = WarningLight<2>::gauge();
constinit Gauge discharge_valve_light_gauge = WarningLight<3>::gauge();
constinit Gauge light_10000ft_gauge = WarningLight<4>::gauge();
