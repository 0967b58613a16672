// Clips in scene content: named clip files and clips written inline, and the checks of a player's
// clips against its object once the whole tree exists.

#include "engine/animation/clip_content.h"

#include <sstream>

#include "engine/animation/curve_target.h"
#include "engine/model/model_name.h"
#include "platform/assets.h"
#include "platform/scene.h"

namespace lurk {

// With a file name set, the whole line is built here, from the file and the place inside it,
// because the reader's own field is where the clip is listed, not where its fault lies. Without
// one, ContentProblems adds `where` to the reader's current field.
void ClipLocation::error(ContentReader& r, const std::string& where, const std::string& message) const {
    if (!file_.empty()) {
        return r.error(contentProblemLine(file_, "", where, message));
    }
    ContentProblems(r).add(where, message);
}

// Anything but a string is handed to readClip as a clip written inline. A string must start with
// "clip:" or "model:", and `out` is written only when the clip was found.
bool readListedClip(const Json& j, Assets& assets, AnimationClip& out, ContentProblems& problems) {
    if (!j.is_string()) {
        return readClip(j, ClipSource::Scene, assets, out, problems);
    }
    const std::string text = j.get<std::string>();
    const AnimationClip* clip = nullptr;
    if (text.rfind("clip:", 0) == 0) {
        clip = assets.clip(text.substr(5));
    } else if (text.rfind("model:", 0) == 0) {
        clip = assets.modelClip(text.substr(6));
    } else {
        problems.expected("", "a clip (\"clip:Name\", \"model:Model#Animation\" or {\"name\": ..., \"length\": seconds, ...})",
                          j);
        return false;
    }
    if (clip) {
        out = *clip;
        return true;
    }
    // The assets' problem text can hold several lines, and each is told as a problem of its own.
    // The place stays empty because the lines already name their file.
    std::istringstream lines(assets.problem());
    for (std::string line; std::getline(lines, line);) {
        problems.add("", line);
    }
    return false;
}

// Gives checkClipOn's problems their file: "clip:DoorOpenA" becomes "clips/DoorOpenA.json". An
// empty result makes ClipLocation report at the reader's field instead, which is right for an
// inline clip.
std::string listedClipFile(const Json& j) {
    if (!j.is_string()) return {};
    const std::string& text = j.get_ref<const std::string&>();
    if (text.starts_with("model:")) return "models/" + modelFileOf(text.substr(6));
    if (text.starts_with("clip:")) return "clips/" + text.substr(5) + ".json";
    return {};
}

namespace {

// One component that has the operation and accepts the argument is enough, so a mismatch is only
// remembered while the remaining components are tried.
void checkEvent(SceneObject& object, const ClipEvent& event, const std::string& where, const ClipLocation& at,
                ContentReader& r) {
    const MethodInfo* takesOtherArg = nullptr;
    for (const auto& component : object.components()) {
        const MethodInfo* method = component->type() ? component->type()->method(event.call) : nullptr;
        if (!method) {
            continue;
        }
        // fitArg gets a copy, so the clip's event stays as it was read. An operation without an
        // argument accepts the event only if none was given.
        Arg arg = event.arg;
        const bool given = kindOf(arg) != ArgKind::None;
        if (method->argKind == ArgKind::None ? !given : Registry::fitArg(*method, arg)) {
            return;
        }
        takesOtherArg = method;
    }
    // The name was found but no component took the argument, so the fault is placed at ".arg"
    // rather than ".call".
    if (takesOtherArg) {
        const ArgKind wants = takesOtherArg->argKind;
        const ArgKind has = kindOf(event.arg);
        return at.error(r, where + ".arg",
                        event.call + " takes " + argKindName(wants) +
                            (has == ArgKind::None ? std::string(": give the event an \"arg\"")
                                                  : std::string(", not ") + argKindName(has)));
    }
    at.error(r, where + ".call",
             "no component on \"" + object.transform().path() + "\" has the operation \"" + event.call + "\"");
}

}  // namespace

// The targets found here are thrown away; ClipPlayer::start finds its own. Checking goes on after
// a fault, so one pass tells the problems of all curves and events.
void checkClipOn(SceneObject& object, const AnimationClip& clip, const ClipLocation& at, ContentReader& r) {
    for (size_t k = 0; k < clip.curves.size(); ++k) {
        CurveTarget target;
        std::string problem;
        if (!findCurveTarget(object, clip.curves[k], target, problem)) {
            at.error(r, "curves[" + std::to_string(k) + "].path", problem);
        }
    }
    for (size_t e = 0; e < clip.events.size(); ++e) {
        checkEvent(object, clip.events[e], "events[" + std::to_string(e) + "]", at, r);
    }
}

namespace {
// Reads one clip of a scene's list, telling its problems at the field the reader is at.
bool readOneClip(const Json& j, AnimationClip& out, ContentReader& r) {
    ContentProblems problems(r);
    return readListedClip(j, r.assets(), out, problems);
}
}  // namespace

// The result can be dropped because the problems have already been told to the reader.
void FieldCodec<AnimationClip>::read(const Json& j, AnimationClip& out, ContentReader& r) { readOneClip(j, out, r); }

void FieldCodec<ClipListField>::read(const Json& j, ClipListField& out, ContentReader& r) {
    if (!j.is_array()) {
        return r.expected("a list of clips", j);
    }
    ClipPlayer& player = *out.player;
    // The list gets its full size first, so clip i always matches entry i of the JSON, even when
    // an earlier entry could not be read.
    player.clips.assign(j.size(), AnimationClip{});
    for (size_t i = 0; i < j.size(); ++i) {
        r.pushName("[" + std::to_string(i) + "]");
        if (readOneClip(j[i], player.clips[i], r)) {
            // A clip with faults is not checked further: its curves are not all there.
            r.later([&player, &r, i, at = ClipLocation(listedClipFile(j[i]))] {
                // Runs after this read has returned, so it finds the clip by index and owns its
                // location, while the player and the reader are held by reference and must still
                // exist.
                checkClipOn(player.object(), player.clips[i], at, r);
            });
        }
        r.popName();
    }
}

}  // namespace lurk
