/*
 * Bridges FlightGear's generic-protocol UDP packets into the host's variables and turns panel key
 * events back into telnet `set` lines. The constructor reads the protocol file, binds each mapping
 * row to its chunks, opens the socket and optionally starts the telnet link. Each poll drains
 * datagrams through take and take_line into a per-chunk `taken` set, where the newest accepted
 * packet in clock order wins. apply then writes that set through each row's conversion into the
 * attached host's store. Link state, counters and log-once flags live in one heap-held State;
 * attach must come before poll or forward change anything.
 */
#include "live/flightgear.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <unordered_map>

#include "base/error.h"
#include "base/text.h"
#include "live/generic_protocol.h"
#include "live/mapping.h"
#include "live/telnet.h"  // Boost.Asio

namespace gaugehost::live {

namespace asio = boost::asio;
using asio::ip::udp;
using Clock = std::chrono::steady_clock;

namespace {

// Marks a row or clock with no chunk; size_t(-1) is never a real chunk index.
constexpr size_t kNone = size_t(-1);
// Datagrams taken in one poll at most: a flood waits in the socket's
// buffer (and overflows there) rather than holding up the panel.
constexpr size_t kDatagramsPerPoll = 4096;
// Receive buffer size, at least as large as any ordinary UDP payload.
constexpr size_t kDatagramBytes = 65536;
// A clock that goes back by more than this while data flows, twice in a
// row, is FlightGear starting a new run (a reset) rather than a late packet.
constexpr double kRestartSeconds = 2.0;
// Properties still empty after this many packets are ones the aircraft
// lacks; they are listed once.
constexpr size_t kPacketsBeforeAbsent = 20;
// A write the simulator has not yet reported back is remembered this long,
// so that the next step of a knob goes on from it.
constexpr double kPendingSeconds = 1.0;
// Lists in one log line.
constexpr size_t kListed = 24;

// A host text and port parsed from an option, before any resolving.
struct Address {
    std::string host;
    uint16_t port = 0;
};

// "[HOST:]PORT", "[V6]:PORT".
Address split_address(const std::string& text, const std::string& option, const std::string& default_host) {
    Address address{default_host, 0};
    std::string port = text;
    // Bracketed form: "[::1]:5500" finds "]:" at 4, so the host is substr(1, 3) = "::1" and the
    // port is "5500".
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find("]:");
        if (close == std::string::npos) throw HostError(option + " " + shown(text) + ": expected [ADDRESS]:PORT");
        address.host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
        // More than one colon without brackets is an IPv6 address whose port cannot be told apart
        // from it.
        if (text.find(':') != colon)
            throw HostError(option + " " + shown(text) + ": write an IPv6 address as [ADDRESS]:PORT");
        address.host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // Port 0 listens on a free port, which the log names (for tests and benchmarks).
    const auto number = port == "0" ? std::optional<int32_t>(0) : parse_token(port);
    // An empty host, as in ":5500" or "[]:5500", is rejected like a bad port.
    if (address.host.empty() || !number || *number > 65535)
        throw HostError(option + " " + shown(text) + ": expected [HOST:]PORT with a port from 1 to 65535");
    // The check above keeps the number within 16 bits.
    address.port = uint16_t(*number);
    return address;
}

// One decimal for log durations, e.g. 2.34 gives "2.3".
std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// Up to ten significant digits with no trailing zeros, e.g. 0.5 gives "0.5" and 123456.789 stays
// "123456.789".
std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// "a, b, c and 4 more"
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size() && i < kListed; ++i) text += (i ? ", " : "") + items[i];
    if (items.size() > kListed) text += " and " + std::to_string(items.size() - kListed) + " more";
    return text;
}

}  // namespace

// Resolves the running executable through /proc/self/exe and looks two levels up, e.g.
// /opt/g/bin/gaugehost gives /opt/g. It returns nullopt when the link cannot be read or neither
// candidate is a regular file.
std::optional<std::string> shipped_protocol_file() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    // The build keeps it in flightgear/ beside bin/; an installed gaugehost
    // in share/gaugehost/flightgear/.
    const std::filesystem::path prefix = exe.parent_path().parent_path();
    for (const std::filesystem::path& file :
         {prefix / "flightgear" / "gaugehost.xml", prefix / "share" / "gaugehost" / "flightgear" / "gaugehost.xml"})
        if (std::filesystem::is_regular_file(file, ec)) return file.string();
    return std::nullopt;
}

