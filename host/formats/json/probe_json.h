// The host as JSON: probe's document and its parts.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/host.h"

namespace gaugehost {

// The state of every placed instance and what the host received (the
// activity drained from it), as the JSON document `gaugehost probe` prints.
nlohmann::json probe_document(const Host& host, const HostActivity& activity);
// Its parts, for documents that show the host frame by frame: an
// instance's elements as drawn, a key event, a panel-window toggle, the
// panel windows with their state, a sound.
nlohmann::json elements_json(const Host& host, size_t instance);
nlohmann::json event_json(const SentEvent& sent);
nlohmann::json toggle_json(const WindowToggle& toggle);
nlohmann::json windows_json(const Host& host);
nlohmann::json sound_json(const PlayedSound& sound);

// A document as the host prints it, indented by 2; text that is not UTF-8
// (a parameter string, a module's gauge name or text) has each invalid
// byte replaced by U+FFFD rather than ending the program.
std::string dump_json(const nlohmann::json& document);

}  // namespace gaugehost
