/*
 * Turns the <PropertyList><generic><output> part of a FlightGear protocol file into a
 * GenericProtocol, then reads the packets that file describes. parse_generic_protocol checks the
 * XML with pugixml and throws a HostError naming the file and line for each fault;
 * read_generic_protocol only loads the text first. For each received line, split_fields cuts it at
 * var_separator into one field per chunk, and read_field turns each field into a number with that
 * chunk's factor and offset undone.
 */
#include "live/generic_protocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"

namespace gaugehost::live {

namespace {

// FlightGear's longest formatted field, and its chunks in one packet.
constexpr size_t kFieldBytes = 254;
constexpr size_t kMaxChunks = 4096;

// The line of a byte offset in the file's text.
int line_at(std::string_view text, ptrdiff_t offset) {
    // A negative offset, as pugixml gives when it has none, yields 0 rather than a line.
    if (offset < 0) return 0;
    const size_t end = std::min(size_t(offset), text.size());
    return 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(end), '\n'));
}

// A separator as the protocol file names it: a word for a blank, or the
// text with its C escapes.
std::string separator(const std::string& written) {
    // The words are tried first; any other text goes through the escape loop below, so "newline"
    // and backslash-n both give a newline.
    if (written == "newline") return "\n";
    if (written == "tab") return "\t";
    if (written == "space") return " ";
    if (written == "formfeed") return "\f";
    if (written == "carriagereturn") return "\r";
    if (written == "verticaltab") return "\v";
    std::string s;
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] != '\\' || i + 1 == written.size()) {
            s += written[i];
            continue;
        }
        switch (written[++i]) {
            case 'n': s += '\n'; break;
            case 't': s += '\t'; break;
            case 'r': s += '\r'; break;
            case 'f': s += '\f'; break;
            case 'v': s += '\v'; break;
            // An unknown escape keeps just the character after the backslash: backslash-comma
            // gives a comma, and a doubled backslash gives one.
            default: s += written[i];
        }
    }
    return s;
}

ChunkType chunk_type(const std::string& type) {
    if (type == "bool" || type == "boolean") return ChunkType::Bool;
    if (type == "float" || type == "double" || type == "fixed") return ChunkType::Float;
    if (type == "string") return ChunkType::String;
    return ChunkType::Integer;  // int, byte, word and anything else, as FlightGear reads them
}

}  // namespace

