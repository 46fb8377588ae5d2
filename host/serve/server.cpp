// The session's side of a served panel: frames at the panel rate in real
// time, pages' input applied as actions, and what changed sent on.
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <set>
#include <thread>

#include "base/error.h"
#include "base/files.h"
#include "formats/flight_yaml/flight_yaml.h"
#include "formats/json/probe_json.h"
#include "formats/json/trace.h"
#include "serve/assets.h"
#include "serve/feed.h"
#include "serve/network.h"
#include "serve/serve.h"
#include "session/flight.h"
#include "session/session.h"
#include "session/state_file.h"

namespace gaugehost::serve {
namespace {

using Clock = std::chrono::steady_clock;

// Set only by the signal handler and read by the frame loop; it is atomic so the handler's store
// is seen there, and serve_panel clears it before installing the handlers, so a stop from an
// earlier run does not end this one.
std::atomic<bool> g_stop{false};

// Does nothing but set the flag: the loop checks it before each frame's wait and again after it,
// so a stop takes effect within one frame.
extern "C" void on_stop_signal(int) {
    g_stop = true;
}

// CPU time of the calling thread alone, so the per-frame work it measures is the session thread's
// and leaves out the network thread.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// User plus system CPU time of the whole process, both threads. Seconds and microseconds are
// summed separately and then joined: 1 s + 2 s and 500000 µs + 250000 µs give 3.75.
double process_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// 16 to 128 ASCII letters and digits, so the token can go into a URL as it is; the cast to
// unsigned char keeps isalnum defined for negative chars. A 32-character hex token from new_token
// passes.
bool token_ok(const std::string& token) {
    return token.size() >= 16 && token.size() <= 128 &&
           std::all_of(token.begin(), token.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The addresses of this machine's interfaces a tablet on its network may
// reach it by, for the URLs printed when listening on all of them.
std::vector<std::string> interface_addresses() {
    // IPv4 only: entries with no address, other families and loopback interfaces are skipped, and
    // getnameinfo with NI_NUMERICHOST gives the dotted form. When getifaddrs fails the list comes
    // back empty and no per-host URL is printed.
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return addresses;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK)) continue;
        char host[NI_MAXHOST];
        if (getnameinfo(a->ifa_addr, sizeof(sockaddr_in), host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0)
            addresses.push_back(host);
    }
    freeifaddrs(list);
    return addresses;
}

// A press held by a page: the hold under way, and its step in the
// recording, finished when the button comes up.
struct Held {
    // The Action lives on the heap so the address the run holds stays fixed however the Held
    // itself is moved.
    std::unique_ptr<Action> action;
    ActionRun run;
    size_t repeats = 0;  // frames it was carried on
    // Index of the press's step in recording->steps; empty when nothing is recorded.
    std::optional<size_t> recorded;
};

// Created at a page's Join. Its key stays empty until the page sends a Scale, and until then it is
// sent no pictures.
struct Page {
    std::optional<int> key;        // the scale it draws at
    PanelFeed::WindowSet windows;  // the windows it shows
};

// Summed over the whole run. Latency is the time from an input's arrival on the network thread to
// its handling in a frame.
struct Stats {
    size_t frames = 0;
    double work = 0, worst = 0;  // the session thread's CPU seconds a frame
    double latency = 0, latency_worst = 0;
    size_t inputs = 0;
};

}  // namespace

// Four 32-bit draws printed as 8 hex digits each make 32 characters, 128 bits when unsigned is 32
// bits wide; the 9-byte buffer leaves room for snprintf's terminator.
std::string new_token() {
    std::random_device random;
    std::string token;
    char hex[9];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(hex, sizeof hex, "%08x", unsigned(random()));
        token += hex;
    }
    return token;
}

