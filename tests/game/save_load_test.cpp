#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

#include "game/GameControll.h"
#include "game/SaveGameManager.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/test_engine.h"
#include "world/Door.h"
#include "world/Lock.h"
#include "world/Puzzle.h"
#include "world/TriggerEvents.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

fs::path saveFixture(const std::string& name) { return sourceDir() / "tests/scenes/game/save" / name; }

bool near(const vec3& a, const vec3& b, float within = 1e-4f) { return glm::distance(a, b) < within; }

// The fixture level (tests/scenes/game/save/SaveLevel.json): a save manager beside a game
// controller with 2 lives, and one registered object of each record kind, plus an item (UsedKey)
// that valid.xml has no record of. valid.xml restores all of them and 1 life.
class SaveLoadTest : public ::testing::Test {
protected:
    // The objects with records, in registration order.
    static inline const std::vector<std::string> kSaved{"Door", "Key", "UsedKey", "Crate", "Block", "Padlock", "Trigger"};

    void loadLevel() {
        game.loadFixture("game/save/SaveLevel.json");
        objects.clear();
        for (const std::string& name : kSaved) objects.emplace_back(&game.object(name));
    }
    // The level started from the main menu's continue: the first frame restores the file.
    void continueFrom(const fs::path& file) {
        loadLevel();
        fs::copy_file(file, saveFile(), fs::copy_options::overwrite_existing);
        game.engine().prefs().setInt("LoadGame", 1);
        game.step(1);
    }
    void continueWith(const std::string& fixture) { continueFrom(saveFixture(fixture)); }
    // An earlier run of the level, saved after `play` changed it.
    template <class Play>
    void continueAfter(Play play) {
        TestEngine earlier;
        earlier.loadFixture("game/save/SaveLevel.json");
        earlier.step(1);
        play(earlier);
        earlier.component<SaveGameManager>("GameController").Save();
        continueFrom(earlier.dataDirectory / "save.xml");
    }

    // Each saved object's state, against the scene ("placed") and valid.xml ("restored").
    std::string states() {
        std::string text;
        for (size_t i = 0; i < kSaved.size(); ++i) text += kSaved[i] + ":" + stateOf(i) + " ";
        return text;
    }
    static std::string statesRestoredUpTo(size_t count) {
        std::string text;
        for (size_t i = 0; i < kSaved.size(); ++i) {
            const char* state = kSaved[i] == "Crate" ? "present" : i < count ? "restored" : "placed";
            text += kSaved[i] + ":" + state + " ";
        }
        return text;
    }

    GameControll& controller() { return game.component<GameControll>("GameController"); }
    SaveGameManager& manager() { return game.component<SaveGameManager>("GameController"); }
    fs::path saveFile() const { return game.dataDirectory / "save.xml"; }
    std::string livesShown() { return game.component<Text>("Canvas/Lives/Count").text; }

    TestEngine game;
    std::vector<Ref<SceneObject>> objects;

private:
    std::string stateOf(size_t i) {
        SceneObject* o = objects[i].get();
        if (!o) return kSaved[i] == "UsedKey" ? "restored" : "destroyed";  // UsedKey has no record
        const Transform& t = o->transform();
        const auto pick = [](bool restored, bool placed) { return restored ? "restored" : placed ? "placed" : "other"; };
        switch (i) {
            case 0: {
                const Door& d = *o->getComponent<Door>();
                return pick(!d.locked && d.state == 2 && d.locksCount == 0, d.locked && d.state == 0 && d.locksCount == 1);
            }
            case 1:
                return pick(near(t.position(), {4, 0.5f, -2.25f}) && near(t.eulerAngles(), {0, 90, 0}),
                            near(t.position(), {5, 0, 0}) && near(t.eulerAngles(), {0, 0, 0}));
            case 2: return "placed";
            case 3: return "present";
            case 4: {
                const int id = o->getComponent<PuzzleBlock>()->ID;
                return pick(near(t.position(), {0.25f, 1, 3}) && id == 2, near(t.position(), {0, 1, 3}) && id == 0);
            }
            case 5: {
                const bool open = o->getComponent<Lock>()->isOpen;
                const bool dropped = !o->getComponent<PhysicsBody>()->isKinematic;
                // Released at the load, the lock has begun to fall by the end of that frame.
                return pick(open && dropped && near(t.position(), {1, 0, 2}, 0.02f) && near(t.eulerAngles(), {0, 0, 45}),
                            !open && !dropped && near(t.position(), {2, 0, 2}) && near(t.eulerAngles(), {0, 0, 0}));
            }
            default: {
                const bool activated = o->getComponent<TriggerEvents>()->activated;
                const bool restoreListRan = game.object("AfterScare").activeSelf();
                if (game.object("Scare").activeSelf()) return "entry list ran";
                return pick(activated && restoreListRan, !activated && !restoreListRan);
            }
        }
    }
};

