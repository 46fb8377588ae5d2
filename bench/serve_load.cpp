// The served panel under load: `gaugehost serve` of the example panel at
// cruise with every needle of the main panel moving (a flight that ramps
// every variable its elements read, a new value each frame), and N pages
// on its WebSocket showing the main panel at one device pixel a panel unit,
// as the page does. Prints what each page is sent a second, whether every
// page was sent the same, the server's CPU (its process, from /proc) and
// the time from a press to the frame that shows it.
//
//   build/bin/serve_load [PAGES] [SECONDS]      (default 20 pages, 15 s)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// clang-format off
#include <utility>  // before Boost.Asio, whose awaitable uses std::exchange without it
// clang-format on
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/element_kinds.h"
#include "session/session.h"
#include "session/state_file.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Steady = std::chrono::steady_clock;
using namespace gaugehost;

const std::string kPanel = std::string(EXAMPLES_DIR) + "/panel.cfg";
const std::string kState = std::string(EXAMPLES_DIR) + "/cruise.state";

// A flight that moves every variable the main panel's elements read, all
// the time: ramps up and down by a few percent, a new value each frame.
std::string moving_flight(double seconds) {
    Session session;
    SessionSetup setup;
    setup.panel = kPanel;
    session.load(setup);
    session.start(read_state_file(kState));
    session.frame();
    Host& host = session.host();
    const PanelLayout::Window& main = session.panel()->windows.front();
    std::set<VariableToken> tokens;
    // The main window's gauges take consecutive instance indices, starting at first_instance.
    for (size_t i = main.first_instance; i < main.first_instance + main.gauges.size(); ++i) {
        // A set holds each variable once, however many elements read it, and iterates in token
        // order, so the flight names every variable in a fixed order.
        const Placed& placed = host.placed(i);
        for (size_t e = 0; e < placed.instance->elements().size(); ++e)
            add_read_tokens(placed.instance->elements()[e], placed.states[e], tokens);
    }
    std::ostringstream yaml;
    yaml << "flight: every needle of the main panel moving\npanel: " << kPanel << "\nduration: " << seconds
         << "\nsteps:\n";
    const double leg = 4;
    // Legs of four seconds alternate up and down; with 25 seconds, legs start at 0, 4, …, 24, and
    // the last one runs past the duration.
    for (double at = 0; at < seconds; at += leg) {
        const bool up = int(at / leg) % 2 == 0;
        yaml << "  - at: " << at << "\n    over: " << leg << "\n    ramp: {";
        bool first = true;
        for (VariableToken token : tokens) {
            const double v = host.variables().number(token);
            // A variable with no finite value gets no ramp and stays as it is.
            if (!std::isfinite(v)) continue;
            // For v = 100 the ramp runs between 94 and 106; the ±1 keeps a variable that is 0
            // moving, between -1 and 1.
            const double low = v * 0.95 - 1, high = v * 1.05 + 1;
            // Up legs go low to high and down legs high to low, so each leg starts where the one
            // before it ended.
            yaml << (first ? "" : ", ") << token << ": [" << (up ? low : high) << ", " << (up ? high : low) << "]";
            first = false;
        }
        yaml << "}\n";
    }
    return yaml.str();
}

double process_cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name sits in parentheses and may itself hold spaces or ')', so fields are
    // counted from the last ')'; an unreadable stat file gives 0.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    // Skipping ") " leaves the process state first, which is field 3; utime and stime are fields
    // 14 and 15, in clock ticks.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// A page: reads everything, counts what arrived after the warm-up.
struct PageClient : std::enable_shared_from_this<PageClient> {
    websocket::stream<tcp::socket> ws;
    beast::flat_buffer buffer;
    // Set by the main thread and read by the network thread, so a message is counted only between
    // warm-up and the end of the measurement.
    std::atomic<bool>& counting;
    // bytes counts every message, text included; frame_bytes and frames count only frame messages.
    uint64_t bytes = 0, frame_bytes = 0, frames = 0;
    std::map<uint32_t, uint64_t> digests;  // frame -> hash of its message
    nlohmann::json panel;
    bool presser = false;
    // Press number to the time the press was written; only the presser fills it.
    std::map<uint32_t, Steady::time_point> pressed;
    // Filled from the server's acks and emptied as each press's frame arrives.
    std::map<uint32_t, uint32_t> acked;  // press -> frame
    std::vector<double> latencies;
    uint32_t last_frame = 0;

