#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Current.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace drev {

namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

// What a Bullet object stands for.
struct Owner {
    Collider* collider = nullptr;              // a collider (static, kinematic or a rigid body)
    CharacterController* character = nullptr;  // or a character's capsule
    GameObject* object() const {
        Component* c = collider ? static_cast<Component*>(collider) : static_cast<Component*>(character);
        return c ? c->gameObject().get() : nullptr;
    }
};

Owner* OwnerOf(const btCollisionObject* o) { return static_cast<Owner*>(o->getUserPointer()); }
bool IsTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Unity-like drag: velocity scaled by 1 / (1 + drag·dt) per step, as Bullet damping for 0.02 s steps.
btScalar DampingFor(float drag) {
    if (drag <= 0) return 0;
    double perStep = 1.0 / (1.0 + drag * 0.02);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 50.0), 0.0, 1.0));
}

// Bullet's broadphase keeps the shapes that stood still for two steps in a tree of their own. Whenever shapes
// settle into it (the boxes of a load, or one that moved and stopped), its default goes on to re-sort a hundredth
// of that whole tree every step until it has gone over all of it (btDbvtBroadphase::m_fixedleft, at the rate
// m_fupdates): about a hundred steps of work on every still shape, though nothing in the tree is moving. Here
// that re-sorting never starts: a batch that makes up a large part of the tree (a load) rebuilds it once, top
// down, in the step it settles; a few settling into a built tree are inserted like any other and leave it be.
class StillShapesBroadphase final : public btDbvtBroadphase {
public:
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        btDbvt& still = m_sets[FIXED_SET];
        const int before = still.m_leaves;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        const int settled = still.m_leaves - before;
        if (settled > 0 && kRebuildShare * settled >= still.m_leaves) still.optimizeTopDown(kBottomUpLeaves);
        m_fixedleft = 0;
    }

