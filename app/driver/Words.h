/*
 * Strict readers for the words of a step: a number counts only when the whole word parses. Int,
 * Count, Double and Number return none on failure, while NumberOr and Usage throw
 * std::invalid_argument with a text for the script's writer.
 */
#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Reading the words of a feature's own steps.
namespace drev::driver::words {

inline std::optional<int> Int(const std::string& w) {
    int v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // Besides an empty word this refuses "12x", where parsing stops early, and values too large
    // for an int.
    if (w.empty() || ec != std::errc() || end != w.data() + w.size()) return std::nullopt;
    return v;
}

// A whole number from 0.
inline std::optional<int> Count(const std::string& w) {
    auto v = Int(w);
    if (!v || *v < 0) return std::nullopt;
    return v;
}

inline std::optional<double> Double(const std::string& w) {
    // strtod would skip leading spaces by itself, so " 5" has to be refused beforehand.
    if (w.empty() || std::isspace(static_cast<unsigned char>(w[0]))) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    // strtod also reads "inf" and "nan", and turns "1e999" into infinity; isfinite keeps these
    // out.
    if (end != w.c_str() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

inline std::optional<float> Number(const std::string& w) {
    auto v = Double(w);
    if (!v) return std::nullopt;
    return static_cast<float>(*v);
}

inline float NumberOr(const std::string& w, const std::string& what) {
    auto v = Number(w);
    if (!v) throw std::invalid_argument("bad " + what + " '" + w + "'");
    return *v;
}

inline void Usage(bool ok, const std::string& usage) {
    if (!ok) throw std::invalid_argument("expected `" + usage + "`");
}

}  // namespace drev::driver::words
