/*
 * Ties scene components to the current physics world, which does the simulating. Colliders and
 * characters join that world when enabled and leave it when disabled, while rigid bodies report
 * both changes and pass forces and velocities through to it. Collider types here build a Bullet
 * shape from their fields and also answer a point-inside test, and the two have to work from the
 * same dimensions. The camera converts between screen pixels, its viewport and world space.
 * Pointer drags chain these together: a pressed pixel becomes a ray, the ray a hit object, and
 * that object's behaviours get the drag hook.
 */
#include "engine/physics/Physics.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace drev {

namespace {
// A sphere has one radius, so an uneven scale acts through its largest axis, sign ignored: (1, -3,
// 2) gives 3.
float MaxAbs(const Vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

// ---- colliders ------------------------------------------------------------------------------------------

Collider::~Collider() = default;

void Collider::OnEnable() { CurrentPhysics().Add(*this); }
void Collider::OnDisable() { CurrentPhysics().Remove(*this); }

// The offset is scaled before it is rotated because it is given in the object's own axes. Center
// (0, 1, 0) with scale (1, 2, 1), no rotation and position (5, 0, 0) gives (5, 2, 0).
Vec3 Collider::worldCenter() const {
    const Transform& t = transform();
    return t.position() +
           t.rotation() * Vec3{center.x * t.localScale().x, center.y * t.localScale().y, center.z * t.localScale().z};
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;  // characters move only by Move
    return GetComponent<Rigidbody>();
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.field("isTrigger", &BoxCollider::isTrigger)
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
}

// Bullet takes half extents, hence the halving. The absolute value keeps a mirroring scale from
// making an extent negative: size 2 at scale -3 gives 3.
std::unique_ptr<btCollisionShape> BoxCollider::MakeShape() const {
    const Vec3& s = transform().localScale();
    return std::make_unique<btBoxShape>(
        btVector3(std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2));
}

bool BoxCollider::Contains(const Vec3& world) const {
    const Transform& t = transform();
    // Undoes position and rotation but not scale, so the point stays in world units and is
    // compared with the scaled half sizes. Nothing is divided by the scale, so a zero scale does
    // no harm. A point on the surface counts as inside.
    Vec3 local = t.rotation().inverse() * (world - worldCenter());
    const Vec3& s = t.localScale();
    return std::fabs(local.x) <= std::fabs(size.x * s.x) / 2 && std::fabs(local.y) <= std::fabs(size.y * s.y) / 2 &&
           std::fabs(local.z) <= std::fabs(size.z * s.z) / 2;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.field("isTrigger", &SphereCollider::isTrigger)
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape() const {
    return std::make_unique<btSphereShape>(radius * MaxAbs(transform().localScale()));
}

bool SphereCollider::Contains(const Vec3& world) const {
    return Vec3::Distance(world, worldCenter()) <= radius * MaxAbs(transform().localScale());
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.field("isTrigger", &CapsuleCollider::isTrigger)
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape() const {
    const Vec3& s = transform().localScale();
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.z));
    // Bullet wants the distance between the cap centres, not the full height: radius 0.5 and
    // height 2 at scale 1 give 1. When the caps alone exceed the height, the length stops at 0 and
    // the shape is a sphere.
    float h = height * std::fabs(s.y);
    return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
}

bool CapsuleCollider::Contains(const Vec3& world) const {
    const Transform& t = transform();
    const Vec3& s = t.localScale();
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.z));
    float half = std::max(height * std::fabs(s.y) / 2 - r, 0.0f);
    Vec3 local = t.rotation().inverse() * (world - worldCenter());
    // Reduces y to how far the point lies beyond the segment between the cap centres, so the
    // length left is the distance to that segment. With half 0.5, y 0.3 becomes 0, 0.9 becomes 0.4
    // and -0.9 becomes -0.4.
    local.y = std::clamp(local.y, -half, half) == local.y ? 0 : (local.y > 0 ? local.y - half : local.y + half);
    return local.magnitude() <= r;
}

