#pragma once
// A probe's-eye bench for the world objects: an eye at the origin looking along +Z with the
// interaction probe, the player's hands, an item database, and whatever targets a test places in
// front. Frames of 0.02 s; "Interact" is pressed through scripted input.

#include <string>

#include "platform/audio.h"
#include "support/test_engine.h"

namespace lurk {

// The bench's objects, followed by `targets` (more objects, comma-separated JSON).
inline std::string benchScene(const std::string& targets) {
    return R"({ "objects": [
      { "name": "Db", "components": [ { "type": "ItemsDatabase", "Items": [
          { "name": "Key", "id": 1, "handPosID": 0 }, { "name": "Bar", "id": 2, "handPosID": 1 },
          { "name": "Again", "id": 1, "handPosID": 1 } ] } ] },
      { "name": "Player", "tag": "Player",
        "components": [ { "type": "Inventory", "handsPos": ["@Player/Left", "@Player/Right"], "database": "@Db",
                          "itemCameraLayerID": 9, "itemLayerID": 0, "DropButton": "@Drop" },
                        { "type": "PlayerController" } ],
        "children": [
          { "name": "Left", "position": [-0.3, 0, 0.2],
            "components": [ { "type": "ClipPlayer", "clips": [ { "name": "Turn", "length": 0.5 } ] } ] },
          { "name": "Right", "position": [0.3, 0, 0.2],
            "components": [ { "type": "ClipPlayer", "clips": [ { "name": "Turn", "length": 0.5 } ] } ] },
          { "name": "Eye",
            "components": [ { "type": "Interact", "rayDistance": 3, "interactTag": "Use", "inventory": "@Player",
                              "interactButton": "@Icon", "interactLayers": ["Default"] } ] } ] },
      { "name": "Icon", "components": [ { "type": "Image" } ] },
      { "name": "Drop", "components": [ { "type": "Image" } ] },
      { "name": "Game", "components": [ { "type": "GameControll", "inventory": "@Player" } ] })" +
           (targets.empty() ? std::string() : ",\n" + targets) + "\n] }";
}


class WorldBench {
public:
    explicit WorldBench(const std::string& targets) { game.loadText(benchScene(targets), "Bench.json"); game.step(1); }

    // Presses "Interact" in the next frame, and runs that frame.
    void press() {
        const double next = game.engine().time().preciseRealTime() + game.dt;
        game.script(std::to_string(next) + " press Interact\n");
        game.step(1);
    }
    bool played(const std::string& clip) { return game.played(clip); }

    TestEngine game;
};

}  // namespace lurk
