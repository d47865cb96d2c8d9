/*
 * Keeps scheduled calls in two structures joined by id: a map that holds the calls and a heap with
 * the earliest due time on top. Cancelling touches the map alone, so a heap item can outlive its
 * entry. The run drops such items when their id is no longer found.
 */
#include "engine/core/Invoker.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Current.h"
#include "engine/core/World.h"

namespace drev {

Invoker& CurrentInvoker() { return CurrentSlot<Invoker>::Get(); }

void Invoker::Schedule(Behaviour& owner, std::string name, std::function<void()> call, double due, double rate) {
    std::uint64_t id = nextId_++;
    entries_.emplace(id, Entry{Ref<Behaviour>(&owner), std::move(name), std::move(call), rate});
    heap_.push_back({due, id});
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
}

void Invoker::Cancel(const Behaviour& owner) {
    std::erase_if(entries_, [&](const auto& kv) { return kv.second.owner.identity() == &owner; });
}

bool Invoker::IsInvoking(const Behaviour& owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& kv) { return kv.second.owner.identity() == &owner; });
}

void Invoker::RunDue(double now) {
    constexpr double kSlack = 1e-9;
    std::vector<Due> due;
    // Due items are all taken out before the first call runs, so whatever a call schedules waits
    // for the next run, even with no delay.
    while (!heap_.empty() && heap_.front().at <= now + kSlack) {
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<>{});
        due.push_back(heap_.back());
        heap_.pop_back();
    }
    for (const Due& d : due) {
        auto it = entries_.find(d.id);
        if (it == entries_.end()) continue;  // cancelled
        Behaviour* owner = it->second.owner.get();
        if (!owner || owner->isDestroying()) {
            entries_.erase(it);
            continue;
        }
        // Reschedule before the call, which may cancel it.
        bool repeats = it->second.rate > 0;
        // Copied because the call may cancel its owner's entries, which would destroy the stored
        // function while it runs.
        std::function<void()> call = it->second.call;
        std::string name = it->second.name;
        if (repeats) {
            // Counted from the due time, so lateness does not add up: due at 1.0 with rate 0.5 and
            // run at 1.2, it is next due at 1.5.
            heap_.push_back({d.at + it->second.rate, d.id});
            std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
        } else {
            entries_.erase(it);
        }
        World::Guard(*owner, name.c_str(), call);
    }
}

}  // namespace drev
