/*
 * Keeps a tree of objects, works out world transforms by climbing parent links, and copies whole
 * trees. A change of transform, tag, active flag or component list is stored on the object first
 * and reported to the current World afterwards, and only if the object is in a world; templates
 * take the same changes silently. Instantiate copies in two passes: CopyTree builds objects and
 * components and records original-to-copy pairs, then references are redirected through that
 * record.
 */
#include "engine/core/GameObject.h"

#include <unordered_map>

#include "engine/core/World.h"

namespace drev {

// ---- transform ------------------------------------------------------------------------------------------

Vec3 Transform::position() const {
    // The local position is a point in the parent's space, so the parent's TransformPoint finishes
    // the job. With a parent at x = 1 scaled by 2, local x = 3 gives 1 + 2 * 3 = 7.
    GameObject* p = owner_ ? owner_->parentRaw_ : nullptr;
    return p ? p->transform.TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    GameObject* p = owner_ ? owner_->parentRaw_ : nullptr;
    return p ? p->transform.rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    // Through every parent in turn, so a scaled grandparent scales the gaps between its grandchildren as it
    // scales their sizes.
    const Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    // The order is scale, turn, then shift; InverseTransformPoint undoes exactly this order, so
    // the two must change together.
    const Vec3 inParent = localPosition_ + localRotation_ * scaled;
    GameObject* p = owner_ ? owner_->parentRaw_ : nullptr;
    return p ? p->transform.TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    GameObject* p = owner_ ? owner_->parentRaw_ : nullptr;
    // The recursion reaches the root first, so the outermost parent is undone before the inner
    // ones. For an object at x = 1 scaled by 2, world x = 7 comes back as (7 - 1) / 2 = 3.
    const Vec3 inParent = p ? p->transform.InverseTransformPoint(world) : world;
    const Vec3 turned = localRotation_.inverse() * (inParent - localPosition_);
    // A flat axis keeps what it has rather than dividing by nothing.
    auto safe = [](float s) { return s == 0 ? 1.0f : s; };
    return {turned.x / safe(localScale_.x), turned.y / safe(localScale_.y), turned.z / safe(localScale_.z)};
}

void Transform::SetPosition(const Vec3& world) {
    GameObject* p = owner_ ? owner_->parentRaw_ : nullptr;
    // Only the parents are undone, not this object's own scale or turn, because localPosition_ is
    // measured in the parent's space.
    SetLocalPosition(p ? p->transform.InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
    GameObject* p = owner_ ? owner_->parentRaw_ : nullptr;
    // rotation() is parent * local, so local is the parent's inverse * world; the factors cannot
    // be swapped.
    SetLocalRotation(p ? p->transform.rotation().inverse() * world : world);
}

void Transform::tellWorld() {
    // Set before the world is told, and moved() comes here only while it is false, so repeated
    // changes give one notice until the flag is cleared.
    moved_ = true;
    // Templates sit outside every world: nothing there follows them.
    if (owner_ && owner_->inWorld_) CurrentWorld().NoteMoved(*owner_);
}

// ---- object ---------------------------------------------------------------------------------------------

GameObject::GameObject(const GameObject& o)
    : Object(o), layer(o.layer), transform(o.transform), tag_(o.tag_), activeSelf_(o.activeSelf_) {
    // Transform's copy constructor leaves owner_ null, and without an owner the transform would
    // find no parent and report no moves. Parent, children and components are not copied here;
    // Instantiate rebuilds those.
    transform.owner_ = this;
}

GameObject::~GameObject() {
    letReferencesGo();  // while its children and components go, references to it already read empty
}

Ref<GameObject> GameObject::Create(std::string name, Ref<GameObject> parent) {
    // Children of a template must be templates too, so they stay outside the world. AddChild does
    // not come back here for a template, so the two cannot loop.
    if (parent && parent->template_) return parent->AddChild(std::move(name));
    return CurrentWorld().Create(std::move(name), parent);
}

std::shared_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    auto o = std::make_shared<GameObject>(TemplateTag{});
    o->name_ = std::move(name);
    o->template_ = true;
    // The constructors used for new objects leave the transform without an owner, so it is linked
    // by hand. inWorld_ stays false, which is what keeps a template's changes from reaching the
    // world.
    o->transform.owner_ = o.get();
    return o;
}

Ref<GameObject> GameObject::AddChild(std::string name) {
    if (!template_) return CurrentWorld().Create(std::move(name), Ref<GameObject>(this));
    auto child = CreateTemplate(std::move(name));
    // parent_ and parentRaw_ name the same parent and have to be set together: parent() hands out
    // the first, while the transform and path walks follow the second.
    child->parent_ = Ref<GameObject>(this);
    child->parentRaw_ = this;
    // This list's shared pointer keeps the child alive once the local one goes.
    children_.push_back(child);
    return Ref<GameObject>(child);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is saved before it is overwritten, because the world is given both: the new one
    // on the object and the old one as an argument.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (inWorld_) CurrentWorld().OnTagChanged(*this, old);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Only the object's own flag changes here; activeInHierarchy_, which also depends on the
    // parents, is left to the world.
    if (inWorld_) CurrentWorld().OnActiveChanged(*this);
}

void GameObject::SetParent(Ref<GameObject> parent) {
    if (template_ || !inWorld_ || destroying_) return;
    // Climbs from the new parent to the root. Finding this object on the way would mean a cycle,
    // and every walk along parentRaw_ would then run forever. A null parent skips the loop and
    // means a move to the root.
    for (GameObject* p = parent.get(); p; p = p->parentRaw_)
        if (p == this) return;  // never under itself
    World& w = CurrentWorld();
    // Holds ownership while the object is in no list; it then passes to the new parent's children_
    // or to the world.
    auto keep = w.Detach(*this);
    if (!keep) return;
    if (parent) {
        parent_ = parent;
        parentRaw_ = parent.get();
        parent->children_.push_back(std::move(keep));
    } else {
        w.Adopt(std::move(keep));
    }
    transform.moved();  // the same local values under another parent: the tree stands elsewhere
    // activeSelf_ is unchanged, but the new parents may differ in being active, so the world has
    // to look again.
    w.OnActiveChanged(*this);
}

Ref<GameObject> GameObject::GetChild(std::size_t i) const {
    return i < children_.size() ? Ref<GameObject>(children_[i]) : nullptr;
}

// Takes one name per level: "arm/hand" finds the child "arm", then "hand" under it. An empty path
// gives this object. The first child with a matching name is followed without turning back, so a
// second "arm" is not tried when the first has no "hand".
Ref<GameObject> GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (!c->destroying_ && c->name() == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return Ref<GameObject>(const_cast<GameObject*>(at));
}

std::string GameObject::path() const { return parentRaw_ ? parentRaw_->path() + "/" + name_ : name_; }

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    // Starts at this object, so an object counts as a child of itself.
    for (const GameObject* g = this; g; g = g->parentRaw_)
        if (g == &ancestor) return true;
    return false;
}

