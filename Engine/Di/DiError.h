#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// A wiring fault of the dependency-injection container: a missing or duplicate
// binding, a circular dependency, use before Build. These are programmer or
// content-setup errors, so they stop the scope from being built at all.
class DiError : public std::runtime_error {
public:
    explicit DiError(const std::string& message) : std::runtime_error(message) {}

    // Logs `message` as an error, then throws it, so a failure is visible even
    // where a caller swallows the exception.
    [[noreturn]] static void Raise(const std::string& message);
};

}  // namespace Engine
