/*
 * Drives the share button of the main menu through recorded Java and clipboard calls, so no real
 * share sheet is needed. Open launches a platform and boots the menu; a press then starts one
 * request, during which isProcessing stays true. The tests steer that request with queued focus
 * reports and elapsed frames, then count the choosers opened. A second press counts only once the
 * request has ended, which happens when focus returns or when it is never lost within the wait.
 */
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/JavaBridge.h"
#include "game/ads/Share.h"
#include "tests/ads/AdsSupport.h"

namespace drev::game {
namespace {

using testing::GameFixture;

class ShareTest : public ::testing::Test, public GameFixture {
protected:
    share& Open(PlatformKind platform) {
        Launch(platform);
        adnet::Advertisements::Instance().SetUserConsent(true);
        Boot("MainMenu");
        auto s = FindObjectOfType<share>();
        EXPECT_TRUE(s);
        return *s;
    }
    // The cast is to a reference, so a launch with some other bridge throws std::bad_cast instead
    // of giving a null to check.
    const RecordingJavaBridge& java() { return dynamic_cast<const RecordingJavaBridge&>(engine->javaBridge()); }
    const RecordingClipboard& clipboard() { return dynamic_cast<const RecordingClipboard&>(engine->clipboard()); }
    // The flag is looked up by its name through the type's field table, so renaming isProcessing
    // in share breaks these tests at run time, not at compile time.
    static bool Processing(const share& s) { return std::get<bool>(s.type().Field("isProcessing")->get(s, 0)); }
    void Press() { GameObject::Find("btnShare")->GetComponent<Button>()->Press(); }
    // A queued report needs a frame to be delivered, so one is run here and callers can check the
    // result at once.
    void Focus(bool focused) {
        engine->QueueFocus(focused);
        Frames(1);
    }
};

TEST_F(ShareTest, TheMessageCarriesTheStoreAddressOfTheGame) {
    Launch();
    EXPECT_EQ(share::Message(),
              "I challenge you to kill all the terrorist in Drevmark Get the Drevmark from the link below. \n"
              "Cheers\n\nhttps://play.google.com/store/apps/details?id=com.drevmark.game");
}

TEST_F(ShareTest, ThePressSendsTheAndroidIntentInItsExactOrder) {
    struct Case {
        PlatformKind platform;
        bool clipboard;
    };
    for (Case c : {Case{PlatformKind::Android, false}, Case{PlatformKind::Desktop, true}}) {
        SCOPED_TRACE(c.clipboard ? "desktop" : "android");
        Open(c.platform);
        Press();
        const std::string text = RecordingJavaBridge::Quote(share::Message());
        // The whole list is compared, so a missing, extra or reordered call fails. The activity is
        // #1 although it is fetched late; the intent is #2 and the chooser wrapping it #3.
        const std::vector<std::string> want = {
            "new android.content.Intent -> #2",
            "get android.content.Intent.ACTION_SEND -> \"android.intent.action.SEND\"",
            "#2.setAction(\"android.intent.action.SEND\") -> #2",
            "#2.setType(\"text/plain\") -> #2",
            "get android.content.Intent.EXTRA_SUBJECT -> \"android.intent.extra.SUBJECT\"",
            "#2.putExtra(\"android.intent.extra.SUBJECT\", \"Drevmark\") -> #2",
            "get android.content.Intent.EXTRA_TEXT -> \"android.intent.extra.TEXT\"",
            "#2.putExtra(\"android.intent.extra.TEXT\", " + text + ") -> #2",
            "get com.drevmark.engine.Player.currentActivity -> #1",
            "android.content.Intent.createChooser(#2, \"Share your high score\") -> #3",
            "#1.startActivity(#3)",
        };
        EXPECT_EQ(java().calls(), want);
        // An assertion that stops the test, because the next lines index the first chooser.
        ASSERT_EQ(java().choosers().size(), 1u);
        EXPECT_EQ(java().choosers()[0].title, "Share your high score");
        EXPECT_EQ(java().choosers()[0].extras.at("android.intent.extra.TEXT"), share::Message());
        // Without a share sheet, the desktop puts the message where the player can paste it.
        EXPECT_EQ(clipboard().texts,
                  c.clipboard ? std::vector<std::string>{share::Message()} : std::vector<std::string>{});
    }
}

TEST_F(ShareTest, OneRequestAtATimeUntilTheGameHasTheFocusAgain) {
    share& s = Open(PlatformKind::Android);
    Press();
    EXPECT_TRUE(Processing(s));
    // These frames pass with the focus still held, so the request must outlast them without taking
    // the old focus for a return.
    Frames(3);
    Focus(false);  // the sheet comes up
    Press();
    Frames(10);
    Press();
    EXPECT_EQ(java().choosers().size(), 1u);
    EXPECT_TRUE(Processing(s));
    // The player cancels the sheet and is back: the routine ends as soon as the focus is.
    Focus(true);
    EXPECT_FALSE(Processing(s));
    Press();
    EXPECT_EQ(java().choosers().size(), 2u);
}

TEST_F(ShareTest, ASheetThatNeverTakesTheFocusDoesNotHoldTheButton) {
    share& s = Open(PlatformKind::Android);
    Press();
    // The two waits straddle the limit: 0.1 seconds before it the request still blocks a press,
    // and 0.2 seconds later, 0.1 past it, the button is free.
    Seconds(share::kFocusLossWait - 0.1);
    Press();
    EXPECT_TRUE(Processing(s));
    EXPECT_EQ(java().choosers().size(), 1u);
    Seconds(0.2);
    EXPECT_FALSE(Processing(s));
}

TEST_F(ShareTest, InTheEditorNoSheetOpensAndTheRoutineEndsOnTheFirstFrameWithTheFocus) {
    share& s = Open(PlatformKind::Editor);
    // The focus is taken away before the press, so the request has something to wait for; with the
    // focus held it would end within a frame.
    Focus(false);
    Press();
    EXPECT_TRUE(Processing(s));
    Frames(5);
    EXPECT_TRUE(Processing(s));
    Focus(true);
    EXPECT_FALSE(Processing(s));
    EXPECT_EQ(java().calls(), std::vector<std::string>{});
    EXPECT_EQ(clipboard().texts, std::vector<std::string>{});
}

TEST_F(ShareTest, AButtonWokenAfterStartUpStartsFromTheFocusAsItIs) {
    share& s = Open(PlatformKind::Editor);
    // The main menu woke after the start-up focus report; it still knows the game has the focus.
    EXPECT_TRUE(std::get<bool>(s.type().Field("isFocus")->get(s, 0)));
    Press();
    Frames(1);
    EXPECT_FALSE(Processing(s));
}

TEST_F(ShareTest, HidingTheButtonMidRequestLetsItWorkWhenShownAgain) {
    share& s = Open(PlatformKind::Android);
    Press();
    Focus(false);
    s.gameObject()->parent()->SetActive(false);  // the exit confirmation replaces the main panel
    // The focus comes back while the panel is inactive. Were the request still marked as running
    // afterwards, the next press would be ignored and the count would stay at 1.
    Focus(true);
    s.gameObject()->parent()->SetActive(true);
    Press();
    EXPECT_EQ(java().choosers().size(), 2u);
}

}  // namespace
}  // namespace drev::game
