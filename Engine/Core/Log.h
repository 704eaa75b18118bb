#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// One logged line as the sinks see it: the level and the exact text.
struct LogEntry {
    LogLevel Level;
    std::string Text;
};

// Receives every logged line. Sinks are called in the order they were added.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The engine-wide log. Lines go to every attached sink; with no sink attached
// the standard-error sink is used so nothing is lost by accident.
class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);
    // Whether lines also go to standard error when other sinks are attached.
    static void SetEchoToStdErr(bool echo);
};

// Writes lines to standard error with a level prefix.
class StdErrLogSink : public ILogSink {
public:
    void Write(const LogEntry& entry) override;
};

// Appends every line, exactly as logged, one per line.
class FileLogSink : public ILogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    bool IsOpen() const { return _file != nullptr; }
    void Write(const LogEntry& entry) override;

private:
    std::FILE* _file = nullptr;
};

// Keeps lines in memory for tests; attaches itself for its lifetime.
class LogCapture : public ILogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override;
    const std::vector<LogEntry>& Entries() const { return _entries; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(const std::string& exactText) const;
    // Lines that start with the given prefix, e.g. a bracketed class tag.
    std::vector<std::string> WithPrefix(const std::string& prefix) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
};

const char* ToString(LogLevel level);

}  // namespace Engine
