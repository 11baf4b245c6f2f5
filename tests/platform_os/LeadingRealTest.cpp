/*
 * Checks that leadingReal reads a number at the very start of a text and reports where it ends,
 * where its digits begin, its value and any error. The results point into the caller's text, so
 * the tests compare pointers with text.data().
 */
#include "platform/os/LeadingReal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace os {
namespace {

struct LeadingRealCase {
    std::string_view text;
    std::size_t length;  // of the number read, "+" included; 0 for none
    double value;
    std::errc error;
};

TEST(LeadingReal, ReadsTheNumberATextStartsWithAndWhereItEnds) {
    const LeadingRealCase cases[] = {
        {"12.5kg", 4, 12.5, std::errc()},
        {"+3e2 ", 4, 300, std::errc()},
        {"-0.25", 5, -0.25, std::errc()},
        {"+-4", 0, 0, std::errc()},
        {"", 0, 0, std::errc()},
        {"+", 0, 0, std::errc()},
        {" 7", 0, 0, std::errc()},
        {"abc", 0, 0, std::errc()},
        {"1e999x", 5, 0, std::errc::result_out_of_range},
    };
    // "+3e2 " ends after 4 characters with 300. No number means an end at the start of the text
    // and no error. "1e999x" still ends after 5, past the whole number, but reports out of range,
    // so its value is not compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto real = leadingReal(c.text);
        EXPECT_EQ(real.end - c.text.data(), static_cast<std::ptrdiff_t>(c.length));
        EXPECT_EQ(real.error, c.error);
        if (c.length > 0 && c.error == std::errc()) {
            EXPECT_EQ(real.value, c.value);
        }
    }
}

TEST(LeadingReal, NamesWhereTheDigitsStartAfterAPlusAndReadsWordsAsFromCharsDoes) {
    constexpr std::string_view plus = "+42";
    // digits skips the plus, while end still counts from the start of the text.
    EXPECT_EQ(leadingReal(plus).digits, plus.data() + 1);
    constexpr std::string_view infinity = "inf!";
    const auto real = leadingReal(infinity);
    EXPECT_EQ(real.end, infinity.data() + 3);
    EXPECT_TRUE(std::isinf(real.value));
}

}  // namespace
}  // namespace os
