// Placements and ordered actions, as `probe` and `render` take them from
// the command line: --module, --place, and the actions --set, --fail,
// --clear, --time, --frames, --click, --hold, --drag, --service, --kill,
// --sound-fault, in the order given.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "session/actions.h"
#include "session/session.h"

namespace gaugehost {

// What the command line asks of a session.
struct CommandScript {
    SessionSetup setup;  // modules, gauges placed (--place), sound faults before the first --place
    std::vector<Action> actions;
};

class ActionOptions {
public:
    explicit ActionOptions(CLI::App& app);
    // After parsing: the script in command-line order. Throws HostError
    // naming the argument on a malformed value. `placed_first` gauges are
    // placed before the --place ones (a panel's), numbered first. Without
    // `check_instances`, instance numbers are not yet held against the
    // placements (a panel's gauges are counted later).
    CommandScript script(const CLI::App& app, size_t placed_first = 0, bool check_instances = true) const;

private:
    std::vector<std::string> modules_, places_, sets_, fails_, clears_, times_, frames_, clicks_, holds_, drags_,
        services_, kills_, sound_faults_;
    std::string window_class_;
    bool no_effects_ = false;
    CLI::Option *sound_fault_ = nullptr, *window_class_opt_ = nullptr;
    CLI::Option *module_ = nullptr, *place_ = nullptr, *set_ = nullptr, *fail_ = nullptr, *clear_ = nullptr,
                *time_ = nullptr, *frames_opt_ = nullptr, *click_ = nullptr, *hold_ = nullptr, *drag_ = nullptr,
                *service_ = nullptr, *kill_ = nullptr;
};

}  // namespace gaugehost
