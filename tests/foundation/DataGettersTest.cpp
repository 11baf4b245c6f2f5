#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca {
namespace {

using nlohmann::json;

// One reply map holding a value of every kind the getters meet.
const json& sampleMap() {
    static const json map = json::parse(R"({
        "text": "abc", "nullText": "<null>", "empty": "", "int": 12, "negative": -3, "fraction": 12.7,
        "whole": 12.0, "big": 9007199254740993, "yes": true, "no": false, "null": null,
        "list": [1, "two"], "emptyList": [], "map": {"a": 1},
        "decimalText": "3.5", "word": "x", "numberPrefix": "12abc", "spaced": "  -4.5e1z", "dot": ".5"
    })");
    return map;
}

TEST(DataGettersTest, StringForKeyKeepsTextsAndWritesNumbers) {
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

TEST(DataGettersTest, NumberForKeyReadsLeadingDecimalsOfTexts) {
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

TEST(DataGettersTest, ArrayForKeyGivesOnlyLists) {
    EXPECT_EQ(dtoArrayForKey(sampleMap(), "list"), json::parse(R"([1, "two"])"));
    EXPECT_EQ(dtoArrayForKey(sampleMap(), "emptyList"), json::array());
    for (const char* key : {"map", "text", "null", "int", "absent"}) {
        EXPECT_EQ(dtoArrayForKey(sampleMap(), key), std::nullopt) << key;
    }
}

TEST(DataGettersTest, SomethingOtherThanAMapHasNoKeys) {
    for (const json& notAMap : {json(nullptr), json::array({1}), json("text"), json(3)}) {
        EXPECT_EQ(dtoStringForKey(notAMap, "a"), std::nullopt);
        EXPECT_EQ(dtoNumberForKey(notAMap, "a"), std::nullopt);
        EXPECT_EQ(dtoArrayForKey(notAMap, "a"), std::nullopt);
    }
}

}  // namespace
}  // namespace lumesca
