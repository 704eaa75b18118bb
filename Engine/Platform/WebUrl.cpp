/*
 * Decides whether a string is a web link by cutting it into scheme, authority and host by
 * position, without decoding or resolving anything. The logging check wraps the silent one and
 * escapes the link only for its message.
 */
#include "Engine/Platform/WebUrl.h"

#include <cstdio>

#include "Engine/Core/Log.h"

namespace Engine {

namespace {

// Folds ASCII capitals in the first argument only, so the second must already be lower case; the
// locale plays no part.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// Control characters would split or garble the log line.
std::string Printable(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            // Room for four characters and the terminator: a newline becomes \x0a.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

bool IsWebUrl(std::string_view url) {
    for (char ch : url)
        if (const auto c = static_cast<unsigned char>(ch); c <= 0x20 || c == 0x7f) return false;

    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, schemeEnd);
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https")) return false;

    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // User info ends at the last '@': the authority a@b@c has host c, while a@ leaves an empty
    // host and is refused.
    const size_t at = authority.rfind('@');
    const std::string_view hostAndPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (hostAndPort.empty()) return false;
    if (hostAndPort.front() == '[') {
        // The brackets must hold something: in [x] the closing one is at index 2 and passes, in []
        // it is at 1 and fails.
        const size_t close = hostAndPort.find(']');
        return close != std::string_view::npos && close > 1;
    }
    // A leading colon, as in :80, is a port without a host.
    return hostAndPort.front() != ':';
}

bool CheckWebUrl(const std::string& url) {
    if (IsWebUrl(url)) return true;
    Log::Warning("[UrlOpener] refused to open '" + Printable(url) + "': only http and https links are opened");
    return false;
}

}  // namespace Engine
