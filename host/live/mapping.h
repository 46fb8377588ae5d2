// What the FlightGear bridge reads and writes: one row per host token, with
// the FlightGear property it comes from, the conversion into the unit the
// gauges expect, and whether the panel's controls write it back. The
// README's table "FlightGear's properties" lists the same rows.
//
// Adding a property is a chunk in the protocol file
// (examples/flightgear/gaugehost.xml) and a row here, nothing else.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/variables.h"
#include "gauge.h"

namespace gaugehost::live {

// How a FlightGear value becomes a host value, and back.
struct Conversion {
    const char* name;  // as the README names it
    // FlightGear values outside this range are refused (the last good one
    // is kept): a sensor's spike or a garbled number, not a reading.
    double minimum, maximum;
    // The host value from the property's value (and the second property's,
    // for a row that names one); NaN when the value means nothing here (a
    // frequency off the band), which is refused the same way.
    double (*to_host)(double value, double with);
    // The text a telnet `set` writes for a token's host value (a row that
    // FlightGear's controls take); null for a value only read. It may read
    // other tokens (the ADF's two codes make one frequency).
    std::string (*to_flightgear)(const VariableStore& variables, VariableToken token);
};

enum class Direction {
    Read,       // FlightGear -> host
    ReadWrite,  // also host -> FlightGear, for the key events the panel sends
};

struct MappingRow {
    VariableToken token;
    const char* property;  // FlightGear's property path, as the protocol file's <node>
    const Conversion* conversion;
    Direction direction = Direction::Read;
    // A second property the conversion reads (a flag, a distance's
    // in-range bit, the heading a bearing is taken from); null for none.
    const char* with = nullptr;
};

// The table, by token.
std::span<const MappingRow> flightgear_mapping();
// The row of a token, or null.
const MappingRow* mapping_row(VariableToken token);

// A property path as one name: a leading '/', no "[0]" indices (FlightGear
// reads "nav" and "nav[0]" as the same node).
std::string property_key(std::string_view path);

}  // namespace gaugehost::live
