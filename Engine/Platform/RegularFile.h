#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

// Opens `path` as a regular file only: a link is never followed and a FIFO or a
// device is never waited on (O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC are added to
// `flags`), so a planted link or pipe cannot make the game read, write or wait on
// something else. Returns the descriptor, or -1 with `reason` set; `openError` is
// the open's errno when the open itself failed, and 0 when it opened something that
// is not a regular file. `size`, when given, receives the file's size.
int OpenRegularFile(const std::filesystem::path& path, int flags, unsigned mode, int& openError, std::string& reason,
                    std::uintmax_t* size = nullptr);

}  // namespace Engine
