/*
 * Puts new contents in a temporary file beside the target, flushes it, then renames it over the
 * target, so the target's name leads to the old bytes or the new ones. A second path moves a
 * damaged file to a free name, using a rename that refuses to overwrite. Both finish by syncing
 * the containing directory, because a rename changes the directory and not the file. Failures come
 * back as return values.
 */
#include "engine/app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace lurk {

namespace fs = std::filesystem;

namespace {

// Renames `from` to `to` unless `to` exists. Returns 0, or the errno (EEXIST when taken).
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Saved at once, because the calls below may change errno.
    const int error = errno;
    // These codes mean that the no-replace flag itself is not supported; anything else is a real
    // answer, such as EEXIST or ENOENT.
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) {
        return error;
    }
    // The filesystem cannot rename without replacing: check, then rename (a narrow race).
    struct stat info {};
    // lstat does not follow links, so even a dangling symbolic link at `to` counts as taken.
    if (::lstat(to.c_str(), &info) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}


bool writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may accept only part of the bytes, so each pass continues from what is already
        // written.
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

void syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

fs::path directoryOf(const fs::path& file) {
    fs::path directory = file.parent_path();
    return directory.empty() ? fs::path(".") : directory;
}

bool writeFileAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path directory = directoryOf(file);
    std::error_code error;
    fs::create_directories(directory, error);
    // An error does not matter if the directory is there all the same.
    if (error && !fs::is_directory(directory, error)) {
        return false;
    }

    // Unique per process and per write, so two writers never share a temporary file.
    static std::atomic<unsigned> writeCount{0};
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = file;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(writeCount++);
        // O_EXCL refuses a name that exists, perhaps left by an earlier process with the same id;
        // the loop then tries the next number.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Closed whether or not the write worked, and checked, since some filesystems report a write
    // error only here.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}

// Moves a damaged file aside to the first free "<file>.damaged[.N]". A file that vanished
// meanwhile counts as moved: there is nothing left to protect.
bool moveFileAside(const fs::path& file, fs::path& movedTo, std::string& problem) {
    constexpr int kMaxKeptAside = 10000;
    for (int n = 0; n < kMaxKeptAside; ++n) {
        fs::path candidate = file;
        // The names run ".damaged", ".damaged.1", ".damaged.2" and so on, up to ".damaged.9999".
        candidate += n == 0 ? std::string(".damaged") : ".damaged." + std::to_string(n);
        const int error = renameNoReplace(file, candidate);
        if (error == 0) {
            syncDirectory(directoryOf(file));
            movedTo = std::move(candidate);
            return true;
        }
        if (error == ENOENT) {
            movedTo.clear();
            return true;
        }
        if (error != EEXIST) {
            problem = std::strerror(error);
            return false;
        }
    }
    problem = "every name up to .damaged." + std::to_string(kMaxKeptAside - 1) + " is taken";
    return false;
}

}  // namespace lurk
