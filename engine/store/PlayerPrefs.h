#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace drev {

// The engine's durable store, as components use it.
class PlayerPrefs {
public:
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteAll();
    // Commits every pending write now (one transaction).
    static void Save();
};

}  // namespace drev
