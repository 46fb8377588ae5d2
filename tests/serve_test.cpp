// `gaugehost serve` through real sockets on 127.0.0.1, without a browser
// (the browser's side: serve_browser_test.py): the page's files and the
// panel's bitmaps over HTTP, the whole picture for a page that joins, a
// press that changes a switch in the next frames, and refusals that leave
// the other pages served.
#include "serve/serve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <utility>  // before Asio 1.74, which uses std::exchange without it

#include "cli_support.h"
#include "host_numbers.h"
#include "session/live_source.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

// The token every request and socket in these tests carries; the refusal cases drop its first
// character to show that a near match is refused like a missing one.
const std::string kToken = "0123456789abcdef0123";

// The example panel served at cruise on a free port, on a thread of its
// own, until the test ends.
class Served : public ::testing::Test {
protected:
    // Runs the server on its own thread and waits up to 500 × 10 ms = 5 s for on_listening to
    // report the port; a throwing serve_panel sets port_ to 1, so the wait ends at once and the
    // failure assertion shows e.what().
    void SetUp() override {
        thread_ = std::thread([this] {
            gaugehost::serve::ServeOptions o;
            o.panel = SOURCE_DIR "/examples/panel.cfg";
            o.state = SOURCE_DIR "/examples/cruise.state";
            // Port 0 lets the system choose a free port, which comes back through on_listening.
            o.port = 0;
            o.token = kToken;
            o.quit_after = 60;
            // TearDown sets this flag and then joins, so the thread ends only once serve_panel
            // returns after seeing it.
            o.stop = &stop_;
            o.on_listening = [this](uint16_t port) { port_ = port; };
            // A page may fall behind by a little only, here.
            o.limits.queued_bytes = 256 << 10;
            // The fall-behind test relies on these bounds: its slow page stops reading, so its
            // queue grows past them and the server drops it.
            o.limits.queued_time = std::chrono::seconds(2);
            // The server's output streams stay local to the thread and are discarded; only status_
            // and failure_ reach the test.
            std::ostringstream out, err;
            try {
                status_ = gaugehost::serve::serve_panel(o, out, err);
            } catch (const std::exception& e) {
                failure_ = e.what();
                port_ = 1;
            }
        });
        for (int i = 0; i < 500 && !port_; ++i) std::this_thread::sleep_for(10ms);
        // A failed assertion here ends the test, but TearDown still runs, stops the server and
        // joins the thread.
        ASSERT_NE(port_, 0);
        ASSERT_EQ(failure_, "");
    }
    void TearDown() override {
        stop_ = true;
        // Join before reading status_: it is a plain int written by the server thread, and join
        // orders that write before this read.
        thread_.join();
        // status_ starts at -1, so a server that threw fails here as well.
        EXPECT_EQ(status_, 0);
    }

    // A GET: its status, type and body.
    struct Got {
        unsigned status = 0;
        std::string type, body;
    };
    // Opens a new connection for each request, sends one HTTP/1.1 GET with a Host header and reads
    // one response; a connect or read error throws and fails the test.
    Got get(const std::string& target) {
        net::io_context io;
        beast::tcp_stream stream(io);
        stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port_));
        http::request<http::empty_body> request(http::verb::get, target, 11);
        request.set(http::field::host, "127.0.0.1:" + std::to_string(port_));
        http::write(stream, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        // The type is empty when the response has no Content-Type header.
        return {response.result_int(), std::string(response[http::field::content_type]), response.body()};
    }

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<uint16_t> port_{0};
    // Written before port_ is set to 1, so the atomic store of port_ orders it before SetUp reads
    // it.
    std::string failure_;
    int status_ = -1;
};

