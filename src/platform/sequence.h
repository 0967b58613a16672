#pragma once
// Timed sequences: C++20 coroutines started by a component.
//
//   Sequence GameControll::WaitRestart() {
//       co_await seconds(3);       // scaled game time: stands still at time scale 0
//       Respawn();
//   }
//   start(WaitRestart());          // runs at once up to its first wait
//
// Waits: seconds(t), realSeconds(t), nextFrame(), and `co_await start(Child())` for a child
// sequence. The engine destroys a component's sequences when its object is switched off or it is
// destroyed, so a resumed sequence always finds its component alive.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lurk {

class Component;
class SequenceScheduler;
class Time;
struct SequenceControl;

class Sequence {
public:
    struct promise_type {
        SequenceControl* control = nullptr;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sequence& operator=(Sequence&&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();  // never started
    }
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// The engine's record of one started sequence; it outlives the coroutine frame.
struct SequenceControl : std::enable_shared_from_this<SequenceControl> {
    enum class Wait : uint8_t { None, ScaledUntil, RealUntil, NextFrame, Child };

    Sequence::Handle handle;
    Component* owner = nullptr;
    SequenceScheduler* scheduler = nullptr;
    std::string name;
    Wait wait = Wait::None;
    double until = 0.0;
    uint64_t frame = 0;
    std::weak_ptr<SequenceControl> parent;  // waiting for this one to end
    bool running = false;
    bool finished = false;
    bool stopped = false;

    bool isOver() const { return finished || stopped; }
    // Ends the sequence; its frame goes now, or as soon as it stops running if it is on the stack.
    void stop();
    void destroyFrame();
};

// What start() returns: whether the sequence is over, and an awaitable that waits for it.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceControl> control) : control_(std::move(control)) {}
    bool isOver() const { return !control_ || control_->isOver(); }
    const std::string& name() const;

    // A waiter that was itself stopped while running stays suspended (its frame then goes)
    // rather than running on past a child that is already over or could not start.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Sequence::Handle waiting);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<SequenceControl> control_;
};

struct SecondsWait {
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline SecondsWait seconds(double t) { return {t, false}; }
inline SecondsWait realSeconds(double t) { return {t, true}; }
inline NextFrameWait nextFrame() { return {}; }

// Resumes sequences whose wait is over, once per frame.
class SequenceScheduler {
public:
    explicit SequenceScheduler(const Time& time) : time_(time) {}
    ~SequenceScheduler();

    void resumeDue();
    // Runs a sequence until it next waits; destroys its frame if it ended.
    void run(const std::shared_ptr<SequenceControl>& control);
    void waitFor(SequenceControl& control);
    void resumeSoon(const std::shared_ptr<SequenceControl>& control);  // a child ended
    const Time& time() const { return time_; }
    size_t waitingCount() const { return waiting_.size(); }

private:
    bool isDue(const SequenceControl& control) const;

    const Time& time_;
    std::vector<std::shared_ptr<SequenceControl>> waiting_;
    std::vector<std::shared_ptr<SequenceControl>> ready_;
};

}  // namespace lurk
