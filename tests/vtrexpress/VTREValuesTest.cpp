/*
 * Checks the vtre_ functions that read typed values out of JSON without failing on a wrong key or
 * kind. Tables pair a stored value with the result expected from a getter, which falls back to an
 * empty text, zero, false or an empty container when nothing fits. The last two tests cover
 * replacing nulls throughout a tree and reading an array element by index. The tests share no
 * state, as each builds its own data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "vtrexpress/VTRESafeValue.h"

namespace vtre {
namespace {

using nlohmann::json;

// A boolean is treated as a number here, so true reads as "1". The "big" entry is the largest
// unsigned 64-bit value and must be printed as unsigned, or it would come out as -1.
TEST(VTRESafeValueTest, StringValueIsTextOrNumberElseEmpty) {
    // nlohmann::json turns a brace list into an object when each element is a pair that starts
    // with a text. So {{"a", 1}} is an object, while {1, 2} stays an array.
    const json dictionary = {{"text", "abc"},   {"int", 42},
                             {"negative", -7},  {"real", 12.7},
                             {"true", true},    {"null", nullptr},
                             {"array", {1, 2}}, {"object", {{"a", 1}}},
                             {"empty", ""},     {"big", 18446744073709551615ULL}};
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"text", "abc"},
        {"int", "42"},
        {"negative", "-7"},
        {"real", "12.7"},
        {"true", "1"},
        {"null", ""},
        {"array", ""},
        {"object", ""},
        {"empty", ""},
        {"missing", ""},
        {"big", "18446744073709551615"},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(vtre_stringValueForKey(dictionary, expected.key), expected.value) << expected.key;
    }
    EXPECT_EQ(vtre_stringValueForKey(json::array({"text"}), "text"), "") << "only dictionaries hold keys";
}

// One row per stored value: what each integer getter reads from it. Texts answer only int, long long and
// integer; values beyond the signed 64-bit range give 0; narrower results stop at their ends.
TEST(VTRESafeValueTest, IntegerGettersReadNumbersAndOnlySomeReadTexts) {
    // The ends at which the int getter stops. 5000000000 reads as 2147483647, not as 705032704,
    // which is what keeping the low 32 bits would give.
    constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
    constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
    // For numbers the signed 64-bit range is decisive first: 1e300 and 18446744073709551615 lie
    // outside it and give 0 in every column. Values inside it lose their fraction towards zero, so
    // -3.9 becomes -3, and are then clamped to the width of the getter.
    const struct {
        json value;
        // Expectations are kept in 64 bits so that one row can hold the results of all widths. The
        // char getter turns 300 into 127, where wrapping would give 44.
        std::int64_t asChar, asShort, asInt, asLong, asLongLong, asInteger;
    } cases[] = {
        {42, 42, 42, 42, 42, 42, 42},
        {-1, -1, -1, -1, -1, -1, -1},
        {3.9, 3, 3, 3, 3, 3, 3},
        {-3.9, -3, -3, -3, -3, -3, -3},
        {true, 1, 1, 1, 1, 1, 1},
        {300, 127, 300, 300, 300, 300, 300},
        {-70000, -128, -32768, -70000, -70000, -70000, -70000},
        {5000000000LL, 127, 32767, kInt32Max, 5000000000LL, 5000000000LL, 5000000000LL},
        {-5000000000LL, -128, -32768, kInt32Min, -5000000000LL, -5000000000LL, -5000000000LL},
        {1e300, 0, 0, 0, 0, 0, 0},
        {18446744073709551615ULL, 0, 0, 0, 0, 0, 0},
        {"-1", 0, 0, -1, 0, -1, -1},
        {"  42 apples", 0, 0, 42, 0, 42, 42},
        {"+7", 0, 0, 7, 0, 7, 7},
        {"12.7", 0, 0, 12, 0, 12, 12},
        {"-99999999999", 0, 0, kInt32Min, 0, -99999999999LL, -99999999999LL},
        {"9007199254740993", 0, 0, kInt32Max, 0, 9007199254740993LL, 9007199254740993LL},
        {"99999999999999999999", 0, 0, 0, 0, 0, 0},
        {"abc", 0, 0, 0, 0, 0, 0},
        {"-", 0, 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0, 0},
        {nullptr, 0, 0, 0, 0, 0, 0},
        {json::array({1}), 0, 0, 0, 0, 0, 0},
        {json::object(), 0, 0, 0, 0, 0, 0},
    };
    // Texts are read from their start: blanks and one sign may come first, and reading stops at
    // the first character that is not a digit, so "  42 apples" gives 42 and "12.7" gives 12.
    // "9007199254740993" is 2^53 + 1, which a double cannot hold, so its digits must not pass
    // through one. A text beyond 64 bits gives 0, but "-99999999999" fits and is clamped only for
    // int.
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.value.dump());
        const json dictionary = {{"key", expected.value}};
        EXPECT_EQ(vtre_charValueForKey(dictionary, "key"), expected.asChar);
        EXPECT_EQ(vtre_shortValueForKey(dictionary, "key"), expected.asShort);
        EXPECT_EQ(vtre_intValueForKey(dictionary, "key"), expected.asInt);
        EXPECT_EQ(vtre_longValueForKey(dictionary, "key"), expected.asLong);
        EXPECT_EQ(vtre_longlongValueForKey(dictionary, "key"), expected.asLongLong);
        EXPECT_EQ(vtre_integerValueForKey(dictionary, "key"), expected.asInteger);
        EXPECT_EQ(vtre_intValueForKey(dictionary, "missing"), 0);
        EXPECT_EQ(vtre_integerValueForKey(json::array({expected.value}), "key"), 0) << "only dictionaries";
    }
}

// Numbers are true unless they equal zero, so -0.5 is true. Texts are judged by how they start:
// after blanks, a sign and zeros, a digit from 1 to 9 or a leading y or t in either case makes
// them true. "007" gets past its zeros to the 7, whereas "0.5" stops at the point and is false.
TEST(VTRESafeValueTest, BoolGetterIsANonZeroNumberOrATextThatStartsTrue) {
    const struct {
        json value;
        bool expected;
    } cases[] = {
        {true, true},
        {false, false},
        {0, false},
        {2, true},
        {-0.5, true},
        {0.0, false},
        {"Y", true},
        {"yes", true},
        {"t", true},
        {"True", true},
        {"no", false},
        {"N", false},
        {"1", true},
        {"0", false},
        {"007", true},
        {"+5", true},
        {"-3", true},
        {" \t9x", true},
        {"0.5", false},
        {"", false},
        {"abc", false},
        {"false", false},
        {nullptr, false},
        {json::array({1}), false},
        {json::object({{"a", 1}}), false},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(vtre_boolValueForKey({{"key", value}}, "key"), expected) << value.dump();
    }
    EXPECT_FALSE(vtre_boolValueForKey(json::object(), "missing"));
}

// The longest leading number counts, so "12.7kg" gives 12.7 and "1e3" gives 1000. Words such as
// "inf" and "nan" are not numbers here, and a second sign as in "+-1" ends the reading before any
// digit, which gives 0.
TEST(VTRESafeValueTest, RealGettersReadNumbersAndTheNumberATextStartsWith) {
    // A stored 1e300 fits a double but exceeds the largest float, about 3.4e38, so the float
    // getter returns infinity with the sign kept. The text "1e400" is too large even for a double
    // and gives 0 in both.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const struct {
        json value;
        float asFloat;
        double asDouble;
    } cases[] = {
        {12.7, 12.7F, 12.7},
        {42, 42.0F, 42.0},
        {true, 1.0F, 1.0},
        {"12.7kg", 12.7F, 12.7},
        {"1e3", 1000.0F, 1000.0},
        {" -0.5", -0.5F, -0.5},
        {"+2", 2.0F, 2.0},
        {".25", 0.25F, 0.25},
        {"abc", 0.0F, 0.0},
        {"inf", 0.0F, 0.0},
        {"nan", 0.0F, 0.0},
        {"1e400", 0.0F, 0.0},
        {"+-1", 0.0F, 0.0},
        {1e300, kInfinity, 1e300},
        {-1e300, -kInfinity, -1e300},
        {nullptr, 0.0F, 0.0},
        {json::array({1}), 0.0F, 0.0},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.value.dump());
        const json dictionary = {{"key", expected.value}};
        // The comparison is exact, so the float getter has to give the float nearest to the stored
        // number, just as the literal 12.7F does.
        EXPECT_EQ(vtre_floatValueForKey(dictionary, "key"), expected.asFloat);
        EXPECT_EQ(vtre_doubleValueForKey(dictionary, "key"), expected.asDouble);
        // Time intervals share the double column: they must keep double precision and follow the
        // same rules for texts.
        EXPECT_EQ(vtre_timeIntervalValueForKey(dictionary, "key"), expected.asDouble);
    }
    EXPECT_EQ(vtre_doubleValueForKey(json::object(), "missing"), 0.0);
}

// Kinds are not converted into each other: the text "[1]" is not parsed, and an object asked for
// as an array gives an empty array. The result is an empty container and not null, so a caller can
// loop over it without a check.
TEST(VTRESafeValueTest, ContainerGettersGiveTheirKindOrANewEmptyOne) {
    const struct {
        json value;
        json asArray;
        json asDictionary;
    } cases[] = {
        {json::array({1, "a"}), json::array({1, "a"}), json::object()},
        {json::object({{"a", 1}}), json::array(), json::object({{"a", 1}})},
        {"[1]", json::array(), json::object()},
        {0, json::array(), json::object()},
        {nullptr, json::array(), json::object()},
    };
    for (const auto& [value, asArray, asDictionary] : cases) {
        const json dictionary = {{"key", value}};
        EXPECT_EQ(vtre_arrayValueForKey(dictionary, "key"), asArray) << value.dump();
        EXPECT_EQ(vtre_dictValueForKey(dictionary, "key"), asDictionary) << value.dump();
    }
    EXPECT_EQ(vtre_arrayValueForKey(json::object(), "missing"), json::array());
    EXPECT_EQ(vtre_dictValueForKey(json::object(), "missing"), json::object());
}

// The walk goes through arrays and objects alike: under "list" one null is a direct element, one
// sits in an object and one in a nested array. Keys are kept, and the text "<null>" stays because
// only real nulls are replaced.
TEST(VTRESafeValueTest, RemovingNullTurnsEveryNullIntoTheEmptyTextAtAnyDepth) {
    const json dictionary = {
        {"list", json::array({nullptr, {{"inner", nullptr}, {"n", 1}}, json::array({nullptr})})},
        {"top", nullptr},
        {"kept", 0},
        {"text", "<null>"}};
    const json stripped = {{"list", json::array({"", {{"inner", ""}, {"n", 1}}, json::array({""})})},
                           {"top", ""},
                           {"kept", 0},
                           {"text", "<null>"}};
    EXPECT_EQ(vtre_dictionaryByRemoveNULL(dictionary), stripped);
    EXPECT_EQ(vtre_arrayByRemoveNULL(json::array({nullptr, dictionary})), json::array({"", stripped}));
    // Given the wrong kind at the top, each function returns an empty container of its own kind
    // and leaves the input's contents out.
    EXPECT_EQ(vtre_dictionaryByRemoveNULL(json::array({nullptr})), json::object()) << "no dictionary";
    EXPECT_EQ(vtre_arrayByRemoveNULL(json::object({{"a", nullptr}})), json::array()) << "no array";
}

TEST(VTRESafeValueTest, SafeIndexGivesNothingAtOrBeyondTheCount) {
    const json array = {"a", nullptr, 3};
    // Round brackets matter: json("a") is the text itself, while braces could make a one-element
    // array of it.
    EXPECT_EQ(vtre_safe_objectAtIndex(array, 0), json("a"));
    EXPECT_EQ(vtre_safe_objectAtIndex(array, 1), json(nullptr)) << "a null element is still an element";
    EXPECT_EQ(vtre_safe_objectAtIndex(array, 2), json(3));
    EXPECT_EQ(vtre_safe_objectAtIndex(array, 3), std::nullopt);
    // With the largest index, a bounds check written as index + 1 <= size would wrap to 0 and let
    // the access through.
    EXPECT_EQ(vtre_safe_objectAtIndex(array, std::numeric_limits<std::size_t>::max()), std::nullopt);
    // The object has one entry under the key "0", but an index is not a key, so the result is
    // still nothing.
    EXPECT_EQ(vtre_safe_objectAtIndex(json::object({{"0", 1}}), 0), std::nullopt);
}

}  // namespace
}  // namespace vtre
