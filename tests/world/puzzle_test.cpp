#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui.h"
#include "world/Puzzle.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A 2 x 2 sliding puzzle, slots 0.25 apart: 0 1 on the top row, 2 3 below. Three blocks and the
// gap; SolvedEvent counts into a slider so a test can see how often it fired.
std::string puzzleScene(int gapSlot, const std::vector<int>& blockSlots, bool randomize) {
    auto slotPosition = [](int slot) {
        return "[" + std::to_string((slot % 2) * 0.25) + ", " + std::to_string(-(slot / 2) * 0.25) + ", 0]";
    };
    std::string blocks;
    for (size_t i = 0; i < blockSlots.size(); ++i) {
        blocks += R"(, { "name": "B)" + std::to_string(i) + R"(", "position": )" + slotPosition(blockSlots[i]) +
                  R"(, "components": [ { "type": "PuzzleBlock", "puzzle": "@Puzzle", "ID": )" +
                  std::to_string(blockSlots[i]) + " } ] }";
    }
    return R"({ "objects": [
      { "name": "Solved", "components": [ { "type": "Slider", "maxValue": 100 } ] },
      { "name": "Puzzle", "position": [1, 2, 3],
        "components": [ { "type": "Puzzle", "emptyPuzzle": "@Puzzle/Gap", "blocks": ["@Puzzle/B0", "@Puzzle/B1", "@Puzzle/B2"],
                          "randomize": )" +
           std::string(randomize ? "true" : "false") + R"(,
                          "SolvedEvent": [ { "target": "@Solved", "call": "Slider.SetValue", "arg": 1 } ] } ],
        "children": [ { "name": "Gap", "position": )" +
           slotPosition(gapSlot) + R"(, "components": [ { "type": "PuzzleBlock", "puzzle": "@Puzzle", "ID": )" +
           std::to_string(gapSlot) + " } ] }" + blocks + "] } ] }";
}

class PuzzleTest : public ::testing::Test {
protected:
    void load(int gapSlot, std::vector<int> blockSlots, bool randomize = false) {
        game.loadText(puzzleScene(gapSlot, blockSlots, randomize));
        game.step(1);
    }
    Puzzle& puzzle() { return game.component<Puzzle>("Puzzle"); }
    PuzzleBlock& block(int i) { return game.component<PuzzleBlock>("Puzzle/B" + std::to_string(i)); }
    float solvedCount() { return game.component<Slider>("Solved").value(); }
    void move(int i) {
        block(i).PuzzleMoveBlock();
        // The solved event sets the slider to 1; put it back so a second firing would show.
        if (solvedCount() == 1.0f) {
            ++fired;
            game.component<Slider>("Solved").setValueWithoutNotify(0);
        }
    }

    TestEngine game;
    int fired = 0;
};

TEST_F(PuzzleTest, ABlockNextToTheGapSwapsWithItAndTheSolutionFiresOnce) {
    load(2, {0, 1, 3});  // block 2 sits in slot 3, the gap in slot 2
    EXPECT_FALSE(puzzle().activated);
    const vec3 gapBefore = game.object("Puzzle/Gap").transform().position();
    move(2);
    EXPECT_EQ(block(2).ID, 2);
    EXPECT_EQ(game.component<PuzzleBlock>("Puzzle/Gap").ID, 3);
    EXPECT_NEAR(glm::distance(game.object("Puzzle/B2").transform().position(), gapBefore), 0.0f, 1e-6f);
    EXPECT_TRUE(puzzle().activated);
    EXPECT_EQ(fired, 1);

    move(2);  // solved: blocks stay put, nothing fires again
    EXPECT_EQ(block(2).ID, 2);
    EXPECT_EQ(fired, 1);
}

TEST_F(PuzzleTest, ABlockTwoSlotsAwayOrDiagonalDoesNotMoveButTheTestStillRuns) {
    load(3, {1, 0, 2});  // gap in slot 3: slot 0 is diagonal to it
    move(1);             // block 1 in slot 0: diagonal
    EXPECT_EQ(block(1).ID, 0);
    EXPECT_EQ(fired, 0);

    // Placed solved by hand, a block that cannot move still finds the solution.
    block(0).ID = 0;
    block(1).ID = 1;
    move(1);
    EXPECT_TRUE(puzzle().activated);
    EXPECT_EQ(fired, 1);
}

TEST_F(PuzzleTest, APuzzlePlacedSolvedIsNotShuffledAndFiresOnItsFirstFrame) {
    load(3, {0, 1, 2}, true);
    EXPECT_TRUE(puzzle().activated);
    EXPECT_EQ(solvedCount(), 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(block(i).ID, i);
}

TEST_F(PuzzleTest, APuzzlePlacedUnsolvedIsShuffledByLegalMoves) {
    load(2, {0, 1, 3}, true);
    std::vector<int> slots = {block(0).ID, block(1).ID, block(2).ID, game.component<PuzzleBlock>("Puzzle/Gap").ID};
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3}));  // still a permutation of the slots
    // Every block stands on the slot its ID names.
    for (int i = 0; i < 3; ++i) {
        const vec3 local = game.object("Puzzle/B" + std::to_string(i)).transform().localPosition();
        EXPECT_NEAR(local.x, (block(i).ID % 2) * 0.25f, 1e-5f);
        EXPECT_NEAR(local.y, -(block(i).ID / 2) * 0.25f, 1e-5f);
    }
    EXPECT_EQ(puzzle().activated, puzzle().CheckBlocks());
}

}  // namespace
}  // namespace lurk
