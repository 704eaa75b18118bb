#pragma once
#include <string>

namespace Engine {

// Receives the game's analytics events. Implementations must never fail the caller.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LevelStarted(const std::string& label) = 0;
    virtual void LevelFinished(const std::string& label, bool completed, int score) = 0;
    virtual void CurrencyGiven(const std::string& currency, int amount, const std::string& itemType,
                               const std::string& itemId) = 0;
};

}  // namespace Engine