// ---- rigid bodies ---------------------------------------------------------------------------------------

Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic) {}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .property("velocity", &Rigidbody::velocity)
        .property("angularVelocity", &Rigidbody::angularVelocity);
}

// Enabling and disabling send the same notice; the call itself does not say which of the two
// happened.
void Rigidbody::OnEnable() { CurrentPhysics().RigidbodyChanged(*this); }
void Rigidbody::OnDisable() { CurrentPhysics().RigidbodyChanged(*this); }

Vec3 Rigidbody::velocity() const { return CurrentPhysics().Velocity(*this); }
void Rigidbody::SetVelocity(const Vec3& v) { CurrentPhysics().SetVelocity(*this, v); }
Vec3 Rigidbody::angularVelocity() const { return CurrentPhysics().AngularVelocity(*this); }

// Splits the mode into two independent flags: Force sets neither, Impulse only the first,
// Acceleration only the second, VelocityChange both. AddTorque must keep the same split.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    bool massless = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    CurrentPhysics().ApplyForce(*this, force, impulse, massless);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    bool massless = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    CurrentPhysics().ApplyTorque(*this, torque, impulse, massless);
}

// ---- character controllers ------------------------------------------------------------------------------

CharacterController::CharacterController(const CharacterController& o)
    : Collider(o), radius(o.radius), height(o.height), slopeLimit(o.slopeLimit), skinWidth(o.skinWidth) {}

CharacterController::~CharacterController() = default;

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    t.field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("center", &CharacterController::center)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .readOnly("isGrounded", &CharacterController::grounded_);
}

bool CharacterController::Move(const Vec3& motion) { return CurrentPhysics().MoveCharacter(*this, motion); }

// Takes radius and height unscaled, unlike CapsuleCollider, to match Contains below. The defaults,
// 0.4 and 1.8, give a length of 1.
std::unique_ptr<btCollisionShape> CharacterController::MakeShape() const {
    return std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
}

// The capsule stays upright whatever the object's rotation, and ignores its scale.
bool CharacterController::Contains(const Vec3& world) const {
    // The center is added without rotation or scale, so worldCenter() would give a different point
    // on a turned or scaled object.
    Vec3 d = world - (transform().position() + center);
    float half = std::max(height / 2 - radius, 0.0f);
    d.y = d.y > half ? d.y - half : (d.y < -half ? d.y + half : 0);
    return d.magnitude() <= radius;
}
void CharacterController::OnEnable() { CurrentPhysics().Add(*this); }
void CharacterController::OnDisable() { CurrentPhysics().Remove(*this); }

// ---- rays and the camera --------------------------------------------------------------------------------

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return CurrentPhysics().Raycast(ray, hit, maxDistance, layerMask);
}

// Accepts a direction of any non-zero length; the overload taking a Ray expects it to be unit
// length already.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(Ray{origin, direction.normalized()}, hit, maxDistance, layerMask);
}

void Camera::Describe(TypeBuilder<Camera>& t) { t.field("fieldOfView", &Camera::fieldOfView); }

