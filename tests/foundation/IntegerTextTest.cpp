#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "foundation/IntegerText.h"

namespace lumesca {
namespace {

TEST(IntegerTextTest, ReadsTheLeadingNumberAndSaturatesAtTheLimits) {
    struct Case {
        std::string_view text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"0", 0},
        {"13800000000", 2147483647},  // a phone number: past the range, not wrapped to a negative
        {"4294967296", 2147483647},   // would wrap to 0 when cut to 32 bits
        {"-99999999999", -2147483647 - 1},
        {"  42abc", 42},
        {"+7", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"12 34", 12},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(saturatingInt32Value(entry.text), entry.value) << '"' << entry.text << '"';
    }
}

}  // namespace
}  // namespace lumesca