private:
    static constexpr int kRebuildShare = 4;  // a batch of at least a quarter of the tree rebuilds it
    // Below this many leaves a branch is paired bottom up, which costs the cube of its size: Bullet's default
    // of 128 makes a rebuild of 10,000 shapes take longer than the whole re-sorting it replaces.
    static constexpr int kBottomUpLeaves = 8;
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    StillShapesBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    struct Entry {
        // The object goes first: it points to its shape, motion state and owner.
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<Owner> owner;
        std::unique_ptr<btCollisionObject> object;
        Ref<Component> component;
        // What the Bullet object was built from, to notice changes made to the component since.
        Vec3 scale, center;
        std::array<float, 4> params{};
        bool trigger = false;
        btTransform written = btTransform::getIdentity();  // a dynamic body's pose as last written to its object
        const GameObject* on = nullptr;                    // the object it sits on
    };
    std::unordered_map<const void*, Entry> entries;  // by collider or character controller
    // The same entries by the object they sit on, for the trees that moved; and the dynamic bodies, which
    // are looked at every step.
    std::unordered_map<const GameObject*, std::vector<Entry*>> byObject;
    std::vector<Entry*> dynamics;
    std::vector<GameObject*> movedRoots;  // reused from step to step
    std::vector<Collider*> triggers;
    std::set<std::pair<const void*, const void*>> overlaps;  // (trigger, other) during the last step
    struct Entry2 {
        Ref<Collider> trigger;
        Ref<Component> other;  // the collider or character controller that entered
    };
    std::vector<Entry2> entered;
    std::vector<Rigidbody*> loose;  // rigid bodies without a collider
    // Colliders added since the last step: code usually sets their values right after adding them, so
    // queries check these before the next step does.
    std::vector<Ref<Collider>> fresh;

    Impl() {
        world.setGravity(ToBt(Physics::gravity()));
        // Bullet refreshes the bounds of active objects only; static shapes are not even in its list (see
        // addStatic), and their bounds are set when they move (place).
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& [key, e] : entries) world.removeCollisionObject(e.object.get());
    }

    static btTransform PoseOf(const Component& c, const Vec3& center) {
        const Transform& t = c.transform();
        Quat r = t.rotation();
        Vec3 p = t.position() +
                 r * Vec3{center.x * t.localScale().x, center.y * t.localScale().y, center.z * t.localScale().z};
        return btTransform(ToBt(r), ToBt(p));
    }

    void addCollider(Collider& c) {
        removeKey(&c);
        Entry e;
        e.component = Ref<Component>(&c);
        e.shape = c.MakeShape();
        e.owner = std::make_unique<Owner>(Owner{&c, nullptr});
        e.scale = c.transform().localScale();
        e.center = c.center;
        e.params = c.ShapeParams();
        e.trigger = c.isTrigger;
        btTransform pose = PoseOf(c, c.center);
        e.written = pose;
        auto rb = c.attachedRigidbody();
        bool dynamic = rb && rb->isActiveAndEnabled() && !rb->isKinematic && !c.isTrigger;
        if (dynamic) {
            btVector3 inertia(0, 0, 0);
            btScalar mass = std::max(rb->mass, 1e-4f);
            e.shape->calculateLocalInertia(mass, inertia);
            e.motion = std::make_unique<btDefaultMotionState>(pose);
            btRigidBody::btRigidBodyConstructionInfo info(mass, e.motion.get(), e.shape.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            applySettings(*body, *rb);
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setLinearVelocity(ToBt(rb->velocity_));
            e.object = std::move(body);
        } else {
            e.object = std::make_unique<btCollisionObject>();
            e.object->setCollisionShape(e.shape.get());
            e.object->setWorldTransform(pose);
            int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            e.object->setCollisionFlags(flags);
            e.object->setActivationState(ISLAND_SLEEPING);
        }
        e.object->setUserPointer(e.owner.get());
        e.object->setUserIndex(c.object().layer);
        if (dynamic) world.addRigidBody(static_cast<btRigidBody*>(e.object.get()));
        else addStatic(*e.object);
        c.body_ = e.object.get();
        if (c.isTrigger) triggers.push_back(&c);
        e.on = &c.object();
        Entry& added = entries.emplace(&c, std::move(e)).first->second;
        byObject[added.on].push_back(&added);
        if (dynamic) dynamics.push_back(&added);
        fresh.emplace_back(&c);
    }

    // A static shape joins the broadphase only, not Bullet's list of objects: Bullet walks that list several
    // times a step (bounds, islands, kinematic states), and walls that never move have no business there.
    // Rays, sweeps, contact tests and the pairs of dynamic bodies all find shapes through the broadphase.
    // Removing one is Bullet's own removeCollisionObject, which finds it in no list and leaves that alone.
    void addStatic(btCollisionObject& o) {
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        o.setBroadphaseHandle(world.getBroadphase()->createProxy(
            lo, hi, o.getCollisionShape()->getShapeType(), &o, btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, world.getDispatcher()));
    }

    // A static shape's new pose, with its bounds: Bullet refreshes only those of the objects in its list.
    void place(btCollisionObject& o, const btTransform& pose) {
        o.setWorldTransform(pose);
        world.updateSingleAabb(&o);
    }

    // Drag, gravity and mass are plain fields that code sets at any time after adding the body.
    void applySettings(btRigidBody& body, const Rigidbody& rb) {
        body.setDamping(DampingFor(rb.drag), DampingFor(rb.angularDrag));
        btVector3 g = rb.useGravity ? ToBt(Physics::gravity()) : btVector3(0, 0, 0);
        if (!(body.getGravity() == g)) body.setGravity(g);
        btScalar mass = std::max(rb.mass, 1e-4f);
        if (std::fabs(body.getInvMass() * mass - 1) > 1e-4f) {
            btVector3 inertia(0, 0, 0);
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.updateInertiaTensor();
        }
    }

    bool changed(const Collider& col, const Entry& e) const {
        return col.transform().localScale() != e.scale || col.ShapeParams() != e.params || col.isTrigger != e.trigger ||
               col.center != e.center;
    }

    void syncFresh() {
        if (fresh.empty()) return;
        auto list = std::move(fresh);
        fresh.clear();
        for (auto& ref : list) {
            Collider* col = ref.get();
            if (!col) continue;
            auto it = entries.find(col);
            if (it == entries.end()) continue;
            if (changed(*col, it->second)) addCollider(*col);
            else if (!btRigidBody::upcast(it->second.object.get()))
                place(*it->second.object, PoseOf(*col, col->center));
        }
        fresh.clear();
    }

    void addCharacter(CharacterController& cc) {
        removeKey(&cc);
        Entry e;
        e.component = Ref<Component>(&cc);
        float cyl = std::max(cc.height - 2 * cc.radius, 0.0f);
        e.shape = std::make_unique<btCapsuleShape>(cc.radius, cyl);
        e.owner = std::make_unique<Owner>(Owner{nullptr, &cc});
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        e.object->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), ToBt(cc.transform().position() + cc.center)));
        e.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        e.object->setUserPointer(e.owner.get());
        e.object->setUserIndex(cc.object().layer);
        world.addCollisionObject(e.object.get());
        cc.body_ = e.object.get();
        e.on = &cc.object();
        Entry& added = entries.emplace(&cc, std::move(e)).first->second;
        byObject[added.on].push_back(&added);
    }

    void removeKey(const void* key) {
        auto it = entries.find(key);
        if (it == entries.end()) return;
        world.removeCollisionObject(it->second.object.get());
        if (it->second.owner->collider) {
            it->second.owner->collider->body_ = nullptr;
            std::erase(triggers, it->second.owner->collider);
        }
        if (it->second.owner->character) it->second.owner->character->body_ = nullptr;
        std::erase_if(overlaps, [key](auto& p) { return p.first == key || p.second == key; });
        Entry* gone = &it->second;
        if (auto on = byObject.find(gone->on); on != byObject.end()) {
            std::erase(on->second, gone);
            if (on->second.empty()) byObject.erase(on);
        }
        std::erase(dynamics, gone);
        entries.erase(it);
    }

    // Static and kinematic shapes follow their objects' transforms; dynamic bodies drive theirs, unless
    // something moved the object since (a teleport). A collider whose settings changed is rebuilt. Only what
    // may have changed is looked at: colliders added since the last step, the dynamic bodies, and the trees
    // of the objects whose transforms moved (the world keeps their marks).
    void syncFromTransforms() {
        syncFresh();
        std::vector<Collider*> rebuild;
        for (Entry* e : dynamics) {
            Collider* col = e->owner->collider;
            if (!col || !e->component) continue;
            if (changed(*col, *e)) {
                rebuild.push_back(col);
                continue;
            }
            auto* rb = static_cast<btRigidBody*>(e->object.get());
            if (auto settings = col->attachedRigidbody()) applySettings(*rb, *settings);
            btTransform pose = PoseOf(*col, col->center);
            if (!(pose == e->written)) {
                rb->setWorldTransform(pose);
                e->motion->setWorldTransform(pose);
                e->written = pose;
            }
        }
        movedRoots.clear();
        CurrentWorld().TakeMoved(movedRoots);
        for (GameObject* o : movedRoots) syncTree(*o, rebuild);
        for (Collider* col : rebuild) addCollider(*col);
        fresh.clear();
    }

    void syncTree(const GameObject& o, std::vector<Collider*>& rebuild) {
        if (auto it = byObject.find(&o); it != byObject.end())
            for (Entry* e : it->second) {
                if (!e->component) continue;
                if (auto* col = e->owner->collider) {
                    if (btRigidBody::upcast(e->object.get())) continue;  // the dynamic bodies' own pass
                    if (changed(*col, *e)) rebuild.push_back(col);
                    else place(*e->object, PoseOf(*col, col->center));
                } else if (auto* cc = e->owner->character) {
                    e->object->setWorldTransform(
                        btTransform(btQuaternion::getIdentity(), ToBt(cc->transform().position() + cc->center)));
                }
            }
        for (auto& child : o.children()) syncTree(*child, rebuild);
    }

    void syncToTransforms() {
        for (Entry* e : dynamics) {
            auto* rb = static_cast<btRigidBody*>(e->object.get());
            Collider* col = e->owner->collider;
            if (!col || !e->component) continue;
            const btTransform& t = rb->getWorldTransform();
            Transform& tr = col->transform();
            Quat r = FromBt(t.getRotation());
            tr.SetRotation(r);
            tr.SetPosition(FromBt(t.getOrigin()) - r * Vec3{col->center.x * tr.localScale().x,
                                                            col->center.y * tr.localScale().y,
                                                            col->center.z * tr.localScale().z});
            e->written = PoseOf(*col, col->center);
        }
    }

    void findTriggerEntries() {
        struct Collect : btCollisionWorld::ContactResultCallback {
            const btCollisionObject* self;
            std::unordered_set<const btCollisionObject*> found;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                     const btCollisionObjectWrapper* b, int, int) override {
                if (cp.getDistance() > 0) return 0;
                const btCollisionObject* other = a->getCollisionObject() == self ? b->getCollisionObject()
                                                                                 : a->getCollisionObject();
                found.insert(other);
                return 0;
            }
        };
        std::set<std::pair<const void*, const void*>> now;
        for (Collider* trig : triggers) {
            if (!trig->body_) continue;
            Collect cb;
            cb.self = trig->body_;
            world.contactTest(trig->body_, cb);
            for (const btCollisionObject* other : cb.found) {
                Owner* o = OwnerOf(other);
                if (!o || IsTrigger(other)) continue;
                // Only moving things enter triggers: characters and rigid bodies, not the level's walls.
                const void* key = o->collider ? static_cast<const void*>(o->collider) : o->character;
                bool moving = o->character || (o->collider && o->collider->attachedRigidbody());
                if (!moving) continue;
                now.insert({trig, key});
                if (!overlaps.contains({trig, key})) {
                    Component* otherComp = o->collider ? static_cast<Component*>(o->collider) : o->character;
                    entered.push_back({Ref<Collider>(trig), Ref<Component>(otherComp)});
                }
            }
        }
        overlaps = std::move(now);
    }

    void integrateLoose(float dt) {
        for (Rigidbody* rb : loose) {
            if (!rb->isActiveAndEnabled() || rb->isKinematic) continue;
            if (rb->useGravity) rb->velocity_ += Physics::gravity() * dt;
            rb->velocity_ += rb->force_ * (dt / std::max(rb->mass, 1e-4f));
            rb->velocity_ *= 1.0f / (1.0f + rb->drag * dt);
            rb->angularVelocity_ += rb->torque_ * (dt / std::max(rb->mass, 1e-4f));
            rb->angularVelocity_ *= 1.0f / (1.0f + rb->angularDrag * dt);
            rb->force_ = {};
            rb->torque_ = {};
            rb->transform().Translate(rb->velocity_ * dt);
        }
    }
};

