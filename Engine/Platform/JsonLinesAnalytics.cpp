/*
 * Turns each analytics event into one JSON line and appends it to a file held open for the
 * object's lifetime. The event methods build an ordered object, serialize it and hand the text to
 * AppendLine, which does the writing. After a failed open _file stays null and AppendLine returns
 * early, so the event methods need no check.
 */
#include "Engine/Platform/JsonLinesAnalytics.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"

namespace Engine {

namespace {

// Keeps the keys in the order written so every line starts with "event".
using Line = nlohmann::ordered_json;

// Labels come from content; bad UTF-8 is replaced rather than losing the event.
std::string Serialize(const Line& line) {
    // The indent of -1 keeps the object on one line; line breaks inside strings come out escaped.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& filePath) : _filePath(filePath) {
    std::error_code ignored;
    if (_filePath.has_parent_path()) std::filesystem::create_directories(_filePath.parent_path(), ignored);
    // Append mode puts each write at the end; "e" keeps child programs from inheriting the
    // descriptor.
    _file = std::fopen(_filePath.c_str(), "ae");
    if (!_file)
        Log::Warning("[JsonLinesAnalytics] cannot open '" + _filePath.string() + "': " + std::strerror(errno) +
                     "; analytics events will be dropped");
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (_file) std::fclose(_file);
}

void JsonLinesAnalytics::LevelStarted(const std::string& label) {
    Line line;
    line["event"] = "level_started";
    line["level"] = label;
    AppendLine(Serialize(line));
}

void JsonLinesAnalytics::LevelFinished(const std::string& label, bool completed, int score) {
    Line line;
    line["event"] = "level_finished";
    line["level"] = label;
    line["completed"] = completed;
    line["score"] = score;
    AppendLine(Serialize(line));
}

void JsonLinesAnalytics::CurrencyGiven(const std::string& currency, int amount, const std::string& itemType,
                                       const std::string& itemId) {
    Line line;
    line["event"] = "currency_given";
    line["currency"] = currency;
    line["amount"] = amount;
    line["item_type"] = itemType;
    line["item_id"] = itemId;
    AppendLine(Serialize(line));
}

void JsonLinesAnalytics::AppendLine(const std::string& line) {
    if (!_file) return;
    // The stream's error flag is sticky: without this, one failed write would make later good ones
    // look failed.
    std::clearerr(_file);
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fputc('\n', _file);
    const bool failed = std::fflush(_file) != 0 || std::ferror(_file);
    if (failed && !_writeFailing)
        Log::Warning("[JsonLinesAnalytics] could not write to '" + _filePath.string() + "': " + std::strerror(errno));
    // A success resets this, so the next run of failures logs one warning again.
    _writeFailing = failed;
}

}  // namespace Engine
