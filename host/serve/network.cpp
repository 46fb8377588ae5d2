/*
 * Serves a panel's pages over HTTP and WebSocket on one thread of its own, which runs an
 * io_context. accept() gives each TCP connection to an HttpConnection; it answers GETs from the
 * assets or, for an authorised /ws upgrade from the same origin, hands its socket to a
 * WebSocketPage. Each page's text messages become ClientInputs, queued under Shared's mutex for
 * the session's thread to collect with take_inputs() or wait_for_press(). broadcast() and send()
 * post messages to the network thread, where each page queues and writes them in order. Every
 * handler holds Shared by shared_ptr, and stop() posts a teardown, then waits for the thread.
 */
#include "serve/network.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <utility>  // before Asio 1.74, which uses std::exchange without it

#include "base/error.h"

namespace gaugehost::serve {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

class WebSocketPage;
class HttpConnection;

// Held by Network and by every connection's handlers, so it outlives whichever lets go of it
// first.
struct Network::Shared {
    const Assets& assets;
    std::string token;
    NetworkLimits limits;
    // A concurrency hint of one: one thread runs the context, so no two handlers run at once and
    // the network thread's members need no lock.
    net::io_context io{1};
    tcp::acceptor acceptor{io};
    std::thread thread;
    bool loopback = true;

    // The network thread's own.
    std::map<uint64_t, std::shared_ptr<WebSocketPage>> pages;
    // Raw pointers: each HttpConnection adds itself in its constructor and removes itself in its
    // destructor or on upgrade, so accept() can count them and stop() can abort those still here.
    std::set<HttpConnection*> connections;
    // Starts at 1 because an id of 0 marks a page not yet accepted (gone() tests it).
    uint64_t next_page = 1;
    // Set by stop() before its teardown; broadcast() and send() post nothing once it is set.
    std::atomic<bool> stopped{false};
    std::atomic<bool> finished{false};  // the thread's run returned

    mutable std::mutex mutex;  // guards the rest
    std::condition_variable pressed;
    std::vector<ClientInput> inputs;
    // Set when a Press is queued and cleared by take_inputs(); it is wait_for_press()'s predicate,
    // so a press queued before the wait still counts.
    bool press_waiting = false;
    NetworkStats stats;

    Shared(const Assets& a, std::string t, NetworkLimits l) : assets(a), token(std::move(t)), limits(l) {}

