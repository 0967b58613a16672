/*
 * Steps the engine by known frame lengths and checks how its clocks advance: game time follows the
 * time scale and a cap on long frames, while real time follows neither. Each test gets a fresh
 * engine, so its clocks and frame count start from zero.
 */
#include <gtest/gtest.h>

#include "platform/time.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

class TimeTest : public ::testing::Test {
protected:
    Time& time() { return game.engine().time(); }
    TestEngine game;
};

TEST_F(TimeTest, ScaledClocksFollowTheTimeScaleAndRealOnesDoNot) {
    const struct {
        float timeScale;
        float frameTime;
        float sinceStartAfter;  // each row runs ten more frames of 0.02 s
        float realTimeAfter;
    } rows[] = {
        {1.0f, 0.02f, 0.2f, 0.2f},
        {0.5f, 0.01f, 0.3f, 0.4f},
        {0.0f, 0.0f, 0.3f, 0.6f},
        {-1.0f, 0.0f, 0.3f, 0.8f},  // held at 0
        {2.0f, 0.04f, 0.7f, 1.0f},
    };
    // Rows build on one another, so their order matters. Game time reaches 0.2, gains 10 × 0.01 to
    // make 0.3, stands still for two rows, then gains 10 × 0.04 to make 0.7.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.timeScale);
        time().setTimeScale(row.timeScale);
        game.step(10);
        EXPECT_FLOAT_EQ(time().frameTime(), row.frameTime);
        EXPECT_FLOAT_EQ(time().unscaledFrameTime(), 0.02f);
        EXPECT_NEAR(time().sinceStart(), row.sinceStartAfter, 1e-6f);
        EXPECT_NEAR(time().sinceLevelLoad(), row.sinceStartAfter, 1e-6f);
        EXPECT_NEAR(time().realTime(), row.realTimeAfter, 1e-6f);
    }
    // Five rows of ten frames: frames are counted even while the scale holds game time still.
    EXPECT_EQ(time().frameCount(), 50u);
    EXPECT_FLOAT_EQ(time().timeScale(), 2.0f);
}

TEST_F(TimeTest, TheSmoothedFrameTimeFollowsAChangeGradually) {
    game.step(20);
    EXPECT_FLOAT_EQ(time().smoothedFrameTime(), 0.02f);
    game.dt = 0.04;
    game.step();
    // One longer frame moves the average up, but by less than half of the change.
    EXPECT_GT(time().smoothedFrameTime(), 0.02f);
    EXPECT_LT(time().smoothedFrameTime(), 0.03f);
    game.step(60);
    EXPECT_NEAR(time().smoothedFrameTime(), 0.04f, 1e-6f);
}

TEST_F(TimeTest, AStallCountsAsAtMostTheMaximumFrameTime) {
    game.dt = 2.0;
    game.step();
    EXPECT_FLOAT_EQ(time().frameTime(), time().maximumFrameTime());
    EXPECT_NEAR(time().sinceStart(), time().maximumFrameTime(), 1e-6f);
    EXPECT_NEAR(time().realTime(), 2.0f, 1e-6f);
}

TEST_F(TimeTest, SinceLevelLoadStartsAgainAtEachLoad) {
    game.loadText(R"({"objects": []})", "First.json");
    game.step(50);
    game.loadText(R"({"objects": []})", "Second.json");
    EXPECT_FLOAT_EQ(time().sinceLevelLoad(), 0.0f);
    game.step(5);
    // Five frames since the second load make 0.1 s, while sinceStart spans all 55 frames, 1.1 s.
    EXPECT_NEAR(time().sinceLevelLoad(), 0.1f, 1e-6f);
    EXPECT_NEAR(time().sinceStart(), 1.1f, 1e-6f);
}

}  // namespace
}  // namespace lurk
