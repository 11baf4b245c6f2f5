/*
 * Checks how loosely typed JSON fills the fields of a C++ record. A mapper ties keys to members,
 * and the member's type picks the conversion: to text, to a number, to a truth value, or none. A
 * value that cannot be converted is skipped, so the member keeps what it had. The record tests
 * show this through make, fill and makeList, and the coercion tests pin down the conversions value
 * by value.
 */
#include "platform/os/KeyValueMapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace os {
namespace {

using nlohmann::json;

// A record shaped like the app's: text and number fields, one read from another key, one kept as is.
struct AppRecord {
    std::string name;
    // Optional, so a record without an id can be told from one whose id is 0.
    std::optional<std::int64_t> appId;
    std::string version;
    // Needs its default, since a missing key writes nothing and a plain number would stay
    // uninitialised.
    std::int64_t orderCount = 0;
    std::optional<std::string> notice;
    double price = 0;
    bool overdue = false;
    int type = 0;
    json rawId;

    static const KeyValueMapper<AppRecord>& mapper() {
        // Built once, on the first call, and shared afterwards, so the returned reference stays
        // valid. The key id is declared twice and fills both appId, converted, and rawId, as it
        // came.
        static const auto fields = KeyValueMapper<AppRecord>()
                                       .field("name", &AppRecord::name)
                                       .field("id", &AppRecord::appId)
                                       .field("version", &AppRecord::version)
                                       .field("order_num", &AppRecord::orderCount)
                                       .field("inapp_notice", &AppRecord::notice)
                                       .field("price", &AppRecord::price)
                                       .field("overdue", &AppRecord::overdue)
                                       .field("type", &AppRecord::type)
                                       .field("id", &AppRecord::rawId);
        return fields;
    }
};

TEST(KeyValueMapperTest, FillsDeclaredFieldsFromTheirKeysAndIgnoresTheRest) {
    const auto app = AppRecord::mapper().make(json{{"name", "Reading"},
                                                   {"id", 3012},
                                                   {"version", 2},
                                                   {"order_num", "1500"},
                                                   {"inapp_notice", 12.7},
                                                   {"price", "9.5"},
                                                   {"overdue", 1},
                                                   {"type", "3"},
                                                   {"launcher_path", "ignored"}});
    EXPECT_EQ(app.name, "Reading");
    EXPECT_EQ(app.appId, 3012);
    EXPECT_EQ(app.rawId, json(3012)) << "a field declared as a value takes it unconverted";
    EXPECT_EQ(app.version, "2") << "a number where the field is text becomes its decimal text";
    EXPECT_EQ(app.orderCount, 1500) << "a text where the field is a number becomes the number it spells";
    EXPECT_EQ(app.notice, "12.7");
    EXPECT_DOUBLE_EQ(app.price, 9.5);
    EXPECT_TRUE(app.overdue);
    EXPECT_EQ(app.type, 3);
}

TEST(KeyValueMapperTest, AbsentNullAndUnconvertibleValuesLeaveFieldsAsTheyWere) {
    AppRecord app;
    app.name = "kept";
    app.orderCount = 7;
    // Each of these writes nothing: null, a text that spells no number, a list and a dictionary
    // where text is wanted, and 1e40, far beyond an int. The key id is missing altogether.
    AppRecord::mapper().fill(app, json{{"name", nullptr},
                                       {"order_num", "many"},
                                       {"version", json::array({1, 2})},
                                       {"inapp_notice", json::object()},
                                       {"type", 1e40}});
    EXPECT_EQ(app.name, "kept");
    EXPECT_EQ(app.orderCount, 7);
    EXPECT_EQ(app.version, "");
    EXPECT_EQ(app.notice, std::nullopt) << "a missing key leaves an optional field empty";
    EXPECT_EQ(app.appId, std::nullopt);
    EXPECT_EQ(app.type, 0) << "a number too large for the field is refused, not wrapped";
}

TEST(KeyValueMapperTest, ListsSkipElementsThatAreNotDictionaries) {
    const auto apps =
        AppRecord::mapper().makeList(json::array({json{{"name", "a"}}, 5, json{{"name", "b"}}}));
    // The 5 is dropped without leaving a gap, so b, third in the source, becomes the second
    // record.
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].name, "a");
    EXPECT_EQ(apps[1].name, "b");
    // A value of the wrong shape is no error: makeList gives an empty list, and make a record with
    // its defaults.
    EXPECT_TRUE(AppRecord::mapper().makeList(json{{"name", "not a list"}}).empty());
    EXPECT_EQ(AppRecord::mapper().make(json("not a dictionary")).name, "");
}