PhysicsWorld& CurrentPhysics() { return CurrentSlot<PhysicsWorld>::Get(); }

// The Bullet body that moves a rigid body's object: none while it has no collider in the world.
btRigidBody* PhysicsWorld::BodyOf(const Rigidbody& rb) {
    auto col = rb.GetComponent<Collider>();
    return col && col->body_ ? btRigidBody::upcast(col->body_) : nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& c) { impl_->addCollider(c); }
void PhysicsWorld::Remove(Collider& c) { impl_->removeKey(&c); }
void PhysicsWorld::Add(CharacterController& cc) { impl_->addCharacter(cc); }
void PhysicsWorld::Remove(CharacterController& cc) { impl_->removeKey(&cc); }
std::size_t PhysicsWorld::ColliderCount() const { return impl_->entries.size(); }

void PhysicsWorld::RigidbodyChanged(Rigidbody& rb) {
    std::erase(impl_->loose, &rb);
    auto col = rb.GetComponent<Collider>();
    if (col && dynamic_cast<CharacterController*>(col.get())) return;  // characters move only by Move
    if (col && col->isActiveAndEnabled()) {
        impl_->addCollider(*col);  // rebuilt as dynamic or static
    } else if (rb.isActiveAndEnabled()) {
        impl_->loose.push_back(&rb);
    }
}

