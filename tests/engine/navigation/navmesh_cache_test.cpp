/*
 * Checks that a baked navigation mesh is written to disk and read back by later engines instead of
 * being baked again. Each test loads the two-room scene into one or more engines that share the
 * fixture's data directory, then judges the outcome by two counts: the engine's bakes and the
 * files in the cache folder. Equal paths across the rooms show that a mesh read back matches the
 * baked one. The directory is wiped around each test, because both counts assume an empty cache at
 * the start.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "platform/navigation.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

// Engines sharing one data directory, as runs of the game on one machine do.
class NavigationCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's cache.
        data = fs::temp_directory_path() / ("lurk-navmesh-cache-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    // Every call makes a new engine whose bake count starts at zero, so what carries over between
    // engines is what lies on disk.
    std::unique_ptr<Engine> engine(const fs::path& dataDirectory) {
        EngineOptions options;
        options.contentRoot = sourceDir() / "content";
        options.dataDirectory = dataDirectory;
        options.readSceneIndex = false;
        return std::make_unique<Engine>(options);
    }
    std::unique_ptr<Engine> engine() { return engine(data); }

    // Every file in the cache folder.
    std::vector<fs::path> cacheFiles() {
        std::vector<fs::path> files;
        // directory_iterator throws on a missing folder, so a cache not yet created is reported as
        // an empty list.
        if (fs::is_directory(data / "navmesh-cache")) {
            for (const auto& entry : fs::directory_iterator(data / "navmesh-cache")) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    static nlohmann::json twoRooms() {
        std::ifstream in(sourceDir() / "tests/scenes/navigation/two_rooms.json");
        return nlohmann::json::parse(in);
    }

    // Callers compare these corners with exact float equality, so a mesh read back must yield the
    // same numbers, not merely close ones.
    static std::vector<vec3> pathAcross(Engine& e) { return e.navigation().calculatePath({-4, 0, 0}, {4, 0, 0}); }

    fs::path data;
};

TEST_F(NavigationCacheTest, ASecondLoadReadsTheMeshFromTheCacheInsteadOfBaking) {
    const std::string text = twoRooms().dump();
    auto first = engine();
    first->loadSceneText(text, "TwoRooms.json");
    EXPECT_EQ(first->navigation().bakeCount(), 1);
    ASSERT_EQ(cacheFiles().size(), 1u) << "one finished file, no temporary left over";
    EXPECT_EQ(cacheFiles()[0].extension(), ".bin");
    first->loadSceneText(text, "TwoRooms.json");
    EXPECT_EQ(first->navigation().bakeCount(), 1) << "reloading the same level bakes nothing";

    auto second = engine();
    second->loadSceneText(text, "TwoRooms.json");
    EXPECT_EQ(second->navigation().bakeCount(), 0);
    ASSERT_TRUE(second->navigation().hasMesh());
    EXPECT_EQ(pathAcross(*second), pathAcross(*first)) << "the very mesh that was baked";

    // The shared cache already holds this scene's mesh, so the bake shows this engine did not read
    // it, and the unchanged file count that it added nothing.
    auto noData = engine(fs::path());
    noData->loadSceneText(text, "TwoRooms.json");
    EXPECT_EQ(noData->navigation().bakeCount(), 1) << "no data directory, no cache";
    EXPECT_EQ(cacheFiles().size(), 1u);
}

TEST_F(NavigationCacheTest, AnyChangedInputBakesAnew) {
    engine()->loadSceneText(twoRooms().dump(), "TwoRooms.json");
    const struct {
        const char* what;
        std::function<void(nlohmann::json&)> change;
    } cases[] = {
        {"a wall moved", [](nlohmann::json& s) { s["objects"][0]["children"][1]["position"][2] = -1.9; }},
        {"a box resized", [](nlohmann::json& s) { s["objects"][0]["children"][0]["components"][0]["size"][0] = 11; }},
        {"a setting", [](nlohmann::json& s) { s["settings"]["navigation"]["agentRadius"] = 0.35; }},
    };
    // The unaltered scene left one file, so the cases expect 2, 3 and 4: a changed input adds a
    // file and the earlier ones stay.
    size_t files = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed anew for each case, so that every scene differs from the original by one change
        // only.
        nlohmann::json scene = twoRooms();
        c.change(scene);
        auto e = engine();
        e->loadSceneText(scene.dump(), "TwoRooms.json");
        EXPECT_EQ(e->navigation().bakeCount(), 1);
        EXPECT_EQ(cacheFiles().size(), ++files);
    }
}

TEST_F(NavigationCacheTest, ADamagedCacheFileIsIgnoredRebakedAndReplaced) {
    const struct {
        const char* damage;
        std::function<void(std::string&)> apply;
    } cases[] = {
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a byte of the mesh flipped", [](std::string& b) { b[b.size() - 40] ^= 0x5a; }},
        {"a byte of the header flipped", [](std::string& b) { b[5] ^= 0x01; }},
        {"emptied", [](std::string& b) { b.clear(); }},
        {"something else", [](std::string& b) { b = "{\"not\": \"a mesh\"}"; }},
    };
    const std::string text = twoRooms().dump();
    auto original = engine();
    original->loadSceneText(text, "TwoRooms.json");
    ASSERT_EQ(cacheFiles().size(), 1u);
    const fs::path file = cacheFiles()[0];
    const std::vector<vec3> baked = pathAcross(*original);
    // The cases damage the same file in turn, so each relies on the one before having ended with a
    // whole file. The byte flip counted from the end also needs at least 40 bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        c.apply(bytes);
        // The temporary stream closes at the end of this statement, so the damaged bytes are on
        // disk before the next engine looks for them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        auto e = engine();
        e->loadSceneText(text, "TwoRooms.json");
        EXPECT_EQ(e->navigation().bakeCount(), 1);
        EXPECT_EQ(pathAcross(*e), baked);
        EXPECT_EQ(e->log().lines().size(), 1u);
        EXPECT_NE(e->log().lines().at(0).find("; baking the mesh anew"), std::string::npos) << e->log().lines().at(0);

        auto after = engine();
        after->loadSceneText(text, "TwoRooms.json");
        EXPECT_EQ(after->navigation().bakeCount(), 0) << "the file was replaced by a whole one";
    }
}

}  // namespace
}  // namespace lurk