    // The waiter is woken only for a press, after the lock is released; drags and the rest wait
    // for the session's next take_inputs().
    void input(ClientInput in) {
        in.received = Clock::now();
        const bool press = in.kind == ClientInput::Press;
        {
            std::lock_guard lock(mutex);
            inputs.push_back(std::move(in));
            press_waiting = press_waiting || press;
        }
        if (press) pressed.notify_one();
    }
    template <class F>
    void count(F&& change) {
        std::lock_guard lock(mutex);
        change(stats);
    }
};

namespace {

// Compared in time independent of where they differ.
bool same_token(std::string_view given, const std::string& token) {
    // Every byte pair is XORed and ORed into diff, so the loop runs the whole length whichever
    // byte differs, and diff is zero only when all match.
    if (given.size() != token.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    return diff == 0;
}

// The value of `name` in a request target's query, undecoded (a token is
// letters and digits).
std::string_view query_value(std::string_view target, std::string_view name) {
    // For "/ws?a=1&token=ab" and "token": the query is "a=1&token=ab", "a=1" does not match, the
    // prefix up to '&' is removed, and "ab" is returned. A pair without '=' is skipped, and the
    // first match wins.
    const size_t q = target.find('?');
    if (q == std::string_view::npos) return {};
    std::string_view query = target.substr(q + 1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return {};
}

// "/index.html?token=x" gives "/index.html"; with no '?', find gives npos and the whole target is
// kept.
std::string_view path_of(std::string_view target) {
    return target.substr(0, target.find('?'));
}

bool authorised(std::string_view target, const std::string& token) {
    return same_token(query_value(target, "token"), token);
}

// A page's message: one input, as JSON {"t": kind, ...}; none when it is
// not one.
std::optional<ClientInput> parse_input(const std::string& text) {
    // Parsed without exceptions: text that is not JSON gives a discarded value, which is not an
    // object, so it yields none.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("t") || !j["t"].is_string()) return std::nullopt;
    const std::string kind = j["t"];
    // None when the key is missing, not an integer (1.5 is refused), or outside [low, high].
    auto integer = [&](const char* key, int64_t low, int64_t high) -> std::optional<int64_t> {
        if (!j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
        const int64_t v = j[key].get<int64_t>();
        if (v < low || v > high) return std::nullopt;
        return v;
    };
    ClientInput in;
    if (kind == "press" || kind == "drag") {
        const auto i = integer("i", 0, 0xFFFF), x = integer("x", INT32_MIN, INT32_MAX),
                   y = integer("y", INT32_MIN, INT32_MAX);
        if (!i || !x || !y) return std::nullopt;
        in.kind = kind == "press" ? ClientInput::Press : ClientInput::Drag;
        in.instance = size_t(*i);
        in.x = int(*x);
        in.y = int(*y);
        // Optional: missing or out of range, it is taken as 0.
        in.number = uint32_t(integer("n", 0, UINT32_MAX).value_or(0));
    } else if (kind == "release") {
        in.kind = ClientInput::Release;
    } else if (kind == "open" || kind == "close") {
        const auto w = integer("w", 0, 0xFFFF);
        if (!w) return std::nullopt;
        in.kind = kind == "open" ? ClientInput::Open : ClientInput::Close;
        in.window = size_t(*w);
    } else if (kind == "scale") {
        if (!j.contains("s") || !j["s"].is_number()) return std::nullopt;
        const double s = j["s"].get<double>();
        if (!(s > 0 && s <= 64)) return std::nullopt;
        in.kind = ClientInput::Scale;
        in.scale = s;
        // At most 256 entries are read; entries that are not integers in range are dropped while
        // the rest are kept, and a longer list leaves windows empty while the scale input still
        // stands.
        if (j.contains("w") && j["w"].is_array() && j["w"].size() <= 256)
            for (const auto& w : j["w"])
                if (w.is_number_integer() && w.get<int64_t>() >= 0 && w.get<int64_t>() <= 0xFFFF)
                    in.windows.push_back(size_t(w.get<int64_t>()));
    } else {
        return std::nullopt;
    }
    return in;
}

}  // namespace

// A page's WebSocket: what it is sent goes out in order, one write at a
// time, from a queue that is bounded.
class WebSocketPage : public std::enable_shared_from_this<WebSocketPage> {
public:
    WebSocketPage(tcp::socket socket, std::shared_ptr<Network::Shared> shared)
        : ws_(std::move(socket)), shared_(std::move(shared)) {}

    // The options are set before the handshake, so they cover it and everything after.
    void run(http::request<http::empty_body> request) {
        // A page that only watches sends nothing: pings keep its socket, and
        // one that has gone without a word is found within the minute.
        websocket::stream_base::timeout timeout = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeout.idle_timeout = std::chrono::seconds(60);
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        // A larger message ends the read with message_too_big, which on_read() counts as
        // oversized.
        ws_.read_message_max(shared_->limits.message_bytes);
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& response) { response.set(http::field::server, "gaugehost"); }));
        // The handler's copy of shared_from_this() keeps the page alive until the handshake ends.
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) { self->accepted(ec); });
    }

    // The page is dropped when the oldest queued message has waited longer than queued_time, or
    // when this one would take the queue past queued_bytes: with a limit of 1,000,000, 900,000
    // bytes queued and a 200,000-byte message, it goes. Only one write is under way at a time.
    void send(const MessagePtr& message, bool to_all) {
        if (closed_) return;
        const bool stuck = !queue_.empty() && Clock::now() - queue_.front().since > shared_->limits.queued_time;
        if (stuck || queued_ + message->bytes.size() > shared_->limits.queued_bytes) {
            // Falling behind: dropped, not buffered for without end.
            shared_->count([](NetworkStats& s) { ++s.dropped_pages; });
            drop();
            return;
        }
        queued_ += message->bytes.size();
        queue_.push_back({message, to_all, Clock::now()});
        if (!writing_) write_next();
    }

    // Set by Network::send() with ready; broadcast() skips pages not ready, so a joining page is
    // sent its first messages before any frame.
    bool ready = false;

    // Closes the connection at once: whatever is under way ends with an
    // error, and gone() follows.
    void drop() {
        if (closed_) return;
        closed_ = true;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).close();
        gone();
    }

