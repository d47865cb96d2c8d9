/*
 * Drives the tutorial through its step methods and checks how far its counter gets. Each case
 * opens a fresh engine with a stored level and nine hidden messages, calls the steps in a given
 * order and compares the count; steps out of order, repeated or outside level 1 must not advance
 * it.
 */
#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "game/gameplay/Tutorial.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

class TutorialTest : public ::testing::Test, public EngineFixture {
protected:
    void Open(int level) {
        Start();
        // Stored before the component is created, so the tutorial finds this case's level from its
        // first moment.
        PlayerPrefs::SetInt("level", level);
        auto o = GameObject::Create("tutorial");
        for (int i = 0; i < 9; ++i) {
            auto message = GameObject::Create("message" + std::to_string(i + 1));
            message->SetActive(false);
            messages.push_back(message);
        }
        tutorial = o->AddComponent<game::Tutorial>();
        tutorial->tutorials = messages;
        engine->Frame(1.0 / 60);
    }
    // The counter is read by name through the component's type information; std::get throws if the
    // field is not an int.
    int count() const { return std::get<int>(tutorial->type().Field("count")->get(*tutorial, 0)); }
    Ref<game::Tutorial> tutorial;
    std::vector<Ref<GameObject>> messages;
};

TEST_F(TutorialTest, StepsGoOnlyInOrderAndOnlyInTheFirstLevel) {
    struct Case {
        int level;
        std::vector<void (game::Tutorial::*)()> calls;
        int count;
    };
    using T = game::Tutorial;
    const Case cases[] = {
        {1, {&T::CharacterRotate}, 0},
        {1, {&T::CharacterMove, &T::CharacterMove}, 1},
        {1, {&T::CharacterMove, &T::PickUpCar}, 1},
        {1, {&T::CharacterMove, &T::CharacterRotate}, 1},  // the second message is not up yet
        {2, {&T::CharacterMove}, 0},
    };
    for (const Case& c : cases) {
        Open(c.level);
        EXPECT_TRUE(messages[0]->activeSelf()) << "the first message shows at creation, in any level";
        for (auto call : c.calls) ((*tutorial).*call)();
        EXPECT_EQ(count(), c.count) << "level " << c.level;
        // Open appends to the list, so without the clearing messages[0] would still be the
        // previous case's object.
        engine.reset();
        messages.clear();
    }
}

}  // namespace
}  // namespace drev::testing