void PhysicsWorld::Step(float dt) {
    impl_->syncFromTransforms();
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->syncToTransforms();
    impl_->integrateLoose(dt);
    impl_->findTriggerEntries();
}

void PhysicsWorld::DispatchTriggers() {
    auto entered = std::move(impl_->entered);
    impl_->entered.clear();
    for (auto& e : entered) {
        Collider* trig = e.trigger.get();
        Component* other = e.other.get();
        if (!trig || !other || trig->isDestroying() || other->isDestroying()) continue;
        // The other side's collider, if it has one: what the trigger's behaviours are told entered.
        Ref<Collider> otherCollider = Ref<Component>(other).As<Collider>();
        if (!otherCollider) otherCollider = other->GetComponent<Collider>();
        auto tell = [](GameObject* o, Ref<Collider> who) {
            if (!o || o->isDestroying()) return;
            std::vector<Ref<Component>> list(o->components().begin(), o->components().end());
            for (auto& ref : list)
                if (auto* b = dynamic_cast<Behaviour*>(ref.get()); b && b->isActiveAndEnabled())
                    World::Guard(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(who); });
        };
        tell(trig->gameObject().get(), otherCollider);
        if (Component* stillThere = e.other.get(); stillThere && !stillThere->isDestroying())
            tell(stillThere->gameObject().get(), e.trigger);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) const {
    if (!(maxDistance > 0)) return false;
    impl_->syncFresh();
    float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    btVector3 from = ToBt(ray.origin);
    btVector3 to = ToBt(ray.origin + ray.direction.normalized() * reach);
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        Vec3 origin;
        int mask;
        Closest(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (IsTrigger(o)) return false;
            int layer = o->getUserIndex();
            return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            Owner* o = OwnerOf(r.m_collisionObject);
            if (o && o->collider && o->collider->Contains(origin)) return m_closestHitFraction;
            // A ray from inside a character (its camera) passes out of it.
            if (o && o->character && o->character->Contains(origin)) return m_closestHitFraction;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(from, to);
    cb.origin = ray.origin;
    cb.mask = layerMask;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Owner* o = OwnerOf(cb.m_collisionObject);
    hit = RaycastHit{};
    if (o && o->collider) hit.collider = Ref<Collider>(o->collider);
    if (o && o->character) hit.collider = Ref<Collider>(o->character);
    if (o) hit.gameObject = Ref<GameObject>(o->object());
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld);
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * reach;
    return true;
}

