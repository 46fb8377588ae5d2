/*
 * Reads a script of timed joystick inputs from the file an environment variable names, and drives
 * SDL's virtual joystick with it. from_environment parses and checks every line up front, then
 * sorts the steps by time. attach must run once the joystick subsystem is up and before play. Each
 * play call moves a cursor (next_) forward through the sorted steps as real time passes. The
 * destructor closes the opened joystick and then detaches the virtual device, each only if attach
 * got that far.
 */
#include "view/fake_joystick.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "view/sdl.h"

namespace gaugehost::view {

std::unique_ptr<FakeJoystick> FakeJoystick::from_environment() {
    const char* path = std::getenv(kFakeJoystickVariable);
    // With no variable, or an empty one, there is no fake joystick: the caller gets null.
    if (!path || !*path) return nullptr;
    std::unique_ptr<FakeJoystick> fake(new FakeJoystick);
    std::istringstream text(read_text_file(path));
    std::string line;
    // Numbering counts blank and comment lines too, so an error names the line as it stands in the
    // file.
    for (int number = 1; std::getline(text, line); ++number) {
        // Everything from the first '#' on is dropped, so a line may end in a comment.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (trim(line).empty()) continue;
        std::istringstream words(line);
        std::string at, what, index, value;
        // A line of fewer than four words leaves value empty, which the check below rejects. Words
        // past the fourth are ignored.
        words >> at >> what >> index >> value;
        auto fail = [&](const std::string& why) {
            throw HostError(std::string(kFakeJoystickVariable) + "=" + path + ":" + std::to_string(number) + ": " +
                            why);
        };
        const auto seconds = parse_number(at);
        const auto n = parse_number(index);
        // !(*seconds >= 0) rejects NaN as well as negative times. The same index range, 0 to 15,
        // is accepted for every kind of input.
        if (!seconds || !(*seconds >= 0) || !n || *n < 0 || *n > 15 || value.empty())
            fail("expected SECONDS button|axis|hat INDEX VALUE");
        Step step{*seconds, Step::What::Button, int(*n), 0};
        if (what == "button") {
            // Only the exact words "1" and "0" are accepted. -1 marks any other word for the error
            // below.
            step.value = value == "1" ? 1 : value == "0" ? 0 : -1;
            if (step.value < 0) fail("a button is 1 (down) or 0 (up)");
        } else if (what == "axis") {
            const auto v = parse_number(value);
            if (!v || *v < -32768 || *v > 32767) fail("an axis is -32768 to 32767");
            step.what = Step::What::Axis;
            step.value = int(*v);
        } else if (what == "hat") {
            step.what = Step::What::Hat;
            // -1 marks an unknown word, since every SDL hat value is 0 or above.
            step.value = value == "up"       ? SDL_HAT_UP
                         : value == "right"  ? SDL_HAT_RIGHT
                         : value == "down"   ? SDL_HAT_DOWN
                         : value == "left"   ? SDL_HAT_LEFT
                         : value == "centre" ? SDL_HAT_CENTERED
                                             : -1;
            if (step.value < 0) fail("a hat is up, right, down, left or centre");
        } else {
            fail("expected button, axis or hat");
        }
        fake->steps_.push_back(step);
    }
    // Sorting by time lets play walk forward with one cursor. The sort is stable, so steps at the
    // same second keep their file order: "2 button 3 1" then "2 button 3 0" stay a press, then a
    // release.
    std::stable_sort(
        fake->steps_.begin(), fake->steps_.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    return fake;
}

FakeJoystick::~FakeJoystick() {
    // The joystick handle is closed before its virtual device is detached. The guards skip
    // whatever attach never reached.
    if (joystick_) sdl().SDL_JoystickClose(joystick_);
    if (device_ >= 0) sdl().SDL_JoystickDetachVirtual(device_);
}

void FakeJoystick::attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 16;
    desc.nhats = 1;
    desc.name = kFakeJoystickName;
    // A negative index is SDL's failure. It stays in device_, so the destructor detaches nothing.
    device_ = sdl().SDL_JoystickAttachVirtualEx(&desc);
    if (device_ < 0) throw HostError(std::string("the fake joystick cannot be attached (") + sdl_error() + ")");
    // If opening fails here, the device is already attached, and the destructor detaches it.
    joystick_ = sdl().SDL_JoystickOpen(device_);
    if (!joystick_) throw HostError(std::string("the fake joystick cannot be opened (") + sdl_error() + ")");
}

void FakeJoystick::play(double seconds) {
    // SDL reports a state it sees change between two looks: a button
    // pressed and released before it looks again would be lost, so each
    // input changes once a call at most, the rest waiting for the next.
    std::vector<std::pair<Step::What, int>> moved;
    // Steps due by `seconds` are applied in file-and-time order. next_ only moves forward, so each
    // step is applied in at most one call.
    for (; next_ < steps_.size() && steps_[next_].at <= seconds; ++next_) {
        const Step& s = steps_[next_];
        // A second change to an input already moved in this call stops the walk at that step.
        // next_ still points at it, so it and every later step wait for the next call. Example:
        // button 3 down at 1.00 s and up at 1.01 s, with a call at 1.02 s. The press is set in
        // this call; the release waits.
        if (std::find(moved.begin(), moved.end(), std::pair{s.what, s.index}) != moved.end()) return;
        moved.emplace_back(s.what, s.index);
        switch (s.what) {
            // Values were range-checked when parsed, so these narrowing casts keep them: a button
            // is 0 or 1, an axis fits Sint16, and a hat is an SDL hat value.
            case Step::What::Button: sdl().SDL_JoystickSetVirtualButton(joystick_, s.index, Uint8(s.value)); break;
            case Step::What::Axis: sdl().SDL_JoystickSetVirtualAxis(joystick_, s.index, Sint16(s.value)); break;
            case Step::What::Hat: sdl().SDL_JoystickSetVirtualHat(joystick_, s.index, Uint8(s.value)); break;
        }
    }
}

}  // namespace gaugehost::view
