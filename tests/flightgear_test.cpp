// `gaugehost play --flightgear` beside a FlightGear of the test's own on
// 127.0.0.1: packets made from the shipped protocol file, in FlightGear's
// own formats, over UDP; a telnet server that takes the `set` lines into
// the values it sends. Every mapping row's conversion in the trace and in
// the drawn needles; a click on each forwarded control and the line it
// writes; the faults of a real network peer, each seen and told once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "cli_support.h"
#include "live/mapping.h"

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::run_gaugehost;

namespace {

// The same protocol file FlightGear is meant to load; protocol_nodes reads its node list so the
// fake's packets carry their fields in exactly the order that file declares.
const std::string kProtocol = std::string(SOURCE_DIR) + "/examples/flightgear/gaugehost.xml";

// A temporary directory per instance, named from the process id and a per-process counter so two
// Scratch objects, or two test processes, do not share one; everything in it is removed when the
// object goes.
class Scratch {
public:
    Scratch()
        : path_(fs::temp_directory_path() /
                ("flightgear_test_" + std::to_string(getpid()) + "_" + std::to_string(n_++))) {
        // Parents are created as needed, and an existing directory of the same name is reused
        // without error.
        fs::create_directories(path_);
    }
    ~Scratch() {
        // The error_code overload keeps the destructor from throwing; a failed removal is simply
        // ignored.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name, const std::string& text) const {
        // Binary mode writes the text byte for byte, and an existing file of that name is
        // overwritten; the stream is a temporary, so it is flushed and closed before the path is
        // returned.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return (path_ / name).string();
    }
    // Only builds the path and creates nothing; used for files gaugehost itself writes, such as
    // the trace.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    // Bumped by each constructor, since the pid alone would repeat within one test process.
    static inline int n_ = 0;
    fs::path path_;
};

// Parses one JSON object per line of gaugehost's trace; a missing file gives an empty vector,
// while a line that is not JSON, a blank one included, throws from json::parse and fails the test.
std::vector<json> read_trace(const std::string& path) {
    std::ifstream in(path);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Each search resumes one character past the last hit, so overlapping matches count: "aa"
    // occurs 3 times in "aaaa". Used to check that a log message appears exactly once.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The protocol file's properties, in chunk order.
std::vector<std::string> protocol_nodes() {
    // A missing file reads as empty text, giving no nodes and so packets that are a bare newline.
    std::ifstream in(kProtocol);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    std::vector<std::string> nodes;
    // The capture stops at the first '<', so a node's text must be plain; matches come in document
    // order, which is chunk order.
    const std::regex node("<node>([^<]*)</node>");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), node); it != std::sregex_iterator(); ++it)
        nodes.push_back((*it)[1]);
    return nodes;
}

// A socket on 127.0.0.1 bound to a port the system chose.
int bound_socket(int type, uint16_t& port) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    // Value-initialisation leaves sin_port zero, which asks bind for any free port; getsockname
    // then reads which one was given.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A bind failure is counted against the test without stopping it, and the descriptor is
    // returned regardless.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ADD_FAILURE() << "bind: " << std::strerror(errno);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    // getsockname filled the address in network byte order.
    port = ntohs(a.sin_port);
    return fd;
}

// A UDP port free a moment ago, for gaugehost to listen on.
uint16_t free_udp_port() {
    // Binding and closing at once leaves the kernel-chosen port unused, for gaugehost to bind and
    // the fake's sender to aim at.
    uint16_t port = 0;
    ::close(bound_socket(SOCK_DGRAM, port));
    return port;
}

// The values FlightGear would send, as the text of each property (its
// string form: numbers as FlightGear prints them, bools as words), the
// clock moving on with each packet; and a telnet property server that sets
// them. Everything on 127.0.0.1.
class FakeFlightGear {
public:
    // The protocol's nodes are read once here and fix every packet's field count; the telnet
    // socket is bound now so telnet_port() is known early, and connections are refused until
    // listen_telnet.
    explicit FakeFlightGear(std::map<std::string, std::string> values)
        : nodes_(protocol_nodes()), values_(std::move(values)) {
        telnet_fd_ = bound_socket(SOCK_STREAM, telnet_port_);
    }
    ~FakeFlightGear() {
        // Setting stop_ first lets all three loops end; they are joined before any descriptor is
        // closed, so no thread is left using a closed one, and client_fd_ is read only after serve
        // has ended.
        stop_ = true;
        for (std::thread* t : {&sender_, &server_, &script_})
            if (t->joinable()) t->join();
        for (int fd : {udp_fd_, telnet_fd_, client_fd_.load()})
            if (fd >= 0) ::close(fd);
    }

