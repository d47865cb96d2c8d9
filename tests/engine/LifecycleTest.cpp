/*
 * Drives a small engine frame by frame and compares the exact sequence of behaviour hooks that
 * loads, frames, activation and destruction produce. The fixture registers scene builders whose
 * Recorder components append entries such as "a:Awake" to a log. Each test starts a scene, runs
 * some frames and reads the log with Take(), which also empties it, so a comparison covers just
 * the events since the last read. Setting recordFrames to false hides a recorder's per-frame hooks
 * while its disable and destroy hooks still show.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

using Seq = std::vector<std::string>;

class Lifecycle : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        // Covers the four states a load can meet: an active root, its child, an inactive object
        // and a disabled behaviour. off is deactivated after its Recorder was added, yet no
        // off:Awake is expected at boot, so waking has to wait until the builder is done.
        catalog.Add("Two", [] {
            auto a = GameObject::Create("a");
            a->AddComponent<Recorder>();
            auto b = GameObject::Create("b", a);
            b->AddComponent<Recorder>();
            auto off = GameObject::Create("off");
            off->AddComponent<Recorder>();
            off->SetActive(false);
            auto d = GameObject::Create("disabled");
            d->AddComponent<Recorder>()->SetEnabled(false);
        });
        catalog.Add("Other", [] { GameObject::Create("c")->AddComponent<Recorder>(); });
    }
};

TEST_F(Lifecycle, HookOrderOfLoadFrameAndUnload) {
    struct Step {
        const char* what;
        std::function<void(Lifecycle&)> run;
        Seq expected;
    };
    // The steps share one engine, so their order matters and physics time carries over: 0.02 s
    // gives one fixed step, the next 0.01 s gives none, and the 0.01 s after that completes the
    // second step.
    const std::vector<Step> steps = {
        {"boot: every wake and enable, the disabled behaviour woken too, no create yet",
         [](Lifecycle& t) { t.Start("Two"); },
         {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "disabled:Awake"}},
        {"first frame: focus once, creates, then fixed steps, updates and late updates",
         [](Lifecycle& t) { t.engine->Frame(0.02); },
         {"a:Focus(true)", "b:Focus(true)", "a:Start", "b:Start", "a:FixedUpdate", "b:FixedUpdate", "a:Update",
          "b:Update", "a:LateUpdate", "b:LateUpdate"}},
        {"a frame shorter than a physics step has no FixedUpdate",
         [](Lifecycle& t) { t.engine->Frame(0.01); },
         {"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}},
        {"focus changes arrive at the start of the next frame",
         [](Lifecycle& t) {
             t.engine->QueueFocus(false);
             t.engine->Frame(0.01);
         },
         {"a:Focus(false)", "b:Focus(false)", "a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate",
          "b:LateUpdate"}},
        {"a load at the end of the frame: old scene disabled and destroyed, new one woken",
         [](Lifecycle& t) {
             // LoadScene only queues the change. The old objects still exist on the next line,
             // where their recorders are silenced to leave just the hooks of the switch.
             SceneManager::LoadScene("Other");
             for (auto& r : FindObjectsOfType<Recorder>()) r->recordFrames = false;
             t.engine->Frame(0.01);
         },
         // "off" was never woken, so it gets no end hooks either.
         {"a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy", "disabled:OnDestroy", "c:Awake", "c:OnEnable"}},
        {"the new scene's creates run in the next frame",
         [](Lifecycle& t) { t.engine->Frame(0.02); },
         {"c:Start", "c:FixedUpdate", "c:Update", "c:LateUpdate"}},
    };
    for (auto& s : steps) {
        s.run(*this);
        EXPECT_EQ(Take(), s.expected) << s.what;
    }
}

TEST_F(Lifecycle, ObjectsActivatedEnabledOrMadeLaterAreCreatedBeforeTheirFirstUpdate) {
    Start("Two");
    engine->Frame(0.01);
    Take();
    auto off = GameObject::Find("a");  // active; the inactive one cannot be found by name
    ASSERT_TRUE(off);
    Ref<GameObject> inactive;
    for (auto& r : CurrentWorld().Roots())
        if (r->name() == "off") inactive = r;
    ASSERT_TRUE(inactive);
    for (auto& r : FindObjectsOfType<Recorder>()) r->recordFrames = false;

    inactive->SetActive(true);  // wakes now (first time), creates next frame
    EXPECT_EQ(Take(), (Seq{"off:Awake", "off:OnEnable"}));
    inactive->GetComponent<Recorder>()->recordFrames = true;
    auto made = GameObject::Create("made");
    made->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Seq{"made:Awake", "made:OnEnable"}));
    engine->Frame(0.01);
    // Two 0.01 s frames make the first 0.02 s physics step.
    EXPECT_EQ(Take(), (Seq{"off:Start", "made:Start", "off:FixedUpdate", "made:FixedUpdate", "off:Update",
                           "made:Update", "off:LateUpdate", "made:LateUpdate"}));

    // The disabled behaviour gets its create only once enabled, and then before its first update.
    Recorder* disabled = nullptr;
    for (auto& r : CurrentWorld().Roots())
        if (r->name() == "disabled") disabled = r->GetComponent<Recorder>().get();
    ASSERT_NE(disabled, nullptr);
    disabled->recordFrames = true;
    made->GetComponent<Recorder>()->recordFrames = false;
    inactive->GetComponent<Recorder>()->recordFrames = false;
    // The third 0.01 s frame completes no physics step, and the other recorders are silent, so a
    // disabled behaviour that got Start or Update would show up here.
    engine->Frame(0.01);
    EXPECT_EQ(Take(), Seq{});
    disabled->SetEnabled(true);
    // The fourth frame brings the total to 0.04 s, hence the FixedUpdate between Start and Update.
    engine->Frame(0.01);
    EXPECT_EQ(Take(), (Seq{"disabled:OnEnable", "disabled:Start", "disabled:FixedUpdate", "disabled:Update",
                           "disabled:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameAndReferencesGoEmpty) {
    Start("Two");
    Frames(1);
    Take();
    auto a = GameObject::Find("a");
    Ref<Recorder> childRec = GameObject::Find("b")->GetComponent<Recorder>();
    for (auto& r : FindObjectsOfType<Recorder>()) r->recordFrames = false;
    Destroy(a);
    EXPECT_TRUE(a) << "still there until the end of the frame";
    EXPECT_FALSE(GameObject::Find("a")) << "but no longer found";
    EXPECT_EQ(Take(), Seq{}) << "its end hooks run at the end of the frame";
    Frames(1);
    EXPECT_EQ(Take(), (Seq{"a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
    EXPECT_FALSE(a);
    EXPECT_FALSE(childRec) << "children go with their parent";
    // An empty reference throws on use, which the next test relies on to make a hook fail.
    EXPECT_THROW(a->SetActive(true), MissingReferenceError);
}

// The reference is never assigned, so Update throws in every frame.
struct Thrower : Behaviour {
    static constexpr const char* kTypeName = "Thrower";
    Ref<GameObject> missing;
    void Update() override { missing->SetActive(false); }
};

TEST_F(Lifecycle, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
    catalog.Add("Bad", [] {
        GameObject::Create("t")->AddComponent<Thrower>();
        GameObject::Create("r")->AddComponent<Recorder>();
    });
    Start("Bad");
    Frames(2);
    auto e = Take();
    // Two updates in two frames show that the throw in t stops neither the next object in the same
    // frame nor the frame after it.
    EXPECT_EQ(std::count(e.begin(), e.end(), "r:Update"), 2);
    ASSERT_FALSE(Log::Lines().empty());
    // rfind with position 0 matches only at the start of the line, so this checks the prefix and
    // leaves the error's own text open.
    EXPECT_EQ(Log::Lines().front().rfind("Error in Thrower.Update on t: ", 0), 0u) << Log::Lines().front();
}

}  // namespace
}  // namespace drev::testing
