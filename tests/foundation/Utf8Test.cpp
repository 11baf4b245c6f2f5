#include "foundation/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace lumesca {
namespace {

// ASCII passes eight bytes at a time: every fault is placed before, inside and after such a run, and across
// the edge of one.
TEST(Utf8Test, EveryFaultIsFoundWhereverItLiesAmongRunsOfAscii) {
    const std::string ascii8 = "abcdefgh";
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {ascii8 + ascii8 + "x", true},
        {ascii8 + "家长" + ascii8 + "😀", true},
        {"abcdefg家" + ascii8, true},                // a character across the edge of an eight-byte run
        {ascii8 + "\x80" + ascii8, false},            // a lone continuation byte after a run
        {"abc\xff" "defgh" + ascii8, false},          // a byte never in UTF-8 inside a run's window
        {ascii8 + ascii8 + "\xe5\xae", false},        // truncated at the end
        {ascii8 + "\xc0\xaf" + ascii8, false},        // an overlong slash
        {ascii8 + "\xed\xa0\x80" + ascii8, false},    // a surrogate
        {"abcdefg\xe5" "\xae" "bcdefgh", false},      // truncated across the edge
    };
    for (const auto& [bytes, valid] : cases) {
        EXPECT_EQ(isValidUtf8(bytes), valid) << testing::PrintToString(bytes);
    }
}

}  // namespace
}  // namespace lumesca
