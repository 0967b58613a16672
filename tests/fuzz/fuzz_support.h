#pragma once
// What the fuzz targets share: a promise that aborts (so libFuzzer keeps the input) and a
// scratch folder, removed at exit, for targets whose reader takes a file.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace lurk::fuzz {

inline void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// The run's scratch folder; empty until scratchFolder makes it.
inline std::filesystem::path& scratchPath() {
    static std::filesystem::path path;
    return path;
}

// One folder for the run, emptied before each input.
inline const std::filesystem::path& scratchFolder() {
    namespace fs = std::filesystem;
    fs::path& folder = scratchPath();
    if (folder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "lurk-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
        folder = pattern;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(scratchPath(), ignored);
        });
    }
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry.path(), ignored);
    return folder;
}

// A refused asset says why, one problem a line, each naming its file first.
inline void checkProblemLines(const std::string& problems, const std::string& file) {
    check(!problems.empty(), "a refused asset says why");
    std::istringstream lines(problems);
    for (std::string line; std::getline(lines, line);) {
        check(line.starts_with(file + ": "), "each problem names the file");
    }
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(out.good(), "the input can be written");
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace lurk::fuzz
