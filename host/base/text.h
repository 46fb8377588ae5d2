// Small text helpers shared by the host's readers and messages.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace gaugehost {

inline std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

inline std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Text as a one-line message shows it: control bytes (a NUL would end the
// message, a newline split it) as \xNN.
std::string shown(const std::string& text);

// A file name from a title: "Main Panel" -> "main_panel".
std::string slug(const std::string& text);

// Text as a message quotes what the user gave: shown(), and cut after
// `most` bytes (at a character's start) with "... (N bytes)" so that a
// refusal of a long argument stays one readable line.
std::string clipped(const std::string& text, size_t most = 80);

// Text that is not UTF-8 (a window title, a gauge's parameter string)
// made so: each byte that is no part of a valid sequence becomes U+FFFD,
// as the JSON documents write it. Valid text is returned as it is.
std::string valid_utf8(const std::string& text);

// Text in double quotes as YAML reads it back: '"' and '\\' escaped, control
// bytes as \xNN (flight files, the view's remembered windows).
std::string quoted(const std::string& text);

}  // namespace gaugehost

namespace gaugehost {

// Parses "any C floating-point literal" (nan and inf included) or 0x-hex,
// the whole text.
std::optional<double> parse_number(const std::string& text);
// A variable token, as --set, state files and flights take it: a positive
// decimal integer of 32 bits.
std::optional<int32_t> parse_token(const std::string& text);

}  // namespace gaugehost
