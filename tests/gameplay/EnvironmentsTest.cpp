/*
 * Builds the five environments in a running engine and checks what stands in them: grounds, props
 * and their parts, materials, clear lanes and a cap on shapes. A table holds what each place must
 * show, in the order of kEnvironments; the broad tests loop over that order, while the later ones
 * build a single place by its index. Objects are found by the start of their names and measured by
 * the world box around their transformed corners. A test that builds several places switches each
 * root off before the next, so that its checks meet one place at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "game/gameplay/Waves.h"
#include "kit/WaterZone.h"
#include "scenes/Environments.h"
#include "scenes/GamePlayLevels.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

using scenes::kEnvironments;

// The world box of an object's unit shape (or box collider of default size) under its transform.
struct Bounds {
    Vec3 low, high;
};
// Transforms the eight corners of a unit cube and keeps the extremes, so a turned object gets the
// upright box that encloses it: a unit cube turned 45 degrees about y measures about 1.41 along x
// and z. Only the transform is read; a shape's kind or a collider's own size changes nothing.
Bounds BoundsOf(const GameObject& o) {
    // Starts inside out, so that the first corner replaces both limits.
    Bounds b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const Vec3 p = o.transform.TransformPoint({x, y, z});
                b.low = {std::min(b.low.x, p.x), std::min(b.low.y, p.y), std::min(b.low.z, p.z)};
                b.high = {std::max(b.high.x, p.x), std::max(b.high.y, p.y), std::max(b.high.z, p.z)};
            }
    return b;
}

// Visits depth first, a parent before its children and the children in their order, starting with
// `o` itself. PartOf relies on this order for what "first" means.
void Walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (const auto& child : o.children()) Walk(*child, visit);
}

// A weighted grey in which green counts most and blue least. The weights add up to 1, so white
// gives 1 and an even grey keeps its own value.
float Brightness(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// A part of a prop: the first shape among the prop's descendants whose name starts with `prefix`.
Ref<GameObject> PartOf(GameObject& prop, const std::string& prefix) {
    Ref<GameObject> found;
    Walk(prop, [&](GameObject& o) {
        // The prop itself is left out, so a prop with a shape of its own is not taken for its
        // part. The walk runs on after a match, and `!found` keeps the first one. With no match
        // the result is an empty Ref, which callers test or rule out by their expectations.
        if (!found && &o != &prop && o.name().starts_with(prefix) && o.GetComponent<Shape>()) found = &o;
    });
    return found;
}

class EnvironmentsTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override { Start(); }
    // Lets one frame pass before the checks look at the place. The root stays in the world
    // afterwards, so a test that builds more than one has to deactivate it itself.
    Ref<GameObject> Build(std::size_t e) {
        auto root = scenes::BuildEnvironment(e);
        Frames(1);
        return root;
    }
    // The root's props whose names start with `prefix`.
    static std::vector<Ref<GameObject>> Props(GameObject& root, const std::string& prefix) {
        // Looks at direct children only, in their order, and matches by prefix: "Tree" takes in
        // every child whose name goes on with a number or a word. A new prop whose name begins
        // like another kind's is counted and checked as that kind.
        std::vector<Ref<GameObject>> props;
        for (const auto& child : root.children())
            if (child->name().starts_with(prefix)) props.emplace_back(child.get());
        return props;
    }
};

// What a player notices of each place: its ground, and props of its own kinds built of their parts, each in
// its material; the props a player bumps into are solid.
struct Needed {
    const char* part;  // the start of the part's name
    const char* material;
    ShapeKind kind;
};
// `atLeast` counts the props that have all of `parts`, while `solid` must hold for each prop of
// the name, complete or not. With no parts listed, every prop of the name counts as complete.
struct Kind {
    const char* prop;  // the start of the props' names
    int atLeast;
    // Checked both ways: false demands that the prop has no solid box collider at all, as with
    // ripples, drifts and road markings.
    bool solid;
    std::vector<Needed> parts;
};
struct Place {
    const char* root;
    const char* ground;  // the object players stand on
    const char* groundMaterial;
    std::vector<Kind> kinds;
};

// The rows must stand in the order of kEnvironments, since the test pairs them by index: desert 0,
// harbour 1, forest 2, snow 3, city 4. The later tests build their places by the same numbers.
const std::vector<Place>& Places() {
    using enum ShapeKind;
    static const std::vector<Place> places = {
        {"EnvDesertTown",
         "Ground",
         "sand",
         {{"House", 6, true, {{"Walls", "mudbrick", Box}, {"Door", "wood", Box}, {"Window", "", Box}}},
          {"Palm", 4, true, {{"Trunk", "palm_bark", Cylinder}, {"Frond", "palm_leaf", Sphere}}},
          {"Ripple", 4, false, {}},
          {"Crate", 3, true, {}}}},
        {"EnvHarbour",
         "Quay",
         "concrete",
         {{"Container", 12, true, {{"Body", "container", Box}}},
          {"Crane", 1, true, {{"Leg", "metal", Box}, {"Boom", "metal", Box}}},
          {"QuayEdge", 6, false, {}}}},
        {"EnvForest",
         "Ground",
         "grass",
         {{"Tree", 12, true, {{"Trunk", "bark", Cylinder}, {"Crown", "leaves", Sphere}}}, {"Rock", 4, true, {}}}},
        {"EnvSnowBase",
         "Ground",
         "snow",
         {{"Pine", 10, true, {{"Trunk", "bark", Cylinder}, {"Tier", "pine", Sphere}, {"Tip", "pine", Sphere}}},
          {"Drift", 4, false, {}},
          {"Hut", 2, true, {{"Walls", "metal", Box}, {"Door", "metal", Box}}}}},
        {"EnvNightCity",
         "Ground",
         "asphalt",
         {{"Building", 10, true, {{"Block", "building", Box}, {"Windows", "windows_lit", Box}}},
          {"Lamp", 6, true, {{"Pole", "metal", Cylinder}, {"Head", "", Box}}},
          {"Marking", 10, false, {}}}},
    };
    return places;
}

TEST_F(EnvironmentsTest, EachPlaceHasItsOwnGroundAndPropsOfItsKindsBuiltOfTheirParts) {
    std::set<std::string> groundMaterials;
    std::vector<Color> groundColours;
    // Stops the test before the loop when the sizes differ, as Places()[e] has no bounds check of
    // its own.
    ASSERT_EQ(Places().size(), kEnvironments.size());
    for (std::size_t e = 0; e < kEnvironments.size(); ++e) {
        const Place& place = Places()[e];
        SCOPED_TRACE(place.root);
        auto root = Build(e);
        EXPECT_EQ(root->name(), place.root);
        EXPECT_TRUE(root->activeInHierarchy());
        // The ground is looked up by position, not by name, so a builder must add it to the root
        // before any prop. The snow test counts on this too.
        auto ground = root->GetChild(0);
        ASSERT_TRUE(ground);
        EXPECT_EQ(ground->name(), place.ground);
        auto groundShape = ground->GetComponent<Shape>();
        ASSERT_TRUE(groundShape);
        EXPECT_EQ(groundShape->material, place.groundMaterial);
        EXPECT_TRUE(ground->GetComponent<BoxCollider>()) << "the ground carries the player";
        groundMaterials.insert(groundShape->material);
        groundColours.push_back(groundShape->color);

        for (const Kind& kind : place.kinds) {
            SCOPED_TRACE(kind.prop);
            int whole = 0;
            for (const auto& prop : Props(*root, kind.prop)) {
                bool complete = true;
                for (const Needed& need : kind.parts) {
                    auto part = PartOf(*prop, need.part);
                    // A missing part gives an empty shape, which makes the prop incomplete instead
                    // of being dereferenced.
                    auto shape = part ? part->GetComponent<Shape>() : Ref<Shape>{};
                    complete = complete && shape && shape->material == need.material && shape->kind == need.kind;
                }
                bool solid = false;
                Walk(*prop, [&](GameObject& o) {
                    auto c = o.GetComponent<BoxCollider>();
                    // One box collider that is not a trigger, anywhere in the prop, makes it
                    // solid. Other kinds of collider do not count here.
                    solid = solid || (c && !c->isTrigger);
                });
                EXPECT_EQ(solid, kind.solid) << prop->name();
                if (complete) ++whole;
            }
            EXPECT_GE(whole, kind.atLeast);
        }
        root->SetActive(false);
    }
    EXPECT_EQ(groundMaterials.size(), kEnvironments.size()) << "every place its own ground";
    for (std::size_t a = 0; a < groundColours.size(); ++a)
        for (std::size_t b = a + 1; b < groundColours.size(); ++b) {
            const Color &p = groundColours[a], &q = groundColours[b];
            // Adds up the differences of the three channels, leaving out alpha, for each pair of
            // places. Two grounds 0.06 apart in every channel differ by 0.18 and pass; 0.04 apart
            // gives 0.12 and fails.
            EXPECT_GT(std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b), 0.15f)
                << kEnvironments[a].name << " and " << kEnvironments[b].name << " have grounds alike";
        }
}

// The play lanes stay open for the levels' own cover (tests/gameplay/LevelLayoutTest.cpp): the straight way
// from the start to the objective is open at every height a player or a shot passes, and no solid thing of the
// place stands in the lanes.
TEST_F(EnvironmentsTest, TheLanesHoldNothingInTheWay) {
    for (std::size_t e = 0; e < kEnvironments.size(); ++e) {
        SCOPED_TRACE(kEnvironments[e].name);
        auto root = Build(e);
        // The goal's own height is replaced by 0, so the ray is not tilted toward whatever height
        // the objective sits at.
        const Vec3 from = scenes::kPlayerStart, to{scenes::kObjective.x, 0, scenes::kObjective.z};
        const float length = (to - from).magnitude();
        // Four heights and three sideways offsets make twelve rays for each place, covering a
        // strip one unit wide. The rays end at the objective's distance, so things behind it do
        // not count.
        for (float height : {0.3f, 1.0f, 1.7f, 2.6f})
            for (float side : {-0.5f, 0.0f, 0.5f}) {
                RaycastHit hit;
                const bool blocked = Physics::Raycast(from + Vec3{side, height, 0}, (to - from).normalized(), hit,
                                                      length);
                // `hit` is read only when the ray met something; otherwise the message stays
                // empty.
                EXPECT_FALSE(blocked) << "at height " << height << ": " << (blocked ? hit.gameObject->name() : "");
            }
        // The rays cover only the middle strip, so this second check compares the boxes of all
        // solid colliders with the full width and depth of the lanes.
        Walk(*root, [&](GameObject& o) {
            auto c = o.GetComponent<BoxCollider>();
            // Ground and quay lie under the lanes by design, and a trigger stops nobody.
            if (!c || c->isTrigger || o.name() == "Ground" || o.name() == "Quay") return;
            const Bounds b = BoundsOf(o);
            // Two spans overlap when each begins before the other ends, tested along x and along
            // z. The last condition lets through things whose top is no higher than 0.05, which
            // nobody is stopped by.
            const bool inLanes = b.low.x < scenes::kLaneHalfWidth && b.high.x > -scenes::kLaneHalfWidth &&
                                 b.low.z < scenes::kLaneFar && b.high.z > scenes::kLaneNear && b.high.y > 0.05f;
            EXPECT_FALSE(inLanes) << o.name() << " under " << o.parent()->name() << " stands in the lanes";
        });
        root->SetActive(false);
    }
}

// A phone draws a level with fifty soldiers in it: the place's own share is a small number of shapes (the
// triangles they make: tests/desktop).
TEST_F(EnvironmentsTest, EachPlaceKeepsToThePhonesShapeBudget) {
    for (std::size_t e = 0; e < kEnvironments.size(); ++e) {
        SCOPED_TRACE(kEnvironments[e].name);
        auto root = Build(e);
        int shapes = 0;
        // Counts every shape below the root, whether or not its object is active, so hidden ones
        // use up the budget as well.
        Walk(*root, [&](GameObject& o) { shapes += o.GetComponent<Shape>() ? 1 : 0; });
        EXPECT_LE(shapes, 150);
        root->SetActive(false);
    }
}

TEST_F(EnvironmentsTest, DesertHousesShowTheirDoorsAndWindowsAsDarkInsetsOnTheirWalls) {
    auto root = Build(0);
    const auto houses = Props(*root, "House");
    ASSERT_FALSE(houses.empty());
    for (const auto& house : houses) {
        SCOPED_TRACE(house->name());
        auto walls = PartOf(*house, "Walls");
        ASSERT_TRUE(walls);
        const Bounds w = BoundsOf(*walls);
        const float wallLight = Brightness(walls->GetComponent<Shape>()->color);
        int openings = 0;
        for (const auto& part : house->children()) {
            // Only the house's direct children are looked at, so a door or window nested deeper
            // would not count toward the openings.
            if (!part->name().starts_with("Door") && !part->name().starts_with("Window")) continue;
            ++openings;
            // Less than half as bright as the wall: on a wall of brightness 0.7 an opening has to
            // stay under 0.35.
            EXPECT_LT(Brightness(part->GetComponent<Shape>()->color), wallLight * 0.5f) << part->name();
            // Standing out of a wall by a hair, not inside it nor off it.
            const Bounds p = BoundsOf(*part);
            // The part must reach into the walls' box along x and z and stay within its height,
            // with 0.01 of slack at the foot. For walls from x -2 to 2, a door from 1.95 to 2.05
            // overlaps, while one that starts at 2.1 floats off the wall.
            const bool overlaps = p.low.x < w.high.x && p.high.x > w.low.x && p.low.z < w.high.z &&
                                  p.high.z > w.low.z && p.low.y >= w.low.y - 0.01f && p.high.y <= w.high.y;
            // Passing one side face is enough. A part wholly inside the walls' box would be hidden
            // by them.
            const bool sticksOut = p.low.x < w.low.x || p.high.x > w.high.x || p.low.z < w.low.z || p.high.z > w.high.z;
            EXPECT_TRUE(overlaps && sticksOut) << part->name();
        }
        EXPECT_GE(openings, 3);
    }
}

TEST_F(EnvironmentsTest, TheHarbourHasStackedContainersOfManyColoursAndCranesReachingOverTheWater) {
    auto root = Build(1);
    // Tuples bring the ordering a set needs, and equal colours collapse into one entry.
    std::set<std::tuple<float, float, float>> colours;
    int stacked = 0;
    for (const auto& container : Props(*root, "Container")) {
        auto body = PartOf(*container, "Body");
        const Color c = body->GetComponent<Shape>()->color;
        colours.insert({c.r, c.g, c.b});
        // Adds 1 for a container whose underside is higher than 2, which one standing on the quay
        // cannot be.
        stacked += BoundsOf(*body).low.y > 2;
    }
    EXPECT_GE(colours.size(), 4u);
    EXPECT_GE(stacked, 4);
    for (const auto& crane : Props(*root, "Crane")) {
        SCOPED_TRACE(crane->name());
        // The quay ends at x 50, so a boom past 55 hangs at least 5 units over the water while the
        // legs below stay on land.
        EXPECT_GT(BoundsOf(*PartOf(*crane, "Boom")).high.x, 55) << "out over the basin";
        for (const auto& part : crane->children())
            if (part->name().starts_with("Leg")) {
                EXPECT_LT(BoundsOf(*part).high.x, 50) << "on the quay";
            }
    }
    for (const auto& edge : Props(*root, "QuayEdge")) {
        // The edge pieces have to lie in the strip from x 48.5 to 50, along the lip of the quay;
        // the extra 0.01 absorbs rounding.
        const Bounds b = BoundsOf(*edge);
        EXPECT_LE(b.high.x, 50.01f);
        EXPECT_GE(b.low.x, 48.5f);
    }
}

// The basin: a water zone that ends a level for a falling player, under a surface that is not solid and a
// swell that rolls in towards the quay and bobs, still while the game is paused.
TEST_F(EnvironmentsTest, TheHarbourWaterMovesAndTakesAFallingPlayer) {
    auto root = Build(1);
    auto zone = GameObject::Find("Water");
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zone->GetComponent<kit::WaterZone>());
    EXPECT_TRUE(zone->GetComponent<BoxCollider>()->isTrigger);
    auto surface = GameObject::Find("WaterSurface");
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->GetComponent<Shape>()->material, "water");
    // Asks for any kind of collider, not just a box, since any of them could stop a fall or a
    // shot.
    EXPECT_FALSE(surface->GetComponent<Collider>());
    RaycastHit hit;
    // The ray runs from y 5 straight down to y -5. Neither the surface nor the zone's trigger may
    // be reported as a hit along it.
    EXPECT_FALSE(Physics::Raycast({80, 5, 0}, {0, -1, 0}, hit, 10)) << "a shot into the basin goes in";

    auto swell = GameObject::Find("Waves");
    ASSERT_TRUE(swell);
    const auto waves = swell->GetComponent<game::Waves>();
    // Takes the positions in child order, so the same index in two snapshots means the same crest.
    auto where = [&] {
        std::vector<Vec3> at;
        for (const auto& crest : swell->children()) at.push_back(crest->transform.position());
        return at;
    };
    ASSERT_GE(swell->childCount(), 3u);
    const auto before = where();
    // Sixty frames stand for one second, so a crest should move by `speed` units, and the checks
    // below compare with `speed` directly.
    Frames(60);
    const auto after = where();
    int rolledIn = 0, bobbed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        // min and max allow `from` and `to` to be given in either order.
        EXPECT_GE(after[i].x, std::min(waves->from, waves->to) - 0.01f);
        EXPECT_LE(after[i].x, std::max(waves->from, waves->to) + 0.01f);
        EXPECT_GT(after[i].x, 50) << "over the water";
        // Rolling in means toward smaller x: at speed 2 a crest goes from 70 to 68, and 70 - 68 -
        // 2 is 0. A crest that reached its end and started over fails this, which is why one miss
        // is allowed below.
        rolledIn += std::fabs(before[i].x - after[i].x - waves->speed) < 0.05f;
        bobbed += std::fabs(before[i].y - after[i].y) > 0.001f;
        // A bob of `rise` up and down can separate two snapshots by twice that at most.
        EXPECT_LT(std::fabs(after[i].y - before[i].y), 2 * waves->rise + 0.001f);
    }
    EXPECT_GE(rolledIn, static_cast<int>(before.size()) - 1) << "a second's roll, one may have started over";
    EXPECT_GE(bobbed, 1);

    Time::SetTimeScale(0);
    Frames(30);
    // The comparison is exact: paused crests may not drift even by a rounding step.
    EXPECT_EQ(where(), after) << "paused";
    // Time has to run again here, or the pause alone would keep the crests still in the next
    // check.
    Time::SetTimeScale(1);

    waves->period = 0;
    Frames(30);
    EXPECT_EQ(where(), after) << "a swell of no period stands still";
    // Thirty frames pass with the bad period, yet the line must be logged exactly once, not once a
    // frame. The whole text is compared, so a change of wording has to be made here too.
    EXPECT_EQ(std::count(Log::Lines().begin(), Log::Lines().end(),
                         "Waves on Waves: from and to are one place or period is not above 0; the water stands still"),
              1);
}

TEST_F(EnvironmentsTest, ForestTreesCarryTheirCrownsAboveTheirTrunks) {
    auto root = Build(2);
    for (const auto& tree : Props(*root, "Tree")) {
        SCOPED_TRACE(tree->name());
        const Bounds trunk = BoundsOf(*PartOf(*tree, "Trunk"));
        EXPECT_NEAR(trunk.low.y, 0, 0.01f) << "rooted";
        for (const auto& part : tree->children())
            if (part->name().starts_with("Crown")) {
                const Bounds crown = BoundsOf(*part);
                // The underside of each crown part must clear 30% of the trunk's height: over a
                // trunk from 0 to 4 it starts above 1.2, and its top must pass 4.
                EXPECT_GT(crown.low.y, trunk.low.y + (trunk.high.y - trunk.low.y) * 0.3f) << part->name();
                EXPECT_GT(crown.high.y, trunk.high.y) << part->name();
            }
    }
}

TEST_F(EnvironmentsTest, SnowIsShadedBluishAndPinesNarrowToTheirTipsAmongLowDrifts) {
    auto root = Build(3);
    const Color snow = root->GetChild(0)->GetComponent<Shape>()->color;
    // Each channel stays within 0.8 to 0.95 and blue leads red by more than 0.03; 0.85, 0.88, 0.93
    // would pass.
    for (float v : {snow.r, snow.g, snow.b}) {
        EXPECT_GE(v, 0.8f);
        EXPECT_LE(v, 0.95f) << "pure white hides the soldiers";
    }
    EXPECT_GT(snow.b, snow.r + 0.03f);
    for (const auto& pine : Props(*root, "Pine")) {
        SCOPED_TRACE(pine->name());
        // Starting values that the lowest tier beats in any case, so the first comparison needs no
        // special case.
        float lastWidth = 1e9f, lastY = -1;
        // Listed from the ground up; each step must be narrower along x and have its middle higher
        // than the one before.
        for (const char* tier : {"Tier1", "Tier2", "Tier3", "Tip"}) {
            const Bounds b = BoundsOf(*PartOf(*pine, tier));
            const float width = b.high.x - b.low.x, y = (b.low.y + b.high.y) / 2;
            EXPECT_LT(width, lastWidth) << tier;
            EXPECT_GT(y, lastY) << tier;
            lastWidth = width, lastY = y;
        }
    }
    const auto drifts = Props(*root, "Drift");
    EXPECT_GE(drifts.size(), 4u);
    for (const auto& drift : drifts) {
        EXPECT_EQ(drift->GetComponent<Shape>()->kind, ShapeKind::Sphere);
        const Vec3 s = drift->transform.localScale();
        // The height must be under a third of the narrower side: a drift of 6 by 1.5 by 5 passes,
        // as 4.5 is less than 5.
        EXPECT_LT(s.y * 3, std::min(s.x, s.z)) << drift->name() << " lies flat";
        EXPECT_LT(BoundsOf(*drift).high.y, 1) << drift->name() << " is walked over";
    }
}

TEST_F(EnvironmentsTest, TheNightCityShinesFromItsLampsAndWindowsOverPaintedRoads) {
    auto root = Build(4);
    int lamps = 0, windows = 0;
    for (const auto& lamp : Props(*root, "Lamp")) {
        auto head = PartOf(*lamp, "Head")->GetComponent<Shape>();
        EXPECT_TRUE(head->glow) << lamp->name();
        // Measures the head's underside, so the whole lamp head hangs higher than 3.
        EXPECT_GT(BoundsOf(head->object()).low.y, 3) << lamp->name() << " above the heads";
        lamps += head->glow;
    }
    for (const auto& building : Props(*root, "Building"))
        for (const auto& part : building->children())
            if (part->name().starts_with("Windows")) {
                auto s = part->GetComponent<Shape>();
                EXPECT_TRUE(s->glow && s->material == "windows_lit") << building->name() << "/" << part->name();
                EXPECT_GT(Brightness(s->color), 0.6f);
                windows += s->glow;
            }
    EXPECT_GE(lamps, 6);
    EXPECT_GE(windows, 20);
    for (const auto& marking : Props(*root, "Marking")) {
        EXPECT_FALSE(marking->GetComponent<Collider>()) << marking->name();
        const Bounds b = BoundsOf(*marking);
        // The top has to lie between 0.005 and 0.05: high enough not to vanish in the ground, low
        // enough to look painted on.
        EXPECT_GT(b.high.y, 0.005f) << marking->name() << " shows above the asphalt";
        EXPECT_LT(b.high.y, 0.05f) << marking->name() << " lies flat on it";
    }
}

TEST_F(EnvironmentsTest, AnEnvironmentNumberOutOfRangeBuildsTheFirstAndSaysSo) {
    // The size is the first index past the end, the closest wrong number there is.
    auto root = Build(kEnvironments.size());
    EXPECT_EQ(root->name(), std::string("Env") + kEnvironments[0].name);
    // The text carries the number 5 and the range 0..4, so adding an environment means changing
    // this line as well.
    EXPECT_NE(std::find(Log::Lines().begin(), Log::Lines().end(), "Environment 5 is outside 0..4; building the first"),
              Log::Lines().end());
}

}  // namespace
}  // namespace drev::testing
