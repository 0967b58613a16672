/*
 * Runs the atomic file writer against a fresh temporary folder and compares the folder's sorted
 * listing with what should remain. One test plants look-alike names around the real leftovers and
 * sweeps them both directly and through a write. The other sweeps from a second thread while the
 * main thread writes the same file, so both share one process id.
 */
#include "engine/app/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lurk {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lurk-atomic-XXXXXX").string();
        // mkdtemp fills in the X's in place, so the pattern has to be a writable string and holds
        // the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and buffered output the child inherited. The wait that follows
    // reaps the child, as a zombie would still hold its id.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(AtomicFileTest, WhatKilledWritesOfTheFileLeftIsRemovedAndNothingElse) {
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> leftovers = {
        "save.xml.tmp-" + ended + "-0",
        "save.xml.tmp-" + ended + "-17",
        "save.xml.tmp-" + self + "-999999",  // an earlier process with this id; no write of ours is on it
    };
    // Each name misses the pattern in one respect: a live writer, another file, no counter, text
    // after or in place of the counter, or a process id that is negative, zero or too big for 64
    // bits.
    std::vector<std::string> kept = {
        "save.xml",
        "save.xml.damaged",
        "save.xml.tmp-" + running + "-3",  // its writer may still rename it
        "prefs.json.tmp-" + ended + "-0",  // another file's
        "old-save.xml.tmp-" + ended + "-0",
        "save.xmlx.tmp-" + ended + "-0",
        "save.xml.tmp-" + ended,
        "save.xml.tmp-" + ended + "-",
        "save.xml.tmp-" + ended + "-1.old",
        "save.xml.tmp-" + ended + "-x",
        "save.xml.tmp--1-0",
        "save.xml.tmp-0-0",
        "save.xml.tmp-99999999999999999999-0",
    };
    std::sort(kept.begin(), kept.end());
    const fs::path file = dir / "save.xml";
    const std::pair<const char*, std::function<void()>> sweeps[] = {
        {"at the start of the file's owner", [&] { removeLeftoverTemporaries(file); }},
        {"at the next write", [&] { ASSERT_TRUE(writeFileAtomically(file, "<gen />\n")); }},
    };
    // Each round plants the leftovers anew, since the sweep before removed them.
    for (const auto& [when, sweep] : sweeps) {
        SCOPED_TRACE(when);
        for (const std::string& name : leftovers) std::ofstream(dir / name) << "<gen>";
        for (const std::string& name : kept) std::ofstream(dir / name) << "kept";
        sweep();
        EXPECT_EQ(entries(), kept);
    }
    // The planted file began with 'k' from "kept", so '<' can only come from the second sweep's
    // write.
    EXPECT_EQ(std::ifstream(file).get(), '<');  // the write went through
}

TEST_F(AtomicFileTest, ASweepNeverRemovesTheTemporaryOfAWriteInProgress) {
    const fs::path file = dir / "prefs.json";
    std::atomic<bool> writing{true};
    std::thread sweeper([&] {
        while (writing) removeLeftoverTemporaries(file);
    });
    const std::string bytes(1 << 20, 'x');
    // Failures are counted, not asserted, in the loop: leaving the test early would destroy a
    // thread not yet joined, which ends the whole process.
    int failed = 0;
    for (int i = 0; i < 20; ++i) failed += writeFileAtomically(file, bytes) ? 0 : 1;
    writing = false;
    sweeper.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(entries(), std::vector<std::string>{"prefs.json"});
}

}  // namespace
}  // namespace lurk
