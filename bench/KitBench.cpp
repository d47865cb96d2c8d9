// The first-person kit at level scale: a frame of 200 enemies chasing the player, beside the same level with
// no enemies and a bare Bullet step of 200 capsules; and 1,000 rays through that level, beside the same rays
// cast straight at Bullet.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/Support.h"
#include "engine/core/Engine.h"
#include "kit/Rigs.h"

namespace drev::bench {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kEnemies = 200;
constexpr int kRays = 1000;
constexpr int kResetFrames = 240;  // before the chasers reach the player, they start again from their posts
constexpr float kHalfLevel = 100;

struct Block {
    Vec3 centre, size;
};

// A 200 × 200 yard: the ground, four walls and a grid of 100 crates.
std::vector<Block> LevelBoxes() {
    std::vector<Block> boxes{{{0, -0.5f, 0}, {2 * kHalfLevel, 1, 2 * kHalfLevel}},
                             {{0, 2, kHalfLevel}, {2 * kHalfLevel, 4, 1}},
                             {{0, 2, -kHalfLevel}, {2 * kHalfLevel, 4, 1}},
                             {{kHalfLevel, 2, 0}, {1, 4, 2 * kHalfLevel}},
                             {{-kHalfLevel, 2, 0}, {1, 4, 2 * kHalfLevel}}};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) boxes.push_back({{-72.0f + 16 * i, 1, -72.0f + 16 * j}, {2, 2, 2}});
    return boxes;
}

// Enemy posts between the crates, 40 to 80 units from the middle where the player stands.
std::vector<Vec3> Posts() {
    std::vector<Vec3> posts;
    for (float x = -76; x <= 76 && posts.size() < kEnemies; x += 8)
        for (float z = -76; z <= 76 && posts.size() < kEnemies; z += 8) {
            float r = std::hypot(x, z);
            if (r >= 40 && r <= 80) posts.push_back({x, 0, z});
        }
    return posts;
}

// The kit's world: the level, the player in the middle and, when asked, the enemies at their posts, every
// one of them already after the player.
class KitWorld {
  public:
    explicit KitWorld(bool enemies, int farStepFrames = kit::EnemyDef{}.farStepFrames) {
        for (const Block& b : LevelBoxes()) {
            auto o = GameObject::Create("Box");
            o->transform.SetLocalPosition(b.centre);
            o->AddComponent<BoxCollider>()->size = b.size;
        }
        rig_ = kit::CreatePlayer({0, 0, 0});
        if (enemies) {
            kit::EnemyDef def;
            def.sightRange = 100;  // the player's few sight rays a frame all find someone to serve
            def.farStepFrames = farStepFrames;
            for (const Vec3& post : Posts()) {
                auto o = kit::CreateEnemy("Enemy", post, 0, def);
                enemies_.push_back(o->GetComponent<kit::Enemy>());
                posts_.push_back(post);
            }
        }
        engine_.Frame(kFrame);
        for (auto& e : enemies_) e->ApplyDamage(1, {0, 1.6f, 0}, true, false, nullptr);  // alerted: chasing
        engine_.Frame(kFrame);
    }

    void Frame() { engine_.Frame(kFrame); }
    void BackToPosts() {
        for (std::size_t i = 0; i < enemies_.size(); ++i) enemies_[i]->transform().SetPosition(posts_[i]);
        engine_.Frame(kFrame);
    }
    const kit::PlayerRig& rig() const { return rig_; }

  private:
    Engine engine_{EngineOptions{}};
    kit::PlayerRig rig_;
    std::vector<Ref<kit::Enemy>> enemies_;
    std::vector<Vec3> posts_;
};

// The same level and 200 capsules at the enemies' posts, straight in Bullet: the capsules are rigid bodies
// driven towards the middle at the enemies' speed.
class BareBullet {
  public:
    BareBullet() {
        world_.setGravity({0, -9.81f, 0});
        for (const Block& b : LevelBoxes())
            add(std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2)), b.centre,
                0);
        for (const Vec3& post : Posts())
            capsules_.push_back(
                add(std::make_unique<btCapsuleShape>(0.35f, 1.1f), post + Vec3{0, 0.9f, 0}, 1));
    }
    ~BareBullet() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }

    void Step() {
        for (btRigidBody* c : capsules_) {
            btVector3 p = c->getWorldTransform().getOrigin();
            btVector3 towards = btVector3(-p.x(), 0, -p.z()).normalized() * 3.5f;
            c->setLinearVelocity({towards.x(), c->getLinearVelocity().y(), towards.z()});
        }
        world_.stepSimulation(0.02f, 0, 0.02f);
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

// Rays from the player's eyes fanned all round, a little downwards, far enough to reach the walls.
std::vector<Ray> Fan() {
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        float a = static_cast<float>(i) * 2 * 3.14159265f / kRays;
        float down = (i % 4) * 0.01f;
        rays.push_back({{0, 1.6f, 0}, Vec3{std::sin(a), -down, std::cos(a)}.normalized()});
    }
    return rays;
}

// Target: within 1 ms a frame on one core, with the enemies' own far stepping (every third frame beyond 30
// units; the posts are 40 to 80 units out). With farStepFrames 1 every enemy sweeps every frame.
void KitChaseFrame(benchmark::State& state) {
    double emptyNs = 0;
    {
        KitWorld empty(false);
        emptyNs = MeanNs([&] { empty.Frame(); }, 200);
    }
    double bulletNs = 0;
    {
        BareBullet bare;
        bulletNs = MeanNs([&] { bare.Step(); }, 200);
    }
    KitWorld world(true, static_cast<int>(state.range(0)));
    const double ns = TimeEachFrame(state, [&] { world.Frame(); }, [&](std::int64_t frames) {
        if (frames % kResetFrames == kResetFrames - 1) world.BackToPosts();
    });
    ReportAgainst(state, ns, emptyNs, "empty_");
    ReportAgainst(state, ns, bulletNs, "bullet_");
    state.counters["enemies"] = kEnemies;
}
BENCHMARK(KitChaseFrame)
    ->Name("Kit/ChaseFrame")
    ->ArgName("farStepFrames")
    ->Arg(kit::EnemyDef{}.farStepFrames)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void KitRays(benchmark::State& state) {
    const std::vector<Ray> fan = Fan();
    double bareNs = 0;
    {
        BareBullet bare;
        bare.Step();
        bareNs = MeanNs(
            [&] {
                int hits = 0;
                for (const Ray& r : fan) {
                    Vec3 to = r.origin + r.direction * 200;
                    hits += bare.Ray({r.origin.x, r.origin.y, r.origin.z}, {to.x, to.y, to.z});
                }
                benchmark::DoNotOptimize(hits);
            },
            20);
    }
    KitWorld world(true);
    LoopTimer timer(state);
    for (auto _ : state) {
        int hits = 0;
        for (const Ray& r : fan) {
            RaycastHit hit;
            hits += Physics::Raycast(r, hit, 200);
        }
        benchmark::DoNotOptimize(hits);
    }
    const double ns = timer.Ns();
    ReportAgainst(state, ns, bareNs);
    state.counters["ns_per_ray"] = ns / kRays;
}
BENCHMARK(KitRays)->Name("Kit/Rays1000")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drev::bench
