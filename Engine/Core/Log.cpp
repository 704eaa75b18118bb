/*
 * Passes each logged line to the attached sinks. The level shortcuts go through Log::Write, which
 * wraps the text in a LogEntry and hands it to the sinks held in one process-wide state. A
 * LogCapture joins that list when built and leaves it when destroyed, while a FileLogSink has to
 * be added and removed by its user.
 */
#include "Engine/Core/Log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {
struct LogState {
    std::vector<ILogSink*> Sinks;
    bool EchoToStdErr = false;
    StdErrLogSink StdErr;
};
// Built on first use, so a sink attached during static initialisation still finds a constructed
// list.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "?";
}

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    auto& state = State();
    LogEntry entry{level, text};
    if (state.Sinks.empty() || state.EchoToStdErr) state.StdErr.Write(entry);
    // A sink may detach itself while writing; walk a copy.
    auto sinks = state.Sinks;
    // A sink added during this walk first sees the next line. One removed by another sink is still
    // called for this line, so it must outlive the walk.
    for (auto* sink : sinks) sink->Write(entry);
}

// The pointer is stored without ownership or a duplicate check: a sink added twice gets each line
// twice, and one RemoveSink drops both entries.
void Log::AddSink(ILogSink* sink) { State().Sinks.push_back(sink); }

void Log::RemoveSink(ILogSink* sink) {
    auto& sinks = State().Sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetEchoToStdErr(bool echo) { State().EchoToStdErr = echo; }

void StdErrLogSink::Write(const LogEntry& entry) {
    std::fprintf(stderr, "[%s] %s\n", ToString(entry.Level), entry.Text.c_str());
}

// Mode "w" empties an existing file. A failed open leaves _file null, and Write then drops its
// lines.
FileLogSink::FileLogSink(const std::string& path) { _file = std::fopen(path.c_str(), "w"); }

FileLogSink::~FileLogSink() {
    if (_file) std::fclose(_file);
}

void FileLogSink::Write(const LogEntry& entry) {
    if (!_file) return;
    std::fputs(entry.Text.c_str(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);
}

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(const LogEntry& entry) { _entries.push_back(entry); }

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& e : _entries) out.push_back(e.Text);
    return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& e : _entries)
        if (e.Level == level) out.push_back(e.Text);
    return out;
}

bool LogCapture::Contains(const std::string& exactText) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.Text == exactText; });
}

std::vector<std::string> LogCapture::WithPrefix(const std::string& prefix) const {
    std::vector<std::string> out;
    // Searching backwards from index 0 can match only at the start, so this is a starts-with test;
    // an empty prefix matches every entry.
    for (auto& e : _entries)
        if (e.Text.rfind(prefix, 0) == 0) out.push_back(e.Text);
    return out;
}

}  // namespace Engine
