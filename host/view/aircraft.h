// The host's own small aircraft, for a panel that nothing else flies (no
// flight file, no live simulator): throttle, pitch, bank, gear and flaps on
// the simulator's default keys, feeding the host's variables so that the
// airspeed, altitude, attitude and vertical speed respond plausibly. It is
// the host's, standing in for the simulator's flight model; the modules
// know nothing of it and only see their variables.
//
// Its state moves in host time; what it changes reaches the host as
// actions (key events for the levers, variables set for the flight), so a
// recording of a window session holds it and replays without it.
#pragma once

#include <array>
#include <optional>

#include "view/frame_source.h"

namespace gaugehost::view {

class BuiltInAircraft : public FrameSource {
public:
    // Controls moved while their key is held.
    enum class Control { NoseDown, NoseUp, BankLeft, BankRight, ThrottleDown, ThrottleUp, TrimNoseDown, TrimNoseUp };
    static constexpr size_t kControls = 8;
    // Controls set at a keystroke.
    enum class Command {
        ThrottleCut,
        ThrottleFull,
        GearToggle,
        FlapsUp,
        FlapsUpStep,
        FlapsDownStep,
        FlapsDown,
        LevelWings
    };

    void hold(Control control, bool down) { held_[size_t(control)] = down; }
    void command(Command command) { commands_.push_back(command); }
    // Lets go of every held control (the window lost the keyboard).
    void release_all() { held_ = {}; }

    void started(Session& session) override;
    void before_frame(const Session& session, const FrameTime& time, std::vector<Action>& actions) override;

    // The flight as the aircraft has it (for tests and the status line).
    struct State {
        double airspeed = 0;        // knots, indicated
        double altitude = 0;        // feet
        double pitch = 0;           // degrees, nose up
        double bank = 0;            // degrees, left wing down
        double heading = 0;         // degrees
        double vertical_speed = 0;  // feet a minute
        double throttle = 0;        // 0 ... 1, both engines
    };
    const State& state() const { return state_; }

private:
    State state_;
    std::array<bool, kControls> held_{};
    std::vector<Command> commands_;
    double magnetic_offset_ = 0, hud_heading_offset_ = 0;
    bool started_ = false;
};

}  // namespace gaugehost::view
