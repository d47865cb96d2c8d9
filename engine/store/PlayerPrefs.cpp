/*
 * Passes every call straight to the current engine's store, looked up afresh each time, so no
 * state is kept here.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/core/Engine.h"

namespace drev {

// A key that holds text gives d as well, just like a missing one.
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t d) {
    return Engine::Current().store().GetInt(key, d);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t v) { Engine::Current().store().SetInt(key, v); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
    return Engine::Current().store().GetString(key, d);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) { Engine::Current().store().SetString(key, v); }
bool PlayerPrefs::HasKey(std::string_view key) { return Engine::Current().store().HasKey(key); }
// Unsaved sets are dropped too; the file itself is emptied only at the next successful flush.
void PlayerPrefs::DeleteAll() { Engine::Current().store().DeleteAll(); }
void PlayerPrefs::Save() { Engine::Current().store().Flush(); }

}  // namespace drev