// A page's socket, read with a time limit.
class Page {
public:
    // Connects and completes the WebSocket handshake at /ws with the token; a refused handshake
    // throws out of the constructor.
    explicit Page(uint16_t port) : ws_(io_) {
        ws_.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        ws_.handshake("127.0.0.1:" + std::to_string(port), "/ws?token=" + kToken);
    }
    // The next message, or none within the time.
    std::optional<std::string> read(std::chrono::milliseconds within = 3000ms) {
        std::optional<std::string> got;
        // Drops the previous message's bytes, so got holds only this one.
        buffer_.consume(buffer_.size());
        // The handler captures got by reference; it runs only inside the run_for calls below,
        // before read returns.
        ws_.async_read(buffer_, [&](beast::error_code ec, size_t) {
            if (!ec) got = beast::buffers_to_string(buffer_.data());
            error_ = ec;
        });
        io_.restart();
        // Returns once the handler has run and io_ has no work left, or when within has passed.
        io_.run_for(within);
        // A read still pending after the time is cancelled by closing the socket, and the second
        // run lets its handler finish with an error; the page's socket stays closed after that, so
        // each later read returns nothing.
        if (!io_.stopped()) {
            beast::get_lowest_layer(ws_).close();
            io_.restart();
            io_.run_for(1s);
        }
        // This reflects the last message read, so callers check it only after a message has
        // arrived.
        binary_ = ws_.got_binary();
        return got;
    }
    bool binary() const { return binary_; }
    beast::error_code error() const { return error_; }
    // A server that closes as it reads is no error of the test's.
    void send(const std::string& text) {
        ws_.text(true);
        beast::error_code ignored;
        ws_.write(net::buffer(text), ignored);
    }

private:
    net::io_context io_;
    websocket::stream<tcp::socket> ws_;
    beast::flat_buffer buffer_;
    bool binary_ = false;
    beast::error_code error_;
};

// Records of a frame message that are of this instance.
int records_of(const std::string& frame, const nlohmann::json& panel, int instance) {
    // Anything shorter than 12 bytes, or whose first byte is not 1, has no records; otherwise
    // bytes 8 to 11 hold the record count in host byte order and records start at byte 12.
    if (frame.size() < 12 || frame[0] != 1) return 0;
    uint32_t count;
    std::memcpy(&count, frame.data() + 8, 4);
    // Maps each instance to its elements' kinds in order, so kinds[i].at(e) is element e's kind;
    // an element index past that list throws out_of_range.
    std::map<int, std::vector<int>> kinds;
    for (const auto& w : panel["windows"])
        for (const auto& g : w["gauges"])
            for (const auto& e : g["elements"]) kinds[g["instance"].get<int>()].push_back(e["kind"].get<int>());
    // Indexed by element kind: how many 4-byte values follow a record's 5-byte header.
    static const int values[] = {0, 1, 0, 2, 1, 2, 3};
    size_t at = 12;
    int found = 0;
    // Stops after count records, or when fewer than 5 bytes are left for a header.
    for (uint32_t n = 0; n < count && at + 5 <= frame.size(); ++n) {
        uint16_t i, e;
        std::memcpy(&i, frame.data() + at, 2);
        std::memcpy(&e, frame.data() + at + 2, 2);
        // A record is a 2-byte instance, a 2-byte element, one more byte, then its values; a kind
        // whose entry is 2 makes the record 5 + 8 = 13 bytes long.
        at += 5 + 4 * size_t(values[kinds[i].at(e)]);
        found += i == instance;
    }
    return found;
}

