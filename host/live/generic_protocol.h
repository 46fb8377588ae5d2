// FlightGear's generic protocol, ASCII output: the protocol file that tells
// FlightGear what to send (one chunk per property, a separator between
// chunks, a line separator after each packet), and the packets it sends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gaugehost::live {

enum class ChunkType { Bool, Integer, Float, String };

struct Chunk {
    std::string name;
    std::string node;  // the property path; empty for a constant chunk
    ChunkType type = ChunkType::Integer;
    // FlightGear scales a numeric chunk as offset + value x factor before
    // it formats it; the reader undoes it.
    double factor = 1, offset = 0;
    int line = 0;  // in the protocol file
};

struct GenericProtocol {
    std::string path;
    std::string var_separator;
    std::string line_separator;
    std::vector<Chunk> chunks;
    // The longest packet FlightGear can send for these chunks (each field
    // is at most 254 characters): a longer one is no packet of theirs.
    size_t max_packet_bytes = 0;
};

// Reads the <generic><output> part of a protocol file. Throws HostError
// naming the file and line.
GenericProtocol read_generic_protocol(const std::string& path);
GenericProtocol parse_generic_protocol(std::string_view text, const std::string& path);

// One field of a packet.
struct Field {
    enum Kind : unsigned char {
        Value,  // a finite number ("true" and "false" are 1 and 0)
        Empty,  // nothing: FlightGear has no such property
        Bad,    // not a number, or not finite
    } kind = Empty;
    double value = 0;
};

// A field's text as FlightGear formats the chunk's type, as a number in the
// property's own unit (the chunk's factor and offset undone).
Field read_field(std::string_view text, const Chunk& chunk);

// Splits a line (without its line separator) into its fields, one per
// chunk; false when it has another count of fields.
bool split_fields(std::string_view line, const GenericProtocol& protocol, std::vector<std::string_view>& fields);

}  // namespace gaugehost::live