GenericProtocol parse_generic_protocol(std::string_view text, const std::string& path) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        throw HostError(path + ":" + std::to_string(line_at(text, parsed.offset)) +
                        ": not an XML protocol file: " + parsed.description());
    // A missing level gives an empty pugixml node, whose children are empty too, so one check
    // covers all three levels.
    const pugi::xml_node output = document.child("PropertyList").child("generic").child("output");
    if (!output) throw HostError(path + ": no <PropertyList><generic><output> section: nothing FlightGear sends");
    auto at = [&](const pugi::xml_node& node) {
        return path + ":" + std::to_string(line_at(text, node.offset_debug())) + ": ";
    };
    auto value = [](const pugi::xml_node& parent, const char* name) { return trim(parent.child(name).text().get()); };

    GenericProtocol protocol;
    protocol.path = path;
    // Compared in lower case, so TRUE or True is refused as well.
    if (const std::string binary = lower(value(output, "binary_mode")); binary == "true" || binary == "1")
        throw HostError(at(output.child("binary_mode")) +
                        "binary_mode: the bridge reads FlightGear's ASCII form (binary_mode false)");
    // The separators are taken as written, blanks included.
    protocol.var_separator = separator(output.child("var_separator").text().get());
    protocol.line_separator = separator(output.child("line_separator").text().get());
    // Without a line separator a packet has no end to find; an empty var_separator is still
    // allowed for a single chunk.
    if (protocol.line_separator.empty())
        throw HostError(at(output) + "line_separator: a packet needs one at its end (newline)");

    for (pugi::xml_node c = output.child("chunk"); c; c = c.next_sibling("chunk")) {
        // Checked before each append, so the file's 4097th chunk is the one named in the error.
        if (protocol.chunks.size() == kMaxChunks)
            throw HostError(at(c) + "more than " + std::to_string(kMaxChunks) + " chunks");
        Chunk chunk;
        chunk.line = line_at(text, c.offset_debug());
        chunk.name = value(c, "name");
        chunk.type = chunk_type(lower(value(c, "type")));
        if (!c.child("const")) {
            chunk.node = value(c, "node");
            if (chunk.node.empty())
                throw HostError(at(c) + "chunk " + shown(chunk.name) + ": no <node>: which property does it send?");
        }
        // Each of factor and offset keeps its default, 1 or 0, when not written; a factor of 0 is
        // refused because read_field divides by it.
        for (auto [name, slot] : {std::pair{"factor", &chunk.factor}, std::pair{"offset", &chunk.offset}}) {
            const std::string written = value(c, name);
            if (written.empty()) continue;
            const auto number = parse_number(written);
            if (!number || !std::isfinite(*number) || (slot == &chunk.factor && *number == 0))
                throw HostError(at(c.child(name)) + name + " " + shown(written) + ": expected a number" +
                                (slot == &chunk.factor ? " other than 0" : ""));
            *slot = *number;
        }
        protocol.chunks.push_back(std::move(chunk));
    }
    if (protocol.chunks.empty()) throw HostError(at(output) + "no <chunk>: nothing FlightGear sends");
    if (protocol.chunks.size() > 1 && protocol.var_separator.empty())
        throw HostError(at(output) + "var_separator: chunks need one between them (FlightGear refuses the file too)");
    // Each field at most kFieldBytes, separators between fields, one line separator: three chunks
    // with a comma and a newline give 3 × 254 + 2 + 1 = 765 bytes.
    protocol.max_packet_bytes = protocol.chunks.size() * kFieldBytes +
                                (protocol.chunks.size() - 1) * protocol.var_separator.size() +
                                protocol.line_separator.size();
    return protocol;
}

GenericProtocol read_generic_protocol(const std::string& path) {
    const std::string text = read_text_file(path);
    return parse_generic_protocol(text, path);
}

// Leading blanks and tabs, and trailing blanks, tabs and carriage returns, are dropped first, so
// "12.5" followed by a carriage return reads as 12.5.
Field read_field(std::string_view text, const Chunk& chunk) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) return {Field::Empty, 0};
    // A property's string form (a string chunk) writes a bool as a word.
    if (text == "true") return {Field::Value, 1};
    if (text == "false") return {Field::Value, 0};
    double number = 0;
    const char* begin = text.data();
    // std::from_chars takes no leading '+', so one is skipped; a bare "+" then fails to parse and
    // is Bad.
    if (*begin == '+') ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return {Field::Bad, 0};
    // Only numeric chunks are unscaled: with factor 2 and offset 10, "30" gives (30 − 10) / 2 =
    // 10.
    if (chunk.type != ChunkType::String && chunk.type != ChunkType::Bool)
        number = (number - chunk.offset) / chunk.factor;
    return {Field::Value, number};
}

bool split_fields(std::string_view line, const GenericProtocol& protocol, std::vector<std::string_view>& fields) {
    fields.clear();
    const size_t count = protocol.chunks.size();
    const std::string_view sep = protocol.var_separator;
    if (sep.empty()) {
        fields.push_back(line);
        return count == 1;
    }
    for (;;) {
        // Checked before each cut, so extra separators fail at once: two chunks and "a,b,c" stop
        // after a and b.
        if (fields.size() == count) return false;  // more fields than chunks
        const size_t at = line.find(sep);
        if (at == std::string_view::npos) {
            fields.push_back(line);
            // The rest after the last separator is the final field; "a,b" against three chunks
            // gives false.
            return fields.size() == count;
        }
        fields.push_back(line.substr(0, at));
        line.remove_prefix(at + sep.size());
    }
}

}  // namespace gaugehost::live
