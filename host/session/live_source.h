// A live source of host variables: a simulator on the network that
// computes the aircraft while the panel runs. A front end opens its session
// with the source's host options, attaches the source to the session's
// host, and polls it once per panel frame, on the session's thread, before
// the frame runs; the source sets the variables that arrived and forwards
// the key events it takes over.
#pragma once

#include <span>
#include <string>
#include <utility>

#include "engine/host.h"

namespace gaugehost {

class LiveSource {
public:
    virtual ~LiveSource() = default;

    // `options` as a session with this source needs them: the host's own
    // models off (the simulator computes engines, gear and flaps) and the
    // key-event observer that forwards the controls to the simulator.
    virtual HostOptions host_options(HostOptions options) = 0;
    // The session's host, before its gauges start (their first events are
    // forwarded too).
    virtual void attach(Host& host) = 0;
    // Network input and output that is ready, and the newest data applied
    // to the host's variables. Never blocks.
    virtual void poll() = 0;
    // The variables the last poll set, by token, with the values set.
    virtual std::span<const std::pair<VariableToken, double>> variables() const = 0;
    // No data now: none has arrived yet, or it stopped. A front end shows a
    // small "no data" mark while this holds; the panel keeps the last values.
    virtual bool stale() const = 0;
    // One line for the end of a run: what arrived, what was refused, what
    // was written.
    virtual std::string summary() const = 0;
};

}  // namespace gaugehost
