#pragma once
#include <string>

namespace Engine {

// Opens a link the game hands it in the user's browser.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // Returns true when the link was handed on; refused or failed opens log a warning.
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace Engine
