#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "vtrexpress/VTREArrayToJson.h"
#include "vtrexpress/VTRESafeValue.h"

namespace vtre {
namespace {

using nlohmann::json;

TEST(VTRESafeValueTest, StringValueIsTextOrNumberElseEmpty) {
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

TEST(VTRESafeValueTest, IntValueReadsNumbersAndLeadingNumbersOfTexts) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    const json dictionary = {
        {"minusOne", -1},
        {"minusOneText", "-1"},
        {"abc", "abc"},
        {"padded", "  42 apples"},
        {"plus", "+7"},
        {"real", 3.9},
        {"negativeReal", -3.9},
        {"realText", "12.7"},
        {"true", true},
        {"null", nullptr},
        {"array", {1}},
        {"hugeText", "99999999999999999999"},
        {"hugeNegative", "-99999999999"},
        {"hugeNumber", 1e300},
        {"int64", 5000000000LL},
        {"bare", "-"},
    };
    const struct {
        const char* key;
        std::int32_t value;
    } cases[] = {
        {"minusOne", -1},
        {"minusOneText", -1},
        {"abc", 0},
        {"padded", 42},
        {"plus", 7},
        {"real", 3},
        {"negativeReal", -3},
        {"realText", 12},
        {"true", 1},
        {"null", 0},
        {"array", 0},
        {"hugeText", kMax},
        {"hugeNegative", kMin},
        {"hugeNumber", kMax},
        {"int64", kMax},
        {"bare", 0},
        {"missing", 0},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(vtre_intValueForKey(dictionary, expected.key), expected.value) << expected.key;
    }
}

TEST(VTREArrayToJsonTest, WritesCompactJsonWithSortedKeys) {
    json record = json::object();
    record["b"] = "2";
    record["a"] = "1";
    record["nested"] = {{"z", 1}, {"y", nullptr}};
    EXPECT_EQ(vtre_toJSONString(json::array({record})), R"([{"a":"1","b":"2","nested":{"y":null,"z":1}}])");
    EXPECT_EQ(vtre_toJSONString(json::array()), "[]");
}

TEST(VTREArrayToJsonTest, KeysKeptInReadingOrderAreSortedToo) {
    auto record = nlohmann::ordered_json::object();
    record["a"] = "1";
    record["b"] = {{"z", 1}, {"y", 2}};  // in order outside, out of order inside
    record["c"] = nlohmann::ordered_json::array({{{"n", 1}, {"m", 2}}});
    EXPECT_EQ(vtre_toJSONString(nlohmann::ordered_json::array({record})),
              R"([{"a":"1","b":{"y":2,"z":1},"c":[{"m":2,"n":1}]}])");
    record.erase("b");
    record.erase("c");
    record["0"] = "first";
    EXPECT_EQ(vtre_toJSONString(nlohmann::ordered_json::array({record})), R"([{"0":"first","a":"1"}])");
}

TEST(VTREArrayToJsonTest, TextTravelsRawExceptWhatJsonMustEscape) {
    const json events = json::array({{{"v", "数学 & 语文 + 1 = 2 /\"\\\n"}}});
    EXPECT_EQ(vtre_toJSONString(events), "[{\"v\":\"数学 & 语文 + 1 = 2 /\\\"\\\\\\n\"}]");
}

TEST(VTREArrayToJsonTest, BrokenUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(vtre_toJSONString(json::array({"a\xff"
                                             "b"})),
              "[\"a\xEF\xBF\xBD"
              "b\"]");
}

TEST(VTREArrayToJsonTest, NothingForAValueThatIsNoArray) {
    EXPECT_FALSE(vtre_toJSONString(json::object()));
    EXPECT_FALSE(vtre_toJSONString(json("text")));
}

}  // namespace
}  // namespace vtre
