/*
 * Covers the JSON writers and parsers and the points where they differ. The upload's writer gives
 * compact text with sorted keys and replaces broken UTF-8, whereas the readable writers indent by
 * two spaces and refuse what they cannot write exactly. Refusal has two shapes: the array
 * functions give nullopt, the dictionary functions an empty text or no bytes. The parsers take
 * scalars as well as containers, and give nothing for malformed or too deeply nested input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "vtrexpress/VTREArrayToJson.h"
#include "vtrexpress/VTREDataToJson.h"
#include "vtrexpress/VTREDictionaryToJson.h"
#include "vtrexpress/VTREStringToJson.h"

namespace vtre {
namespace {

using nlohmann::json;

TEST(VTREArrayToJsonTest, WritesCompactJsonWithSortedKeys) {
    // This json type keeps its keys sorted by itself, so the insertion order is already lost here;
    // the next test uses ordered_json, where the writer has to do the sorting.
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
    // With the nested values gone, only the outer keys are out of order: "0" was added after "a"
    // but sorts before it.
    record.erase("b");
    record.erase("c");
    record["0"] = "first";
    EXPECT_EQ(vtre_toJSONString(nlohmann::ordered_json::array({record})), R"([{"0":"first","a":"1"}])");
}

TEST(VTREArrayToJsonTest, TextTravelsRawExceptWhatJsonMustEscape) {
    // Only the quote, the backslash and the line break gain a backslash; the slash, the & and the
    // Chinese characters stay as they are.
    const json events = json::array({{{"v", "数学 & 语文 + 1 = 2 /\"\\\n"}}});
    EXPECT_EQ(vtre_toJSONString(events), "[{\"v\":\"数学 & 语文 + 1 = 2 /\\\"\\\\\\n\"}]");
}

TEST(VTREArrayToJsonTest, BrokenUtf8BecomesReplacementCharacters) {
    // The literals are split because b is a hex digit and would be read as part of the escape
    // before it. EF BF BD is U+FFFD in UTF-8, put in place of the single bad byte.
    EXPECT_EQ(vtre_toJSONString(json::array({"a\xff"
                                             "b"})),
              "[\"a\xEF\xBF\xBD"
              "b\"]");
}

TEST(VTREArrayToJsonTest, NothingForAValueThatIsNoArray) {
    EXPECT_FALSE(vtre_toJSONString(json::object()));
    EXPECT_FALSE(vtre_toJSONString(json("text")));
}

TEST(VTREArrayToJsonTest, ReadableFormIsPrettyPrintedOrNothing) {
    const json array = {{{"b", 1}, {"a", json::array()}}};
    const std::string pretty = "[\n  {\n    \"a\": [],\n    \"b\": 1\n  }\n]";
    EXPECT_EQ(vtre_toReadableJSONString(array), pretty);
    EXPECT_EQ(vtre_toJSONData(array), VTREData(pretty.begin(), pretty.end()));
    EXPECT_EQ(json::parse(*vtre_toReadableJSONString(array)), array);
}

// Values no JSON writer can take exactly: every writer but the upload's gives its "cannot" answer.
TEST(VTREJsonWritingTest, ValuesWithNoExactJsonFormAreNotWritten) {
    // The library's own dump would write NaN and infinity as null without complaint, so the
    // writers need a check of their own. Keys need it as much as values do.
    const struct {
        const char* what;
        json value;
    } cases[] = {
        {"not a number", std::nan("")},
        {"an infinity", std::numeric_limits<double>::infinity()},
        {"a text that is not UTF-8", "a\xff"},
        {"a key that is not UTF-8", json::object({{"\xc3", 1}})},
    };
    for (const auto& [what, value] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(vtre_toReadableJSONString(json::array({value})), std::nullopt);
        // Here the value sits one level deeper, so a check of the outer elements alone would miss
        // it.
        EXPECT_EQ(vtre_toJSONData(json::array({{{"nested", value}}})), std::nullopt);
        EXPECT_EQ(vtre_JSONString({{"key", value}}), "");
        EXPECT_EQ(vtre_JSONData({{"key", json::array({value})}}), VTREData());
    }
}

TEST(VTREDictionaryToJsonTest, DictionaryIsPrettyPrintedTextAndBytes) {
    const json dictionary = {{"名字", "张三"}, {"n", 1}, {"none", nullptr}};
    const std::string pretty = "{\n  \"n\": 1,\n  \"none\": null,\n  \"名字\": \"张三\"\n}";
    EXPECT_EQ(vtre_JSONString(dictionary), pretty);
    EXPECT_EQ(vtre_JSONData(dictionary), VTREData(pretty.begin(), pretty.end()));
    EXPECT_EQ(vtre_JSONString(json::object()), "{}");
    EXPECT_EQ(vtre_JSONString(json::array({1})), "") << "only a dictionary";
    EXPECT_EQ(vtre_JSONData("text"), VTREData());
}

VTREData bytesOf(const std::string& text) {
    return VTREData(text.begin(), text.end());
}

// The text and the bytes parsers take the same inputs; only the text form checks the encoding first.
TEST(VTREJsonParsingTest, TextAndBytesParseAnyJsonValueOrGiveNothing) {
    // 200 nested arrays are well-formed JSON, so only a depth limit can refuse them, and that
    // limit must lie below 200.
    std::string tooDeep;
    for (int level = 0; level < 200; ++level) {
        tooDeep += '[';
    }
    tooDeep += std::string(200, ']');
    const struct {
        std::string text;
        std::optional<json> parsed;
    } cases[] = {
        {R"({"a":[1,{"b":null}]})", json{{"a", json::array({1, {{"b", nullptr}}})}}},
        {"[1, \"二\"]", json::array({1, "二"})},
        {" 42 ", json(42)},
        {"\"text\"", json("text")},
        {"{", std::nullopt},
        {"", std::nullopt},
        {"{\"a\":1} trailing", std::nullopt},
        {"\"\xff\"", std::nullopt},
        {tooDeep, std::nullopt},
    };
    for (const auto& [text, parsed] : cases) {
        // Cut short because the deep case is 400 brackets long.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_EQ(vtre_JSONObject(std::string_view(text)), parsed);
        EXPECT_EQ(vtre_JSONObject(bytesOf(text)), parsed);
        EXPECT_EQ(vtre_mJSONObject(bytesOf(text)), parsed);
    }
}

}  // namespace
}  // namespace vtre
