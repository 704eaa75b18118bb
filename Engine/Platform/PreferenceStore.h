#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace Engine {

// String key-value preferences backed by one JSON file in a data folder.
// Every change is written through at once and replaces the file atomically,
// so a crash at any moment leaves either the previous or the new file, whole.
// A file that cannot be parsed is kept aside under a new name, never overwritten;
// anything but a regular file under the name (a link, a pipe, a device) or a file
// over MaxFileSize is left alone and the store runs in memory.
// With no folder the store lives in memory only (for tests and headless runs).
// Not thread-safe: use it from one thread.
class PreferenceStore {
public:
    static constexpr const char* FileName = "prefs.json";
    // A profile is a few kilobytes; a bigger file is refused, not read into memory.
    static constexpr std::uintmax_t MaxFileSize = 4 * 1024 * 1024;

    // Memory-only store.
    PreferenceStore() = default;
    // Opens (or creates) the store in the given folder; see Open.
    explicit PreferenceStore(const std::filesystem::path& dataDir);

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Replaces the contents with the store kept in dataDir, creating the folder if
    // missing. An empty path selects memory-only mode. Returns true when the store
    // is backed by the file; on failure it logs a warning and carries on in memory.
    bool Open(const std::filesystem::path& dataDir);

    // $XDG_DATA_HOME/<appName> when that variable holds an absolute path,
    // otherwise ~/.local/share/<appName>. Empty when no home folder is known.
    static std::filesystem::path DefaultDataDir(const std::string& appName);

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    // Keys and values must be valid UTF-8; anything else is refused with a warning.
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    // Writes the file now if an earlier write failed. Returns true when the file on
    // disk holds the current contents; false in memory-only mode or on failure.
    bool Save();

    bool IsPersistent() const { return !_filePath.empty(); }
    // The backing file; empty in memory-only mode.
    const std::filesystem::path& FilePath() const { return _filePath; }

private:
    void Load();
    bool KeepDamagedAside(const std::string& reason);
    void RemoveStaleTempFiles() const;
    bool WriteThrough();

    std::map<std::string, std::string> _values;
    std::filesystem::path _filePath;
    bool _dirty = false;
    // Only the first failure of a run of failed writes is logged.
    bool _writeFailing = false;
};

}  // namespace Engine
