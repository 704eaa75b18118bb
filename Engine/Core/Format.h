#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// One argument of a composite format string. Kept small and free of the
// formatting library so this header stays cheap to include.
struct FormatArg {
    enum class Kind { Int, Float, Double, Bool, String } Type;
    long long Int = 0;
    double Real = 0.0;
    std::string Text;

    FormatArg(bool v) : Type(Kind::Bool), Int(v ? 1 : 0) {}
    FormatArg(float v) : Type(Kind::Float), Real(v) {}
    FormatArg(double v) : Type(Kind::Double), Real(v) {}
    FormatArg(const char* v) : Type(Kind::String), Text(v) {}
    FormatArg(std::string v) : Type(Kind::String), Text(std::move(v)) {}
    FormatArg(std::string_view v) : Type(Kind::String), Text(v) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : Type(Kind::Int), Int(static_cast<long long>(v)) {}
};

// Composite formatting in the style the game's texts are written in:
// "{0}", "{1:F3}", "{0:0.0}", "{0:0.#}", "{0:D2}", "{0:N0}", "{0,5}", "{{" and "}}".
// Numbers use the invariant culture (a dot for decimals, a comma for groups);
// booleans print as "True" / "False". A placeholder without an argument is kept as written.
std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);

template <class... Args>
std::string Format(std::string_view pattern, Args&&... args) {
    return FormatArgs(pattern, std::vector<FormatArg>{FormatArg(std::forward<Args>(args))...});
}

// Formats one number the way the placeholder "{0:format}" would.
std::string FormatNumber(double value, std::string_view layout, bool isFloat = false);

// Plain decimal text of an integer: a minus sign when negative, no grouping.
std::string ToPlainInt(long long value);

// Rounds to the nearest integer, halves to even.
double RoundHalfEven(double value);
// Rounds to `decimals` places, halves to even (on the decimal value as printed to 15 digits).
double RoundHalfEven(double value, int decimals);

}  // namespace Engine