Ref<Component> GameObject::attach(std::shared_ptr<Component> c, const TypeInfo& type) {
    c->owner_ = Ref<GameObject>(this);
    c->ownerRaw_ = this;
    c->type_ = &type;
    // The name is taken once, at attaching; a later SetName on the object does not reach the
    // component.
    c->name_ = name_;
    components_.push_back(c);
    // Registered last, so the world sees a component that already has its owner, type and place in
    // the list.
    if (inWorld_) CurrentWorld().Register(*c, *this);
    return Ref<Component>(c);
}

Ref<Component> GameObject::GetComponent(const TypeInfo& type) const {
    // The first match in order of attaching wins, and components on their way out are passed over.
    for (auto& c : components_)
        if (!c->isDestroying() && type.isInstance(c.get())) return Ref<Component>(c);
    return nullptr;
}

void GameObject::SendMessage(std::string_view operation) {
    // A copy: a handler may add or remove components.
    std::vector<Ref<Component>> targets(components_.begin(), components_.end());
    for (auto& ref : targets) {
        Component* c = ref.get();
        // An earlier handler may have destroyed this one, so it is checked just before its turn.
        // Components added by a handler are not in the copied list and miss this message.
        if (!c || c->isDestroying()) continue;
        // Types without the operation, or where it takes arguments, are skipped without an error.
        if (const OpInfo* op = c->type().Op(operation); op && op->arity == 0)
            World::Guard(*c, op->name.c_str(), [&] { op->invoke(*c, {}); });
    }
}

