/*
 * Registers the session-driving options on a CLI11 app in the constructor and, after parsing,
 * turns the raw strings they collected into a CommandScript in script(). script() walks
 * app.parse_order(), which has one entry per occurrence. A per-option counter picks that
 * occurrence's string from the option's vector, so actions keep their command-line order even when
 * options are interleaved. --module and --place fill the session setup, and so does a
 * --sound-fault given before the first --place. Each of the action options becomes one Action. A
 * malformed value throws HostError through bad(), naming the option and the text given.
 */
#include "cli/action_options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "base/error.h"
#include "base/limits.h"
#include "base/text.h"
#include "engine/sounds.h"

namespace gaugehost {
namespace {

// Builds the one-line refusal "OPTION TEXT: WHY", passing the text and the reason through shown().
// It never returns, so callers use it in place of a throw and need no value after it.
[[noreturn]] void bad(const std::string& option, const std::string& text, const std::string& why) {
    throw HostError(option + " " + shown(text) + ": " + shown(why));
}

// Accepts only a string that strtol reads to its end. Base 0 reads "12" as decimal, "0x1f" as hex
// and "010" as octal 8, and takes a leading sign. Empty text, trailing characters ("12x") and
// overflow of long all give nullopt.
std::optional<long> parse_integer(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtol sets ERANGE on overflow but never clears errno, so it is reset here first.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 0);
    if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    return v;
}

// Splits "I:REST" and REST by commas into integers.
std::vector<long> instance_and_numbers(const std::string& option, const std::string& text, size_t numbers,
                                       const char* shape) {
    // Returns numbers + 1 values with the instance first. For example, "2:10,-5" with numbers 2
    // gives {2, 10, -5}.
    const auto colon = text.find(':');
    if (colon == std::string::npos) bad(option, text, std::string("expected ") + shape);
    std::vector<long> values;
    auto first = parse_integer(text.substr(0, colon));
    // Only a negative instance is refused here; script() holds the upper bound against the
    // placements.
    if (!first || *first < 0) bad(option, text, "'" + text.substr(0, colon) + "' is not an instance number");
    values.push_back(*first);
    std::string rest = text.substr(colon + 1);
    size_t start = 0;
    for (size_t i = 0; i < numbers; ++i) {
        // Only the non-final fields end at a comma. The last field takes the rest of the text, so
        // "2:10,5,7" with numbers 2 fails on the field "5,7" as not an integer.
        const size_t comma = i + 1 < numbers ? rest.find(',', start) : std::string::npos;
        if (i + 1 < numbers && comma == std::string::npos) bad(option, text, std::string("expected ") + shape);
        // A field may be empty, for example "1:,5", and parse_integer then refuses it.
        const std::string field = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto v = parse_integer(field);
        if (!v) bad(option, text, "'" + field + "' is not an integer");
        // Cut to 32 bits it would land somewhere else.
        if (*v < INT32_MIN || *v > INT32_MAX) bad(option, text, "'" + field + "' is out of range");
        // Every value pushed here lies in the int32 range, which keeps the later int and int32_t
        // casts of these values unchanged.
        values.push_back(*v);
        start = comma + 1;
    }
    return values;
}

// An action's gauge by instance number, as a flight file would name it.
void set_gauge(Action& action, size_t instance) {
    action.gauge.instance = instance;
    // The gauge's text is the decimal instance, so instance 3 is named "3".
    action.gauge.text = std::to_string(instance);
}

}  // namespace

