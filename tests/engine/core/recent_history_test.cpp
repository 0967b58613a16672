/*
 * Pushes past the limit of a bounded history and checks what stays, then does the same through the
 * sound record and the log. Entries are addressed by a running count of all pushes, which trimming
 * and clearing leave alone, so a count taken earlier still finds what came after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/recent_history.h"

namespace lurk {
namespace {

// Copied into a vector because std::span has no equality operator.
std::vector<int> asVector(std::span<const int> entries) { return {entries.begin(), entries.end()}; }

TEST(RecentHistoryTest, KeepsTheLatestAndFindsThemByCountAcrossATrim) {
    RecentHistory<int> history(4);
    for (int i = 0; i < 10; ++i) history.push(i);  // full at 8: 0..3 went

    EXPECT_EQ(history.total(), 10u);
    EXPECT_EQ(history.entries(), (std::vector<int>{4, 5, 6, 7, 8, 9}));
    // With 10 pushed and 6 kept, the oldest kept entry has count 4. So since(7) skips 7 - 4 = 3
    // entries and gives 7, 8 and 9.
    const struct {
        uint64_t count;
        std::vector<int> since;
    } cases[] = {
        {0, {4, 5, 6, 7, 8, 9}},  // what went is gone; the rest is there
        {7, {7, 8, 9}},
        {10, {}},
        {12, {}},  // a count from the future
    };
    for (const auto& c : cases) EXPECT_EQ(asVector(history.since(c.count)), c.since) << "since " << c.count;

    history.clear();
    EXPECT_TRUE(history.since(0).empty());
    // The count went on from 10 through the clear: had it restarted, since(10) would find nothing.
    history.push(10);
    EXPECT_EQ(asVector(history.since(10)), std::vector<int>{10});
}

// An hour of sounds and log lines holds no more than a few minutes' worth; the latest stay.
TEST(RecentHistoryTest, TheSoundRecordAndTheLogStayBoundedOverALongRun) {
    SoundClip clip;
    clip.name = "Step";
    Audio audio;
    const uint64_t sounds = 10 * Audio::kKeptSounds;
    // Each sound's x is its own index, which lets the checks below tell which sounds stayed.
    for (uint64_t i = 0; i < sounds; ++i) audio.playClipAtPoint(&clip, vec3(static_cast<float>(i), 0.0f, 0.0f));
    EXPECT_EQ(audio.recordCount(), sounds);
    EXPECT_GE(audio.played().size(), Audio::kKeptSounds);
    EXPECT_LE(audio.played().size(), 2 * Audio::kKeptSounds);
    EXPECT_EQ(audio.played().back().position.x, static_cast<float>(sounds - 1));
    // Asserted, as the next line indexes the span and must not run on an empty one.
    ASSERT_EQ(audio.playedSince(sounds - 2).size(), 2u);
    EXPECT_EQ(audio.playedSince(sounds - 2)[0].position.x, static_cast<float>(sounds - 2));

    Log log;
    size_t printed = 0;
    log.setSink([&](const std::string&) { ++printed; });
    const size_t lines = 10 * Log::kKeptLines;
    for (size_t i = 0; i < lines; ++i) log.write("line " + std::to_string(i));
    // The sink hears every line, including those the log no longer keeps.
    EXPECT_EQ(printed, lines);
    EXPECT_LE(log.lines().size(), 2 * Log::kKeptLines);
    EXPECT_TRUE(log.contains("line " + std::to_string(lines - 1)));
    EXPECT_FALSE(log.contains("line 0"));
}

}  // namespace
}  // namespace lurk