// A right-half viewport (0.5, 0, 0.5, 1) on a 1920 x 1080 screen gives (960, 0, 960, 1080).
Rect Camera::PixelRect(int screenWidth, int screenHeight) const {
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

Ref<Camera> Camera::main() {
    // Asked several times a frame: the first tagged object nearly always is the one, without a list.
    if (auto first = CurrentWorld().FindWithTag("MainCamera"))
        if (auto cam = first->GetComponent<Camera>(); cam && cam->isActiveAndEnabled()) return cam;
    // Reached when the first tagged object has no active camera; a later one may still have it.
    // With none at all the result is null, which callers must check.
    std::vector<GameObject*> tagged;
    CurrentWorld().FindAllWithTag("MainCamera", tagged);
    for (GameObject* o : tagged)
        if (auto cam = o->GetComponent<Camera>(); cam && cam->isActiveAndEnabled()) return cam;
    return nullptr;
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    const Transform& t = transform();
    // Dividing by 360 halves the angle and turns it into radians in one step: 60 degrees gives tan
    // 30, about 0.577, the half height of the view at depth 1. Viewport (0.5, 0.5) therefore looks
    // straight along the local z axis.
    float halfH = std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    float halfW = halfH * aspect;
    Vec3 local{(viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, 1};
    return Ray{t.position(), (t.rotation() * local).normalized()};
}

namespace {
// The screen's size in pixels, never zero.
Vec2 ScreenSize() {
    const Screen& s = CurrentWorld().screen();
    return {static_cast<float>(std::max(s.width, 1)), static_cast<float>(std::max(s.height, 1))};
}
}  // namespace

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Vec2 size = ScreenSize();
    // Keeps an empty viewport from dividing by zero below. With the right-half viewport on 1920 x
    // 1080, pixel (1440, 540) becomes (0.75 - 0.5) / 0.5 = 0.5 on both axes' scale, the viewport's
    // centre. Pixels outside the viewport still give a ray, from coordinates beyond 0 to 1.
    const float vw = std::max(viewport.width, 1e-6f), vh = std::max(viewport.height, 1e-6f);
    return ViewportPointToRay({(screen.x / size.x - viewport.x) / vw, (screen.y / size.y - viewport.y) / vh, 0});
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Transform& t = transform();
    Vec3 local = t.rotation().inverse() * (world - t.position());
    const Vec2 size = ScreenSize();
    // A point level with the camera has no projection and would divide by zero, so it reports the
    // screen's centre at depth 0.
    if (std::fabs(local.z) < 1e-6f) return {size.x / 2, size.y / 2, 0};
    float halfH = std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    float halfW = halfH * aspect;
    // Behind the camera z is negative, which mirrors the result: local (1, 0, -2) lands left of
    // centre. Callers need to check the returned z before using x and y.
    float vx = (local.x / local.z / halfW + 1) / 2;
    float vy = (local.y / local.z / halfH + 1) / 2;
    return {(viewport.x + vx * viewport.width) * size.x, (viewport.y + vy * viewport.height) * size.y, local.z};
}

// ---- pointer drags --------------------------------------------------------------------------------------

void PointerDrag::Deliver(bool pressedNow, bool held, Vec2 pointer) {
    // Tested before the press, so a press already released by this call starts no drag.
    if (!held) {
        target_ = nullptr;
        return;
    }
    if (pressedNow) {
        // Cleared first so that a press which hits nothing does not keep the previous target.
        target_ = nullptr;
        if (Ref<Camera> cam = Camera::main()) {
            RaycastHit hit;
            if (Physics::Raycast(cam->ScreenPointToRay(pointer), hit)) target_ = hit.gameObject;
        }
    }
    // No new ray is cast while the button stays down. An inactive target is skipped but kept, so
    // its drag resumes if it becomes active again before the release.
    GameObject* o = target_.get();
    if (!o || o->isDestroying() || !o->activeInHierarchy()) return;
    // The hooks may add or remove components: hold them by reference while calling.
    std::vector<Ref<Behaviour>> listeners;
    for (auto& c : o->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) listeners.emplace_back(b);
    // Checked again for each listener, since an earlier hook may have disabled or destroyed a
    // later one.
    for (auto& ref : listeners)
        if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled())
            World::Guard(*b, "OnMouseDrag", [b] { b->OnMouseDrag(); });
}

void RegisterPhysicsTypes() {
    TypeOf<BoxCollider>();
    TypeOf<SphereCollider>();
    TypeOf<CapsuleCollider>();
    TypeOf<Rigidbody>();
    TypeOf<CharacterController>();
    TypeOf<Camera>();
}

}  // namespace drev

DREV_REGISTER_TYPE(drev::Collider);
DREV_REGISTER_TYPE(drev::BoxCollider);
DREV_REGISTER_TYPE(drev::SphereCollider);
DREV_REGISTER_TYPE(drev::CapsuleCollider);
DREV_REGISTER_TYPE(drev::Rigidbody);
DREV_REGISTER_TYPE(drev::CharacterController);
DREV_REGISTER_TYPE(drev::Camera);
