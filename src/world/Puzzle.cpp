/*
 * Runs a sliding puzzle from its first shuffle to its solved event. A block forwards its move to
 * the puzzle, which tests the distance to the gap, swaps the two and then compares every ID with
 * its list index. The list order stays fixed while IDs and positions change, and the activated
 * flag stops further moves and a second solve.
 */
#include "world/Puzzle.h"

#include "platform/level_trace.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "world/SaveRecord.h"

namespace lurk {

namespace {
constexpr int kShuffleAttempts = 500;
// Only the gap's direct neighbours lie nearer than this (squared, in local units); the layout
// must place every other block farther away.
constexpr double kNeighbourDistanceSquared = 0.1;
// A block's record, after its "id": where it is, and its slot.
constexpr SaveRecordNames<4> kBlockRecord{"x", "y", "z", "puzzleID"};
}  // namespace

void PuzzleBlock::describe(Describe<PuzzleBlock>& d) {
    d.field("puzzle", &PuzzleBlock::puzzle).field("ID", &PuzzleBlock::ID).method("PuzzleMoveBlock", &PuzzleBlock::PuzzleMoveBlock);
}

void PuzzleBlock::PuzzleMoveBlock() {
    if (puzzle) puzzle->MovePuzzle(*this);
}

void PuzzleBlock::writeRecord(xml::Node& record) const {
    SaveRecordWriter write(record, kBlockRecord);
    write.point(transform().position());
    write.integer(ID);
}

bool PuzzleBlock::restoreRecord(const xml::Node& record, std::string& problem) {
    SaveRecordReader read(record, kBlockRecord);
    const vec3 position = read.point();
    const int slot = read.integer();
    if (!read.complete(problem)) return false;
    transform().setPosition(position);
    ID = slot;
    return true;
}

void Puzzle::describe(Describe<Puzzle>& d) {
    d.field("emptyPuzzle", &Puzzle::emptyPuzzle)
        .field("blocks", &Puzzle::blocks)
        .field("SolvedEvent", &Puzzle::SolvedEvent)
        .field("randomize", &Puzzle::randomize)
        .method("LoadState", &Puzzle::LoadState);
}

void Puzzle::onFirstFrame() {
    // Shuffling uses the same swaps as play, so the starting layout can be reached again by
    // reversing them. A layout that starts solved is not shuffled and goes straight to the check
    // below.
    if (randomize && !CheckBlocks() && !blocks.empty()) {
        for (int attempt = 0; attempt < kShuffleAttempts; ++attempt) {
            PuzzleBlock* block = blocks[static_cast<size_t>(random().range(0, static_cast<int>(blocks.size())))].get();
            if (block && isNextToGap(*block)) swapWithGap(*block);
        }
    }
    if (CheckBlocks()) solve();  // a puzzle placed solved fires at once
}

bool Puzzle::CheckBlocks() const {
    // An empty slot in the list means not solved, while an empty list passes as solved.
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i] || blocks[i]->ID != static_cast<int>(i)) return false;
    }
    return true;
}

void Puzzle::MovePuzzle(PuzzleBlock& block) {
    if (!activated && isNextToGap(block)) swapWithGap(block);
    // Tested even when nothing moved: restoring blocks does not notify the puzzle, so a layout
    // they completed is noticed at the next press.
    if (CheckBlocks() && !activated) solve();
}

void Puzzle::LoadState() {
    if (activated) SolvedEvent.invoke();
}

bool Puzzle::isNextToGap(const PuzzleBlock& block) const {
    if (!emptyPuzzle || &block == emptyPuzzle.get()) return false;
    const glm::dvec3 d = glm::dvec3(block.transform().localPosition()) - glm::dvec3(emptyPuzzle->transform().localPosition());
    // A block 0.3 units away gives 0.09 and counts as a neighbour; one 0.4 away gives 0.16 and
    // does not.
    return glm::dot(d, d) < kNeighbourDistanceSquared;
}

// Dereferences the gap unchecked, so call it only after isNextToGap has returned true.
void Puzzle::swapWithGap(PuzzleBlock& block) {
    PuzzleBlock& gap = *emptyPuzzle;
    std::swap(block.ID, gap.ID);
    const vec3 blockPosition = block.transform().position();
    block.transform().setPosition(gap.transform().position());
    gap.transform().setPosition(blockPosition);
}

void Puzzle::solve() {
    // Set before the event, so an action that moves a block again cannot solve the puzzle twice.
    activated = true;
    traceLevel(*this, transform().path() + " solved");
    SolvedEvent.invoke();
}

}  // namespace lurk