TEST_F(SaveLoadTest, EveryRecordKindRoundTrips) {
    vec3 keyPosition, keyAngles, blockPosition, padlockPosition, padlockAngles;
    continueAfter([&](TestEngine& earlier) {
        Door& door = earlier.component<Door>("Door");
        door.locked = false;
        door.state = 2;
        door.locksCount = 0;
        Transform& key = earlier.object("Key").transform();
        key.setPosition({1.1f, 0.3f, -7.7f});
        key.setEulerAngles({10, 200, 30});
        Transform& block = earlier.object("Block").transform();
        block.setPosition({0.1f, 1, 3});
        earlier.component<PuzzleBlock>("Block").ID = 3;
        Transform& padlock = earlier.object("Padlock").transform();
        padlock.setPosition({2, -0.4f, 2.2f});
        padlock.setEulerAngles({0, 0, 80});
        earlier.component<Lock>("Padlock").isOpen = true;
        earlier.component<TriggerEvents>("Trigger").activated = true;
        earlier.component<GameControll>("GameController").lifeCount = 3;
        keyPosition = key.position();
        keyAngles = key.eulerAngles();
        blockPosition = block.position();
        padlockPosition = padlock.position();
        padlockAngles = padlock.eulerAngles();
    });

    EXPECT_TRUE(game.log().contains("GameLoaded!"));
    EXPECT_EQ(controller().lifeCount, 3);
    const Door& door = game.component<Door>("Door");
    EXPECT_FALSE(door.locked);
    EXPECT_EQ(door.state, 2);
    EXPECT_EQ(door.locksCount, 0);
    EXPECT_TRUE(game.component<ClipPlayer>("Door").isPlaying("OpenB"));  // Door.LoadState ran
    EXPECT_FALSE(game.component<PhysicsBody>("Door").isKinematic);
    // Every float is written as the shortest text that reads back as itself.
    EXPECT_EQ(game.object("Key").transform().position(), keyPosition);
    EXPECT_TRUE(near(game.object("Key").transform().eulerAngles(), keyAngles));
    EXPECT_EQ(game.object("Block").transform().position(), blockPosition);
    EXPECT_EQ(game.component<PuzzleBlock>("Block").ID, 3);
    EXPECT_TRUE(game.component<Lock>("Padlock").isOpen);
    EXPECT_FALSE(game.component<PhysicsBody>("Padlock").isKinematic);  // Lock.LoadState dropped it
    EXPECT_TRUE(game.component<ClipPlayer>("Padlock").isPlaying("Drop"));
    EXPECT_TRUE(near(game.object("Padlock").transform().eulerAngles(), padlockAngles));
    const vec3 padlockNow = game.object("Padlock").transform().position();
    EXPECT_EQ(padlockNow.x, padlockPosition.x);
    EXPECT_EQ(padlockNow.z, padlockPosition.z);
    EXPECT_NEAR(padlockNow.y, padlockPosition.y, 0.01f);  // released at the load, it has begun to fall
    EXPECT_TRUE(game.component<TriggerEvents>("Trigger").activated);
    EXPECT_TRUE(objects[2] && objects[3]);  // UsedKey and Crate were there at the save
}

TEST_F(SaveLoadTest, WhatWasGoneAtTheSaveIsDestroyedAtTheLoadAndWhatWasThereStays) {
    continueAfter([](TestEngine& earlier) {
        earlier.object("Key").destroy();  // used up at a lock
        earlier.step(1);
        earlier.object("Crate").destroy();  // a switchable going in the very frame of the save
    });
    EXPECT_EQ(readBytes(saveFile()).find("id=\"2\""), std::string::npos);
    EXPECT_EQ(readBytes(saveFile()).find("id=\"3\""), std::string::npos);
    EXPECT_FALSE(objects[1]);  // Key
    EXPECT_FALSE(objects[3]);  // Crate
    EXPECT_TRUE(objects[2]);   // UsedKey was there at the save, so it stays
    EXPECT_TRUE(objects[4] && objects[5] && objects[6]);
}

