/*
 * Turns numbers and argument lists into text and rounds numbers half to even. FormatArgs expands
 * the placeholders of a pattern and hands numeric arguments that need a layout to FormatNumber,
 * which either applies a one-letter standard layout or passes the rest to FormatCustom. Custom
 * layouts are worked out on decimal digits rather than on the binary value: ReadDecimal splits a
 * number's text, RoundDecimal rounds it, and the layout then trims, pads and groups the result.
 * The functions share no state.
 */
#include "Engine/Core/Format.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace Engine {

namespace {

// Puts a comma after a digit when the number of integer digits still to come is a positive
// multiple of three, so "-1234567.5" becomes "-1,234,567.5". Sign and fraction are set aside first
// because they must not count as digits.
std::string Group(const std::string& digits) {
    // digits: optional '-', integer part, optional fraction
    std::string sign, intPart = digits, frac;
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
        out.push_back(intPart[static_cast<std::size_t>(i)]);
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return sign + out + frac;
}

std::string FormatStandardFloat(double value, bool isFloat) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, which would otherwise print as "-0".
    if (value == 0.0) return "0";
    // A float is narrowed back before printing: 0.1f widened to double would print its long binary
    // tail instead of "0.1".
    std::string s = isFloat ? fmt::format("{}", static_cast<float>(value)) : fmt::format("{}", value);
    // Shortest round-trip text; exponents are written like "1E-05".
    auto e = s.find('e');
    // Rebuilds the exponent with a capital E, an explicit sign and at least two digits; atoi reads
    // past the sign, so "1.5e+20" gives 20 and the text "1.5E+20".
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        int exp = std::atoi(s.c_str() + e + 1);
        s = mant + (exp < 0 ? "E-" : "E+") + fmt::format("{:02}", std::abs(exp));
    }
    return s;
}

// A finite number's decimal text ("-0.35", "1.5e-05", "120") as its digits and
// the place of the decimal point among them: 0.35 is "35" with the point at 0.
struct DecimalDigits {
    // Digits carry no sign. Point may lie outside them: 0.05 is "5" with the point at -1, and
    // 1e+20 is "1" with the point at 21.
    std::string Digits;
    int Point = 0;
};

// Expects non-empty text of a finite number and drops the minus sign, which FormatCustom puts
// back.
DecimalDigits ReadDecimal(const std::string& text) {
    DecimalDigits d;
    std::size_t i = text[0] == '-' ? 1 : 0;
    int point = -1;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.')
            point = static_cast<int>(d.Digits.size());
        else
            d.Digits.push_back(text[i]);
    }
    d.Point = point < 0 ? static_cast<int>(d.Digits.size()) : point;
    // The exponent simply shifts the point: "1.5e-05" reads as "15" with the point at 1, then
    // moves to -4.
    if (i < text.size()) d.Point += std::atoi(text.c_str() + i + 1);
    // Each leading zero removed moves the point left with it, so the value is unchanged; one digit
    // is kept so that zero stays "0".
    while (d.Digits.size() > 1 && d.Digits[0] == '0') {
        d.Digits.erase(0, 1);
        --d.Point;
    }
    return d;
}

// The digits rounded half away from zero to `places` decimals, in fixed notation.
std::string RoundDecimal(DecimalDigits d, int places) {
    // How many digits survive. For 0.35 to one place this is 0 + 1, so '3' stays and the '5' after
    // it rounds it up to "0.4". A negative count means even the first digit lies too far right to
    // round up, leaving zero.
    const int keep = d.Point + places;
    if (keep < 0) {
        d.Digits.clear();
    } else if (keep < static_cast<int>(d.Digits.size())) {
        const bool up = d.Digits[static_cast<std::size_t>(keep)] >= '5';
        d.Digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            // Carries through trailing nines. When no digit is left to raise, a new leading 1
            // moves the point: 9.99 to one place goes from "99" to "00" to "100" with the point at
            // 2, giving "10.0". This also turns 0.5 into "1" at zero places, where no digit was
            // kept.
            int i = keep - 1;
            for (; i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9'; --i)
                d.Digits[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++d.Digits[static_cast<std::size_t>(i)];
            } else {
                d.Digits.insert(d.Digits.begin(), '1');
                ++d.Point;
            }
        }
    }
    // Places outside the stored digits read as zero, which fills both the gap after the point in
    // 0.05 and missing trailing places.
    auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<std::size_t>(index)]
                                                                       : '0';
    };
    std::string out;
    for (int i = 0; i < d.Point; ++i) out.push_back(digitAt(i));
    if (out.empty()) out = "0";
    if (places > 0) out.push_back('.');
    for (int k = 0; k < places; ++k) out.push_back(digitAt(d.Point + k));
    return out;
}

