// A joystick that is not there, for tests and demonstrations: SDL's
// virtual joystick ("gaugehost fake joystick", 16 buttons, 6 axes, a hat),
// moved by a script of timed inputs whose file the environment variable
// GAUGEHOST_FAKE_JOYSTICK names. The view's bindings then see it as any
// joystick. Lines: "SECONDS button N 1|0", "SECONDS axis N -32768..32767",
// "SECONDS hat N up|right|down|left|centre"; seconds of real time from the
// first panel frame; "#" comments.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace gaugehost::view {

inline constexpr const char* kFakeJoystickVariable = "GAUGEHOST_FAKE_JOYSTICK";
inline constexpr const char* kFakeJoystickName = "gaugehost fake joystick";

class FakeJoystick {
public:
    // None unless the variable names a script; throws HostError naming the
    // script's line on a bad one.
    static std::unique_ptr<FakeJoystick> from_environment();
    ~FakeJoystick();
    FakeJoystick(const FakeJoystick&) = delete;
    FakeJoystick& operator=(const FakeJoystick&) = delete;

    // Plugs it in (the joystick subsystem running).
    void attach();
    // Moves it as the script says up to `seconds`, once each input: SDL
    // sees each change before the next call.
    void play(double seconds);

private:
    FakeJoystick() = default;
    struct Step {
        double at;
        enum class What { Button, Axis, Hat } what;
        int index;
        int value;
    };
    std::vector<Step> steps_;
    size_t next_ = 0;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace gaugehost::view
