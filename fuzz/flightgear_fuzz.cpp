// The FlightGear bridge on arbitrary datagrams, as a network peer may send
// them: each is taken and the newest applied to a host's variables, as a
// poll does. The first byte chooses how the datagram's clock compares with
// the last one, so that ordering and restarts are reached too. Nothing may
// crash, and every value that reaches the host is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/host.h"
#include "live/flightgear.h"
#include "live/mapping.h"

namespace {

struct Bridge {
    std::ostringstream log;
    gaugehost::live::FlightGearBridge bridge;
    gaugehost::Host host;
    Bridge()
        : bridge(
              [] {
                  gaugehost::live::FlightGearOptions o;
                  o.listen = "0";
                  o.protocol = FUZZ_PROTOCOL;
                  return o;
              }(),
              log),
          host(bridge.host_options({})) {
        bridge.attach(host);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Bridge b;
    static double clock = 100;
    if (size == 0) return 0;
    // A clock going on, standing, stepping back a little or a lot.
    const double steps[] = {0.05, 0, -0.5, -10, 1000};
    clock += steps[data[0] % 5];
    std::string datagram(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 0x80) datagram = std::to_string(clock) + "," + datagram;
    b.bridge.take(datagram, std::chrono::steady_clock::now());
    b.bridge.apply_taken();
    for (const auto& [token, value] : b.bridge.variables())
        if (!std::isfinite(value)) __builtin_trap();
    b.log.str("");
    return 0;
}
