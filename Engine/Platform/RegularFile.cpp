/*
 * Opens the path first and inspects the descriptor afterwards, so the type and size reported
 * belong to the very file the caller will use, even if the path is replaced meanwhile.
 */
#include "Engine/Platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

int OpenRegularFile(const std::filesystem::path& path, int flags, unsigned mode, int& openError, std::string& reason,
                    std::uintmax_t* size) {
    openError = 0;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, static_cast<mode_t>(mode));
    if (fd < 0) {
        openError = errno;
        reason = openError == ELOOP ? "it is a link, not a regular file" : std::strerror(openError);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode)) reason = "not a regular file";
    else {
        if (size) *size = static_cast<std::uintmax_t>(info.st_size);
        return fd;
    }
    ::close(fd);
    // Both refusals after a successful open end here with openError still 0, which tells them
    // apart from a failed open.
    return -1;
}

}  // namespace Engine