    // Packets to gaugehost's port, `hz` a second, from now on (or after
    // start_sending()).
    void send_to(uint16_t port, double hz, bool now = true) {
        // port_ and udp_fd_ must be set before any send_raw, which the script thread also calls,
        // so send_to comes before the script's sends; it is called at most once, since assigning
        // to a running sender_ would terminate the process.
        port_ = port;
        sending_ = now;
        // Left unbound; the kernel gives it a source port at the first sendto.
        udp_fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sender_ = std::thread([this, hz] {
            while (!stop_) {
                // With sending off the loop still ticks at the same rate, so the clock stands
                // still and resumes from where it stopped.
                if (sending_) {
                    {
                        std::lock_guard lock(mutex_);
                        // The clock moves before each packet is built: at 50 Hz from the starting
                        // 100 s the first packet says 100.02 and the next 100.04.
                        clock_ += 1 / hz;
                    }
                    send_raw(packet());
                }
                // The sleep ignores the time spent building and sending, so the true rate is a
                // little under hz.
                std::this_thread::sleep_for(std::chrono::duration<double>(1 / hz));
            }
        });
    }
    // Atomic, so the script thread can pause and resume the sender; it takes effect on the
    // sender's next tick.
    void sending(bool on) { sending_ = on; }
    // One datagram of exactly these bytes, with nothing added, so malformed input reaches
    // gaugehost as written; send errors are ignored.
    void send_raw(const std::string& bytes) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port_);
        ::sendto(udp_fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // The packet FlightGear sends now, with `changes` made to it.
    std::string packet(const std::map<std::string, std::string>& changes = {}) {
        // mutex_ is not recursive, so this must not be called while holding it; the sender
        // releases its lock after stepping the clock and before calling here.
        std::lock_guard lock(mutex_);
        std::string text;
        for (size_t i = 0; i < nodes_.size(); ++i) {
            if (i) text += ",";
            // A change wins over both the clock and the stored value, which is how the script
            // forges late or bad fields. A node in neither map adds an empty field, so the field
            // count always equals the node count: nodes /a and /b with only /a set to 1 give
            // "1,\n".
            if (const auto c = changes.find(nodes_[i]); c != changes.end())
                text += c->second;
            else if (nodes_[i] == "/sim/time/elapsed-sec")
                text += number(clock_);
            else if (const auto v = values_.find(nodes_[i]); v != values_.end())
                text += v->second;
        }
        // The newline ends the line; a datagram without it is what gaugehost reports as lacking
        // its line end.
        return text + "\n";
    }
    void set(const std::string& property, const std::string& value) {
        std::lock_guard lock(mutex_);
        // Takes effect from the next packet; an empty value sends an empty field.
        values_[property] = value;
    }
    double clock() {
        std::lock_guard lock(mutex_);
        return clock_;
    }
    void set_clock(double seconds) {
        std::lock_guard lock(mutex_);
        // Moving it back makes later packets carry an older elapsed time than ones already sent.
        clock_ = seconds;
    }
    // A property whose writes FlightGear takes but never reports changed.
    void ignore_writes_to(const std::string& property) {
        std::lock_guard lock(mutex_);
        // serve still records the written line; only the stored value stays as it was.
        ignored_.insert(property);
    }

    uint16_t telnet_port() const { return telnet_port_; }
    // Until this, connections are refused (the port is bound, not
    // listening).
    void listen_telnet() {
        ::listen(telnet_fd_, 4);
        // Backlog of 4; serve handles one client at a time, so later connections wait unaccepted
        // until the current one ends. Called at most once, since a second call would assign to a
        // running server_.
        server_ = std::thread([this] { serve(); });
    }
    // The connection closed by FlightGear once this many lines came.
    void drop_after(size_t lines) { drop_after_ = lines; }
    // A FlightGear too busy to read its second connection for its first
    // `seconds`.
    void stall_second_connection(double seconds) { stall_seconds_ = seconds; }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        // A copy under the lock, so callers may read it while serve appends.
        return lines_;
    }
    // Counts accepts, the second of which starts the stall.
    size_t connections() const { return connections_; }

    // Runs `steps` (seconds from now, action) on a thread of their own.
    void script(std::vector<std::pair<double, std::function<void()>>> steps) {
        // Steps may be given in any order; the stable sort keeps equal times in the order written.
        // script is called at most once, as a second call would assign to a running script_.
        std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        script_ = std::thread([this, steps = std::move(steps)] {
            const auto start = std::chrono::steady_clock::now();
            for (const auto& [at, action] : steps) {
                // Each time is counted from the thread's start, not from the previous step, so a
                // slow action does not shift later steps; a time already past runs at once.
                std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(at)));
                // Steps still pending when the fake stops are skipped, though the sleep in
                // progress is waited out first.
                if (stop_) return;
                action();
            }
        });
    }

    static std::string number(double v) {
        char text[32];
        // Ten significant digits, the form kCruise's numbers are written in: 100.02 prints as
        // "100.02", a third as "0.3333333333".
        std::snprintf(text, sizeof text, "%.10g", v);
        return text;
    }

