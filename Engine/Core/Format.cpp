/*
 * Writes numbers and composite patterns as text, and rounds halves to even. FormatArgs scans a
 * pattern once from left to right and hands numbers that carry a layout to FormatNumber. That
 * function chooses between the standard letter formats and FormatCustom, which reads a layout of
 * digit places, and both routes use Group for thousands commas. Custom layouts round halves away
 * from zero, unlike RoundHalfEven. No state is kept between calls.
 */
#include "Engine/Core/Format.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace Engine {

namespace {

std::string Group(const std::string& digits) {
    // digits: optional '-', integer part, optional fraction
    std::string sign, intPart = digits, frac;
    // The sign is set aside so it is not counted as a digit; otherwise "-123" would become
    // "-,123".
    if (!intPart.empty() && intPart[0] == '-') {
        sign = "-";
        intPart.erase(0, 1);
    }
    auto dot = intPart.find('.');
    if (dot != std::string::npos) {
        frac = intPart.substr(dot);
        intPart = intPart.substr(0, dot);
    }
    std::string out;
    int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        out.push_back(intPart[i]);
        // Digits still to come after this one: "1234567" gets a comma where 6 and 3 are left,
        // giving "1,234,567".
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return sign + out + frac;
}

// Custom numeric format such as "0.0", "0.##", "#0.00", "0".
std::string FormatCustom(double value, std::string_view layout) {
    auto dot = layout.find('.');
    std::string_view intLayout = dot == std::string_view::npos ? layout : layout.substr(0, dot);
    std::string_view fracLayout = dot == std::string_view::npos ? std::string_view{} : layout.substr(dot + 1);
    // required: digits up to the last '0'; total: every '0' or '#' place.
    int total = 0;
    int required = 0;
    for (char c : fracLayout) {
        if (c == '0' || c == '#') {
            ++total;
            if (c == '0') required = total;
        }
    }
    int minInt = 0;
    for (char c : intLayout)
        if (c == '0') ++minInt;
    bool grouping = intLayout.find(',') != std::string_view::npos;

    // Custom formats round half away from zero on the decimal value.
    double scale = std::pow(10.0, total);
    double scaled = std::fabs(value) * scale;
    // The tiny relative nudge makes up for binary error: 1.005 * 100 is stored just below 100.5,
    // yet "0.00" still gives 1.01.
    double rounded = std::floor(scaled + 0.5 + 1e-9 * scaled);
    // A value that rounds to zero loses its sign, so -0.04 under "0.0" is "0.0".
    bool negative = value < 0 && rounded != 0.0;
    std::string text = fmt::format("{:.{}f}", rounded / scale, total);
    if (total > required) {
        // Drop optional trailing zeros.
        auto p = text.find('.');
        if (p != std::string::npos) {
            // Zeros are stripped only back to the required places: 1.5 under "0.##" goes from
            // "1.50" to "1.5", and 2 goes from "2.00" to "2." and then loses the dot.
            std::size_t keep = p + 1 + required;
            while (text.size() > keep && text.back() == '0') text.pop_back();
            if (text.back() == '.') text.pop_back();
        }
    }
    auto p = text.find('.');
    std::string intPart = p == std::string::npos ? text : text.substr(0, p);
    std::string frac = p == std::string::npos ? "" : text.substr(p);
    // Without a '0' before the dot a zero integer part is not written: 0.5 under "#.00" is ".50".
    if (intPart == "0" && minInt == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < minInt) intPart.insert(intPart.begin(), '0');
    if (grouping) intPart = Group(intPart);
    std::string out = intPart + frac;
    // Zero under a layout such as "#" leaves nothing at all, so one digit is put back.
    if (out.empty()) out = "0";
    return negative ? "-" + out : out;
}

std::string FormatStandardFloat(double value, bool isFloat) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return "0";
    // Narrowing to float first gives the short text of the float itself: 0.1f prints "0.1", not
    // the longer digits of its double value.
    std::string s = isFloat ? fmt::format("{}", static_cast<float>(value)) : fmt::format("{}", value);
    // Shortest round-trip text; exponents are written like "1E-05".
    auto e = s.find('e');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        int exp = std::atoi(s.c_str() + e + 1);
        s = mant + (exp < 0 ? "E-" : "E+") + fmt::format("{:02}", std::abs(exp));
    }
    return s;
}

}  // namespace

// nearbyint follows the current rounding mode, which by default sends ties to even: 2.5 gives 2
// and 3.5 gives 4.
double RoundHalfEven(double value) { return std::nearbyint(value); }

