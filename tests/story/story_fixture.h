#pragma once
// The story fixture (tests/scenes/story/Story.json): a player and a crate tagged "Enemy" far from
// a row of subtitle triggers and a row of jump scares. An entry puts the walker in the middle of
// a volume and runs that frame; frames of 0.02 s, one physics tick each.

#include <string>

#include "support/test_engine.h"

namespace lurk {

class StoryFixture {
public:
    StoryFixture() {
        game.loadFixture("story/Story.json");
        game.step(1);
    }

    // Puts `walker` inside `volume` and runs the frame of the entry.
    void enter(const std::string& walker, const std::string& volume) {
        game.object(walker).transform().setPosition(game.object(volume).transform().position());
        game.step(1);
    }
    // Back to where it started, far from everything, for one frame.
    void leave(const std::string& walker) {
        game.object(walker).transform().setPosition(walker == "Player" ? vec3(0, 1, -20) : vec3(20, 1, -20));
        game.step(1);
    }
    bool exists(const std::string& path) {
        for (SceneObject* root : game.scene().roots()) {
            if (root->name() == path) return true;
        }
        return false;
    }
    double now() { return game.engine().time().preciseSinceStart(); }
    void setTimeScale(float scale) { game.engine().time().setTimeScale(scale); }
    int timesPlayed(const std::string& clip) {
        int count = 0;
        for (const PlayedSound& sound : game.engine().audio().played()) count += sound.clip == clip;
        return count;
    }

    TestEngine game;
};

}  // namespace lurk