// The page, its script, a bitmap (PNG in bytes 1 to 3) and a sound (RIFF header) are all served
// with the token.
TEST_F(Served, ServesThePageAndBitmapsWithTheTokenOnly) {
    const Got page = get("/?token=" + kToken);
    EXPECT_EQ(page.status, 200u);
    EXPECT_NE(page.body.find("/serve.js?token=" + kToken), std::string::npos);
    EXPECT_EQ(get("/serve.js?token=" + kToken).type, "text/javascript; charset=utf-8");
    const Got bitmap = get("/bitmaps/0/1340?token=" + kToken);
    EXPECT_EQ(bitmap.status, 200u);
    EXPECT_EQ(bitmap.body.substr(1, 3), "PNG");
    const Got sound = get("/sounds/0/10?token=" + kToken);
    EXPECT_EQ(sound.status, 200u);
    EXPECT_EQ(sound.body.substr(0, 4), "RIFF");
    struct Refused {
        std::string target;
        unsigned status;
    };
    // Without the exact token the answer is 403; with it, paths outside the served ones, including
    // those that climb through "..", get 404.
    for (const Refused& r : {Refused{"/", 403},
                             Refused{"/?token=" + kToken.substr(1), 403},
                             Refused{"/serve.js", 403},
                             Refused{"/../examples/panel.cfg?token=" + kToken, 404},
                             Refused{"/etc/passwd?token=" + kToken, 404},
                             Refused{"/bitmaps/0/../1?token=" + kToken, 404}})
        EXPECT_EQ(get(r.target).status, r.status) << r.target;
}

// A joining page gets the panel as JSON, then the state as JSON, then a binary message whose first
// byte is 1: the whole picture.
TEST_F(Served, APageGetsThePictureAndItsPressActs) {
    Page a(port_);
    const auto panel_text = a.read();
    ASSERT_TRUE(panel_text);
    const nlohmann::json panel = nlohmann::json::parse(*panel_text);
    ASSERT_EQ(panel["type"], "panel");
    ASSERT_EQ(panel["windows"].size(), 8u);
    const auto state = a.read();
    ASSERT_TRUE(state);
    EXPECT_EQ(nlohmann::json::parse(*state)["type"], "state");
    const auto all = a.read();
    ASSERT_TRUE(all && a.binary());
    EXPECT_EQ((*all)[0], 1);

    // The panel lights switch: a press and a release on its area.
    int instance = -1;
    // Keeps the last of the switch's areas whose parent is false and whose flags have the tested
    // bit; if nothing matches, instance stays -1 and area stays null.
    nlohmann::json area;
    for (const auto& w : panel["windows"])
        for (const auto& g : w["gauges"])
            if (g["name"] == "Panel_Lights_Switch") {
                instance = g["instance"];
                for (const auto& a : g["areas"])
                    if (!a["parent"].get<bool>() && (a["flags"].get<uint32_t>() & 0x20000000u)) area = a;
            }
    ASSERT_GE(instance, 0);
    ASSERT_FALSE(area.is_null());
    // The press lands at the box's centre (x, y, width, height), so a box of [10,20,40,30] gives
    // the point (30,35).
    const int x = area["box"][0].get<int>() + area["box"][2].get<int>() / 2;
    const int y = area["box"][1].get<int>() + area["box"][3].get<int>() / 2;
    a.send(nlohmann::json{{"t", "press"}, {"i", instance}, {"x", x}, {"y", y}, {"n", 7}}.dump());
    a.send(R"({"t":"release"})");
    bool changed = false, acked = false;
    // Up to 60 messages, each within 3 s: a binary message with a record for the switch's instance
    // counts as the change, and a JSON "ack" as the answer to the press.
    for (int n = 0; n < 60 && !(changed && acked); ++n) {
        const auto m = a.read();
        ASSERT_TRUE(m);
        if (a.binary())
            changed = changed || records_of(*m, panel, instance) > 0;
        else if (nlohmann::json::parse(*m)["type"] == "ack")
            acked = true;
    }
    EXPECT_TRUE(changed);
    EXPECT_TRUE(acked);

    // A message too large closes that socket; the other page goes on.
    Page b(port_);
    // Reading b's first message makes sure b has joined before it sends.
    ASSERT_TRUE(b.read());
    b.send(std::string(5000, 'x'));
    bool closed = false;
    // Up to 20 reads of 2 s each; the first that returns nothing ends the loop, and the error must
    // show that the connection ended.
    for (int n = 0; n < 20 && !closed; ++n) closed = !b.read(2000ms);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(b.error());
    // Nonsense and unknown inputs are ignored, not fatal.
    for (const char* text : {"{",
                             "[]",
                             R"({"t":"press","i":99999,"x":1,"y":1})",
                             R"({"t":"kill"})",
                             R"({"t":"open","w":"x"})",
                             R"({"t":"scale","s":-1})"})
        a.send(text);
    // A valid scale for window 3 after the bad messages; a binary message whose first byte is 3
    // shows that page a is still served.
    a.send(R"({"t":"scale","s":1,"w":[3]})");
    bool background = false;
    for (int n = 0; n < 40 && !background; ++n) {
        const auto m = a.read();
        ASSERT_TRUE(m);
        background = a.binary() && (*m)[0] == 3;
    }
    EXPECT_TRUE(background);
}

