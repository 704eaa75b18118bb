/*
 * Logs a container fault, then throws it as an exception.
 */
#include "Engine/Di/DiError.h"

#include "Engine/Core/Log.h"

namespace Engine {

void DiError::Raise(const std::string& message) {
    Log::Error(message);
    throw DiError(message);
}

}  // namespace Engine
