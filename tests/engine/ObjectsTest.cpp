/*
 * Exercises objects, components and references as a game uses them: how long each kind of
 * reference stays readable, what finding returns, how templates are copied, how transforms combine
 * and how fields and operations are reached by name. Several tests start the "Select" scene, whose
 * chooser points at other objects, and some then load "Play" to replace it. Destruction and scene
 * loads take effect at the end of a frame, so tests run Frames(1) before checking what is left.
 * Chooser's statics carry over between scenes, and a Chooser that wakes changes them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

enum class Mode { Easy, Hard };

// A selection-screen-like component whose static instance outlives its scene.
class Chooser : public Behaviour {
public:
    static constexpr const char* kTypeName = "Chooser";
    // Registers the members that can be reached by name. picks is private and gets a read-only
    // entry, so tests can read it without being able to set it. lastScale and lastWhy are not
    // registered and are read directly.
    static void Describe(TypeBuilder<Chooser>& t) {
        t.field("hard", &Chooser::hard)
            .field("mode", &Chooser::mode)
            .field("target", &Chooser::target)
            .field("label", &Chooser::label)
            .field("levels", &Chooser::levels)
            .readOnly("picks", &Chooser::picks)
            .op("Pick", &Chooser::Pick)
            .op("PickMany", &Chooser::PickMany);
    }
    // Keeps the component it refers to readable after its scene is gone, where a Ref to the same
    // component turns empty.
    static inline StaticRef<Chooser> instance;
    static inline Static<int> made{0};
    bool hard = false;
    Mode mode = Mode::Easy;
    Ref<GameObject> target;
    Ref<Text> label;
    std::vector<Ref<GameObject>> levels;

    // The last Chooser to wake takes over instance. A template's Chooser does not wake, so only
    // its copies do this.
    void Awake() override {
        instance = this;
        made = made + 1;
    }
    void Pick() { ++picks; }
    void PickMany(int n, float scale, std::string why) {
        picks += n;
        lastScale = scale;
        lastWhy = why;
    }
    float lastScale = 0;
    std::string lastWhy;

private:
    int picks = 0;
};

}  // namespace
}  // namespace drev::testing

// A specialization has to sit in a namespace that encloses the template, so drev::testing is
// closed around it. The names follow the enumerator values: Mode::Hard is 1 and names[1] is
// "Hard", so a new enumerator needs its name in the same position.
template <>
struct drev::EnumNames<drev::testing::Mode> {
    static constexpr std::array<std::string_view, 2> names{"Easy", "Hard"};
};

namespace drev::testing {
namespace {

class Objects : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        catalog.Add("Select", [] {
            auto c = GameObject::Create("chooser");
            auto chooser = c->AddComponent<Chooser>();
            auto label = GameObject::Create("label", c);
            chooser->label = label->AddComponent<Text>();
            chooser->target = label;
            auto keep = GameObject::Create("keeper");
            keep->AddComponent<Recorder>();
            for (int i = 0; i < 3; ++i) {
                auto e = GameObject::Create("enemy" + std::to_string(i));
                e->SetTag("Enemy");
                chooser->levels.push_back(e);
            }
        });
        catalog.Add("Play", [] { GameObject::Create("player")->SetTag("Player"); });
    }
};

TEST_F(Objects, StaticInstanceStaysReadableAfterItsSceneIsGoneButPlainReferencesEmpty) {
    Start("Select");
    Frames(1);
    Chooser::instance->hard = true;
    // Copying the static reference into a Ref gives an ordinary one, which does not keep the
    // target readable.
    Ref<Chooser> plain = Chooser::instance;
    SceneManager::LoadScene("Play");
    Frames(1);
    EXPECT_EQ(engine->activeScene(), "Play");
    ASSERT_TRUE(Chooser::instance);
    EXPECT_TRUE(Chooser::instance->hard);
    EXPECT_FALSE(plain);
    // The component outlives its object: its fields still read, but the way back to the game
    // object is empty.
    EXPECT_FALSE(Chooser::instance->gameObject());
    EXPECT_FALSE(Chooser::instance->label) << "what it referred to went with the scene";
    EXPECT_FALSE(FindObjectOfType<Chooser>());
}

// On its way out, makes a reference to the object it sat on, which is going too (only where that object's
// own destructor takes its components with it: the world may free an object before its components).
class LastLook : public Behaviour {
public:
    static constexpr const char* kTypeName = "LastLook";
    Ref<GameObject>* sink = nullptr;
    GameObject* on = nullptr;
    // Awake does not run in a template, so the test sets this pointer by hand there.
    void Awake() override { on = &object(); }
    ~LastLook() override {
        if (sink && on) *sink = Ref<GameObject>(on);
    }
};

TEST_F(Objects, ReferencesReadEmptyOnceTheirTargetIsFreedHoweverItGoes) {
    Start();
    struct Case {
        const char* how;
        bool isTemplate;
    };
    for (Case c : {Case{"destroyed in the world", false}, Case{"a template let go", true}}) {
        // Owns the template. The Ref made from it below does not keep it alive, so resetting held
        // frees the whole tree.
        std::shared_ptr<GameObject> held;
        Ref<GameObject> root = c.isTemplate ? Ref<GameObject>(held = GameObject::CreateTemplate("t"))
                                            : GameObject::Create("o");
        Ref<Text> part = root->AddChild("child")->AddComponent<Text>();
        Ref<GameObject> madeOnTheWayOut;
        if (c.isTemplate) {
            auto look = root->AddComponent<LastLook>();
            look->sink = &madeOnTheWayOut;
            look->on = root.get();
        }
        // The same target through a base type, a copy and a moved-to reference, since each of them
        // has to go empty.
        Ref<Object> widened = root;
        Ref<GameObject> copy = root, moved = std::move(copy);
        if (c.isTemplate) held.reset();
        else Destroy(root);
        Frames(1);  // the world frees what was destroyed at the end of the frame
        EXPECT_FALSE(root) << c.how;
        EXPECT_FALSE(widened) << c.how;
        EXPECT_FALSE(moved) << c.how;
        EXPECT_FALSE(part) << c.how << ": its child's components too";
        if (c.isTemplate) {
            // A set identity() proves that the destructor stored a reference. The check after it
            // needs that, as an untouched Ref would read empty as well.
            EXPECT_TRUE(madeOnTheWayOut.identity()) << "the component did look";
            EXPECT_FALSE(madeOnTheWayOut) << c.how << ": a reference made while it goes";
        }
        Ref<GameObject> later = moved;
        EXPECT_FALSE(later) << c.how;
    }
}

TEST_F(Objects, KeepAliveObjectsSurviveALoadAndStaticDataSurvivesToo) {
    Start("Select");
    Frames(1);
    auto keeper = GameObject::Find("keeper");
    auto label = GameObject::Find("label");
    DontDestroyOnLoad(keeper);
    DontDestroyOnLoad(label);  // a child is moved to the root to be kept
    int madeBefore = Chooser::made;
    SceneManager::LoadScene("Play");
    Frames(1);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(label);
    EXPECT_FALSE(label->parent());
    EXPECT_TRUE(GameObject::Find("player"));
    EXPECT_FALSE(GameObject::Find("chooser"));
    EXPECT_EQ(Chooser::made, madeBefore);
    SceneManager::LoadScene("Select");  // reloading wakes a fresh chooser
    Frames(1);
    EXPECT_EQ(Chooser::made, madeBefore + 1);
    // The reload builds another keeper; this handle still means the one kept from the first load.
    EXPECT_TRUE(keeper);
}

TEST_F(Objects, FindingSeesActiveObjectsOnlyAndTheTagIndexFollowsEveryChange) {
    Start("Select");
    Frames(1);
    auto count = [] { return GameObject::FindGameObjectsWithTag("Enemy").size(); };
    EXPECT_EQ(count(), 3u);
    auto e0 = GameObject::Find("enemy0");
    auto e1 = GameObject::Find("enemy1");
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::size_t enemies;
    };
    // The changes build on each other. From 3 enemies, enemy0 goes inactive (2), then is active
    // itself but under an inactive parent (2); the parent returns (3), enemy1 loses its tag (2),
    // regains it (3) and is destroyed (2), and the end of the frame changes nothing more.
    const std::vector<Change> changes = {
        {"deactivate one", [&] { e0->SetActive(false); }, 2},
        {"deactivate its parent instead",
         [&] {
             e0->SetActive(true);
             e0->SetParent(GameObject::Find("chooser"));
             GameObject::Find("chooser")->SetActive(false);
         },
         2},
        {"reactivate the parent", [&] { CurrentWorld().FindPath("chooser")->SetActive(true); }, 3},
        {"rename a tag", [&] { e1->SetTag("Friend"); }, 2},
        {"rename it back", [&] { e1->SetTag("Enemy"); }, 3},
        {"destroy one (gone at once for finding)", [&] { Destroy(e1); }, 2},
        {"after the frame", [&] { Frames(1); }, 2},
    };
    for (auto& c : changes) {
        c.apply();
        EXPECT_EQ(count(), c.enemies) << c.what;
    }
    EXPECT_FALSE(e1);
    EXPECT_TRUE(GameObject::FindWithTag("Enemy"));
    EXPECT_FALSE(GameObject::FindWithTag("Friend"));
    EXPECT_FALSE(GameObject::FindWithTag("Nobody"));

    GameObject::Find("label")->SetActive(false);
    EXPECT_FALSE(GameObject::Find("label"));
    EXPECT_FALSE(FindObjectOfType<Text>()) << "type finding skips inactive objects";
    EXPECT_TRUE(CurrentWorld().FindPath("chooser/label")) << "paths reach inactive objects";
}

TEST_F(Objects, CopyingATemplateDeepCopiesPlacesAndRemapsInnerReferences) {
    Start("Play");
    auto tmpl = GameObject::CreateTemplate("crate");
    tmpl->SetTag("Crate");
    auto lid = tmpl->AddChild("lid");
    auto chooser = tmpl->AddComponent<Chooser>();
    chooser->hard = true;
    chooser->mode = Mode::Hard;
    chooser->target = lid;
    auto outside = GameObject::Find("player");
    // One reference inside the copied tree and one outside, to tell remapping from plain copying.
    chooser->levels = {lid, outside};
    lid->AddComponent<Recorder>()->label = "lidrec";
    Take();

    auto copy = Instantiate(*tmpl, Vec3{1, 2, 3}, Quat::identity());
    EXPECT_EQ(Take(), (std::vector<std::string>{"lid:Awake", "lid:OnEnable"})) << "the copy wakes, not the template";
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tag(), "Crate");
    EXPECT_EQ(copy->transform.position(), (Vec3{1, 2, 3}));
    auto copied = copy->GetComponent<Chooser>();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->hard);
    EXPECT_EQ(copied->mode, Mode::Hard);
    auto copiedLid = copy->FindChild("lid");
    ASSERT_TRUE(copiedLid);
    EXPECT_EQ(copied->target, copiedLid) << "a reference inside the tree points to the copy";
    EXPECT_EQ(copied->levels[0], copiedLid);
    EXPECT_EQ(copied->levels[1], outside) << "a reference outside the tree is kept";
    EXPECT_EQ(copiedLid->GetComponent<Recorder>()->label, "lidrec");

    chooser->hard = false;
    EXPECT_TRUE(copied->hard) << "values are copies";
    auto second = Instantiate(*tmpl, Vec3{}, Quat::identity(), copy);
    EXPECT_EQ(second->parent(), copy);
    // Two copies and not three: the template is outside the world, so tag finding does not see it.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Crate").size(), 2u);
    Frames(1);
    auto events = Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "lid:Start"), 2) << "copies get their create";
}

// A point under a chain of parents goes through each one's scale, turn and place, and SetPosition undoes
// exactly that: a model scaled by its grandparent keeps its parts' gaps in proportion with their sizes.
TEST_F(Objects, PointsGoThroughEveryParentsScaleAndBack) {
    Start("Play");
    auto root = GameObject::Create("holder");
    root->transform.SetLocalPosition({10, 0, 0});
    root->transform.SetLocalRotation(Quat::Euler(0, 90, 0));
    root->transform.SetLocalScale({2, 2, 2});
    auto mid = GameObject::Create("model", root);
    mid->transform.SetLocalPosition({0, 1, 0});
    mid->transform.SetLocalScale({3, 1, 1});
    auto part = GameObject::Create("barrel", mid);
    part->transform.SetLocalPosition({1, 0, 0});

    // Floats near 500 are about 0.00003 apart, so this tolerance leaves the far case only a few
    // rounding steps.
    auto near = [](Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; };
    // barrel: 1 along x, times the model's 3, times the holder's 2 = 6, turned onto -z, then 2 up and 10 along.
    EXPECT_TRUE(near(mid->transform.position(), {10, 2, 0}));
    const Vec3 p = part->transform.position();
    EXPECT_TRUE(near(p, {10, 2, -6})) << p.x << "," << p.y << "," << p.z;
    // The barrel sits at x = 1 in the model with no turn or scale of its own, so its x = 0.5 is
    // the model's x = 1.5.
    EXPECT_TRUE(near(part->transform.TransformPoint({0.5f, 0, 0}), mid->transform.TransformPoint({1.5f, 0, 0})));

    const struct {
        const char* what;
        Vec3 world;
    } cases[] = {{"a point in front", {4, -3, 7}}, {"the holder's own place", {10, 0, 0}}, {"far off", {-500, 20, 9}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For {4, -3, 7}: less the holder's place it is {-6, -3, 7}, turned back {-7, -3, -6},
        // halved {-3.5, -1.5, -3}, less the model's place {-3.5, -2.5, -3}, and dividing x by 3
        // gives a local position of about {-1.167, -2.5, -3}.
        part->transform.SetPosition(c.world);
        EXPECT_TRUE(near(part->transform.position(), c.world));
        EXPECT_TRUE(near(mid->transform.InverseTransformPoint(c.world), part->transform.localPosition()));
    }
}

TEST_F(Objects, NamedMessagesReachEveryHandlerAndNeedNone) {
    Start("Play");
    auto o = GameObject::Find("player");
    auto a = o->AddComponent<Chooser>();
    auto r = o->AddComponent<Recorder>();
    o->AddComponent<Text>();
    o->SendMessage("Pick");
    o->SendMessage("Ping");
    o->SendMessage("NobodyHandlesThis");
    // picks is private, so it is read through its registered field; index 0 is passed for a field
    // that is not an array.
    EXPECT_EQ(CurrentWorld().FirstOfType(TypeOf<Chooser>())->type().Field("picks")->get(*a, 0), Value(1));
    EXPECT_EQ(r->count, 1);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(Objects, FieldsAndOperationsByName) {
    Start("Select");
    Frames(1);
    const TypeInfo* t = TypeInfo::Find("Chooser");
    ASSERT_NE(t, nullptr);
    Chooser& c = *Chooser::instance;

    t->Field("hard")->set(c, Value(true));
    t->Field("mode")->set(c, Value(std::string("Hard")));
    EXPECT_TRUE(c.hard);
    EXPECT_EQ(c.mode, Mode::Hard);
    EXPECT_EQ(t->Field("mode")->enumNames, (std::vector<std::string>{"Easy", "Hard"}));
    EXPECT_EQ(t->Field("mode")->kind, FieldKind::Enum);
    EXPECT_EQ(t->Field("levels")->size(c), 3u);
    EXPECT_TRUE(t->Field("levels")->isArray);
    EXPECT_THROW(t->Field("levels")->get(c, 3), BindingError);
    EXPECT_TRUE(t->Field("picks")->readOnly);
    // A read-only field has an empty setter, so callers have to test set before calling it.
    EXPECT_FALSE(t->Field("picks")->set);

    std::vector<Value> args{Value(2), Value(3), Value(std::string("why"))};
    t->Op("PickMany")->invoke(c, args);  // an integer widens to a float argument
    EXPECT_EQ(t->Field("picks")->get(c, 0), Value(2));
    EXPECT_FLOAT_EQ(c.lastScale, 3.0f);
    EXPECT_EQ(c.lastWhy, "why");

    struct Bad {
        const char* what;
        std::function<void()> call;
    };
    // Each call breaks one rule of the argument or value check. The refusal has to come before the
    // operation runs: a PickMany that got through would add to picks and upset the final count
    // below.
    const std::vector<Bad> bad = {
        {"too few arguments", [&] { t->Op("PickMany")->invoke(c, std::vector<Value>{Value(1)}); }},
        {"text for an integer",
         [&] {
             t->Op("PickMany")->invoke(c, std::vector<Value>{Value(std::string("x")), Value(1), Value(std::string())});
         }},
        {"unknown enumeration name", [&] { t->Field("mode")->set(c, Value(std::string("Medium"))); }},
        {"number for a boolean", [&] { t->Field("hard")->set(c, Value(1)); }},
    };
    for (auto& b : bad) EXPECT_THROW(b.call(), BindingError) << b.what;
    // Looking up an unknown name gives a null pointer, not an exception, so a caller has to check
    // before use.
    EXPECT_EQ(t->Field("nothing"), nullptr);
    EXPECT_EQ(t->Op("nothing"), nullptr);
    EXPECT_EQ(TypeInfo::Find("NoSuchType"), nullptr);

    // Buttons bind to operations by name, and an unknown one fails when bound.
    auto button = GameObject::Create("btn")->AddComponent<Button>();
    button->onClick.Bind(Ref<Component>(&c), "Pick");
    EXPECT_THROW(button->onClick.Bind(Ref<Component>(&c), "Pock"), BindingError);
    // Pick takes no arguments, so a bound extra value is refused at bind time rather than at the
    // press.
    EXPECT_THROW(button->onClick.Bind(Ref<Component>(&c), "Pick", {Value(1)}), BindingError);
    button->Press();
    button->interactable = false;
    button->Press();
    // 2 from PickMany and 1 from the first Press. The refused calls and binds, and the press while
    // not interactable, added nothing.
    EXPECT_EQ(t->Field("picks")->get(c, 0), Value(3));
}

}  // namespace
}  // namespace drev::testing
