#pragma once
// A sliding-block puzzle. Each block's ID is the slot it occupies now; a move swaps a block next
// to the gap with the gap (IDs and positions). Solved when the block at index i has ID i.

#include <string>
#include <vector>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/xml.h"

namespace lurk {

class Puzzle;

class PuzzleBlock : public Component {
public:
    static void describe(Describe<PuzzleBlock>& d);
    Ref<Puzzle> puzzle;  // content
    int ID = 0;          // content: the slot the block is in

    void PuzzleMoveBlock();

    // Its record in the save file (where it is, and its slot), and the restore from it, which
    // calls nothing on the puzzle. Every value is read before any is applied, so a record that
    // fails (`problem` says why) changes nothing.
    void writeRecord(xml::Node& record) const;
    bool restoreRecord(const xml::Node& record, std::string& problem);
};

class Puzzle : public Component {
public:
    static void describe(Describe<Puzzle>& d);

    Ref<PuzzleBlock> emptyPuzzle;         // content: the gap
    std::vector<Ref<PuzzleBlock>> blocks;  // content: in solution order
    ActionList SolvedEvent;                // content
    bool randomize = false;                // content: shuffle on the first frame
    bool activated = false;                // solved; blocks no longer move

    void onFirstFrame() override;

    bool CheckBlocks() const;
    void MovePuzzle(PuzzleBlock& block);
    void LoadState();

private:
    bool isNextToGap(const PuzzleBlock& block) const;
    void swapWithGap(PuzzleBlock& block);
    void solve();
};

}  // namespace lurk
