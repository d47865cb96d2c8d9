#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Type.h"

namespace drev {

class GameObject;
class Collider;
struct Transform;

// Something attached to one scene object.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o) {}

    // The object this component is on; empty once that object is destroyed.
    Ref<GameObject> gameObject() const { return owner_; }
    // The owner, for use inside hooks (where it is always there); throws when it is gone.
    GameObject& object() const;
    Transform& transform() const;
    const std::string& tag() const;
    const TypeInfo& type() const { return *type_; }

    template <class T>
    Ref<T> GetComponent() const;

    // Named message to every component of the owner that registers an operation of that name.
    void SendMessage(std::string_view operation) const;

    // Remaps references into a copied tree that are not registered fields (override when there are any).
    virtual void RemapReferences(const RefRemap&) {}

protected:
    friend class World;
    friend class GameObject;
    Ref<GameObject> owner_;
    GameObject* ownerRaw_ = nullptr;  // valid while the component is in the world
    const TypeInfo* type_ = nullptr;
    std::uint64_t seq_ = 0;
};

// A component with an enabled flag, the lifecycle hooks, routines and scheduled calls.
class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy starts unawakened and with no routines, like any new component.
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Ref<Collider> /*other*/) {}
    virtual void OnMouseDrag() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // The app goes to the background (true) or comes back (false); heard at once, between frames.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const { return live_; }
    // Woken and enabled, with a create of its own that has not run yet: what it reads at creation (a stored
    // balance, a consent answer) is not there, so nothing may press into it until its first frame.
    bool startPending() const { return startQueued_ && !started_ && type_ && type_->hasStart; }

    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Runs a member operation after `delay` seconds of game time (then every `rate` seconds).
    template <class T>
    void Invoke(void (T::*op)(), double delay);
    template <class T>
    void InvokeRepeating(void (T::*op)(), double delay, double rate);
    void CancelInvoke();
    bool IsInvoking() const;

private:
    friend class World;
    friend class RoutineScheduler;
    friend class Invoker;
    void scheduleInvoke(const std::string& name, std::function<void()> call, double delay, double rate);

    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool inUpdateLists_ = false;
    bool live_ = false;  // awake, enabled, active in the hierarchy and not being destroyed
    std::vector<std::uint32_t> routines_;
};

}  // namespace drev