TEST_F(SaveLoadTest, ARestoredTriggerRunsItsRestoreListAndNeverItsEntryList) {
    continueWith("valid.xml");
    EXPECT_TRUE(game.object("AfterScare").activeSelf());
    EXPECT_FALSE(game.object("Scare").activeSelf());

    SceneObject& player = game.object("Player");
    player.addComponent<SphereCollider>();
    player.transform().setPosition(game.object("Trigger").transform().position());
    game.step(3);  // the player walks in
    EXPECT_FALSE(game.object("Scare").activeSelf());
}

TEST_F(SaveLoadTest, OneLifeInTheFileMeansTheNextCatchEndsTheGame) {
    continueWith("valid.xml");
    EXPECT_EQ(controller().lifeCount, 1);
    EXPECT_EQ(livesShown(), "1");  // restored before the controller's first frame shows it
    game.runFor(3.0);              // the intro, to the respawn

    controller().ScreenFade(2);  // an open catch
    game.runFor(3.0 + 1.5);      // the kill, then the fade to black
    EXPECT_TRUE(game.object("Canvas/GameOver").activeSelf());
    EXPECT_FALSE(game.object("Canvas/NextLife").activeSelf());
    EXPECT_EQ(game.engine().prefs().getInt("HasSaveGame", -1), 0);
}

TEST_F(SaveLoadTest, LivesBelowOneInTheFileAreTakenAsOneAndLogged) {
    for (const char* lives : {"0", "-3"}) {
        std::string text = readBytes(saveFixture("valid.xml"));
        text.replace(text.find("<lifes>1<"), 9, std::string("<lifes>") + lives + "<");
        const fs::path file = game.dataDirectory / "lives.xml";
        {
            std::ofstream(file) << text;
        }
        continueFrom(file);
        EXPECT_EQ(controller().lifeCount, 1) << lives;
        EXPECT_TRUE(game.log().contains("Save file " + saveFile().string() + ": \"lifes\" is " + lives + "; taken as 1"))
            << lives;
        EXPECT_TRUE(game.log().contains("GameLoaded!"));
    }
}

// Runs `work` on a thread; true when it ends within seconds. Work that waits for a writer at the
// FIFO is then set free (the write end opened and closed, so it reads an empty file) and the test
// fails instead of hanging the suite.
bool endsWithoutWaitingOn(const fs::path& fifo, const std::function<void()>& work) {
    using namespace std::chrono_literals;
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(5s) == std::future_status::ready) return true;
    while (done.wait_for(10ms) != std::future_status::ready) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
    }
    return false;
}

TEST_F(SaveLoadTest, AFifoAtTheSavePathIsRefusedAtOnceAndTheLevelStartsAsForADamagedFile) {
    loadLevel();
    ASSERT_EQ(::mkfifo(saveFile().c_str(), 0600), 0);
    game.engine().prefs().setInt("LoadGame", 1);
    EXPECT_TRUE(endsWithoutWaitingOn(saveFile(), [&] { game.step(1); }));
    EXPECT_TRUE(game.log().contains("Save file " + saveFile().string() + ": is not a regular file; the load stopped there"))
        << game.log().lines().back();
    EXPECT_FALSE(game.log().contains("GameLoaded!"));
    EXPECT_EQ(controller().lifeCount, 2);
    EXPECT_EQ(states(), statesRestoredUpTo(0));

    // The main menu asks the same file whether to offer Continue.
    bool offered = true;
    EXPECT_TRUE(endsWithoutWaitingOn(saveFile(), [&] { offered = SaveGameManager::offersAGame(saveFile().string()); }));
    EXPECT_FALSE(offered);
    EXPECT_TRUE(fs::is_fifo(saveFile()));
}

// A file of 17 MiB at the save path is refused unread, left as it is, and not offered.
TEST_F(SaveLoadTest, AHugeFileAtTheSavePathIsRefusedUnreadAndKept) {
    loadLevel();
    std::ofstream(saveFile()) << "<save>";
    fs::resize_file(saveFile(), 17u << 20);
    game.engine().prefs().setInt("LoadGame", 1);
    game.step(1);
    EXPECT_TRUE(game.log().contains("Save file " + saveFile().string() + ": is larger than 16 MiB; the load stopped there"))
        << game.log().lines().back();
    EXPECT_FALSE(game.log().contains("GameLoaded!"));
    EXPECT_EQ(states(), statesRestoredUpTo(0));
    EXPECT_EQ(fs::file_size(saveFile()), 17u << 20);
    EXPECT_FALSE(SaveGameManager::offersAGame(saveFile().string()));
}

