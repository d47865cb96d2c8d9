/*
 * Asks for privacy consent and remembers the answer. Continue records it twice, with the advert
 * library and under kAgreedKey; Start reads only the second, while the main menu asks the library.
 * Quit stores nothing, so the question returns on the next run.
 */
#include "game/menus/PrivacyPolicyController.h"

#include "adnet/Advertisements.h"
#include "engine/core/Platform.h"
#include "engine/core/TypeImpl.h"
#include "engine/store/PlayerPrefs.h"
#include "game/shared/OutsidePages.h"

namespace drev::game {

void PrivacyPolicyController::Describe(TypeBuilder<PrivacyPolicyController>& t) {
    t.op("OnClickContinueButton", &PrivacyPolicyController::OnClickContinueButton)
        .op("OnClickQuitButton", &PrivacyPolicyController::OnClickQuitButton)
        .op("OnClickPrivayButton", &PrivacyPolicyController::OnClickPrivayButton);
}

// The link is built on the first call and kept for the rest of the run, so the returned reference
// stays valid and later calls do not ask OutsidePages again.
const std::string& PrivacyPolicyController::PrivacyPolicyLink() {
    static const std::string link = OutsidePages::Game().PrivacyPolicyPage();
    return link;
}

void PrivacyPolicyController::Start() {
    // Only an exact 1 counts as agreed; anything else asks again.
    if (PlayerPrefs::GetInt(kAgreedKey, 0) == 1) object().SetActive(false);
}

void PrivacyPolicyController::OnClickContinueButton() {
    adnet::Advertisements::Instance().SetUserConsent(true);
    PlayerPrefs::SetInt(kAgreedKey, 1);
    // Both answers reach storage together, now rather than at the end of the frame.
    PlayerPrefs::Save();
    object().SetActive(false);
}

void PrivacyPolicyController::OnClickQuitButton() { Application::Quit(); }

void PrivacyPolicyController::OnClickPrivayButton() { Application::OpenURL(PrivacyPolicyLink()); }

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::PrivacyPolicyController);
