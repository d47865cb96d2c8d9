#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace drev {

// The loaded scene objects, their indexes (by type and by tag) and their lifecycle: wake, enable, create,
// disable, destruction. One per engine.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;

    // A new object at the root or under `parent`.
    Ref<GameObject> Create(std::string name, Ref<GameObject> parent = nullptr);

    // While building a scene or a copy, hooks wait: the whole tree wakes when the build ends, so every
    // wake runs after every value is in place and before any create.
    class BuildScope {
    public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;

    private:
        World& w_;
    };
    bool building() const { return building_ > 0; }

    // While one lives, CurrentWorld() is this world instead of the running engine's: a world built aside
    // (the objects of a picture) that no engine steps. They nest; each gives back the one before it.
    class Aside {
    public:
        explicit Aside(World& w);
        ~Aside();
        Aside(const Aside&) = delete;

    private:
        World* previous_;
    };

    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void KeepAlive(GameObject& object);

    // Scene order: creation order.
    Ref<GameObject> Find(std::string_view name) const;
    Ref<GameObject> FindWithTag(std::string_view tag) const;
    std::vector<Ref<GameObject>> FindAllWithTag(std::string_view tag) const;
    // Appends to `out` without allocating a fresh vector, for per-frame callers.
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    Component* FirstOfType(const TypeInfo& type, bool activeOnly = true) const;
    void AllOfType(const TypeInfo& type, std::vector<Component*>& out, bool activeOnly = true) const;
    // Objects at the root, in creation order.
    std::vector<Ref<GameObject>> Roots() const;
    // An object by path from the root ("Canvas/pnPause/btnResume").
    Ref<GameObject> FindPath(std::string_view path) const;

    // Frame steps.
    void RunPendingStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void DeliverFocus(bool focused);
    void DeliverApplicationPause(bool paused);
    // End of frame: really destroy what was destroyed during the frame.
    void FlushDestroys();
    // Destroys every object not kept alive (a scene load), then flushes.
    void UnloadScene();
    // Destroys everything (engine shutdown).
    void Clear();

    // Called by objects and components.
    void OnActiveChanged(GameObject& root);
    void OnEnabledChanged(Behaviour& b);
    void OnTagChanged(GameObject& o, const std::string& oldTag);
    void Register(GameObject& o);
    void Register(Component& c, GameObject& owner);
    void Adopt(std::shared_ptr<GameObject> root);       // a root object joins the scene
    std::shared_ptr<GameObject> Detach(GameObject& o);  // removes from its parent or the root list

    std::size_t ObjectCount() const { return objects_.size(); }

    // Objects whose transform changed since the last take, each once (Transform tells it).
    void NoteMoved(GameObject& o) { moved_.push_back(&o); }
    // Hands on the moved objects that are not under another moved one (whose trees hold them), then clears
    // every mark: the physics world re-reads these trees at each step and nothing else.
    void TakeMoved(std::vector<GameObject*>& roots);

    // The screen the interface lays out on: its size, safe area and the banner's strip.
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // Runs a hook of a component, logging instead of propagating what it throws.
    template <class F>
    static void Guard(const Component& c, const char* hook, F&& f);

private:
    void DeliverToLive(const char* message, const std::function<void(Behaviour&)>& deliver);
    void activateTree(GameObject& o);
    void wake(GameObject& o);
    void deactivateTree(GameObject& o);
    void refreshLive(Behaviour& b);
    void queueStart(Behaviour& b);
    void addToUpdateLists(Behaviour& b);
    void markDestroying(GameObject& o);
    void markDestroying(Component& c);
    void reallyDestroy(GameObject& o);
    void compact();
    const std::vector<const std::vector<Component*>*>& bucketsOf(const TypeInfo& type) const;

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Screen screen_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<GameObject*> objects_;  // every object in the world, creation order
    std::unordered_map<const TypeInfo*, std::vector<Component*>> byType_;
    std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> byTag_;
    // Per queried type, the exact-type buckets whose components are instances of it.
    mutable std::unordered_map<const TypeInfo*, std::vector<const std::vector<Component*>*>> matching_;
    std::vector<Behaviour*> updaters_, lateUpdaters_, fixedUpdaters_;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroys_;
    std::vector<GameObject*> moved_;  // marked moved, in the order they moved; the destroyed leave in compact
    std::vector<std::shared_ptr<GameObject>> builtRoots_;  // awaiting their wake at the end of a build
    int building_ = 0;
    bool needsCompact_ = false;
    std::uint64_t nextSeq_ = 1;
};

World& CurrentWorld();

// ---- templates -------------------------------------------------------------------------------------------

template <class F>
void World::Guard(const Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogHookError(c, hook, e.what());
    }
}

}  // namespace drev
