/*
 * Turns arbitrary bytes into one-line message text, file-name slugs, YAML double-quoted strings
 * and valid UTF-8, and parses numbers and variable tokens strictly over the whole text. Every
 * function here works on its arguments alone and keeps no state.
 */
#include "base/text.h"

#include <cstdlib>

namespace gaugehost {

std::string shown(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Bytes 0x00 to 0x1F and 0x7F become four characters each: a newline, 0x0A, is shown as
        // \x0a. Bytes 0x80 and above pass unchanged.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[static_cast<unsigned char>(c) >> 4];
            out += digits[c & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string slug(const std::string& text) {
    std::string out;
    // Each run of other bytes becomes one '_', none at the start, and trailing ones are trimmed
    // below: " -Left  Gear-" gives "left_gear"; text with no letters or digits gives "".
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += char(std::tolower(static_cast<unsigned char>(c)));
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Quote and backslash get a backslash before them: a"b gives "a\"b".
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string clipped(const std::string& text, size_t most) {
    if (text.size() <= most) return shown(text);
    size_t cut = most;
    // Not in the middle of a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return shown(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string valid_utf8(const std::string& text) {
    // The length of a valid sequence starting at i, or 0.
    auto sequence = [&](size_t i) -> size_t {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char b = byte(i);
        if (b < 0x80) return 1;
        size_t n = 0;
        // Lead bytes 0x80 to 0xC1 and 0xF5 and up fall to the else and are invalid; only the
        // second byte's range is narrowed, later bytes need just the 10xxxxxx form.
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (b >= 0xC2 && b <= 0xDF) {
            n = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 3;
            if (b == 0xE0) low = 0xA0;   // no overlong forms
            if (b == 0xED) high = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
        } else {
            return 0;
        }
        if (i + n > text.size()) return 0;
        if (byte(i + 1) < low || byte(i + 1) > high) return 0;
        for (size_t k = 2; k < n; ++k)
            if ((byte(i + k) & 0xC0) != 0x80) return 0;
        return n;
    };
    std::string out;
    bool replaced = false;
    // out is built only from the first invalid byte on; until one is found nothing is copied.
    for (size_t i = 0, n; i < text.size(); i += n) {
        n = sequence(i);
        if (n == 0) {
            if (!replaced) out = text.substr(0, i);
            replaced = true;
            out += "\xEF\xBF\xBD";
            // Each invalid byte is replaced on its own: "a", 0xFF, 0xFE, "b" gives "a", two
            // U+FFFD, "b".
            n = 1;
        } else if (replaced) {
            out.append(text, i, n);
        }
    }
    return replaced ? out : text;
}

std::optional<double> parse_number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod skips leading whitespace, so " 1" parses while "1 " does not.
    const double v = std::strtod(text.c_str(), &end);
    // The whole text: a NUL byte inside it is not its end.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

std::optional<int32_t> parse_token(const std::string& text) {
    // Ten digits is the most a 32-bit value has, so the 64-bit sum below cannot overflow; leading
    // zeros count toward the ten.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    // "0" and anything above 2147483647 are refused.
    if (v <= 0 || v > INT32_MAX) return std::nullopt;
    return int32_t(v);
}

}  // namespace gaugehost
