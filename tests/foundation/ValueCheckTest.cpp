/*
 * Feeds one shared JSON map, holding a value of nearly every awkward kind, to the readers that
 * turn entries into text, integers or raw values. The readers differ mainly in what they make of
 * null, of the text "<null>", of an absent key and of fractions, and each test fixes one reader's
 * answers in a table of key and expected result. Inputs that are not maps are checked as well,
 * since the readers must answer for them without failing.
 */
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/BaseDataDto.h"
#include "foundation/DecodeFromDict.h"
#include "foundation/DictionaryValueCheck.h"

namespace lumesca {
namespace {

using nlohmann::json;

const json& replyMap() {
    // Parsed once and shared by all the tests, so changing a value here can alter what several
    // tables expect.
    static const json map = json::parse(R"({
        "text": "abc", "nullText": "<null>", "empty": "", "int": 12, "fraction": 12.7, "negativeFraction": -12.7,
        "huge": 1e30, "yes": true, "null": null, "list": [1, 2], "map": {"a": 1},
        "count": "42", "spacedCount": " -17abc", "plusCount": "+5", "word": "abc",
        "overflow": "99999999999999999999", "underflow": "-99999999999999999999", "negativeInt": -12,
        "hugeWhole": 18446744073709551615
    })");
    return map;
}

TEST(ValueCheckTest, StringWithFiltedCutsNumbersToIntegers) {
    // Fractions are cut toward zero, so -12.7 gives -12, and 1e30 stops at the largest 64-bit
    // integer. A null entry gives the empty text, while an absent key gives no value at all.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"text", "abc"},
        {"nullText", "<null>"},
        {"empty", ""},
        {"int", "12"},
        {"fraction", "12"},
        {"negativeFraction", "-12"},
        {"huge", "9223372036854775807"},
        {"yes", "1"},
        {"null", ""},
        {"list", "[1,2]"},
        {"map", R"({"a":1})"},
        {"absent", std::nullopt},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(stringWithFilted(replyMap(), key), expected) << key;
    }
    EXPECT_EQ(stringWithFilted(json(nullptr), "text"), std::nullopt);
}

TEST(ValueCheckTest, StringForKeyIsNeverNothing) {
    // Unlike stringWithFilted, this reader keeps the fraction of 12.7 and answers an absent key
    // with the empty text.
    const std::pair<const char*, std::string> cases[] = {
        {"text", "abc"}, {"nullText", "<null>"}, {"int", "12"},  {"fraction", "12.7"},
        {"yes", "1"},    {"null", ""},           {"absent", ""}, {"list", "[1,2]"},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(stringForKey(replyMap(), key), expected) << key;
    }
    EXPECT_EQ(stringForKey(json(nullptr), "text"), "");
}

TEST(ValueCheckTest, IntegerForKeyReadsTheLeadingInteger) {
    // Text is read past leading spaces and a sign up to the first character that is not a digit,
    // so " -17abc" gives -17 and "abc" gives 0. Values out of range stop at the nearest limit:
    // 18446744073709551615 becomes the largest signed value instead of wrapping to -1.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"count", 42},
        {"spacedCount", -17},
        {"plusCount", 5},
        {"word", 0},
        {"int", 12},
        {"fraction", 12},
        {"yes", 1},
        {"null", 0},
        {"absent", 0},
        {"empty", 0},
        {"overflow", std::numeric_limits<std::int64_t>::max()},
        {"underflow", std::numeric_limits<std::int64_t>::min()},
        {"negativeInt", -12},
        {"negativeFraction", -12},
        {"hugeWhole", std::numeric_limits<std::int64_t>::max()},
        {"list", 0},
        {"map", 0},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(integerForKey(replyMap(), key), expected) << key;
    }
}

TEST(DecodeFromDictTest, FromDictTurnsNullFormsIntoTheEmptyText) {
    // Here the text "<null>" counts as null and becomes empty, whereas stringForKey returns it
    // unchanged.
    const std::pair<const char*, std::string> cases[] = {
        {"text", "abc"}, {"nullText", ""}, {"null", ""},      {"fraction", "12.7"},
        {"int", "12"},   {"absent", ""},   {"list", "[1,2]"},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(fromDict_Forkey(replyMap(), key), expected) << key;
    }
    EXPECT_EQ(fromDict_Forkey(json(nullptr), "text"), "");
    EXPECT_EQ(fromDict_Forkey(json::array({1}), "text"), "");
}

TEST(DecodeFromDictTest, ObjectFromKeyGivesTheEntryOfMapsOnly) {
    // A key that is present with a null value gives JSON null, which stays distinct from the
    // missing result of an absent key.
    EXPECT_EQ(objectFrom_Forkey(replyMap(), "null"), json(nullptr));
    EXPECT_EQ(objectFrom_Forkey(replyMap(), "int"), json(12));
    EXPECT_EQ(objectFrom_Forkey(replyMap(), "absent"), std::nullopt);
    EXPECT_EQ(objectFrom_Forkey(json("text"), "text"), std::nullopt);
}

TEST(DecodeFromDictTest, OlderBaseReadsLikeTheDataObjectGetter) {
    EXPECT_EQ(BaseDataDto::EncodeStringFromDic_key(replyMap(), "nullText"), "<null>");
    EXPECT_EQ(BaseDataDto::EncodeStringFromDic_key(replyMap(), "fraction"), "12.7");
    // A null entry gives no value here, where stringForKey gives the empty text; the caller has to
    // handle the missing case.
    EXPECT_EQ(BaseDataDto::EncodeStringFromDic_key(replyMap(), "null"), std::nullopt);
}

}  // namespace
}  // namespace lumesca
