#pragma once
#include <string>

namespace Engine {

class AssetDatabase;
class ReferenceResolver;

// What the readers of one content file share: the file's name for messages,
// where assets and references are looked up, and how many errors and warnings were logged.
struct JsonReadContext {
    std::string File;  // "Assets/..." as messages show it
    AssetDatabase* Assets = nullptr;
    const ReferenceResolver* References = nullptr;  // nullptr: the file cannot reference objects
    int Errors = 0;
    int Warnings = 0;

    // Logs "<file>: <json path>: <message>" as an error.
    void Error(const std::string& jsonPath, const std::string& message);
    // The same as a warning: something was ignored, nothing read is wrong.
    void Warning(const std::string& jsonPath, const std::string& message);
};

}  // namespace Engine