// slow reads once and then asks for every window at twice the size without reading again, so its
// queue passes the limits set in SetUp.
TEST_F(Served, APageThatFallsBehindIsDroppedAndTheOthersGoOn) {
    Page slow(port_), a(port_);
    ASSERT_TRUE(slow.read());
    // Every window's pictures at twice the size, and never a read more.
    slow.send(R"({"t":"scale","s":2,"w":[0,1,2,3,4,5,6,7]})");
    ASSERT_TRUE(a.read());
    // The slow page's socket is closed under it: what the kernel held
    // arrives, then the end.
    std::this_thread::sleep_for(3000ms);
    bool closed = false;
    // Up to 2000 reads of 1 s each drain what was already buffered; the first read that gets
    // nothing, whether from a close or a timeout, ends the loop.
    for (int n = 0; n < 2000 && !closed; ++n) closed = !slow.read(1000ms);
    EXPECT_TRUE(closed);
    int frames = 0;
    for (int n = 0; n < 100 && frames < 5; ++n) {
        const auto m = a.read();
        ASSERT_TRUE(m);
        // Page a must still receive five frame messages (first byte 1) within 100 messages.
        frames += a.binary() && (*m)[0] == 1;
    }
    EXPECT_EQ(frames, 5);
}

// A live simulator as the server sees one: it sends airspeed while told to,
// and has no data otherwise.
class FakeLive : public gaugehost::LiveSource {
public:
    // Written by the test and read by poll on the server's thread, so it is atomic.
    std::atomic<bool> sending{false};
    gaugehost::HostOptions host_options(gaugehost::HostOptions options) override {
        options.models = std::vector<std::string>{};
        return options;
    }
    void attach(gaugehost::Host& host) override { host_ = &host; }
    // As a real source, what it has is decided as it polls.
    void poll() override {
        set_.clear();
        stale_ = !sending;
        if (stale_) return;
        // attach must come before a poll that sends, since host_ starts out null.
        host_->variables().set(token::indicated_airspeed, 250.5);
        set_.emplace_back(token::indicated_airspeed, 250.5);
    }
    std::span<const std::pair<VariableToken, double>> variables() const override { return set_; }
    bool stale() const override { return stale_; }
    std::string summary() const override { return "fake: done"; }

private:
    gaugehost::Host* host_ = nullptr;
    bool stale_ = true;
    std::vector<std::pair<VariableToken, double>> set_;
};

