/*
 * Checks the conversion between JSON values and property lists: toXml and writeFile going out,
 * parse and readFile coming back from XML or binary. Round trips compare content, key order and
 * number types, and plistutil serves as a second reader of the files written. Other tests feed in
 * values with no property-list form, damaged input, and binary lists built byte by byte to hold
 * cycles, excessive depth or wrong counts. An empty string from toXml and an empty optional from
 * parse mean refusal.
 */
#include "platform/os/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/os/BoundedJson.h"
#include "platform/os/Files.h"
#include "platform_os/PlistutilTool.h"
#include "support/SandboxFixture.h"

namespace os {
namespace {

using lumesca::test::convertWithPlistutil;
using OrderedJson = nlohmann::ordered_json;

// Without the environment variable the path is relative, so the tests must then run from the
// directory that holds tests/data.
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
    // JSON has no date or byte type, so each travels as an object with a single "$date" or "$data"
    // key. The bytes are base64: "AAEC/w==" stands for 00 01 02 ff.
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
    // The set covers both ends of the signed 64-bit range, keys out of alphabetical order, markup
    // characters, empty text and containers, zero bytes, and top-level values that are not
    // dictionaries.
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
    // nlohmann compares 42 and 42.0 as equal, so the comparison above would not notice an integer
    // that came back as a real.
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
        // dump() writes 1 and 1.0 differently, so this catches a changed number type that == lets
        // pass.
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
        // convertWithPlistutil also checks that the output exists, so a file left from the
        // previous value could hide a conversion that wrote nothing.
        std::filesystem::remove(binaryFile);
    }
}