// Kept on the heap behind a unique_ptr so that its address never moves; the telnet log callback
// and the key-event observer reach it through pointers.
struct FlightGearBridge::State {
    FlightGearOptions options;
    std::ostream& log_stream;
    GenericProtocol protocol;

    // Each mapping row with its chunk (and its second property's).
    struct Bound {
        const MappingRow* row;
        // `with` is the chunk of the row's second property, for conversions that take two inputs;
        // kNone when the row has none.
        size_t chunk = kNone, with = kNone;
    };
    std::vector<Bound> bound;
    // Set only when a mapping row targets token::simulation_time; without it, packets are taken in
    // arrival order with no late or restart checks.
    size_t clock_chunk = kNone;  // the simulator's clock orders the packets

    asio::io_context io;
    udp::socket socket{io};
    std::string address;
    std::unique_ptr<TelnetLink> telnet;

    std::vector<char> buffer = std::vector<char>(kDatagramBytes);
    std::vector<std::string_view> fields;
    // Each line is read into `candidate` and swapped into `taken` only once accepted, so a dropped
    // line never disturbs the last good packet.
    std::vector<Field> taken, candidate;  // per chunk: the newest packet taken, the one being read
    bool have_taken = false;
    std::vector<bool> chunk_seen;  // a field other than empty has come
    std::vector<bool> chunk_told;  // a refused value of the chunk has been told

    Host* host = nullptr;
    std::vector<std::pair<VariableToken, double>> variables;

    // last_clock is the clock of the newest accepted packet; restart_candidate is a backward clock
    // waiting for a second packet that confirms a new run.
    std::optional<double> last_clock, restart_candidate;
    // Waiting until the first packet, Live while packets arrive, Stale after stale_after seconds
    // without one.
    enum class Link { Waiting, Live, Stale } link = Link::Waiting;
    Clock::time_point last_good{};
    Clock::time_point stale_since{};
    size_t packets_applied = 0;
    BridgeCounts counts;

    // Each problem kind is logged only the first time; the counters still count every case.
    bool told_waiting = false, told_absent = false, told_malformed = false, told_truncated = false,
         told_oversized = false, told_late = false, told_no_telnet = false;
    std::set<KeyEvent> told_events;

    struct Pending {
        double value;
        Clock::time_point at;
    };
    // Values written over telnet, per token, until a packet reports them back or kPendingSeconds
    // pass.
    std::map<VariableToken, Pending> pending;

    State(const FlightGearOptions& o, std::ostream& l) : options(o), log_stream(l) {}

    void log(const std::string& line) { log_stream << "flightgear: " << line << "\n" << std::flush; }

    // Matches every mapping row to chunks through property_key of the chunk nodes; if two chunks
    // share a key, emplace keeps the first. Rows lacking a chunk are logged and left out of
    // `bound`, and chunks no row reads are listed so the protocol file can be trimmed.
    void bind_rows() {
        std::unordered_map<std::string, size_t> chunk_of;
        for (size_t i = 0; i < protocol.chunks.size(); ++i)
            if (!protocol.chunks[i].node.empty()) chunk_of.emplace(property_key(protocol.chunks[i].node), i);
        auto find = [&](const char* property) {
            const auto it = chunk_of.find(property_key(property));
            return it == chunk_of.end() ? kNone : it->second;
        };
        std::vector<std::string> missing;
        std::vector<bool> read(protocol.chunks.size(), false);
        for (const MappingRow& row : flightgear_mapping()) {
            Bound b{&row, find(row.property), row.with ? find(row.with) : kNone};
            if (b.chunk == kNone || (row.with && b.with == kNone)) {
                missing.push_back(std::string(b.chunk == kNone ? row.property : row.with) + " (" +
                                  std::to_string(row.token) + ")");
                continue;
            }
            read[b.chunk] = true;
            if (b.with != kNone) read[b.with] = true;
            // The clock row's chunk orders packets in take_line.
            if (row.token == token::simulation_time) clock_chunk = b.chunk;
            bound.push_back(b);
        }
        if (!missing.empty())
            log(protocol.path + " has no chunk for " + std::to_string(missing.size()) +
                " mapped properties; their tokens are left alone: " + listed(missing));
        std::vector<std::string> unread;
        for (size_t i = 0; i < protocol.chunks.size(); ++i)
            if (!read[i] && !protocol.chunks[i].node.empty()) unread.push_back(protocol.chunks[i].node);
        if (!unread.empty())
            log(protocol.path + ": " + std::to_string(unread.size()) +
                " chunks that no mapping row reads (add a row to use them): " + listed(unread));
        // Every per-chunk vector is sized to the chunk count here, so later indexing by chunk
        // stays in range.
        taken.resize(protocol.chunks.size());
        candidate.resize(protocol.chunks.size());
        chunk_seen.assign(protocol.chunks.size(), false);
        chunk_told.assign(protocol.chunks.size(), false);
        // One slot more than the chunks, since a rejected line can report more fields than chunks
        // (the " or more" in take_line's log).
        fields.reserve(protocol.chunks.size() + 1);
        variables.reserve(bound.size());
    }

