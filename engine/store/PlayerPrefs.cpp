/*
 * Passes each call to the current Store, which answers reads from memory and keeps changes pending
 * until a flush commits them.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/store/Store.h"

namespace drev {

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t d) { return CurrentStore().GetInt(key, d); }
void PlayerPrefs::SetInt(std::string_view key, std::int32_t v) { CurrentStore().SetInt(key, v); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
    return CurrentStore().GetString(key, d);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) { CurrentStore().SetString(key, v); }
bool PlayerPrefs::HasKey(std::string_view key) { return CurrentStore().HasKey(key); }
// Reads give defaults at once; the file's rows go with the next successful commit.
void PlayerPrefs::DeleteAll() { CurrentStore().DeleteAll(); }
void PlayerPrefs::Save() { CurrentStore().Flush(); }

}  // namespace drev
