// A line-writing client of FlightGear's telnet property server, on an
// io_context that its owner polls: it connects, switches the server to
// data mode (no echo) and writes `set` lines; a refused or dropped
// connection is tried again every few seconds, and nothing it does blocks.
#pragma once

// Boost 1.74's Asio uses std::exchange without including <utility> (C++20).
#include <utility>
// (kept above Asio)
#include <boost/asio.hpp>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace gaugehost::live {

class TelnetLink {
public:
    using Log = std::function<void(const std::string& line)>;
    TelnetLink(boost::asio::io_context& io, std::string host, uint16_t port, double retry_seconds, Log log);
    ~TelnetLink();
    TelnetLink(const TelnetLink&) = delete;
    TelnetLink& operator=(const TelnetLink&) = delete;

    // Starts connecting.
    void start();
    // Queues one line (without its end) to go out as soon as the
    // connection takes it. While there is no connection the line is
    // dropped: a control moved long ago is no command now.
    void send(const std::string& line);

    bool connected() const { return state_ == State::Connected; }
    std::string address() const { return host_ + ":" + std::to_string(port_); }

    // `set` lines written, and dropped (no connection, or too many waiting).
    size_t sent() const { return sent_; }
    size_t dropped() const { return dropped_; }
    size_t connections() const { return connections_; }

private:
    enum class State { Idle, Resolving, Connecting, Connected, Waiting };
    void resolve();
    void connect();
    void failed(const std::string& why, bool was_connected);
    void read();
    void write();

    std::string host_;
    uint16_t port_;
    boost::asio::steady_timer::duration retry_;
    Log log_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    std::optional<boost::asio::ip::tcp::endpoint> endpoint_;
    State state_ = State::Idle;
    std::deque<std::string> queue_;
    std::string writing_;  // the lines on their way out
    size_t writing_lines_ = 0;
    bool send_data_ = false, writing_data_ = false;
    char discard_[1024];
    size_t sent_ = 0, dropped_ = 0, connections_ = 0;
    // What has been said, so that each state is said once.
    bool told_failing_ = false, told_full_ = false, told_dropping_ = false;
    // Handlers still queued on the io_context after this link is gone find
    // it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace gaugehost::live
