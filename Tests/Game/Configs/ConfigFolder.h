#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/TestKit/TempFolder.h"

namespace ConfigTests {

// A throw-away content root with a Config folder, for loading records from
// files written by the test.
class ConfigFolder {
public:
    ConfigFolder() : _root("roof-configs") {
        std::filesystem::create_directories(_root.Path() / "Config");
        _assets = std::make_unique<Engine::AssetDatabase>(_root.Path());
    }
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    Engine::AssetDatabase& Assets() { return *_assets; }

    // Writes Config/<name>.json and loads it as a T.
    template <class T>
    std::shared_ptr<T> Load(const std::string& name, const std::string& json) {
        _root.Write("Config/" + name + ".json", json);
        return _assets->LoadRecord<T>("Config/" + name + ".json");
    }

private:
    Engine::TempFolder _root;
    std::unique_ptr<Engine::AssetDatabase> _assets;
};

}  // namespace ConfigTests
