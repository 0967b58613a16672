/*
 * Checks a content directory and turns what it finds into a printed report and an exit status.
 * checkContent drives the work: the scenes named by the index, then scene files the index leaves
 * out, then settings.json, clips, sounds, animators and models. The helpers add their lines to one
 * shared Findings and carry on after a faulty file, so a single run can report faults from many
 * files. Problems decide the exit status; warnings are just printed.
 */
#include "app/check_command.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/usage.h"
#include "engine/ads/ads_settings.h"
#include "engine/core/content_problems.h"
#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/core/scene_file.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/layer_names.h"
#include "platform/assets.h"
#include "platform/content_error.h"
#include "platform/scenes.h"
#include "register_game.h"

namespace lurk {

namespace {

namespace fs = std::filesystem;

// Collects the report while the checks run, so printing waits until the end and the verdict
// follows from whether problems() is empty. Warnings are kept apart because they must not fail the
// check.
class Findings {
public:
    // A ContentError holds one problem a line.
    void problem(const std::string& text) {
        // Splitting here makes the final problem count a count of lines: a text of two lines adds
        // two entries, a trailing newline adds no blank one, and an empty text adds nothing.
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            problems_.push_back(line);
        }
    }
    void warning(const std::string& text) { warnings_.push_back(text); }
    const std::vector<std::string>& problems() const { return problems_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    std::vector<std::string> problems_;
    std::vector<std::string> warnings_;
};

// The folder's *.json files, in name order so the report reads the same every time.
std::vector<fs::path> jsonFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // A folder that is absent sets error, so the loop never starts and the list is empty: content
    // may lack a folder without that being a problem. Subfolders are not entered.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The folder's models (*.glb), in name order.
std::vector<fs::path> modelFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".glb") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The file's label first, once.
std::string located(const std::string& label, const std::string& problem) {
    // With the label "clips/a.json", the text "clips/a.json: bad key" stays as it is, while "bad
    // key" becomes "clips/a.json: bad key".
    return problem.starts_with(label) ? problem : label + ": " + problem;
}

// Faults a level still runs with, asked of every component of the read scene.
void checkComponents(const Scene& scene, const std::string& label, Findings& findings) {
    // An explicit stack walks the object tree, so a deep hierarchy costs no call depth. The last
    // transform pushed is taken first, so siblings are visited in reverse order.
    std::vector<const Transform*> open;
    for (const SceneObject* root : scene.roots()) open.push_back(&root->transform());
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (const auto& component : t->object().components()) {
            std::vector<std::string> problems;
            component->checkContent(problems);
            // These are recorded as problems, not warnings, so they fail the check. The
            // transform's path tells which object to look at.
            for (const std::string& p : problems) findings.problem(label + ": " + t->path() + ": " + p);
        }
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
}

// Read into a scene of an engine of its own, never joined: no hook of the game runs.
void checkScene(const fs::path& contentDirectory, const fs::path& file, int buildIndex, Findings& findings) {
    const std::string label = "scenes/" + file.filename().string();
    EngineOptions options;
    options.contentRoot = contentDirectory;
    options.readSceneIndex = false;
    // Declared before the scene, so it outlives the scene built on it. The game's types are
    // registered before the document is read, so its components can be made from them.
    Engine engine(options);
    registerGameTypes(engine.registry());
    try {
        Scene scene(engine, file.stem().string(), buildIndex);
        readSceneDocument(scene, readContentJson(file, label), label);
        engine.navigation().world().prepare(scene, label);
        engine.navigation().world().activate(scene);  // so components can ask where the mesh is
        checkComponents(scene, label, findings);
    } catch (const ContentError& e) {
        // This text goes in without the label being added; other exceptions may not name the file,
        // so located() puts the label in front where it is missing.
        findings.problem(e.what());
    } catch (const std::exception& e) {
        findings.problem(located(label, e.what()));
    }
}

// Each file of the folder, read by name as a scene would ask for it. Returns how many there are.
int checkAssets(const fs::path& contentDirectory, const std::string& folder,
                const std::function<bool(Assets&, const std::string&)>& read, Findings& findings) {
    Assets assets(contentDirectory);
    const std::vector<fs::path> files = jsonFilesIn(contentDirectory / folder);
    for (const fs::path& file : files) {
        const std::string label = folder + "/" + file.filename().string();
        try {
            // A reader can fail in two ways, by returning false with the reason left in
            // assets.problem() or by throwing. Both are recorded, and the loop goes on to the next
            // file.
            if (!read(assets, file.stem().string())) {
                findings.problem(located(label, assets.problem()));
            }
        } catch (const std::exception& e) {
            findings.problem(located(label, e.what()));
        }
    }
    // Files that failed are counted too, since the number tells how many were checked, not how
    // many passed.
    return static_cast<int>(files.size());
}

// settings.json, read by the readers the game starts with: the layer names and the adverts'.
void checkSettings(const fs::path& contentDirectory, Findings& findings) {
    const std::string label = "settings.json";
    const fs::path file = contentDirectory / label;
    nlohmann::json settings;
    std::string problem;
    switch (readJson(file, settings, problem)) {
        // The file is optional, so its absence adds no finding.
        case FileRead::Absent: return;
        case FileRead::Unreadable: findings.problem(label + ": " + problem); return;
        case FileRead::Read: break;
    }
    if (!settings.is_object()) {
        findings.problem(label + ": expected an object {\"layers\": {...}, \"ads\": {...}}, got " +
                         describeJson(settings));
        return;
    }
    // An unknown key, such as "layer" for "layers", gives a warning and leaves the exit status
    // alone; faults found by the two readers below are problems.
    ContentProblems unknown(label);
    unknown.onlyKeys(settings, "", {"layers", "ads"});
    for (const std::string& line : unknown.lines()) findings.warning(line + "; the game ignores it");
    LayerNames::read(contentDirectory, problem);
    if (!problem.empty()) findings.problem(problem);
    readAdsSettings(file, problem);
    if (!problem.empty()) findings.problem(problem);
}

std::string counted(size_t count, const std::string& thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

}  // namespace

fs::path parseCheckArguments(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        throw UsageError("check takes one content directory, got " + std::to_string(args.size()) + " arguments");
    }
    if (!args.empty() && args[0].starts_with("-")) {
        throw UsageError("unknown option " + args[0] + " for check");
    }
    return args.empty() ? fs::path("content") : fs::path(args[0]);
}