// The Option pointers are kept so that script() can recognise each parse_order entry by pointer
// identity.
ActionOptions::ActionOptions(CLI::App& app) {
    module_ = app.add_option("--module", modules_, "a gauge module to load (repeatable)")->type_name("PATH");
    place_ = app.add_option("--place", places_, "place a gauge; the text after the first colon is its parameter string")
                 ->type_name("NAME[:PARAM]");
    set_ = app.add_option("--set",
                          sets_,
                          "set a host variable: TOKEN a positive decimal integer, VALUE a C number, nan, inf or 0x-hex")
               ->type_name("TOKEN=VALUE");
    fail_ = app.add_option("--fail", fails_, "activate a host failure")->type_name("KEY");
    clear_ = app.add_option("--clear", clears_, "clear a host failure")->type_name("KEY");
    time_ = app.add_option("--time", times_, "set the simulation time (token 604)")->type_name("SECONDS");
    frames_opt_ =
        app.add_option("--frames", frames_, "run N frames (N at most " + std::to_string(limits::kFrames) + ")")
            ->type_name("N");
    click_ = app.add_option("--click", clicks_, "left click at a pixel of instance I")->type_name("I:X,Y");
    hold_ = app.add_option(
                   "--hold",
                   holds_,
                   "press at X,Y then N repeats while held (N at most " + std::to_string(limits::kHoldRepeats) + ")")
                ->type_name("I:X,Y,N");
    drag_ = app.add_option("--drag", drags_, "move with the button held at X,Y")->type_name("I:X,Y");
    service_ =
        app.add_option("--service", services_, "call instance I's gauge callback with CODE")->type_name("I:CODE");
    kill_ = app.add_option("--kill", kills_, "kill instance I (codes 12 then 13)")->type_name("I");
    std::string operations;
    // The help lists the valid operation names, joined by ", ".
    for (const std::string& name : sound_fault_names()) operations += (operations.empty() ? "" : ", ") + name;
    sound_fault_ = app.add_option("--sound-fault",
                                  sound_faults_,
                                  "make a sound operation fail from here on (before the first --place: from "
                                  "install on): " +
                                      operations)
                       ->type_name("OPERATION");
    window_class_opt_ =
        app.add_option(
               "--window-class", window_class_, "class of the host's main window (default FS98MAIN; none: no window)")
            ->type_name("NAME|none");
    app.add_flag("--no-effects",
                 no_effects_,
                 "record the key events and panel-window toggles the gauges send, but apply none of their "
                 "effects (variables, panel windows, clock)");
    // With one value per occurrence, each parse_order entry matches exactly one string in that
    // option's vector. script()'s indexing by occurrence count depends on this. Without it,
    // "--click 0:1,2 0:3,4" would put two values behind a single entry.
    for (CLI::Option* option : {module_,
                                place_,
                                set_,
                                fail_,
                                clear_,
                                time_,
                                frames_opt_,
                                click_,
                                hold_,
                                drag_,
                                service_,
                                kill_,
                                sound_fault_})
        option->allow_extra_args(false);
}

