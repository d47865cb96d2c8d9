#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Type.h"

namespace drev {

class GameObject;

// Position, rotation and scale relative to the parent; world values are derived on demand. A change of a
// local value marks the transform moved and tells the world, once until the world takes its moved objects:
// the physics world re-reads only those (and the trees under them) at each step.
struct Transform {
    Transform() = default;
    // A copy has the values; whether it has moved is its own.
    Transform(const Transform& o)
        : localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}
    Transform& operator=(const Transform&) = delete;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& v) {
        if (v == localPosition_) return;
        localPosition_ = v;
        moved();
    }
    void SetLocalRotation(const Quat& q) {
        if (q == localRotation_) return;
        localRotation_ = q;
        moved();
    }
    void SetLocalScale(const Vec3& s) {
        if (s == localScale_) return;
        localScale_ = s;
        moved();
    }
    // A local value changed since the world last took its moved objects (a parent's change marks the parent).
    bool hasMoved() const { return moved_; }

    Vec3 position() const;
    Quat rotation() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // A point in the object's own space (its scale, turn and place, then its parents') in the world, and back.
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // A direction in the object's own axes turned into world axes (rotation only).
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    // Turns the object about one of its own axes by `degrees`.
    void RotateLocal(const Vec3& axis, float degrees) {
        SetLocalRotation(localRotation_ * Quat::AngleAxis(degrees, axis));
    }
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }

private:
    friend class GameObject;
    friend class World;
    void moved() {
        if (!moved_) tellWorld();
    }
    void tellWorld();

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    GameObject* owner_ = nullptr;
    bool moved_ = false;
};

// A scene object: name, tag, own active flag, parent and ordered children, transform and components.
// Objects are made through World (GameObject::Create), or as templates outside any scene.
class GameObject final : public Object {
public:
    GameObject(const GameObject& o);
    ~GameObject() override;

    // A new object in the current scene (under `parent` when given), shown unless deactivated.
    static Ref<GameObject> Create(std::string name, Ref<GameObject> parent = nullptr);
    // A new template root: outside every scene, no hooks run on it; copied with Instantiate.
    static std::shared_ptr<GameObject> CreateTemplate(std::string name);
    // A child under this object (a template child when this is a template).
    Ref<GameObject> AddChild(std::string name);

    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isTemplate() const { return template_; }
    // Kept across scene loads (DontDestroyOnLoad).
    bool keptAlive() const { return keepAlive_; }

    Transform transform;

    Ref<GameObject> parent() const { return parent_; }
    void SetParent(Ref<GameObject> parent);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Ref<GameObject> GetChild(std::size_t i) const;
    // A descendant by names joined with '/' (inactive ones included).
    Ref<GameObject> FindChild(std::string_view path) const;
    // Names from the root joined by '/'.
    std::string path() const;
    // This object or one of its parents is `ancestor`.
    bool IsChildOf(const GameObject& ancestor) const;

    template <class T>
    Ref<T> AddComponent();
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    Ref<Component> GetComponent(const TypeInfo& type) const;

    void SendMessage(std::string_view operation);

    // Finding in the loaded scenes: active objects only.
    static Ref<GameObject> Find(std::string_view name);
    static Ref<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend struct Transform;
    struct TemplateTag {};

public:
    explicit GameObject(TemplateTag) {}
    GameObject() = default;
    // Puts an already made component (a copy) on this object.
    Ref<Component> attachCopy(std::shared_ptr<Component> c, const TypeInfo& type) { return attach(std::move(c), type); }

private:
    Ref<Component> attach(std::shared_ptr<Component> c, const TypeInfo& type);

private:
    template <class T>
    void collect(std::vector<Ref<T>>& out, bool includeInactive, bool firstOnly) const;

    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool inWorld_ = false;
    bool keepAlive_ = false;
    std::uint64_t seq_ = 0;
    Ref<GameObject> parent_;
    GameObject* parentRaw_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

// Copies a template (or any object) with its children and component values, references inside the tree
// pointing to the copies; the copy is placed at position and rotation, under `parent` when given.
Ref<GameObject> Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Ref<GameObject> parent = nullptr);
Ref<GameObject> Instantiate(const GameObject& original, Ref<GameObject> parent = nullptr);

// Destroys at the end of the frame; its hooks, routines and scheduled calls stop at once.
void Destroy(Ref<GameObject> object);
void Destroy(Ref<Component> component);
// The object survives scene loads (it is moved to the root first).
void DontDestroyOnLoad(Ref<GameObject> object);

template <class T>
Ref<T> FindObjectOfType();
template <class T>
std::vector<Ref<T>> FindObjectsOfType();

// Logs what a hook threw (World::Guard).
void LogHookError(const Component& c, const char* hook, const char* what);

namespace detail {
// The type queries of the current world, for the templates below: they keep World out of this header.
Component* FirstInWorld(const TypeInfo& type);
void AllInWorld(const TypeInfo& type, std::vector<Component*>& out);
}  // namespace detail

// ---- templates -------------------------------------------------------------------------------------------

template <class T>
Ref<T> GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>, "components are made by default");
    const TypeInfo& type = TypeOf<T>();
    return attach(type.create(), type).template As<T>();
}

template <class T>
Ref<T> GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !t->isDestroyed()) return Ref<T>(t);
    return nullptr;
}

template <class T>
void GameObject::collect(std::vector<Ref<T>>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.emplace_back(t);
            if (firstOnly) return;
        }
    }
    for (auto& child : children_) {
        child->collect(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    collect(out, includeInactive, true);
    return out.empty() ? Ref<T>() : out.front();
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    collect(out, includeInactive, false);
    return out;
}

template <class T>
Ref<T> Component::GetComponent() const {
    return object().GetComponent<T>();
}

template <class T>
Ref<T> FindObjectOfType() {
    return Ref<T>(static_cast<T*>(detail::FirstInWorld(TypeOf<T>())));
}

template <class T>
std::vector<Ref<T>> FindObjectsOfType() {
    std::vector<Component*> found;
    detail::AllInWorld(TypeOf<T>(), found);
    std::vector<Ref<T>> out;
    out.reserve(found.size());
    for (auto* c : found) out.emplace_back(static_cast<T*>(c));
    return out;
}

template <class T>
void Behaviour::Invoke(void (T::*op)(), double delay) {
    T* self = static_cast<T*>(this);
    const OpInfo* info = type().OpByMember(detail::MemberBytes(op).data(), sizeof(op));
    scheduleInvoke(
        info ? info->name : std::string("(unregistered)"), [self, op] { (self->*op)(); }, delay, -1);
}

template <class T>
void Behaviour::InvokeRepeating(void (T::*op)(), double delay, double rate) {
    T* self = static_cast<T*>(this);
    const OpInfo* info = type().OpByMember(detail::MemberBytes(op).data(), sizeof(op));
    scheduleInvoke(
        info ? info->name : std::string("(unregistered)"), [self, op] { (self->*op)(); }, delay, rate);
}

}  // namespace drev
