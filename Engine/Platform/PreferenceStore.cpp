#include "Engine/Platform/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Platform/RegularFile.h"

namespace Engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

const std::string TempPrefix = std::string(PreferenceStore::FileName) + ".tmp.";

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string ErrnoText(int error) { return std::strerror(error); }

bool IsValidUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

enum class ReadResult { Ok, Missing, Refused };

// Reads the whole file when it is a regular file of at most MaxFileSize bytes.
// Links are not followed and a pipe or a device is never read, so neither a
// planted link nor a FIFO can make the store read or wait on something else.
ReadResult ReadWholeFile(const fs::path& path, std::string& out, std::string& reason) {
    int openError = 0;
    std::uintmax_t size = 0;
    const int fd = OpenRegularFile(path, O_RDONLY, 0, openError, reason, &size);
    if (fd < 0) return openError == ENOENT ? ReadResult::Missing : ReadResult::Refused;
    const auto limit = static_cast<size_t>(PreferenceStore::MaxFileSize);
    if (size > PreferenceStore::MaxFileSize) {
        reason = "larger than " + std::to_string(PreferenceStore::MaxFileSize / (1024 * 1024)) + " MiB";
        ::close(fd);
        return ReadResult::Refused;
    }
    out.clear();
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = ErrnoText(errno);
            ::close(fd);
            return ReadResult::Refused;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > limit) {  // it grew while being read
            reason = "larger than " + std::to_string(PreferenceStore::MaxFileSize / (1024 * 1024)) + " MiB";
            ::close(fd);
            return ReadResult::Refused;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Creates the temporary file for a write: exclusively, so an existing file is
// never reused, and without following a link planted under its name.
int CreateTempFile(const fs::path& temp) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Our own name (it carries our process id): whatever holds it is left over
        // or planted. Removing the name removes a link, never what it points at.
        if (::unlink(temp.c_str()) == 0 || errno == ENOENT) fd = ::open(temp.c_str(), flags, 0600);
        else errno = EEXIST;
    }
    return fd;
}

bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename durable. Some file systems cannot sync a folder;
// the rename itself is still atomic there, so a failure is not reported.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Renames without ever replacing an existing file. Returns 0 or an errno.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot refuse to replace; check first, the window is tiny.
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0) return EEXIST;
    if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

}  // namespace

PreferenceStore::PreferenceStore(const fs::path& dataDir) { Open(dataDir); }

bool PreferenceStore::Open(const fs::path& dataDir) {
    _values.clear();
    _filePath.clear();
    _dirty = false;
    _writeFailing = false;
    if (dataDir.empty()) return false;

    std::error_code error;
    fs::create_directories(dataDir, error);
    if (!error && !fs::is_directory(dataDir, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        Log::Warning("[PreferenceStore] cannot create folder " + Quoted(dataDir) + ": " + error.message() +
                     "; preferences will not be saved");
        return false;
    }
    _filePath = dataDir / FileName;
    RemoveStaleTempFiles();
    Load();
    return IsPersistent();
}

fs::path PreferenceStore::DefaultDataDir(const std::string& appName) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / appName;

    std::string home;
    if (const char* fromEnv = std::getenv("HOME"); fromEnv && *fromEnv) {
        home = fromEnv;
    } else {
        // No $HOME (e.g. started by a service): ask the user database.
        std::vector<char> buffer(16 * 1024);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    if (home.empty()) return {};
    return fs::path(home) / ".local" / "share" / appName;
}

void PreferenceStore::Load() {
    std::string text, reason;
    ReadResult read = ReadWholeFile(_filePath, text, reason);
    if (read == ReadResult::Missing) return;
    if (read == ReadResult::Refused) {
        // Writing over a file we could not read might destroy it; stay in memory.
        Log::Warning("[PreferenceStore] cannot read " + Quoted(_filePath) + ": " + reason +
                     "; preferences will not be saved");
        _filePath.clear();
        return;
    }
    if (text.empty()) {
        KeepDamagedAside("the file is empty");
        return;
    }
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        KeepDamagedAside("not valid JSON");
        return;
    }
    if (!doc.is_object()) {
        KeepDamagedAside("not a JSON object");
        return;
    }
    std::map<std::string, std::string> values;
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            KeepDamagedAside("the value of '" + key + "' is not a string");
            return;
        }
        values.emplace(key, value.get<std::string>());
    }
    _values = std::move(values);
}

bool PreferenceStore::KeepDamagedAside(const std::string& reason) {
    const fs::path folder = _filePath.parent_path();
    const std::string base = std::string(FileName) + ".damaged-" + UtcStamp();
    int error = EEXIST;
    fs::path aside;
    for (int attempt = 1; error == EEXIST && attempt <= 1000; ++attempt) {
        aside = folder / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
        error = RenameNoReplace(_filePath, aside);
    }
    if (error != 0) {
        Log::Warning("[PreferenceStore] " + Quoted(_filePath) + " is damaged (" + reason +
                     ") and could not be kept aside: " + ErrnoText(error) + "; preferences will not be saved");
        _filePath.clear();
        return false;
    }
    Log::Warning("[PreferenceStore] " + Quoted(_filePath) + " is damaged (" + reason + "); kept it as " +
                 Quoted(aside) + " and started empty");
    return true;
}

void PreferenceStore::RemoveStaleTempFiles() const {
    // A write cut short by a crash leaves its temporary file behind; the process
    // id in its name tells whether its writer is gone.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(_filePath.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= TempPrefix.size() || name.compare(0, TempPrefix.size(), TempPrefix) != 0) continue;
        const std::string digits = name.substr(TempPrefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == -1 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

bool PreferenceStore::HasKey(const std::string& key) const { return _values.find(key) != _values.end(); }

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
        Log::Warning("[PreferenceStore] refused to store key '" + key + "': the key or value is not valid UTF-8");
        return;
    }
    auto [it, inserted] = _values.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = value;
    }
    _dirty = true;
    WriteThrough();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) == 0) return;
    _dirty = true;
    WriteThrough();
}

bool PreferenceStore::Save() {
    if (!IsPersistent()) return false;
    if (!_dirty) return true;
    return WriteThrough();
}

bool PreferenceStore::WriteThrough() {
    if (!IsPersistent()) return false;

    Json doc = Json::object();
    for (const auto& [key, value] : _values) doc[key] = value;
    const std::string text = doc.dump(2) + "\n";

    const fs::path folder = _filePath.parent_path();
    const fs::path temp = folder / (TempPrefix + std::to_string(::getpid()));
    int error = 0;
    int fd = CreateTempFile(temp);
    if (fd < 0) {
        error = errno;
    } else {
        // The data must be on disk before the rename makes it the real file,
        // otherwise a power cut could leave a renamed but empty file.
        if (!WriteAll(fd, text) || ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error == 0 && std::rename(temp.c_str(), _filePath.c_str()) != 0) error = errno;
        if (error != 0) ::unlink(temp.c_str());
    }
    if (error != 0) {
        if (!_writeFailing)
            Log::Warning("[PreferenceStore] could not write " + Quoted(_filePath) + ": " + ErrnoText(error) +
                         "; keeping changes in memory");
        _writeFailing = true;
        return false;
    }
    SyncFolder(folder);
    _dirty = false;
    _writeFailing = false;
    return true;
}

}  // namespace Engine
