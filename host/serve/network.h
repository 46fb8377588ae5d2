// The served panel's network side: HTTP for the page and what it fetches,
// a WebSocket per page for the panel's frames and the page's input, on a
// thread of its own (Boost.Beast over Boost.Asio). It never touches the
// host: what pages ask for is queued for the session's thread as
// ClientInput, and what the session's thread sends is posted here.
//
// Every request and socket carries the token; only the assets are served;
// messages from a page are bounded in size and rate; a page that falls
// behind by more than a bound is dropped rather than buffered for.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "serve/assets.h"
#include "serve/feed.h"

namespace gaugehost::serve {

// What a page asked for, in the order it asked.
struct ClientInput {
    uint64_t client = 0;
    enum Kind {
        Join,     // its socket is open: it needs the whole picture
        Leave,    // its socket closed
        Scale,    // it shows `windows` at `scale` pixels a panel unit from now on
        Press,    // a press on a gauge point, held until Release
        Drag,     // the pointer moved with the button held
        Release,  // the button came up
        Open,     // a panel window opened, as the simulator's menu does
        Close,
    } kind = Join;
    size_t instance = 0;          // Press, Drag
    int x = 0, y = 0;             // Press, Drag: pixels of the gauge's root bitmap
    double scale = 1;             // Scale
    std::vector<size_t> windows;  // Scale: the windows it shows, by index in the panel
    size_t window = 0;            // Open, Close: the window's index in the panel
    uint32_t number = 0;          // the page's own number for a press, echoed once it shows
    std::chrono::steady_clock::time_point received;
};

struct NetworkLimits {
    size_t message_bytes = 1024;           // the largest message a page may send
    double messages_per_second = 120;      // a page's messages, sustained...
    double message_burst = 240;            // ...and at once; more are dropped,
    size_t dropped_messages = 2000;        // and a page that keeps on is closed
    size_t queued_bytes = 16u << 20;       // how far a page may fall behind before it is dropped,
    std::chrono::seconds queued_time{30};  // in bytes or in time
    size_t pages = 64;                     // pages connected at once
    size_t connections = 256;              // HTTP connections at once
    std::chrono::seconds request_timeout{30};
};

// What the network did, for --stats.
struct NetworkStats {
    uint64_t pages = 0;          // pages that connected
    uint64_t refused = 0;        // requests and sockets refused (token, path, origin, limits)
    uint64_t dropped_pages = 0;  // pages closed for falling behind or flooding
    uint64_t oversized = 0;      // messages too large
    // Bytes sent to pages: frames and changes (the same to each page), and
    // what a page alone is sent (the whole picture when it joins).
    uint64_t frame_bytes = 0, page_bytes = 0;
    double page_seconds = 0;  // pages' connected time, added up
};

class Network {
public:
    // Binds `address:port` (port 0: any free one). Throws HostError when it
    // cannot.
    Network(const Assets& assets, const std::string& address, uint16_t port, std::string token, NetworkLimits limits);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    uint16_t port() const;
    // Listening on a loopback address only.
    bool loopback() const;

    // Serves on a thread of its own until stop().
    void start();
    void stop();

    // What pages asked for since the last call.
    std::vector<ClientInput> take_inputs();
    // Waits until a page presses (true) or the time comes (false).
    bool wait_for_press(std::chrono::steady_clock::time_point until);
    // To every page that has its whole picture.
    void broadcast(std::vector<MessagePtr> messages);
    // To these pages; `ready`: they have their whole picture from now on.
    void send(std::vector<uint64_t> pages, std::vector<MessagePtr> messages, bool ready = false);

    NetworkStats stats() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace gaugehost::serve