TEST(KeyValueCoercionTest, TextFromValues) {
    // Whole reals lose their fraction, so 3.0 becomes 3, and 0.1 keeps its short form instead of
    // the long digits of its double. Truth values become 1 and 0, not words. The largest unsigned
    // 64-bit number must not pass through a signed one, where it would turn into -1.
    const std::vector<std::pair<json, std::optional<std::string>>> cases = {
        {json("as is"), "as is"},
        {json(""), ""},
        {json(42), "42"},
        {json(-42), "-42"},
        {json(18446744073709551615ULL), "18446744073709551615"},
        {json(12.7), "12.7"},
        {json(3.0), "3"},
        {json(0.1), "0.1"},
        {json(true), "1"},
        {json(false), "0"},
        {json::array(), std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(textFromValue(value), expected) << value.dump();
    }
}

TEST(KeyValueCoercionTest, NumbersFromValues) {
    struct Case {
        json value;
        std::optional<std::int64_t> integer;
        std::optional<double> real;
    };
    // Reals are cut toward zero, so -12.7 gives -12. Text may have spaces around it but must be a
    // number to its end. 9007199254740993 is 2^53 + 1, which a double rounds down by 1, so integer
    // text cannot be read by way of a double. 9223372036854775808 is one more than the largest
    // int64: the integer is refused, while the real is still given.
    const std::vector<Case> cases = {
        {json(7), 7, 7.0},
        {json(12.7), 12, 12.7},
        {json(-12.7), -12, -12.7},
        {json("42"), 42, 42.0},
        {json(" 42 "), 42, 42.0},
        {json("+5"), 5, 5.0},
        {json("12.7"), 12, 12.7},
        {json("1e3"), 1000, 1000.0},
        {json("-3"), -3, -3.0},
        {json(true), 1, 1.0},
        {json(""), std::nullopt, std::nullopt},
        {json("abc"), std::nullopt, std::nullopt},
        {json("12abc"), std::nullopt, std::nullopt},
        {json("nan"), std::nullopt, std::nullopt},
        {json("9007199254740993"), 9007199254740993, 9007199254740992.0},
        {json(" -9223372036854775808 "), std::numeric_limits<std::int64_t>::min(), -9223372036854775808.0},
        {json("9223372036854775808"), std::nullopt, 9223372036854775808.0},
        {json("1e300"), std::nullopt, 1e300},
        {json(1e300), std::nullopt, 1e300},
        {json(1e19), std::nullopt, 1e19},
        {json(18446744073709551615ULL), std::nullopt, 18446744073709551615.0},
        {json::array({1}), std::nullopt, std::nullopt},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(integerFromValue(item.value), item.integer) << item.value.dump();
        EXPECT_EQ(realFromValue(item.value), item.real) << item.value.dump();
    }
}

TEST(KeyValueCoercionTest, TruthFromValues) {
    // The number 2 is as true as 1. Words match whatever their case, and an unknown one gives
    // nothing, so it is not mistaken for false.
    const std::vector<std::pair<json, std::optional<bool>>> cases = {
        {json(true), true},
        {json(false), false},
        {json(0), false},
        {json(2), true},
        {json("1"), true},
        {json("0"), false},
        {json("YES"), true},
        {json("no"), false},
        {json("True"), true},
        {json("maybe"), std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(booleanFromValue(value), expected) << value.dump();
    }
}

}  // namespace
}  // namespace os