private:
    // On error nothing is registered and the page ends when this handler lets go of it; the id is
    // given only here, so a failed handshake sends no Join or Leave. The bucket starts full.
    void accepted(beast::error_code ec) {
        if (ec) return;
        id_ = shared_->next_page++;
        joined_ = Clock::now();
        shared_->pages[id_] = shared_from_this();
        shared_->count([](NetworkStats& s) { ++s.pages; });
        shared_->input({.client = id_, .kind = ClientInput::Join});
        refilled_ = Clock::now();
        tokens_ = shared_->limits.message_burst;
        read();
    }

    void read() {
        ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, size_t) { self->on_read(ec); });
    }

    void on_read(beast::error_code ec) {
        if (ec) {
            if (ec == websocket::error::message_too_big) shared_->count([](NetworkStats& s) { ++s.oversized; });
            return gone();
        }
        // Copied, then the buffer emptied, so the next read starts clean.
        const std::string text = beast::buffers_to_string(in_.data());
        in_.consume(in_.size());
        // A bucket of messages refilled at the sustained rate.
        const auto now = Clock::now();
        // With 20 messages a second, a burst of 40 and no tokens, 0.1 seconds later tokens is
        // min(40, 0 + 0.1 × 20) = 2; each message read costs one.
        tokens_ = std::min(
            shared_->limits.message_burst,
            tokens_ + std::chrono::duration<double>(now - refilled_).count() * shared_->limits.messages_per_second);
        refilled_ = now;
        // A message over the rate is not read as input; dropped_ is never reset, so over-rate
        // messages add up over the page's whole life until it passes dropped_messages.
        if (tokens_ < 1) {
            if (++dropped_ > shared_->limits.dropped_messages) {
                shared_->count([](NetworkStats& s) { ++s.dropped_pages; });
                return drop();
            }
        } else {
            tokens_ -= 1;
            // A binary message costs a token but carries no input.
            if (ws_.got_text())
                if (auto in = parse_input(text)) {
                    in->client = id_;
                    shared_->input(std::move(*in));
                }
        }
        // Reading goes on after an over-rate message, so only the limit on them drops the page.
        read();
    }

    // The message stays at the front of the queue until written, because net::buffer refers to its
    // bytes and does not copy them.
    void write_next() {
        writing_ = true;
        const Queued& next = queue_.front();
        ws_.binary(next.message->binary);
        ws_.async_write(net::buffer(next.message->bytes),
                        [self = shared_from_this()](beast::error_code ec, size_t n) { self->written(ec, n); });
    }

    // Bytes are counted as frame bytes for broadcasts and page bytes for one page's messages; the
    // front is popped even on error, and after drop() no further write starts.
    void written(beast::error_code ec, size_t bytes) {
        const bool to_all = queue_.front().to_all;
        shared_->count([&](NetworkStats& s) { (to_all ? s.frame_bytes : s.page_bytes) += bytes; });
        queued_ -= queue_.front().message->bytes.size();
        queue_.pop_front();
        writing_ = false;
        if (ec) return gone();
        if (!queue_.empty() && !closed_) write_next();
    }

    // Erasing the page from the map may drop its last holder but the running handler's own.
    void gone() {
        closed_ = true;
        if (!id_ || left_) return;
        left_ = true;
        shared_->pages.erase(id_);
        const double seconds = std::chrono::duration<double>(Clock::now() - joined_).count();
        shared_->count([&](NetworkStats& s) { s.page_seconds += seconds; });
        shared_->input({.client = id_, .kind = ClientInput::Leave});
    }

    struct Queued {
        MessagePtr message;
        bool to_all;
        Clock::time_point since;
    };
    websocket::stream<beast::tcp_stream> ws_;
    std::shared_ptr<Network::Shared> shared_;
    beast::flat_buffer in_;
    std::deque<Queued> queue_;
    // Bytes of every message in queue_, the one being written included.
    size_t queued_ = 0;
    bool writing_ = false, closed_ = false, left_ = false;
    uint64_t id_ = 0;
    Clock::time_point joined_, refilled_;
    double tokens_ = 0;
    size_t dropped_ = 0;
};