bool PhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& motion) {
    auto it = impl_->entries.find(&cc);
    Transform& t = cc.transform();
    Vec3 start = t.position();
    if (it == impl_->entries.end()) {  // not in the world (disabled): moves freely
        t.SetPosition(start + motion);
        return false;
    }
    impl_->syncFresh();
    auto* shape = static_cast<btConvexShape*>(it->second.shape.get());
    btCollisionObject* self = it->second.object.get();

    // A character never bumps into colliders of its own object or its children (an enemy's body parts sit
    // inside its capsule and follow it a step late).
    struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
        const btCollisionObject* self;
        const GameObject* body;
        Sweep(const btVector3& a, const btVector3& b, const btCollisionObject* s, const GameObject* own)
            : ClosestConvexResultCallback(a, b), self(s), body(own) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == self || IsTrigger(o)) return false;
            Owner* owner = OwnerOf(o);
            const GameObject* g = owner && owner->collider ? owner->object() : nullptr;
            return !(g && g->IsChildOf(*body));
        }
    };

    const float minStep = 1e-5f;
    const float groundCos = std::cos(cc.slopeLimit * 3.14159265f / 180.0f);
    bool touched = false;
    bool grounded = false;
    Vec3 pos = start + cc.center;
    Vec3 remaining = motion;
    for (int iteration = 0; iteration < 4 && remaining.magnitude() > minStep; ++iteration) {
        btTransform from(btQuaternion::getIdentity(), ToBt(pos));
        btTransform to(btQuaternion::getIdentity(), ToBt(pos + remaining));
        Sweep cb(from.getOrigin(), to.getOrigin(), self, &cc.object());
        impl_->world.convexSweepTest(shape, from, to, cb, cc.skinWidth);
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        touched = true;
        Vec3 normal = FromBt(cb.m_hitNormalWorld).normalized();
        float len = remaining.magnitude();
        float travel = std::max(0.0f, static_cast<float>(cb.m_closestHitFraction) * len - cc.skinWidth);
        pos += remaining.normalized() * travel;
        if (normal.y >= groundCos) grounded = true;
        // Slide: what is left, without the part into the surface.
        Vec3 left = remaining * (1.0f - travel / len);
        remaining = left - normal * Vec3::Dot(left, normal);
    }
    // Ground probe: standing on something just below counts as grounded.
    if (!grounded) {
        btTransform from(btQuaternion::getIdentity(), ToBt(pos));
        btTransform to(btQuaternion::getIdentity(), ToBt(pos + Vec3{0, -2 * cc.skinWidth - 0.01f, 0}));
        Sweep cb(from.getOrigin(), to.getOrigin(), self, &cc.object());
        impl_->world.convexSweepTest(shape, from, to, cb, cc.skinWidth);
        if (cb.hasHit() && FromBt(cb.m_hitNormalWorld).normalized().y >= groundCos && motion.y <= 0) grounded = true;
    }
    t.SetPosition(pos - cc.center);
    self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
    float dt = Time::deltaTime();
    cc.velocity_ = dt > 0 ? (t.position() - start) / dt : Vec3{};
    cc.grounded_ = grounded;
    return touched;
}

