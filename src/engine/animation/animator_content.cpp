// Animator controllers in scene content: "animator:Name" files and controllers written inline, and
// the checks of a controller against the animator's object once the whole tree exists.

#include <sstream>

#include "engine/animation/animator_reader.h"
#include "engine/animation/clip_content.h"
#include "platform/animator.h"
#include "platform/assets.h"
#include "platform/scene.h"

namespace lurk {

namespace {

// `file` is "animators/Name.json" for a controller file, empty for one written inline.
void checkController(Animator& animator, const std::string& file, ContentReader& r) {
    // Both lookups go through the animator's own object, so every path in the controller is
    // relative to it. An empty ikHead means none was written and is not looked up.
    const AnimatorController& controller = animator.controller();
    SceneObject& object = animator.object();
    if (!controller.ikHead.empty() && !object.transform().find(controller.ikHead)) {
        ClipLocation(file).error(r, "ikHead",
                                 "no object \"" + controller.ikHead + "\" below \"" + object.transform().path() + "\"");
    }
    for (size_t i = 0; i < controller.clips.size(); ++i) {
        const std::string place = "clips[" + std::to_string(i) + "]";
        const std::string& clipFile = controller.clipFiles[i];
        // A fault found through a controller file is told against that file, so the clip's place
        // is folded into the location, as in "animators/Guard.json: clips[2]: clips/Walk.json".
        // For an inline controller the place is pushed on the reader instead.
        if (!file.empty()) {
            checkClipOn(object, controller.clips[i],
                        ClipLocation(file + ": " + place + (clipFile.empty() ? "" : ": " + clipFile)), r);
            continue;
        }
        r.pushName(place);
        checkClipOn(object, controller.clips[i], ClipLocation(clipFile), r);
        r.popName();
    }
}

}  // namespace

void FieldCodec<AnimatorControllerField>::read(const Json& j, AnimatorControllerField& out, ContentReader& r) {
    AnimatorController controller;
    std::string file;
    if (j.is_string() && j.get<std::string>().rfind("animator:", 0) == 0) {
        const std::string name = j.get<std::string>().substr(9);
        const AnimatorController* named = r.assets().animator(name);
        if (!named) {
            // The problem text can run over several lines, and each becomes an error of its own.
            // Returning here leaves the animator's controller as it was and queues no check.
            std::istringstream lines(r.assets().problem());
            for (std::string line; std::getline(lines, line);) {
                r.error(line);
            }
            return;
        }
        // Copied, because the local controller is moved into the animator below while the named
        // one stays with the assets.
        controller = *named;
        file = "animators/" + name + ".json";
    } else if (j.is_object()) {
        ContentProblems problems(r);
        if (!readAnimatorController(j, r.assets(), controller, problems)) {
            return;
        }
    } else {
        return r.expected("an animator controller (\"animator:Name\" or {\"layers\": [...], ...})", j);
    }
    Animator& animator = *out.animator;
    animator.setController(std::move(controller));
    // Queued after setController, since the check reads the controller back from the animator.
    // `file` is a local and so captured by value; the animator and the reader are captured by
    // reference and must outlive the queued call.
    r.later([&animator, &r, file] { checkController(animator, file, r); });
}

}  // namespace lurk