struct LoadGameCase {
    const char* name;
    int loadGame;  // -1: the key is absent
    bool fileThere;
    bool loads;
};

void PrintTo(const LoadGameCase& c, std::ostream* out) { *out << c.name; }

class SaveLoadGameKeyTest : public SaveLoadTest, public ::testing::WithParamInterface<LoadGameCase> {};

TEST_P(SaveLoadGameKeyTest, TheFirstFrameLoadsOnlyWhenLoadGameIsOneAndTheFileIsThere) {
    const LoadGameCase& c = GetParam();
    loadLevel();
    if (c.fileThere) fs::copy_file(saveFixture("valid.xml"), saveFile());
    if (c.loadGame >= 0) game.engine().prefs().setInt("LoadGame", c.loadGame);
    game.step(1);
    EXPECT_EQ(controller().lifeCount, c.loads ? 1 : 2);
    EXPECT_EQ(game.log().contains("GameLoaded!"), c.loads);
    EXPECT_FALSE(game.log().contains("Save file not found!"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveLoadGameKeyTest,
                         ::testing::Values(LoadGameCase{"NoKey", -1, true, false}, LoadGameCase{"NewGame", 0, true, false},
                                           LoadGameCase{"ContinueWithoutAFile", 1, false, false},
                                           LoadGameCase{"Continue", 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoadTest, LoadWithNoFileSaysSoAndChangesNothing) {
    loadLevel();
    game.step(1);
    manager().Load();
    EXPECT_TRUE(game.log().contains("Save file not found!"));
    EXPECT_EQ(states(), statesRestoredUpTo(0));
    EXPECT_EQ(controller().lifeCount, 2);
}

// A file that fails stops the load at the failing step: what came before stays, the rest of the
// level stays as placed, and the file is left as it is. Lives are step 3; the records' ids are
// indexed next (a bad one stops the load before any object); then the objects, in list order.
struct FileCase {
    const char* file;
    bool livesRestored;
    size_t objectsRestored;  // in registration order
    const char* problem;     // what the log says after the path; empty when the load succeeds
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.file; }

class SaveBadFileTest : public SaveLoadTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SaveBadFileTest, StopsAtTheFailingStepAndLeavesTheFileAsItWas) {
    const FileCase& c = GetParam();
    continueWith(c.file);
    EXPECT_EQ(controller().lifeCount, c.livesRestored ? 1 : 2);
    EXPECT_EQ(states(), statesRestoredUpTo(c.objectsRestored));
    const std::string problem = c.problem;
    EXPECT_EQ(game.log().contains("GameLoaded!"), problem.empty());
    if (!problem.empty()) {
        EXPECT_TRUE(game.log().contains("Save file " + saveFile().string() + ": " + problem + "; the load stopped there"))
            << game.log().lines().back();
    }
    game.step(5);
    EXPECT_EQ(readBytes(saveFile()), readBytes(saveFixture(c.file)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveBadFileTest,
    ::testing::Values(
        FileCase{"valid.xml", true, 7, ""},
        FileCase{"first_of_duplicate_ids.xml", true, 7, ""},
        FileCase{"truth_in_any_case.xml", true, 7, ""},
        FileCase{"not_xml.xml", false, 0, "cannot be read as XML: No document element found at byte 34"},
        FileCase{"truncated.xml", false, 0, "cannot be read as XML: Error parsing element attribute at byte 179"},
        FileCase{"wrong_root.xml", false, 0, "no root element \"gen\""},
        FileCase{"no_lifes.xml", false, 0, "no \"lifes\""},
        FileCase{"lifes_not_a_number.xml", false, 0, "\"lifes\" is not a whole number"},
        FileCase{"record_without_id.xml", true, 0, "instance 5: no \"id\""},
        FileCase{"id_out_of_range.xml", true, 0, "instance 2: \"id\" is not a whole number"},
        FileCase{"door_state_not_a_number.xml", true, 0, "instance id 1: \"state\" is not a whole number"},
        FileCase{"item_without_ry.xml", true, 1, "instance id 2: no \"ry\""},
        FileCase{"puzzle_x_with_comma.xml", true, 4, "instance id 4: \"x\" is not a number"},
        FileCase{"lock_state_not_a_truth.xml", true, 5, "instance id 5: \"lockState\" is not \"true\" or \"false\""},
        FileCase{"trigger_without_state.xml", true, 6, "instance id 6: no \"state\""}),
    [](const auto& info) {
        std::string name = fs::path(info.param.file).stem().string();
        std::erase(name, '_');
        return name;
    });

}  // namespace
}  // namespace lurk
