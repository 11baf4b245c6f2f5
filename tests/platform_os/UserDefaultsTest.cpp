/*
 * Checks a key-value store kept as property list files in the sandbox's preferences folder, one
 * file per store name. standard and suite hand out one shared store per name, setObject brings a
 * changed value to the file, and object and the typed getters read values back. resetAll plays the
 * part of a restart: it drops what is held in memory, so the next access has to load the files.
 * Some tests therefore compare values before and after it, while others look straight at the files
 * for their content, permissions or inode.
 */
#include "platform/os/UserDefaults.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/Bundle.h"
#include "platform/os/Files.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"
#include "platform_os/PlistutilTool.h"
#include "support/SandboxFixture.h"

namespace os {
namespace {

using nlohmann::json;

// Walks subfolders as well, so a file written to an unexpected place below the folder is found;
// directories are not counted. The iterator throws if the folder does not exist.
std::vector<std::filesystem::path> regularFilesUnder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    return files;
}

class UserDefaultsTest : public lumesca::test::SandboxFixture {
  protected:
    // The standard store's file is named after the bundle identifier. The path is worked out on
    // each call, so it follows the current sandbox.
    std::filesystem::path standardFile() const {
        return Sandbox::preferences() / (Bundle::main().identifier() + ".plist");
    }
};

TEST_F(UserDefaultsTest, ValuesSurviveARestartWithTheirTypes) {
    // nlohmann reads a brace list as an object only if each element is a pair that starts with a
    // string. So studentData is an object, while recent is an array whose order must survive.
    const json values = {
        {"usertoken", "tok-123"},
        {"login_tag", 1},
        {"ratio", 0.75},
        {"kHomeworkMark", true},
        {"studentData", {{"id", "9"}, {"names", {"甲", "乙"}}}},
        {"recent", {3, 1, 2}},
    };
    for (const auto& [key, value] : values.items()) {
        EXPECT_TRUE(UserDefaults::standard()->setObject(key, value));
        EXPECT_TRUE(UserDefaults::suite("10086")->setObject(key, value));
    }

    // Without this the reads below could be answered from memory and would prove nothing about the
    // files.
    UserDefaults::resetAll();

    for (const auto& [key, value] : values.items()) {
        EXPECT_EQ(UserDefaults::standard()->object(key), value) << key;
        EXPECT_EQ(UserDefaults::suite("10086")->object(key), value) << key;
    }
    // Equality is not enough here: nlohmann treats 1 and 1.0 as equal, so an integer that came
    // back as a real would pass the loop above.
    EXPECT_TRUE(UserDefaults::standard()->object("login_tag")->is_number_integer());
    EXPECT_TRUE(UserDefaults::standard()->object("kHomeworkMark")->is_boolean());
}

TEST_F(UserDefaultsTest, SuitesAndTheStandardStoreAreKeptApart) {
    UserDefaults::suite("1001")->setObject("kHomeworkMark", true);
    UserDefaults::suite("1002")->setObject("kHomeworkMark", false);

    // The first pass reads the live stores, the second what they left on disk.
    for (int restart = 0; restart < 2; ++restart) {
        EXPECT_EQ(UserDefaults::suite("1001")->object("kHomeworkMark"), json(true));
        EXPECT_EQ(UserDefaults::suite("1002")->object("kHomeworkMark"), json(false));
        EXPECT_EQ(UserDefaults::suite("1003")->object("kHomeworkMark"), std::nullopt);
        EXPECT_EQ(UserDefaults::standard()->object("kHomeworkMark"), std::nullopt);
        UserDefaults::resetAll();
    }
    EXPECT_TRUE(std::filesystem::exists(Sandbox::preferences() / "1001.plist"));
    EXPECT_TRUE(std::filesystem::exists(Sandbox::preferences() / "1002.plist"));
}

TEST_F(UserDefaultsTest, EveryCallForOneNameSharesOneStore) {
    const auto first = UserDefaults::suite("7");
    const auto second = UserDefaults::suite("7");
    EXPECT_EQ(first, second);
    first->setObject("k", "v");
    EXPECT_EQ(second->stringForKey("k"), "v");
    EXPECT_EQ(UserDefaults::standard(), UserDefaults::standard());
}

// A suite's file is its name plus .plist, so this name leads to the standard store's own file. Two
// separate stores over one file could overwrite each other's values.
TEST_F(UserDefaultsTest, ASuiteNamedLikeTheBundleIsTheStandardStore) {
    EXPECT_EQ(UserDefaults::suite(Bundle::main().identifier()), UserDefaults::standard());
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerForAbsentKeysAndAreNeverPersisted) {
    auto defaults = UserDefaults::standard();
    // Registered values form a second layer that is asked only when the key has no stored value.
    // The layer belongs to this store alone, never reaches the file and is gone after resetAll.
    defaults->registerDefaults({{"UserAgent", "Mozilla/5.0 Tarnwell/v4.2.0"}, {"KEY_STATE_SOUND_TIP", "1"}});
    defaults->setObject("KEY_STATE_SOUND_TIP", "0");

    EXPECT_EQ(defaults->stringForKey("UserAgent"), "Mozilla/5.0 Tarnwell/v4.2.0");
    EXPECT_EQ(defaults->stringForKey("KEY_STATE_SOUND_TIP"), "0") << "a stored value wins";
    defaults->removeObjectForKey("KEY_STATE_SOUND_TIP");
    EXPECT_EQ(defaults->stringForKey("KEY_STATE_SOUND_TIP"), "1") << "the registered value shows again";
    EXPECT_EQ(UserDefaults::suite("42")->object("UserAgent"), std::nullopt);

    // Read straight from disk, since the getters would also answer from the registered layer. The
    // file exists because a value was stored above.
    const auto onDisk = PropertyList::readFile(standardFile());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_FALSE(onDisk->contains("UserAgent"));

    UserDefaults::resetAll();
    EXPECT_EQ(UserDefaults::standard()->object("UserAgent"), std::nullopt);
}

TEST_F(UserDefaultsTest, TypedGettersConvertLikeThePhoneAndKeepKindsApart) {
    // One row holds a stored value and what each typed getter must make of it. No text means that
    // the kind, an object or an array, has no text form.
    struct Case {
        json stored;
        std::optional<std::string> text;
        std::int64_t integer;
        double real;
        bool truth;
    };
    // Text is read as a number from its front for as long as it fits: 12abc gives 12, and 12.7
    // gives 12 as an integer. Integers drop the fraction towards zero and stop at INT64_MAX. Truth
    // is judged apart from the integer: -0.5 gives integer 0 but is true, and YES is true though
    // its number is 0.
    const Case cases[] = {
        {"hello", "hello", 0, 0.0, false},
        {"12abc", "12abc", 12, 12.0, true},
        {"  -34", "  -34", -34, -34.0, true},
        {"12.7", "12.7", 12, 12.7, true},
        {"YES", "YES", 0, 0.0, true},
        {"true", "true", 0, 0.0, true},
        {"no", "no", 0, 0.0, false},
        {"0", "0", 0, 0.0, false},
        {"007", "007", 7, 7.0, true},
        {"", "", 0, 0.0, false},
        {"99999999999999999999", "99999999999999999999", INT64_MAX, 1e20, true},
        {12, "12", 12, 12.0, true},
        {-5, "-5", -5, -5.0, true},
        {0, "0", 0, 0.0, false},
        {12.7, "12.7", 12, 12.7, true},
        {-0.5, "-0.5", 0, -0.5, true},
        {3.0, "3", 3, 3.0, true},
        {true, "1", 1, 1.0, true},
        {false, "0", 0, 0.0, false},
        {json::object({{"a", 1}}), std::nullopt, 0, 0.0, false},
        {json::array({1}), std::nullopt, 0, 0.0, false},
    };
    auto defaults = UserDefaults::suite("conversions");
    for (const auto& each : cases) {
        // All rows reuse one key. A refused write would leave the previous row's value in place
        // and make the checks below misleading, so the test stops here.
        ASSERT_TRUE(defaults->setObject("value", each.stored));
        const std::string label = each.stored.dump();
        EXPECT_EQ(defaults->stringForKey("value"), each.text) << label;
        EXPECT_EQ(defaults->integerForKey("value"), each.integer) << label;
        EXPECT_DOUBLE_EQ(defaults->doubleForKey("value"), each.real) << label;
        EXPECT_EQ(defaults->boolForKey("value"), each.truth) << label;
        EXPECT_EQ(defaults->dictionaryForKey("value").has_value(), each.stored.is_object()) << label;
        EXPECT_EQ(defaults->arrayForKey("value").has_value(), each.stored.is_array()) << label;
    }
    // An absent key has no text and no dictionary, but its number is 0 and its truth false, so
    // those two getters cannot tell it from a stored 0.
    EXPECT_EQ(defaults->stringForKey("absent"), std::nullopt);
    EXPECT_EQ(defaults->integerForKey("absent"), 0);
    EXPECT_FALSE(defaults->boolForKey("absent"));
    EXPECT_EQ(defaults->dictionaryForKey("absent"), std::nullopt);
}

TEST_F(UserDefaultsTest, NullRemovesAndValuesWithoutAFileFormAreRefused) {
    auto defaults = UserDefaults::standard();
    defaults->setObject("cityname", "Corvath");
    // A property list has no null, so a null at the top level means removal and counts as success.
    EXPECT_TRUE(defaults->setObject("cityname", nullptr));
    EXPECT_EQ(defaults->object("cityname"), std::nullopt);

    defaults->setObject("record", {{"kept", 1}});
    // A null deeper inside has no such meaning. The whole value is refused, not stored without the
    // broken part, and the earlier record stays.
    EXPECT_FALSE(defaults->setObject("record", {{"kept", 1}, {"broken", nullptr}}));
    EXPECT_EQ(defaults->object("record"), (json{{"kept", 1}})) << "a refused value changes nothing";

    EXPECT_TRUE(defaults->setObject("after", 2)) << "later writes still reach the file";
    EXPECT_TRUE(defaults->synchronize());
    UserDefaults::resetAll();
    EXPECT_EQ(UserDefaults::standard()->object("after"), json(2));
    EXPECT_EQ(UserDefaults::standard()->object("cityname"), std::nullopt);
}

// Keys and payloads made from outside text (a push, a server reply) may hold any bytes: storing one must
// neither be refused nor leave the file unwritable for every later change.
TEST_F(UserDefaultsTest, KeysFromOutsideTextAreKeptWholeAndLaterWritesStillReachTheFile) {
    // The length is given because the text would otherwise end at the NUL: 9 bytes in full, but
    // only the 6 of draft_ when cut.
    const std::string keyWithNul("draft_\0_9", 9);
    // Names that start with a dollar sign are plain data here and must come back unchanged, as
    // must the NUL inside the second key.
    const json payload = {{"type", "1"}, {std::string("ti\0tle", 6), "通知"}, {"$text", {{"$data", "AAEC"}}}};
    auto defaults = UserDefaults::standard();
    EXPECT_TRUE(defaults->setObject(keyWithNul, "kept"));
    EXPECT_TRUE(defaults->setObject("NewHuodong", payload));
    EXPECT_TRUE(defaults->setObject("after", 2));
    EXPECT_TRUE(defaults->synchronize()) << "the file holds every value";

    UserDefaults::resetAll();
    EXPECT_EQ(UserDefaults::standard()->object(keyWithNul), json("kept"));
    EXPECT_EQ(UserDefaults::standard()->object("draft_"), std::nullopt) << "not merged with a cut key";
    EXPECT_EQ(UserDefaults::standard()->object("NewHuodong"), payload);
    EXPECT_EQ(UserDefaults::standard()->object("after"), json(2));
}

TEST_F(UserDefaultsTest, TheWrittenFileIsPrivateAndReadByPlistutil) {
    UserDefaults::standard()->setObject("usertoken", "tok-123");
    UserDefaults::suite("10086")->setObject("kHomeworkMark", true);

    // The standard store and a suite go through the same checks, so both kinds of file are
    // covered.
    for (const auto& file : {standardFile(), Sandbox::preferences() / "10086.plist"}) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(std::filesystem::status(file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // The tool's binary copy and the original must parse to the same content, which shows that
        // an independent reader understands the file.
        const auto converted = home() / "converted.bplist";
        ASSERT_TRUE(lumesca::test::convertWithPlistutil(file, converted, "bin")) << file;
        EXPECT_EQ(PropertyList::readFile(converted), PropertyList::readFile(file));
        // Removed so that the second round cannot pass on the copy made in the first.
        std::filesystem::remove(converted);
    }
    EXPECT_EQ(PropertyList::readFile(standardFile()), (nlohmann::ordered_json{{"usertoken", "tok-123"}}));
}

TEST_F(UserDefaultsTest, UnsafeSuiteNamesStayInMemoryAndWriteNoFile) {
    // The names cover path separators, leading and double dots, an empty name, spaces, letters
    // outside ASCII, and a length of 300, which is more than the 255 bytes that common file
    // systems allow for a file name.
    const std::string unsafeNames[] = {
        "../evil",          "../../../../tmp/evil", "a/b", "/etc/evil", "", ".hidden", "..", "x..y", "名字",
        "name with spaces", std::string(300, 'a'),
    };
    for (const auto& name : unsafeNames) {
        EXPECT_FALSE(UserDefaults::isSafeSuiteName(name)) << name;
        auto store = UserDefaults::suite(name);
        EXPECT_FALSE(store->file().has_value()) << name;
        EXPECT_TRUE(store->setObject("secret", "value")) << name;
        // Fetched by name again, not through the pointer at hand, to show that a store without a
        // file is still shared.
        EXPECT_EQ(UserDefaults::suite(name)->stringForKey("secret"), "value") << "still one store per name";
        EXPECT_FALSE(store->synchronize()) << "a store that cannot be saved does not claim it was";
    }
    EXPECT_TRUE(regularFilesUnder(home()).empty());
    // The names that climb out of the home or start at the root would not show up in the search
    // above, so a likely target outside it is checked too.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "evil.plist"));

    // With no file behind them these values are lost here, unlike those of a store with an
    // accepted name.
    UserDefaults::resetAll();
    EXPECT_EQ(UserDefaults::suite("../evil")->object("secret"), std::nullopt);

    for (const std::string safe : {"10086", "group.com.telmora.lumesca", "user_1-2"}) {
        EXPECT_TRUE(UserDefaults::isSafeSuiteName(safe)) << safe;
    }
}

TEST_F(UserDefaultsTest, AnUnreadableFileStartsEmptyAndIsReplacedOnTheNextWrite) {
    // The broken text is put in place before the store is first asked for, so the store meets it
    // when it loads.
    ASSERT_TRUE(writeFileAtomically(standardFile(), "<plist><dict><key>cut off"));
    auto defaults = UserDefaults::standard();
    EXPECT_EQ(defaults->object("cut off"), std::nullopt);
    defaults->setObject("usertoken", "fresh");
    UserDefaults::resetAll();
    EXPECT_EQ(UserDefaults::standard()->stringForKey("usertoken"), "fresh");
}

// Every write replaces the file by a rename, so a rewrite shows as a new inode. The cases run in order, each
// after the ones above it.
TEST_F(UserDefaultsTest, OnlyAValueTheFileDoesNotHoldYetIsWritten) {
    // Yields 0 while there is no file, so the very first write also counts as a change of inode.
    const auto inodeOfFile = [this] {
        struct stat info {};
        return ::stat(standardFile().c_str(), &info) == 0 ? info.st_ino : 0;
    };
    struct Case {
        const char* key;
        json value;
        bool rewritten;
    };
    // A change from 1 to 1.0 must be written, also inside an array, although nlohmann's == calls
    // the two equal. Comparing with == alone would skip those writes and keep the old number type.
    const Case cases[] = {
        {"EDU_SERVER_TYPE", 1, true},      {"EDU_SERVER_TYPE", 1, false},
        {"EDU_SERVER_TYPE", 1.0, true},    {"EDU_SERVER_TYPE", 1.0, false},
        {"recent", {1, "a"}, true},        {"recent", {1, "a"}, false},
        {"recent", {1.0, "a"}, true},      {"recent", {1, "b"}, true},
    };
    auto defaults = UserDefaults::standard();
    for (const auto& [key, value, rewritten] : cases) {
        const auto before = inodeOfFile();
        ASSERT_TRUE(defaults->setObject(key, value));
        EXPECT_EQ(inodeOfFile() != before, rewritten) << key << " = " << value.dump();
    }
    UserDefaults::resetAll();
    EXPECT_TRUE(UserDefaults::standard()->object("EDU_SERVER_TYPE")->is_number_float());
    EXPECT_EQ(UserDefaults::standard()->object("recent"), json({1, "b"}));
}

TEST_F(UserDefaultsTest, WritesFromSeveralThreadsAreAllKept) {
    constexpr int kThreads = 4;
    constexpr int kKeysPerThread = 25;
    {
        // The threads join when the vector goes out of scope, so all writes have finished before
        // resetAll and the read of the file.
        std::vector<std::jthread> writers;
        for (int thread = 0; thread < kThreads; ++thread) {
            writers.emplace_back([thread] {
                for (int index = 0; index < kKeysPerThread; ++index) {
                    // Each write fetches the store by name again, so the lookup is used from
                    // several threads at once as well as the write. The thread number in the key
                    // keeps the 4 * 25 = 100 keys distinct, and a lost update would show as a
                    // smaller count.
                    UserDefaults::suite("shared")->setObject(
                        std::to_string(thread) + "-" + std::to_string(index), index);
                }
            });
        }
    }
    UserDefaults::resetAll();
    const auto onDisk = PropertyList::readFile(Sandbox::preferences() / "shared.plist");
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->size(), static_cast<std::size_t>(kThreads * kKeysPerThread));
    EXPECT_EQ(UserDefaults::suite("shared")->integerForKey("3-24"), 24);
}

}  // namespace
}  // namespace os
