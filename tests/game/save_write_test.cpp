/*
 * Runs a small level for one frame, changes its objects, calls Save and compares save.xml byte for
 * byte with a golden file or literal text. A level has to be loaded first, because the manager is
 * looked up in the loaded scene. The tests also follow what surrounds the file: the HasSaveGame
 * preference, the log, the scene request that leaves the level, and what remains when a write
 * fails.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "game/GameControll.h"
#include "game/ObjectSaveID.h"
#include "game/SaveGameManager.h"
#include "platform/content_error.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "support/test_engine.h"
#include "world/Door.h"
#include "world/Lock.h"
#include "world/Puzzle.h"
#include "world/TriggerEvents.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the names are sorted to make two listings comparable
// with ==.
std::vector<std::string> entriesOf(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SaveWriteTest : public ::testing::Test {
protected:
    void load(const std::string& fixture) {
        game.loadFixture(fixture);
        game.step(1);
    }
    // The text goes right after the GameController object inside the JSON array, so it must be
    // empty or begin with a comma. The controller has 3 lives, which is where <lifes>3</lifes> in
    // the expected files comes from.
    void loadText(const std::string& objects) {
        game.loadText(R"({ "objects": [
            { "name": "GameController",
              "components": [ { "type": "SaveGameManager" }, { "type": "GameControll", "lifeCount": 3 } ] })" +
                      objects + "] }");
        game.step(1);
    }
    SaveGameManager& manager() { return game.component<SaveGameManager>("GameController"); }
    fs::path saveFile() const { return game.dataDirectory / "save.xml"; }

    TestEngine game;
};

TEST_F(SaveWriteTest, ADoorAnItemAndThreeLivesAreWrittenAsTheGoldenFileThenTheLevelIsLeft) {
    load("game/save/DoorAndItem.json");
    manager().Save();

    EXPECT_EQ(readBytes(saveFile()), readBytes(sourceDir() / "tests/scenes/game/save/DoorAndItem.xml"));
    EXPECT_EQ(manager().path, saveFile().string());
    EXPECT_TRUE(game.log().contains(saveFile().string()));
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(game.engine().prefs().getInt("HasSaveGame", -1), 1);
    // The whole list is compared, so a second request would fail the test as well.
    EXPECT_EQ(game.engine().scenes().requests(), std::vector<std::string>{"LoadScene"});
}

TEST_F(SaveWriteTest, EveryRecordKindIsWrittenAsTheGoldenFile) {
    load("game/save/SaveLevel.json");
    Door& door = game.component<Door>("Door");
    door.locked = false;
    door.state = 2;
    door.locksCount = 0;
    game.object("Key").transform().setPosition({1.1f, 0.3f, -7.7f});
    // No frame runs between this and the save, so Save meets the object in the very frame it is
    // destroyed.
    game.object("UsedKey").destroy();
    game.component<PuzzleBlock>("Block").ID = 3;
    game.component<Lock>("Padlock").isOpen = true;
    game.component<TriggerEvents>("Trigger").activated = true;
    manager().Save();

    EXPECT_EQ(readBytes(saveFile()), readBytes(sourceDir() / "tests/scenes/game/save/EveryKind.xml"));
}

TEST_F(SaveWriteTest, WithNothingRegisteredOnlyTheLivesAreWritten) {
    loadText("");
    manager().Save();
    EXPECT_EQ(readBytes(saveFile()), "<gen>\n\t<lifes>3</lifes>\n</gen>\n");
}

// The record keeps its id but has no state attributes. The id still matters, since a load destroys
// a registered object whose id the file lacks.
TEST_F(SaveWriteTest, AnObjectLackingTheComponentItsKindReadsIsSavedByItsPresenceAlone) {
    loadText(R"(, { "name": "NotADoor", "components": [ { "type": "ObjectSaveID", "objectID": 9, "objectType": "door" } ] })");
    manager().Save();
    EXPECT_EQ(readBytes(saveFile()), "<gen>\n\t<instance id=\"9\" />\n\t<lifes>3</lifes>\n</gen>\n");
}

TEST_F(SaveWriteTest, ObjectsRegisterInCreationOrderAndADestroyedOneDropsOut) {
    loadText(R"(,
        { "name": "A", "components": [ { "type": "ObjectSaveID", "objectID": 1, "objectType": "switchable" } ] },
        { "name": "B", "components": [ { "type": "ObjectSaveID", "objectID": 2, "objectType": "switchable" } ] },
        { "name": "C", "active": false,
          "components": [ { "type": "ObjectSaveID", "objectID": 3, "objectType": "switchable" } ] })");
    game.object("C").setActive(true);  // created now, so it joins last
    game.object("A").destroy();
    // Lets the destruction of A finish before the save.
    game.step(1);
    manager().Save();
    EXPECT_EQ(readBytes(saveFile()),
              "<gen>\n\t<instance id=\"2\" />\n\t<instance id=\"3\" />\n\t<lifes>3</lifes>\n</gen>\n");
    // Registering also gives the object a reference back to its manager.
    EXPECT_EQ(game.component<ObjectSaveID>("B").saveManager.get(), &manager());
}

TEST_F(SaveWriteTest, AWriteThatFailsHalfwayKeepsTheEarlierFileAndTheLevel) {
    load("game/save/DoorAndItem.json");
    const std::string earlier = "<gen>\n\t<lifes>2</lifes>\n</gen>\n";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the directory is listed. The text is 31 bytes.
    std::ofstream(saveFile(), std::ios::binary) << earlier;
    const std::vector<std::string> before = entriesOf(game.dataDirectory);

    // Files may grow to 64 bytes only: the new file's write fails partway (EFBIG, not the signal).
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, but could not undo a lowered hard limit.
    rlimit small = saved;
    small.rlim_cur = 64;
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
    // an error that Save can handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so nothing but the save runs under it; the checks
    // wait until it is lifted.
    manager().Save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit, so the small limit is never in force with the default signal
    // action.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(readBytes(saveFile()), earlier);
    EXPECT_EQ(entriesOf(game.dataDirectory), before);  // no temporary file left behind
    EXPECT_TRUE(game.log().contains("Save failed: " + saveFile().string() +
                                    " could not be written; the earlier save file is kept"));
    EXPECT_TRUE(game.engine().scenes().requests().empty());  // the player is still in the level
    EXPECT_FALSE(game.engine().prefs().has("HasSaveGame"));

    // The same manager saves again in the same level, which shows that a failed save does not
    // block the next one.
    manager().Save();
    EXPECT_EQ(readBytes(saveFile()), readBytes(sourceDir() / "tests/scenes/game/save/DoorAndItem.xml"));
}

TEST_F(SaveWriteTest, TheRecordKindIsContentByNameOrValue) {
    loadText(R"(,
        { "name": "ByName", "components": [ { "type": "ObjectSaveID", "objectType": "triggerEvent" } ] },
        { "name": "ByValue", "components": [ { "type": "ObjectSaveID", "objectType": 4 } ] },
        { "name": "Default", "components": [ { "type": "ObjectSaveID" } ] })");
    EXPECT_EQ(game.component<ObjectSaveID>("ByName").objectType, ObjectType::triggerEvent);
    EXPECT_EQ(game.component<ObjectSaveID>("ByValue").objectType, ObjectType::locks);
    EXPECT_EQ(game.component<ObjectSaveID>("Default").objectType, ObjectType::door);

    // "window" carries its own quotes and so enters the JSON as a string, while 6 and -1 enter as
    // numbers. Unknown names and values out of range are both rejected while the level loads.
    for (const char* bad : {R"("window")", "6", "-1"}) {
        EXPECT_THROW(game.loadText(std::string(R"({ "objects": [ { "name": "X", "components": [
                         { "type": "ObjectSaveID", "objectType": )") + bad + " } ] } ] }"),
                     ContentError)
            << bad;
    }
}

}  // namespace
}  // namespace lurk
