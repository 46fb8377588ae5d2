/*
 * Keeps the host's variables as doubles by token, plus a set of active failure keys. Integer-form
 * tokens store a 32-bit code bit-copied into the first four bytes of the double. So slot returns
 * the raw double a module reads, while number and code reinterpret those bits. Unset tokens read
 * as 0.
 */
#include "engine/variables.h"

#include <cmath>
#include <cstring>

namespace gaugehost {

// Every token not listed here holds a plain double.
bool VariableStore::is_integer_form(VariableToken token) {
    switch (token) {
        // radio and transponder codes
        case token::adf_frequency:
        case token::adf_extended_frequency:
        case token::com1_frequency:
        case token::nav1_frequency:
        case token::nav2_frequency:
        case token::transponder_code:
        case token::com2_frequency:
        // status words
        case token::nav1_to_from:
        case token::nav1_status:
        case token::nav2_to_from:
        case token::nav2_status:
        case token::attitude_failure_indication:
        case token::second_failure_indication:
        case token::third_failure_indication:
        case token::selected_dme: return true;
        default: return false;
    }
}

double code_slot(uint32_t code) {
    double slot = 0.0;
    // The double starts at zero, so its remaining bytes stay zero; read as a number it is not the
    // code.
    std::memcpy(&slot, &code, sizeof code);
    return slot;
}

uint32_t code_from_number(double value) {
    // NaN and infinities give code 0.
    if (!std::isfinite(value)) return 0;
    // Whole numbers, taken modulo 2^32 so that -1 gives 0xFFFFFFFF.
    return uint32_t(int64_t(std::fmod(std::trunc(value), 4294967296.0)));
}

void VariableStore::set(VariableToken token, double value) {
    // Routing integer-form tokens through the code conversion keeps code bits in their slots.
    if (is_integer_form(token))
        set_code(token, code_from_number(value));
    else
        slots_[token] = value;
}

void VariableStore::set_code(VariableToken token, uint32_t code) {
    slots_[token] = code_slot(code);
}

double VariableStore::slot(VariableToken token) const {
    auto it = slots_.find(token);
    // A missing token reads 0.0, which for an integer-form token is also code 0.
    return it == slots_.end() ? 0.0 : it->second;
}

uint32_t VariableStore::code(VariableToken token) const {
    const double s = slot(token);
    uint32_t code;
    // Reads back the first four bytes; for a token that is not integer-form this is only part of
    // the double's bit pattern.
    std::memcpy(&code, &s, sizeof code);
    return code;
}

double VariableStore::number(VariableToken token) const {
    return is_integer_form(token) ? double(code(token)) : slot(token);
}

void VariableStore::look_up(ModuleVariable& variable) const {
    // The module receives the raw slot, which is the code bits for integer-form tokens.
    variable.value = slot(variable.token);
}

void VariableStore::set_failure(uint32_t key, bool active) {
    // Activating a key twice keeps one entry, and clearing an absent key does nothing.
    if (active)
        failures_.insert(key);
    else
        failures_.erase(key);
}

}  // namespace gaugehost
