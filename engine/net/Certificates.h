#pragma once

#include <string_view>

namespace drev {

// Where a phone's trusted certificates are: Android 14 and later keep the updatable set in the Conscrypt
// module's folder, and the system's folder may hold an older one; earlier versions have only the system's.
inline std::string_view AndroidCertificateFolder(bool (*exists)(const char* folder)) {
    constexpr const char* kUpdatable = "/apex/com.android.conscrypt/cacerts";
    constexpr const char* kSystem = "/system/etc/security/cacerts";
    return exists(kUpdatable) ? kUpdatable : kSystem;
}

}  // namespace drev
