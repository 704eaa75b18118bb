#include "Engine/Platform/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Platform/RegularFile.h"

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
    // As the preference store opens its files: a regular file only, never through a link
    // (which could make the game append outside its data folder), and never waiting on a FIFO.
    std::string reason;
    int openError = 0;
    const int fd = OpenRegularFile(_filePath, O_WRONLY | O_APPEND | O_CREAT, 0600, openError, reason);
    if (fd < 0) {
        // A FIFO without a reader refuses a non-blocking writer (ENXIO); a device may refuse too.
        struct stat info {};
        if (openError == ENXIO && ::lstat(_filePath.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            reason = "not a regular file";
    } else {
        // Writes to a regular file never block; the flag is only there for the open.
        if (::fcntl(fd, F_SETFL, O_APPEND) != 0) reason = std::strerror(errno);
        else _file = ::fdopen(fd, "a");
        if (!_file) {
            if (reason.empty()) reason = std::strerror(errno);
            ::close(fd);
        }
    }
    if (!_file)
        Log::Warning("[JsonLinesAnalytics] cannot open '" + _filePath.string() + "': " + reason +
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
