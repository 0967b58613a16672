/*
 * Turns an entry into a trigger volume into optional effects: a sound, a subtitle, a message, an
 * animation, a spawned object and another object switched on or off. Creation prepares the
 * subtitle's style and the spawn point. An entry must pass a count and a tag test, or the object
 * is destroyed instead. The subtitle spans frames through gotext: the entry raises it, onGui draws
 * while it is up, and textCount lowers it.
 */
#include "story/TriggerBox2.h"

#include "platform/animation.h"
#include "platform/level_trace.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "story/story_content.h"

namespace lurk {

namespace {
constexpr float kCrossFadeSeconds = 0.3f;
}  // namespace

void TriggerBox2::describe(Describe<TriggerBox2>& d) {
    d.field("animationTarget", &TriggerBox2::animationTarget)
        .field("audioVolume", &TriggerBox2::audioVolume)
        .field("isEnabled", &TriggerBox2::isEnabled)
        .field("gotext", &TriggerBox2::gotext)
        .field("messageTarget", &TriggerBox2::messageTarget)
        .field("playAnimation", &TriggerBox2::playAnimation)
        .field("playAudio", &TriggerBox2::playAudio)
        .field("sendMessage", &TriggerBox2::sendMessage)
        .field("showText", &TriggerBox2::showText)
        .field("spawnGameobject", &TriggerBox2::spawnGameobject)
        .property("spawnPosition", &TriggerBox2::setSpawnPosition)
        .field("targetgameObject", &TriggerBox2::targetgameObject)
        .field("textColor", &TriggerBox2::textColor)
        .field("textFont", &TriggerBox2::textFont)
        .field("textFontStyle", &TriggerBox2::textFontStyle)
        .field("textSize", &TriggerBox2::textSize)
        .field("textTime", &TriggerBox2::textTime)
        .field("triggerByTag1", &TriggerBox2::triggerByTag1)
        .field("triggerByTag2", &TriggerBox2::triggerByTag2)
        .field("triggerCount", &TriggerBox2::triggerCount)
        .field("triggerboxColor", &TriggerBox2::triggerboxColor)
        .field("onetime", &TriggerBox2::onetime);
}

void TriggerBox2::onCreate() {
    // The text fields are copied into the style once, so changing textSize or textColor alone
    // later does not alter the subtitle.
    style = GuiStyle{};
    style.alignment = TextAnchor::MiddleCenter;
    style.fontSize = textSize;
    style.normal.textColor = textColor;
    style.fontStyle = textFontStyle;
    style.font = textFont;
    // The fallback adds kForward unrotated, so it ignores which way the object faces.
    if (!spawnPositionGiven_) spawnPosition = transform().position() + kForward;
    logContentProblems(*this);
}

void TriggerBox2::setSpawnPosition(const vec3& position) {
    spawnPosition = position;
    // The flag, not the value, marks a position as given: an explicit 0, 0, 0 stays the origin
    // instead of taking the fallback.
    spawnPositionGiven_ = true;
}

// With triggerCount 2, the first two entries lower it to 1 and 0 and go on to the tag test; the
// third makes it -1 and removes the object. A count of 0 removes it at the first entry, with no
// effect run.
void TriggerBox2::onTriggerEnter(Collider& other) {
    // Every entry counts, whatever its tag.
    if (--triggerCount < 0) {
        object().destroy();
        return;
    }
    const std::string& tag = other.object().tag();
    if (tag != triggerByTag1 && tag != triggerByTag2) {
        object().destroy();
        return;
    }
    if (playAudio) {
        if (auto* source = object().getComponent<AudioSource>()) source->playOneShot(*playAudio, audioVolume);
    }
    if (showText != kNoSubtitle) {
        gotext = true;
        subtitleTraced_ = false;
        start("textCount", textCount());
    }
    if (!sendMessage.empty() && messageTarget) messageTarget->sendMessage(sendMessage);
    if (!playAnimation.empty() && animationTarget) {
        if (auto* clips = animationTarget->getComponent<ClipPlayer>()) clips->crossFade(playAnimation, kCrossFadeSeconds);
    }
    if (spawnGameobject) scene().instantiate(*spawnGameobject, spawnPosition, quat(1.0f, 0.0f, 0.0f, 0.0f));
    // isEnabled is the state handed to the target, not a switch for this trigger: false turns the
    // target off.
    if (targetgameObject) targetgameObject->setActive(isEnabled);
}

void TriggerBox2::onGui() {
    if (!gotext) return;
    gui().label(subtitleRect(gui().screenWidth(), gui().screenHeight()), showText, style);
    if (!subtitleTraced_) {
        subtitleTraced_ = true;  // the trace tells what was drawn, once a firing
        traceLevel(*this, "subtitle: " + showText);
    }
}

GuiRect TriggerBox2::subtitleRect(float screenWidth, float screenHeight) {
    // Halving in whole numbers keeps the left edge on a whole pixel: a 1281 by 720 screen gives
    // 640 - 100 = 540, and a top edge of 620.
    const int left = static_cast<int>(screenWidth) / 2 - 100;
    return GuiRect{static_cast<float>(left), screenHeight - 100.0f, 200.0f, 100.0f};
}

void TriggerBox2::checkContent(std::vector<std::string>& problems) const {
    requireTriggerVolume(*this, "TriggerBox2", problems);
    // onTriggerEnter passes over a missing AudioSource or ClipPlayer in silence, so these checks
    // put the reason into words.
    if (playAudio && !object().getComponent<AudioSource>()) {
        problems.push_back("TriggerBox2.playAudio: set, but its object has no AudioSource to play it on");
    }
    if (!playAnimation.empty() && animationTarget && !animationTarget->getComponent<ClipPlayer>()) {
        problems.push_back("TriggerBox2.animationTarget: has no ClipPlayer to play \"" + playAnimation + "\"");
    }
    if (const std::string problem = fontNameProblem(textFont); !problem.empty()) {
        problems.push_back("TriggerBox2.textFont: " + problem);
    }
}

Sequence TriggerBox2::textCount() {
    // An entry fires in a physics tick, before the frame's GUI pass; a wait that ends in the same
    // frame (textTime 0) would hide the subtitle before it is ever drawn.
    const uint64_t firedInFrame = time().frameCount();
    co_await seconds(textTime);
    if (time().frameCount() == firedInFrame) co_await nextFrame();
    gotext = false;
}

}  // namespace lurk
