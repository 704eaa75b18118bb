#pragma once
#include <string>
#include <vector>

#include "Engine/Platform/IAnalytics.h"

namespace Engine {

// One recorded analytics call; fields that the call does not carry stay default.
struct AnalyticsEvent {
    enum class Kind { LevelStarted, LevelFinished, CurrencyGiven };

    Kind Type = Kind::LevelStarted;
    std::string Level;
    bool Completed = false;
    int Score = 0;
    std::string Currency;
    int Amount = 0;
    std::string ItemType;
    std::string ItemId;

    bool operator==(const AnalyticsEvent&) const = default;
};

// Keeps every call in order, for tests to inspect.
class RecordingAnalytics : public IAnalytics {
public:
    void LevelStarted(const std::string& label) override;
    void LevelFinished(const std::string& label, bool completed, int score) override;
    void CurrencyGiven(const std::string& currency, int amount, const std::string& itemType,
                       const std::string& itemId) override;

    std::vector<AnalyticsEvent> Events;
};

}  // namespace Engine
