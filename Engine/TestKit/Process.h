#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

// Runs `program` with `args` and waits for it, its standard output and error both
// written to `output` (created or truncated; "/dev/null" throws them away). The
// exit code, or -1 when it could not start or ended by a signal.
int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& output);

}  // namespace Engine
