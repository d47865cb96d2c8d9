#pragma once

// The baseline of the crowd benchmarks: 200 upright capsules straight in Bullet, as dynamic bodies driven
// towards the middle at an enemy's speed until they are within an enemy's stop distance of it, on a ground
// with whatever boxes the case's level has. Each step is one fixed step of the engine's length.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace drev::bench {

class BareCrowd {
public:
    struct Box {
        Vec3 centre, size;
    };
    static constexpr float kSpeed = 3.5f;      // EnemyDef::moveSpeed
    static constexpr float kStopDistance = 4;  // EnemyDef::stopDistance
    static constexpr float kStep = 0.02f;      // the engine's fixed step

    BareCrowd(const std::vector<Box>& level, const std::vector<Vec3>& posts) {
        world_.setGravity({0, -9.81f, 0});
        for (const Box& b : level)
            add(std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2)), b.centre, 0);
        for (const Vec3& post : posts)
            capsules_.push_back(add(std::make_unique<btCapsuleShape>(0.35f, 1.1f), post + Vec3{0, 0.9f, 0}, 1));
    }
    ~BareCrowd() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    void Step() {
        for (btRigidBody* c : capsules_) {
            btVector3 p = c->getWorldTransform().getOrigin();
            btVector3 flat(-p.x(), 0, -p.z());
            btVector3 walk = flat.length() > kStopDistance ? flat.normalized() * kSpeed : btVector3(0, 0, 0);
            c->setLinearVelocity({walk.x(), c->getLinearVelocity().y(), walk.z()});
        }
        world_.stepSimulation(kStep, 0, kStep);
    }
    bool Ray(const btVector3& from, const btVector3& to) const {
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world_.rayTest(from, to, cb);
        return cb.hasHit();
    }

private:
    btRigidBody* add(std::unique_ptr<btCollisionShape> shape, const Vec3& at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto motion = std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, motion.get(), shape.get(), inertia));
        if (mass > 0) {
            body->setAngularFactor(0);  // upright, as characters are
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world_.addRigidBody(body.get());
        shapes_.push_back(std::move(shape));
        motions_.push_back(std::move(motion));
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> capsules_;
};

}  // namespace drev::bench
