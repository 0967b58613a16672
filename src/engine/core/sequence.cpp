/*
 * Suspends and resumes coroutines as their waits come due. A time or frame wait notes its
 * condition on the SequenceControl and joins waiting_, which resumeDue checks on each call. A wait
 * on a child joins no list: when the child finishes or is stopped, it puts its parent on ready_,
 * which is drained in the same pass. A frame is destroyed only while its coroutine is not running.
 */
#include "platform/sequence.h"

#include <exception>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/time.h"

namespace lurk {


// The frame must survive this call, since the coroutine is still suspending inside it; run
// destroys it once resume returns. The parent is held weakly, so one that is already gone is
// skipped.
void Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    SequenceControl& control = *h.promise().control;
    control.finished = true;
    if (auto parent = control.parent.lock()) control.scheduler->resumeSoon(parent);
}

// Rethrowing the current exception lets the handlers recover its text. Nothing escapes from here,
// so a failed sequence still reaches its final suspend and wakes its parent as a normal end would.
void Sequence::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (control && control->owner) {
        control->owner->log().write("Sequence " + control->name + " on " + control->owner->object().transform().path() +
                                    " failed: " + what);
    }
}

void SequenceControl::stop() {
    if (isOver()) return;
    stopped = true;
    if (auto p = parent.lock()) scheduler->resumeSoon(p);
    // A sequence that stops itself is still executing in its frame, so run destroys that frame
    // after resume returns.
    if (!running) destroyFrame();
}

void SequenceControl::destroyFrame() {
    if (handle) {
        Sequence::Handle h = handle;
        // Cleared before destroy, because destructors of the coroutine's locals may call back in
        // here and must not destroy the frame twice.
        handle = nullptr;
        h.destroy();
    }
}

const std::string& SequenceHandle::name() const {
    static const std::string none;
    return control_ ? control_->name : none;
}

bool SequenceHandle::await_suspend(Sequence::Handle waiting) {
    SequenceControl& parent = *waiting.promise().control;
    // Returning true keeps a stopped parent suspended, so control goes back to run, which destroys
    // its frame. Returning false below lets the parent continue at once when the child is already
    // over.
    if (parent.stopped) {
        return true;
    }
    if (isOver()) {
        return false;
    }
    parent.wait = SequenceControl::Wait::Child;
    control_->parent = parent.weak_from_this();
    // No entry in the waiting list: the child's end puts the parent on the ready list.
    return true;
}

void SecondsWait::await_suspend(Sequence::Handle h) const {
    SequenceControl& control = *h.promise().control;
    const Time& time = control.scheduler->time();
    control.wait = real ? SequenceControl::Wait::RealUntil : SequenceControl::Wait::ScaledUntil;
    // The deadline is absolute: a wait of 2 seconds begun at 12.5 is due at 14.5 on the chosen
    // clock.
    control.until = (real ? time.preciseRealTime() : time.preciseSinceStart()) + seconds;
    control.scheduler->waitFor(control);
}

void NextFrameWait::await_suspend(Sequence::Handle h) const {
    SequenceControl& control = *h.promise().control;
    control.wait = SequenceControl::Wait::NextFrame;
    // A wait begun in frame 10 is due from frame 11 on, never within the same frame.
    control.frame = control.scheduler->time().frameCount();
    control.scheduler->waitFor(control);
}

SequenceScheduler::~SequenceScheduler() = default;

void SequenceScheduler::waitFor(SequenceControl& control) {
    if (control.stopped) return;  // stopped while running: its frame goes when it returns
    waiting_.push_back(control.shared_from_this());
}

void SequenceScheduler::resumeSoon(const std::shared_ptr<SequenceControl>& control) { ready_.push_back(control); }

bool SequenceScheduler::isDue(const SequenceControl& control) const {
    switch (control.wait) {
        case SequenceControl::Wait::ScaledUntil: return timeReached(time_.preciseSinceStart(), control.until);
        case SequenceControl::Wait::RealUntil: return timeReached(time_.preciseRealTime(), control.until);
        case SequenceControl::Wait::NextFrame: return time_.frameCount() > control.frame;
        case SequenceControl::Wait::None:
        case SequenceControl::Wait::Child: return false;
    }
    return false;
}

void SequenceScheduler::run(const std::shared_ptr<SequenceControl>& control) {
    if (!control->handle || control->isOver()) return;
    control->wait = SequenceControl::Wait::None;
    control->running = true;
    control->handle.resume();
    control->running = false;
    if (control->isOver()) control->destroyFrame();
}

void SequenceScheduler::resumeDue() {
    // The list is moved out first, so waits begun by the sequences resumed below land in a new
    // waiting_ and are not visited until the next call.
    std::vector<std::shared_ptr<SequenceControl>> current = std::move(waiting_);
    waiting_.clear();
    for (auto& control : current) {
        if (control->isOver()) continue;
        if (isDue(*control)) {
            run(control);
        } else {
            waiting_.push_back(std::move(control));
        }
    }
    // Parents whose child ended resume in the same pass.
    while (!ready_.empty()) {
        std::vector<std::shared_ptr<SequenceControl>> ready = std::move(ready_);
        ready_.clear();
        for (auto& control : ready) {
            // run resets wait to None, so a parent queued twice is not resumed again for the same
            // wait. The outer loop repeats because a parent that ends here queues its own parent.
            if (control->wait == SequenceControl::Wait::Child) run(control);
        }
    }
}

}  // namespace lurk
