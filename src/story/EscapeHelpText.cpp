#include "story/EscapeHelpText.h"

#include "platform/input.h"
#include "player/InputNames.h"
#include "story/LaterFrameWait.h"

namespace lurk {

namespace {

void setShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

void EscapeHelpText::describe(Describe<EscapeHelpText>& d) {
    d.field("textHelp", &EscapeHelpText::textHelp)
        .field("startText", &EscapeHelpText::startText)
        .field("textObject", &EscapeHelpText::textObject)
        .field("waitTime", &EscapeHelpText::waitTime)
        .field("waitTimeOld", &EscapeHelpText::waitTimeOld);
}

void EscapeHelpText::onFirstFrame() {
    setShown(textHelp, true);
    setShown(startText, true);
    start(HideStartText());
}

void EscapeHelpText::onFrame() {
    if (!input().getButton(inputs::Help)) return;
    setShown(textObject, true);
    start(HideHelpText());  // one per held frame: the last one held hides it after the release
}

Sequence EscapeHelpText::HideStartText() {
    co_await start(waitIntoLaterFrame(time(), waitTimeOld));
    setShown(textHelp, false);
    setShown(startText, false);
}

Sequence EscapeHelpText::HideHelpText() {
    co_await start(waitIntoLaterFrame(time(), waitTime));
    // Sequences of earlier held frames end while the button is still down: the text stays.
    if (!input().getButton(inputs::Help)) setShown(textObject, false);
}

}  // namespace lurk
