/*
 * Sets up an engine for one test, with its own temporary data directory, and gives tests short
 * ways to load scenes, advance frames and find objects. The constructor makes the directory,
 * builds the engine on it and registers the game's types; a scene is loaded after that, and step
 * or runFor moves it on. The directory goes away with the TestEngine.
 */
#include "support/test_engine.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "register_game.h"

namespace lurk {

std::filesystem::path sourceDir() { return LURK_SOURCE_DIR; }

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {
std::filesystem::path freshDataDirectory() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart and the counter keeps engines within one run
    // apart: process 4321 gets lurk-test-4321-0, then lurk-test-4321-1. A leftover of the same
    // name is cleared first, so no old preferences are read.
    auto dir = std::filesystem::temp_directory_path() /
               ("lurk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

EngineOptions testOptions(const std::filesystem::path& data, const std::filesystem::path& content) {
    EngineOptions options;
    options.contentRoot = content;
    options.dataDirectory = data;
    return options;
}
}  // namespace

TestEngine::TestEngine() : TestEngine(sourceDir() / "content") {}

TestEngine::TestEngine(const std::filesystem::path& contentRoot)
    : dataDirectory(freshDataDirectory()), engine_(testOptions(dataDirectory, contentRoot)) {
    registerGameTypes(engine_.registry());
}

TestEngine::~TestEngine() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(dataDirectory, ignored);
}

void TestEngine::loadText(const std::string& sceneJson, const std::string& label) {
    engine_.loadSceneText(sceneJson, label);
}

void TestEngine::loadFixture(const std::string& fileInTestsScenes) {
    engine_.loadSceneFile(sourceDir() / "tests" / "scenes" / fileInTestsScenes);
}

void TestEngine::script(const std::string& lines) { engine_.input().setSource(ScriptedInput::parse(lines)); }

bool TestEngine::played(const std::string& clip) {
    for (const PlayedSound& sound : engine_.audio().played()) {
        if (sound.clip == clip) return true;
    }
    return false;
}

void TestEngine::runFor(double seconds) {
    // Rounded, because a quotient just under a whole number would lose a frame in the cast; 0.6 s
    // at a dt of 0.02 gives 30 frames.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    step(frames);
}

SceneObject& TestEngine::object(const std::string& path) {
    const size_t slash = path.find('/');
    for (SceneObject* root : scene().roots()) {
        // With no slash, substr(0, npos) is the whole name; "Player/Left" compares "Player" here
        // and looks up "Left" below that root.
        if (root->name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return *root;
        if (Transform* t = root->transform().find(path.substr(slash + 1))) return t->object();
    }
    // A plain name also finds an object that has been moved under another (an item in the hands).
    if (slash == std::string::npos) {
        for (SceneObject* root : scene().roots()) {
            std::vector<Transform*> open{&root->transform()};
            while (!open.empty()) {
                Transform* t = open.back();
                open.pop_back();
                // An object waiting to be destroyed is passed over, but its children are still
                // searched.
                if (t->object().name() == path && !t->object().isDestroyPending()) return t->object();
                open.insert(open.end(), t->children().begin(), t->children().end());
            }
        }
    }
    // Tests also count on this throw to show that an object is gone.
    throw std::runtime_error("no object " + path);
}

}  // namespace lurk
