/*
 * Pins down how the dto getters turn loosely typed JSON values into texts, numbers, integers and
 * lists. Most tests read one shared sample map through a table of keys and expected results, where
 * an empty optional, a null pointer or the caller's fallback stands for "no usable value". The
 * integer conversion is also tried directly on values near the 64-bit limits. Reading many fields
 * at once is checked against the one-key text getter, so the two must change together.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca {
namespace {

using nlohmann::json;

// One reply map holding a value of every kind the getters meet.
const json& sampleMap() {
    // Parsed once, on the first call, and shared by reference, so no test may depend on changing
    // it. The value of "big" is 2^53 + 1, which a double cannot hold: a getter that went through a
    // real would give ...992 and fail.
    static const json map = json::parse(R"({
        "text": "abc", "nullText": "<null>", "empty": "", "int": 12, "negative": -3, "fraction": 12.7,
        "whole": 12.0, "big": 9007199254740993, "yes": true, "no": false, "null": null,
        "list": [1, "two"], "emptyList": [], "map": {"a": 1},
        "decimalText": "3.5", "word": "x", "numberPrefix": "12abc", "spaced": "  -4.5e1z", "dot": ".5"
    })");
    return map;
}

TEST(DataGettersTest, StringForKeyKeepsTextsAndWritesNumbers) {
    // The text "<null>" stays a text, while a real null gives nothing. Booleans become "1" and
    // "0", and 12.0 loses its fraction to read "12".
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"text", "abc"},       {"nullText", "<null>"},      {"empty", ""},
        {"int", "12"},         {"negative", "-3"},          {"fraction", "12.7"},
        {"whole", "12"},       {"big", "9007199254740993"}, {"yes", "1"},
        {"no", "0"},           {"null", std::nullopt},      {"list", std::nullopt},
        {"map", std::nullopt}, {"absent", std::nullopt},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(dtoStringForKey(sampleMap(), key), expected) << key;
    }
}

// Reading many fields in one walk sets each as the one-key getter does: absent keys before, between and
// after the map's own, and fields holding values from an earlier record.
TEST(DataGettersTest, StringsForKeysReadEachFieldAsStringForKey) {
    // The names are in ascending order, as nlohmann's default object iterates its keys. Keep that
    // order when adding one; "never", for example, falls between the map's "negative" and "no".
    const std::vector<std::string> keys{"a",     "absent", "big",  "empty", "fraction", "list", "map",
                                        "never", "no",     "null", "text",  "word",     "yes",  "zzz"};
    // Sized up front because the fields below keep pointers to its elements; growing it later
    // would leave them dangling.
    std::vector<std::optional<std::string>> read(keys.size(), std::string("earlier"));
    std::vector<DtoTextField> fields;
    for (std::size_t index = 0; index < keys.size(); ++index) {
        fields.push_back({keys[index], &read[index]});
    }
    dtoStringsForKeys(sampleMap(), fields);
    for (std::size_t index = 0; index < keys.size(); ++index) {
        EXPECT_EQ(read[index], dtoStringForKey(sampleMap(), keys[index])) << keys[index];
    }
    // The last value is a list that holds the sample map, which shows that the reader does not
    // look inside a list for the keys.
    for (const json& notAMap : {json(nullptr), json("text"), json::array({sampleMap()})}) {
        // Refilled on each pass, since the previous call has already emptied the fields and a call
        // that did nothing would otherwise pass.
        std::fill(read.begin(), read.end(), std::string("earlier"));
        dtoStringsForKeys(notAMap, fields);
        EXPECT_EQ(std::count(read.begin(), read.end(), std::nullopt), static_cast<long>(keys.size()))
            << notAMap;
    }
}

TEST(DataGettersTest, NumberForKeyReadsLeadingDecimalsOfTexts) {
    // A text gives the decimal at its start: "  -4.5e1z" skips the spaces, reads -4.5 times 10 and
    // stops at the z, giving -45. A text without one gives 0.0, not nothing. True must come back
    // as a boolean, because nlohmann does not hold it equal to the number 1.
    const std::pair<const char*, std::optional<json>> cases[] = {
        {"decimalText", 3.5},
        {"word", 0.0},
        {"empty", 0.0},
        {"numberPrefix", 12.0},
        {"spaced", -45.0},
        {"dot", 0.5},
        {"int", 12},
        {"fraction", 12.7},
        {"yes", true},
        {"null", std::nullopt},
        {"list", std::nullopt},
        {"map", std::nullopt},
        {"absent", std::nullopt},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(dtoNumberForKey(sampleMap(), key), expected) << key;
    }
}

// Numbers from outside that no 64-bit integer holds give the caller's fallback instead of a cut of a real
// that does not fit; texts of whole numbers are read as integers, never through a real.
TEST(DataGettersTest, IntegerValueOfAwkwardValues) {
    // No readable case below yields -7, so seeing it means the fallback was taken.
    constexpr std::int64_t kFallback = -7;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // The limits are uneven: -2^63 is both a valid integer and an exact double, while 2^63 is one
    // past the largest integer and gives the fallback. The text "9223372036854775807.9" must have
    // its fraction cut as text, since as a double it would round up to 2^63. Cutting goes toward
    // zero, so -12.7 gives -12 and "-0.5" gives 0. "0x1A" stops at the x and gives 0, but a text
    // with no leading number gives the fallback, unlike the 0.0 of the number getter.
    const std::pair<json, std::int64_t> cases[] = {
        {json(12), 12},
        {json(-3), -3},
        {json(12.7), 12},
        {json(-12.7), -12},
        {json(true), 1},
        {json(false), 0},
        {json(9007199254740993), 9007199254740993},
        {json(kMax), kMax},
        {json(kMin), kMin},
        {json(-9223372036854775808.0), kMin},
        {json(1e300), kFallback},
        {json(-1e300), kFallback},
        {json(9223372036854775808.0), kFallback},
        {json(9223372036854775808ULL), kFallback},
        {json(std::numeric_limits<double>::infinity()), kFallback},
        {json(std::numeric_limits<double>::quiet_NaN()), kFallback},
        {json("9007199254740993"), 9007199254740993},
        {json("-9007199254740993"), -9007199254740993},
        {json("9223372036854775807"), kMax},
        {json("-9223372036854775808"), kMin},
        {json("9223372036854775807.9"), kMax},
        {json("9223372036854775808"), kFallback},
        {json("-9223372036854775809"), kFallback},
        {json("1e300"), kFallback},
        {json("-1e300"), kFallback},
        {json("1e400"), kFallback},
        {json("inf"), kFallback},
        {json("-Infinity"), kFallback},
        {json("nan"), kFallback},
        {json("NaN"), kFallback},
        {json("12abc"), 12},
        {json("  -4.5e1z"), -45},
        {json("1e3"), 1000},
        {json("12.9"), 12},
        {json("-0.5"), 0},
        {json(".5"), 0},
        {json("+5"), 5},
        {json("+-5"), kFallback},
        {json("0x1A"), 0},
        {json(""), kFallback},
        {json("   "), kFallback},
        {json("abc"), kFallback},
        {json("-"), kFallback},
        {json(nullptr), kFallback},
        {json::array({1}), kFallback},
        {json::object({{"a", 1}}), kFallback},
    };
    for (const auto& [value, expected] : cases) {
        // nlohmann dumps infinity and NaN as null, so a failure on those rows prints the same text
        // as the null row.
        EXPECT_EQ(integerValueOf(value, kFallback), expected) << value.dump();
    }
}

TEST(DataGettersTest, IntegerForKeyGivesTheFallbackForAMissingKey) {
    EXPECT_EQ(dtoIntegerForKey(sampleMap(), "big", -1), 9007199254740993);
    EXPECT_EQ(dtoIntegerForKey(sampleMap(), "numberPrefix", -1), 12);
    EXPECT_EQ(dtoIntegerForKey(sampleMap(), "null", -1), -1);
    EXPECT_EQ(dtoIntegerForKey(sampleMap(), "absent", -1), -1);
    EXPECT_EQ(dtoIntegerForKey(json::array({1}), "a", -1), -1);
}

TEST(DataGettersTest, ArrayForKeyGivesOnlyLists) {
    // A copy of its own, so the address compared below belongs to this map and stays valid until
    // the test ends.
    const json map = sampleMap();
    EXPECT_EQ(dtoArrayForKey(map, "list"), json::parse(R"([1, "two"])"));
    EXPECT_EQ(dtoArrayForKey(map, "emptyList"), json::array());
    EXPECT_EQ(dtoArrayInPlaceForKey(map, "list"), &map.at("list")) << "the list where it lies, not a copy";
    for (const char* key : {"map", "text", "null", "int", "absent"}) {
        EXPECT_EQ(dtoArrayForKey(map, key), std::nullopt) << key;
        EXPECT_EQ(dtoArrayInPlaceForKey(map, key), nullptr) << key;
    }
}

TEST(DataGettersTest, SomethingOtherThanAMapHasNoKeys) {
    for (const json& notAMap : {json(nullptr), json::array({1}), json("text"), json(3)}) {
        EXPECT_EQ(dtoStringForKey(notAMap, "a"), std::nullopt);
        EXPECT_EQ(dtoNumberForKey(notAMap, "a"), std::nullopt);
        EXPECT_EQ(dtoArrayForKey(notAMap, "a"), std::nullopt);
        EXPECT_EQ(dtoArrayInPlaceForKey(notAMap, "a"), nullptr);
    }
}

}  // namespace
}  // namespace lumesca
