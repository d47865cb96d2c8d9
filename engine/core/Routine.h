#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Coroutine.h"

namespace drev {

class Behaviour;

// A routine: a coroutine started by a behaviour with StartCoroutine. Its first part runs inside the call that
// starts it; each co_await on one of the waits below hands control back to the engine until the wait is
// over. It ends when it returns, or when its behaviour's object is deactivated or destroyed.
class Routine {
public:
    struct promise_type {
        std::uint32_t slot = UINT32_MAX;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Identifies a started routine, for StopCoroutine. Stale handles are ignored.
struct RoutineId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t gen = 0;
    explicit operator bool() const { return slot != UINT32_MAX; }
};

// The waits. Each suspends the routine and registers it with the engine's routine scheduler. The timed ones
// have constructors, so that `WaitForSeconds(2)` reads the same on every compiler (clang before 16 makes no
// aggregate from parentheses).
struct WaitForSeconds {  // seconds of game time: stops while the time scale is 0
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {  // seconds of unscaled frame time
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {  // resumes in the next frame's routine step
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {  // checked once a frame, from the next frame on
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Keeps every started routine and resumes those due. Time waits sit in deadline queues, so a frame touches
// only the routines that are due.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineId Start(Behaviour& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(Behaviour& owner);

    // The routine step of a frame: one-frame waits, finished game-time waits, finished real-time waits,
    // then conditions, each only when registered in an earlier frame.
    void RunDue(double gameTime, double realTime);
    // Waits registered from now on belong to `frame`.
    void BeginFrame(std::uint64_t frame) { frame_ = frame; }

    void WaitSeconds(std::uint32_t slot, double dueGameTime);
    void WaitRealtime(std::uint32_t slot, double dueRealTime);
    void WaitFrame(std::uint32_t slot);
    void WaitCondition(std::uint32_t slot, std::function<bool()> condition);

    std::size_t Running() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        Routine::Handle h;
        Behaviour* owner = nullptr;
        std::uint32_t gen = 0;
        bool running = false;
        bool stopRequested = false;
    };
    struct Timed {
        double due;
        std::uint64_t seq;
        std::uint32_t slot, gen;
        std::uint64_t frame;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct Pending {
        std::uint32_t slot, gen;
        std::uint64_t frame;
    };
    struct Conditional {
        std::uint32_t slot, gen;
        std::uint64_t frame;
        std::function<bool()> condition;
    };

    void resume(std::uint32_t slot, std::uint32_t gen);
    void finish(std::uint32_t slot);
    bool valid(std::uint32_t slot, std::uint32_t gen) const {
        return slot < slots_.size() && slots_[slot].gen == gen && slots_[slot].h && !slots_[slot].stopRequested;
    }
    void pushTimed(std::vector<Timed>& heap, std::uint32_t slot, double due);
    void runHeap(std::vector<Timed>& heap, double now);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Timed> gameHeap_, realHeap_;
    std::vector<Pending> frameWaits_;
    std::vector<Conditional> conditions_;
    std::vector<Timed> dueScratch_;
    std::uint64_t seq_ = 0;
    std::uint64_t frame_ = 0;
};

// The running engine's routines.
RoutineScheduler& CurrentRoutines();

}  // namespace drev