TEST_F(PropertyListTest, APlainJsonValueIsAcceptedToo) {
    // nlohmann::json sorts its keys, so this is held as a, b, c. The ordered copy made below takes
    // over that order, which is why both give the same XML.
    const nlohmann::json plain = {{"b", 2}, {"a", {1, 2}}, {"c", "three"}};
    const auto file = home() / "plain.plist";
    ASSERT_TRUE(PropertyList::writeFile(file, plain));
    const auto back = PropertyList::readFile(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(nlohmann::json(*back), plain);
    EXPECT_EQ(PropertyList::toXml(plain), PropertyList::toXml(OrderedJson(plain)));
}

TEST_F(PropertyListTest, OneKeyObjectsThatAreNotDatesOrDataStayDictionaries) {
    // An object counts as a date or data only if it has that one key and a fitting value. "A==="
    // fails because a single base64 digit carries 6 bits, less than one byte. The last case holds
    // valid base64 but has a second key.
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
    // One value that cannot be written refuses the whole list: "kept" is not saved without "lost".
    // The unsigned maximum, 2^64 - 1, lies above the signed 64-bit range.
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
        // A refusal must come before the target is created, so no empty or partial file appears.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST_F(PropertyListTest, MalformedInputReadsAsNothing) {
    // A binary list ends with a 32-byte trailer that says where everything is. Both cuts below
    // damage it: one drops the whole second half, the other just the last 10 bytes.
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

// `levels` arrays inside each other around an integer, as an XML list.
std::string nestedXmlArrays(int levels) {
    std::string xml = "<plist version=\"1.0\">";
    for (int level = 0; level < levels; ++level) {
        xml += "<array>";
    }
    xml += "<integer>1</integer>";
    for (int level = 0; level < levels; ++level) {
        xml += "</array>";
    }
    return xml + "</plist>";
}

// Builds from the inside out: 2 levels give [[1]]. Moving the value avoids copying the whole nest
// at each step.
OrderedJson nestedPropertyListArrays(int levels) {
    OrderedJson value = 1;
    for (int level = 0; level < levels; ++level) {
        value = OrderedJson::array({std::move(value)});
    }
    return value;
}

// `levels` objects inside each other around an integer, each under a key holding a NUL.
OrderedJson nestedObjectsWithNulKeys(int levels) {
    OrderedJson value = 1;
    for (int level = 0; level < levels; ++level) {
        // The length is passed explicitly, since a string built from the bare literal would stop
        // at the NUL and the key would be a plain "k".
        value = OrderedJson{{std::string("k\0", 2), std::move(value)}};
    }
    return value;
}

TEST_F(PropertyListTest, NestingUpToTheValueLimitRoundTripsAndDeeperIsRefusedNotRecursedInto) {
    const auto atLimit = nestedPropertyListArrays(kMaxValueNesting);
    EXPECT_EQ(PropertyList::parse(PropertyList::toXml(atLimit)), atLimit);
    // Keys with a NUL need a special form in the list. If its extra containers were counted
    // against the limit, an object within the limit could be written and then refused on reading.
    const auto keyedAtLimit = nestedObjectsWithNulKeys(kMaxValueNesting);
    EXPECT_EQ(PropertyList::parse(PropertyList::toXml(keyedAtLimit)), keyedAtLimit)
        << "the form that carries such keys counts as one level, as the object does";
    EXPECT_EQ(PropertyList::toXml(nestedObjectsWithNulKeys(kMaxValueNesting + 1)), "");
    EXPECT_TRUE(PropertyList::parse(nestedXmlArrays(kMaxValueNesting)).has_value());

    EXPECT_EQ(PropertyList::toXml(nestedPropertyListArrays(kMaxValueNesting + 1)), "");
    // The largest count stands for input that would exhaust the stack if each level cost a call,
    // so the depth has to be noticed before anything recurses that far.
    for (const int levels : {kMaxValueNesting + 1, 1000, 100000}) {
        EXPECT_FALSE(PropertyList::parse(nestedXmlArrays(levels)).has_value()) << levels;
    }
}

// A binary list of the given objects (each already encoded), 4-byte offsets and references, `top` first.
std::string binaryList(const std::vector<std::string>& objects, std::uint64_t top = 0) {
    // Writes the highest byte first: the value 10 in 4 bytes becomes 00 00 00 0a.
    const auto bigEndian = [](std::uint64_t value, int width) {
        std::string bytes;
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
        return bytes;
    };
    // The layout is an 8-byte header, the objects, the offset table and the trailer. For the
    // single object 10 01 the object sits at offset 8, the table at 10 and the trailer at 14,
    // making 46 bytes in all.
    std::string list = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(list.size());
        list += object;
    }
    const std::uint64_t table = list.size();
    for (const std::uint64_t offset : offsets) {
        list += bigEndian(offset, 4);
    }
    // The trailer starts with six zero bytes, then the width of an offset and the width of a
    // reference. The object count, top object and table position follow at 8 bytes each, which
    // makes 32.
    list += std::string(6, '\0') + "\x04\x04";
    return list + bigEndian(objects.size(), 8) + bigEndian(top, 8) + bigEndian(table, 8);
}

// An array object holding references to the given objects.
std::string binaryArray(const std::vector<std::uint32_t>& references) {
    // The low four bits of the marker hold the count, and 15 there means that a separate count
    // follows. This helper therefore serves arrays of at most 14 references: {7} becomes a1 00 00
    // 00 07.
    std::string object(1, static_cast<char>(0xA0 | references.size()));
    for (const std::uint32_t reference : references) {
        object += {static_cast<char>(reference >> 24), static_cast<char>(reference >> 16),
                   static_cast<char>(reference >> 8), static_cast<char>(reference)};
    }
    return object;
}

// A dictionary of one entry: the key is object 1, the value the integer 1.
std::string binaryDictionaryWithKey(const std::string& key) {
    // A one-entry dictionary stores its key reference and then its value reference, the same body
    // as an array of two. Changing the marker from a2 to d1 is enough.
    std::string dictionary = binaryArray({1, 2});
    dictionary[0] = static_cast<char>(0xD1);
    return binaryList({dictionary, key, "\x10\x01"});
}

// Object n holds `fanOut` references to object n + 1; the last is the integer 1.
std::string binaryChain(int length, int fanOut = 1) {
    // A chain of length n has n - 1 arrays and then the integer, so length 3 gives [[1]]. With
    // fanOut 2 the file grows by one small object a level, while the expanded value doubles.
    std::vector<std::string> objects;
    for (int index = 0; index + 1 < length; ++index) {
        objects.push_back(binaryArray(std::vector<std::uint32_t>(static_cast<std::size_t>(fanOut),
                                                                 static_cast<std::uint32_t>(index + 1))));
    }
    objects.push_back("\x10\x01");
    return binaryList(objects);
}

TEST_F(PropertyListTest, HostileBinaryListsAreRefusedBeforeLibplistRecursesIntoThem) {
    // kMaxValueNesting arrays around the integer: as deep as a value may be.
    EXPECT_EQ(PropertyList::parse(binaryChain(kMaxValueNesting + 1)),
              nestedPropertyListArrays(kMaxValueNesting));
    // Sharing an object is legal and must be told apart from a cycle: the same string is reached
    // three times, but never from inside itself.
    const auto shared = PropertyList::parse(binaryList({binaryArray({1, 1, 1}), "\x51z"}));
    EXPECT_EQ(shared, OrderedJson::array({"z", "z", "z"})) << "an object referenced more than once";
    // 0x62 marks a UTF-16 string of two units, 00 61 and 00 62. The explicit length of 5 keeps the
    // zero bytes.
    EXPECT_EQ(PropertyList::parse(binaryDictionaryWithKey(std::string("\x62\0a\0b", 5))),
              OrderedJson({{"ab", 1}}));

    // The count after af is an 8-byte integer of 2^63 - 1, so multiplying it by the reference
    // width would overflow 64 bits. The key marked 5f claims 127 characters where two follow. Some
    // literals are split because a hex escape takes in every hex digit after it: "\x53a" would be
    // read as one escape.
    const struct {
        const char* what;
        std::string bytes;
    } hostile[] = {
        {"one level too deep", binaryChain(kMaxValueNesting + 2)},
        {"deep enough to overflow the stack", binaryChain(100000)},
        {"two references a level: 2^60 objects once copied out", binaryChain(61, 2)},
        {"an array holding itself", binaryList({binaryArray({0})})},
        {"a cycle through two arrays", binaryList({binaryArray({1}), binaryArray({0})})},
        {"a reference past the last object", binaryList({binaryArray({7})})},
        {"a count running past the end", binaryList({"\xAF\x13\x7f\xff\xff\xff\xff\xff\xff\xff"})},
        {"a top object past the last", binaryList({"\x10\x01"}, 3)},
        {"a key holding a NUL", binaryDictionaryWithKey(std::string("\x53"
                                                                    "a\0b",
                                                                    4))},
        {"a UTF-16 key holding a NUL", binaryDictionaryWithKey(std::string("\x62\0a\0\0", 5))},
        {"a key running past the objects", binaryDictionaryWithKey("\x5F\x10\x7F"
                                                                   "ab")},
    };
    // Each input is wrong in its structure alone, so the name in the message tells which check let
    // it through.
    for (const auto& [what, bytes] : hostile) {
        EXPECT_FALSE(PropertyList::parse(bytes).has_value()) << what;
    }
}

TEST_F(PropertyListTest, TextsKeepEveryByteThroughOurXml) {
    // XML 1.0 cannot hold a NUL or most control characters, and its readers turn a bare \r or \r\n
    // into \n. Such texts come back whole only if they are not written as plain character data.
    const std::vector<std::string> texts = {
        std::string("before\0after", 12),
        std::string(1, '\0'),
        std::string("tail\0", 5),
        "\xff\xfe not UTF-8 \xc3",
        "controls \x01\x08\x1f and \r\n line ends\r",
        "]]> &amp; <![CDATA[ x ]]>",
        std::string(1 << 20, 'x') + "\xe5\xae\xb6",
    };
    for (const auto& text : texts) {
        const OrderedJson value{{"text", text}, {"list", OrderedJson::array({text})}};
        const auto back = PropertyList::parse(PropertyList::toXml(value));
        // The messages print the text itself, because dump() throws on a string that is not UTF-8
        // and some of these are not.
        ASSERT_TRUE(back.has_value()) << text.substr(0, 40);
        EXPECT_EQ(back->at("text").get<std::string>(), text) << text.substr(0, 40);
        EXPECT_EQ(*back, value) << text.substr(0, 40);
    }
}

// Keys that a caller may build from outside text. Each must come back whole, in its place among the others,
// and never merge with another key.
std::vector<std::string> awkwardKeys() {
    // The list mixes keys with a NUL, an empty key, bytes outside UTF-8, a long key, keys that
    // look like markup, and names such as "$data" that carry a special meaning elsewhere in the
    // format.
    return {
        std::string("before\0after", 12),
        std::string(1, '\0'),
        std::string("a\0", 2),
        "",
        "\xff\xfe not UTF-8 \xc3",
        std::string(1 << 12, 'k') + "\xe5\xae\xb6",
        "controls \x01\x08\x1f and \r\n line ends\r",
        "<&>",
        "</key><string>injected</string><key>",
        "<dict>",
        "]]> &amp; <![CDATA[ x ]]>",
        "😀 家校",
        "$text",
        "$data",
        "$date",
        "CF$UID",
        "$entries",
    };
}

TEST_F(PropertyListTest, AwkwardKeysKeepEveryByteAndTheirPlace) {
    for (const auto& key : awkwardKeys()) {
        SCOPED_TRACE(testing::PrintToString(key.substr(0, 40)));
        // The key is tried first among others, alone, over different kinds of value, and nested
        // under itself. With the key "$entries", the array of a text and a 1 has the very shape of
        // the special form. Written plainly, it would come back as a dictionary with the key
        // "looks like a key".
        const std::vector<OrderedJson> values = {
            OrderedJson{{"first", 1}, {key, "value"}, {"a", OrderedJson::array({2})}},
            OrderedJson{{key, {{"$data", "AAEC"}}}},
            OrderedJson{{key, std::string("nul\0inside", 11)}},
            OrderedJson{{key, OrderedJson::object()}},
            OrderedJson{{key, OrderedJson::array({"looks like a key", 1})}},
            OrderedJson::array({OrderedJson{{key, OrderedJson{{key, key}}}}}),
        };
        for (const auto& value : values) {
            const std::string xml = PropertyList::toXml(value);
            // The replace handler lets dump() print keys that are not UTF-8 instead of throwing.
            ASSERT_FALSE(xml.empty()) << value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
            const auto back = PropertyList::parse(xml);
            ASSERT_TRUE(back.has_value()) << xml.substr(0, 400);
            EXPECT_EQ(*back, value) << xml.substr(0, 400);
            // For the value wrapped in an array, the keys compared are those of the object inside
            // it.
            EXPECT_EQ(keysInOrder(back->is_array() ? back->at(0) : *back),
                      keysInOrder(value.is_array() ? value.at(0) : value));
        }
        const auto file = home() / "keys.plist";
        const auto converted = home() / "keys.bplist";
        // All the values for one key go into a single file as an array, so plistutil runs once a
        // key.
        ASSERT_TRUE(PropertyList::writeFile(file, OrderedJson(values)));
        EXPECT_TRUE(convertWithPlistutil(file, converted, "bin")) << "plistutil reads what we write";
        std::filesystem::remove(converted);
    }
}

TEST_F(PropertyListTest, KeysThatACutAtTheirNulWouldMergeStayApart) {
    // Cut at the NUL, all three keys would become "a" and only one entry could remain.
    const OrderedJson value{{std::string("a\0b", 3), 1}, {"a", 2}, {std::string("a\0c", 3), 3}};
    const auto back = PropertyList::parse(PropertyList::toXml(value));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, value);
    EXPECT_EQ(keysInOrder(*back), keysInOrder(value));
}

