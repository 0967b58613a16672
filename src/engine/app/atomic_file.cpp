#include "engine/app/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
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

// A temporary is "<file>.tmp-<writer's process id>-<write number>".
constexpr std::string_view kTemporaryMarker = ".tmp-";

// The writer's process id when `name` is a temporary of the file named `target`; 0 otherwise.
pid_t writerOfTemporary(std::string_view name, std::string_view target) {
    if (!name.starts_with(target) || !name.substr(target.size()).starts_with(kTemporaryMarker)) {
        return 0;
    }
    const std::string_view numbers = name.substr(target.size() + kTemporaryMarker.size());
    const std::size_t dash = numbers.find('-');
    const auto isNumber = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (dash == std::string_view::npos || !isNumber(numbers.substr(0, dash)) || !isNumber(numbers.substr(dash + 1))) {
        return 0;
    }
    pid_t writer = 0;
    const auto [end, error] = std::from_chars(numbers.data(), numbers.data() + dash, writer);
    return error == std::errc() && writer > 0 ? writer : 0;
}

// A zombie or a process of another user counts as running: its temporary is left alone.
bool processRuns(pid_t process) { return ::kill(process, 0) == 0 || errno == EPERM; }

// The names of the temporaries this process's writes have open now. Names are unique within the
// process (the write number), so the name alone tells them apart in any folder.
std::mutex& liveMutex() {
    static std::mutex mutex;
    return mutex;
}
std::set<std::string>& liveTemporaries() {
    static std::set<std::string> names;
    return names;
}

// Marks a temporary as being written for as long as it lives, from before the file is created
// until after it is renamed or removed.
class LiveTemporary {
public:
    explicit LiveTemporary(fs::path path) : path_(std::move(path)), name_(path_.filename().string()) {
        std::lock_guard lock(liveMutex());
        liveTemporaries().insert(name_);
    }
    ~LiveTemporary() {
        std::lock_guard lock(liveMutex());
        liveTemporaries().erase(name_);
    }
    LiveTemporary(const LiveTemporary&) = delete;
    LiveTemporary& operator=(const LiveTemporary&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    std::string name_;
};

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
    if (error && !fs::is_directory(directory, error)) {
        return false;
    }

    removeLeftoverTemporaries(file);

    // Unique per process and per write, so two writers never share a temporary file.
    static std::atomic<unsigned> writeCount{0};
    std::optional<LiveTemporary> temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        fs::path name = file;
        name += std::string(kTemporaryMarker) + std::to_string(::getpid()) + "-" + std::to_string(writeCount++);
        temporary.emplace(std::move(name));
        fd = ::open(temporary->path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary->path().c_str(), file.c_str()) != 0) {
        ::unlink(temporary->path().c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}

void removeLeftoverTemporaries(const fs::path& file) {
    const std::string target = file.filename().string();
    if (target.empty()) {
        return;
    }
    std::error_code error;
    fs::directory_iterator entry(directoryOf(file), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path& found = entry->path();
        const std::string name = found.filename().string();
        const pid_t writer = writerOfTemporary(name, target);
        if (writer == 0) {
            continue;
        }
        if (writer == ::getpid()) {
            // Left by an earlier process that had this id, unless a write of ours is on it now;
            // the lock keeps a write from starting on the name between the look and the unlink.
            std::lock_guard lock(liveMutex());
            if (!liveTemporaries().contains(name)) {
                ::unlink(found.c_str());
            }
        } else if (!processRuns(writer)) {
            ::unlink(found.c_str());
        }
    }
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