// One HTTP connection: requests answered from the assets, or upgraded to a
// page's WebSocket.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(tcp::socket socket, std::shared_ptr<Network::Shared> shared)
        : stream_(std::move(socket)), shared_(std::move(shared)) {
        shared_->connections.insert(this);
    }
    ~HttpConnection() { shared_->connections.erase(this); }

    // The server stops: whatever is under way ends.
    void abort() { stream_.close(); }

    // A new parser for each request: headers up to 8192 bytes and no body, all within
    // request_timeout.
    void read() {
        parser_.emplace();
        parser_->header_limit(8192);
        parser_->body_limit(0);
        stream_.expires_after(shared_->limits.request_timeout);
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
            self->on_read(ec);
        });
    }

private:
    // A closed stream, a timeout or an abort ends quietly; any other error, headers over the limit
    // or a body among them, is answered 400 and closed.
    void on_read(beast::error_code ec) {
        if (ec) {
            if (ec != http::error::end_of_stream && ec != beast::error::timeout && ec != net::error::operation_aborted)
                refuse(http::status::bad_request, "a request this server does not read", false);
            else
                close();
            return;
        }
        http::request<http::empty_body> request = parser_->release();
        const std::string_view target(request.target().data(), request.target().size());
        const std::string_view path = path_of(target);
        // Every request, the upgrade included, must carry the token in its query.
        if (!authorised(target, shared_->token))
            return refuse(http::status::forbidden, "the token is missing or wrong", request.keep_alive());
        if (websocket::is_upgrade(request)) {
            if (path != "/ws") return refuse(http::status::not_found, "no such socket", false);
            // A page of another site may not drive the panel through a
            // browser that can reach it.
            const auto origin = request[http::field::origin];
            const auto host = request[http::field::host];
            if (!origin.empty() && origin != "http://" + std::string(host))
                return refuse(http::status::forbidden, "a page of another origin", false);
            // Only accepted pages count; handshakes under way do not.
            if (shared_->pages.size() >= shared_->limits.pages)
                return refuse(http::status::service_unavailable, "too many pages at once", false);
            // The expiry is cleared and the connection removed from the set before its socket
            // moves to the page; this object then ends when the handler returns.
            stream_.expires_never();
            shared_->connections.erase(this);
            std::make_shared<WebSocketPage>(stream_.release_socket(), shared_)->run(std::move(request));
            return;
        }
        if (request.method() != http::verb::get)
            return refuse(http::status::method_not_allowed, "only GET", request.keep_alive());
        const Asset* asset = shared_->assets.find(path);
        if (!asset) return refuse(http::status::not_found, "no such file", request.keep_alive());
        // Held by shared_ptr so the write handler's copy keeps the response alive while it is
        // written.
        auto response = std::make_shared<http::response<http::string_body>>(http::status::ok, request.version());
        response->set(http::field::server, "gaugehost");
        response->set(http::field::content_type, asset->type);
        response->set(http::field::cache_control, asset->cached ? "private, max-age=86400" : "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Referrer-Policy", "no-referrer");
        if (asset->type.starts_with("text/html"))
            response->set("Content-Security-Policy",
                          "default-src 'self'; connect-src 'self' ws://" + std::string(request[http::field::host]) +
                              "; img-src 'self' blob: data:; media-src 'self' blob:; object-src 'none'; "
                              "base-uri 'none'; frame-ancestors 'none'");
        response->body() = asset->bytes;
        response->keep_alive(request.keep_alive());
        response->prepare_payload();
        write(response);
    }

    void refuse(http::status status, const std::string& why, bool keep_alive) {
        shared_->count([](NetworkStats& s) { ++s.refused; });
        // HTTP/1.1 whatever the request, which may not have been parsed.
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::server, "gaugehost");
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->body() = why + "\n";
        response->keep_alive(keep_alive);
        response->prepare_payload();
        write(response);
    }

    // Kept alive, the connection reads its next request; otherwise it is shut.
    void write(std::shared_ptr<http::response<http::string_body>> response) {
        stream_.expires_after(shared_->limits.request_timeout);
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code ec, size_t) {
            if (ec || !response->keep_alive()) return self->close();
            self->read();
        });
    }

    // Only the sending side is shut; with no read started again, the last handler lets go and the
    // connection ends.
    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream stream_;
    std::shared_ptr<Network::Shared> shared_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
};

