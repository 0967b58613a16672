#pragma once
// A headless engine with every game type registered, for tests: load a fixture scene, feed
// scripted input, step frames at a fixed frame time, and look at what the game did.

#include <filesystem>
#include <string>

#include "engine/core/engine.h"

namespace lurk {

class TestEngine {
public:
    // Preferences live in a fresh temporary data directory; content is the repository's.
    TestEngine();
    // With content (scenes/index.json, clips, sounds) read from `contentRoot`.
    explicit TestEngine(const std::filesystem::path& contentRoot);
    ~TestEngine();

    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.scene(); }
    Log& log() { return engine_.log(); }

    void loadText(const std::string& sceneJson, const std::string& label = "Fixture.json");
    void loadFixture(const std::string& fileInTestsScenes);
    void script(const std::string& lines);

    void step(int frames = 1) { engine_.run(frames, dt); }
    // Whether a sound of this clip has been played, by a source or at a point.
    bool played(const std::string& clip);
    void runFor(double seconds);

    // By path from a root; a plain name also finds the object anywhere below a root.
    SceneObject& object(const std::string& path);
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

    double dt = 0.02;
    const std::filesystem::path dataDirectory;

private:
    Engine engine_;
};

std::filesystem::path sourceDir();
// A file's bytes exactly; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& file);

}  // namespace lurk
