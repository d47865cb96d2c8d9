#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

// The testbed scenes ("Testbed", "Testbed2") exist for scenarios and tests only: they give the driver one of
// every kind of field, operation and button state to read, call and tap. They are not part of the game.

namespace drev::scenes {

enum class ProbeMode { Idle, Busy, Done };

// One behaviour with a field of every kind the registration knows and operations that reach every service a
// scenario can observe (log, store, audio, scene loads, quit, time scale, routines).
class TestbedProbe final : public Behaviour {
public:
    static constexpr const char* kTypeName = "TestbedProbe";
    static void Describe(TypeBuilder<TestbedProbe>& t);

    bool flag = false;
    int number = 0;
    float speed = 1.5f;
    std::string label;
    ProbeMode mode = ProbeMode::Idle;
    Vec3 offset;
    Color tint = Color::white();
    Ref<GameObject> button;  // the normal button
    Ref<GameObject> hidden;  // the hidden button
    Ref<Text> title;
    Ref<Image> fill;
    Ref<Toggle> toggle;
    std::vector<int> values{3, 5, 8};

    // Presses counted by this instance (a scene reload starts again at 0).
    int presses = 0;
    // Presses since the game launched: static data, kept across scene loads, not across a restart.
    int sessionPresses() const { return sessionPresses_; }
    int remaining = 0;  // seconds left of the running countdown
    bool focused = false;
    int focusChanges = 0;

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;

    // Counts a press: this instance, the session, and the store key "testbed.presses".
    void Count();
    void Log(std::string line);
    void Play(std::string clip);
    void LoadScene(std::string scene);
    void Quit();
    void SetTimeScale(float scale);
    void PauseAudio(bool paused);
    // Shows the hidden button.
    void Reveal();
    // Logs "Countdown N" once a second of game time, then "Countdown done".
    Routine Countdown(int seconds);

private:
    static Static<int> sessionPresses_;
};

// Registers the testbed's own component types, so that scripts can name them before a testbed scene loads.
void RegisterTestbedTypes();

}  // namespace drev::scenes

namespace drev {
template <>
struct EnumNames<scenes::ProbeMode> {
    static constexpr std::array<std::string_view, 3> names{"Idle", "Busy", "Done"};
};
}  // namespace drev
