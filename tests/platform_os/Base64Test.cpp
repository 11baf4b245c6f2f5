#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/Base64.h"

namespace {

TEST(Base64Test, DecodesOnlyWhatTheEncoderCouldHaveWritten) {
    const struct {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", std::string()},
        {"YQ==", std::string("a")},
        {"YWI=", std::string("ab")},
        {"YWJj", std::string("abc")},
        {"AP8=", std::string("\0\xff", 2)},
        {"YR==", std::nullopt},   // the 4 bits after "a" are not 0
        {"YWJ=", std::nullopt},   // the 2 bits after "ab" are not 0
        {"YQ", std::nullopt},     // no padding
        {"YQ===", std::nullopt},  // too much padding
        {"Y=Q=", std::nullopt},   // padding in the middle
        {"YW J", std::nullopt},   // a stray character
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(os::base64Decode(text), bytes) << text;
        if (bytes) {
            EXPECT_EQ(os::base64Encode(*bytes), text);
        }
    }
}

}  // namespace
