/*
 * Builds scenes that exercise buttons, text, fills and stored values, with TestbedProbe as the
 * component that reacts. Describe publishes the probe's fields and operations under string names,
 * and the builders bind buttons to those names, so a press runs from a Button to a probe method
 * such as Count, which updates the tallies and the widgets. The builder fills in the probe's
 * widget references, and the methods that use them check for null first. AddTestbedScenes puts the
 * builders in the catalog under the names by which scenes are loaded.
 */
#include "scenes/Testbed.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "scenes/Catalog.h"
#include "scenes/KitTestbed.h"
#include "scenes/Layout.h"
#include "scenes/PromoTestbed.h"
#include "scenes/WorldTestbed.h"

namespace drev::scenes {

// Shared by the probes of both scenes, whereas presses belongs to a single probe.
Static<int> TestbedProbe::sessionPresses_{0};

void TestbedProbe::Describe(TypeBuilder<TestbedProbe>& t) {
    // The operation strings must match those the builders pass to Bind, such as "Count" and
    // "Reveal"; change one side and the other has to follow.
    t.field("flag", &TestbedProbe::flag)
        .field("number", &TestbedProbe::number)
        .field("speed", &TestbedProbe::speed)
        .field("label", &TestbedProbe::label)
        .field("mode", &TestbedProbe::mode)
        .field("offset", &TestbedProbe::offset)
        .field("tint", &TestbedProbe::tint)
        .field("button", &TestbedProbe::button)
        .field("hidden", &TestbedProbe::hidden)
        .field("title", &TestbedProbe::title)
        .field("fill", &TestbedProbe::fill)
        .field("toggle", &TestbedProbe::toggle)
        .field("values", &TestbedProbe::values)
        .readOnly("presses", &TestbedProbe::presses)
        .property("sessionPresses", &TestbedProbe::sessionPresses)
        .readOnly("remaining", &TestbedProbe::remaining)
        .readOnly("focused", &TestbedProbe::focused)
        .readOnly("focusChanges", &TestbedProbe::focusChanges)
        .op("Count", &TestbedProbe::Count)
        .op("Log", &TestbedProbe::Log)
        .op("Play", &TestbedProbe::Play)
        .op("LoadScene", &TestbedProbe::LoadScene)
        .op("Quit", &TestbedProbe::Quit)
        .op("SetTimeScale", &TestbedProbe::SetTimeScale)
        .op("PauseAudio", &TestbedProbe::PauseAudio)
        .op("Reveal", &TestbedProbe::Reveal)
        .op("Countdown", &TestbedProbe::Countdown);
}

void TestbedProbe::Start() { drev::Log::Write("Testbed started in " + SceneManager::activeSceneName()); }

void TestbedProbe::Update() {
    // Escape counts like a press, so that key steps have something to reach.
    if (Input::GetKeyDown("escape")) Count();
    if (Input::GetKeyDown("alpha1")) drev::Log::Write("Key 1");
}

// Every call adds one, without comparing the new value to the last.
void TestbedProbe::OnApplicationFocus(bool focus) {
    focused = focus;
    ++focusChanges;
}

// One press feeds three tallies: this probe's, the shared static one and the stored preference.
// BuildTestbed2 assigns neither title nor fill, so the null checks let Escape count there too.
void TestbedProbe::Count() {
    ++presses;
    ++sessionPresses_.get();
    // A key not yet stored reads as 0, so the first press stores 1.
    PlayerPrefs::SetInt("testbed.presses", PlayerPrefs::GetInt("testbed.presses", 0) + 1);
    if (title) title->text = "Pressed " + std::to_string(presses);
    // Four presses make a full bar: the first gives 0.25, the fourth 1, and a fifth passes 1.25.
    // Without the cast, integer division would give 0 for the first three.
    if (fill) fill->SetFillAmount(static_cast<float>(presses) / 4);
}

// Inside this class the plain name Log means this method, so the engine's logger has to be spelled
// drev::Log.
void TestbedProbe::Log(std::string line) { drev::Log::Write(line); }

void TestbedProbe::Play(std::string clip) {
    auto source = GetComponent<AudioSource>();
    // BuildTestbed puts an AudioSource on the probe's object and BuildTestbed2 does not, so in the
    // second scene Play does nothing.
    if (!source) return;
    source->PlayOneShot(clip);
}

void TestbedProbe::LoadScene(std::string scene) { SceneManager::LoadScene(scene); }
void TestbedProbe::Quit() { Application::Quit(); }
void TestbedProbe::SetTimeScale(float scale) { Time::SetTimeScale(scale); }
void TestbedProbe::PauseAudio(bool paused) { AudioListener::SetPause(paused); }

void TestbedProbe::Reveal() {
    if (hidden) hidden->SetActive(true);
}

// The loop counts in the member remaining, so progress can be read from outside between waits.
// Countdown(2) logs 2, waits, logs 1, waits, then sets Done with remaining at 0. With zero or
// fewer seconds the loop is skipped and Done follows at once.
Routine TestbedProbe::Countdown(int seconds) {
    mode = ProbeMode::Busy;
    for (remaining = seconds; remaining > 0; --remaining) {
        drev::Log::Write("Countdown " + std::to_string(remaining));
        co_await WaitForSeconds(1);
    }
    mode = ProbeMode::Done;
    drev::Log::Write("Countdown done");
}

void RegisterTestbedTypes() {
    TypeOf<TestbedProbe>();
    TypeOf<WorldTestbedView>();
}

namespace {

Ref<Button> ButtonAt(Ref<GameObject> parent, const char* name, Rect rect, Ref<Component> target,
                     const char* operation) {
    auto o = Element(parent, name, rect);
    o->AddComponent<Image>();
    auto b = o->AddComponent<Button>();
    // A null target leaves the button unbound, for callers such as btnBack that add a listener
    // themselves.
    if (target) b->onClick.Bind(target, operation);
    return b;
}

// One of every button state the driver tells apart, a text, a fill image and a toggle.
void BuildTestbed() {
    auto probeObj = GameObject::Create("Probe");
    // Made before the canvas because the buttons below bind to it.
    auto probe = probeObj->AddComponent<TestbedProbe>();
    probeObj->AddComponent<AudioSource>();

    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 0;
    probe->button = ButtonAt(canvas, "btnCount", {40, 40, 200, 80}, probe, "Count")->gameObject();
    auto hidden = ButtonAt(canvas, "btnHidden", {40, 140, 200, 80}, probe, "Count")->gameObject();
    hidden->SetActive(false);
    // Reveal reaches the inactive button through this reference; once shown, it counts like
    // btnCount.
    probe->hidden = hidden;
    ButtonAt(canvas, "btnReveal", {40, 240, 200, 80}, probe, "Reveal");
    // Here the Button stays enabled but refuses interaction; on btnDisabled below, the component
    // itself is switched off.
    ButtonAt(canvas, "btnLocked", {300, 40, 200, 80}, probe, "Count")->interactable = false;
    ButtonAt(canvas, "btnDisabled", {300, 140, 200, 80}, probe, "Count")->SetEnabled(false);
    auto faded = Element(canvas, "pnFaded", {300, 240, 400, 200});
    // The zero alpha sits on the parent's group, so nothing on btnFaded itself tells that it is
    // invisible.
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    ButtonAt(faded, "btnFaded", {300, 240, 200, 80}, probe, "Count");
    ButtonAt(canvas, "btnCovered", {600, 40, 200, 80}, probe, "Count");
    // Two buttons of the same name under different parents: only their paths reach them.
    auto left = Element(canvas, "pnLeft", {0, 400, 200, 200});
    ButtonAt(left, "btnTwin", {0, 400, 100, 80}, probe, "Count");
    auto right = Element(canvas, "pnRight", {200, 400, 200, 200});
    ButtonAt(right, "btnTwin", {200, 400, 100, 80}, probe, "Count");

    auto title = Element(canvas, "txtTitle", {40, 600, 400, 60});
    probe->title = title->AddComponent<Text>();
    probe->title->text = "Testbed";
    auto fill = Element(canvas, "imgFill", {40, 680, 400, 20});
    probe->fill = fill->AddComponent<Image>();
    probe->fill->SetFillAmount(0);
    auto toggle = Element(canvas, "tglOption", {500, 600, 60, 60});
    probe->toggle = toggle->AddComponent<Toggle>();

    // A later sibling drawn over a button, and a sheet over another that lets presses through.
    ButtonAt(canvas, "btnUnder", {900, 140, 120, 60}, probe, "Count");
    // Reaches 20 units past btnUnder on each side: x 880 to 1040 over 900 to 1020, y 120 to 220
    // over 140 to 200. The covers below also overlap by at least 20, so no edge of a button is
    // left exposed.
    Element(canvas, "pnOver", {880, 120, 160, 100})->AddComponent<Image>();
    ButtonAt(canvas, "btnBehindGlass", {900, 260, 120, 60}, probe, "Count");
    auto glass = Element(canvas, "pnGlass", {880, 240, 160, 100});
    glass->AddComponent<Image>();
    // Apart from its position, this group is all that sets the glass apart from pnOver.
    glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Lies beneath pnOff, whose canvas has the highest order but is disabled, so that panel must
    // not block it.
    ButtonAt(canvas, "btnUnderOff", {900, 500, 120, 60}, probe, "Count");

    // A canvas drawn above the first, whose panel covers btnCovered's centre.
    auto overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    Element(overlay, "pnCover", {580, 20, 260, 120})->AddComponent<Image>();
    ButtonAt(overlay, "btnOverlaid", {900, 380, 120, 60}, probe, "Count");
    // A canvas of the same order, later in the scene: drawn over the first one, it covers btnOverlaid.
    auto sameOrder = GameObject::Create("SameOrder");
    // With equal orders the later canvas wins, so this one has to be created after Overlay.
    sameOrder->AddComponent<Canvas>()->sortingOrder = 5;
    Element(sameOrder, "pnSame", {880, 360, 160, 100})->AddComponent<Image>();
    // A disabled canvas: it draws nothing and takes no presses, its own buttons included.
    auto off = GameObject::Create("OffCanvas");
    off->AddComponent<Canvas>()->sortingOrder = 9;
    Element(off, "pnOff", {880, 480, 160, 100})->AddComponent<Image>();
    // Starts at x 1100, clear of pnOff, which ends at 1040, so no panel covers it and only the
    // disabled canvas keeps it from being pressed.
    ButtonAt(off, "btnOnOff", {1100, 500, 120, 60}, probe, "Count");
    off->GetComponent<Canvas>()->SetEnabled(false);
}

// A second scene, to go to and come back from.
void BuildTestbed2() {
    auto probeObj = GameObject::Create("Probe2");
    auto probe = probeObj->AddComponent<TestbedProbe>();
    probe->label = "second";
    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto back = ButtonAt(canvas, "btnBack", {40, 40, 200, 80}, nullptr, "");
    // Goes straight to the scene manager without the probe; the name must match the one
    // AddTestbedScenes registers.
    back->onClick.AddListener([] { SceneManager::LoadScene("Testbed"); });
}

}  // namespace

void AddTestbedScenes(SceneCatalog& catalog) {
    catalog.Add("Testbed", BuildTestbed);
    catalog.Add("Testbed2", BuildTestbed2);
    AddPromoTestbedScenes(catalog);
    AddKitTestbed(catalog);
    AddWorldTestbed(catalog);
}

}  // namespace drev::scenes

DREV_REGISTER_TYPE(drev::scenes::TestbedProbe);
