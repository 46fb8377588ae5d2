// What feeds a window's panel besides its own mouse and keys: the host's
// built-in aircraft, a bindings file's hardware (a live simulator is
// ViewOptions::live, used as every front end uses one). The
// window's loop polls each source once a panel frame, on the session's
// thread, for the actions to start on that frame; a source that takes
// input on a thread of its own hands it over here.
#pragma once

#include <vector>

#include "engine/host.h"
#include "session/actions.h"
#include "session/session.h"

namespace gaugehost::view {

// The frame about to run.
struct FrameTime {
    size_t frame = 0;
    double time = 0;     // host time of the frame, seconds from the start
    double seconds = 0;  // since the last frame (0 for the first)
};

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Before the session opens: the host options it needs (the models a
    // live simulator computes itself, an observer of key events).
    virtual void configure(HostOptions&) {}
    // Whether it flies the aircraft (a flight file or a live simulator):
    // the built-in aircraft then stays still.
    virtual bool flies() const { return false; }
    // Once the gauges are placed, installed and connected.
    virtual void started(Session&) {}
    // Before each panel frame: the actions to start on it, appended in the
    // order they are to start. Gauge and window references are resolved.
    virtual void before_frame(const Session& session, const FrameTime& time, std::vector<Action>& actions) = 0;
    // After each panel frame: what happened in it.
    virtual void after_frame(const Session&, const HostActivity&) {}
};

}  // namespace gaugehost::view
