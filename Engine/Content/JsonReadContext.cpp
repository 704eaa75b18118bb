/*
 * Counts each problem before logging it, so the shared totals cover messages sent through this
 * context, not those logged directly elsewhere.
 */
#include "Engine/Content/JsonReadContext.h"

#include "Engine/Core/Log.h"

namespace Engine {

void JsonReadContext::Error(const std::string& jsonPath, const std::string& message) {
    ++Errors;
    Log::Error(File + ": " + jsonPath + ": " + message);
}

void JsonReadContext::Warning(const std::string& jsonPath, const std::string& message) {
    ++Warnings;
    Log::Warning(File + ": " + jsonPath + ": " + message);
}

}  // namespace Engine
