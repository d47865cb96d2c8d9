/*
 * Runs coroutines cooperatively, each in a numbered slot that is reused once it ends. Start runs
 * the first part at once; when the routine awaits, await_suspend files a wait holding its slot,
 * the slot's generation and the current frame. RunDue later resumes what is due: frame waits, then
 * game-time waits, real-time waits and conditions. A wait is not served until frame_ has moved
 * past the value stored in it.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace drev {

namespace {
// Waits below a frame's worth of rounding count as due, so that 120 steps of 1/60 s make 2 s.
constexpr double kTimeSlack = 1e-9;
}  // namespace

// Rethrows to learn the type, then returns normally, which takes the coroutine to its final
// suspend point; the resume that ran it then sees it done and frees the slot.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Write(std::string("Error in a routine: ") + e.what());
    } catch (...) {
        Log::Write("Error in a routine");
    }
}

RoutineScheduler& CurrentRoutines() { return CurrentSlot<RoutineScheduler>::Get(); }

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    CurrentRoutines().WaitSeconds(h.promise().slot, CurrentClock().time + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    CurrentRoutines().WaitRealtime(h.promise().slot, CurrentClock().unscaledTime + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { CurrentRoutines().WaitFrame(h.promise().slot); }

void WaitUntil::await_suspend(Routine::Handle h) const { CurrentRoutines().WaitCondition(h.promise().slot, condition); }

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots_)
        if (s.h) s.h.destroy();
}

RoutineId RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.h = h;
    s.owner = &owner;
    s.stopRequested = false;
    // Set before the first resume, because await_suspend reads the slot from the promise.
    h.promise().slot = slot;
    owner.routines_.push_back(slot);
    // Taken before the routine runs: if it ends in its first part, the slot's generation moves on
    // and this id is stale instead of naming the slot's next routine.
    RoutineId id{slot, s.gen};
    resume(slot, s.gen);  // the first part runs inside the starting call
    return id;
}

void RoutineScheduler::resume(std::uint32_t slot, std::uint32_t gen) {
    if (!valid(slot, gen) || slots_[slot].running) return;
    slots_[slot].running = true;
    Routine::Handle h = slots_[slot].h;
    h.resume();
    Slot& s = slots_[slot];  // the vector may have grown meanwhile
    s.running = false;
    // A routine stopped during its own step ends here, along with a wait it has just filed.
    if (h.done() || s.stopRequested) finish(slot);
}

// The coroutine must be suspended, as destroying a running one is undefined. With slot 4 at
// generation 7, old waits carry 7 while the next routine there gets 8.
void RoutineScheduler::finish(std::uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.h) return;
    s.h.destroy();
    s.h = {};
    if (s.owner) std::erase(s.owner->routines_, slot);
    s.owner = nullptr;
    ++s.gen;  // every queued wait of this routine goes stale
    free_.push_back(slot);
}

void RoutineScheduler::Stop(RoutineId id) {
    if (!valid(id.slot, id.gen)) return;
    if (slots_[id.slot].running) {
        slots_[id.slot].stopRequested = true;  // it ends when it next hands back control
        return;
    }
    finish(id.slot);
}

// Called from one of the owner's own routines, this only flags that one, while the suspended ones
// end at once.
void RoutineScheduler::StopAll(Behaviour& owner) {
    auto list = owner.routines_;  // finish() edits the owner's list
    for (std::uint32_t slot : list) Stop({slot, slots_[slot].gen});
}

void RoutineScheduler::pushTimed(std::vector<Timed>& heap, std::uint32_t slot, double due) {
    heap.push_back({due, seq_++, slot, slots_[slot].gen, frame_});
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
}

void RoutineScheduler::WaitSeconds(std::uint32_t slot, double due) { pushTimed(gameHeap_, slot, due); }
void RoutineScheduler::WaitRealtime(std::uint32_t slot, double due) { pushTimed(realHeap_, slot, due); }
void RoutineScheduler::WaitFrame(std::uint32_t slot) { frameWaits_.push_back({slot, slots_[slot].gen, frame_}); }
void RoutineScheduler::WaitCondition(std::uint32_t slot, std::function<bool()> condition) {
    conditions_.push_back({slot, slots_[slot].gen, frame_, std::move(condition)});
}

void RoutineScheduler::runHeap(std::vector<Timed>& heap, double now) {
    // Take out what is due first: a routine that waits again goes back in for a later frame.
    dueScratch_.clear();
    // The frame test keeps even a wait of zero seconds from resuming in the frame that filed it.
    while (!heap.empty() && heap.front().due <= now + kTimeSlack && heap.front().frame < frame_) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        dueScratch_.push_back(heap.back());
        heap.pop_back();
    }
    if (dueScratch_.empty()) return;
    auto due = std::move(dueScratch_);
    dueScratch_ = {};
    for (const Timed& t : due) resume(t.slot, t.gen);
    due.clear();
    dueScratch_ = std::move(due);
}

void RoutineScheduler::RunDue(double gameTime, double realTime) {
    if (!frameWaits_.empty()) {
        std::vector<Pending> waits;
        // Swapped out because a resumed routine may add to frameWaits_ while this loop walks the
        // list.
        waits.swap(frameWaits_);
        for (const Pending& p : waits) {
            if (p.frame < frame_) resume(p.slot, p.gen);
            else frameWaits_.push_back(p);
        }
    }
    runHeap(gameHeap_, gameTime);
    runHeap(realHeap_, realTime);
    if (!conditions_.empty()) {
        std::vector<Conditional> waits;
        waits.swap(conditions_);
        for (Conditional& c : waits) {
            // A stale wait is dropped before its condition is called, since what that captured may
            // have gone with the routine.
            if (!valid(c.slot, c.gen)) continue;
            bool ready = false;
            if (c.frame < frame_) {
                try {
                    ready = c.condition();
                } catch (const std::exception& e) {
                    Log::Write(std::string("Error in a routine's condition: ") + e.what());
                    Stop({c.slot, c.gen});
                    continue;
                }
            }
            if (ready) resume(c.slot, c.gen);
            else conditions_.push_back(std::move(c));
        }
    }
}

}  // namespace drev
