#include "platform/os/BoundedJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace os {
namespace {

// `levels` arrays inside each other around `core`, as text.
std::string nestedJsonArrayText(int levels, const std::string& core = "1") {
    return std::string(static_cast<std::size_t>(levels), '[') + core +
           std::string(static_cast<std::size_t>(levels), ']');
}

// `levels` objects inside each other, each under the key "k".
std::string nestedObjects(int levels) {
    std::string text;
    for (int level = 0; level < levels; ++level) {
        text += R"({"k":)";
    }
    text += "0";
    text.append(static_cast<std::size_t>(levels), '}');
    return text;
}

TEST(BoundedJsonTest, NestingUpToTheLimitIsParsedAndDeeperIsRefused) {
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {nestedJsonArrayText(kMaxValueNesting), true},
        {nestedObjects(kMaxValueNesting), true},
        {nestedJsonArrayText(kMaxValueNesting + 1), false},
        {nestedObjects(kMaxValueNesting + 1), false},
        // A reply built to exhaust the stack: 200 KB of brackets.
        {nestedJsonArrayText(100000), false},
        // Deep inside a shallow sibling still counts.
        {R"({"ok":[1,2],"deep":)" + nestedJsonArrayText(kMaxValueNesting) + "}", false},
        // Brackets inside a text are not nesting, after an escaped quote too; after an escaped backslash the
        // text has ended and they are.
        {R"([")" + std::string(1000, '[') + R"("])", true},
        {R"(["\")" + std::string(1000, '{') + R"("])", true},
        {R"(["\\",)" + nestedJsonArrayText(kMaxValueNesting) + "]", false},
        {R"(["\\",)" + nestedJsonArrayText(kMaxValueNesting - 1) + "]", true},
    };
    for (const auto& [text, accepted] : cases) {
        EXPECT_EQ(parseBoundedJson(text).has_value(), accepted)
            << text.substr(0, 60) << "... " << text.size();
    }
}

TEST(BoundedJsonTest, AnyJsonValueComesBackAndWhatIsNotJsonGivesNothing) {
    EXPECT_EQ(parseBoundedJson(R"({"a":[1,{"b":null}],"c":"d"})"),
              nlohmann::json({{"a", {1, {{"b", nullptr}}}}, {"c", "d"}}));
    EXPECT_EQ(parseBoundedJson("12.5"), nlohmann::json(12.5));
    EXPECT_EQ(parseBoundedJson(R"("text")"), nlohmann::json("text"));
    EXPECT_EQ(parseBoundedJson("null"), nlohmann::json(nullptr));
    for (const char* broken : {"", " ", "{", "[1,]", "{\"a\":}", "nul", "[1] 2"}) {
        EXPECT_FALSE(parseBoundedJson(broken).has_value()) << broken;
    }
}

}  // namespace
}  // namespace os