    // Tries the text as a literal address first and resolves it as a name only if that fails,
    // using the first result. The socket is non-blocking so poll's reads return would_block
    // instead of waiting. Errors from the buffer option are ignored.
    void listen() {
        const Address a = split_address(options.listen, "--flightgear", "127.0.0.1");
        udp::endpoint endpoint;
        boost::system::error_code ec;
        const asio::ip::address ip = asio::ip::make_address(a.host, ec);
        if (!ec) {
            endpoint = udp::endpoint(ip, a.port);
        } else {
            udp::resolver resolver(io);
            const auto found = resolver.resolve(a.host, std::to_string(a.port), ec);
            if (ec || found.empty())
                throw HostError("--flightgear " + options.listen + ": no such address (" + ec.message() + ")");
            endpoint = *found.begin();
        }
        socket.open(endpoint.protocol(), ec);
        if (!ec) socket.bind(endpoint, ec);
        if (ec)
            throw HostError("--flightgear " + options.listen + ": cannot listen on " + a.host + ":" +
                            std::to_string(a.port) + " (" + ec.message() + ")");
        socket.non_blocking(true, ec);
        // Room for a few frames of packets at a thousand a second.
        socket.set_option(asio::socket_base::receive_buffer_size(1 << 20), ec);
        // Built from local_endpoint, so listening on port 0 shows the port the system chose.
        address = endpoint.address().to_string() + ":" + std::to_string(socket.local_endpoint(ec).port());
    }

    // A refused value, told once per chunk.
    void refuse(const Bound& b, size_t chunk, const std::string& why) {
        ++counts.refused;
        if (chunk_told[chunk]) return;
        chunk_told[chunk] = true;
        log("refused " + why + " for " + protocol.chunks[chunk].node + " (token " + std::to_string(b.row->token) +
            "): the last good value is kept");
    }

    // Drops a datagram that is too long or lacks the final line separator. Since a kept datagram
    // ends with the separator, each find in the loop hits one and never returns npos; e.g.
    // "1,2\n3,4\n" yields the lines "1,2" and "3,4".
    void take(std::string_view datagram, Clock::time_point now) {
        ++counts.packets;
        if (datagram.size() > protocol.max_packet_bytes) {
            ++counts.oversized;
            if (!told_oversized)
                log("dropped a packet of " + std::to_string(datagram.size()) + " bytes, longer than the " +
                    std::to_string(protocol.max_packet_bytes) + " that " + protocol.path + " allows");
            told_oversized = true;
            return;
        }
        const std::string_view end = protocol.line_separator;
        if (!datagram.ends_with(end)) {
            ++counts.malformed;
            if (!told_truncated) log("dropped a packet without its line end (cut short, or not FlightGear's)");
            told_truncated = true;
            return;
        }
        // FlightGear sends a packet a datagram; lines sent together are
        // taken one by one.
        while (!datagram.empty()) {
            const size_t at = datagram.find(end);
            take_line(datagram.substr(0, at), now);
            datagram.remove_prefix(at + end.size());
        }
    }

