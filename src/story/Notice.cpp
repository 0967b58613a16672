#include "story/Notice.h"

#include "platform/level_trace.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "story/LaterFrameWait.h"

namespace lurk {

void Notice::describe(Describe<Notice>& d) {
    d.field("text", &Notice::text)
        .field("showTime", &Notice::showTime)
        .field("sound", &Notice::sound)
        .method("Show", &Notice::Show);
}

void Notice::onDisable() {
    // Its wait ends with it; the line must not stay on screen for good (unless it goes too).
    if (showing_ && !(text && text->object().isDestroyPending())) hide();
}

void Notice::Show(const std::string& line) {
    traceLevel(*this, "notice: " + line);
    if (text) {
        text->text = line;
        text->object().setActive(true);  // first: the notice may sit on the text's own object
        showing_ = true;
    }
    if (sound) {
        if (auto* source = object().getComponent<AudioSource>()) {
            source->playOneShot(*sound);
        } else {
            // Flat: played where the listener stands.
            const Camera* camera = graphics().mainCamera();
            audio().playClipAtPoint(sound, camera ? camera->transform().position() : transform().position());
        }
    }
    stop("HideLater");
    if (showing_) start("HideLater", HideLater());
}

void Notice::hide() {
    showing_ = false;
    if (text) text->object().setActive(false);
}

Sequence Notice::HideLater() {
    co_await start(waitIntoLaterFrame(time(), showTime));
    hide();
}

}  // namespace lurk
