#pragma once
// Clips as content lists them ("clip:Name" or written inline), where their problems are told, and
// the checks of a clip against the object that plays it. Clip players and animators share these.

#include <string>

#include "engine/animation/clip_reader.h"
#include "platform/animation.h"

namespace lurk {

// Tells a problem at a place in a clip ("curves[0].path"; empty for the clip itself). The reader
// locates it at the field it is at; a clip read from a file names the file and the place in it.
// `file` is any text that locates the clip ahead of that place ("clips/DoorOpenA.json").
class ClipLocation {
public:
    explicit ClipLocation(std::string file = {}) : file_(std::move(file)) {}
    void error(ContentReader& r, const std::string& where, const std::string& message) const;

private:
    std::string file_;
};

// One clip of a list: "clip:Name" (the clip file, read through `assets`, whose problems come one
// a line, each naming the file) or a clip written inline with its name. False once `problems`
// has been told every fault.
bool readListedClip(const Json& j, Assets& assets, AnimationClip& out, ContentProblems& problems);

// "clips/Name.json" for a listed "clip:Name", "models/Model.glb" for a "model:Model#Animation";
// empty for a clip written inline or anything else.
std::string listedClipFile(const Json& j);

// Every curve's target and every event's operation, against the object that plays the clip.
void checkClipOn(SceneObject& object, const AnimationClip& clip, const ClipLocation& at, ContentReader& r);

}  // namespace lurk
