// Clips in scene content: named clip files and clips written inline, and the checks of a player's
// clips against its object once the whole tree exists.

#include <sstream>

#include "engine/animation/clip_reader.h"
#include "engine/animation/curve_target.h"
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/scene.h"

namespace lurk {

namespace {

// Reports a problem at a place in a clip ("curves[0].path"; empty for the clip itself). The reader
// locates it at the scene field; a clip file's problem then names the file and the place in it.
class ClipLocation {
public:
    explicit ClipLocation(std::string file = {}) : file_(std::move(file)) {}
    void error(ContentReader& r, const std::string& where, const std::string& message) const {
        if (!file_.empty()) {
            return r.error(file_ + ": " + where + ": " + message);
        }
        if (where.empty()) {
            return r.error(message);
        }
        r.pushName(where);
        r.error(message);
        r.popName();
    }

private:
    std::string file_;
};

// Reads one clip; false when it has faults, which are reported.
bool readOneClip(const Json& j, AnimationClip& out, ContentReader& r) {
    if (!j.is_string()) {
        return readClip(j, ClipSource::Scene, out, [&r](const std::string& where, const std::string& message) {
            ClipLocation().error(r, where, message);
        });
    }
    const std::string text = j.get<std::string>();
    if (text.rfind("clip:", 0) != 0) {
        r.expected("a clip (\"clip:Name\" or {\"name\": ..., \"length\": seconds, ...})", j);
        return false;
    }
    if (const AnimationClip* clip = r.assets().clip(text.substr(5))) {
        out = *clip;
        return true;
    }
    std::istringstream lines(r.assets().problem());
    for (std::string line; std::getline(lines, line);) {
        r.error(line);
    }
    return false;
}

std::string fileOf(const Json& j) {
    return j.is_string() ? "clips/" + j.get<std::string>().substr(5) + ".json" : std::string();
}

void checkEvent(SceneObject& object, const ClipEvent& event, const std::string& where, const ClipLocation& at,
                ContentReader& r) {
    const MethodInfo* takesOtherArg = nullptr;
    for (const auto& component : object.components()) {
        const MethodInfo* method = component->type() ? component->type()->method(event.call) : nullptr;
        if (!method) {
            continue;
        }
        Arg arg = event.arg;
        const bool given = kindOf(arg) != ArgKind::None;
        if (method->argKind == ArgKind::None ? !given : Registry::fitArg(*method, arg)) {
            return;
        }
        takesOtherArg = method;
    }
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

// Every curve's target and every event's operation, against the player's object.
void checkClip(ClipPlayer& player, const AnimationClip& clip, const ClipLocation& at, ContentReader& r) {
    for (size_t k = 0; k < clip.curves.size(); ++k) {
        CurveTarget target;
        std::string problem;
        if (!findCurveTarget(player.object(), clip.curves[k], target, problem)) {
            at.error(r, "curves[" + std::to_string(k) + "].path", problem);
        }
    }
    for (size_t e = 0; e < clip.events.size(); ++e) {
        checkEvent(player.object(), clip.events[e], "events[" + std::to_string(e) + "]", at, r);
    }
}

}  // namespace

void FieldCodec<AnimationClip>::read(const Json& j, AnimationClip& out, ContentReader& r) { readOneClip(j, out, r); }

void FieldCodec<ClipListField>::read(const Json& j, ClipListField& out, ContentReader& r) {
    if (!j.is_array()) {
        return r.expected("a list of clips", j);
    }
    ClipPlayer& player = *out.player;
    player.clips.assign(j.size(), AnimationClip{});
    for (size_t i = 0; i < j.size(); ++i) {
        r.pushName("[" + std::to_string(i) + "]");
        if (readOneClip(j[i], player.clips[i], r)) {
            // A clip with faults is not checked further: its curves are not all there.
            r.later([&player, &r, i, at = ClipLocation(fileOf(j[i]))] { checkClip(player, player.clips[i], at, r); });
        }
        r.popName();
    }
}

}  // namespace lurk
