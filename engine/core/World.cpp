/*
 * Keeps a scene's objects and components, wakes them, steps them through a frame and takes them
 * apart. Ownership runs from roots_ down through children_ and components_ as shared pointers;
 * objects_, byTag_, byType_, the update lists and moved_ hold raw pointers, which compact rids of
 * destroyed entries before the memory goes. A new behaviour passes from Register or wake (Awake,
 * OnEnable) through queueStart to RunPendingStarts, which calls Start and enters it in the lists
 * the update passes walk. Destroy marks and queues, and FlushDestroys later runs the end hooks and
 * removes the objects. Hooks can call back into this code, so flags are set before a hook and
 * tested again after it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace drev {

namespace {
World* g_aside = nullptr;  // the world an Aside scope stands in, if any
}  // namespace

World& CurrentWorld() { return g_aside ? *g_aside : CurrentSlot<World>::Get(); }

// The previous world is kept in the scope itself, so nested scopes form a stack and must end in
// the reverse order of their start.
World::Aside::Aside(World& w) : previous_(g_aside) { g_aside = &w; }
World::Aside::~Aside() { g_aside = previous_; }

// For a type "Door" on an object "Gate", a throw in Update is logged as "Error in Door.Update on
// Gate: " and then the exception's text.
void LogHookError(const Component& c, const char* hook, const char* what) {
    Log::Write("Error in " + c.type().name + "." + hook + " on " + c.name() + ": " + what);
}

World::World() = default;
World::~World() { Clear(); }

// ---- building -------------------------------------------------------------------------------------------

World::BuildScope::BuildScope(World& w) : w_(w) { ++w_.building_; }

World::BuildScope::~BuildScope() {
    // Nested scopes share the counter: with two open it is 2, the inner end leaves 1 and returns,
    // and the outer end brings it to 0 and wakes everything.
    if (--w_.building_ > 0) return;
    // Wake every object built (or switched on) meanwhile, in creation order: parents before children.
    auto built = std::move(w_.builtRoots_);
    // The list is emptied before the first wake, because a hook may open a build of its own, which
    // fills and drains builtRoots_ again.
    w_.builtRoots_.clear();
    // An object is listed once for itself and once more for each component added during the build;
    // the set lets it wake at its first place in the list.
    std::unordered_set<GameObject*> seen;
    for (auto& o : built)
        if (seen.insert(o.get()).second && o->inWorld_ && o->activeInHierarchy_ && !o->destroying_) w_.wake(*o);
}

Ref<GameObject> World::Create(std::string name, Ref<GameObject> parent) {
    auto o = std::make_shared<GameObject>();
    o->name_ = std::move(name);
    o->transform.owner_ = o.get();
    // With no parent, or with a parent that is a template, the object goes to the root list
    // instead.
    if (parent && !parent->template_) {
        o->parent_ = parent;
        // parentRaw_ mirrors parent_ and must change together with it, as Adopt and Detach also
        // do.
        o->parentRaw_ = parent.get();
        parent->children_.push_back(o);
        // A child made under an inactive parent starts inactive, so components added to it stay
        // asleep until activateTree turns it on.
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(o);
        o->activeInHierarchy_ = true;
    }
    Register(*o);
    return Ref<GameObject>(o);
}

void World::Register(GameObject& o) {
    o.inWorld_ = true;
    // Objects and components draw from the same counter, so a later registration has a higher
    // number and the type buckets stay sorted by seq_.
    o.seq_ = nextSeq_++;
    objects_.push_back(&o);
    // Files the object under the tag it has now; a later change has to come through OnTagChanged,
    // or the lookup by tag would use the old list.
    byTag_[o.tag_].push_back(&o);
    if (building_ > 0) builtRoots_.push_back(std::static_pointer_cast<GameObject>(o.shared_from_this()));
}

void World::Register(Component& c, GameObject& owner) {
    c.seq_ = nextSeq_++;
    auto& bucket = byType_[c.type_];
    if (bucket.empty()) matching_.clear();  // a new type may match base-type queries
    bucket.push_back(&c);
    if (building_ > 0) {
        // The owner is queued rather than the component: wake goes through the owner's whole
        // component list when the build ends.
        builtRoots_.push_back(std::static_pointer_cast<GameObject>(owner.shared_from_this()));
        return;
    }
    if (owner.activeInHierarchy_ && !owner.destroying_)
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            // refreshLive needs awake_, so it is set first; live_ is then already true inside
            // Awake if the behaviour is enabled.
            b->awake_ = true;
            refreshLive(*b);
            Guard(*b, "Awake", [b] { b->Awake(); });
            // Awake may have disabled the behaviour, switched its object off or destroyed it, so
            // the conditions are read again before OnEnable.
            if (b->enabled_ && owner.activeInHierarchy_ && !b->destroying_) {
                Guard(*b, "OnEnable", [b] { b->OnEnable(); });
                queueStart(*b);
            }
        }
}

// Expects an object that is already out of its old list, as Detach leaves it. It touches neither
// the indexes nor the active flags; KeepAlive calls activateTree for those.
void World::Adopt(std::shared_ptr<GameObject> root) {
    root->parent_ = nullptr;
    root->parentRaw_ = nullptr;
    roots_.push_back(std::move(root));
}

// Hands the caller the owning pointer, so the object outlives its removal from the list. Returns
// null, and changes nothing, when the object is not in the list it should be in.
std::shared_ptr<GameObject> World::Detach(GameObject& o) {
    auto& siblings = o.parentRaw_ ? o.parentRaw_->children_ : roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &o; });
    if (it == siblings.end()) return nullptr;
    // Copied before the erase, which could otherwise drop the last owner while o is still in use
    // below.
    auto keep = *it;
    siblings.erase(it);
    o.parent_ = nullptr;
    o.parentRaw_ = nullptr;
    return keep;
}

// ---- activation -----------------------------------------------------------------------------------------

void World::refreshLive(Behaviour& b) {
    // live_ caches this whole condition, so it must be refreshed, or cleared directly, whenever
    // one of these inputs changes.
    b.live_ = b.awake_ && b.enabled_ && b.ownerRaw_ && b.ownerRaw_->activeInHierarchy_ && !b.destroying_ &&
              !b.ownerRaw_->destroying_;
}

void World::queueStart(Behaviour& b) {
    // startQueued_ prevents a second entry when a behaviour is toggled before its Start; started_
    // prevents a second Start after it has run.
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    pendingStarts_.emplace_back(&b);
}

void World::wake(GameObject& o) {
    // Each component's wake (first time only) and enable, back to back. Children are woken by the caller.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        // The loop goes by index and reads the size anew, because a hook may add components and
        // make the vector reallocate.
        auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
        if (!b || b->destroying_) continue;
        if (!o.activeInHierarchy_ || o.destroying_) return;  // a hook switched the object off
        bool firstTime = !b->awake_;
        // A component added by an earlier hook was already woken by Register. It arrives here
        // live, and this flag spares it a second OnEnable.
        bool wasLive = b->live_;
        b->awake_ = true;
        refreshLive(*b);
        if (firstTime) Guard(*b, "Awake", [b] { b->Awake(); });
        if (b->enabled_ && o.activeInHierarchy_ && !b->destroying_ && !wasLive) {
            refreshLive(*b);
            Guard(*b, "OnEnable", [b] { b->OnEnable(); });
            queueStart(*b);
        }
        // Settles live_ also for a behaviour that skipped the branch above, for example one that
        // is disabled.
        refreshLive(*b);
    }
}

// Compares what the flag should be with what it is. Switching on a child whose parent is inactive
// gives now == false, equal to the stored flag, so nothing happens until the parent comes on.
void World::activateTree(GameObject& o) {
    bool parentActive = !o.parentRaw_ || o.parentRaw_->activeInHierarchy_;
    bool now = o.activeSelf_ && parentActive;
    if (now == o.activeInHierarchy_) return;
    if (now) {
        // Flags first for the whole subtree, so hooks see a consistent hierarchy.
        std::vector<GameObject*> turnedOn;
        // Stops at a child switched off by itself. With A over B over C and B off, turning on A
        // marks A alone, and C stays inactive along with B.
        std::function<void(GameObject&)> mark = [&](GameObject& g) {
            if (!g.activeSelf_ || g.activeInHierarchy_) return;
            g.activeInHierarchy_ = true;
            turnedOn.push_back(&g);
            for (auto& c : g.children_) mark(*c);
        };
        mark(o);
        // During a build the flags change at once, but the wakes are left to the end of the
        // outermost BuildScope.
        if (building_ > 0) {
            for (GameObject* g : turnedOn)
                builtRoots_.push_back(std::static_pointer_cast<GameObject>(g->shared_from_this()));
            return;
        }
        // The flags are tested again per object, since a hook of an earlier one may have switched
        // off or destroyed a later one.
        for (GameObject* g : turnedOn)
            if (g->activeInHierarchy_ && !g->destroying_) wake(*g);
    } else {
        deactivateTree(o);
    }
}

void World::deactivateTree(GameObject& o) {
    // A subtree that was already inactive stops here, so its behaviours get no second OnDisable.
    if (!o.activeInHierarchy_) return;
    o.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
        if (!b) continue;
        bool wasLive = b->live_;
        b->live_ = false;
        // During a build, or before Awake, no hook has run that OnDisable would have to answer, so
        // clearing live_ is enough.
        if (building_ > 0 || !b->awake_) continue;
        // Routines stop for a disabled behaviour too, while OnDisable below is kept for one that
        // was live.
        CurrentRoutines().StopAll(*b);
        if (wasLive) Guard(*b, "OnDisable", [b] { b->OnDisable(); });
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) deactivateTree(*o.children_[i]);
}

void World::OnActiveChanged(GameObject& root) {
    if (!root.inWorld_) return;
    activateTree(root);
}

void World::OnEnabledChanged(Behaviour& b) {
    bool was = b.live_;
    refreshLive(b);
    // A hook runs only if the effective state changed: enabling a behaviour on an inactive object
    // leaves live_ false and calls nothing.
    if (!b.awake_ || building_ > 0 || was == b.live_) return;
    if (b.live_) {
        Guard(b, "OnEnable", [&b] { b.OnEnable(); });
        // queueStart does nothing if Start has already run, so enabling again gives OnEnable
        // without another Start.
        queueStart(b);
    } else {
        Guard(b, "OnDisable", [&b] { b.OnDisable(); });
    }
}

// Expects tag_ to hold the new tag already; the old one is passed in because it is needed to find
// the list to leave.
void World::OnTagChanged(GameObject& o, const std::string& oldTag) {
    if (!o.inWorld_) return;
    if (auto it = byTag_.find(oldTag); it != byTag_.end()) std::erase(it->second, &o);
    byTag_[o.tag_].push_back(&o);
}

// ---- finding --------------------------------------------------------------------------------------------

static bool Shown(const GameObject* o) { return o->activeInHierarchy() && !o->isDestroying(); }

Ref<GameObject> World::Find(std::string_view name) const {
    for (GameObject* o : objects_)
        if (Shown(o) && o->name() == name) return Ref<GameObject>(o);
    return nullptr;
}

Ref<GameObject> World::FindWithTag(std::string_view tag) const {
    // StringHash is transparent, so the lookup takes the string_view as it is and builds no
    // std::string.
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (Shown(o)) return Ref<GameObject>(o);
    return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    for (GameObject* o : it->second)
        if (Shown(o)) out.push_back(o);
}

std::vector<Ref<GameObject>> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Ref<GameObject>> out;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return out;
    out.reserve(it->second.size());  // one allocation, not one per doubling
    for (GameObject* o : it->second)
        if (Shown(o)) out.emplace_back(o);
    return out;
}

// Builds the list of matching buckets at the first query for a type and reuses it. The stored
// pointers stay valid because an unordered_map does not move its elements when it grows. Register
// clears the cache when an empty bucket gets a component, since empty ones are left out here.
const std::vector<const std::vector<Component*>*>& World::bucketsOf(const TypeInfo& type) const {
    auto it = matching_.find(&type);
    if (it != matching_.end()) return it->second;
    auto& list = matching_[&type];
    for (auto& [t, bucket] : byType_) {
        if (bucket.empty()) continue;
        // A bucket holds components of one exact type, so testing the first one answers for all of
        // them.
        if (t == &type || type.isInstance(bucket.front())) list.push_back(&bucket);
    }
    return list;
}

Component* World::FirstOfType(const TypeInfo& type, bool activeOnly) const {
    Component* best = nullptr;
    for (auto* bucket : bucketsOf(type))
        for (Component* c : *bucket) {
            // Buckets are in seq_ order, so nothing further in this one can be older than best.
            // With buckets {4, 9} and {6}, 4 is taken from the first, and the second is left at 6.
            if (best && c->seq_ > best->seq_) break;
            if (c->destroying_ || c->destroyed_) continue;
            if (activeOnly && !Shown(c->ownerRaw_)) continue;
            best = c;
            break;
        }
    return best;
}

void World::AllOfType(const TypeInfo& type, std::vector<Component*>& out, bool activeOnly) const {
    // Sorting starts here, so what the caller already had in out keeps its place. The sort is
    // needed because matches come bucket by bucket, not in creation order.
    std::size_t from = out.size();
    for (auto* bucket : bucketsOf(type))
        for (Component* c : *bucket)
            if (!c->destroying_ && !c->destroyed_ && (!activeOnly || Shown(c->ownerRaw_))) out.push_back(c);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
              [](const Component* a, const Component* b) { return a->seq_ < b->seq_; });
}

std::vector<Ref<GameObject>> World::Roots() const {
    std::vector<Ref<GameObject>> out;
    for (auto& r : roots_)
        if (!r->destroying_) out.emplace_back(r);
    return out;
}

Ref<GameObject> World::FindPath(std::string_view path) const {
    auto slash = path.find('/');
    // For "Canvas/pnPause/btnResume" this is "Canvas", and FindChild gets "pnPause/btnResume".
    // Without a slash it is the whole path.
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->destroying_ || r->name() != first) continue;
        if (slash == std::string_view::npos) return Ref<GameObject>(r);
        // Several roots may share a name, so a miss under one goes on to the next.
        if (auto found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// ---- the frame ------------------------------------------------------------------------------------------

void World::RunPendingStarts() {
    // A Start may create or enable further behaviours; the loop repeats until their Starts have
    // run too, within the same call.
    while (!pendingStarts_.empty()) {
        // The batch is moved out so that hooks can append to pendingStarts_ without disturbing the
        // loop below.
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b) continue;
            b->startQueued_ = false;
            // A behaviour switched off before its create gets it when it is next enabled.
            if (b->started_ || !b->live_) continue;
            b->started_ = true;
            // This is the one place that enters a behaviour in the update lists, so no update pass
            // reaches it before its Start is due.
            addToUpdateLists(*b);
            Guard(*b, "Start", [b] { b->Start(); });
        }
    }
}

void World::addToUpdateLists(Behaviour& b) {
    if (b.inUpdateLists_) return;
    b.inUpdateLists_ = true;
    // The type's flags decide the lists, so a pass does not visit behaviours without that hook. A
    // disabled behaviour keeps its entry and is skipped by RunList.
    if (b.type_->hasUpdate) updaters_.push_back(&b);
    if (b.type_->hasLateUpdate) lateUpdaters_.push_back(&b);
    if (b.type_->hasFixedUpdate) fixedUpdaters_.push_back(&b);
}

namespace {
template <class Hook>
void RunList(const std::vector<Behaviour*>& list, const char* name, Hook hook) {
    // Behaviours added during the pass wait for the next one.
    const std::size_t n = list.size();
    // Entries must not be removed during a pass, because n would then reach past the end. Destroy
    // respects this by only marking; FlushDestroys has to wait until the pass is over.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b->isActiveAndEnabled()) World::Guard(*b, name, [&] { hook(*b); });
    }
}
}  // namespace

void World::RunFixedUpdates() {
    RunList(fixedUpdaters_, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
}
void World::RunUpdates() {
    RunList(updaters_, "Update", [](Behaviour& b) { b.Update(); });
}
void World::RunLateUpdates() {
    RunList(lateUpdaters_, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
}

void World::DeliverFocus(bool focused) {
    DeliverToLive("OnApplicationFocus", [focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void World::DeliverApplicationPause(bool paused) {
    DeliverToLive("OnApplicationPause", [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

// Every live behaviour at the call, skipping those an earlier one's message has put away.
void World::DeliverToLive(const char* message, const std::function<void(Behaviour&)>& deliver) {
    // Gathered before the first delivery, because a message may create objects and grow objects_
    // or a component list.
    std::vector<Ref<Behaviour>> targets;
    for (GameObject* o : objects_)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) targets.emplace_back(b);
    for (auto& ref : targets)
        if (Behaviour* b = ref.get(); b && b->live_) Guard(*b, message, [b, &deliver] { deliver(*b); });
}

// ---- destruction ----------------------------------------------------------------------------------------

void World::markDestroying(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // live_ goes off at once, so messages and pending Starts skip the component from here on,
        // though it stays in memory until the flush.
        b->live_ = false;
        if (b->awake_) CurrentRoutines().StopAll(*b);
    }
}

void World::markDestroying(GameObject& o) {
    o.destroying_ = true;
    for (auto& c : o.components_) markDestroying(*c);
    for (auto& child : o.children_) markDestroying(*child);
}

void World::Destroy(GameObject& o) {
    // A child of a destroyed object is already marked, so destroying it as well adds no entry to
    // the queue.
    if (o.destroying_ || !o.inWorld_) return;
    markDestroying(o);
    pendingDestroys_.emplace_back(&o);
}

void World::Destroy(Component& c) {
    if (c.destroying_ || !c.ownerRaw_ || !c.ownerRaw_->inWorld_) return;
    markDestroying(c);
    pendingDestroys_.emplace_back(&c);
}

void World::KeepAlive(GameObject& o) {
    if (!o.inWorld_ || o.destroying_) return;
    // UnloadScene looks at keepAlive_ on roots only, so the object has to leave its parent to be
    // spared.
    if (o.parentRaw_) {
        auto keep = Detach(o);
        Adopt(std::move(keep));
        o.transform.moved();  // its local values now count from the world's origin
        // Leaving an inactive parent can make the object active, in which case its tree wakes
        // here.
        activateTree(o);
    }
    o.keepAlive_ = true;
}

namespace {
void CollectTree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.children()) CollectTree(*c, out);
}
}  // namespace

void World::FlushDestroys() {
    // End hooks may destroy more objects; those form the next batch and are gone before this
    // returns.
    while (!pendingDestroys_.empty()) {
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();

        // Hooks first, while every object of the batch is still whole.
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
        for (auto& ref : batch) {
            Object* target = const_cast<Object*>(ref.identity());
            if (!target || target->destroyed_) continue;
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                CollectTree(*go, objects);
            } else {
                components.push_back(static_cast<Component*>(target));
            }
        }
        auto endHooks = [](Component& c) {
            auto* b = dynamic_cast<Behaviour*>(&c);
            // A behaviour that never woke gets neither OnDisable nor OnDestroy.
            if (!b || !b->awake_) return;
            // live_ was cleared when the component was marked, so whether OnDisable is due is
            // worked out again from the flags that marking leaves alone.
            if (b->enabled_ && b->ownerRaw_ && b->ownerRaw_->activeInHierarchy_)
                Guard(*b, "OnDisable", [b] { b->OnDisable(); });
            Guard(*b, "OnDestroy", [b] { b->OnDestroy(); });
        };
        for (GameObject* o : objects)
            for (std::size_t i = 0; i < o->components_.size(); ++i) endHooks(*o->components_[i]);
        for (Component* c : components) endHooks(*c);

        // Then take them out; the graveyard keeps them in memory until the indexes are clean.
        std::vector<std::shared_ptr<Object>> graveyard;
        for (GameObject* o : objects) {
            // A child destroyed before its parent is in the list twice, through its own entry and
            // through the parent's tree.
            if (o->destroyed_) continue;
            o->destroyed_ = true;
            for (auto& c : o->components_) {
                c->destroyed_ = true;
                graveyard.push_back(c);
            }
        }
        for (Component* c : components) {
            // Already marked above when its object is in the same batch; that object's component
            // list is emptied further down.
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            auto& list = c->ownerRaw_->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                graveyard.push_back(*it);
                list.erase(it);
            }
        }
        // Only the queued objects leave a parent or the root list; their descendants still hang on
        // them until the lists are emptied below.
        for (auto& ref : batch)
            if (auto* go = dynamic_cast<GameObject*>(const_cast<Object*>(ref.identity())))
                if (auto keep = Detach(*go)) graveyard.push_back(std::move(keep));
        needsCompact_ = true;
        compact();
        // Children and components of the destroyed objects go with the graveyard.
        for (Component* c : components) c->ownerRaw_ = nullptr;
        for (GameObject* o : objects) {
            for (auto& c : o->components_) {
                c->ownerRaw_ = nullptr;
                graveyard.push_back(std::move(c));
            }
            o->components_.clear();
            for (auto& c : o->children_) graveyard.push_back(std::move(c));
            o->children_.clear();
        }
        // Drops the references gathered here, after the indexes have stopped pointing at these
        // objects.
        graveyard.clear();
    }
}

void World::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(objects_, [](GameObject* o) { return o->destroyed_; });
    std::erase_if(moved_, [](GameObject* o) { return o->destroyed_; });
    for (auto& [tag, list] : byTag_) std::erase_if(list, [](GameObject* o) { return o->destroyed_; });
    // An emptied bucket stays in byType_, so the pointers in matching_ remain good and that cache
    // needs no pass of its own.
    for (auto& [type, list] : byType_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
    auto gone = [](Behaviour* b) { return b->destroyed_; };
    std::erase_if(updaters_, gone);
    std::erase_if(lateUpdaters_, gone);
    std::erase_if(fixedUpdaters_, gone);
    std::erase_if(pendingStarts_, [](const Ref<Behaviour>& r) { return !r; });
}

void World::TakeMoved(std::vector<GameObject*>& roots) {
    for (GameObject* o : moved_) {
        bool under = false;
        // Climbs until it meets a moved ancestor. If A and its grandchild C moved, C finds A and
        // is left out, and A alone is handed on.
        for (GameObject* p = o->parentRaw_; p && !under; p = p->parentRaw_) under = p->transform.moved_;
        if (!under) roots.push_back(o);
    }
    // Marks are cleared in a second loop: cleared in the first, A's mark could be gone before C
    // looks for it, and C would be handed on as well.
    for (GameObject* o : moved_) o->transform.moved_ = false;
    moved_.clear();
}

void World::UnloadScene() {
    for (auto& r : roots_)
        if (!r->keepAlive_) Destroy(*r);
    // Destroy only marked the roots, so roots_ did not change during the loop above; the hooks and
    // removals happen here.
    FlushDestroys();
}

void World::Clear() {
    // Unlike UnloadScene, this does not look at keepAlive_.
    for (auto& r : roots_) Destroy(*r);
    // Destroy hooks run only while an engine runs; a world cleared after its engine went just lets go.
    if (CurrentSlot<RoutineScheduler>::Has()) FlushDestroys();
    roots_.clear();
    objects_.clear();
    byType_.clear();
    byTag_.clear();
    matching_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    fixedUpdaters_.clear();
    pendingStarts_.clear();
    moved_.clear();
}

}  // namespace drev
