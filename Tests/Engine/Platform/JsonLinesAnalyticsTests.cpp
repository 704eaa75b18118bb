/*
 * Runs one short script of analytics calls against two backends of the same interface and compares
 * what each leaves behind: lines of JSON text in a file for one, a list of event structs for the
 * other. The file tests work in a temporary folder and capture the log, so an unexpected warning
 * fails them as surely as wrong text. Both expectations spell out the script's five calls, so a
 * change to the script has to be carried into both.
 */
#include "Engine/Platform/JsonLinesAnalytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Platform/RecordingAnalytics.h"
#include "TempFolder.h"

using Engine::AnalyticsEvent;
using Engine::IAnalytics;
using Engine::JsonLinesAnalytics;
using Engine::LogCapture;
using Engine::RecordingAnalytics;
using EngineTests::TempFolder;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The same run of a level as the game reports it, for either backend.
void PlayOneLevel(IAnalytics& analytics) {
    analytics.LevelStarted("Location: 1, Level: 1");
    analytics.CurrencyGiven("Coins", 25, "Reward", "wave_3");
    analytics.LevelFinished("Location: 1, Level: 1", true, 120);
    // The quotes and newline test escaping: a raw newline would split one event over two lines of
    // the file.
    analytics.LevelStarted("Boss \"Tower\"\n2");
    analytics.LevelFinished("Boss \"Tower\"\n2", false, -5);
}

}  // namespace

TEST(JsonLinesAnalytics, AppendsOneFlushedJsonObjectPerEvent) {
    TempFolder folder;
    const auto file = folder.Path() / "logs" / "analytics.jsonl";
    std::filesystem::create_directories(file.parent_path());
    // Text from an earlier run makes the comparison fail if opening truncates the file instead of
    // appending to it.
    TempFolder::WriteFile(file, "{\"event\":\"level_started\",\"level\":\"earlier run\"}\n");

    // Capture starts before the writer is built, so a warning raised while opening would be seen
    // too.
    LogCapture log;
    JsonLinesAnalytics analytics(file);
    ASSERT_TRUE(analytics.IsOpen());
    PlayOneLevel(analytics);

    // Read while the writer is still open: every line is already on disk.
    EXPECT_EQ(TempFolder::ReadFile(file),
              "{\"event\":\"level_started\",\"level\":\"earlier run\"}\n"
              "{\"event\":\"level_started\",\"level\":\"Location: 1, Level: 1\"}\n"
              "{\"event\":\"currency_given\",\"currency\":\"Coins\",\"amount\":25,\"item_type\":\"Reward\","
              "\"item_id\":\"wave_3\"}\n"
              "{\"event\":\"level_finished\",\"level\":\"Location: 1, Level: 1\",\"completed\":true,\"score\":120}\n"
              "{\"event\":\"level_started\",\"level\":\"Boss \\\"Tower\\\"\\n2\"}\n"
              "{\"event\":\"level_finished\",\"level\":\"Boss \\\"Tower\\\"\\n2\",\"completed\":false,\"score\":-5}\n");
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST(JsonLinesAnalytics, CreatesTheFolderAndKeepsLabelsWithBadUtf8) {
    TempFolder folder;
    const auto file = folder.Path() / "new" / "analytics.jsonl";
    {
        // The writer creates the missing "new" folder itself, and the block closes it before the
        // file is read.
        JsonLinesAnalytics analytics(file);
        // The byte 0xff cannot occur in UTF-8. The expected bytes ef bf bd encode U+FFFD, so the
        // label survives with a replacement character and the event is not lost.
        analytics.LevelStarted("Level \xff");
    }
    EXPECT_EQ(TempFolder::ReadFile(file), "{\"event\":\"level_started\",\"level\":\"Level \xef\xbf\xbd\"}\n");
}

TEST(JsonLinesAnalytics, UnopenableFileDropsEventsWithOneWarning) {
    TempFolder folder;  // a folder cannot be opened as the file
    LogCapture log;
    JsonLinesAnalytics analytics(folder.Path());
    EXPECT_FALSE(analytics.IsOpen());
    // Five more events go in after the failed open, yet one log entry is expected in total, so
    // dropping an event adds no warning of its own.
    PlayOneLevel(analytics);
    EXPECT_THAT(log.Texts(), ElementsAre("[JsonLinesAnalytics] cannot open '" + folder.Path().string() +
                                         "': Is a directory; analytics events will be dropped"));
}

TEST(RecordingAnalytics, KeepsEveryCallInOrder) {
    RecordingAnalytics analytics;
    PlayOneLevel(analytics);

    // Sets just the fields this kind of event carries and leaves the others at their defaults.
    auto started = [](std::string level) {
        AnalyticsEvent e;
        e.Type = AnalyticsEvent::Kind::LevelStarted;
        e.Level = std::move(level);
        return e;
    };
    auto finished = [](std::string level, bool completed, int score) {
        AnalyticsEvent e;
        e.Type = AnalyticsEvent::Kind::LevelFinished;
        e.Level = std::move(level);
        e.Completed = completed;
        e.Score = score;
        return e;
    };
    AnalyticsEvent coins;
    coins.Type = AnalyticsEvent::Kind::CurrencyGiven;
    coins.Currency = "Coins";
    coins.Amount = 25;
    coins.ItemType = "Reward";
    coins.ItemId = "wave_3";
    EXPECT_THAT(analytics.Events,
                ElementsAre(started("Location: 1, Level: 1"), coins, finished("Location: 1, Level: 1", true, 120),
                            started("Boss \"Tower\"\n2"), finished("Boss \"Tower\"\n2", false, -5)));
}
