#pragma once
#include <string>
#include <vector>

#include "Engine/Platform/IUrlOpener.h"

namespace Engine {

// Records the links instead of opening them. It refuses the same links as the
// desktop opener, with the same warning, so tests see the real behaviour.
class RecordingUrlOpener : public IUrlOpener {
public:
    bool Open(const std::string& url) override;

    std::vector<std::string> Opened;
    std::vector<std::string> Refused;
};

}  // namespace Engine
