/*
 * Takes records through the keyed archive in both directions. The writer gathers typed fields
 * under a class name, and finish() either yields bytes or refuses the whole record. The reader
 * judges the bytes as a whole in open(), and its typed decoders then answer with a bool and an out
 * parameter. The round trip uses both halves, while the refusal test builds MessagePack bytes by
 * hand, so that each broken input differs from a sound one in a known way.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/os/KeyedArchive.h"

namespace os {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ordered_json keeps pairs in insertion order, so the bytes end with the last pair given. The cut
// and repeated-key cases below count on "name" being last.
Bytes packed(const nlohmann::ordered_json& map) {
    return nlohmann::ordered_json::to_msgpack(map);
}

TEST(KeyedArchiveTest, EveryKindOfFieldRoundTripsAndDollarKeysStayTheirOwn) {
    KeyedArchiver archiver("NSMutableDictionary");
    archiver.encodeInt32("count", -7);
    archiver.encodeInt64("id", std::numeric_limits<std::int64_t>::min());
    archiver.encodeBool("read", true);
    archiver.encodeText("name", std::string("王芳"));
    archiver.encodeText("absent", std::nullopt);
    // The fraction .25 is exact in binary, so the date can be compared with == after the round
    // trip.
    archiver.encodeDate("1001", 1700000000.25);
    archiver.encodeText("$class", std::string("a field, not the class"));
    archiver.encodeText("", std::string("the empty key"));
    const auto bytes = archiver.finish();
    ASSERT_TRUE(bytes);

    const auto archive = KeyedUnarchiver::open(*bytes);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->className(), "NSMutableDictionary");
    // "absent" is missing because a nullopt text adds no key. The field named "$class" is listed
    // like the others and leaves className() alone, although the format uses that same name for
    // the class.
    EXPECT_EQ(archive->keys(),
              (std::vector<std::string>{"count", "id", "read", "name", "1001", "$class", ""}));
    std::int32_t count = 0;
    std::int64_t id = 0;
    bool read = false;
    std::optional<std::string> name;
    // Starts with a value so the test can tell "left as it was" from "reset to nullopt". Decoding
    // a missing field still returns true.
    std::optional<std::string> absent = "kept";
    std::optional<Seconds> date;
    std::optional<std::string> dollar;
    std::optional<std::string> empty;
    EXPECT_TRUE(archive->decodeInt32("count", count));
    EXPECT_TRUE(archive->decodeInt64("id", id));
    EXPECT_TRUE(archive->decodeBool("read", read));
    EXPECT_TRUE(archive->decodeText("name", name));
    EXPECT_TRUE(archive->decodeText("absent", absent));
    EXPECT_TRUE(archive->decodeDate("1001", date));
    EXPECT_TRUE(archive->decodeText("$class", dollar));
    EXPECT_TRUE(archive->decodeText("", empty));
    EXPECT_EQ(count, -7);
    EXPECT_EQ(id, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(read);
    EXPECT_EQ(name, "王芳");
    EXPECT_EQ(absent, "kept") << "an absent field leaves the value as it was";
    EXPECT_EQ(date, 1700000000.25);
    EXPECT_EQ(dollar, "a field, not the class");
    EXPECT_EQ(empty, "the empty key");

    // A field read as another kind, or out of its range, is refused.
    std::int32_t narrow = 0;
    std::optional<Seconds> notADate;
    // "id" holds the smallest 64-bit integer, which no int32 can represent, so this is the range
    // refusal. The four below are refusals of kind.
    EXPECT_FALSE(archive->decodeInt32("id", narrow));
    EXPECT_FALSE(archive->decodeBool("count", read));
    EXPECT_FALSE(archive->decodeText("count", name));
    EXPECT_FALSE(archive->decodeDate("name", notADate));
    EXPECT_FALSE(archive->decodeInt64("read", id));
}

TEST(KeyedArchiveTest, WhatCannotBeReadBackIsNotWritten) {
    KeyedArchiver badText("Record");
    // The byte 0xff occurs nowhere in UTF-8. The refusal is observed at finish(), so a caller has
    // to check that result rather than expect an encode call to stop it.
    badText.encodeText("name", std::string("\xff\xfe"));
    EXPECT_FALSE(badText.finish());
    KeyedArchiver badDate("Record");
    badDate.encodeDate("when", std::nan(""));
    EXPECT_FALSE(badDate.finish());
    EXPECT_FALSE(KeyedArchiver("\xc0").finish());
}

TEST(KeyedArchiveTest, BytesThatAreNotOneFlatArchiveAreRefused) {
    const nlohmann::ordered_json sound{{"$class", "Record"}, {"$version", 1}, {"name", "x"}};
    ASSERT_TRUE(KeyedUnarchiver::open(packed(sound)));

    // Assigning to a key already present replaces its value in place, so each variant differs from
    // the sound archive in one value only.
    const auto with = [&sound](const char* key, const nlohmann::ordered_json& value) {
        auto changed = sound;
        changed[key] = value;
        return packed(changed);
    };
    const Bytes whole = packed(sound);
    Bytes trailing = whole;
    // 0x01 is a complete MessagePack integer, so the map itself still parses and only the extra
    // value after it can cause the refusal.
    trailing.push_back(0x01);
    // The sound archive with its "name" pair written twice.
    Bytes repeatedKey = whole;
    // 0x83 marks a map of three pairs. Raising it to 0x84 and appending a fourth pair keeps the
    // bytes well formed, so the second "name" is the sole reason to refuse.
    ASSERT_EQ(repeatedKey.front(), 0x83);
    repeatedKey.front() = 0x84;
    const Bytes namePair = {0xa4, 'n', 'a', 'm', 'e', 0xa1, 'y'};
    repeatedKey.insert(repeatedKey.end(), namePair.begin(), namePair.end());
    // 0x91 opens an array of one element, so each byte adds a level.
    Bytes deep(100000, 0x91);  // arrays inside arrays, far deeper than any stack could follow
    deep.push_back(0x01);
    Bytes huge = whole;
    huge.resize(KeyedUnarchiver::kMaxArchiveBytes + 1, 0xc0);

    // The cut drops 0xa1 'x', leaving the key "name" without a value. The bytes ed a0 80 would
    // encode a surrogate, which UTF-8 does not allow.
    const std::vector<std::pair<const char*, Bytes>> refused{
        {"empty", {}},
        {"a number", {0x01}},
        {"cut short", Bytes(whole.begin(), whole.end() - 2)},
        {"trailing bytes", trailing},
        {"a repeated key", repeatedKey},
        {"deep nesting", deep},
        {"too large", huge},
        {"a nested map", with("name", nlohmann::ordered_json{{"a", 1}})},
        {"an array", with("name", nlohmann::ordered_json::array({1}))},
        {"a nil value", with("name", nullptr)},
        {"another format", with("$version", 2)},
        {"a class that is no text", with("$class", 5)},
        {"no class", packed({{"$version", 1}})},
        {"a text that is not UTF-8", with("$class", "\xed\xa0\x80")},
    };
    for (const auto& [name, bytes] : refused) {
        EXPECT_FALSE(KeyedUnarchiver::open(bytes)) << name;
    }
}

}  // namespace
}  // namespace os