// A missing directory does not return early. The problem is recorded, the lists of files come out
// empty, and the run ends with "0 scenes, 0 clips, 0 sounds, 0 animators, 0 models checked: 1
// problem" and kExitError.
int checkContent(const fs::path& contentDirectory) {
    Findings findings;
    int scenes = 0;
    if (!fs::is_directory(contentDirectory)) {
        findings.problem(contentDirectory.string() + ": no such content directory");
    }

    const fs::path scenesFolder = contentDirectory / "scenes";
    Scenes index;
    // Stays false when the index could not be read; otherwise that one fault would also bring a
    // warning for scene files as unlisted.
    bool haveIndex = false;
    if (fs::is_directory(contentDirectory)) {
        try {
            index.readIndex(scenesFolder);
            haveIndex = true;
        } catch (const ContentError& e) {
            findings.problem(e.what());
        }
    }
    for (int i = 0; i < index.count(); ++i) {
        const std::string& name = index.nameAt(i);
        if (!fs::is_regular_file(index.fileOf(name))) {
            findings.problem("scenes/index.json: lists \"" + name + "\", but there is no scenes/" + name + ".json");
            // A listed scene without a file is a problem but is not counted as checked.
            continue;
        }
        // The position in the index is passed as the scene's build index; unlisted scenes get -1
        // below.
        checkScene(contentDirectory, index.fileOf(name), i, findings);
        ++scenes;
    }
    for (const fs::path& file : jsonFilesIn(scenesFolder)) {
        // Skips the index itself and the scenes the loop above has dealt with, so no scene is
        // checked twice.
        if (file.filename() == "index.json" || index.contains(file.stem().string())) {
            continue;
        }
        if (haveIndex) {
            findings.warning("scenes/" + file.filename().string() +
                             ": not listed in scenes/index.json, so the game cannot load it");
        }
        checkScene(contentDirectory, file, -1, findings);
        ++scenes;
    }
    if (fs::is_directory(contentDirectory)) checkSettings(contentDirectory, findings);
    const int clips = checkAssets(
        contentDirectory, "clips", [](Assets& a, const std::string& name) { return a.clip(name) != nullptr; }, findings);
    const int sounds = checkAssets(
        contentDirectory, "sounds", [](Assets& a, const std::string& name) { return a.sound(name) != nullptr; },
        findings);
    const int animators = checkAssets(
        contentDirectory, "animators",
        [](Assets& a, const std::string& name) { return a.animator(name) != nullptr; }, findings);

    int models = 0;
    {
        Assets assets(contentDirectory);
        for (const fs::path& file : modelFilesIn(contentDirectory / "models")) {
            if (!assets.model(file.stem().string())) findings.problem(assets.problem());
            ++models;
        }
    }

    for (const std::string& warning : findings.warnings()) {
        std::cerr << "warning: " << warning << '\n';
    }
    for (const std::string& problem : findings.problems()) {
        std::cerr << problem << '\n';
    }
    const std::string checked = counted(static_cast<size_t>(scenes), "scene") + ", " +
                                counted(static_cast<size_t>(clips), "clip") + ", " +
                                counted(static_cast<size_t>(sounds), "sound") + ", " +
                                counted(static_cast<size_t>(animators), "animator") + ", " +
                                counted(static_cast<size_t>(models), "model") + " checked";
    if (!findings.problems().empty()) {
        std::cerr << checked << ": " << counted(findings.problems().size(), "problem") << '\n';
        return kExitError;
    }
    std::cout << checked << ": OK\n";
    return kExitOk;
}

}  // namespace lurk
