#pragma once
#include <string>

#include "Engine/Platform/IUrlOpener.h"

namespace Engine {

// Hands http and https links to the desktop's launcher program. No shell is
// involved: the link reaches the launcher as one argument, whatever it contains.
// The launcher runs detached, so the game never waits on the browser and leaves
// no zombie process behind.
class SystemUrlOpener : public IUrlOpener {
public:
    // The launcher is looked up on PATH unless it contains a slash.
    explicit SystemUrlOpener(std::string launcher = "xdg-open");

    bool Open(const std::string& url) override;

    const std::string& Launcher() const { return _launcher; }

private:
    std::string _launcher;
};

}  // namespace Engine
