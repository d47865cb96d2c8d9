#pragma once

#include <stdexcept>

namespace drev {

// The running engine's state of one kind (its clock, its world, its audio record, its store, ...). The engine
// fills every slot when it becomes current and gives them back when it goes; each folder's facades read their
// own slot through a named accessor (`CurrentClock()`, `CurrentAudio()`, ...), so none of them includes the
// engine that wires them.
template <class T>
class CurrentSlot {
public:
    static T& Get() {
        if (!state_) throw std::logic_error("no engine is running");
        return *state_;
    }
    static bool Has() { return state_ != nullptr; }
    // For the engine alone: its own state, or the previous engine's when it goes.
    static void Set(T* state) { state_ = state; }

private:
    static inline T* state_ = nullptr;
};

}  // namespace drev
