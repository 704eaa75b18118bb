/*
 * Sorts each link into Opened or Refused by CheckWebUrl's verdict and launches nothing.
 */
#include "Engine/Platform/RecordingUrlOpener.h"

#include "Engine/Platform/WebUrl.h"

namespace Engine {

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!CheckWebUrl(url)) {
        Refused.push_back(url);
        return false;
    }
    Opened.push_back(url);
    return true;
}

}  // namespace Engine
