/*
 * Checks that the save-text functions turn numbers and truth values into text and back without
 * loss, and refuse whatever is not wholly a value. Floats are judged in two ways: by a round trip
 * through saveText and parseSaveFloat, and by comparison with std::from_chars on generated and
 * hand-picked texts. Whole numbers and truth values are held against fixed expectations instead.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "world/SaveText.h"

namespace lurk {
namespace {

// What the float reader must agree with on every text: the whole text read by from_chars, finite.
bool referenceFloat(const std::string& text, float& out) {
    // from_chars stops at the first character it cannot use, so "1.2.3" gives 1.2 without an
    // error; only the end pointer shows the leftover. It also takes "nan" and "inf", hence the
    // finite test.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

void expectSameAsReference(const std::string& text) {
    float expected = 0, read = 0;
    const bool accepted = referenceFloat(text, expected);
    ASSERT_EQ(parseSaveFloat(text.c_str(), read), accepted) << '"' << text << '"';
    if (accepted) {
        // Comparing bits tells -0 from 0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(expected)) << '"' << text << '"';
    }
}

TEST(SaveTextTest, EveryFloatWrittenReadsBackBitForBit) {
    // A stride through every bit pattern, both signs, from the tiniest to the largest floats.
    for (std::uint64_t bits = 1; bits < (1ull << 32); bits += 4093) {
        // The counter is 64 bits wide because a 32-bit one would wrap before reaching the loop's
        // limit.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(value)) continue;
        float read = 0;
        ASSERT_TRUE(parseSaveFloat(saveText(value).c_str(), read)) << saveText(value);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value)) << saveText(value);
    }
}

TEST(SaveTextTest, ShortDecimalsReadAsFromCharsReadsThem) {
    // Up to 15 digits with a point anywhere, the quick path's whole range, and beyond it.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200'000; ++i) {
        std::string digits = std::to_string(random() % 10'000'000'000'000'000ull);
        // The new length lies between 1 and the current one, so resize only cuts and never pads
        // with null characters.
        digits.resize(1 + random() % std::min<size_t>(digits.size(), 17));
        const size_t point = random() % (digits.size() + 1);
        std::string text = (random() % 2 ? "-" : "") + digits.substr(0, point);
        // With digits "1234", point 0 gives "0.1234", 2 gives "12.34", and 4 leaves "1234" without
        // a point.
        if (point < digits.size()) text += (point == 0 ? "0." : ".") + digits.substr(point);
        expectSameAsReference(text);
    }
}

TEST(SaveTextTest, OddTextsAreTakenOrRefusedAsFromCharsDoes) {
    for (const char* text :
         {"", "-", ".", "1.", ".5", "-.5", "+1", " 1", "1 ", "1,5", "1e3", "1E-3", "0x1p3", "nan", "inf", "-0", "-0.0",
          "007.50", "3.4028236e38", "1e-50", "16777217", "16777219", "16777217.000001", "0.30000001192092896",
          "123456789012345678", "1..2", "1.2.3", "--1"}) {
        expectSameAsReference(text);
    }
}

TEST(SaveTextTest, WholeNumbersAndTruthValues) {
    struct Case {
        const char* text;
        bool accepted;
        int value;
    };
    for (const Case& c : {Case{"0", true, 0}, Case{"-17", true, -17}, Case{"2147483647", true, 2147483647},
                          Case{"-2147483648", true, -2147483647 - 1}, Case{"2147483648", false, 0}, Case{"", false, 0},
                          Case{"-", false, 0}, Case{"+1", false, 0}, Case{"1.0", false, 0}, Case{" 1", false, 0},
                          Case{"1 ", false, 0}, Case{"0x10", false, 0}}) {
        int value = 0;
        EXPECT_EQ(parseSaveInt(c.text, value), c.accepted) << '"' << c.text << '"';
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // Starting from false, then going true and back, shows that each accepted word really writes
    // the result.
    bool truth = false;
    EXPECT_TRUE(parseSaveBool("TrUe", truth) && truth);
    EXPECT_TRUE(parseSaveBool("FALSE", truth) && !truth);
    for (const char* bad : {"", "tru", "truex", "1", "yes", "false "}) EXPECT_FALSE(parseSaveBool(bad, truth)) << bad;
}

}  // namespace
}  // namespace lurk
