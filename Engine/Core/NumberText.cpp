/*
 * Turns typed text into numbers in two passes: a character check refuses anything outside a small
 * allowed set, then std::from_chars converts and its end pointer shows whether the whole text was
 * used. The range is tested last, and the output is written only on success, so a caller's default
 * survives a refusal. On failure the caller can pass the result and the same text to the message
 * builder, which quotes it through the escaping helper.
 */
#include "Engine/Core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace Engine {

NumberText::Result NumberText::ParseDouble(std::string_view text, double lo, double hi, double& out) {
    if (text.empty()) return Result::NotANumber;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars reads "inf" and "nan" too; a person typing a number means neither.
    for (const char* p = first; p != last; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E' || *p == '-' || *p == '+'))
            return Result::NotANumber;
    // from_chars accepts a leading minus but not a plus.
    if (*first == '+') ++first;  // "+0.5" is a number to a person
    double value = 0;
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (end != last) return Result::NotANumber;
    if (error == std::errc::result_out_of_range) return Result::OutOfRange;
    // Catches a lone "+": nothing is left after the skip, so the end check above passes and only
    // the error code tells.
    if (error != std::errc()) return Result::NotANumber;
    if (!std::isfinite(value) || value < lo || value > hi) return Result::OutOfRange;
    out = value;
    return Result::Ok;
}

NumberText::Result NumberText::ParseUnsigned(std::string_view text, std::uint64_t hi, std::uint64_t& out) {
    if (text.empty()) return Result::NotANumber;
    for (char c : text)
        if (c < '0' || c > '9') return Result::NotANumber;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits too large for 64 bits, such as 18446744073709551616, land here rather than wrapping.
    if (error == std::errc::result_out_of_range) return Result::OutOfRange;
    if (error != std::errc() || end != text.data() + text.size()) return Result::NotANumber;
    if (value > hi) return Result::OutOfRange;
    out = value;
    return Result::Ok;
}

NumberText::Result NumberText::ParseInteger(std::string_view text, std::int64_t lo, std::int64_t hi,
                                            std::int64_t& out) {
    if (text.empty()) return Result::NotANumber;
    std::size_t start = text[0] == '-' ? 1 : 0;
    // A lone "-" has no digits.
    if (start == text.size()) return Result::NotANumber;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return Result::NotANumber;
    std::int64_t value = 0;
    // The minus is parsed along with the digits, so the lowest int64 value is reachable without
    // negating.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return Result::OutOfRange;
    if (error != std::errc() || end != text.data() + text.size()) return Result::NotANumber;
    if (value < lo || value > hi) return Result::OutOfRange;
    out = value;
    return Result::Ok;
}

std::string NumberText::Quote(std::string_view text, std::size_t limit) {
    std::string shown = "'";
    std::size_t count = 0;
    for (char ch : text) {
        // Without the unsigned cast, byte 0xe9 could be sign-extended and print as ffffffe9.
        const auto c = static_cast<unsigned char>(ch);
        // Counts input bytes, so an escape of four characters uses up one. Text of exactly `limit`
        // bytes gets no dots.
        if (count == limit) {
            shown += "...";
            break;
        }
        // Escaping the backslash too keeps a typed "\x00" distinct from a real zero byte.
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
        ++count;
    }
    return shown + "'";
}

std::string NumberText::Short(double value) {
    char text[32];
    // Six significant digits: 1234567 shows as 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string NumberText::Describe(Result result, std::string_view text, double lo, double hi) {
    // Every other result, Ok included, gets the second message, so call this only after a failure.
    if (result == Result::OutOfRange)
        return Quote(text) + " is out of range (" + Short(lo) + " to " + Short(hi) + ")";
    return Quote(text) + " is not a number";
}

}  // namespace Engine
