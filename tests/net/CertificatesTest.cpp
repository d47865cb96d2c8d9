/*
 * Checks that the Android certificate folder is the apex one where the passed probe says yes, and
 * the system one otherwise.
 */
#include <gtest/gtest.h>

#include "engine/net/Certificates.h"

namespace drev {
namespace {

TEST(AndroidCertificates, TheUpdatableSetIsUsedWhereThePhoneHasIt) {
    EXPECT_EQ(AndroidCertificateFolder([](const char*) { return true; }), "/apex/com.android.conscrypt/cacerts");
    EXPECT_EQ(AndroidCertificateFolder([](const char*) { return false; }), "/system/etc/security/cacerts");
}

}  // namespace
}  // namespace drev
