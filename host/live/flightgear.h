// The FlightGear bridge, both ways: host variables from the packets
// FlightGear's generic protocol sends over UDP, and the panel's controls
// written back as property writes over FlightGear's telnet server.
//
// A front end makes one bridge, opens its session with the bridge's host
// options, attaches it to the session's host and polls it once per panel
// frame on the session's thread, before the frame runs. All network input
// and output happens inside poll() and the key-event observer, without
// blocking; no other thread touches anything.
#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "session/live_source.h"

namespace gaugehost::live {

struct FlightGearOptions {
    // Where FlightGear's packets arrive: "[HOST:]PORT", the loopback
    // address unless a host is given ("0.0.0.0:5500" for every interface).
    std::string listen;
    // FlightGear's telnet server ("HOST:PORT", or a PORT on the loopback
    // address); none: the panel's controls stay on the host.
    std::optional<std::string> telnet;
    // The generic-protocol file FlightGear sends with.
    std::string protocol;
    // No good packet for this long: the data has stopped.
    double stale_after = 1.0;
    // A refused or dropped telnet connection is tried again after this.
    double retry_after = 1.0;
};

// The shipped protocol file: beside the build's modules (the build copies
// examples/flightgear/gaugehost.xml there) or in share/gaugehost/flightgear
// of an installed gaugehost; null when not found.
std::optional<std::string> shipped_protocol_file();

// What a bridge counted, for a summary and for tests.
struct BridgeCounts {
    size_t packets = 0;    // datagrams received
    size_t applied = 0;    // packets whose values reached the host
    size_t late = 0;       // older than one already taken (late, reordered)
    size_t malformed = 0;  // truncated, or another number of fields
    size_t oversized = 0;  // longer than the protocol's longest packet
    size_t refused = 0;    // field values refused (not numbers, out of range)
    size_t restarts = 0;   // FlightGear's clock went back: a new run
    size_t forwarded = 0;  // key events written to FlightGear
    size_t writes = 0;     // `set` lines written
    size_t writes_dropped = 0;
};

class FlightGearBridge : public LiveSource {
public:
    // Reads the protocol file and binds the UDP port; throws HostError
    // naming the option for a bad address, a port in use or a bad file.
    // Each state worth telling (data arriving, stopping, resuming, a fault
    // seen first, telnet connected or refused) is one line on `log`.
    FlightGearBridge(const FlightGearOptions& options, std::ostream& log);
    ~FlightGearBridge() override;

    HostOptions host_options(HostOptions options) override;
    void attach(Host& host) override;
    void poll() override;
    std::span<const std::pair<VariableToken, double>> variables() const override;
    bool stale() const override;
    std::string summary() const override;

    // Seconds since the last good packet (infinite before the first).
    double seconds_without_data() const;
    // The address and port packets are taken on.
    std::string listening() const;
    BridgeCounts counts() const;

    // One datagram as it arrived at `now`, as poll() takes each; the
    // newest packet taken is applied by the next apply_taken(). For
    // benchmarks and tests of the packet rules.
    void take(std::string_view datagram, std::chrono::steady_clock::time_point now);
    void apply_taken();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace gaugehost::live