void PhysicsWorld::ApplyForce(Rigidbody& rb, const Vec3& force, bool impulse, bool massless) {
    btRigidBody* body = BodyOf(rb);
    Vec3 f = massless ? force * std::max(rb.mass, 1e-4f) : force;
    if (!body) {
        if (impulse) rb.velocity_ += f / std::max(rb.mass, 1e-4f);
        else rb.force_ += f;
        return;
    }
    if (impulse) body->applyCentralImpulse(ToBt(f));
    else body->applyCentralForce(ToBt(f));
}

void PhysicsWorld::ApplyTorque(Rigidbody& rb, const Vec3& torque, bool impulse, bool massless) {
    btRigidBody* body = BodyOf(rb);
    Vec3 tq = massless ? torque * std::max(rb.mass, 1e-4f) : torque;
    if (!body) {
        if (impulse) rb.angularVelocity_ += tq / std::max(rb.mass, 1e-4f);
        else rb.torque_ += tq;
        return;
    }
    if (impulse) body->applyTorqueImpulse(ToBt(tq));
    else body->applyTorque(ToBt(tq));
}

Vec3 PhysicsWorld::Velocity(const Rigidbody& rb) const {
    btRigidBody* body = BodyOf(rb);
    return body ? FromBt(body->getLinearVelocity()) : rb.velocity_;
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const Vec3& v) {
    rb.velocity_ = v;
    if (btRigidBody* body = BodyOf(rb)) body->setLinearVelocity(ToBt(v));
}

Vec3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
    btRigidBody* body = BodyOf(rb);
    return body ? FromBt(body->getAngularVelocity()) : rb.angularVelocity_;
}

}  // namespace drev