    PageClient(net::io_context& io, std::atomic<bool>& c) : ws(io), counting(c) {}
    void read() {
        // The handler holds a shared_ptr to the page, keeping it alive while a read is pending;
        // each completion handles the message, empties the buffer and reads again, and an error
        // ends the loop.
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, size_t n) {
            if (ec) return;
            self->got(n);
            self->buffer.consume(self->buffer.size());
            self->read();
        });
    }
    void got(size_t n) {
        const std::string m = beast::buffers_to_string(buffer.data());
        if (!ws.got_binary()) {
            const auto j = nlohmann::json::parse(m);
            if (j["type"] == "panel") {
                panel = j;
                // The write runs synchronously inside the read handler; scale 1 for window 0 is
                // one device pixel a panel unit.
                ws.text(true);
                ws.write(net::buffer(std::string(R"({"t":"scale","s":1,"w":[0]})")));
            } else if (j["type"] == "ack") {
                acked[j["n"].get<uint32_t>()] = j["frame"].get<uint32_t>();
            }
        } else if (m[0] == 1) {
            std::memcpy(&last_frame, m.data() + 4, 4);
            for (auto it = acked.begin(); it != acked.end();) {
                // Every press whose acked frame has now been reached gets its latency, from the
                // write of the press to this frame's arrival.
                if (last_frame >= it->second) {
                    latencies.push_back(
                        std::chrono::duration<double, std::milli>(Steady::now() - pressed[it->first]).count());
                    it = acked.erase(it);
                } else {
                    ++it;
                }
            }
            if (counting) {
                frame_bytes += n;
                ++frames;
                // 64-bit FNV-1a over the whole message.
                uint64_t digest = 1469598103934665603ull;
                for (char c : m) digest = (digest ^ uint8_t(c)) * 1099511628211ull;
                // Keyed by frame number, so pages can be compared frame by frame.
                digests[last_frame] = digest;
            }
        }
        if (counting) bytes += n;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::atoi(argv[1]) : 20;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 15;
    // The process id keeps runs started side by side from sharing a flight file.
    const std::string flight = "/tmp/serve_load_" + std::to_string(getpid()) + ".yaml";
    {
        std::ofstream out(flight);
        // Ten seconds longer than the measurement, so the needles still move during the
        // three-second warm-up and until the server quits at seconds + 8.
        out << moving_flight(seconds + 10);
    }
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return 1;
    const pid_t server = fork();
    if (server == 0) {
        // The server's stdout goes into the pipe: its first line gives the address and, after
        // SIGTERM, the rest holds its stats.
        dup2(pipe_fds[1], STDOUT_FILENO);
        close(pipe_fds[0]);
        execl(GAUGEHOST_EXE,
              "gaugehost",
              "serve",
              kPanel.c_str(),
              "--state",
              kState.c_str(),
              "--flight",
              flight.c_str(),
              "--listen",
              "127.0.0.1:0",
              "--stats",
              "--quit-after",
              std::to_string(seconds + 8).c_str(),
              nullptr);
        // Reached only when execl fails; the parent then reads end of file and reports that the
        // server did not start.
        _exit(127);
    }
    // With the write end closed here, the parent's reads see end of file once the server exits.
    close(pipe_fds[1]);
    std::string line;
    for (char c; read(pipe_fds[0], &c, 1) == 1 && c != '\n';) line += c;
    const size_t port_at = line.find("127.0.0.1:"), token_at = line.find("token=");
    if (port_at == std::string::npos || token_at == std::string::npos) {
        std::cerr << "serve_load: the server did not start: " << line << "\n";
        return 1;
    }
    const std::string port = line.substr(port_at + 10, line.find('/', port_at) - port_at - 10);
    const std::string token = line.substr(token_at + 6);

    net::io_context io;
    std::atomic<bool> counting{false};
    std::vector<std::shared_ptr<PageClient>> clients;
    for (int i = 0; i < pages; ++i) {
        auto c = std::make_shared<PageClient>(io, counting);
        // Connect and handshake are synchronous, before the io_context runs; read only queues the
        // first asynchronous read.
        c->ws.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), uint16_t(std::stoi(port))));
        c->ws.handshake("127.0.0.1:" + port, "/ws?token=" + token);
        c->read();
        clients.push_back(c);
    }
    clients.front()->presser = true;
    // One thread runs every handler; presses are posted to it, so the socket writes and the
    // presser's maps are used only there.
    std::thread network([&] { io.run(); });

    // Warm-up: every page has its whole picture.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    counting = true;
    const double cpu_start = process_cpu_seconds(server);
    const auto start = Steady::now();
    // Presses on the altimeter's pressure knob, now and then, by the first
    // page; their frames come back to every page.
    std::shared_ptr<PageClient> presser = clients.front();
    // instance stays -1 when no Altimeter area matches, and then no press is sent and no latency
    // is measured.
    int instance = -1, x = 0, y = 0;
    for (const auto& g : presser->panel["windows"][0]["gauges"])
        if (g["name"] == "Altimeter")
            for (const auto& a : g["areas"])
                if (!a["parent"].get<bool>() && (a["flags"].get<uint32_t>() & 0x20000000u) && instance < 0) {
                    instance = g["instance"];
                    // The press lands two units inside the top left corner of the first matching
                    // area's box.
                    x = a["box"][0].get<int>() + 2;
                    y = a["box"][1].get<int>() + 2;
                }
    for (uint32_t n = 1; std::chrono::duration<double>(Steady::now() - start).count() < seconds; ++n) {
        // The wait varies from 700 to 922 ms with n % 7: 737 ms for n = 1, 922 ms for n = 6.
        std::this_thread::sleep_for(std::chrono::milliseconds(700 + 37 * (n % 7)));
        if (instance < 0) continue;
        net::post(io, [presser, n, instance, x, y] {
            // The time is taken before the writes, so the latency includes sending the press.
            presser->pressed[n] = Steady::now();
            presser->ws.text(true);
            presser->ws.write(
                net::buffer(nlohmann::json{{"t", "press"}, {"i", instance}, {"x", x}, {"y", y}, {"n", n}}.dump()));
            presser->ws.write(net::buffer(std::string(R"({"t":"release"})")));
        });
    }
    // Counting stops before the wall and CPU times are read, so both cover the same span.
    counting = false;
    const double wall = std::chrono::duration<double>(Steady::now() - start).count();
    const double cpu = process_cpu_seconds(server) - cpu_start;

    kill(server, SIGTERM);
    std::string stats;
    // Reads until the server closes its stdout, which it does on exit.
    for (char c; read(pipe_fds[0], &c, 1) == 1;) stats += c;
    int status = 0;
    waitpid(server, &status, 0);
    // Stopping the io_context cancels the pending reads, so the network thread can be joined.
    io.stop();
    network.join();
    unlink(flight.c_str());

    double total = 0, frames_total = 0, most = 0;
    bool same = true;
    size_t compared = 0;
    for (const auto& c : clients) {
        total += double(c->bytes);
        frames_total += double(c->frames);
        most = std::max(most, double(c->bytes));
        // The frames both were sent while counting: the same bytes.
        for (const auto& [frame, digest] : c->digests)
            if (auto it = clients.front()->digests.find(frame); it != clients.front()->digests.end()) {
                same = same && it->second == digest;
                ++compared;
            }
    }
    double latency = 0, worst = 0;
    for (double l : presser->latencies) {
        latency += l;
        worst = std::max(worst, l);
    }
    std::printf("serve_load: %d pages on the main panel, every needle moving, %.1f s measured\n", pages, wall);
    // KB here is 1000 bytes; the average divides all pages' bytes by the page count and the
    // measured time.
    std::printf("  to each page: %.1f KB/s on average, %.1f KB/s at most (%.1f frames a second)\n",
                total / pages / wall / 1000,
                most / wall / 1000,
                frames_total / pages / wall);
    std::printf("  every page sent the same frames: %s (%zu frame messages compared)\n", same ? "yes" : "NO", compared);
    std::printf("  server CPU: %.1f %% of one core\n", cpu / wall * 100);
    std::printf("  press to the frame that shows it, at the page's socket: mean %.1f ms, worst %.1f ms (%zu presses)\n",
                presser->latencies.empty() ? 0.0 : latency / double(presser->latencies.size()),
                worst,
                presser->latencies.size());
    // The exit status is 1 when any compared frame differed.
    return same ? 0 : 1;
}
