#include "game/ads/Share.h"

#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/JavaBridge.h"
#include "game/shared/OutsidePages.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

namespace {
constexpr const char* kIntent = "android.content.Intent";
}

void share::Describe(TypeBuilder<share>& t) {
    t.field("shareButton", &share::shareButton)
        .readOnly("isFocus", &share::isFocus)
        .readOnly("isProcessing", &share::isProcessing)
        .op("ShareText", &share::ShareText);
}

std::string share::Message() {
    // The identifier is the platform's: percent-encoded, it stays one query value whatever it holds.
    OutsidePages pages = OutsidePages::Game();
    pages.applicationId = Application::identifier();
    return std::string("I challenge you to kill all the terrorist in Drevmark Get the Drevmark from the link below. ") +
           "\nCheers\n\n" + pages.DetailsPage();
}

// The start-up focus report reaches only what is awake at start-up: a share button woken later, or shown
// later, starts from the platform's focus as it is now.
void share::OnEnable() { isFocus = Application::isFocused(); }

// Hiding the button stops its routine; the button must work again once it is shown.
void share::OnDisable() { isProcessing = false; }

void share::Start() {
    if (!shareButton) return LogMissing(*this, "shareButton");
    Ref<share> self(this);
    shareButton->onClick.AddListener([self] {
        if (self) self->ShareText();
    });
}

void share::OnApplicationFocus(bool focused) {
    if (!focused && isFocus) ++focusLosses_;
    isFocus = focused;
}

void share::ShareText() {
    if (!isProcessing) StartCoroutine(ShareTextInAnroid());
}

void share::SendIntent() {
    JavaBridge& java = Application::javaBridge();
    const std::string message = Message();
    JavaObject intent = java.NewObject(kIntent);
    java.Call(intent, "setAction", {java.GetStaticString(kIntent, "ACTION_SEND")});
    java.Call(intent, "setType", {std::string("text/plain")});
    java.Call(intent, "putExtra", {java.GetStaticString(kIntent, "EXTRA_SUBJECT"), std::string(kSubject)});
    java.Call(intent, "putExtra", {java.GetStaticString(kIntent, "EXTRA_TEXT"), message});
    JavaObject activity = java.GetStaticObject(kJavaPlayerClass, kJavaCurrentActivity);
    JavaObject chooser = java.CallStatic(kIntent, "createChooser", {intent, std::string(kChooserTitle)});
    java.Call(activity, "startActivity", {chooser});
    // The desktop has no share sheet: the text goes to the clipboard for the player to paste.
    if (Application::platform() == PlatformKind::Desktop) Application::clipboard().SetText(message);
}

Routine share::ShareTextInAnroid() {
    isProcessing = true;
    if (Application::platform() != PlatformKind::Editor) {
        const int losses = focusLosses_;
        SendIntent();
        // Wait for the sheet to take the focus, or for the time a sheet needs to come up.
        const double until = Time::unscaledTime() + kFocusLossWait;
        WaitUntil sheet{[this, losses, until] { return focusLosses_ != losses || Time::unscaledTime() >= until; }};
        co_await sheet;
    }
    WaitUntil back{[this] { return isFocus; }};
    co_await back;
    isProcessing = false;
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::share);
