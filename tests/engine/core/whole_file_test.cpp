/*
 * Checks readWholeFile against real files in a temporary folder that is made before each test and
 * removed after it. One test covers contents that must come back byte for byte, the other the
 * outcomes and messages for paths that cannot be read.
 */
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace lurk {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("lurk-whole-file-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path write(const std::string& name, const std::string& bytes) {
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before its path is returned.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
    fs::path folder;
};

TEST_F(WholeFileTest, ReadsEveryByteUpToTheLimit) {
    // The length is given because the zero byte would otherwise end the string after "L".
    const std::string binary("L\0\xff\r\n", 5);
    const std::string big(64 * 1024, 'x');  // exactly the limit, more than one read's buffer
    for (const std::string& bytes : {std::string(), binary, big}) {
        // Filled beforehand to show that both are overwritten, even by an empty file.
        std::string read = "stale", problem = "stale";
        EXPECT_EQ(readWholeFile(write("file", bytes), read, problem, 64 * 1024), FileRead::Read);
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(problem, "");
    }
}

TEST_F(WholeFileTest, TellsAbsentFromUnreadableAndSaysWhy) {
    write("file", "{}");
    // One byte over the limit.
    write("big", std::string(64 * 1024 + 1, 'x'));
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_directories(folder / "folder");
    struct Case {
        fs::path path;
        FileRead outcome;
        const char* problem;
    };
    const Case cases[] = {
        {folder / "missing", FileRead::Absent, ""},
        {folder / "file" / "below", FileRead::Absent, ""},  // a file where a folder would be
        {folder / "folder", FileRead::Unreadable, "is a folder, not a file"},
        {folder / "fifo", FileRead::Unreadable, "is not a regular file"},  // refused, not waited on
        {folder / "big", FileRead::Unreadable, "is larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        std::string bytes = "stale", problem = "stale";
        EXPECT_EQ(readWholeFile(c.path, bytes, problem, 64 * 1024), c.outcome) << c.path;
        EXPECT_EQ(problem, c.problem) << c.path;
        EXPECT_EQ(bytes, "") << c.path;
    }
}

}  // namespace
}  // namespace lurk
