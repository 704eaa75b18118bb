/*
 * Turns each analytics call into one AnalyticsEvent appended to Events, so the vector's order is
 * the call order. Each method sets its own Kind and the fields its arguments carry; the others
 * keep the struct's defaults, so a test can compare whole events with ==.
 */
#include "Engine/Platform/RecordingAnalytics.h"

namespace Engine {

void RecordingAnalytics::LevelStarted(const std::string& label) {
    AnalyticsEvent event;
    event.Type = AnalyticsEvent::Kind::LevelStarted;
    event.Level = label;
    Events.push_back(std::move(event));
}

void RecordingAnalytics::LevelFinished(const std::string& label, bool completed, int score) {
    AnalyticsEvent event;
    event.Type = AnalyticsEvent::Kind::LevelFinished;
    event.Level = label;
    event.Completed = completed;
    event.Score = score;
    Events.push_back(std::move(event));
}

void RecordingAnalytics::CurrencyGiven(const std::string& currency, int amount, const std::string& itemType,
                                       const std::string& itemId) {
    AnalyticsEvent event;
    event.Type = AnalyticsEvent::Kind::CurrencyGiven;
    event.Currency = currency;
    event.Amount = amount;
    event.ItemType = itemType;
    event.ItemId = itemId;
    Events.push_back(std::move(event));
}

}  // namespace Engine