// Scales, rounds and scales back: 1.015 to 2 places becomes 101.5 once printed to 15 digits, then
// 102, then 1.02.
double RoundHalfEven(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    // Work on the shortest decimal text so 0.125 rounds as written, not as stored.
    double scaled = std::stod(fmt::format("{:.15g}", value * scale));
    return std::nearbyint(scaled) / scale;
}

std::string ToPlainInt(long long value) { return fmt::format("{}", value); }

std::string FormatNumber(double value, std::string_view layout, bool isFloat) {
    if (layout.empty()) return FormatStandardFloat(value, isFloat);
    char kind = layout[0];
    bool standard = (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n' || kind == 'D' || kind == 'd' ||
                     kind == 'P' || kind == 'p' || kind == 'G' || kind == 'g');
    // A letter counts as a standard format only when nothing but digits follows it; any other
    // layout is treated as custom.
    if (standard) {
        for (std::size_t i = 1; i < layout.size(); ++i)
            if (layout[i] < '0' || layout[i] > '9') standard = false;
    }
    if (!standard) return FormatCustom(value, layout);
    // -1 marks a missing precision, which F, N and P replace with 2 places.
    int precision = layout.size() > 1 ? std::atoi(std::string(layout.substr(1)).c_str()) : -1;
    switch (kind) {
        case 'F':
        case 'f': return fmt::format("{:.{}f}", value, precision < 0 ? 2 : precision);
        case 'N':
        case 'n': return Group(fmt::format("{:.{}f}", value, precision < 0 ? 2 : precision));
        case 'P':
        case 'p': return Group(fmt::format("{:.{}f}", value * 100.0, precision < 0 ? 2 : precision)) + " %";
        case 'D':
        // The fraction is cut off, not rounded, and zeros are added before the sign, so the
        // precision counts digits alone: -7 under "D3" is "-007".
        case 'd': {
            long long v = static_cast<long long>(value);
            std::string digits = fmt::format("{}", v < 0 ? -v : v);
            while (precision > 0 && static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), '0');
            return (v < 0 ? "-" : "") + digits;
        }
        default: return FormatStandardFloat(value, isFloat);
    }
}

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Doubled braces are handled before placeholders, so "{{0}" yields the text "{0}" and uses
        // no argument.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out.push_back('}');
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        auto close = pattern.find('}', i);
        // With no closing brace left, the rest of the pattern is copied as it stands and the scan
        // ends.
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        std::string_view body = pattern.substr(i + 1, close - i - 1);
        std::string_view layout;
        // The layout is split off before the width is looked for, so the comma in "{0:#,##0}"
        // stays part of the layout.
        auto colon = body.find(':');
        if (colon != std::string_view::npos) {
            layout = body.substr(colon + 1);
            body = body.substr(0, colon);
        }
        int width = 0;
        auto comma = body.find(',');
        if (comma != std::string_view::npos) {
            width = std::atoi(std::string(body.substr(comma + 1)).c_str());
            body = body.substr(0, comma);
        }
        char* end = nullptr;
        std::string indexText(body);
        long index = std::strtol(indexText.c_str(), &end, 10);
        // An index that is empty, not wholly numeric or out of range leaves the placeholder in the
        // output, braces included.
        if (indexText.empty() || *end != '\0' || index < 0 || index >= static_cast<long>(args.size())) {
            out.append(pattern.substr(i, close - i + 1));
            i = close;
            continue;
        }
        const FormatArg& arg = args[static_cast<std::size_t>(index)];
        std::string text;
        switch (arg.Type) {
            case FormatArg::Kind::Bool: text = arg.Int ? "True" : "False"; break;
            case FormatArg::Kind::String: text = arg.Text; break;
            case FormatArg::Kind::Int:
                // Without a layout the integer is printed directly and never passes through
                // double.
                text = layout.empty() ? fmt::format("{}", arg.Int) : FormatNumber(static_cast<double>(arg.Int), layout);
                break;
            case FormatArg::Kind::Float: text = FormatNumber(arg.Real, layout, true); break;
            case FormatArg::Kind::Double: text = FormatNumber(arg.Real, layout, false); break;
        }
        // The width is a minimum and longer text is not cut: "42" becomes "   42" for width 5 and
        // "42   " for -5.
        int pad = std::abs(width) - static_cast<int>(text.size());
        if (pad > 0) {
            if (width > 0) text.insert(0, static_cast<std::size_t>(pad), ' ');
            else text.append(static_cast<std::size_t>(pad), ' ');
        }
        out += text;
        // Resumes at the closing brace, which the loop's own increment then steps over.
        i = close;
    }
    return out;
}

}  // namespace Engine
