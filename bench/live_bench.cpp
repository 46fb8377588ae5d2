// The FlightGear bridge: one packet of the shipped protocol parsed and
// applied to a host's variables, and a thousand packets a second over
// loopback UDP taken by a session thread that polls once per panel frame.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/host.h"
#include "live/flightgear.h"

namespace {

const std::string kProtocol = std::string(EXAMPLES_DIR) + "/flightgear/gaugehost.xml";

// A plausible value for each chunk, as FlightGear writes it; the clock
// (the first chunk) is put in front of the rest for each packet.
std::string packet_rest() {
    std::ifstream in(kProtocol);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::regex node("<node>([^<]*)</node>");
    std::string rest;
    bool first = true;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), node); it != std::sregex_iterator(); ++it) {
        const std::string n = (*it)[1];
        if (first) {  // the clock
            first = false;
            continue;
        }
        rest += ",";
        auto has = [&](const char* part) { return n.find(part) != std::string::npos; };
        if (n.ends_with("-flag") || n.ends_with("in-range") || has("lighting/") || has("/starter") || has("/cutoff") ||
            has("/generator") || has("battery-switch") || has("gear-down"))
            rest += "true";
        else if (has("throttle") || has("mixture") || has("elevator-trim") || has("brake-parking") ||
                 has("flight/flaps") || has("mach"))
            rest += "0.4567891";
        else if (has("setting-inhg"))
            rest += "29.92";
        else if (has("pilot-g"))
            rest += "1.2345678";
        else if (has("frequencies/selected-mhz"))
            rest += has("comm") ? "124.725" : "110.9";
        else if (has("selected-khz"))
            rest += "350";
        else if (has("id-code"))
            rest += "7421";
        else if (n.ends_with("-norm"))
            rest += "0.4567891";
        else
            rest += "12.3456789";
    }
    return rest + "\n";
}

uint16_t free_port() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    return ntohs(a.sin_port);
}

gaugehost::live::FlightGearOptions options(uint16_t port) {
    gaugehost::live::FlightGearOptions o;
    o.listen = std::to_string(port);
    o.protocol = kProtocol;
    return o;
}

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One packet as it arrived: split, each field read and checked, ordered by
// the clock, then every mapping row converted and set on the host.
void BM_flightgear_packet(benchmark::State& state) {
    std::ostringstream log;
    gaugehost::live::FlightGearBridge bridge(options(free_port()), log);
    gaugehost::Host host(bridge.host_options({}));
    bridge.attach(host);
    const std::string rest = packet_rest();
    std::string packet;
    double clock = 100;
    for (auto _ : state) {
        char digits[32];
        clock += 0.05;
        const auto end = std::to_chars(digits, digits + sizeof digits, clock).ptr;
        packet.assign(digits, end);
        packet += rest;
        bridge.take(packet, std::chrono::steady_clock::now());
        bridge.apply_taken();
        benchmark::DoNotOptimize(host.variables().slot(61));
    }
    state.counters["variables"] = double(bridge.variables().size());
    if (bridge.counts().refused) state.SkipWithError(("values refused: " + log.str()).c_str());
    state.counters["bytes"] = double(packet.size());
    if (bridge.counts().applied != size_t(state.iterations())) state.SkipWithError("packets were not applied");
}
BENCHMARK(BM_flightgear_packet);

// A thousand packets a second for two seconds from a sender thread, taken
// by this thread polling at the panel rate (18 a second): the share of a
// core it spends, and whether every packet was taken (no backlog).
void BM_flightgear_1000_per_second(benchmark::State& state) {
    std::ostringstream log;
    const uint16_t port = free_port();
    gaugehost::live::FlightGearBridge bridge(options(port), log);
    gaugehost::Host host(bridge.host_options({}));
    bridge.attach(host);
    const std::string rest = packet_rest();
    constexpr int kRate = 1000, kSeconds = 2;
    for (auto _ : state) {
        std::atomic<bool> done = false;
        std::thread sender([&] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(port);
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kRate * kSeconds; ++i) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000 / kRate));
                const std::string packet = std::to_string(1000 + i * 0.001) + rest;
                ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
            }
            ::close(fd);
            done = true;
        });
        const double cpu = thread_cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        size_t frame = 0;
        while (!done) {
            bridge.poll();
            std::this_thread::sleep_until(start + std::chrono::microseconds(++frame * 1000000 / 18));
        }
        bridge.poll();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double used = thread_cpu_seconds() - cpu;
        sender.join();
        state.SetIterationTime(wall);
        state.counters["core_percent"] = 100 * used / wall;
        state.counters["packets"] = double(bridge.counts().packets);
        state.counters["lost"] = double(kRate * kSeconds) - double(bridge.counts().packets);
    }
}
BENCHMARK(BM_flightgear_1000_per_second)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
