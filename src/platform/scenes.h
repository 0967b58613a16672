#pragma once
// Scene loading. Scenes are named in content/scenes/index.json, whose order fixes their build
// indices; a name that is not in the list is an error, never a file path. A load asked for
// during a frame takes effect at the end of that frame. A background load reads and parses the
// file on a worker thread while the old scene runs on, and builds it over the next frames.
// A load asked for while another is in progress waits until that one has switched or failed.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lurk {

// A load in progress. Progress runs from 0 to 0.9 while the scene is read and built, and stays at
// 0.9 until activation is allowed; at activation it becomes 1 and the load is done.
class SceneLoad {
public:
    explicit SceneLoad(std::string name, bool inBackground = true)
        : name_(std::move(name)), inBackground_(inBackground) {}
    const std::string& sceneName() const { return name_; }
    // False for a plain load: it is built and switched to within one frame's end.
    bool inBackground() const { return inBackground_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowActivation = true;

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    void setProgress(float p) { progress_ = p; }
    void finish(bool ok) {
        done_ = true;
        failed_ = !ok;
        if (ok) progress_ = 1.0f;
    }

    std::string name_;
    bool inBackground_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

class Scenes {
public:
    // Reads the scene list; an unreadable list is a ContentError naming the file.
    void readIndex(const std::filesystem::path& scenesFolder);
    void setIndex(std::vector<std::string> names) { names_ = std::move(names); }

    // At the end of this frame. An unknown name or index logs an error and loads nothing.
    void load(const std::string& name);
    void load(int buildIndex);
    // Progress is read once a frame; the switch waits for allowActivation.
    std::shared_ptr<SceneLoad> loadInBackground(const std::string& name);

    const std::string& activeName() const { return activeName_; }
    int activeIndex() const { return indexOf(activeName_); }
    int count() const { return static_cast<int>(names_.size()); }
    const std::string& nameAt(int buildIndex) const { return names_.at(static_cast<size_t>(buildIndex)); }
    int indexOf(const std::string& name) const;  // -1 when not listed
    bool contains(const std::string& name) const { return indexOf(name) >= 0; }
    std::filesystem::path fileOf(const std::string& name) const { return folder_ / (name + ".json"); }
    // Every load asked for this run, in order (names; "#7" for an unknown index).
    const std::vector<std::string>& requests() const { return requests_; }

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    std::shared_ptr<SceneLoad> takePending() { return std::move(pending_); }
    void setActive(const std::string& name) { activeName_ = name; }
    // A load that failed to start: the message for the log.
    std::string takeRefusal() { return std::move(refusal_); }

    std::shared_ptr<SceneLoad> request(const std::string& name, bool inBackground);

    std::filesystem::path folder_;
    std::vector<std::string> names_;
    std::string activeName_;
    std::shared_ptr<SceneLoad> pending_;
    std::vector<std::string> requests_;
    std::string refusal_;
};

}  // namespace lurk
