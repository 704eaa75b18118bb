#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include "Engine/Platform/IAnalytics.h"

namespace Engine {

// Appends one JSON object per event to a file, flushed line by line so a crash
// loses at most the event being written:
//   {"event":"level_started","level":"..."}
//   {"event":"level_finished","level":"...","completed":true,"score":120}
//   {"event":"currency_given","currency":"...","amount":5,"item_type":"...","item_id":"..."}
// If the file cannot be opened a warning is logged once and events are dropped.
class JsonLinesAnalytics : public IAnalytics {
public:
    // The file's name in the data folder.
    static constexpr const char* FileName = "analytics.jsonl";

    // Creates the file's folder if missing; existing lines are kept.
    explicit JsonLinesAnalytics(const std::filesystem::path& filePath);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    bool IsOpen() const { return _file != nullptr; }
    const std::filesystem::path& FilePath() const { return _filePath; }

    void LevelStarted(const std::string& label) override;
    void LevelFinished(const std::string& label, bool completed, int score) override;
    void CurrencyGiven(const std::string& currency, int amount, const std::string& itemType,
                       const std::string& itemId) override;

private:
    void AppendLine(const std::string& line);

    std::filesystem::path _filePath;
    std::FILE* _file = nullptr;
    bool _writeFailing = false;
};

}  // namespace Engine