// placed_first gauges take instance numbers 0 to placed_first - 1, and the --place gauges follow
// them.
CommandScript ActionOptions::script(const CLI::App& app, size_t placed_first, bool check_instances) const {
    CommandScript script;
    SessionSetup& setup = script.setup;
    setup.modules = modules_;
    setup.effects = !no_effects_;
    // The gauge name ends at the first colon. "ADI:a:b" gives the name "ADI" with the parameters
    // "a:b", while ":x" is refused because it has no name.
    for (const std::string& place : places_) {
        Placement placement;
        if (auto colon = place.find(':'); colon != std::string::npos) {
            placement.name = place.substr(0, colon);
            placement.parameters = place.substr(colon + 1);
        } else {
            placement.name = place;
        }
        if (placement.name.empty()) bad("--place", place, "no gauge name");
        setup.gauges.push_back(std::move(placement));
    }
    // For example, with placed_first 2 and three --place options, the valid instances are 0 to 4.
    const size_t instances = placed_first + setup.gauges.size();
    // When check_instances is false, any index is passed through unchecked and only converted to
    // size_t.
    auto check_instance = [&](const std::string& option, const std::string& text, long index) {
        if (check_instances && (index < 0 || size_t(index) >= instances))
            bad(option, text, "no instance " + std::to_string(index) + " (" + std::to_string(instances) + " placed)");
        return size_t(index);
    };

    // "none" is stored as an empty class name, meaning no window. An empty value is refused, so
    // the empty string can only come from "none".
    if (window_class_opt_->count()) {
        if (window_class_.empty()) bad("--window-class", "''", "expected a class name or none");
        setup.window_class = window_class_ == "none" ? "" : window_class_;
    }
    bool placed = false;
    // used[option] counts the occurrences seen so far, so n is the index of this occurrence's
    // value in that option's vector.
    std::map<const CLI::Option*, size_t> used;
    for (const CLI::Option* option : app.parse_order()) {
        const size_t n = used[option]++;
        Action action{};
        // placed is set before the sound-fault branch is reached. Faults given after the first
        // --place therefore become ordered actions rather than setup entries.
        if (option == place_) placed = true;
        if (option == sound_fault_) {
            const std::string& name = sound_faults_[n];
            const auto& names = sound_fault_names();
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                std::string known;
                for (const std::string& k : names) known += (known.empty() ? "" : ", ") + k;
                bad("--sound-fault", name, "not a sound operation (" + known + ")");
            }
            // Faults given before any --place go to the setup and apply from install on, so they
            // produce no action.
            if (!placed) {
                setup.sound_faults.push_back(name);
                continue;
            }
            action.kind = Action::SoundFault;
            action.operation = name;
        } else if (option == set_) {
            const std::string& text = sets_[n];
            const auto eq = text.find('=');
            // The token ends at the first '='; everything after it is handed to parse_number as
            // the value.
            if (eq == std::string::npos) bad("--set", text, "expected TOKEN=VALUE");
            auto token = parse_token(text.substr(0, eq));
            if (!token) bad("--set", text, "'" + text.substr(0, eq) + "' is not a variable token");
            auto value = parse_number(text.substr(eq + 1));
            if (!value) bad("--set", text, "'" + text.substr(eq + 1) + "' is not a number");
            action.kind = Action::Set;
            action.values.push_back({int32_t(*token), std::nullopt, *value});
        } else if (option == fail_ || option == clear_) {
            const std::string& text = option == fail_ ? fails_[n] : clears_[n];
            const char* name = option == fail_ ? "--fail" : "--clear";
            auto key = parse_integer(text);
            // Keys run from 1 to INT32_MAX, so the uint32_t cast keeps the value. Zero and
            // negative keys are refused.
            if (!key || *key <= 0 || *key > INT32_MAX) bad(name, text, "not a failure key");
            action.kind = option == fail_ ? Action::Fail : Action::Clear;
            action.key = uint32_t(*key);
        } else if (option == time_) {
            auto value = parse_number(times_[n]);
            if (!value) bad("--time", times_[n], "not a number of seconds");
            action.kind = Action::Clock;
            action.simulation = *value;
        } else if (option == frames_opt_) {
            auto count = parse_integer(frames_[n]);
            // Zero frames is accepted; the upper bound is limits::kFrames.
            if (!count || *count < 0) bad("--frames", frames_[n], "not a frame count");
            if (*count > limits::kFrames)
                bad("--frames", frames_[n], "more than " + std::to_string(limits::kFrames) + " frames at once");
            action.kind = Action::Frames;
            action.frames = *count;
        } else if (option == click_ || option == drag_) {
            const std::string& text = option == click_ ? clicks_[n] : drags_[n];
            const char* name = option == click_ ? "--click" : "--drag";
            // --click and --drag share one parser and one shape and differ only in the action kind
            // they produce.
            auto v = instance_and_numbers(name, text, 2, "I:X,Y");
            action.kind = option == click_ ? Action::Click : Action::Drag;
            set_gauge(action, check_instance(name, text, v[0]));
            action.x = int(v[1]);
            action.y = int(v[2]);
        } else if (option == hold_) {
            auto v = instance_and_numbers("--hold", holds_[n], 3, "I:X,Y,N");
            // The repeat count runs from 0 to limits::kHoldRepeats.
            if (v[3] < 0) bad("--hold", holds_[n], "the repeat count must not be negative");
            if (v[3] > limits::kHoldRepeats)
                bad("--hold", holds_[n], "more than " + std::to_string(limits::kHoldRepeats) + " repeats");
            action.kind = Action::Hold;
            set_gauge(action, check_instance("--hold", holds_[n], v[0]));
            action.x = int(v[1]);
            action.y = int(v[2]);
            action.repeats = v[3];
        } else if (option == service_) {
            auto v = instance_and_numbers("--service", services_[n], 1, "I:CODE");
            action.kind = Action::Service;
            set_gauge(action, check_instance("--service", services_[n], v[0]));
            action.code = int32_t(v[1]);
        } else if (option == kill_) {
            // --kill takes a bare instance number, not the I: form used by the other instance
            // options.
            auto index = parse_integer(kills_[n]);
            if (!index) bad("--kill", kills_[n], "not an instance number");
            action.kind = Action::Kill;
            set_gauge(action, check_instance("--kill", kills_[n], *index));
        } else {
            // --module, --place, --window-class and --no-effects produce no action here; their
            // values were already read into the setup.
            continue;
        }
        script.actions.push_back(std::move(action));
    }
    return script;
}

}  // namespace gaugehost
