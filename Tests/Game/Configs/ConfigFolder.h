#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "Engine/Content/AssetDatabase.h"

namespace ConfigTests {

// A throw-away content root with a Config folder, for loading records from
// files written by the test.
class ConfigFolder {
public:
    ConfigFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roof-configs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _root = pattern;
        std::filesystem::create_directories(_root / "Config");
        _assets = std::make_unique<Engine::AssetDatabase>(_root);
    }
    ~ConfigFolder() {
        _assets.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    Engine::AssetDatabase& Assets() { return *_assets; }

    // Writes Config/<name>.json and loads it as a T.
    template <class T>
    std::shared_ptr<T> Load(const std::string& name, const std::string& json) {
        std::ofstream(_root / "Config" / (name + ".json"), std::ios::binary | std::ios::trunc) << json;
        return _assets->LoadRecord<T>("Config/" + name + ".json");
    }

private:
    std::filesystem::path _root;
    std::unique_ptr<Engine::AssetDatabase> _assets;
};

}  // namespace ConfigTests