TEST_F(PropertyListTest, ListsWithAnEntriesKeyNotShapedLikeOurFormReadAsOrdinaryDictionaries) {
    const auto list = [](const std::string& body) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    };
    // Each case breaks one condition of the special form: an even count, text in the key
    // positions, no key twice, an array as the value, and no other key beside it. Failing one, the
    // dictionary is kept as it stands and nothing is dropped or merged.
    const struct {
        const char* what;
        std::string xml;
        OrderedJson expected;
    } cases[] = {
        {"an odd count", list("<key>$entries</key><array><string>a</string></array>"),
         {{"$entries", OrderedJson::array({"a"})}}},
        {"a key that is no text", list("<key>$entries</key><array><integer>1</integer><true/></array>"),
         {{"$entries", OrderedJson::array({1, true})}}},
        {"a key twice",
         list("<key>$entries</key><array><string>a</string><integer>1</integer><string>a</string>"
              "<integer>2</integer></array>"),
         {{"$entries", OrderedJson::array({"a", 1, "a", 2})}}},
        {"no array", list("<key>$entries</key><string>x</string>"), {{"$entries", "x"}}},
        {"a second key", list("<key>$entries</key><array/><key>b</key><integer>1</integer>"),
         {{"$entries", OrderedJson::array()}, {"b", 1}}},
    };
    for (const auto& [what, xml, expected] : cases) {
        const auto read = PropertyList::parse(xml);
        ASSERT_TRUE(read.has_value()) << what;
        EXPECT_EQ(*read, expected) << what;
        // The writer has to keep such dictionaries apart from its own form as well, or a list that
        // was read and saved again would change.
        EXPECT_EQ(PropertyList::parse(PropertyList::toXml(*read)), expected) << what << ", written again";
    }
}

TEST_F(PropertyListTest, WritingReplacesTheFileAtomicallyWithTheAskedPermissions) {
    const auto file = home() / "Documents" / "record.plist";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(PropertyList::writeFile(file, OrderedJson{{"version", 1}}));
    ASSERT_TRUE(PropertyList::writeFile(file, OrderedJson{{"version", 2}}));
    EXPECT_EQ(PropertyList::readFile(file), (OrderedJson{{"version", 2}}));
    // Without a permissions argument the file is for its owner alone.
    EXPECT_EQ(std::filesystem::status(file).permissions(), PropertyList::kOwnerReadWrite);

    const auto shared = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                        std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    // The file already exists with narrower permissions, so this shows that the requested ones
    // apply on replacement too and are not inherited from the old file.
    ASSERT_TRUE(PropertyList::writeFile(file, OrderedJson{{"version", 3}}, shared));
    EXPECT_EQ(std::filesystem::status(file).permissions(), shared);

    std::vector<std::string> names;
    // Three writes have gone to this directory by now, so a temporary file left by one of them
    // would show up beside the record.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"record.plist"}) << "no temporary file is left behind";
}

}  // namespace
}  // namespace os