private:
    // One loop drops, stalls, accepts and reads in that order; each pass waits at most 10 ms in
    // poll, so stop_ is seen within about that, and pending keeps a partial line between reads.
    void serve() {
        std::string pending;
        while (!stop_) {
            const int client = client_fd_;
            // Checked before polling so the drop happens even while the client is silent; clearing
            // drop_after_ afterwards makes it a single drop for the whole run.
            if (drop_after_ && client >= 0 && lines().size() >= drop_after_) {
                ::close(client);
                client_fd_ = -1;
                drop_after_ = 0;
                continue;
            }
            // While stalled nothing is read, so lines the host writes wait in the socket's buffers
            // and are recorded only once the stall ends.
            if (client >= 0 && std::chrono::steady_clock::now() < stall_until_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            // With a client, poll watches only it; without one, the listening socket, so a second
            // connection is never accepted while one is open.
            pollfd p{client >= 0 ? client : telnet_fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            if (client < 0) {
                client_fd_ = ::accept4(telnet_fd_, nullptr, nullptr, SOCK_CLOEXEC);
                // Cleared so bytes left from a dropped connection are not joined to the new
                // connection's first line.
                pending.clear();
                // Only the second accepted connection starts the stall, timed from its accept.
                if (++connections_ == 2)
                    stall_until_ = std::chrono::steady_clock::now() +
                                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(stall_seconds_));
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            // Zero means the host closed its end, negative an error; either way the client is
            // closed and serve goes back to accepting.
            if (n <= 0) {
                ::close(client);
                client_fd_ = -1;
                continue;
            }
            pending.append(buffer, size_t(n));
            // Only CRLF ends a line; bytes after the last CRLF wait in pending for the next read.
            // Every line is recorded whatever its command.
            for (size_t end; (end = pending.find("\r\n")) != std::string::npos; pending.erase(0, end + 2)) {
                const std::string line = pending.substr(0, end);
                std::lock_guard lock(mutex_);
                lines_.push_back(line);
                std::istringstream words(line);
                std::string command, property, value;
                // Splits on whitespace, so a "data" line fills only command and changes nothing.
                // The value is stored as written: after "set /controls/electric/battery-switch 1"
                // the packets send "1" where they had "false".
                words >> command >> property >> value;
                if (command == "set" && !ignored_.count(property)) values_[property] = value;
            }
        }
    }

    std::vector<std::string> nodes_;
    // Guards values_, ignored_, lines_ and clock_, shared by the test thread, the sender, the
    // server and the script.
    std::mutex mutex_;
    std::map<std::string, std::string> values_;
    std::set<std::string> ignored_;
    std::vector<std::string> lines_;
    // The first test expects token 604 above 100, which this start guarantees once packets flow.
    double clock_ = 100;
    uint16_t port_ = 0, telnet_port_ = 0;
    int udp_fd_ = -1, telnet_fd_ = -1;
    // Written only by serve; -1 means no client is connected.
    std::atomic<int> client_fd_ = -1;
    std::atomic<bool> stop_ = false, sending_ = false;
    // Set by the test thread, read and cleared by serve.
    std::atomic<size_t> drop_after_ = 0;
    double stall_seconds_ = 0;
    // Touched only by serve; the default lies in the past, so nothing stalls before the second
    // connection.
    std::chrono::steady_clock::time_point stall_until_{};
    std::atomic<size_t> connections_ = 0;
    std::thread sender_, server_, script_;
};

// A value for every property the shipped file sends, as FlightGear writes
// it, and what each host token must read for it.
const std::map<std::string, std::string> kCruise = {
    {"/sim/time/utc/day-seconds", "45296"},
    {"/velocities/airspeed-kt", "250.5"},
    {"/velocities/mach", "0.42"},
    {"/velocities/vertical-speed-fps", "-16.66666667"},
    {"/orientation/heading-magnetic-deg", "271.5"},
    {"/orientation/pitch-deg", "4.25"},
    {"/orientation/roll-deg", "-12.5"},
    {"/orientation/alpha-deg", "6.5"},
    {"/instrumentation/altimeter/indicated-altitude-ft", "12345.6"},
    {"/instrumentation/altimeter/setting-inhg", "29.92"},
    {"/accelerations/pilot-g", "1.5"},
    {"/position/altitude-agl-ft", "1000"},
    {"/instrumentation/slip-skid-ball/indicated-slip-skid", "-2"},
    {"/instrumentation/magnetic-compass/indicated-heading-deg", "268"},
    {"/instrumentation/comm[0]/frequencies/selected-mhz", "118.025"},
    {"/instrumentation/comm[1]/frequencies/selected-mhz", "136.975"},
    {"/instrumentation/nav[0]/frequencies/selected-mhz", "110.9"},
    {"/instrumentation/nav[1]/frequencies/selected-mhz", "113.45"},
    {"/instrumentation/nav[0]/heading-needle-deflection-norm", "0.5"},
    {"/instrumentation/nav[0]/gs-needle-deflection-norm", "-0.25"},
    {"/instrumentation/nav[0]/to-flag", "true"},
    {"/instrumentation/nav[0]/from-flag", "false"},
    {"/instrumentation/nav[0]/gs-in-range", "true"},
    {"/instrumentation/nav[0]/radials/selected-deg", "265"},
    {"/instrumentation/nav[0]/in-range", "true"},
    {"/instrumentation/nav[0]/signal-quality-norm", "0.75"},
    {"/instrumentation/nav[0]/radials/reciprocal-radial-deg", "300"},
    {"/instrumentation/nav[1]/heading-needle-deflection-norm", "-1.5"},
    {"/instrumentation/nav[1]/gs-needle-deflection-norm", "0.1"},
    {"/instrumentation/nav[1]/to-flag", "false"},
    {"/instrumentation/nav[1]/from-flag", "true"},
    {"/instrumentation/nav[1]/gs-in-range", "false"},
    {"/instrumentation/nav[1]/radials/selected-deg", "120"},
    {"/instrumentation/nav[1]/in-range", "false"},
    {"/instrumentation/nav[1]/signal-quality-norm", "0"},
    {"/instrumentation/nav[1]/radials/reciprocal-radial-deg", "30"},
    {"/instrumentation/dme[0]/indicated-distance-nm", "42.7"},
    {"/instrumentation/dme[0]/in-range", "true"},
    {"/instrumentation/dme[1]/indicated-distance-nm", "5.5"},
    {"/instrumentation/dme[1]/in-range", "false"},
    {"/instrumentation/adf/frequencies/selected-khz", "1025.5"},
    {"/instrumentation/adf/indicated-bearing-deg", "-45"},
    {"/instrumentation/transponder/id-code", "7421"},
    {"/autopilot/settings/heading-bug-deg", "365"},
    {"/engines/engine[0]/oil-pressure-psi", "60"},
    {"/engines/engine[1]/oil-pressure-psi", "55"},
    {"/engines/engine[0]/n1", "87.5"},
    {"/engines/engine[0]/n2", "94"},
    {"/engines/engine[0]/egt-degf", "1300"},
    {"/engines/engine[0]/fuel-flow-gph", "226.6666667"},
    {"/engines/engine[1]/n1", "86"},
    {"/engines/engine[1]/n2", "93.2"},
    {"/engines/engine[1]/egt-degf", "1280"},
    {"/engines/engine[1]/fuel-flow-gph", "220"},
    {"/controls/engines/engine[0]/throttle", "0.85"},
    {"/controls/engines/engine[0]/mixture", "1"},
    {"/controls/engines/engine[0]/starter", "false"},
    {"/controls/engines/engine[0]/cutoff", "false"},
    {"/controls/engines/engine[1]/throttle", "0.84"},
    {"/controls/engines/engine[1]/mixture", "0"},
    {"/controls/engines/engine[1]/starter", "true"},
    {"/controls/engines/engine[1]/cutoff", "true"},
    {"/controls/electric/battery-switch", "true"},
    {"/controls/electric/engine[0]/generator", "true"},
    {"/controls/electric/engine[1]/generator", "false"},
    {"/systems/electrical/volts", "28.5"},
    {"/controls/lighting/panel-norm", "0.6"},
    {"/controls/lighting/strobe", "false"},
    {"/controls/lighting/landing-lights", "true"},
    {"/controls/lighting/beacon", "true"},
    {"/controls/lighting/nav-lights", "false"},
    {"/controls/gear/brake-parking", "1"},
    {"/controls/gear/gear-down", "true"},
    {"/gear/gear[0]/position-norm", "1"},
    {"/gear/gear[1]/position-norm", "0.5"},
    {"/gear/gear[2]/position-norm", "0"},
    {"/controls/flight/flaps", "0.5"},
    {"/controls/flight/elevator-trim", "-0.25"},
    {"/surface-positions/flap-pos-norm", "0.25"},
    {"/consumables/fuel/tank[0]/level-norm", "0.4"},
    {"/consumables/fuel/tank[0]/capacity-gal_us", "400"},
    {"/consumables/fuel/tank[1]/level-norm", "0.7"},
    {"/consumables/fuel/tank[1]/capacity-gal_us", "100"},
    {"/consumables/fuel/tank[2]/level-norm", "0.65"},
    {"/consumables/fuel/tank[2]/capacity-gal_us", "100"},
    {"/consumables/fuel/tank[3]/level-norm", "0"},
    {"/consumables/fuel/tank[3]/capacity-gal_us", "0"},
    {"/consumables/fuel/tank[4]/level-norm", "0"},
    {"/consumables/fuel/tank[4]/capacity-gal_us", "0"},
};

// What the gauges must read for kCruise, worked out by hand from each
// unit: knots; Mach x 20480; 1/256 m/s; g x 624; radians; Rankine; pounds
// an hour at 6 a gallon; pounds per square foot; binary-coded decimals.
const std::map<int, double> kCruiseHost = {
    {557, 45296},
    {61, 250.5},
    {64, 0.42 * 20480},
    {65, -16.66666667 * 0.3048 * 256},  // -1300.48: 1000 feet a minute down
    {84, 271.5},
    {81, 271.5},
    {83, 268},
    {78, 4.25},
    {80, 12.5},  // left wing down
    {789, 6.5 * std::numbers::pi / 180},
    {74, 12345.6},
    {75, 29.92 * 33.8639},
    {351, 936},
    {614, 304.8},
    {69, -25.4},
    {23, 0x1802},
    {870, 0x3697},
    {24, 0x1090},
    {27, 0x1345},
    {40, 63.5},
    {41, -29.75},
    {43, 1},
    {44, 1},
    {45, 265},
    {46, 0},
    {49, 768},
    {550, 28.5},  // 300 less the heading 271.5
    {50, -127},   // beyond full scale: at the stop
    {882, 11.9},
    {52, 2},
    {53, 0},
    {54, 120},
    {55, 0x80},
    {58, 0},
    {59, 118.5},  // 30 less 271.5, round the compass
    {32, 42.7},
    {372, 42.7},
    {36, -1},  // out of range
    {16, 0x025},
    {18, 0x105},  // 1025.5 kHz: the thousands flag and the tenths
    {39, 315},
    {38, 0x7421},
    {855, 5},
    {562, 60 * 144},
    {572, 55 * 144},
    {624, 87.5},
    {625, 94},
    {631, 1300 + 459.67},
    {638, 1360},
    {643, 86},
    {644, 93.2},
    {650, 1280 + 459.67},
    {657, 1320},
    {558, 0.85},
    {560, 1},
    {563, 0},
    {895, 1},  // not cut off: open
    {568, 0.84},
    {570, 0},
    {573, 1},
    {896, 0},
    {364, 1},
    {565, 1},
    {575, 0},
    {753, 28.5},
    {755, 28.5},
    {757, 28.5},
    {759, 28.5},
    {10, 1},
    {11, 0},
    {14, 1},
    {368, 1},
    {619, 0},
    {323, 32767},
    {331, 1},
    {332, 16383},
    {333, 8191.5},
    {334, 0},
    {328, 8191.5},
    {783, -0.25},
    {330, 4095.75},
    {289, 0.4 * 8388608},
    {290, 400},
    {291, 0.7 * 8388608},
    {292, 100},
    {297, 0.65 * 8388608},
    {298, 100},
    {295, 0},
    {296, 0},
    {301, 0},
    {302, 0},
};

// `gaugehost play FLIGHT --flightgear PORT ...` with a trace, no pictures.
test_support::CliResult play_live(const std::string& flight, uint16_t port, const std::string& trace,
                                  std::vector<std::string> more) {
    // The fixed options come first and `more` after them, such as --duration or
    // --flightgear-telnet.
    std::vector<std::string> args{
        "play", flight, "--no-pictures", "--trace", trace, "--flightgear", std::to_string(port)};
    args.insert(args.end(), more.begin(), more.end());
    return run_gaugehost(args);
}

// {"Airspeed", "ADI"} gives "flight: live\ngauges: [Airspeed, ADI]\n".
std::string gauges_flight(const std::vector<std::string>& gauges, const std::string& steps = "") {
    std::string text = "flight: live\ngauges: [";
    for (size_t i = 0; i < gauges.size(); ++i) text += (i ? ", " : "") + gauges[i];
    // "steps:" is added only when there are steps, and each step line must carry its own indent
    // and newline.
    return text + "]\n" + (steps.empty() ? "" : "steps:\n" + steps);
}

std::string value_text(double v) {
    char text[40];
    // Seventeen significant digits, enough that reading the text back gives the same double, so
    // probe gets the trace's exact values and click times are written without loss.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace

TEST(FlightGear, EveryMappingRowReachesItsTokenConvertedAndDrawn) {
    Scratch scratch;
    // Gauges whose pictures follow their variables alone (no lag, no memory).
    const std::vector<std::string> gauges = {
        "Airspeed",        "Altimeter",        "ADI",           "Standby_Attitude", "Vertical_Speed",
        "Angle_Of_Attack", "Homing_Indicator", "ADF_Indicator", "Whiskey_Compass",  "Engine_N1",
        "Engine_N2",       "Turbine_Temp",     "Fuel_Flow",     "Fuel_Quantity",    "Voltmeter",
        "Gear_Lever",      "Flaps_Lever",      "Parking_Brake", "Pitch_Trim",       "Throttle_Levers",
        "Skyra_HUD_R"};
    const std::string flight = scratch.file("live.yaml", gauges_flight(gauges));
    FakeFlightGear fg(kCruise);
    const uint16_t port = free_udp_port();
    // Fifty packets a second, more often than the panel draws frames, so most frames take at least
    // one.
    fg.send_to(port, 50);
    const std::string trace = scratch / "trace.jsonl";
    const auto result = play_live(flight, port, trace, {"--duration", "1.2"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("flightgear: data from FlightGear on 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << result.err;

    const std::vector<json> lines = read_trace(trace);
    // The third test expects about 18 frames a second, so 1.2 s gives around 21; 18 leaves room.
    ASSERT_GE(lines.size(), 18u);
    // The last frame that took a packet.
    json last;
    for (const json& line : lines) {
        ASSERT_TRUE(line.contains("variables"));
        // A frame whose variables are empty took no packet; the last non-empty one holds the
        // newest values.
        if (!line["variables"].empty()) last = line;
    }
    ASSERT_FALSE(last.is_null());
    const json& set = last["variables"];
    // Every row of the table, and nothing else.
    for (const gaugehost::live::MappingRow& row : gaugehost::live::flightgear_mapping()) {
        const std::string token = std::to_string(row.token);
        SCOPED_TRACE("token " + token + " from " + row.property);
        ASSERT_TRUE(set.contains(token));
        // Token 604 has no entry in kCruiseHost; it carries the moving clock and must equal the
        // trace's simulation clock.
        if (row.token == 604) {
            EXPECT_GT(set[token].get<double>(), 100);  // the simulator's clock, moving on
            EXPECT_EQ(last["clock"]["simulation"], set[token]);
            continue;
        }
        ASSERT_TRUE(kCruiseHost.count(row.token)) << "the test has no value for this row";
        const double expected = kCruiseHost.at(row.token);
        // The tolerance is relative above 1 and 1e-6 absolute below it: 0.4 × 8388608 = 3355443.2
        // may be off by about 3.36.
        EXPECT_NEAR(set[token].get<double>(), expected, 1e-6 * std::max(1.0, std::abs(expected)));
    }
    // Together with the per-row contains check, equal sizes mean no token outside the table was
    // set.
    EXPECT_EQ(set.size(), gaugehost::live::flightgear_mapping().size());
    // 45296 seconds is 12:34:56.
    EXPECT_EQ(last["clock"]["time_of_day"], 45296);

    // The gauges draw what probe draws for the same variables.
    std::vector<std::string> args{"--module", SKYRA_HUD_GAU};
    for (const std::string& g : gauges) args.insert(args.end(), {"--place", g});
    // Every variable of the last frame goes to probe through value_text, so both draw from
    // identical doubles.
    for (const auto& [token, value] : set.items()) args.insert(args.end(), {"--set", token + "=" + value_text(value)});
    args.insert(args.end(), {"--frames", "3"});
    const json probed = test_support::probe_document(args);
    ASSERT_EQ(probed["instances"].size(), gauges.size());
    for (size_t i = 0; i < gauges.size(); ++i) {
        SCOPED_TRACE(gauges[i]);
        // Instances are matched by index, so the flight file and the --place options must list the
        // gauges in the same order.
        EXPECT_EQ(last["instances"][i]["elements"], probed["instances"][i]["elements"]);
    }
}

TEST(FlightGear, EachForwardedControlWritesItsProperty) {
    Scratch scratch;
    // FlightGear as a pilot would have it before the clicks: engine 1 ready
    // to start, the switches off, the radios on round frequencies.
    std::map<std::string, std::string> values = kCruise;
    for (const char* p : {"/controls/lighting/panel-norm",
                          "/controls/lighting/landing-lights",
                          "/controls/lighting/nav-lights",
                          "/controls/lighting/strobe",
                          "/controls/lighting/beacon",
                          "/controls/electric/battery-switch",
                          "/controls/electric/engine[0]/generator",
                          "/controls/electric/engine[1]/generator",
                          "/controls/engines/engine[0]/cutoff"})
        values[p] = "false";
    values["/controls/gear/brake-parking"] = "0";
    values["/controls/flight/flaps"] = "0";
    values["/controls/flight/elevator-trim"] = "0";
    values["/controls/engines/engine[0]/throttle"] = "0.25";
    values["/controls/engines/engine[0]/mixture"] = "0";
    values["/engines/engine[0]/n2"] = "0";
    values["/instrumentation/comm[0]/frequencies/selected-mhz"] = "118";
    values["/instrumentation/comm[1]/frequencies/selected-mhz"] = "121.5";
    values["/instrumentation/nav[1]/frequencies/selected-mhz"] = "117.95";
    values["/instrumentation/adf/frequencies/selected-khz"] = "350";
    values["/instrumentation/transponder/id-code"] = "1200";
    values["/instrumentation/nav[0]/radials/selected-deg"] = "90";
    values["/autopilot/settings/heading-bug-deg"] = "100";
    FakeFlightGear fg(values);
    // The beacon's write is taken and never reported: the panel shows what
    // FlightGear reports, not what the host would have done.
    fg.ignore_writes_to("/controls/lighting/beacon");
    // Listening before play starts lets the first connect succeed, which the log reports as
    // "telnet connected".
    fg.listen_telnet();

    struct Click {
        const char* gauge;
        int x, y;
        std::vector<std::string> writes;  // the lines it must send
    };
    // Clicks on one gauge run in list order, so each builds on the last; the first click on each
    // radio writes nothing.
    const std::vector<Click> clicks = {
        {"Panel_Lights_Switch", 10, 10, {"set /controls/lighting/panel-norm 1"}},
        {"Landing_Lights_Switch", 10, 10, {"set /controls/lighting/landing-lights 1"}},
        {"Navigation_Lights_Switch", 10, 10, {"set /controls/lighting/nav-lights 1"}},
        {"Strobe_Lights_Switch", 10, 10, {"set /controls/lighting/strobe 1"}},
        {"Beacon_Lights_Switch", 10, 10, {"set /controls/lighting/beacon 1"}},
        {"Smoke_Switch", 30, 30, {}},  // the smoke system is the host's own
        {"Gear_Lever", 30, 40, {"set /controls/gear/gear-down 0"}},
        {"Flaps_Lever", 30, 80, {"set /controls/flight/flaps 0.5"}},
        {"Parking_Brake", 30, 30, {"set /controls/gear/brake-parking 1"}},
        {"Pitch_Trim", 25, 20, {"set /controls/flight/elevator-trim -0.005"}},
        {"Pitch_Trim", 25, 100, {"set /controls/flight/elevator-trim 0"}},
        {"Tervalin_COM1", 106, 179, {}},  // power on
        {"Tervalin_COM1", 118, 65, {"set /instrumentation/comm[0]/frequencies/selected-mhz 119.000"}},
        {"Tervalin_COM1", 200, 65, {"set /instrumentation/comm[0]/frequencies/selected-mhz 119.025"}},
        {"Tervalin_COM1", 200, 95, {"set /instrumentation/comm[0]/frequencies/selected-mhz 119.000"}},
        {"Tervalin_COM1", 118, 95, {"set /instrumentation/comm[0]/frequencies/selected-mhz 118.000"}},
        {"Tervalin_COM2", 34, 88, {}},
        {"Tervalin_COM2", 50, 116, {"set /instrumentation/comm[1]/frequencies/selected-mhz 122.500"}},
        {"Tervalin_COM2", 110, 116, {"set /instrumentation/comm[1]/frequencies/selected-mhz 122.475"}},
        {"Tervalin_NAV1", 49, 88, {}},
        {"Tervalin_NAV1", 50, 116, {"set /instrumentation/nav[0]/frequencies/selected-mhz 111.900"}},
        {"Tervalin_NAV1", 140, 116, {"set /instrumentation/nav[0]/frequencies/selected-mhz 111.950"}},
        {"Tervalin_NAV2", 49, 88, {}},
        // The fraction wraps within its megahertz, as the radio's knob does.
        {"Tervalin_NAV2", 140, 116, {"set /instrumentation/nav[1]/frequencies/selected-mhz 117.000"}},
        {"Tervalin_ADF", 200, 113, {}},
        {"Tervalin_ADF", 127, 131, {"set /instrumentation/adf/frequencies/selected-khz 450.0"}},
        {"Tervalin_ADF", 126, 83, {"set /instrumentation/adf/frequencies/selected-khz 450.1"}},
        {"Tervalin_XPDR", 42, 43, {}},
        {"Tervalin_XPDR", 122, 51, {"set /instrumentation/transponder/id-code 2200"}},
        {"Tervalin_XPDR", 191, 83, {"set /instrumentation/transponder/id-code 2207"}},
        // The course knob sets both receivers' courses.
        {"VOR1",
         40,
         260,
         {"set /instrumentation/nav[1]/radials/selected-deg 90",
          "set /instrumentation/nav[0]/radials/selected-deg 91",
          "set /instrumentation/nav[1]/radials/selected-deg 91"}},
        {"Homing_Indicator", 280, 270, {"set /autopilot/settings/heading-bug-deg 101"}},
        {"Altimeter", 36, 250, {"set /instrumentation/altimeter/setting-inhg 29.9495"}},
        {"Elec_Annunciator", 59, 74, {"set /controls/electric/battery-switch 1"}},
        {"Elec_Annunciator", 108, 74, {"set /controls/electric/engine[0]/generator 1"}},
        {"Elec_Annunciator", 157, 74, {"set /controls/electric/engine[1]/generator 1"}},
        {"Starter_Board", 69, 101, {}},  // ALLUM
        {"Starter_Board", 143, 139, {"set /controls/engines/engine[0]/starter 1"}},
        {"Starter_Board", 143, 276, {}},                                             // the pump off...
        {"Starter_Board", 143, 232, {"set /controls/engines/engine[0]/mixture 1"}},  // ...and on opens the fuel lever
        {"Starter_Board", 67, 305, {}},                                              // the guard lifted
        {"Starter_Board", 68, 266, {"set /controls/engines/engine[0]/cutoff 1"}},    // the shut-off closed
        {"Throttle_Levers", 10, 193, {"set /controls/engines/engine[0]/throttle 0.5"}},
        {"Throttle_Levers", 60, 193, {"set /controls/engines/engine[1]/throttle 0.5"}},
    };
    // "data" leads the expected lines because the fake must receive it before any set.
    std::vector<std::string> gauges, expected{"data"};
    std::string steps;
    // Forty-four clicks starting at 0.4 s, 0.06 s apart, put the last near 2.98 s; `at` ends near
    // 3.04 and the run lasts 0.3 s longer.
    double at = 0.4;
    for (const Click& c : clicks) {
        // Each gauge is listed once, in order of its first click.
        if (std::find(gauges.begin(), gauges.end(), c.gauge) == gauges.end()) gauges.push_back(c.gauge);
        steps += "  - {at: " + value_text(at) + ", click: {gauge: " + c.gauge + ", x: " + std::to_string(c.x) +
                 ", y: " + std::to_string(c.y) + "}}\n";
        at += 0.06;  // about a frame apart
        expected.insert(expected.end(), c.writes.begin(), c.writes.end());
    }
    const std::string flight = scratch.file("controls.yaml", gauges_flight(gauges, steps));
    const uint16_t port = free_udp_port();
    fg.send_to(port, 50);
    const std::string trace = scratch / "trace.jsonl";
    const auto result = play_live(
        flight,
        port,
        trace,
        {"--flightgear-telnet", "127.0.0.1:" + std::to_string(fg.telnet_port()), "--duration", value_text(at + 0.3)});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> written = fg.lines();
    // Compared line by line, padding the shorter side with "(none)", so a missing or extra line
    // shows its index.
    for (size_t i = 0; i < std::max(written.size(), expected.size()); ++i)
        EXPECT_EQ(i < written.size() ? written[i] : "(none)", i < expected.size() ? expected[i] : "(none)") << i;
    // The log must name a key event that has no property to write.
    EXPECT_NE(result.err.find("flightgear: key event 65559 is not forwarded"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("telnet connected to 127.0.0.1:" + std::to_string(fg.telnet_port())), std::string::npos);

    // What FlightGear reported back is on the panel: COM1 back on 118.000
    // after its four steps, the battery on; the beacon never reported on.
    const std::vector<json> lines = read_trace(trace);
    ASSERT_FALSE(lines.empty());
    json last;
    for (const json& line : lines)
        if (!line["variables"].empty()) last = line["variables"];
    // 0x1800 is 118.000 in the form where kCruiseHost reads 118.025 as 0x1802.
    EXPECT_EQ(last["23"], 0x1800);
    // The battery's set line stored "1", and packets reported it back.
    EXPECT_EQ(last["364"], 1);
    // Every frame that sets the beacon must hold 0, as its write was taken but never reported.
    for (const json& line : lines)
        if (line["variables"].contains("368")) {
            EXPECT_EQ(line["variables"]["368"], 0) << line["frame"];
        }
}

TEST(FlightGear, FaultsOfANetworkPeerAreToldOnceAndNeverReachTheGauges) {
    Scratch scratch;
    std::map<std::string, std::string> values = kCruise;
    // The first good airspeed, which the trace must show first.
    values["/velocities/airspeed-kt"] = "100";
    // A piston single: no second engine.
    for (const char* p : {"/engines/engine[1]/n1",
                          "/engines/engine[1]/n2",
                          "/engines/engine[1]/egt-degf",
                          "/engines/engine[1]/fuel-flow-gph"})
        values[p] = "";
    FakeFlightGear fg(values);
    const uint16_t port = free_udp_port();
    fg.send_to(port, 50, false);  // FlightGear starts after the host
    // Both clicks toggle the beacon: from kCruise's "true" the first writes 0, the second 1.
    const std::string flight =
        scratch.file("faults.yaml",
                     gauges_flight({"Airspeed", "Beacon_Lights_Switch"},
                                   "  - {at: 2.0, click: {gauge: Beacon_Lights_Switch, x: 10, y: 10}}\n"
                                   "  - {at: 3.8, click: {gauge: Beacon_Lights_Switch, x: 10, y: 10}}\n"));
    const std::string airspeed = "/velocities/airspeed-kt";
    fg.script({
        {0.3, [&] { fg.sending(true); }},
        {0.8,
         [&] {
             // A good packet taken before the faults, so each fault below differs from it only in
             // the way named.
             const std::string good = fg.packet();
             fg.send_raw("\x01\x02 not a packet");                   // no line end
             fg.send_raw(good.substr(0, good.size() / 2));           // cut short
             // Forty thousand bytes in one datagram.
             fg.send_raw(std::string(40000, '7') + "\n");            // longer than any packet
             fg.send_raw("hello\n");                                 // one field
             // Drops the last field and keeps the newline.
             fg.send_raw(good.substr(0, good.rfind(',')) + "\n");    // a field short
             // Swaps the newline for one extra field and a newline.
             fg.send_raw(good.substr(0, good.size() - 1) + ",1\n");  // a field over
             // Late: older than what was shown.
             fg.send_raw(
                 fg.packet({{airspeed, "999"}, {"/sim/time/elapsed-sec", FakeFlightGear::number(fg.clock() - 0.5)}}));
             // The same good packet twice, after it has in effect been seen.
             fg.send_raw(good);  // duplicated
             fg.send_raw(good);
         }},
        // Values FlightGear would never send, each the newest packet of its
        // frame: refused, the packet's other values taken.
        {0.85, [&] { fg.sending(false); }},
        {0.9,
         [&] {
             // With the sender stopped at 0.85 s this is the newest packet of its frame; both odd
             // values are refused and the rest are taken, 1e12 being logged as 1e+12.
             fg.send_raw(fg.packet({{airspeed, "nan"}, {"/instrumentation/altimeter/indicated-altitude-ft", "1e12"}}));
         }},
        {1.0,
         [&] {
             // Another value that is not a number, so the log's "not a finite number" message must
             // still appear only once.
             fg.send_raw(fg.packet({{airspeed, "fast"}}));
         }},
        {1.1,
         [&] {
             // The next good value, sent from the restarted sender.
             fg.set(airspeed, "120");
             fg.sending(true);
         }},
        {0.2, [&] { fg.listen_telnet(); }},  // refused until now
        {2.0, [&] { fg.sending(false); }},   // FlightGear stops...
        {3.5,
         [&] {
             // Back from well past 100 s to 50: the first of the two clock-back messages; the 4.1
             // s step gives the second.
             fg.set_clock(50);  // ...and starts again
             fg.set(airspeed, "130");
             fg.sending(true);
         }},
        {4.1, [&] { fg.set_clock(fg.clock() - 10); }},  // a reset while running
    });
    // The connection dropped after the first click's line; the second
    // connection read only after a while (the second click waits in it).
    fg.drop_after(2);
    // The second connection's "data" and the second click wait a second unread.
    fg.stall_second_connection(1.0);
    const std::string trace = scratch / "trace.jsonl";
    const auto result =
        play_live(flight,
                  port,
                  trace,
                  {"--flightgear-telnet", "127.0.0.1:" + std::to_string(fg.telnet_port()), "--duration", "4.6"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string& log = result.err;
    const std::string telnet = "127.0.0.1:" + std::to_string(fg.telnet_port());
    // Each said once.
    for (const std::string& once : {
             // Each message must appear exactly once however often its fault recurred.
             std::string("waiting for FlightGear's packets on 127.0.0.1:"),
             std::string("data from FlightGear on"),
             std::string("without its line end"),
             std::string("bytes, longer than the"),
             std::string("dropped a packet of 1 field; "),
             std::string("refused a value that is not a finite number for /velocities/airspeed-kt"),
             std::string("refused 1e+12, outside"),
             std::string("older than one already shown"),
             std::string("telnet " + telnet + ": Connection refused; trying again every 1 s"),
             std::string("telnet connected to " + telnet + "\n"),
             std::string("telnet connection to " + telnet + " dropped"),
             std::string("telnet connected to " + telnet + " again"),
             std::string("no data from FlightGear for 1.0 s"),
             std::string("data from FlightGear again"),
             std::string("FlightGear sends nothing for 4 properties"),
         })
        EXPECT_EQ(occurrences(log, once), 1u) << once << "\n" << log;
    // Once at 3.5 s and once at 4.1 s.
    EXPECT_EQ(occurrences(log, "FlightGear's clock went back"), 2u) << log;
    // The log names the first empty property with its token.
    EXPECT_NE(log.find("/engines/engine[1]/n1 (643)"), std::string::npos) << log;

    const std::vector<json> lines = read_trace(trace);
    // The panel ran its frames through it all.
    EXPECT_NEAR(double(lines.size()), 4.6 * 18, 2);
    std::vector<double> airspeeds;
    size_t quiet = 0, longest_quiet = 0;
    for (const json& line : lines) {
        const json& set = line["variables"];
        // Its field is always empty, so token 643 is never set.
        EXPECT_FALSE(set.contains("643"));  // left alone
        // Counts consecutive frames with nothing set.
        quiet = set.empty() ? quiet + 1 : 0;
        longest_quiet = std::max(longest_quiet, quiet);
        if (set.contains("61")) {
            const double v = set["61"];
            // Only changes are kept, so 100 held over many frames counts once.
            if (airspeeds.empty() || airspeeds.back() != v) airspeeds.push_back(v);
        }
        if (set.contains("74")) {
            // Whenever the altitude is set it is the good value, so 1e12 never got through.
            EXPECT_EQ(set["74"], 12345.6);
        }
    }
    // Only good values, in order: the late 999 and the refused ones never.
    EXPECT_EQ(airspeeds, (std::vector<double>{100, 120, 130})) << log;
    // FlightGear away for 1.5 s: frames with nothing set, the panel going on.
    EXPECT_GE(longest_quiet, 20u);
    // Both clicks reached FlightGear, the second on the new connection.
    EXPECT_EQ(fg.lines(),
              (std::vector<std::string>{
                  "data", "set /controls/lighting/beacon 0", "data", "set /controls/lighting/beacon 1"}))
        << log;
    // One connection before the drop and one after.
    EXPECT_EQ(fg.connections(), 2u);
}

TEST(FlightGear, BadOptionsAndProtocolFilesAreOneLineErrors) {
    Scratch scratch;
    const std::string flight = scratch.file("f.yaml", gauges_flight({"Airspeed"}));
    uint16_t busy = 0;
    // Held until every case has run, so gaugehost cannot listen on that port.
    const int taken = bound_socket(SOCK_DGRAM, busy);
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    auto protocol = [&](const std::string& name, const std::string& text) {
        // Writes the file and yields options with a valid port, so each case fails only on its
        // protocol file.
        return std::vector<std::string>{"--flightgear", "5599", "--flightgear-protocol", scratch.file(name, text)};
    };
    // The shared start of a valid output section; each case adds what it lacks.
    const std::string head = "<PropertyList><generic><output><line_separator>newline</line_separator>";
    const std::vector<Case> cases = {
        {{"--duration", "2"}, "--duration: the wall time of a live session; needs --flightgear"},
        {{"--flightgear-telnet", "127.0.0.1:5401"}, "--flightgear-telnet 127.0.0.1:5401: needs --flightgear PORT"},
        {{"--flightgear", "99999"}, "--flightgear 99999: expected [HOST:]PORT with a port from 1 to 65535"},
        {{"--flightgear", "fe80::1:5500"}, "write an IPv6 address as [ADDRESS]:PORT"},
        {{"--flightgear", std::to_string(busy)}, "cannot listen on 127.0.0.1:" + std::to_string(busy)},
        {{"--flightgear", "5599", "--duration", "0"}, "--duration 0.000000: expected 0 < SECONDS <= 14400"},
        {{"--flightgear", "5599", "--flightgear-telnet", "here"}, "--flightgear-telnet here: expected [HOST:]PORT"},
        {{"--flightgear", "5599", "--flightgear-protocol", scratch / "none.xml"}, "none.xml"},
        {protocol("broken.xml", "<PropertyList>\n<generic>\n<output>\n</generic>"),
         "broken.xml:4: not an XML protocol file"},
        {protocol("binary.xml",
                  "<PropertyList><generic><output><binary_mode>true</binary_mode></output></generic></PropertyList>"),
         "binary_mode: the bridge reads FlightGear's ASCII form"},
        {protocol("empty.xml", head + "</output></generic></PropertyList>"), "no <chunk>"},
        {protocol("nonode.xml", head + "<chunk><name>x</name></chunk></output></generic></PropertyList>"),
         "chunk x: no <node>"},
        {protocol("noseparator.xml",
                  head + "<chunk><node>/a</node></chunk><chunk><node>/b</node></chunk></output>"
                         "</generic></PropertyList>"),
         "var_separator: chunks need one between them"},
        {protocol("input.xml", "<PropertyList><generic><input/></generic></PropertyList>"),
         "no <PropertyList><generic><output> section"},
    };
    // Every case must exit with status 2 and its message.
    for (const Case& c : cases) {
        std::vector<std::string> args{"play", flight, "--no-pictures"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.error);
        const auto result = run_gaugehost(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        // A single newline in stderr means the error is one line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    ::close(taken);
}

TEST(FlightGear, TheReadmeListsEveryMappingRow) {
    std::ifstream in(std::string(SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    for (const gaugehost::live::MappingRow& row : gaugehost::live::flightgear_mapping()) {
        // The table cell "| 61 | " for token 61; the first match in the README is used.
        const std::string cell = "| " + std::to_string(row.token) + " | ";
        const size_t at = readme.find(cell);
        ASSERT_NE(at, std::string::npos) << row.token;
        // From that cell to the end of its line; a last line without a newline takes the rest of
        // the file.
        const std::string line = readme.substr(at, readme.find('\n', at) - at);
        EXPECT_NE(line.find(std::string("`") + row.property + "`"), std::string::npos) << line;
        // A row with a `with` property must name it in the same line as well.
        if (row.with) {
            EXPECT_NE(line.find(std::string("`") + row.with + "`"), std::string::npos) << line;
        }
    }
}
