/*
 * Registers the three FlightGear options on a CLI11 app and, after parsing, builds a
 * live::FlightGearBridge from them. source() refuses --flightgear-telnet or --flightgear-protocol
 * when no --flightgear port was given. With no protocol named, it falls back to the shipped
 * protocol file, or refuses if that file cannot be found. Construction errors that come from the
 * protocol file are relabelled so that they name the option that supplied the file.
 */
#include "cli/live_options.h"

#include "base/error.h"
#include "live/flightgear.h"

namespace gaugehost {

LiveOptions::LiveOptions(CLI::App& app) {
    listen_opt_ = app.add_option("--flightgear",
                                 listen_,
                                 "run live beside FlightGear: take its generic-protocol packets on this UDP port "
                                 "(the loopback address unless a HOST is given); the host's own models are off and "
                                 "host time follows FlightGear's clock")
                      ->type_name("[HOST:]PORT");
    telnet_opt_ = app.add_option("--flightgear-telnet",
                                 telnet_,
                                 "FlightGear's telnet server: the panel's switches and knobs are written there as "
                                 "property writes")
                      ->type_name("HOST:PORT");
    protocol_opt_ = app.add_option("--flightgear-protocol",
                                   protocol_,
                                   "the generic-protocol file FlightGear sends with (default: the shipped "
                                   "examples/flightgear/gaugehost.xml)")
                        ->type_name("FILE");
}

std::unique_ptr<LiveSource> LiveOptions::source(std::ostream& log) const {
    // Without --flightgear there is no source. Its companion options are refused rather than
    // silently ignored.
    if (!given()) {
        if (telnet_opt_->count()) throw HostError("--flightgear-telnet " + telnet_ + ": needs --flightgear PORT");
        if (protocol_opt_->count()) throw HostError("--flightgear-protocol " + protocol_ + ": needs --flightgear PORT");
        return nullptr;
    }
    live::FlightGearOptions options;
    options.listen = listen_;
    // The telnet address is set only when given; otherwise options.telnet keeps its default.
    if (telnet_opt_->count()) options.telnet = telnet_;
    if (protocol_opt_->count()) {
        options.protocol = protocol_;
    } else {
        // With no --flightgear-protocol, the shipped file must be found; there is no other
        // fallback.
        const auto shipped = live::shipped_protocol_file();
        if (!shipped)
            throw HostError("--flightgear " + listen_ +
                            ": the shipped protocol file is not beside this gaugehost (flightgear/gaugehost.xml); "
                            "name one with --flightgear-protocol FILE");
        options.protocol = *shipped;
    }
    try {
        return std::make_unique<live::FlightGearBridge>(options, log);
    } catch (const HostError& e) {
        const std::string what = e.what();
        // The protocol file's own errors name the file; say which option gave it.
        if (what.starts_with(options.protocol)) throw HostError("--flightgear-protocol: " + what);
        throw;
    }
}

}  // namespace gaugehost
