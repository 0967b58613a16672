// libFuzzer target for the preferences loader: any bytes as the preferences file.
//
// Beyond "never crashes", it checks the store's promises on every input:
// - damaged bytes are kept, byte for byte, in "<file>.damaged";
// - whatever was loaded, saving it writes a file that loads again with no problem and the
//   same values.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "prefs_fuzz: broken promise: %s\n", what);
        std::abort();
    }
}

const fs::path& workDirectory() {
    static const fs::path directory = [] {
        std::string pattern = (fs::temp_directory_path() / "lurk-prefs-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
        return fs::path(pattern);
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(directory, ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return directory;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& directory = workDirectory();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(directory, ignored)) {
        fs::remove_all(entry.path(), ignored);
    }
    const fs::path file = directory / "prefs.json";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        check(out.good(), "the input can be written");
    }

    lurk::Prefs prefs(file);
    if (!prefs.loadProblem().empty()) {
        check(prefs.loadProblem().find('\n') == std::string::npos, "the problem is one line");
        check(readBytes(directory / "prefs.json.damaged") == bytes, "damaged bytes are kept");
        check(!fs::exists(file), "the damaged file is moved, not copied");
    }

    // Read whatever keys a small input is likely to hold, in every kind.
    const char* keys[] = {"", "a", "Volume", "Lives", "SceneName"};
    for (const char* key : keys) {
        (void)prefs.has(key);
        (void)prefs.getInt(key, 1);
        (void)prefs.getFloat(key, 1.0f);
        (void)prefs.getString(key, "x");
    }

    check(prefs.save(), "an unchanged store saves");
    prefs.setString("fuzz", std::string(bytes, 0, 64));  // any bytes, even invalid UTF-8
    prefs.setFloat("Volume", 0.5f);
    check(prefs.save(), "a changed store saves");

    lurk::Prefs again(file);
    check(again.loadProblem().empty(), "a file the store wrote loads again");
    check(again.getFloat("Volume") == 0.5f, "a saved float reads back");
    for (const char* key : keys) {
        if (std::strcmp(key, "Volume") == 0) {
            continue;
        }
        check(again.has(key) == prefs.has(key), "saved keys read back");
        check(again.getInt(key, 1) == prefs.getInt(key, 1), "saved ints read back");
        const float before = prefs.getFloat(key, 1.0f);
        const float after = again.getFloat(key, 1.0f);
        check(after == before || (after != after && before != before), "saved floats read back");
        check(again.getString(key, "x") == prefs.getString(key, "x"), "saved strings read back");
    }
    return 0;
}
