// Small text helpers shared by the host's file readers.
#pragma once

#include <cctype>
#include <string>

namespace gaugehost {

// Each byte is cast to unsigned char before std::tolower or std::toupper, because passing a
// negative char value to them is undefined.
inline std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Strips spaces, tabs, CR and LF from both ends, so " a b\n" gives "a b"; an empty or
// all-whitespace string gives an empty string.
inline std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace gaugehost
