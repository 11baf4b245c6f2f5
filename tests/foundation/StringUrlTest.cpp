/*
 * Checks how a JSON object's pairs are appended to an address as a query, without
 * percent-escaping.
 */
#include "foundation/StringUrl.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lumesca {
namespace {

TEST(StringUrlTest, AppendsPairsInTheObjectsOrderUnescaped) {
    EXPECT_EQ(StringUrl::appendParam("p", {{"a", 1}}), "p?a=1");
    EXPECT_EQ(StringUrl::appendParam("http://h/x", nlohmann::json::object()), "http://h/x?");
    // nlohmann::json keeps its keys sorted, so "a" comes out before "b" whatever order they were
    // written in.
    EXPECT_EQ(StringUrl::appendParam("u", {{"b", "2"}, {"a", "x y"}}), "u?a=x y&b=2");
}

TEST(StringUrlTest, ValuesThatAreNotTextAreWrittenAsTheAppWritesValues) {
    EXPECT_EQ(StringUrl::appendParam("u", {{"f", 12.7}, {"n", nullptr}, {"t", true}}),
              "u?f=12.7&n=<null>&t=1");
}

}  // namespace
}  // namespace lumesca
