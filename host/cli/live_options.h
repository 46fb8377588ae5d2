// The live-source options of a command that runs a panel beside a
// simulator (`play`, and the window and web front ends): --flightgear,
// --flightgear-telnet, --flightgear-protocol.
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <memory>
#include <string>

#include "session/live_source.h"

namespace gaugehost {

class LiveOptions {
public:
    explicit LiveOptions(CLI::App& app);

    // Whether a live source was asked for.
    bool given() const { return listen_opt_->count() > 0; }
    // The source the options ask for, listening already; null when none
    // was asked for. Throws HostError naming the option.
    std::unique_ptr<LiveSource> source(std::ostream& log) const;

private:
    std::string listen_, telnet_, protocol_;
    CLI::Option *listen_opt_ = nullptr, *telnet_opt_ = nullptr, *protocol_opt_ = nullptr;
};

}  // namespace gaugehost
