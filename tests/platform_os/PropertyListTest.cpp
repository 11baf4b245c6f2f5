#include "platform/os/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/os/Files.h"
#include "platform_os/PlistutilTool.h"
#include "support/SandboxFixture.h"

namespace os {
namespace {

using lumesca::test::convertWithPlistutil;
using OrderedJson = nlohmann::ordered_json;

std::filesystem::path plistData(const char* name) {
    const char* root = std::getenv("LUMESCA_TEST_DATA");
    return std::filesystem::path(root != nullptr ? root : "tests/data") / "plist" / name;
}

std::vector<std::string> keysInOrder(const OrderedJson& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// What tests/data/plist/Sample.plist holds, in its order.
OrderedJson sampleContent() {
    return OrderedJson{
        {"zeta", "家校通知"},
        {"alpha", 42},
        {"negative", -7},
        {"real", 12.5},
        {"yes", true},
        {"no", false},
        {"when", {{"$date", 1462367229.0}}},
        {"bytes", {{"$data", "AAEC/w=="}}},
        {"list", OrderedJson::array({"b", "a", {{"y", 1}, {"x", 2}}})},
        {"empty", OrderedJson::object()},
    };
}

// Values that must come back exactly as they went in, through our XML and through the binary format.
std::vector<OrderedJson> roundTripValues() {
    return {
        sampleContent(),
        OrderedJson{{"min", std::numeric_limits<std::int64_t>::min()},
                    {"minusOne", -1},
                    {"max", std::numeric_limits<std::int64_t>::max()},
                    {"zero", 0}},
        OrderedJson{{"z", 1}, {"m", 2}, {"a", 3}, {"nested", {{"last", 1}, {"first", 2}}}},
        OrderedJson{{"text", "line\nbreak & <markup> \"quoted\" 😀"}, {"blank", ""}},
        OrderedJson{{"bytesWithNul", {{"$data", "AAAA"}}}, {"emptyList", OrderedJson::array()}},
        OrderedJson::array({1, "two", 3.25, false, OrderedJson::array({OrderedJson::object()})}),
        OrderedJson("a lone string"),
    };
}

class PropertyListTest : public lumesca::test::SandboxFixture {};

TEST_F(PropertyListTest, ReadsAnXmlListWithEveryTypeInFileOrder) {
    const auto content = PropertyList::readFile(plistData("Sample.plist"));
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(keysInOrder(*content), keysInOrder(sampleContent()));
    EXPECT_EQ(*content, sampleContent());
    EXPECT_TRUE((*content)["alpha"].is_number_integer()) << "integers stay integers";
    EXPECT_TRUE((*content)["real"].is_number_float());
}

TEST_F(PropertyListTest, ReadsTheBinaryFormOfTheSameListIdentically) {
    const auto binary = PropertyList::readFile(plistData("Sample.bplist"));
    ASSERT_TRUE(binary.has_value());
    EXPECT_EQ(keysInOrder(*binary), keysInOrder(sampleContent()));
    EXPECT_EQ(*binary, sampleContent());
}

TEST_F(PropertyListTest, ValuesRoundTripThroughOurXml) {
    for (const auto& value : roundTripValues()) {
        const std::string xml = PropertyList::toXml(value);
        ASSERT_FALSE(xml.empty()) << value.dump();
        const auto back = PropertyList::parse(xml);
        ASSERT_TRUE(back.has_value()) << xml;
        EXPECT_EQ(*back, value) << xml;
        EXPECT_EQ(back->dump(), value.dump()) << "same order, same number types";
    }
}

TEST_F(PropertyListTest, FilesWeWriteConvertToBinaryWithPlistutilAndReadBackUnchanged) {
    for (const auto& value : roundTripValues()) {
        const auto xmlFile = home() / "value.plist";
        const auto binaryFile = home() / "value.bplist";
        ASSERT_TRUE(PropertyList::writeFile(xmlFile, value));
        ASSERT_TRUE(convertWithPlistutil(xmlFile, binaryFile, "bin")) << value.dump();
        const auto back = PropertyList::readFile(binaryFile);
        ASSERT_TRUE(back.has_value()) << value.dump();
        EXPECT_EQ(back->dump(), value.dump());
        std::filesystem::remove(binaryFile);
    }
}

TEST_F(PropertyListTest, APlainJsonValueIsAcceptedToo) {
    const nlohmann::json plain = {{"b", 2}, {"a", {1, 2}}, {"c", "three"}};
    const auto file = home() / "plain.plist";
    ASSERT_TRUE(PropertyList::writeFile(file, plain));
    const auto back = PropertyList::readFile(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(nlohmann::json(*back), plain);
    EXPECT_EQ(PropertyList::toXml(plain), PropertyList::toXml(OrderedJson(plain)));
}

TEST_F(PropertyListTest, OneKeyObjectsThatAreNotDatesOrDataStayDictionaries) {
    const std::vector<OrderedJson> values = {
        {{"$data", "not base64!"}},
        {{"$data", "A==="}},
        {{"$date", "yesterday"}},
        {{"$data", "AAEC"}, {"other", 1}},
    };
    for (const auto& value : values) {
        const auto back = PropertyList::parse(PropertyList::toXml(value));
        ASSERT_TRUE(back.has_value()) << value.dump();
        EXPECT_EQ(*back, value);
    }
}

TEST_F(PropertyListTest, ValuesWithoutAPropertyListFormAreNotWrittenAtAll) {
    const std::vector<OrderedJson> values = {
        OrderedJson(nullptr),
        OrderedJson{{"kept", 1}, {"lost", nullptr}},
        OrderedJson::array({1, nullptr}),
        OrderedJson{{"big", std::numeric_limits<std::uint64_t>::max()}},
        OrderedJson{{"farFuture", {{"$date", 1e12}}}},
    };
    for (const auto& value : values) {
        EXPECT_EQ(PropertyList::toXml(value), "") << value.dump();
        const auto file = home() / "refused.plist";
        EXPECT_FALSE(PropertyList::writeFile(file, value)) << value.dump();
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST_F(PropertyListTest, MalformedInputReadsAsNothing) {
    const auto binary = readFile(plistData("Sample.bplist"));
    ASSERT_TRUE(binary.has_value());
    const std::vector<std::string> inputs = {
        "",
        "hello",
        "<plist version=\"1.0\"><dict><key>a</key>",
        "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer></array></plist>",
        "bplist00",
        "bplist00\xff\xff\xff\xff",
        binary->substr(0, binary->size() / 2),
        binary->substr(0, binary->size() - 10),
    };
    for (const auto& input : inputs) {
        EXPECT_FALSE(PropertyList::parse(input).has_value()) << input.size() << " bytes";
    }
    EXPECT_FALSE(PropertyList::readFile(home() / "missing.plist").has_value());
}

TEST_F(PropertyListTest, NestingBeyondAnyRealListIsRefusedNotRecursedInto) {
    OrderedJson deep = 1;
    std::string xml;
    for (int level = 0; level < 1000; ++level) {
        deep = OrderedJson::array({std::move(deep)});
        xml = "<array>" + xml;
    }
    EXPECT_EQ(PropertyList::toXml(deep), "");
    xml = "<plist version=\"1.0\">" + xml + "<integer>1</integer>";
    for (int level = 0; level < 1000; ++level) {
        xml += "</array>";
    }
    xml += "</plist>";
    EXPECT_FALSE(PropertyList::parse(xml).has_value());
}

TEST_F(PropertyListTest, WritingReplacesTheFileAtomicallyWithTheAskedPermissions) {
    const auto file = home() / "Documents" / "record.plist";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(PropertyList::writeFile(file, OrderedJson{{"version", 1}}));
    ASSERT_TRUE(PropertyList::writeFile(file, OrderedJson{{"version", 2}}));
    EXPECT_EQ(PropertyList::readFile(file), (OrderedJson{{"version", 2}}));
    EXPECT_EQ(std::filesystem::status(file).permissions(), PropertyList::kOwnerReadWrite);

    const auto shared = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                        std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    ASSERT_TRUE(PropertyList::writeFile(file, OrderedJson{{"version", 3}}, shared));
    EXPECT_EQ(std::filesystem::status(file).permissions(), shared);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"record.plist"}) << "no temporary file is left behind";
}

}  // namespace
}  // namespace os
