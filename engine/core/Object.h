#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace drev {

// Thrown when an empty reference is used. The engine catches it around every hook, handler and routine
// step, logs it and goes on, so a missing scene value skips the rest of that step instead of crashing.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of scene objects and components. Owned through shared_ptr by the scene (objects) and by their
// object (components); everything else refers to them through Ref, which never dangles.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    // Copies (templates) get their own identity and liveness.
    Object(const Object& other) : std::enable_shared_from_this<Object>(), name_(other.name_) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() { letReferencesGo(); }

    const std::string& name() const { return name_; }
    std::uint64_t instanceId() const { return id_; }
    // True once the object has really been destroyed (end of the frame of its Destroy).
    bool isDestroyed() const { return destroyed_; }
    // Destroy has been called: its hooks have stopped; it goes at the end of the frame.
    bool isDestroying() const { return destroying_; }

protected:
    friend class World;
    friend class GameObject;
    // From here on every reference to this object reads as empty (called as soon as it starts to go).
    void letReferencesGo() {
        going_ = true;
        if (!liveness_) return;
        if (liveness_->refs == 0) Free(liveness_);
        else liveness_->gone = true;
        liveness_ = nullptr;
    }

    std::string name_;
    std::uint64_t id_ = 0;
    bool destroyed_ = false;
    bool destroying_ = false;

private:
    template <class T>
    friend class Ref;
    // What references hold instead of the object: whether it is still there. Made with the first reference,
    // it stays until both the object and the last reference are gone. References, like the objects, belong
    // to the main thread, so the count is a plain one: making and dropping a reference costs no atomic step.
    struct Liveness {
        std::size_t refs = 0;
        bool gone = false;
    };
    Liveness* liveness() const {
        if (liveness_) return liveness_;
        if (going_) return new Liveness{0, true};  // a reference made while it goes: empty, freed with it
        return liveness_ = new Liveness;
    }
    // Out of line: the compiler cannot tell that no other reference holds a count that reached zero.
    static void Free(Liveness* l);
    mutable Liveness* liveness_ = nullptr;
    bool going_ = false;
};

// A reference to an object or component that reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), live_(p ? static_cast<const Object*>(p)->liveness() : nullptr) { retain(); }
    Ref(const std::shared_ptr<T>& p) : Ref(p.get()) {}
    Ref(const Ref& o) : ptr_(o.ptr_), live_(o.live_) { retain(); }
    Ref(Ref&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)), live_(std::exchange(o.live_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), live_(o.live_) {
        retain();
    }
    Ref& operator=(Ref o) noexcept {
        std::swap(ptr_, o.ptr_);
        std::swap(live_, o.live_);
        return *this;
    }
    ~Ref() { release(); }

    T* get() const { return (live_ && !live_->gone && !ptr_->isDestroyed()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    // The raw target even when destroyed; only for identity comparisons.
    const T* identity() const { return ptr_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class U>
    friend class Ref;
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReferenceError("a reference to a missing or destroyed object was used");
        return *p;
    }
    void retain() {
        if (live_) ++live_->refs;
    }
    void release() {
        if (live_ && --live_->refs == 0 && live_->gone) Object::Free(live_);
    }
    T* ptr_ = nullptr;
    Object::Liveness* live_ = nullptr;
};

// Statics that must start again when the game relaunches in the same process (the driver's restart):
// each registers how to go back to its initial value.
class StaticReset {
public:
    static void Register(const void* owner, std::function<void()> reset);
    static void Unregister(const void* owner);
    static void ResetAll();
};

// A class-wide value (a counter, a flag) that starts again when the game relaunches.
template <class T>
class Static {
public:
    explicit Static(T initial = T{}) : value_(initial) {
        StaticReset::Register(this, [this, initial] { value_ = initial; });
    }
    ~Static() { StaticReset::Unregister(this); }
    Static(const Static&) = delete;
    Static& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }

private:
    T value_;
};

// A static `instance` slot: keeps its component alive and readable after the component's scene is gone,
// until another component takes the slot.
template <class T>
class StaticRef {
public:
    StaticRef() {
        StaticReset::Register(this, [this] { held_.reset(); });
    }
    ~StaticRef() { StaticReset::Unregister(this); }
    StaticRef(const StaticRef&) = delete;
    StaticRef& operator=(T* p) {
        held_ = p ? std::static_pointer_cast<T>(static_cast<Object*>(p)->shared_from_this()) : nullptr;
        return *this;
    }
    StaticRef& operator=(std::nullptr_t) {
        held_.reset();
        return *this;
    }
    T* get() const { return held_.get(); }
    explicit operator bool() const { return held_ != nullptr; }
    T* operator->() const {
        if (!held_) throw MissingReferenceError("a static instance was used before any component set it");
        return held_.get();
    }
    T& operator*() const { return *operator->(); }
    operator Ref<T>() const { return Ref<T>(held_); }
    friend bool operator==(const StaticRef& a, const T* b) { return a.held_.get() == b; }

private:
    std::shared_ptr<T> held_;
};

}  // namespace drev
