// `gaugehost serve`: a panel served to browsers, live. The session runs on
// the calling thread at the panel rate in real time; the network (HTTP and
// a WebSocket per page) on a thread of its own (network.h). Pages draw the
// panel themselves from the modules' bitmaps and the elements' drawn
// values (feed.h), and their presses, drags and window buttons come back
// as actions, applied on the session's thread as a flight's steps are.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draw/lighting.h"
#include "engine/host.h"
#include "serve/network.h"
#include "session/live_source.h"

namespace gaugehost {

class Session;

namespace serve {

// Something that feeds a served panel frame by frame beside the pages (a
// live simulator's variables), polled on the session's thread before each
// frame runs; it may apply actions and set variables.
class FrameInput {
public:
    virtual ~FrameInput() = default;
    virtual void poll(Session& session, size_t frame, double time) = 0;
};

struct ServeOptions {
    std::string panel;
    std::string state;   // a state file set before the gauges are installed
    std::string flight;  // a flight played in real time on the panel
    std::string address = "127.0.0.1";
    uint16_t port = 8018;  // 0: any free port
    std::string token;     // empty: a new random one
    std::optional<LightingMode> lighting;
    std::string trace;   // JSON lines, one a frame; "-" the standard output
    std::string record;  // the session as a flight that replays it
    bool strict = false;
    bool stats = false;  // frame times, bytes to pages and CPU use at the end
    std::optional<double> quit_after;
    // The host's options (its models, a key-event observer) and the
    // sources polled each frame, for whoever wires a live simulator in.
    HostOptions host;
    std::vector<std::unique_ptr<FrameInput>> inputs;
    // A live simulator (listening already): it computes the aircraft, its
    // clock is host time, and the pages show "no data" while it sends none.
    std::shared_ptr<LiveSource> live;
    // For a program that runs the server itself: told the port once it
    // listens, and stopped when the flag is set.
    std::function<void(uint16_t port)> on_listening;
    const std::atomic<bool>* stop = nullptr;
    // What a page may send and fall behind by (network.h).
    NetworkLimits limits;
};

// The panel rate, frames a second.
inline constexpr double kServeRate = 18;

// Serves until SIGINT or SIGTERM (or --quit-after); prints where on `out`
// once listening. Returns the exit status (1 when a flight's check
// failed); throws HostError for bad input.
int serve_panel(ServeOptions& options, std::ostream& out, std::ostream& err);

// A token of 128 random bits in hex.
std::string new_token();

}  // namespace serve
}  // namespace gaugehost