Ref<GameObject> GameObject::Find(std::string_view name) { return CurrentWorld().Find(name); }
Ref<GameObject> GameObject::FindWithTag(std::string_view tag) { return CurrentWorld().FindWithTag(tag); }
std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return CurrentWorld().FindAllWithTag(tag);
}

// ---- copying --------------------------------------------------------------------------------------------

namespace {

// Copies the tree under `parent` (or at the root), recording which original maps to which copy.
Ref<GameObject> CopyTree(const GameObject& original, Ref<GameObject> parent,
                         std::unordered_map<const Object*, Ref<Object>>& map,
                         std::vector<std::pair<const Component*, Component*>>& comps) {
    Ref<GameObject> copy = GameObject::Create(original.name(), parent);
    copy->SetTag(original.tag());
    copy->layer = original.layer;
    copy->transform.SetLocalPosition(original.transform.localPosition());
    copy->transform.SetLocalRotation(original.transform.localRotation());
    copy->transform.SetLocalScale(original.transform.localScale());
    copy->SetActive(original.activeSelf());
    map[&original] = Ref<Object>(copy.get());
    for (auto& c : original.components()) {
        // What is skipped here also gets no map entry, so references to it still point at the
        // original after remapping.
        if (c->isDestroying() || !c->type().clone) continue;
        std::shared_ptr<Component> dup = c->type().clone(*c);
        Ref<Component> added = copy->attachCopy(std::move(dup), c->type());
        map[c.get()] = Ref<Object>(added.get());
        comps.emplace_back(c.get(), added.get());
    }
    // Parents are made before their children, since each child is created directly under the
    // finished copy.
    for (auto& child : original.children()) CopyTree(*child, copy, map, comps);
    return copy;
}

}  // namespace

Ref<GameObject> Instantiate(const GameObject& original, Ref<GameObject> parent) {
    World& w = CurrentWorld();
    Ref<GameObject> copy;
    {
        World::BuildScope build(w);
        std::unordered_map<const Object*, Ref<Object>> map;
        std::vector<std::pair<const Component*, Component*>> comps;
        copy = CopyTree(original, parent, map, comps);
        RefRemap remap = [&map](const Ref<Object>& r) -> Ref<Object> {
            auto it = map.find(r.identity());
            // References out of the tree are not in the map and keep their target; those inside it
            // move to the copy.
            return it == map.end() ? r : it->second;
        };
        // This waits until the whole tree exists, because a component may refer to an object
        // copied after it. Remapping during CopyTree would leave such references on the original.
        for (auto& [from, to] : comps) {
            for (auto& remapField : to->type().remappers) remapField(*to, remap);
            to->RemapReferences(remap);
        }
    }
    return copy;
}

Ref<GameObject> Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Ref<GameObject> parent) {
    World& w = CurrentWorld();
    Ref<GameObject> copy;
    {
        // This outer scope also covers the placing below, which comes after the inner Instantiate
        // has closed its own.
        World::BuildScope build(w);
        copy = Instantiate(original, parent);
        // The copy already has its parent here, so the world values are converted into that
        // parent's space. The overload without a position keeps the original's local values
        // instead.
        copy->transform.SetPosition(position);
        copy->transform.SetRotation(rotation);
    }
    return copy;
}

void Destroy(Ref<GameObject> object) {
    // An empty reference, or one whose object has gone, is ignored.
    if (auto* o = object.get()) CurrentWorld().Destroy(*o);
}

void Destroy(Ref<Component> component) {
    if (auto* c = component.get()) CurrentWorld().Destroy(*c);
}

void DontDestroyOnLoad(Ref<GameObject> object) {
    if (auto* o = object.get()) CurrentWorld().KeepAlive(*o);
}

Component* detail::FirstInWorld(const TypeInfo& type) { return CurrentWorld().FirstOfType(type); }

void detail::AllInWorld(const TypeInfo& type, std::vector<Component*>& out) { CurrentWorld().AllOfType(type, out); }

}  // namespace drev
