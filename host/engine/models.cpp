// The host's models, one row each. See models.h for the contract.
#include "engine/models.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "base/error.h"
#include "base/limits.h"
#include "host_numbers.h"

namespace gaugehost {
namespace {

// ---------------------------------------------------------------------------
// Engines 1 and 2, a small turbojet each, on N2 alone:
// - the starter (running while its variable is above 0) turns the engine
//   up to kStarterN2 at kStarterRate;
// - with fuel (lever above 0 and shut-off valve open) combustion takes over
//   from kLightOffN2 and the engine accelerates at kLightOffRate while the
//   starter helps;
// - from kSelfSustainingN2 the engine runs by itself: the starter is
//   switched off and N2 follows the throttle between idle and full power;
// - without fuel, or below self-sustaining speed without the starter, the
//   engine runs down.
// N1, oil pressure and the engine-driven hydraulic pump follow N2.

struct EngineTokens {
    VariableToken throttle, fuel_lever, oil_pressure, starter, shutoff_valve, n1, n2, hydraulic_pressure;
};

constexpr EngineTokens kEngines[] = {
    {token::engine1_throttle,
     token::engine1_fuel_lever,
     token::engine1_oil_pressure,
     token::engine1_starter,
     token::engine1_shutoff_valve,
     token::engine1_n1,
     token::engine1_n2,
     token::hydraulic1_pressure},
    {token::engine2_throttle,
     token::engine2_fuel_lever,
     token::engine2_oil_pressure,
     token::engine2_starter,
     token::engine2_shutoff_valve,
     token::engine2_n1,
     token::engine2_n2,
     token::hydraulic2_pressure},
};

constexpr double kStarterN2 = 25;          // percent, the starter alone
constexpr double kStarterRate = 5;         // percent per second
constexpr double kLightOffN2 = 15;         // percent
constexpr double kLightOffRate = 6;        // percent per second
constexpr double kSelfSustainingN2 = 50;   // percent
constexpr double kIdleN2 = 58;             // percent, throttle closed
constexpr double kFullN2 = 100;            // percent, throttle open
constexpr double kSpoolTime = 1.5;         // seconds, running engine's lag
constexpr double kRunDownTime = 5;         // seconds
constexpr double kStoppedN2 = 0.5;         // percent, below which it stands still
constexpr double kN1AtRest = 10;           // N2 percent where the fan starts to turn
constexpr double kOilPerN2 = 80;           // pounds per square foot per percent
constexpr double kHydraulicFull = 438462;  // pounds per square foot, 210 bar
constexpr double kHydraulicFullN2 = 40;    // percent

double finite_or(double value, double otherwise) {
    return std::isfinite(value) ? value : otherwise;
}

// First-order approach of `value` to `target` with time constant `tau`.
double approach(double value, double target, double tau, double seconds) {
    return target + (value - target) * std::exp(-seconds / tau);
}

void step_engines(VariableStore& variables, double seconds) {
    for (const EngineTokens& e : kEngines) {
        double n2 = std::max(0.0, finite_or(variables.number(e.n2), 0));
        const bool starter = variables.number(e.starter) > 0;
        const bool fuel = variables.number(e.fuel_lever) > 0 && variables.number(e.shutoff_valve) != 0 &&
                          !std::isnan(variables.number(e.shutoff_valve));
        const double throttle = std::clamp(finite_or(variables.number(e.throttle), 0), 0.0, 1.0);

        if (fuel && n2 >= kSelfSustainingN2) {
            n2 = approach(n2, kIdleN2 + (kFullN2 - kIdleN2) * throttle, kSpoolTime, seconds);
        } else if (starter && fuel && n2 >= kLightOffN2) {
            n2 = std::min(kSelfSustainingN2, n2 + kLightOffRate * seconds);
        } else if (starter && n2 < kStarterN2) {
            n2 = std::min(kStarterN2, n2 + kStarterRate * seconds);
        } else {
            const double floor = starter ? kStarterN2 : 0;
            n2 = approach(n2, floor, kRunDownTime, seconds);
            if (!starter && n2 < kStoppedN2) n2 = 0;
        }
        // Running by itself: the starter cuts out.
        if (starter && fuel && n2 >= kSelfSustainingN2) variables.set(e.starter, 0);

        variables.set(e.n2, n2);
        variables.set(e.n1, std::max(0.0, (n2 - kN1AtRest) * 100 / (100 - kN1AtRest)));
        variables.set(e.oil_pressure, n2 * kOilPerN2);
        variables.set(e.hydraulic_pressure, kHydraulicFull * std::min(1.0, n2 / kHydraulicFullN2));
    }
}

// ---------------------------------------------------------------------------
// Electrics: each generator gives kGeneratorVolts while its switch is on
// and its engine runs by itself; the battery, while its switch is on,
// gives kBatteryVolts, sagging by kStarterSag while a starter draws on it
// with no generator on line, and charging at the generators' voltage
// otherwise. The bus (759, and the voltmeter's 753) carries the highest.

constexpr double kGeneratorVolts = 28.5;
constexpr double kBatteryVolts = 24;
constexpr double kStarterSag = 3;

void step_electrics(VariableStore& variables, double) {
    auto on = [&](VariableToken token) {
        const double v = variables.number(token);
        return v != 0 && !std::isnan(v);
    };
    auto generator = [&](VariableToken sw, VariableToken n2) {
        return on(sw) && finite_or(variables.number(n2), 0) >= kSelfSustainingN2 ? kGeneratorVolts : 0.0;
    };
    const double generator1 = generator(token::engine1_generator_switch, token::engine1_n2);
    const double generator2 = generator(token::engine2_generator_switch, token::engine2_n2);
    const double charging = std::max(generator1, generator2);
    const bool cranking = variables.number(token::engine1_starter) > 0 || variables.number(token::engine2_starter) > 0;
    double battery = 0;
    if (on(token::battery_switch)) battery = charging > 0 ? charging : kBatteryVolts - (cranking ? kStarterSag : 0);
    const double bus = std::max(battery, charging);
    variables.set(token::engine1_generator_voltage, generator1);
    variables.set(token::engine2_generator_voltage, generator2);
    variables.set(token::battery_voltage, battery);
    variables.set(token::start_bus_voltage, bus);
    variables.set(token::bus_voltage, bus);
}

// ---------------------------------------------------------------------------
// Gear and flaps: each gear leg (0 up ... 16383 down) travels toward the
// gear lever (down while above 0) in kGearTravelTime; the flaps follow
// their handle at a steady rate, a full travel in kFlapsTravelTime.

constexpr double kFullExtension = 16383;
constexpr double kGearTravelTime = 6;   // seconds, up to down
constexpr double kFlapsTravelTime = 8;  // seconds, up to full

// `value` moved toward `target` by at most `rate` x `seconds`; a value that
// is no number starts from the target's far end.
double travel(double value, double target, double rate, double seconds) {
    if (!std::isfinite(value)) value = target > 0 ? 0 : kFullExtension;
    const double most = rate * seconds;
    // Within a step (give or take rounding over the steps): there.
    if (std::abs(target - value) <= most * (1 + 1e-9)) return target;
    return value + (target > value ? most : -most);
}

void step_gear(VariableStore& variables, double seconds) {
    const double lever = variables.number(token::gear_handle);
    const double target = lever > 0 ? kFullExtension : 0;
    for (VariableToken leg : {token::nose_gear, token::left_gear, token::right_gear})
        variables.set(leg, travel(variables.number(leg), target, kFullExtension / kGearTravelTime, seconds));
}

void step_flaps(VariableStore& variables, double seconds) {
    const double target = std::clamp(finite_or(variables.number(token::flaps_handle), 0), 0.0, kFullExtension);
    variables.set(token::flaps_position,
                  travel(variables.number(token::flaps_position), target, kFullExtension / kFlapsTravelTime, seconds));
}

constexpr HostModel kModels[] = {
    {"engines", step_engines},
    {"electrics", step_electrics},
    {"gear", step_gear},
    {"flaps", step_flaps},
};

}  // namespace

std::span<const HostModel> host_models() {
    return kModels;
}

std::vector<const HostModel*> choose_models(const std::optional<std::vector<std::string>>& names) {
    std::vector<const HostModel*> chosen;
    if (names)
        for (const std::string& name : *names)
            if (std::none_of(
                    std::begin(kModels), std::end(kModels), [&](const HostModel& m) { return name == m.name; })) {
                std::string known;
                for (const HostModel& m : kModels) known += (known.empty() ? "" : ", ") + std::string(m.name);
                throw HostError("no host model '" + name + "' (" + known + ")");
            }
    for (const HostModel& model : kModels)
        if (!names || std::find(names->begin(), names->end(), model.name) != names->end()) chosen.push_back(&model);
    return chosen;
}

void advance_host_time(VariableStore& variables, double seconds, const std::vector<const HostModel*>& models) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > limits::kAdvanceSeconds)
        throw HostError("host time can advance by 0 to " + std::to_string(int(limits::kAdvanceSeconds)) +
                        " seconds, not " + std::to_string(seconds));
    const double count = std::ceil(seconds / limits::kModelStep);
    for (double i = 0; i < count; ++i) {
        const double step = seconds / count;
        for (const HostModel* model : models) model->step(variables, step);
        variables.set(token::simulation_time, finite_or(variables.number(token::simulation_time), 0) + step);
    }
    // The models keep to the simulation time; the time of day runs beside it.
    constexpr double kDay = 86400;
    const double time_of_day = finite_or(variables.number(token::time_of_day), 0);
    variables.set(token::time_of_day, std::fmod(std::fmod(time_of_day + seconds, kDay) + kDay, kDay));
}

}  // namespace gaugehost
