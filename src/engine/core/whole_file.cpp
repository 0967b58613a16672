#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lurk {

namespace {

std::string errnoText(int error) { return std::strerror(error); }

}  // namespace

// "16 MiB", "64 KiB", "100 bytes".
std::string sizeText(std::size_t bytes) {
    // Only exact multiples use a larger unit, so no limit is rounded: 65536 gives "64 KiB",
    // 1572864 gives "1536 KiB" and 1000 gives "1000 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

FileRead readWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& problem,
                       std::size_t maxBytes) {
    bytes.clear();
    problem.clear();
    // O_NONBLOCK: a FIFO at the path must not hang the game; it is refused below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // ENOTDIR: a part of the directory path is a file, so the file cannot exist.
        if (error == ENOENT || error == ENOTDIR) {
            return FileRead::Absent;
        }
        problem = "cannot be opened (" + errnoText(error) + ")";
        return FileRead::Unreadable;
    }
    struct stat info {};
    FileRead outcome = FileRead::Read;
    if (::fstat(fd, &info) != 0) {
        problem = "cannot be examined (" + errnoText(errno) + ")";
        outcome = FileRead::Unreadable;
    } else if (S_ISDIR(info.st_mode)) {
        problem = "is a folder, not a file";
        outcome = FileRead::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        problem = "is not a regular file";
        outcome = FileRead::Unreadable;
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        problem = "is larger than " + sizeText(maxBytes);
        outcome = FileRead::Unreadable;
    } else {
        // One byte more than the file: room for the terminator a parser working in place may add.
        bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
        char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                problem = "cannot be read (" + errnoText(errno) + ")";
                outcome = FileRead::Unreadable;
                break;
            }
            if (got == 0) {
                break;
            }
            // The file may grow while it is read.
            if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
                problem = "is larger than " + sizeText(maxBytes);
                outcome = FileRead::Unreadable;
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    if (outcome != FileRead::Read) {
        bytes.clear();
    }
    return outcome;
}

}  // namespace lurk
