#pragma once
#include <string>
#include <string_view>

namespace Engine {

// True for an absolute http or https link (scheme in any case) with a host and
// no spaces or control characters. Everything else - files, other schemes,
// relative links - is not opened.
bool IsWebUrl(std::string_view url);

// IsWebUrl, logging the refusal as a warning. Shared by every opener so the
// desktop and the test openers refuse the same links with the same line.
bool CheckWebUrl(const std::string& url);

}  // namespace Engine