// Steps run in a fixed order: check the options, load and start the session, resolve the flight,
// open the trace and recording, start the network and print the URLs, then run frames until
// stopped, restore the signal handlers, and write out the recording and stats.
int serve_panel(ServeOptions& options, std::ostream& out, std::ostream& err) {
    if (options.panel.empty()) throw HostError("serve: which panel? (PANEL.cfg)");
    // A generated token is put in place before the check, so it is checked like a given one.
    if (options.token.empty()) options.token = new_token();
    if (!token_ok(options.token))
        throw HostError("--token: expected 16 to 128 letters and digits (it is part of every URL)");
    // Written as !(x > 0) so NaN is refused along with zero and negative times.
    if (options.quit_after && !(*options.quit_after > 0)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", *options.quit_after);
        throw HostError("--quit-after " + std::string(text) + ": expected a time above 0");
    }

    const Diagnostics diagnostics(err, options.strict);
    std::optional<Flight> flight;
    if (!options.flight.empty()) {
        flight = read_flight_file(options.flight);
        if (!flight->gauges.empty())
            throw HostError(options.flight + ": the flight places gauges by name; serve shows a panel's windows");
    }
    // A flight's own rate replaces the panel rate for frame timing, the recording's header and the
    // length of recorded holds alike.
    const double rate = flight ? flight->rate : kServeRate;

    SessionSetup setup;
    setup.panel = options.panel;
    if (flight) {
        setup.modules = flight->modules;
        setup.effects = flight->effects;
        setup.window_class = flight->window_class;
        setup.sound_faults = flight->start.sound_faults;
    }
    // With a live simulator the host options pass through it first, and it is attached to the host
    // before the panel loads.
    Session session(diagnostics, options.live ? options.live->host_options(options.host) : options.host);
    if (options.live) options.live->attach(session.host());
    session.load(setup);
    const LightingMode lighting =
        options.lighting.value_or(flight && flight->lighting ? *flight->lighting : LightingMode::Day);
    session.set_lighting(lighting);
    // Variables are gathered in this order: the state file, then the flight's state file, then the
    // flight's own variables; the recording's header keeps the same merged list.
    std::vector<std::pair<int32_t, double>> variables;
    if (!options.state.empty()) variables = read_state_file(options.state);
    if (flight) {
        if (flight->start.state_file)
            for (const auto& v : read_state_file(*flight->start.state_file)) variables.push_back(v);
        for (const auto& v : flight->start.variables) variables.push_back(v);
    }
    session.start(variables, flight ? std::span<const uint32_t>(flight->start.failures) : std::span<const uint32_t>());
    Host& host = session.host();
    const PanelLayout& layout = *session.panel();
    if (layout.windows.empty()) throw HostError(options.panel + ": the panel has no window to show");

    PlacedNames placed;
    for (const Placement& p : session.placements()) placed.emplace_back(p.name, p.parameters);
    std::optional<FlightPlayer> player;
    Flight playing;  // the flight as played: host time is moved on here, for the pages' presses to come after it
    if (flight) {
        // Gauge and window names are resolved on the flight before it is copied, so the copy the
        // player runs has them resolved too.
        resolve_gauges(*flight, placed);
        resolve_windows(*flight, &layout.config);
        playing = *flight;
        playing.host_time = false;
        player.emplace(host, playing);
    }

    // traced lists every gauge instance in window order, for the trace; window_of maps an instance
    // to its window's index, with -1 for instances in no window, and goes out with each sound.
    std::vector<size_t> traced;
    std::vector<int> window_of(host.instance_count(), -1);
    for (size_t w = 0; w < layout.windows.size(); ++w)
        for (size_t i = 0; i < layout.windows[w].gauges.size(); ++i) {
            traced.push_back(layout.windows[w].first_instance + i);
            // .at throws when a window's range of instances runs past the host's instance count.
            window_of.at(layout.windows[w].first_instance + i) = int(w);
        }

    std::ofstream trace_file;
    std::ostream* trace = nullptr;
    // "-" writes the trace to the same stream as the printed URLs.
    if (options.trace == "-") {
        trace = &out;
    } else if (!options.trace.empty()) {
        trace_file.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!trace_file) throw HostError("--trace " + options.trace + ": cannot write the file");
        trace = &trace_file;
    }
    std::optional<Recording> recording;
    // The header repeats the session's setup, lighting and merged start variables so a replay of
    // the recording loads and starts the same way.
    if (!options.record.empty()) {
        recording.emplace();
        Flight& header = recording->flight;
        header.title = "served session";
        header.panel = options.panel;
        header.modules = setup.modules;
        header.rate = rate;
        header.effects = setup.effects;
        header.window_class = setup.window_class;
        header.lighting = lighting;
        header.start.variables = variables;
        if (flight) {
            header.start.failures = flight->start.failures;
            header.start.sound_faults = flight->start.sound_faults;
        }
        // A played flight's own steps go into the recording through the player, beside the pages'
        // actions.
        if (player) player->record_to(&*recording);
    }

    PanelFeed feed(session);
    const Assets assets = Assets::collect(host, diagnostics, options.token);
    Network network(assets, options.address, options.port, options.token, options.limits);
    network.start();
    const std::string query = "/?token=" + options.token;
    const std::string port = std::to_string(network.port());
    if (network.loopback()) {
        out << "gaugehost serve: " << options.panel << " on http://" << options.address << ":" << port << query
            << std::endl;
    } else {
        out << "gaugehost serve: " << options.panel << " on port " << port
            << ", for every machine that can reach it:" << std::endl;
        std::vector<std::string> hosts = interface_addresses();
        if (options.address != "0.0.0.0") hosts = {options.address};
        for (const std::string& h : hosts) out << "  http://" << h << ":" << port << query << std::endl;
        out << "  (the token in the URL is all that keeps others on the network from the panel)" << std::endl;
    }

    // Told only after the URLs are printed and before the signal handlers are installed.
    if (options.on_listening) options.on_listening(network.port());
    g_stop = false;
    auto previous_int = std::signal(SIGINT, on_stop_signal);
    auto previous_term = std::signal(SIGTERM, on_stop_signal);

    std::map<uint64_t, Page> pages;
    std::map<uint64_t, Held> held;
    Stats stats;
    const auto started = Clock::now();
    const double cpu_started = process_seconds();
    // Frame f is due at anchor + (f - anchor_frame) / rate: at 18 a second with the anchor at
    // frame 0, frame 36 is due 2 s after the start. Moving the anchor restarts the count from that
    // frame.
    auto anchor = started;
    auto last_start = started;
    // Half a frame period, about 27.8 ms at 18 a second: frames brought forward by presses still
    // start at least this far apart, so no more than 36 a second.
    const auto half_period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(0.5 / rate));
    size_t anchor_frame = 0;
    // The activity left over from loading and starting is drained and dropped, so frame 0's trace
    // line holds frame 0's activity alone.
    session.drain();

    // Adds the action as a step at this frame, with its time set to the frame's time, and returns
    // the step's index; with no recording it returns nothing.
    auto record_step = [&](size_t frame, const Action& action) -> std::optional<size_t> {
        if (!recording) return std::nullopt;
        RecordedStep step{frame, action};
        step.step.at = frame_time(frame, rate);
        recording->steps.push_back(std::move(step));
        return recording->steps.size() - 1;
    };
    // Ends a page's hold. A press carried on for N frames becomes a step lasting N / rate seconds,
    // with its repeat count cleared: 9 frames at 18 a second give 0.5 s. A press let go before any
    // frame carried it stays a bare press.
    auto release = [&](uint64_t client) {
        auto it = held.find(client);
        if (it == held.end()) return;
        if (it->second.recorded && it->second.repeats > 0) {
            Action& step = recording->steps[*it->second.recorded].step;
            step.repeats.reset();
            step.over = double(it->second.repeats) / rate;
        }
        held.erase(it);
    };

    int status = 0;
    // Stops for a signal or for the embedding program's flag, whichever comes first.
    auto stopping = [&] { return g_stop || (options.stop && *options.stop); };
    for (size_t frame = 0;; ++frame) {
        if (stopping()) break;
        const double t = frame_time(frame, rate);
        // --quit-after is compared with frame time, not wall time.
        if (options.quit_after && t > *options.quit_after) break;
        // Real time: frame i at i/rate seconds; a host that falls far
        // behind takes up from now rather than racing to catch up.
        const auto due = anchor + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(double(frame - anchor_frame) / rate));
        const auto now = Clock::now();
        // When early, the wait ends either at the due time or at a page's press, whichever comes
        // first.
        if (now < due) {
            // A press brings its frame forward, and the frames after it
            // follow from there: the press shows at once, the rate holds.
            if (network.wait_for_press(due)) {
                // At most twice the rate, whatever pages press.
                std::this_thread::sleep_until(last_start + half_period);
                // Frames after the press are due at whole periods from now, so the rate holds from
                // the new start.
                anchor = Clock::now();
                anchor_frame = frame;
            }
        } else if (now - due > std::chrono::milliseconds(500)) {
            anchor = now;
            anchor_frame = frame;
        }
        if (stopping()) break;
        // last_start is when the frame began, which the half-period limit on presses counts from.
        last_start = Clock::now();
        const double cpu = thread_seconds();

        // Host time, then what is under way, then what arrived: as a
        // flight's frame plays, so a recording replays to the same trace.
        // Beside a live simulator its clock is host time.
        if (frame > 0 && !options.live) session.advance(t - frame_time(frame - 1, rate));
        if (options.live) options.live->poll();
        // Holds under way are carried on before this frame's input, and repeats counts the frames
        // each was carried, which release turns into its length.
        for (auto& [client, h] : held) {
            action_kind(Action::Hold).carry_on(host, h.run, t, false);
            ++h.repeats;
        }
        for (const auto& input : options.inputs) input->poll(session, frame, t);

        // Inputs are handled in the order pages sent them.
        std::vector<ClientInput> inputs = network.take_inputs();
        std::vector<uint64_t> joined;
        std::set<uint64_t> rescaled;
        std::vector<std::pair<uint64_t, uint32_t>> acks;
        for (size_t n = 0; n < inputs.size(); ++n) {
            const ClientInput& in = inputs[n];
            const double waited = std::chrono::duration<double>(Clock::now() - in.received).count();
            // For actions that take effect at once (drags and window buttons): started at this
            // frame's time, recorded, and counted in the latency stats. The run points at the
            // local action only for the length of start.
            auto act = [&](Action action) {
                action.at = t;
                ActionRun run{&action, t};
                action_kind(action.kind).start(host, run);
                record_step(frame, action);
                stats.latency += waited;
                stats.latency_worst = std::max(stats.latency_worst, waited);
                ++stats.inputs;
            };
            switch (in.kind) {
                case ClientInput::Join:
                    // operator[] makes the page's entry; a repeated Join keeps the one it has.
                    pages[in.client];
                    joined.push_back(in.client);
                    break;
                case ClientInput::Leave:
                    release(in.client);
                    if (auto it = pages.find(in.client); it != pages.end()) {
                        const auto key = it->second.key;
                        pages.erase(it);
                        // A scale's pictures are forgotten by the feed only once no page left
                        // draws at that scale.
                        if (key && std::none_of(
                                       pages.begin(), pages.end(), [&](const auto& p) { return p.second.key == key; }))
                            feed.forget(*key);
                    }
                    break;
                case ClientInput::Scale:
                    if (auto it = pages.find(in.client); it != pages.end()) {
                        // Window indices past the panel's window count are ignored. The page gets
                        // whole pictures at its new scale later this frame, and no changed
                        // pictures this frame.
                        it->second.key = scale_key(in.scale);
                        it->second.windows.assign(layout.windows.size(), false);
                        for (size_t w : in.windows)
                            if (w < layout.windows.size()) it->second.windows[w] = true;
                        rescaled.insert(in.client);
                    }
                    break;
                case ClientInput::Press: {
                    // A press on an instance that does not exist is dropped; a page's new press
                    // first releases its previous one, so a page holds at most one press.
                    if (in.instance >= host.instance_count()) break;
                    release(in.client);
                    Held& h = held[in.client];
                    h.action = std::make_unique<Action>();
                    Action& a = *h.action;
                    a.kind = Action::Hold;
                    a.at = t;
                    a.over = INFINITY;  // until the button comes up
                    a.gauge.instance = in.instance;
                    a.gauge.text = std::to_string(in.instance);
                    a.x = in.x;
                    a.y = in.y;
                    h.run = ActionRun{h.action.get(), t};
                    // Started at this frame; it is carried on from the next frame, before that
                    // frame's input.
                    action_kind(Action::Hold).start(host, h.run);
                    // Recorded as a press alone until it has been held.
                    Action step = a;
                    step.over = 0;
                    step.repeats = 0;
                    h.recorded = record_step(frame, step);
                    stats.latency += waited;
                    stats.latency_worst = std::max(stats.latency_worst, waited);
                    ++stats.inputs;
                    // Number 0 asks for no acknowledgement.
                    if (in.number) acks.emplace_back(in.client, in.number);
                    break;
                }
                case ClientInput::Drag: {
                    if (in.instance >= host.instance_count()) break;
                    // Only the last of a page's moves in a frame counts.
                    const auto next = std::find_if(inputs.begin() + long(n) + 1, inputs.end(), [&](const auto& o) {
                        return o.client == in.client;
                    });
                    const bool superseded = next != inputs.end() && next->kind == ClientInput::Drag;
                    if (superseded) break;
                    Action a;
                    a.kind = Action::Drag;
                    a.gauge.instance = in.instance;
                    a.gauge.text = std::to_string(in.instance);
                    a.x = in.x;
                    a.y = in.y;
                    act(a);
                    break;
                }
                case ClientInput::Release: release(in.client); break;
                case ClientInput::Open:
                case ClientInput::Close: {
                    // Windows with an index out of range or with no ident number cannot be opened
                    // or closed, and the input is dropped.
                    if (in.window >= layout.windows.size()) break;
                    const PanelWindow& w = layout.window(layout.windows[in.window]);
                    if (!w.ident_number) break;
                    Action a;
                    a.kind = in.kind == ClientInput::Open ? Action::Open : Action::Close;
                    a.window.text = std::to_string(*w.ident_number);
                    a.window.ident = uint32_t(*w.ident_number);
                    act(a);
                    break;
                }
            }
        }

        // While a flight plays, its player runs the frame and lighting is updated after it; once
        // the flight is over the session runs frames by itself.
        if (player && !player->finished()) {
            player->play(frame);
            session.update_lighting();
            // The checks are reported once, when the flight ends, and a failure leaves the status
            // at 1 for the rest of the run.
            if (player->finished()) {
                player->finish();
                for (const CheckFailure& failure : player->failures())
                    err << flight->where(failure.source) << "check failed: " << failure.message << "\n";
                if (!player->failures().empty()) status = 1;
                err << "gaugehost serve: the flight ended; the panel goes on" << std::endl;
            }
        } else {
            session.frame();
        }
        // The recording's frame count follows the frames run, for its replay to run as long.
        if (recording) recording->frames = frame + 1;
        // This frame's activity feeds both the trace line and the sound messages below.
        const HostActivity activity = session.drain();
        if (trace) {
            TraceFrame line{frame, t, traced, &activity, true};
            if (options.live) line.variables = options.live->variables();
            *trace << trace_line(host, line) << "\n";
            // Checked after every line, so a failed write stops serving with an error.
            if (!*trace) throw HostError("--trace " + options.trace + ": cannot write the trace");
        }

        // A page's presses are acknowledged with the frame that shows them,
        // ahead of it, for the page to time press to picture.
        for (const auto& [client, number] : acks)
            network.send({client},
                         {text_message(nlohmann::json{{"type", "ack"}, {"n", number}, {"frame", frame}}.dump())});
        // The feed is updated once a frame, before it is asked for changed pictures below.
        const PanelFeed::Changes changes = feed.update(uint32_t(frame));
        // Pictures that changed, to the pages that show their windows at
        // that scale (one message to several pages, sent as it is).
        std::map<int, PanelFeed::WindowSet> keys;
        // The windows shown by all pages at a scale are joined, so one changed_pictures call per
        // scale covers every page at that scale.
        for (const auto& [client, page] : pages) {
            if (!page.key) continue;
            PanelFeed::WindowSet& windows = keys[*page.key];
            windows.resize(layout.windows.size());
            for (size_t w = 0; w < page.windows.size(); ++w)
                if (page.windows[w]) windows[w] = true;
        }
        for (const auto& [key, windows] : keys) {
            const auto changed = feed.changed_pictures(key, windows);
            if (changed.empty()) continue;
            for (const auto& [client, page] : pages) {
                // Pages that changed scale this frame are skipped here, since they get their whole
                // pictures below.
                if (page.key != key || rescaled.count(client)) continue;
                std::vector<MessagePtr> mine;
                for (const auto& [window, picture] : changed)
                    if (window < page.windows.size() && page.windows[window]) mine.push_back(picture);
                if (!mine.empty()) network.send({client}, std::move(mine));
            }
        }
        // Whole pictures first, then the marker, so by the time the marker arrives every picture
        // is in.
        for (uint64_t client : rescaled) {
            std::vector<MessagePtr> all = feed.pictures(*pages[client].key, pages[client].windows);
            // The page knows its picture is whole once this arrives.
            all.push_back(text_message(nlohmann::json{{"type", "pictures"}, {"key", *pages[client].key}}.dump()));
            network.send({client}, std::move(all));
        }
        // What changed, the same to every page, after the pictures the
        // frame changed (so a page that has the frame has its pictures).
        std::vector<MessagePtr> to_all;
        if (changes.elements) to_all.push_back(changes.elements);
        // set_no_data reports whether the simulator's no-data flag changed; the state is sent when
        // it did or when the state itself changed.
        const bool no_data_changed = options.live && feed.set_no_data(options.live->stale());
        if (changes.state || no_data_changed) to_all.push_back(feed.state());
        // Sounds, with the window of the gauge that played each: a page
        // plays those of the windows it shows.
        nlohmann::json sounds = nlohmann::json::array();
        for (const PlayedSound& sound : activity.sounds) {
            // Sounds with no instance or no wave are skipped. The module's index is found by
            // comparing pointers, and each entry is the module's index, the wave and the gauge's
            // window.
            if (!sound.instance || !sound.wave) continue;
            const LoadedModule* module = host.placed(*sound.instance).module;
            for (size_t m = 0; m < host.modules().size(); ++m)
                if (host.modules()[m].get() == module)
                    sounds.push_back(nlohmann::json::array({m, *sound.wave, window_of[*sound.instance]}));
        }
        if (!sounds.empty())
            to_all.push_back(text_message(nlohmann::json{{"type", "sound"}, {"sounds", sounds}}.dump()));
        // Broadcast after the pages' own pictures. Pages that joined this frame are not yet marked
        // ready, so they miss it and get their whole picture just after.
        network.broadcast(std::move(to_all));

        // A new page is sent the panel, the state and every element, and from then on it receives
        // broadcasts; it still gets no pictures until it sends a Scale.
        for (uint64_t client : joined)
            network.send({client}, {feed.panel(), feed.state(), feed.all_elements(uint32_t(frame))}, true);

        // Work is the thread CPU spent from the end of the wait to here, so time spent waiting is
        // not counted.
        const double work = thread_seconds() - cpu;
        stats.work += work;
        stats.worst = std::max(stats.worst, work);
        stats.frames = frame + 1;
    }
    // The handlers that were there before are put back before the network stops.
    std::signal(SIGINT, previous_int);
    std::signal(SIGTERM, previous_term);
    // Wall and CPU time are taken before the network stops, so shutting it down is not counted.
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    const double cpu = process_seconds() - cpu_started;
    network.stop();
    if (options.live) err << options.live->summary() << "\n";

    // Closing flushes the file, and a failure there is an error like a failed line.
    if (trace_file.is_open()) {
        trace_file.close();
        if (!trace_file) throw HostError("--trace " + options.trace + ": cannot write the trace");
    }
    if (recording) {
        // Presses still held when serving stops are finished in the recording as a release would
        // finish them.
        for (auto& [client, h] : held) {
            if (h.recorded && h.repeats > 0) {
                Action& step = recording->steps[*h.recorded].step;
                step.repeats.reset();
                step.over = double(h.repeats) / rate;
            }
        }
        const std::string text = write_flight(*recording);
        write_file(options.record, std::vector<uint8_t>(text.begin(), text.end()), "the recording");
        err << "gaugehost serve: recorded " << options.record << std::endl;
    }
    // Only the checks reached before the stop are reported.
    if (player && !player->finished()) {
        // Stopped before the flight's end: its checks past now are not taken.
        for (const CheckFailure& failure : player->failures())
            err << flight->where(failure.source) << "check failed: " << failure.message << "\n";
        if (!player->failures().empty()) status = 1;
    }
    // Every division is guarded, so a run with no frames, pages or inputs prints zeros.
    if (options.stats) {
        const NetworkStats net = network.stats();
        char line[256];
        std::snprintf(
            line,
            sizeof line,
            "serve: %zu frames in %.1f s (%.1f a second); session work a frame: mean %.2f ms, worst %.2f ms\n",
            stats.frames,
            wall,
            wall > 0 ? double(stats.frames) / wall : 0.0,
            stats.frames ? stats.work / double(stats.frames) * 1e3 : 0.0,
            stats.worst * 1e3);
        err << line;
        std::snprintf(line,
                      sizeof line,
                      "serve: CPU %.1f %% of one core (session and network)\n",
                      wall > 0 ? cpu / wall * 100 : 0.0);
        err << line;
        std::snprintf(line,
                      sizeof line,
                      "serve: pages %llu, dropped %llu, refused requests %llu, oversized messages %llu\n",
                      static_cast<unsigned long long>(net.pages),
                      static_cast<unsigned long long>(net.dropped_pages),
                      static_cast<unsigned long long>(net.refused),
                      static_cast<unsigned long long>(net.oversized));
        err << line;
        // Frame bytes over the pages' total connected seconds gives the rate to one page; the
        // bytes each page alone was sent are averaged over the pages that connected.
        std::snprintf(line,
                      sizeof line,
                      "serve: to each page %.1f KB/s of frames, and %.1f KB when it joined (on average)\n",
                      net.page_seconds > 0 ? double(net.frame_bytes) / net.page_seconds / 1000 : 0.0,
                      net.pages ? double(net.page_bytes) / double(net.pages) / 1000 : 0.0);
        err << line;
        std::snprintf(line,
                      sizeof line,
                      "serve: input to its frame: mean %.1f ms, worst %.1f ms (%zu inputs)\n",
                      stats.inputs ? stats.latency / double(stats.inputs) * 1e3 : 0.0,
                      stats.latency_worst * 1e3,
                      stats.inputs);
        err << line;
    }
    return status;
}

}  // namespace gaugehost::serve
