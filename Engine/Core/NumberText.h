#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// Strict reading of numbers typed by people (command lines, input scripts):
// the whole text is the number, it is finite and inside the given range.
// Nothing is clamped, wrapped or cut short, so "12abc", "-1" for a count,
// "nan" and "1e300" are refused rather than turned into something else.
class NumberText {
public:
    enum class Result { Ok, NotANumber, OutOfRange };

    // A decimal number ("0.5", "1e-3"); no spaces, no "inf" or "nan".
    static Result ParseDouble(std::string_view text, double lo, double hi, double& out);
    // Decimal digits only, no sign.
    static Result ParseUnsigned(std::string_view text, std::uint64_t hi, std::uint64_t& out);
    // Decimal digits with an optional '-'.
    static Result ParseInteger(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& out);

    // The text as a message may show it: quoted, control bytes and bytes
    // outside ASCII escaped ("\x00"), and cut to `limit` characters.
    static std::string Quote(std::string_view text, std::size_t limit = 40);
    // A short form of a limit for messages ("0.0001", "1e+09").
    static std::string Short(double value);
    // "'<text>' is not a number" or "'<text>' is out of range (lo to hi)".
    static std::string Describe(Result result, std::string_view text, double lo, double hi);
};

}  // namespace Engine
