#pragma once

#include <string>
#include <string_view>

namespace drev::game {

// Where the game's outside pages are: the app store (the maker's developer page and the game's details
// page) and the maker's site with the privacy policy.
struct OutsidePages {
    std::string storeAddress = "https://play.google.com";
    std::string developerName = "Drevmark Games";
    std::string applicationId = "com.drevmark.game";
    std::string privacySite = "https://www.drevmark.com";

    // "/store/apps/developer?id=" with the developer name.
    std::string DeveloperPage() const;
    // "/store/apps/details?id=" with the application identifier.
    std::string DetailsPage() const;
    // "/PrivacyPolicy.html" on the maker's site.
    std::string PrivacyPolicyPage() const;

    // The settings the game ships with.
    static const OutsidePages& Game();
};

// A query value with everything but letters, digits and "-._~" written as %XX, so that a name with blanks
// or "&" stays one value.
std::string EncodeQueryValue(std::string_view value);

}  // namespace drev::game
