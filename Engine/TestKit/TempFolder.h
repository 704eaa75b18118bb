#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "roof-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Writes a file below the folder (creating its folders) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;
    // Names of the entries directly inside, sorted.
    std::vector<std::string> Names() const;

    static std::string ReadFile(const std::filesystem::path& path);
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes);

private:
    std::filesystem::path _path;
};

}  // namespace Engine