    // Splits a line into fields, reads each into `candidate` and, when a clock chunk holds a
    // value, checks it against the newest accepted clock before swapping the line in as `taken`.
    void take_line(std::string_view line, Clock::time_point now) {
        if (!split_fields(line, protocol, fields)) {
            ++counts.malformed;
            if (!told_malformed)
                log("dropped a packet of " + std::to_string(fields.size()) +
                    (fields.size() == 1 ? " field" : " fields") +
                    (fields.size() > protocol.chunks.size() ? " or more" : "") + "; " + protocol.path + " has " +
                    std::to_string(protocol.chunks.size()) + " chunks");
            told_malformed = true;
            return;
        }
        for (size_t i = 0; i < fields.size(); ++i) candidate[i] = read_field(fields[i], protocol.chunks[i]);
        if (clock_chunk != kNone && candidate[clock_chunk].kind == Field::Value) {
            const double t = candidate[clock_chunk].value;
            // While Waiting or Stale, any backward clock is a new run. While Live, a step back of
            // up to kRestartSeconds is dropped as late. A bigger step needs a follow-up: last 100
            // then 10 drops 10 and remembers it, and a next 10.5 (at or above 10, under 2 s ahead)
            // confirms the restart.
            if (last_clock && t < *last_clock) {
                // After a stop a clock that went back is a new run; while
                // data flows, only when the next packet goes on from it.
                bool restart = link != Link::Live;
                if (!restart && *last_clock - t > kRestartSeconds) {
                    if (restart_candidate && t >= *restart_candidate && t - *restart_candidate < kRestartSeconds)
                        restart = true;
                    else
                        restart_candidate = t;
                }
                if (!restart) {
                    ++counts.late;
                    if (!told_late)
                        log("dropped a packet older than one already shown (late, or out of order): clock " +
                            number_text(t) + " s after " + number_text(*last_clock) + " s");
                    told_late = true;
                    return;
                }
                ++counts.restarts;
                log("FlightGear's clock went back from " + number_text(*last_clock) + " s to " + number_text(t) +
                    " s: a new run");
            }
            last_clock = t;
            // Every accepted clocked packet clears the candidate, so the confirming packet must be
            // the next clocked packet accepted after it.
            restart_candidate.reset();
        }
        // After the swap the old set sits in `candidate` and is overwritten by the next line; when
        // several lines arrive in one poll, only the last accepted one reaches apply.
        std::swap(taken, candidate);
        have_taken = true;
        if (link != Link::Live) {
            if (link == Link::Waiting)
                log("data from FlightGear on " + address);
            else
                log("data from FlightGear again, after " +
                    seconds_text(std::chrono::duration<double>(now - stale_since).count()) + " s without");
            link = Link::Live;
        }
        // Stale timing in poll counts from here.
        last_good = now;
    }

    // Empties `variables` first, so variables() lists only this poll's writes. Without a host,
    // have_taken stays set and the packet waits for a later apply.
    void apply() {
        variables.clear();
        if (!have_taken || !host) return;
        have_taken = false;
        ++counts.applied;
        ++packets_applied;
        VariableStore& store = host->variables();
        for (const Bound& b : bound) {
            const Field& f = taken[b.chunk];
            // An empty field leaves its token alone and does not mark the chunk as seen, which is
            // how absent properties are detected.
            if (f.kind == Field::Empty) continue;
            chunk_seen[b.chunk] = true;
            if (f.kind == Field::Bad) {
                refuse(b, b.chunk, "a value that is not a finite number");
                continue;
            }
            double with = 0;
            if (b.with != kNone) {
                const Field& w = taken[b.with];
                // A row whose second property is empty is skipped without a refusal.
                if (w.kind == Field::Empty) continue;
                chunk_seen[b.with] = true;
                if (w.kind == Field::Bad) {
                    refuse(b, b.with, "a value that is not a finite number");
                    continue;
                }
                with = w.value;
            }
            const Conversion& c = *b.row->conversion;
            // The raw value is range-checked in FlightGear's units before conversion, and the
            // result is checked for finiteness after it.
            if (f.value < c.minimum || f.value > c.maximum) {
                refuse(b,
                       b.chunk,
                       number_text(f.value) + ", outside " + number_text(c.minimum) + " ... " + number_text(c.maximum));
                continue;
            }
            const double v = c.to_host(f.value, with);
            if (!std::isfinite(v)) {
                refuse(b, b.chunk, number_text(f.value) + ", which is no " + c.name);
                continue;
            }
            store.set(b.row->token, v);
            // Read back from the store, so the listed value is what the store holds after set
            // rather than the raw converted number.
            const double shown_value = store.number(b.row->token);
            variables.emplace_back(b.row->token, shown_value);
            if (const auto p = pending.find(b.row->token); p != pending.end()) {
                // Relative tolerance with a floor of 1: a pending 5000 matches within 0.5, a
                // pending 0.2 within 1e-4. A match means FlightGear has reported the write back.
                const double tolerance = 1e-4 * std::max(1.0, std::abs(p->second.value));
                if (std::abs(shown_value - p->second.value) <= tolerance) pending.erase(p);
            }
        }
        // Checked once, after 20 applied packets; listed_chunks keeps a chunk shared by several
        // rows from being named twice.
        if (!told_absent && packets_applied >= kPacketsBeforeAbsent) {
            told_absent = true;
            std::vector<std::string> absent;
            std::set<size_t> listed_chunks;
            for (const Bound& b : bound)
                for (size_t chunk : {b.chunk, b.with})
                    if (chunk != kNone && !chunk_seen[chunk] && listed_chunks.insert(chunk).second)
                        absent.push_back(protocol.chunks[chunk].node + " (" + std::to_string(b.row->token) + ")");
            if (!absent.empty())
                log("FlightGear sends nothing for " + std::to_string(absent.size()) +
                    " properties (the aircraft lacks them); their tokens are left alone: " + listed(absent));
        }
    }

