/*
 * Joins a site address, a fixed path and, for the store pages, an encoded query value into
 * complete page addresses.
 */
#include "game/shared/OutsidePages.h"

namespace drev::game {

namespace {
// The paths added later begin with a slash, so all slashes at the end go: "site//" gives "site". A
// string of slashes alone ends up empty.
std::string WithoutTrailingSlash(const std::string& site) {
    std::string s = site;
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}
}  // namespace

std::string EncodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : value) {
        // Where char is signed, a byte above 127 would be negative and its shifted value would
        // index before kHex.
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            // High half first, then low: a blank (0x20) gives "%20", so "Drevmark Games" becomes
            // "Drevmark%20Games". Each byte of a multi-byte character is written separately.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string OutsidePages::DeveloperPage() const {
    return WithoutTrailingSlash(storeAddress) + "/store/apps/developer?id=" + EncodeQueryValue(developerName);
}

std::string OutsidePages::DetailsPage() const {
    return WithoutTrailingSlash(storeAddress) + "/store/apps/details?id=" + EncodeQueryValue(applicationId);
}

std::string OutsidePages::PrivacyPolicyPage() const {
    return WithoutTrailingSlash(privacySite) + "/PrivacyPolicy.html";
}

const OutsidePages& OutsidePages::Game() {
    static const OutsidePages pages;
    return pages;
}

}  // namespace drev::game