// Custom numeric format such as "0.0", "0.##", "#0.00", "0".
std::string FormatCustom(double value, std::string_view layout, bool isFloat) {
    if (!std::isfinite(value)) return FormatStandardFloat(value, isFloat);
    auto dot = layout.find('.');
    std::string_view intLayout = dot == std::string_view::npos ? layout : layout.substr(0, dot);
    std::string_view fracLayout = dot == std::string_view::npos ? std::string_view{} : layout.substr(dot + 1);
    // required: digits up to the last '0'; total: every '0' or '#' place.
    int total = 0;
    // For "0.0#" total is 2 and required is 1: round to two places, but always show the first.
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

    // Custom formats round half away from zero on the decimal value: the shortest
    // text of a float (0.35f is 0.35, not the 0.3499999 it is stored as), a double's
    // to 15 digits.
    const std::string decimal = isFloat ? fmt::format("{}", static_cast<float>(value)) : fmt::format("{:.15g}", value);
    std::string text = RoundDecimal(ReadDecimal(decimal), total);
    // The sign depends on the rounded text, so -0.04 under "0.0" gives "0.0" and not "-0.0".
    bool negative = value < 0 && text.find_first_not_of("0.") != std::string::npos;
    if (total > required) {
        // Drop optional trailing zeros.
        auto p = text.find('.');
        if (p != std::string::npos) {
            // Length up to the last required decimal. Under "0.0#" 1.50 is cut back to "1.5";
            // under "0.##" 1.00 loses its zeros and then the bare point.
            std::size_t keep = p + 1 + static_cast<std::size_t>(required);
            while (text.size() > keep && text.back() == '0') text.pop_back();
            if (text.back() == '.') text.pop_back();
        }
    }
    auto p = text.find('.');
    std::string intPart = p == std::string::npos ? text : text.substr(0, p);
    std::string frac = p == std::string::npos ? "" : text.substr(p);
    // Without a '0' before the point a zero integer part is not shown: 0.5 under "#.00" gives
    // ".50".
    if (intPart == "0" && minInt == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < minInt) intPart.insert(intPart.begin(), '0');
    if (grouping) intPart = Group(intPart);
    std::string out = intPart + frac;
    // A layout such as "#" leaves nothing of zero, so a single digit is put back.
    if (out.empty()) out = "0";
    return negative ? "-" + out : out;
}

}  // namespace

// Relies on the current floating-point rounding mode, which by default sends ties to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double value) { return std::nearbyint(value); }

// Scaling can push a tie off its half: 0.575 * 100 is stored as 57.49999999999999, which the
// 15-digit text restores to 57.5, so two decimals give 0.58 instead of 0.57.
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
    // The letter counts as a standard layout only when nothing but digits follows it; anything
    // else is read as a custom layout.
    if (standard) {
        for (std::size_t i = 1; i < layout.size(); ++i)
            if (layout[i] < '0' || layout[i] > '9') standard = false;
    }
    if (!standard) return FormatCustom(value, layout, isFloat);
    // -1 marks a layout without a precision, for which F, N and P show two decimals.
    int precision = layout.size() > 1 ? std::atoi(std::string(layout.substr(1)).c_str()) : -1;
    switch (kind) {
        case 'F':
        case 'f': return fmt::format("{:.{}f}", value, precision < 0 ? 2 : precision);
        case 'N':
        case 'n': return Group(fmt::format("{:.{}f}", value, precision < 0 ? 2 : precision));
        case 'P':
        case 'p': return Group(fmt::format("{:.{}f}", value * 100.0, precision < 0 ? 2 : precision)) + " %";
        case 'D':
        case 'd': {
            // The fraction is cut off toward zero. Padding counts digits without the sign, so -5
            // under "D3" gives "-005".
            long long v = static_cast<long long>(value);
            std::string digits = fmt::format("{}", v < 0 ? -v : v);
            while (precision > 0 && static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), '0');
            return (v < 0 ? "-" : "") + digits;
        }
        default: return FormatStandardFloat(value, isFloat);
    }
}

// Placeholders have the form {index,width:layout}, with width and layout optional. Doubled braces
// yield one brace, and a single '}' outside a placeholder is copied as it stands.
std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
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
        // An opening brace that is never closed ends the expansion, and the rest of the pattern is
        // copied unchanged.
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        std::string_view body = pattern.substr(i + 1, close - i - 1);
        std::string_view layout;
        // The layout is split off before the width is looked for, so the comma in "{0:#,0}" stays
        // part of the layout.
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
        // A placeholder whose index is not a number or has no argument is copied to the output,
        // braces included, instead of failing.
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
                // Without a layout the integer is printed directly, since a double cannot hold
                // every integer beyond 2^53 exactly.
                text = layout.empty() ? fmt::format("{}", arg.Int) : FormatNumber(static_cast<double>(arg.Int), layout);
                break;
            case FormatArg::Kind::Float: text = FormatNumber(arg.Real, layout, true); break;
            case FormatArg::Kind::Double: text = FormatNumber(arg.Real, layout, false); break;
        }
        // A positive width pads on the left and a negative one on the right: "12.5" at width 6
        // gets two spaces in front. Longer text is never cut.
        int pad = std::abs(width) - static_cast<int>(text.size());
        if (pad > 0) {
            if (width > 0) text.insert(0, static_cast<std::size_t>(pad), ' ');
            else text.append(static_cast<std::size_t>(pad), ' ');
        }
        out += text;
        i = close;
    }
    return out;
}

}  // namespace Engine
