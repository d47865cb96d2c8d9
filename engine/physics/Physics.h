#pragma once

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

class btCollisionObject;
class btCollisionShape;

namespace drev {

class PhysicsWorld;
class Rigidbody;

// Layers a ray tests by default: all but layer 2 ("Ignore Raycast").
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

// A shape on a scene object, following its transform. A trigger collider reports entries (OnTriggerEnter,
// to the behaviours of both objects) and is never hit by rays or pushed against.
class Collider : public Behaviour {
public:
    static constexpr const char* kTypeName = "Collider";
    Collider() = default;
    Collider(const Collider& o) : Behaviour(o), isTrigger(o.isTrigger), center(o.center) {}
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center;  // offset from the object's position, in its own axes

    void OnEnable() override;
    void OnDisable() override;

    // The Bullet shape for the object's current scale.
    virtual std::unique_ptr<btCollisionShape> MakeShape() const = 0;
    // The values the shape is made from; a change rebuilds it at the next step.
    virtual std::array<float, 4> ShapeParams() const = 0;
    // Whether a world point lies inside (rays starting inside a collider pass through it).
    virtual bool Contains(const Vec3& world) const = 0;
    Vec3 worldCenter() const;
    Ref<Rigidbody> attachedRigidbody() const;

private:
    friend class PhysicsWorld;
    btCollisionObject* body_ = nullptr;  // owned by the physics world
};

class BoxCollider final : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void Describe(TypeBuilder<BoxCollider>& t);
    Vec3 size = Vec3::one();
    std::unique_ptr<btCollisionShape> MakeShape() const override;
    std::array<float, 4> ShapeParams() const override { return {size.x, size.y, size.z, 0}; }
    bool Contains(const Vec3& world) const override;
};

class SphereCollider final : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void Describe(TypeBuilder<SphereCollider>& t);
    float radius = 0.5f;
    std::unique_ptr<btCollisionShape> MakeShape() const override;
    std::array<float, 4> ShapeParams() const override { return {radius, 0, 0, 0}; }
    bool Contains(const Vec3& world) const override;
};

// Upright along the object's y axis; height includes both caps.
class CapsuleCollider final : public Collider {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void Describe(TypeBuilder<CapsuleCollider>& t);
    float radius = 0.5f;
    float height = 2.0f;
    std::unique_ptr<btCollisionShape> MakeShape() const override;
    std::array<float, 4> ShapeParams() const override { return {radius, height, 0, 0}; }
    bool Contains(const Vec3& world) const override;
};

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Moves the object by physics: gravity, forces, drag. Uses the object's first collider as its shape.
class Rigidbody final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Rigidbody";
    static void Describe(TypeBuilder<Rigidbody>& t);
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Force mode: a torque applied over the next physics step (continuous); the others change spin at once.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Without a collider the world integrates these itself.
    Vec3 velocity_, angularVelocity_, force_, torque_;
};

// A capsule moved by displacements, colliding and sliding along what it meets. It is a collider too, so
// triggers it walks into are told which character entered.
class CharacterController final : public Collider {
public:
    static constexpr const char* kTypeName = "CharacterController";
    static void Describe(TypeBuilder<CharacterController>& t);
    CharacterController() { center = {0, 0.9f, 0}; }
    CharacterController(const CharacterController& o);
    ~CharacterController() override;

    float radius = 0.4f;
    float height = 1.8f;
    float slopeLimit = 45.0f;  // degrees: steeper ground is a wall
    float skinWidth = 0.02f;

    // Moves by `motion` (world units); returns whether anything was touched.
    bool Move(const Vec3& motion);
    bool isGrounded() const { return grounded_; }
    Vec3 velocity() const { return velocity_; }

    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<btCollisionShape> MakeShape() const override;
    std::array<float, 4> ShapeParams() const override { return {radius, height, 0, 0}; }
    bool Contains(const Vec3& world) const override;

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    Vec3 velocity_;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The closest non-trigger collider on `layerMask` within maxDistance; colliders that contain the origin
    // are passed through.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static Vec3 gravity() { return {0, -9.81f, 0}; }
};

// The view: the main camera is the active one on an object tagged "MainCamera".
class Camera final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Camera";
    static void Describe(TypeBuilder<Camera>& t);
    float fieldOfView = 60.0f;    // vertical, degrees
    float aspect = 16.0f / 9.0f;  // of the part of the screen it draws into
    // The part of the screen it draws into, in shares of the screen from its bottom left (0,0,1,1: all of it).
    Rect viewport{0, 0, 1, 1};

    static Ref<Camera> main();
    // The viewport in pixels of a screen of that size.
    Rect PixelRect(int screenWidth, int screenHeight) const;
    // A ray through a viewport point (0,0 bottom left to 1,1 top right of the camera's own viewport).
    Ray ViewportPointToRay(const Vec3& viewport) const;
    // A ray through a point of the screen, in pixels of the current world's screen (origin bottom left).
    Ray ScreenPointToRay(Vec2 screen) const;
    // Where a world point shows on the screen, in its pixels; z is its depth in front of the camera
    // (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
};

// Pointer drags on colliders: a press of the primary pointer button on a collider (through the main camera)
// makes its object the one dragged; while the button stays down, that object's behaviours hear OnMouseDrag
// once a frame, before the frame's updates, wherever the pointer goes. Releasing the button ends it.
class PointerDrag {
public:
    void Deliver(bool pressedNow, bool held, Vec2 pointer);
    Ref<GameObject> target() const { return target_; }

private:
    Ref<GameObject> target_;
};

void RegisterPhysicsTypes();

}  // namespace drev