    // io.restart is needed before io.poll because an io_context that has run out of work stays
    // stopped. io.poll runs the telnet link's ready handlers without blocking. Then at most
    // kDatagramsPerPoll datagrams are read, applied once, and the stale and pending timers are
    // checked against the same `now`.
    void poll() {
        if (!told_waiting) log("waiting for FlightGear's packets on " + address + " (UDP)");
        told_waiting = true;
        io.restart();
        io.poll();
        const Clock::time_point now = Clock::now();
        udp::endpoint sender;
        for (size_t n = 0; n < kDatagramsPerPoll; ++n) {
            boost::system::error_code ec;
            const size_t size = socket.receive_from(asio::buffer(buffer), sender, 0, ec);
            if (ec == asio::error::would_block || ec == asio::error::try_again) break;
            if (ec) continue;  // an ICMP error from an earlier send, or the like: not data
            take(std::string_view(buffer.data(), size), now);
        }
        apply();
        if (link == Link::Live && std::chrono::duration<double>(now - last_good).count() > options.stale_after) {
            link = Link::Stale;
            // Measured from the last good packet, so the later "after N s without" includes the
            // stale_after wait.
            stale_since = last_good;
            log("no data from FlightGear for " + seconds_text(options.stale_after) +
                " s: the panel keeps the last values");
        }
        // A write that is never reported back stops shaping later knob steps after a second.
        std::erase_if(pending, [&](const auto& p) {
            return std::chrono::duration<double>(now - p.second.at).count() > kPendingSeconds;
        });
    }

    // Each event's reason is logged once, keyed by event id.
    void not_forwarded(KeyEvent event, const std::string& why) {
        if (told_events.insert(event).second) log("key event " + std::to_string(event) + " is not forwarded: " + why);
    }

    // The key-event observer: an event whose effect moves only written
    // properties becomes their `set` lines, computed from what FlightGear
    // reported (and what was written since), and the host applies nothing.
    bool forward(const SentEvent& event) {
        if (!host) return false;
        VariableStore before = host->variables();
        for (const auto& [token, p] : pending) before.set(token, p.value);
        VariableStore after = before;
        if (!host->effects().apply(after, event.id, event.value)) {
            not_forwarded(event.id, "the host knows no effect for it");
            return false;
        }
        std::vector<const MappingRow*> rows;
        for (const auto& [token, slot] : after.slots()) {
            const double old_slot = before.slot(token);
            if (std::memcmp(&slot, &old_slot, sizeof slot) == 0) continue;
            const MappingRow* row = mapping_row(token);
            if (!row || row->direction != Direction::ReadWrite) {
                not_forwarded(event.id,
                              "it moves token " + std::to_string(token) +
                                  ", which is not written to FlightGear; the host applies it");
                return false;
            }
            rows.push_back(row);
        }
        // No slot changed, so nothing is sent and false is returned.
        if (rows.empty()) return false;  // nothing to move
        if (!telnet) {
            if (!told_no_telnet)
                log("no --flightgear-telnet: the panel's controls move the host's variables only, until the "
                    "next packet");
            told_no_telnet = true;
            return false;
        }
        const Clock::time_point now = Clock::now();
        std::set<std::string> written;
        // Two tokens on one property send one `set` line, computed from `after`; every token still
        // records its pending value.
        for (const MappingRow* row : rows) {
            if (written.insert(property_key(row->property)).second) {
                telnet->send(std::string("set ") + row->property + " " +
                             row->conversion->to_flightgear(after, row->token));
            }
            pending[row->token] = {after.number(row->token), now};
        }
        ++counts.forwarded;
        return true;
    }
};

