/*
 * Compares MessagePack encoding and decoding with literal hex, so that a change of wire format
 * shows up as a different byte string. One helper turns a packed value into spaced hex, the other
 * parses such hex. The packer cases look at the header chosen for a given type and size, the
 * parser cases at the decoded value or at its absence. Both halves keep to the older raw codes,
 * without str 8, and a round trip joins them at the end.
 */
#include <gtest/gtest.h>

#include "ChatStoreFixture.h"
#include "halyard/MessagePackPacker.h"
#include "halyard/MessagePackParser.h"

namespace lumesca::test {
namespace {

using halyard::MessagePackPacker;
using halyard::MessagePackParser;
using halyard::MessagePackValue;

// A pack that yields nothing becomes a text no hex string can equal, so the comparison fails
// readably instead of dereferencing an empty optional.
std::string packedHex(const MessagePackValue& value) {
    std::optional<std::vector<std::uint8_t>> bytes = MessagePackPacker::pack(value);
    return bytes ? toHex(*bytes) : "<nothing>";
}

std::optional<MessagePackValue> parseHex(const std::string& hex) {
    return MessagePackParser::parseData(hexBytes(hex));
}

// Non-negative integers take the unsigned codes even when given as signed types: 200 is cc c8.
// Only a negative one needs a signed code, so -100 becomes d0 9c, 0x9c being 256 - 100.
TEST(MessagePackPackerTest, WritesTheClassicCodes) {
    const struct {
        MessagePackValue value;
        std::string bytes;
    } cases[] = {
        {MessagePackValue::Array{}, "90"},
        {MessagePackValue::Bytes{}, "a0"},
        {MessagePackValue(), "c0"},
        {MessagePackValue(true), "c3"},
        {MessagePackValue(false), "c2"},
        {MessagePackValue(std::int32_t{200}), "cc c8"},
        {MessagePackValue(std::int32_t{-100}), "d0 9c"},
        {MessagePackValue(std::int32_t{70000}), "ce 00 01 11 70"},
        {MessagePackValue(std::int64_t{5000000000}), "cf 00 00 00 01 2a 05 f2 00"},
        {MessagePackValue(1.5), "cb 3f f8 00 00 00 00 00 00"},
        {MessagePackValue(1.5f), "ca 3f c0 00 00"},
        {MessagePackValue(MessagePackValue::Map{{MessagePackValue::utf8("a"), MessagePackValue(std::int32_t{1})}}),
         "81 a1 61 01"},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(packedHex(value), bytes) << bytes;
    }
    // Sixteen is the first count too large for the four count bits of the one-byte array header,
    // so the code dc with a 16-bit count takes over.
    EXPECT_EQ(packedHex(MessagePackValue::Array(16, MessagePackValue(std::int32_t{1}))),
              "dc 00 10 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01");
}

TEST(MessagePackPackerTest, RawHeadersNeverUseStr8) {
    // The lengths stand on both sides of each change of header. 31 still fits the one-byte form
    // (0xa0 + 31 = 0xbf), 32 goes straight to the 16-bit da, and 65536 is the first to need the
    // 32-bit db.
    const struct {
        std::size_t length;
        std::string header;
    } cases[] = {{31, "bf"}, {32, "da 00 20"}, {255, "da 00 ff"}, {65535, "da ff ff"}, {65536, "db 00 01 00 00"}};
    for (const auto& [length, header] : cases) {
        const std::string hex = packedHex(MessagePackValue::Bytes(length, 0x41));
        EXPECT_EQ(hex.substr(0, header.size()), header) << length;
    }
}

TEST(MessagePackPackerTest, ArrayAndMapHeadersGrowWithTheirCount) {
    MessagePackValue::Map sixteen;
    for (std::uint64_t key = 0; key < 16; ++key) {
        sixteen.emplace_back(MessagePackValue(key), MessagePackValue());
    }
    EXPECT_EQ(packedHex(MessagePackValue(sixteen)).substr(0, 8), "de 00 10");
    const std::string large = packedHex(MessagePackValue::Array(65536, MessagePackValue()));
    EXPECT_EQ(large.substr(0, 14), "dd 00 01 00 00");
    // Five header bytes and 65536 one-byte nils, at two digits and a space per byte, less the
    // space missing after the last one.
    EXPECT_EQ(large.size(), (5 + 65536) * 3 - 1);
}

TEST(MessagePackPackerTest, PackMultiWritesNoEnclosingHeader) {
    EXPECT_EQ(toHex(*MessagePackPacker::packMulti({MessagePackValue(std::int32_t{1}), MessagePackValue(std::int32_t{2})})),
              "01 02");
}

TEST(MessagePackParserTest, ReadsValuesByTheirDecodedKind) {
    const std::optional<MessagePackValue> text = parseHex("a2 68 69");
    ASSERT_TRUE(text && text->isBytes());
    EXPECT_EQ(text->bytes(), (MessagePackValue::Bytes{'h', 'i'}));

    // The sign of the number picks the expected kind, not the code it came in: non-negative
    // integers are unsigned, negative ones signed. A 32-bit float is expected as the double 1.5,
    // which both widths hold exactly.
    const struct {
        std::string bytes;
        MessagePackValue value;
    } numbers[] = {
        {"01", MessagePackValue(std::uint64_t{1})},
        {"cc c8", MessagePackValue(std::uint64_t{200})},
        {"d0 01", MessagePackValue(std::uint64_t{1})},  // a signed code holding a positive value
        {"ff", MessagePackValue(std::int64_t{-1})},
        {"d1 80 00", MessagePackValue(std::int64_t{-32768})},
        {"cf ff ff ff ff ff ff ff ff", MessagePackValue(std::uint64_t{0xffffffffffffffff})},
        {"ca 3f c0 00 00", MessagePackValue(1.5)},
        {"c3", MessagePackValue(true)},
        {"c0", MessagePackValue()},
    };
    for (const auto& [bytes, value] : numbers) {
        EXPECT_EQ(parseHex(bytes), value) << bytes;
    }
}

TEST(MessagePackParserTest, ReadsOnlyTheFirstObject) {
    EXPECT_EQ(parseHex("01 02"), MessagePackValue(std::uint64_t{1}));
    EXPECT_EQ(MessagePackParser::parseMultiData(hexBytes("01 02")),
              (MessagePackValue::Array{MessagePackValue(std::uint64_t{1}), MessagePackValue(std::uint64_t{2})}));
    // The code cd needs two more bytes and finds one. The objects completed before the cut are
    // kept, so the result is the single 1, not a failure.
    EXPECT_EQ(MessagePackParser::parseMultiData(hexBytes("01 cd 01")),
              (MessagePackValue::Array{MessagePackValue(std::uint64_t{1})}));
}

TEST(MessagePackParserTest, MapKeysStayBytesAndALaterEqualKeyWins) {
    // The header 82 announces two pairs, both with the key "k". They collapse into one entry
    // holding the later value, 2.
    const std::optional<MessagePackValue> map = parseHex("82 a1 6b 01 a1 6b 02");
    ASSERT_TRUE(map && map->isMap());
    ASSERT_EQ(map->map().size(), 1u);
    EXPECT_TRUE(map->map()[0].first.isBytes());
    EXPECT_EQ(map->map()[0].second, MessagePackValue(std::uint64_t{2}));
}

TEST(MessagePackParserTest, RefusesCodesOutsideTheClassicDialectAndCutObjects) {
    const char* refused[] = {
        "",                      // nothing
        "c1",                    // never used
        "c4 01 41",              // bin 8
        "c5 00 01 41",           // bin 16
        "c6 00 00 00 01 41",     // bin 32
        "c7 01 01 41",           // ext 8
        "c8 00 01 01 41",        // ext 16
        "c9 00 00 00 01 01 41",  // ext 32
        "d4 01 41",              // fixext 1
        "d5 01 41 41",           // fixext 2
        "d6 01 41 41 41 41",     // fixext 4
        "d7 01 41 41 41 41 41 41 41 41",
        "d8 01 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41",
        "d9 01 41",              // str 8
        "92 01 d9 01 41",        // a modern code inside an array
        "cd 01",                 // cut short
        "a3 41 41",
        "da 00",
        "93 01 02",
        "81 01",
        "cb 00 00",
    };
    for (const char* bytes : refused) {
        EXPECT_FALSE(parseHex(bytes)) << bytes;
    }
}

TEST(MessagePackParserTest, RefusesCountsBeyondTheBytesAndDeepNesting) {
    // The count claims 4294967295 elements while a single byte follows, so it has to be refused as
    // it stands and not used as a size to reserve.
    EXPECT_FALSE(parseHex("dd ff ff ff ff 01"));
    EXPECT_FALSE(parseHex("df ff ff ff ff 01 01"));
    EXPECT_FALSE(parseHex("db ff ff ff ff 41"));
    EXPECT_FALSE(parseHex("dc ff ff"));

    // Each 0x91 opens an array of one element, so this is exactly kMaxNesting arrays around the
    // integer 1. The limit counts the arrays and not the value inside them; one more 0x91 in front
    // goes over it.
    std::vector<std::uint8_t> nested(MessagePackParser::kMaxNesting, 0x91);
    nested.push_back(0x01);
    EXPECT_TRUE(MessagePackParser::parseData(nested));
    nested.insert(nested.begin(), 0x91);
    EXPECT_FALSE(MessagePackParser::parseData(nested));
    // Far deeper than any stack could take, refused without recursing.
    EXPECT_FALSE(MessagePackParser::parseData(std::vector<std::uint8_t>(100000, 0x91)));
}

TEST(MessagePackRoundTripTest, NestedValuesComeBackEqual) {
    // Integers are built as unsigned 64-bit when positive and signed when negative, the kinds the
    // parser cases above expect back. The 70000 bytes and the 20 elements go past the short
    // headers, so longer ones are read back too.
    const MessagePackValue value(MessagePackValue::Array{
        MessagePackValue(std::uint64_t{1}), MessagePackValue(std::int64_t{-5000000000}), MessagePackValue(2.25),
        MessagePackValue(MessagePackValue::Bytes(70000, 7)),
        MessagePackValue(MessagePackValue::Map{{MessagePackValue::utf8("k"), MessagePackValue()}}),
        MessagePackValue(MessagePackValue::Array(20, MessagePackValue(false)))});
    EXPECT_EQ(MessagePackParser::parseData(*MessagePackPacker::pack(value)), value);
}

}  // namespace
}  // namespace lumesca::test
