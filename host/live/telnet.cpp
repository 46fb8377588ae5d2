/*
 * Connects to the telnet server without blocking and keeps the connection alive. start uses a
 * literal address directly and resolves anything else; connect opens the socket against a timeout.
 * Once connected, read loops, discarding whatever the server says, while write sends the queued
 * lines as one batch at a time, the first batch after each connect led by "data". Any failure
 * closes the socket, counts the waiting and in-flight lines as dropped and arms the retry timer,
 * which calls connect again. Every handler checks alive_ and state_, so a callback left from an
 * earlier state or a destroyed link returns without acting.
 */
#include "live/telnet.h"

#include <chrono>

namespace gaugehost::live {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// A connection that has not answered by then is given up and tried again.
constexpr auto kConnectTimeout = std::chrono::seconds(3);
// Lines waiting on a server that reads slowly; past this the oldest go.
constexpr size_t kQueuedLines = 256;

// %g keeps the log short: a retry of 3 s prints "3", one of 0.5 s prints "0.5".
std::string seconds_text(asio::steady_timer::duration d) {
    const double s = std::chrono::duration<double>(d).count();
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

}  // namespace

TelnetLink::TelnetLink(asio::io_context& io, std::string host, uint16_t port, double retry_seconds, Log log)
    : host_(std::move(host)),
      port_(port),
      retry_(std::chrono::duration_cast<asio::steady_timer::duration>(std::chrono::duration<double>(retry_seconds))),
      log_(std::move(log)),
      resolver_(io),
      socket_(io),
      timer_(io) {}

// The flag is cleared before the close. Closing completes the pending operations with
// operation_aborted, and their handlers must then see the link as gone and return without touching
// its members.
TelnetLink::~TelnetLink() {
    *alive_ = false;
    boost::system::error_code ignored;
    socket_.close(ignored);
}

// make_address fails for a host name such as "localhost", and only then is a DNS lookup run.
void TelnetLink::start() {
    boost::system::error_code ec;
    const asio::ip::address address = asio::ip::make_address(host_, ec);
    if (!ec) {
        endpoint_ = tcp::endpoint(address, port_);
        connect();
    } else {
        resolve();
    }
}

void TelnetLink::resolve() {
    state_ = State::Resolving;
    resolver_.async_resolve(host_,
                            std::to_string(port_),
                            [this, alive = alive_](boost::system::error_code ec, tcp::resolver::results_type r) {
                                if (!*alive) return;
                                // A failed lookup counts as a failed attempt with no connection.
                                // It is logged once, and the retry timer runs as for a refused
                                // connect.
                                if (ec || r.empty()) return failed(ec ? ec.message() : "no address", false);
                                // Only the first result is tried. endpoint_ is kept, so later
                                // reconnects go straight to connect without resolving again.
                                endpoint_ = *r.begin();
                                connect();
                            });
}

void TelnetLink::connect() {
    // Reached from the retry timer when no lookup has succeeded yet, so that retry resolves again.
    if (!endpoint_) return resolve();
    state_ = State::Connecting;
    boost::system::error_code ignored;
    // A socket left from a failed attempt is closed so that async_connect starts on a fresh one.
    socket_.close(ignored);
    socket_.async_connect(*endpoint_, [this, alive = alive_](boost::system::error_code ec) {
        // A connect that finishes after the state has moved on, through a failure or a retry, is
        // ignored.
        if (!*alive || state_ != State::Connecting) return;
        timer_.cancel();
        // Here operation_aborted comes from the timeout handler's socket_.cancel, so it is
        // reported as "no answer".
        if (ec) return failed(ec == asio::error::operation_aborted ? "no answer" : ec.message(), false);
        state_ = State::Connected;
        ++connections_;
        // Reset on each success, so each problem is logged once again per connection.
        told_failing_ = told_full_ = told_dropping_ = false;
        log_("telnet connected to " + address() + (connections_ > 1 ? " again" : ""));
        boost::system::error_code nodelay;
        socket_.set_option(tcp::no_delay(true), nodelay);
        // Data mode first: the server answers a `set` with nothing.
        send_data_ = true;
        read();
        write();
    });
    // If the connect has not completed within kConnectTimeout, the socket is cancelled, which ends
    // the pending connect with operation_aborted.
    timer_.expires_after(kConnectTimeout);
    timer_.async_wait([this, alive = alive_](boost::system::error_code ec) {
        // ec is set when the connect handler's timer_.cancel aborted this wait.
        if (!*alive || ec || state_ != State::Connecting) return;
        boost::system::error_code ignored;
        socket_.cancel(ignored);
    });
}

void TelnetLink::failed(const std::string& why, bool was_connected) {
    boost::system::error_code ignored;
    socket_.close(ignored);
    // Both the waiting queue and the batch already handed to async_write count as dropped, because
    // neither is known to have arrived.
    dropped_ += queue_.size() + writing_lines_;
    queue_.clear();
    writing_.clear();
    writing_lines_ = 0;
    // send_data_ is set again by the next successful connect, so each new connection gets its own
    // "data" line.
    writing_data_ = send_data_ = false;
    if (was_connected)
        log_("telnet connection to " + address() + " dropped (" + why + "); trying again every " +
             seconds_text(retry_) + " s");
    else if (!told_failing_)
        log_("telnet " + address() + ": " + why + "; trying again every " + seconds_text(retry_) + " s");
    // Also set after a dropped connection, so that the retries that follow log nothing until a
    // connect succeeds.
    told_failing_ = true;
    state_ = State::Waiting;
    // The same timer serves the connect timeout and the retry; expires_after cancels any wait
    // still pending on it.
    timer_.expires_after(retry_);
    timer_.async_wait([this, alive = alive_](boost::system::error_code ec) {
        if (!*alive || ec || state_ != State::Waiting) return;
        connect();
    });
}

void TelnetLink::read() {
    // What the server says (an error for a bad path, a prompt) is not
    // needed; reading it keeps its buffers from filling and tells when the
    // connection ends.
    socket_.async_read_some(asio::buffer(discard_), [this, alive = alive_](boost::system::error_code ec, size_t) {
        if (!*alive || state_ != State::Connected) return;
        // eof is the server closing its end; any read error counts as a lost connection.
        if (ec) return failed(ec == asio::error::eof ? "closed by FlightGear" : ec.message(), true);
        read();
    });
}

void TelnetLink::send(const std::string& line) {
    // Lines are never queued while disconnected, so nothing stale is replayed after a reconnect.
    if (state_ != State::Connected) {
        ++dropped_;
        if (!told_dropping_)
            log_("telnet " + address() + " is not connected: the panel's controls reach FlightGear once it is");
        told_dropping_ = true;
        return;
    }
    // With 256 lines waiting, the oldest is removed before the new one is added, so the queue
    // never grows past kQueuedLines.
    if (queue_.size() >= kQueuedLines) {
        queue_.pop_front();
        ++dropped_;
        if (!told_full_) log_("telnet " + address() + " is not taking the writes: the oldest waiting are dropped");
        told_full_ = true;
    }
    queue_.push_back(line);
    // If a batch is already in flight, write returns at once, and its completion handler picks up
    // this line.
    write();
}

void TelnetLink::write() {
    // At most one async_write is outstanding. writing_ must stay unchanged until it completes, and
    // an empty queue with no "data" pending has nothing to send.
    if (state_ != State::Connected || writing_lines_ || writing_data_ || (queue_.empty() && !send_data_)) return;
    writing_.clear();
    if (send_data_) writing_ = "data\r\n";
    writing_data_ = send_data_;
    send_data_ = false;
    // Every line gets the CRLF ending the telnet server expects. Lines queued after this point
    // wait for the next batch.
    for (const std::string& line : queue_) writing_ += line + "\r\n";
    writing_lines_ = queue_.size();
    queue_.clear();
    asio::async_write(socket_, asio::buffer(writing_), [this, alive = alive_](boost::system::error_code ec, size_t) {
        if (!*alive || state_ != State::Connected) return;
        if (ec) return failed(ec.message(), true);
        // sent_ counts only `set` lines; the "data" command is not included.
        sent_ += writing_lines_;
        writing_lines_ = 0;
        writing_data_ = false;
        // Sends whatever was queued while this batch was in flight.
        write();
    });
}

}  // namespace gaugehost::live
