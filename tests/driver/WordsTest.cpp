/*
 * Checks which words are accepted as decimal numbers and the exact value each one gives. Double
 * returns an optional: a value for a word that is a number from end to end, and nothing for the
 * rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/launch/Words.h"

namespace drev::words {
namespace {

// The numbers a step reads, the same on every C library: each word against the compiler's own reading of it.
TEST(Words, DecimalNumbersReadAsTheCompilerReadsThem) {
    const struct {
        std::string word;
        double value;
    } cases[] = {
        {"0", 0.0},
        {"7", 7.0},
        {"007", 7.0},
        {"-2.5", -2.5},
        {"+3", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"+.5e+1", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"0.1", 0.1},
        {"0.30000000000000004", 0.30000000000000004},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"1e-310", 1e-310},  // below the normal range, still a number
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"0e400", 0.0},  // zero whatever its exponent
        {"86400", 86400.0},
    };
    for (const auto& c : cases) {
        const auto v = Double(c.word);
        ASSERT_TRUE(v.has_value()) << c.word;
        // Compared exactly, without a tolerance: 0.30000000000000004 and 0.3 are different
        // doubles, and a reading that is off in the last bit must fail.
        EXPECT_EQ(*v, c.value) << c.word;
    }
    // -0 equals 0 in a comparison, so it cannot go in the table: only the sign bit tells them
    // apart.
    const auto negativeZero = Double("-0");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(*negativeZero));
}

TEST(Words, WhatIsNotADecimalNumberIsRefused) {
    // The last word is built with its length, as a plain literal would end at the null character
    // and read as a valid "1".
    const std::string words[] = {"",      "+",    "-",        ".",      "+.",     "e5",
                                 ".e5",   "1e",   "1e+",      "1e-",    "0x10",   "0x1p3",
                                 "inf",   "-inf", "infinity", "nan",    "NaN",    " 1",
                                 "1 ",    "\t1",  "1,5",      "--1",    "+-1",    "1.2.3",
                                 "1e5.0", "1f",   "1e400",    "-1e400", "1e-400", std::string("1\0", 2)};
    for (const auto& w : words) EXPECT_FALSE(Double(w).has_value()) << Shown(w);
}

}  // namespace
}  // namespace drev::words
