/*
 * Checks the conversions between bytes, Base64 and hex text, mostly at the edges: empty input,
 * exact line lengths, embedded zero bytes and malformed digits. The Base64 tests build their input
 * with a shared helper and check the spacing by position, since a separator follows each full run
 * of 60 characters, even at the end of the text.
 */
#include <string>

#include <gtest/gtest.h>

#include "foundation/ConverUtil.h"
#include "platform/os/Base64.h"

namespace lumesca {
namespace {

// Values wrap at 256, so index 37 gives 259 and is stored as 3. The bytes vary enough for a
// misplaced group to show.
Bytes countingBytes(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t index = 0; index < count; ++index) {
        bytes[index] = static_cast<std::uint8_t>(index * 7);
    }
    return bytes;
}

TEST(ConverUtilTest, Base64EncodingPutsASpaceAfterEverySixtyCharacters) {
    EXPECT_EQ(ConverUtil::base64Encoding({}), "");
    EXPECT_EQ(ConverUtil::base64Encoding(bytesOf("abc")), "YWJj");

    // 45 bytes make exactly 60 characters, and the space is added even though nothing follows it:
    // 61 in all.
    const std::string full = ConverUtil::base64Encoding(countingBytes(45));
    EXPECT_EQ(full.size(), 61u);
    EXPECT_EQ(full.back(), ' ');
    EXPECT_EQ(full.substr(0, 60), os::base64Encode(textOf(countingBytes(45))));

    // One more byte adds a padded group of four after the space: 60 + 1 + 4 = 65.
    const std::string longer = ConverUtil::base64Encoding(countingBytes(46));
    ASSERT_EQ(longer.size(), 65u);
    EXPECT_EQ(longer[60], ' ');
    EXPECT_TRUE(longer.ends_with("=="));

    const std::string twoLines = ConverUtil::base64Encoding(countingBytes(90));
    EXPECT_EQ(twoLines.size(), 122u);
    EXPECT_EQ(twoLines[60], ' ');
    EXPECT_EQ(twoLines[121], ' ');
}

TEST(ConverUtilTest, HexOfZeroTerminatedBytesStopsAtTheTerminator) {
    // The length is given explicitly because a plain literal would already end at the zero byte.
    // The two bytes before it give 61 and 0f.
    EXPECT_EQ(ConverUtil::parseByte2HexString(std::string_view("a\x0f\0cd", 5)), "610f");
    EXPECT_EQ(ConverUtil::parseByte2HexString(""), "");
}

TEST(ConverUtilTest, HexOfACountOfBytes) {
    const Bytes bytes{0x0a, 0xff, 0x10};
    EXPECT_EQ(ConverUtil::parseByteArray2HexString_length(bytes, 2), "0aff");
    EXPECT_EQ(ConverUtil::parseByteArray2HexString_length(bytes, 3), "0aff10");
    EXPECT_EQ(ConverUtil::parseByteArray2HexString_length(bytes, 0), "");
    // A negative count is treated as zero and must not turn into a huge unsigned one.
    EXPECT_EQ(ConverUtil::parseByteArray2HexString_length(bytes, -5), "");
    EXPECT_EQ(ConverUtil::parseByteArray2HexString_length({}, 4), "");
    // A count beyond the bytes given stops at their end instead of reading past it.
    EXPECT_EQ(ConverUtil::parseByteArray2HexString_length(bytes, 100), "0aff10");
}

TEST(ConverUtilTest, HexToBytes) {
    struct Case {
        std::string hex;
        Bytes bytes;
    };
    const Case cases[] = {
        {"0aFF10", {0x0a, 0xff, 0x10}},
        {"0aff1", {0x0a, 0xff}},  // a trailing odd digit is ignored
        {"AbCd", {0xab, 0xcd}},
        {"", {}},
        {"0g", {}},  // not hexadecimal: no bytes
        {"zz00", {}},
    };
    // An invalid digit empties the whole result, even when valid pairs follow it, whereas an odd
    // digit at the end costs just itself.
    for (const auto& sample : cases) {
        EXPECT_EQ(ConverUtil::parseHexToByteArray(sample.hex), sample.bytes) << sample.hex;
    }
}

}  // namespace
}  // namespace lumesca
