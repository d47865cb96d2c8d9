#pragma once

#include <memory>

#include "engine/core/Math.h"

class btRigidBody;

namespace drev {

class Collider;
class CharacterController;
class Rigidbody;
struct Ray;
struct RaycastHit;

// The engine's physics world, backed by Bullet. Colliders, rigid bodies and character controllers register
// while enabled; the engine runs Step once per fixed step and then dispatches that step's trigger entries.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(CharacterController& cc);
    void Remove(CharacterController& cc);
    // A rigid body came or went: the object's colliders are rebuilt as static or dynamic.
    void RigidbodyChanged(Rigidbody& rb);

    void Step(float dt);
    // Trigger entries found by the last step, delivered now to the behaviours of both objects, skipping
    // objects destroyed meanwhile.
    void DispatchTriggers();

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) const;
    // Collide-and-slide of a capsule; sets grounded and returns whether anything was touched.
    bool MoveCharacter(CharacterController& cc, const Vec3& motion);

    void ApplyForce(Rigidbody& rb, const Vec3& force, bool impulse, bool massless);
    void ApplyTorque(Rigidbody& rb, const Vec3& torque, bool impulse, bool massless);
    Vec3 Velocity(const Rigidbody& rb) const;
    void SetVelocity(Rigidbody& rb, const Vec3& v);
    Vec3 AngularVelocity(const Rigidbody& rb) const;

    std::size_t ColliderCount() const;

private:
    static btRigidBody* BodyOf(const Rigidbody& rb);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The running engine's physics world.
PhysicsWorld& CurrentPhysics();

}  // namespace drev
