#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace drev::game {

// The privacy-consent panel: up until the player agrees once, then hidden for good.
class PrivacyPolicyController final : public Behaviour {
public:
    static constexpr const char* kTypeName = "PrivacyPolicyController";
    static constexpr const char* kAgreedKey = "PolicyAgreed";
    static void Describe(TypeBuilder<PrivacyPolicyController>& t);

    // The maker's privacy policy page; the main menu opens the same one.
    static const std::string& PrivacyPolicyLink();

    void Start() override;

    void OnClickContinueButton();
    void OnClickQuitButton();
    void OnClickPrivayButton();
};

}  // namespace drev::game
