/*
 * Gives components access to their owner, and passes a behaviour's enabling, routines and delayed
 * calls on to the running engine's world, routine scheduler and invoker, each looked up at the
 * moment of the call.
 */
#include "engine/core/Component.h"

#include "engine/core/Invoker.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace drev {

GameObject& Component::object() const {
    GameObject* o = owner_.get();
    if (!o) throw MissingReferenceError("the component's object is gone");
    return *o;
}

Transform& Component::transform() const { return object().transform; }
const std::string& Component::tag() const { return object().tag(); }
void Component::SendMessage(std::string_view operation) const { object().SendMessage(operation); }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (ownerRaw_ && !destroyed_) CurrentWorld().OnEnabledChanged(*this);
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    // A behaviour that is not live, even a disabled one, may still start a routine while its
    // object is active and it is not being destroyed; otherwise the caller gets an empty id.
    if (!live_ && !(ownerRaw_ && ownerRaw_->activeInHierarchy() && !destroying_)) {
        Log::Write("Routine not started: " + type().name + " on " + name() + " is not active");
        return {};
    }
    return CurrentRoutines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) { CurrentRoutines().Stop(id); }
void Behaviour::StopAllCoroutines() { CurrentRoutines().StopAll(*this); }

void Behaviour::scheduleInvoke(const std::string& name, std::function<void()> call, double delay, double rate) {
    if (destroying_ || !ownerRaw_) return;
    // The delay becomes an absolute game time: at time 10, a delay of 2 falls due at 12.
    CurrentInvoker().Schedule(*this, name, std::move(call), CurrentClock().time + delay, rate);
}

void Behaviour::CancelInvoke() { CurrentInvoker().Cancel(*this); }
bool Behaviour::IsInvoking() const { return CurrentInvoker().IsInvoking(*this); }

}  // namespace drev
