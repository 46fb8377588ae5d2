/*
 * Turns one TraceFrame into a single-line JSON object, reusing probe_json's builders for elements,
 * events, toggles, sounds and windows so that each traced instance looks as it does in probe. Only
 * the instances listed in the frame are written, each keyed by its placement index, and the
 * frame's activity pointer must be set because its lists are read unconditionally.
 */
#include "formats/json/trace.h"

#include <nlohmann/json.hpp>

#include "formats/json/probe_json.h"
#include "host_numbers.h"

namespace gaugehost {

using nlohmann::json;

std::string trace_line(const Host& host, const TraceFrame& frame) {
    json line;
    line["frame"] = frame.frame;
    line["time"] = frame.time;
    line["clock"] = {{"simulation", host.variables().number(token::simulation_time)},
                     {"time_of_day", host.variables().number(token::time_of_day)}};
    json instances = json::array();
    for (size_t i : frame.instances) {
        const Placed& p = host.placed(i);
        json entry{{"instance", i}, {"gauge", p.instance->definition().name ? p.instance->definition().name : ""}};
        entry["param"] = p.instance->parameters() ? json(*p.instance->parameters()) : json(nullptr);
        entry["elements"] = elements_json(host, i);
        instances.push_back(std::move(entry));
    }
    line["instances"] = std::move(instances);
    json e = json::array(), s = json::array(), w = json::array();
    for (const SentEvent& sent : frame.activity->events) e.push_back(event_json(sent));
    for (const PlayedSound& sound : frame.activity->sounds) s.push_back(sound_json(sound));
    for (const WindowToggle& toggle : frame.activity->window_toggles) w.push_back(toggle_json(toggle));
    line["events"] = std::move(e);
    line["window_toggles"] = std::move(w);
    line["sounds"] = std::move(s);
    if (frame.windows) line["windows"] = windows_json(host);
    if (frame.variables) {
        json set = json::object();
        // JSON keys must be strings, so each token is written as its decimal number: token 42
        // becomes the key "42".
        for (const auto& [token, value] : *frame.variables) set[std::to_string(token)] = value;
        line["variables"] = std::move(set);
    }
    // An indent of -1 gives compact output with no newlines, which keeps each frame on one line.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace gaugehost
