/*
 * Checks the shop's gun models against the guns' own entries: the kind worked out for each gun,
 * the named parts its model is built from, its proportions, and that kinds stay apart in look and
 * length. The model tests go through ShopGuns() by index, since BuildGunModel takes that index,
 * then read the result through Collect for its parts and BoundsOf for its size. Expectations sit
 * in tables keyed by gun name or kind, so a gun added to the shop fails the first test until it
 * has a row there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "scenes/GunModels.h"
#include "scenes/LoadoutGuns.h"
#include "tests/engine/Support.h"

namespace drev::scenes {
namespace {

// Start() runs in the constructor, so it is done before the test body builds its first model.
class GunModelsTest : public ::testing::Test, public drev::testing::EngineFixture {
protected:
    GunModelsTest() { Start(); }
};

// Everything below a model, by name.
void Collect(const GameObject& o, std::multiset<std::string>& names, int& shapes, int& colliders) {
    // The root itself is not counted, only what hangs below it at any depth. Results are added to
    // the arguments, so the caller must pass the counts in as zero. The multiset keeps repeated
    // names, which lets a test tell one "Muzzle" from two.
    for (const auto& child : o.children()) {
        names.insert(child->name());
        if (child->GetComponent<Shape>()) ++shapes;
        if (child->GetComponent<Collider>()) ++colliders;
        Collect(*child, names, shapes, colliders);
    }
}

// How a model reads at a glance: how many parts, and its length, height and width to a few centimetres.
using Signature = std::tuple<int, int, int, int>;
Signature SignatureOf(const GameObject& model) {
    std::multiset<std::string> names;
    int shapes = 0, colliders = 0;
    Collect(model, names, shapes, colliders);
    const Vec3 size = BoundsOf(model).size();
    // Sizes are counted in twentieths of a unit, not hundredths: 0.52 gives 10.4 and rounds to 10,
    // 0.54 gives 10.8 and rounds to 11. Models closer than that can share a signature.
    auto cm = [](float v) { return static_cast<int>(std::lround(v * 20)); };
    return {shapes, cm(size.x), cm(size.y), cm(size.z)};
}

TEST_F(GunModelsTest, EachGunIsTheKindItsStatsMakeIt) {
    // clang-format off
    const std::map<std::string, GunKind> expected = {
        {"Wasp P9", GunKind::Pistol},          {"Orca Magnum", GunKind::Pistol},
        {"Kestrel SMG", GunKind::Smg},         {"Cobra Heavy SMG", GunKind::Smg},
        {"Hornet Carbine", GunKind::Rifle},    {"Falcon Rifle", GunKind::Rifle},
        {"Sable Assault", GunKind::Rifle},     {"Tundra Battle Rifle", GunKind::Rifle},
        {"Badger Shotgun", GunKind::Shotgun},  {"Wolverine Auto Shotgun", GunKind::Shotgun},
        {"Lynx Marksman", GunKind::Sniper},    {"Raven Sniper", GunKind::Sniper},
        {"Phantom Rail", GunKind::Sniper},     {"Mako Light MG", GunKind::MachineGun},
        {"Titan Heavy MG", GunKind::MachineGun}, {"Dragon Rotary", GunKind::MachineGun},
    };
    // clang-format on
    ASSERT_EQ(ShopGuns().size(), expected.size());
    for (const ShopGun& gun : ShopGuns()) {
        SCOPED_TRACE(gun.name);
        // Stops here on an unknown name, because at() below would throw for it.
        ASSERT_TRUE(expected.contains(gun.name));
        EXPECT_STREQ(KindName(KindOf(gun)), KindName(expected.at(gun.name)));
    }
}

// What makes each kind recognisable: parts it always has and parts it never has.
TEST_F(GunModelsTest, EachKindIsBuiltFromItsOwnParts) {
    // Parts in neither list are left open: the Smg row, for example, says nothing of an AmmoBox. A
    // part in `has` may occur more than once.
    struct KindParts {
        GunKind kind;
        std::vector<std::string> has, lacks;
    };
    // clang-format off
    const KindParts table[] = {
        {GunKind::Pistol,     {"Grip"},                         {"Stock", "Scope", "BipodLeg", "AmmoBox"}},
        {GunKind::Smg,        {"Magazine", "StockBar", "Grip"}, {"Stock", "Scope", "BipodLeg"}},
        {GunKind::Rifle,      {"Magazine", "Stock", "Rail"},    {"Scope", "BipodLeg", "AmmoBox"}},
        {GunKind::Shotgun,    {"TubeMagazine", "Pump", "Stock"}, {"Scope", "Magazine"}},
        {GunKind::Sniper,     {"Scope", "Stock", "BipodLeg"},   {"AmmoBox", "Pump"}},
        {GunKind::MachineGun, {"AmmoBox", "Handle"},            {"Scope", "Pump"}},
    };
    // clang-format on
    for (std::size_t i = 0; i < ShopGuns().size(); ++i) {
        const ShopGun& gun = ShopGuns()[i];
        SCOPED_TRACE(gun.name);
        auto model = BuildGunModel(i, nullptr);
        std::multiset<std::string> names;
        int shapes = 0, colliders = 0;
        Collect(*model, names, shapes, colliders);
        EXPECT_EQ(colliders, 0) << "a model in the hands must not stop the shots";
        EXPECT_EQ(names.count("Muzzle"), 1u);
        EXPECT_EQ(names.count("Spinner"), gun.spinningParts ? 1u : 0u);
        // Only the row of the gun's own kind is applied. A kind without a row would have no parts
        // checked, so a new kind needs one here.
        for (const KindParts& k : table) {
            if (k.kind != KindOf(gun)) continue;
            for (const auto& part : k.has) EXPECT_TRUE(names.contains(part)) << "has no " << part;
            for (const auto& part : k.lacks) EXPECT_FALSE(names.contains(part)) << "has a " << part;
        }
        // Centred on its root, the muzzle at the front.
        const ModelBounds b = BoundsOf(*model);
        EXPECT_NEAR(b.centre().x, 0, 0.01f);
        EXPECT_NEAR(b.centre().y, 0, 0.01f);
        auto muzzle = model->FindChild("Muzzle");
        ASSERT_TRUE(muzzle);
        // localPosition is relative to the muzzle's parent, so this comparison relies on Muzzle
        // hanging directly under the root.
        EXPECT_NEAR(muzzle->transform.localPosition().x, b.max.x, 0.05f) << "the barrel's mouth leads";
        EXPECT_GT(b.size().x, b.size().y) << "longer than tall, barrel along x";
        EXPECT_GT(b.size().y, b.size().z) << "taller than wide";
    }
}

TEST_F(GunModelsTest, GunsOfDifferentKindsNeverShareALookAndLongGunsOutreachPistols) {
    std::map<Signature, GunKind> seen;
    std::map<GunKind, std::pair<float, float>> lengths;  // shortest and longest of each kind
    for (std::size_t i = 0; i < ShopGuns().size(); ++i) {
        const ShopGun& gun = ShopGuns()[i];
        SCOPED_TRACE(gun.name);
        auto model = BuildGunModel(i, nullptr);
        const Signature s = SignatureOf(*model);
        const GunKind kind = KindOf(gun);
        // emplace keeps the first gun's kind when the signature is already there, so two guns of
        // one kind may look alike but two kinds may not.
        auto [it, fresh] = seen.emplace(s, kind);
        if (!fresh) {
            EXPECT_STREQ(KindName(it->second), KindName(kind)) << "looks like a gun of another kind";
        }
        const float length = BoundsOf(*model).size().x;
        // The first gun of a kind sets both ends of the range, later ones widen it: lengths 0.7
        // then 0.5 give {0.7, 0.7}, then {0.5, 0.7}.
        auto range = lengths.emplace(kind, std::pair{length, length}).first;
        range->second.first = std::min(range->second.first, length);
        range->second.second = std::max(range->second.second, length);
    }
    // Counted before the lookups below, because operator[] would add a {0, 0} range for a kind
    // that is absent.
    EXPECT_EQ(lengths.size(), 6u) << "every kind is in the shop";
    // The longest of one kind must be shorter than the shortest of the next, so the ranges cannot
    // overlap. Shotguns and machine guns are left out of this order.
    EXPECT_LT(lengths[GunKind::Pistol].second, lengths[GunKind::Smg].first);
    EXPECT_LT(lengths[GunKind::Smg].second, lengths[GunKind::Rifle].first);
    EXPECT_LT(lengths[GunKind::Rifle].second, lengths[GunKind::Sniper].first);
}

}  // namespace
}  // namespace drev::scenes