namespace {

// Re-armed after every connection and every error but operation_aborted, which comes when stop()
// closes the acceptor.
void accept(const std::shared_ptr<Network::Shared>& shared) {
    shared->acceptor.async_accept([shared](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted) return;
        if (!ec) {
            // Over the limit, the socket is closed at once and counted as refused.
            if (shared->connections.size() >= shared->limits.connections) {
                shared->count([](NetworkStats& s) { ++s.refused; });
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                // Frames are small and late ones are no use: no waiting to
                // gather them into larger packets.
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                std::make_shared<HttpConnection>(std::move(socket), shared)->read();
            }
        }
        accept(shared);
    });
}

}  // namespace

Network::Network(const Assets& assets, const std::string& address, uint16_t port, std::string token,
                 NetworkLimits limits)
    : shared_(std::make_shared<Shared>(assets, std::move(token), limits)) {
    beast::error_code ec;
    const net::ip::address ip = net::ip::make_address(address == "localhost" ? "127.0.0.1" : address, ec);
    if (ec)
        throw HostError("--listen " + address + ":" + std::to_string(port) + ": not an IP address (" + ec.message() +
                        ")");
    shared_->loopback = ip.is_loopback();
    const tcp::endpoint endpoint(ip, port);
    tcp::acceptor& acceptor = shared_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec)
        throw HostError("--listen " + address + ":" + std::to_string(port) + ": cannot listen (" + ec.message() + ")");
}

Network::~Network() {
    stop();
}

// The bound port, so with port 0 it is the one the system chose.
uint16_t Network::port() const {
    return shared_->acceptor.local_endpoint().port();
}

bool Network::loopback() const {
    return shared_->loopback;
}

void Network::start() {
    // Queued before the thread starts, so run() has work and does not return at once.
    accept(shared_);
    shared_->thread = std::thread([shared = shared_] {
        shared->io.run();
        // run() returns once no handler is pending; stop() watches this.
        shared->finished = true;
    });
}

void Network::stop() {
    // Nothing to do when never started or already joined.
    if (!shared_->thread.joinable()) return;
    shared_->stopped = true;
    // Everything under way ends with an error, its handler lets go of what
    // it holds, and the thread's run returns.
    net::post(shared_->io, [shared = shared_] {
        beast::error_code ignored;
        shared->acceptor.close(ignored);
        const auto pages = shared->pages;
        for (const auto& [id, page] : pages) page->drop();
        for (HttpConnection* connection : std::set(shared->connections)) connection->abort();
    });
    // A peer that holds on past that is cut off.
    for (int i = 0; i < 300 && !shared_->finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!shared_->finished) shared_->io.stop();
    shared_->thread.join();
}

// Hands over every queued input at once and clears the press mark.
std::vector<ClientInput> Network::take_inputs() {
    std::lock_guard lock(shared_->mutex);
    shared_->press_waiting = false;
    return std::exchange(shared_->inputs, {});
}

// True when a press waits before until, false when the time runs out.
bool Network::wait_for_press(Clock::time_point until) {
    std::unique_lock lock(shared_->mutex);
    return shared_->pressed.wait_until(lock, until, [&] { return shared_->press_waiting; });
}

void Network::broadcast(std::vector<MessagePtr> messages) {
    if (messages.empty() || shared_->stopped) return;
    net::post(shared_->io, [shared = shared_, messages = std::move(messages)] {
        // A copy: a page that falls behind leaves the map as it is sent to.
        const auto pages = shared->pages;
        for (const auto& [id, page] : pages)
            if (page->ready)
                for (const MessagePtr& m : messages) page->send(m, true);
    });
}

// Pages that have left are skipped; ready is set after this batch is queued, so the next broadcast
// follows it.
void Network::send(std::vector<uint64_t> pages, std::vector<MessagePtr> messages, bool ready) {
    if (shared_->stopped) return;
    net::post(shared_->io, [shared = shared_, pages = std::move(pages), messages = std::move(messages), ready] {
        for (uint64_t id : pages) {
            auto it = shared->pages.find(id);
            if (it == shared->pages.end()) continue;
            const auto page = it->second;
            for (const MessagePtr& m : messages) page->send(m, false);
            if (ready) page->ready = true;
        }
    });
}

// A copy taken under the lock.
NetworkStats Network::stats() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->stats;
}

}  // namespace gaugehost::serve
