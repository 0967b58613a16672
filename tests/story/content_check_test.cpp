/*
 * Checks that the three content mistakes in Faulty.json are reported in two ways, both held
 * against kFaults. The check command, run as a child process, must print each one behind the
 * scene's file name and exit with a failure. A running game must log each one once and still carry
 * out the rest of the trigger. Rewording a message means changing kFaults with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "support/test_engine.h"

namespace lurk {
namespace {

constexpr const char* kFaults[] = {
    "Mute: TriggerBox2.playAudio: set, but its object has no AudioSource to play it on",
    "Solid: JumpscareTrigger: no trigger collider on its object; nothing can enter it",
    "Bare: JumpScare: no trigger collider on its object; nothing can enter it",
};

TEST(StoryContentCheckTest, NamesASoundWithNoSourceAndTriggersWithNoTriggerCollider) {
    const std::string command = std::string("'") + LURK_BINARY + "' check '" +
                                (sourceDir() / "tests/scenes/story/check").string() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
    // release() gives up the pointer first, so the stream is closed here, where its exit status
    // can be read, and not a second time by the deleter.
    EXPECT_NE(pclose(pipe.release()), 0);
    for (const char* fault : kFaults) {
        EXPECT_NE(output.find(std::string("scenes/Faulty.json: ") + fault), std::string::npos) << fault << "\n" << output;
    }
}

TEST(StoryContentCheckTest, AtRunTimeEachIsLoggedOnceAndTheRestOfTheTriggerWorks) {
    TestEngine game;
    game.loadFixture("story/check/scenes/Faulty.json");
    game.step(1);
    game.object("Player").transform().setPosition(vec3(0, 1, 0));
    game.runFor(1.0);
    for (const char* fault : kFaults) {
        const auto& lines = game.log().lines();
        // Whole lines are compared, without the file prefix; 1.0 s is 50 frames, so a warning
        // repeated every frame would fail.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(fault)), 1) << fault;
    }
    EXPECT_FALSE(game.object("Lamp").activeSelf()) << "the switch still happens without the sound";
    EXPECT_FALSE(game.played("Whisper"));
}

}  // namespace
}  // namespace lurk
