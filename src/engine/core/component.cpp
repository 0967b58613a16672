/*
 * Connects a component to the engine's services and runs its sequences. Services are reached
 * through the object's scene and that scene's engine, so the component must belong to an object
 * before they are used. A started sequence gets a shared control that is kept in sequences_ and
 * given to the scheduler, and stopping works through that list. Enabling and destruction are
 * passed to the scene by way of EngineSide.
 */
#include "platform/component.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/engine_side.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace lurk {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the call, so code reached from applyEnabled sees the new value.
    enabled_ = enabled;
    EngineSide::applyEnabled(scene(), *this);
}

void Component::destroy() { EngineSide::requestDestroy(scene(), *this); }

Time& Component::time() const { return scene().engine().time(); }
Physics& Component::physics() const { return scene().engine().physics(); }
Navigation& Component::navigation() const { return scene().engine().navigation(); }
Input& Component::input() const { return scene().engine().input(); }
Prefs& Component::prefs() const { return scene().engine().prefs(); }
Scenes& Component::scenes() const { return scene().engine().scenes(); }
Random& Component::random() const { return scene().engine().random(); }
Log& Component::log() const { return scene().engine().log(); }
Ads& Component::ads() const { return scene().engine().ads(); }
Audio& Component::audio() const { return scene().engine().audio(); }
App& Component::app() const { return scene().engine().app(); }
Assets& Component::assets() const { return scene().engine().assets(); }
Gui& Component::gui() const { return scene().engine().gui(); }
Graphics& Component::graphics() const { return scene().engine().graphics(); }

SequenceHandle Component::start(Sequence sequence) { return start(std::string(), std::move(sequence)); }

SequenceHandle Component::start(const std::string& name, Sequence sequence) {
    // The Sequence gives up its coroutine frame here, and from now on the control has to destroy
    // it.
    Sequence::Handle handle = sequence.release();
    if (!handle) return {};
    auto control = std::make_shared<SequenceControl>();
    control->handle = handle;
    control->owner = this;
    control->name = name;
    control->scheduler = &scene().engine().sequences();
    // A plain pointer, which does not keep the control alive; the list and the returned handle
    // hold shares.
    handle.promise().control = control.get();
    if (!object_->activeInHierarchy() || destroyPending_) {
        log().write("Sequence " + (name.empty() ? std::string("(unnamed)") : name) + " not started: " +
                    object_->transform().path() + " is not active");
        // The frame exists although the sequence has not run, so a refused start must destroy it
        // or it leaks.
        control->destroyFrame();
        return {};
    }
    // Finished controls are cleared out at the next start, not when they end, which is why
    // runningSequenceCount has to test isOver.
    std::erase_if(sequences_, [](const auto& c) { return c->isOver(); });
    // Listed before it runs, so a stop called from the sequence's own body can find it.
    sequences_.push_back(control);
    control->scheduler->run(control);
    return SequenceHandle(control);
}

void Component::stop(const std::string& name) {
    // Copied: a stopped sequence on the stack may start others while we walk.
    auto sequences = sequences_;
    for (const auto& c : sequences) {
        // Names need not be unique: all that match are stopped, and an empty name matches the
        // unnamed ones.
        if (c->name == name) c->stop();
    }
}

void Component::stopAll() {
    // The list is taken away first, so a sequence started while others stop joins an empty list
    // and is left running.
    auto sequences = std::move(sequences_);
    sequences_.clear();
    for (const auto& c : sequences) c->stop();
}

size_t Component::runningSequenceCount() const {
    return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](const auto& c) { return !c->isOver(); }));
}

}  // namespace lurk
