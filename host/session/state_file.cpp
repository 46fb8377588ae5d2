/*
 * Turns a state file's text into (token, value) pairs in file order, for a session's start.
 * read_state_file reads the file and hands its text and path to parse_state, which walks the text
 * line by line and stops at the first malformed line with a HostError that begins with FILE:LINE.
 */
#include "session/state_file.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"

namespace gaugehost {

std::vector<std::pair<int32_t, double>> parse_state(const std::string& text, const std::string& path) {
    std::vector<std::pair<int32_t, double>> values;
    size_t start = 0;
    // Lines are counted from 1 for that prefix; a text that ends in '\n' stops there, with no
    // empty line after it.
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        // A comment runs from the first '#' or ';' to the line's end, so "12=3 ; note" keeps
        // "12=3"; a blank or comment-only line is skipped.
        if (const auto hash = entry.find_first_of("#;"); hash != std::string::npos) entry.erase(hash);
        entry = trim(entry);
        if (entry.empty()) continue;
        const auto where = path + ":" + std::to_string(line) + ": ";
        if (entry.find('\0') != std::string::npos) throw HostError(where + "a NUL byte in the line");
        const auto eq = entry.find('=');
        if (eq == std::string::npos) throw HostError(where + "expected TOKEN=VALUE, got '" + clipped(entry) + "'");
        const std::string token_text = trim(entry.substr(0, eq)), value_text = trim(entry.substr(eq + 1));
        const auto token = parse_token(token_text);
        if (!token) throw HostError(where + "'" + clipped(token_text) + "' is not a variable token");
        const auto value = parse_number(value_text);
        if (!value) throw HostError(where + "'" + clipped(value_text) + "' is not a number");
        // A token given twice yields two pairs, both kept, in order.
        values.emplace_back(*token, *value);
    }
    return values;
}

std::vector<std::pair<int32_t, double>> read_state_file(const std::string& path) {
    return parse_state(read_text_file(path), path);
}

}  // namespace gaugehost