// The negated comparisons also reject NaN times. The protocol must be read before bind_rows, and
// bind_rows and listen must finish before telnet starts, so a failure throws before any link is
// up.
FlightGearBridge::FlightGearBridge(const FlightGearOptions& options, std::ostream& log)
    : state_(std::make_unique<State>(options, log)) {
    State& s = *state_;
    if (!(options.stale_after > 0) || !(options.retry_after > 0))
        throw HostError("the bridge's stale and retry times are above 0 seconds");
    s.protocol = read_generic_protocol(options.protocol);
    s.bind_rows();
    s.listen();
    if (options.telnet) {
        const Address a = split_address(*options.telnet, "--flightgear-telnet", "127.0.0.1");
        s.telnet = std::make_unique<TelnetLink>(
            s.io, a.host, a.port, options.retry_after, [&s](const std::string& line) { s.log(line); });
        s.telnet->start();
    }
}

FlightGearBridge::~FlightGearBridge() = default;

// Empties the host's model list and routes every key event through forward. The observer captures
// `this`, so the bridge must outlive any host built with these options.
HostOptions FlightGearBridge::host_options(HostOptions options) {
    options.models = std::vector<std::string>{};
    options.key_event_observer = [this](const SentEvent& event) { return state_->forward(event); };
    return options;
}

// Until this call, apply writes nothing and forward returns false.
void FlightGearBridge::attach(Host& host) {
    state_->host = &host;
}

void FlightGearBridge::poll() {
    state_->poll();
}

// Only the writes of the latest apply; the next poll clears and refills the vector.
std::span<const std::pair<VariableToken, double>> FlightGearBridge::variables() const {
    return state_->variables;
}

// Waiting counts as stale as well as Stale.
bool FlightGearBridge::stale() const {
    return state_->link != State::Link::Live;
}

double FlightGearBridge::seconds_without_data() const {
    // Infinity until the first packet.
    if (state_->link == State::Link::Waiting) return std::numeric_limits<double>::infinity();
    return std::chrono::duration<double>(Clock::now() - state_->last_good).count();
}

std::string FlightGearBridge::listening() const {
    return state_->address;
}

BridgeCounts FlightGearBridge::counts() const {
    // Telnet write counts come from the link itself and stay at their stored values when there is
    // no telnet.
    BridgeCounts c = state_->counts;
    if (state_->telnet) {
        c.writes = state_->telnet->sent();
        c.writes_dropped = state_->telnet->dropped();
    }
    return c;
}

std::string FlightGearBridge::summary() const {
    const BridgeCounts c = counts();
    std::string text = std::to_string(c.packets) + " packets, " + std::to_string(c.applied) + " shown";
    // Only nonzero counts are named, e.g. "flightgear: 120 packets, 118 shown, 2 late or out of
    // order".
    for (auto [n, what] : {std::pair{c.late, " late or out of order"},
                           std::pair{c.malformed, " malformed"},
                           std::pair{c.oversized, " oversized"},
                           std::pair{c.refused, " values refused"},
                           std::pair{c.restarts, " restarts"}})
        if (n) text += ", " + std::to_string(n) + what;
    if (state_->telnet) {
        text +=
            "; " + std::to_string(c.forwarded) + " key events forwarded, " + std::to_string(c.writes) + " writes sent";
        if (c.writes_dropped) text += ", " + std::to_string(c.writes_dropped) + " dropped";
    }
    return "flightgear: " + text;
}

// Feeds a datagram straight in without the socket; apply_taken then writes it to the host as poll
// would.
void FlightGearBridge::take(std::string_view datagram, Clock::time_point now) {
    state_->take(datagram, now);
}

void FlightGearBridge::apply_taken() {
    state_->apply();
}

}  // namespace gaugehost::live
