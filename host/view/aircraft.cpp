#include "view/aircraft.h"

#include <algorithm>
#include <cmath>

#include "host_numbers.h"

namespace gaugehost::view {
namespace {

// Variables only the aircraft writes, beside the shared ones.
constexpr VariableToken kHudHeading = 81;      // degrees
constexpr VariableToken kCompassHeading = 83;  // degrees, magnetic
constexpr VariableToken kRadarHeight = 614;    // metres above the ground
constexpr VariableToken kMarkerPitch = 793;    // the head-up display's attitude pair
constexpr VariableToken kMarkerBank = 794;

// A small jet, tuned to hold the example cruise (320 knots at 87 % N1,
// 2.5 degrees nose up) and to reach about 370 knots at full power.
constexpr double kThrust = 12;            // knots a second at 100 % N1, as N1 squared
constexpr double kDrag = 8.82e-5;         // knots a second per knot squared, clean
constexpr double kGearDrag = 0.4;         // added to the clean drag, gear down
constexpr double kFlapDrag = 0.8;         // flaps fully out
constexpr double kGravity = 19.06;        // knots a second, 1 g
constexpr double kCruiseAirspeed = 320;   // knots: the lift's reference
constexpr double kCruiseIncidence = 3.5;  // degrees of incidence there, 1 g
constexpr double kWingSetting = 1;        // degrees: flight path = pitch + this - incidence
constexpr double kFlapIncidence = 3;      // degrees less incidence, flaps fully out
constexpr double kMaximumIncidence = 20;  // degrees
constexpr double kPitchRate = 5;          // degrees a second, a held key
constexpr double kRollRate = 25;          // degrees a second
constexpr double kLevelRate = 20;         // degrees a second, wings levelling
constexpr double kMaximumPitch = 40, kMaximumBank = 70;
constexpr double kThrottleRate = 0.4;     // of the travel a second
constexpr double kRollingFriction = 1.5;  // knots a second on the ground
constexpr double kFeetPerMinutePerKnot = 101.27;
constexpr double kTurnRate = 1091;  // degrees a second x knots, per tan(bank)
constexpr double kFlapsFull = 16383, kGearDown = 16383;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kFullTravel = 16384;        // a lever event's value at full travel
constexpr double kVerticalSpeedUnits = 256;  // token 65: 1/256 m/s
constexpr double kLoadUnits = 624;           // token 351: 1/624 g
constexpr double kMachUnits = 20480;         // token 64: Mach x 20480

double finite_or(double v, double otherwise) {
    return std::isfinite(v) ? v : otherwise;
}

double radians(double degrees) {
    return degrees * M_PI / 180;
}

double wrap_heading(double h) {
    h = std::fmod(h, 360);
    return h < 0 ? h + 360 : h;
}

// The speed of sound in knots at an altitude (the standard atmosphere).
double sound_speed(double feet) {
    const double kelvin = std::max(216.65, 288.15 - 0.0019812 * feet);
    return 661.47 * std::sqrt(kelvin / 288.15);
}

}  // namespace

void BuiltInAircraft::started(Session& session) {
    const VariableStore& v = session.host().variables();
    state_.airspeed = std::max(0.0, finite_or(v.number(token::indicated_airspeed), 0));
    state_.altitude = std::max(0.0, finite_or(v.number(token::indicated_altitude), 0));
    state_.pitch = std::clamp(finite_or(v.number(token::pitch), 0), -kMaximumPitch, kMaximumPitch);
    state_.bank = std::clamp(finite_or(v.number(token::bank), 0), -kMaximumBank, kMaximumBank);
    state_.heading = wrap_heading(finite_or(v.number(token::heading), 0));
    state_.throttle = std::clamp(finite_or(v.number(token::engine1_throttle), 0), 0.0, 1.0);
    // The compass and the head-up display keep their offsets from the
    // heading the state gave them.
    magnetic_offset_ = finite_or(v.number(kCompassHeading), state_.heading) - state_.heading;
    hud_heading_offset_ = finite_or(v.number(kHudHeading), state_.heading) - state_.heading;
    started_ = true;
}

void BuiltInAircraft::before_frame(const Session& session, const FrameTime& time, std::vector<Action>& actions) {
    if (!started_) return;
    const VariableStore& v = session.host().variables();
    const double dt = time.seconds;
    State& s = state_;
    auto held = [&](Control c) { return held_[size_t(c)]; };
    auto send = [&](KeyEvent event, uint32_t value) {
        Action a;
        a.kind = Action::Event;
        a.event = event;
        a.event_value = value;
        actions.push_back(a);
    };

    // Levers: key events, as the simulator's keys send them.
    const double throttle = s.throttle;
    const double flap_handle = finite_or(v.number(token::flaps_handle), 0);
    for (Command c : commands_) {
        switch (c) {
            case Command::ThrottleCut: s.throttle = 0; break;
            case Command::ThrottleFull: s.throttle = 1; break;
            case Command::GearToggle:
                send(v.number(token::gear_handle) > 0 ? event::gear_up : event::gear_down, 0);
                break;
            case Command::FlapsUp:
                for (int i = flap_handle > 12000 ? 2 : flap_handle > 4000 ? 1 : 0; i > 0; --i)
                    send(event::flaps_step_up, 0);
                break;
            case Command::FlapsDown:
                for (int i = flap_handle > 12000 ? 0 : flap_handle > 4000 ? 1 : 2; i > 0; --i)
                    send(event::flaps_step_down, 0);
                break;
            case Command::FlapsUpStep: send(event::flaps_step_up, 0); break;
            case Command::FlapsDownStep: send(event::flaps_step_down, 0); break;
            case Command::LevelWings: s.bank = 0; break;
        }
    }
    commands_.clear();
    if (held(Control::ThrottleUp)) s.throttle = std::min(1.0, s.throttle + kThrottleRate * dt);
    if (held(Control::ThrottleDown)) s.throttle = std::max(0.0, s.throttle - kThrottleRate * dt);
    if (s.throttle != throttle) {
        const auto value = uint32_t(std::lround(s.throttle * kFullTravel));
        send(event::engine1_throttle_set, value);
        send(event::engine2_throttle_set, value);
    }
    if (held(Control::TrimNoseDown)) send(event::elevator_trim_down, 0);
    if (held(Control::TrimNoseUp)) send(event::elevator_trim_up, 0);

    // Attitude: the held keys turn the aircraft; it keeps the attitude it
    // is left in.
    const bool on_ground = s.altitude <= 0;
    if (held(Control::NoseUp)) s.pitch += kPitchRate * dt;
    if (held(Control::NoseDown)) s.pitch -= kPitchRate * dt;
    if (held(Control::BankLeft)) s.bank += kRollRate * dt;
    if (held(Control::BankRight)) s.bank -= kRollRate * dt;
    if (on_ground) s.bank -= std::clamp(s.bank, -kLevelRate * dt, kLevelRate * dt);
    s.pitch = std::clamp(s.pitch, on_ground ? 0.0 : -kMaximumPitch, kMaximumPitch);
    s.bank = std::clamp(s.bank, -kMaximumBank, kMaximumBank);

    // Speed: thrust from the engines' N1, drag, and the climb's share of
    // gravity.
    const double n1 = (finite_or(v.number(token::engine1_n1), 0) + finite_or(v.number(token::engine2_n1), 0)) / 200;
    const double flaps = std::clamp(finite_or(v.number(token::flaps_position), 0) / kFlapsFull, 0.0, 1.0);
    const double gear =
        std::clamp((finite_or(v.number(token::nose_gear), 0) + finite_or(v.number(token::left_gear), 0) +
                    finite_or(v.number(token::right_gear), 0)) /
                       (3 * kGearDown),
                   0.0,
                   1.0);
    const double load = 1 / std::cos(radians(s.bank));
    const double incidence = std::clamp(
        kCruiseIncidence * std::pow(kCruiseAirspeed / std::max(s.airspeed, 60.0), 2) * load - kFlapIncidence * flaps,
        -5.0,
        kMaximumIncidence);
    double path = s.pitch + kWingSetting - incidence;  // degrees
    if (on_ground) path = std::max(path, 0.0);
    const double drag = kDrag * s.airspeed * s.airspeed * (1 + kGearDrag * gear + kFlapDrag * flaps);
    double acceleration = kThrust * n1 * n1 - drag - kGravity * std::sin(radians(path));
    if (on_ground && s.airspeed > 0) acceleration -= kRollingFriction;
    s.airspeed = std::max(0.0, s.airspeed + acceleration * dt);

    // Height and heading.
    const double true_airspeed = s.airspeed * (1 + 0.02 * s.altitude / 1000);
    s.vertical_speed = true_airspeed * kFeetPerMinutePerKnot * std::sin(radians(path));
    s.altitude = std::max(0.0, s.altitude + s.vertical_speed / 60 * dt);
    if (s.altitude <= 0) s.vertical_speed = std::max(0.0, s.vertical_speed);
    if (!on_ground)
        s.heading =
            wrap_heading(s.heading - kTurnRate * std::tan(radians(s.bank)) / std::max(true_airspeed, 100.0) * dt);

    // What the panel reads, set where it moved.
    const std::pair<int32_t, double> now[] = {
        {token::indicated_airspeed, s.airspeed},
        {token::mach, true_airspeed / sound_speed(s.altitude) * kMachUnits},
        {token::vertical_speed, s.vertical_speed / 60 * kMetresPerFoot * kVerticalSpeedUnits},
        {token::indicated_altitude, s.altitude},
        {kRadarHeight, s.altitude * kMetresPerFoot},
        {token::pitch, s.pitch},
        {token::bank, s.bank},
        {kMarkerPitch, s.pitch},
        {kMarkerBank, s.bank},
        {token::heading, s.heading},
        {kCompassHeading, wrap_heading(s.heading + magnetic_offset_)},
        {kHudHeading, wrap_heading(s.heading + hud_heading_offset_)},
        {token::normal_acceleration, (on_ground ? 1 : load) * kLoadUnits},
        {token::angle_of_attack, on_ground ? 0 : radians(incidence)},
    };
    Action set;
    set.kind = Action::Set;
    for (const auto& [token, value] : now) {
        const double current = v.number(token);
        // Below what any needle shows.
        if (std::isfinite(current) && std::abs(current - value) <= 1e-6 * std::max(1.0, std::abs(value))) continue;
        set.values.push_back({token, std::nullopt, value});
    }
    if (!set.values.empty()) actions.push_back(std::move(set));
}

}  // namespace gaugehost::view
