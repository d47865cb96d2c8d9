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
namespace drev::words {

inline std::optional<int> Int(const std::string& w) {
    int v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || end != w.data() + w.size()) return std::nullopt;
    return v;
}

// A whole number from 0.
inline std::optional<int> Count(const std::string& w) {
    auto v = Int(w);
    if (!v || *v < 0) return std::nullopt;
    return v;
}

// A decimal number, as a tester writes one: an optional sign, digits with at most one point, an optional
// exponent; no hexadecimal, no infinities, no spaces. The grammar is checked here and the digits read by strtod
// in the "C" locale the game never leaves, so every C library reads a word as the same number (the phone's
// libc++ has no floating-point from_chars). Out of range, as from_chars has it: too large, or so small it would
// read as zero.
inline std::optional<double> Double(const std::string& w) {
    const std::size_t n = w.size();
    std::size_t i = 0;
    auto digit = [&](std::size_t k) { return k < n && w[k] >= '0' && w[k] <= '9'; };
    if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
    std::size_t digits = 0;
    bool nonzero = false;
    for (; digit(i); ++i, ++digits) nonzero |= w[i] != '0';
    if (i < n && w[i] == '.')
        for (++i; digit(i); ++i, ++digits) nonzero |= w[i] != '0';
    if (digits == 0) return std::nullopt;
    if (i < n && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
        if (!digit(i)) return std::nullopt;
        while (digit(i)) ++i;
    }
    if (i != n) return std::nullopt;
    const double v = std::strtod(w.c_str(), nullptr);
    if (!std::isfinite(v) || (v == 0 && nonzero)) return std::nullopt;
    return v;
}

// The longest stretch of seconds a `wait` or an `until … within` may cover: a day of game, far beyond any
// scenario, and few enough frames that the count cannot overflow.
constexpr double kMaxSeconds = 86400;
// The most frames a `frames` step (or --frames) may run: the same day of game at 60 frames a second.
constexpr int kMaxFrames = 86400 * 60;

// A word as an error message shows it: whole when short, cut with "..." when it would flood the terminal.
inline std::string Shown(const std::string& w) {
    constexpr std::size_t kLongest = 80;
    return "'" + (w.size() <= kLongest ? w : w.substr(0, kLongest) + "...") + "'";
}

inline std::optional<float> Number(const std::string& w) {
    auto v = Double(w);
    if (!v) return std::nullopt;
    return static_cast<float>(*v);
}

inline float NumberOr(const std::string& w, const std::string& what) {
    auto v = Number(w);
    if (!v) throw std::invalid_argument("bad " + what + " " + Shown(w));
    return *v;
}

inline void Usage(bool ok, const std::string& usage) {
    if (!ok) throw std::invalid_argument("expected `" + usage + "`");
}

}  // namespace drev::words
