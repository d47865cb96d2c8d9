#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace drev {

class Behaviour;

// Scheduled calls (Invoke, InvokeRepeating): member operations run after a delay of game time, once or
// every `rate` seconds, until their behaviour's object is destroyed or they are cancelled.
class Invoker {
public:
    void Schedule(Behaviour& owner, std::string name, std::function<void()> call, double due, double rate);
    void Cancel(const Behaviour& owner);
    bool IsInvoking(const Behaviour& owner) const;
    // Runs every call due at `now`, in order of due time (then of scheduling).
    void RunDue(double now);
    std::size_t Pending() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Behaviour> owner;
        std::string name;
        std::function<void()> call;
        double rate;
    };
    struct Due {
        double at;
        std::uint64_t id;
        bool operator>(const Due& o) const { return at != o.at ? at > o.at : id > o.id; }
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<Due> heap_;
    std::uint64_t nextId_ = 1;
};

// The running engine's scheduled calls.
Invoker& CurrentInvoker();

}  // namespace drev