// Runs a server that polls FakeLive and writes a trace, then checks each state message's no_data
// against the sending flag.
TEST(ServedLive, PagesShowNoDataUntilTheSimulatorSendsAndTheTraceHasWhatItSet) {
    const std::string trace = ::testing::TempDir() + "served_live_trace.jsonl";
    auto live = std::make_shared<FakeLive>();
    std::atomic<bool> stop{false};
    std::atomic<uint16_t> port{0};
    int status = -1;
    std::ostringstream out, err;
    std::thread server([&] {
        gaugehost::serve::ServeOptions o;
        o.panel = SOURCE_DIR "/examples/panel.cfg";
        o.port = 0;
        o.token = kToken;
        o.quit_after = 60;
        o.stop = &stop;
        o.trace = trace;
        o.live = live;
        o.on_listening = [&](uint16_t p) { port = p; };
        try {
            status = gaugehost::serve::serve_panel(o, out, err);
        } catch (const std::exception& e) {
            err << e.what();
            port = 1;
        }
    });
    for (int i = 0; i < 500 && !port; ++i) std::this_thread::sleep_for(10ms);
    // A port of 1 marks a throw in the server thread, so a failed start fails here.
    ASSERT_GT(port, 1);
    // The state a page is sent, and the next that changes it.
    Page page(port);
    // Skips binary messages and returns no_data from the next JSON state message; it returns
    // nullopt on a timeout or after 400 messages with no state.
    auto no_data = [&]() -> std::optional<bool> {
        for (int n = 0; n < 400; ++n) {
            const auto m = page.read();
            if (!m) return std::nullopt;
            if (page.binary()) continue;
            const nlohmann::json j = nlohmann::json::parse(*m);
            if (j["type"] == "state") return j["no_data"].get<bool>();
        }
        return std::nullopt;
    };
    EXPECT_EQ(no_data(), true);
    live->sending = true;
    // Each change to sending should appear in a later state message, since poll decides staleness
    // afresh each time.
    EXPECT_EQ(no_data(), false);
    live->sending = false;
    EXPECT_EQ(no_data(), true);
    stop = true;
    server.join();
    EXPECT_EQ(status, 0) << err.str();
    // The source's summary appears in err once the server stops.
    EXPECT_NE(err.str().find("fake: done"), std::string::npos) << err.str();
    std::ifstream in(trace);
    std::stringstream lines;
    lines << in.rdbuf();
    // The trace records what the fake set, under the token's number as its key.
    EXPECT_NE(lines.str().find("\"variables\":{\"61\":250.5}"), std::string::npos);
    std::filesystem::remove(trace);
}

// Each bad argument should give status 2 and a one-line message that contains the expected text.
TEST(Serve, BadArgumentsAreOneLineAndStatusTwo) {
    const std::string panel = SOURCE_DIR "/examples/panel.cfg";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"serve", SOURCE_DIR "/examples/none.cfg"}, "none.cfg: cannot open"},
        {{"serve", panel, "--listen", "127.0.0.1:99999"}, "--listen 127.0.0.1:99999: expected ADDRESS:PORT"},
        {{"serve", panel, "--listen", "somewhere:80"}, "--listen somewhere:80: not an IP address"},
        {{"serve", panel, "--listen", "192.0.2.1:8018"}, "--listen 192.0.2.1:8018: cannot listen"},
        {{"serve", panel, "--token", "short"}, "--token: expected 16 to 128 letters and digits"},
        {{"serve", panel, "--token", "0123456789abcdef/../x"}, "--token: expected 16 to 128 letters and digits"},
        {{"serve", panel, "--lighting", "dusk"}, "--lighting dusk: expected day, night or auto"},
        {{"serve", panel, "--quit-after", "0"}, "--quit-after 0: expected a time above 0"},
        {{"serve", panel, "--flight", SOURCE_DIR "/examples/none.yaml"}, "none.yaml: cannot open"},
        {{"serve", panel, "--state", ""}, "--state '': expected a state file"},
        {{"serve", panel, "--flightgear-telnet", "127.0.0.1:5401"},
         "--flightgear-telnet 127.0.0.1:5401: needs --flightgear PORT"},
        {{"serve", panel, "--flightgear", "nowhere:5500"}, "--flightgear nowhere:5500"},
    };
    for (const Case& c : cases) {
        const auto result = test_support::run_gaugehost(c.arguments);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Exactly one newline shows that the error is a single line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

}  // namespace
