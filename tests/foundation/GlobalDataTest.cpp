/*
 * Checks where GlobalData keeps session values: in the standard defaults on disk, in a separate
 * store per user, or in a dictionary that lives only in memory. Tests write through one call and
 * read back through another, and os::UserDefaults::resetAll() plays the restart between the two.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/GlobalData.h"
#include "platform/os/PropertyList.h"
#include "platform/os/UserDefaults.h"
#include "support/SandboxFixture.h"

namespace lumesca {
namespace {

using nlohmann::json;

class GlobalDataTest : public test::SandboxFixture {
  protected:
    // The instance outlives each test, so its dictionary is emptied here; the entry count checked
    // further down relies on that.
    void TearDown() override { GlobalData::getInstance().setGlobalDictionary(json::object()); }
};

TEST_F(GlobalDataTest, SessionValuesSurviveARestartInAnOwnerOnlyFile) {
    EXPECT_EQ(GlobalData::getDisk("usertoken"), "");
    GlobalData::saveToDisk_forKey("a1b2c3", "usertoken");
    GlobalData::getInstance().setUserID("1001");
    // From here on the values have to come back from the file, not from what the setters left in
    // memory.
    os::UserDefaults::resetAll();

    EXPECT_EQ(GlobalData::getDisk("usertoken"), "a1b2c3");
    // The access token has no key of its own: it is the value saved under "usertoken".
    EXPECT_EQ(GlobalData::getInstance().getAccessToken(), "a1b2c3");
    EXPECT_EQ(GlobalData::getInstance().getUserID(), "1001");

    const auto file = os::UserDefaults::standard()->file();
    ASSERT_TRUE(file);
    // The mask leaves only the permission bits, which must be exactly read and write for the
    // owner, 0600.
    EXPECT_EQ(std::filesystem::status(*file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto stored = os::PropertyList::readFile(*file);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["usertoken"], "a1b2c3");
}

TEST_F(GlobalDataTest, DiskValuesReadAsText) {
    GlobalData::saveToDisk_forKey(42, "count");
    // The number 42 comes back as text, and a removed key reads as empty, just like one never
    // stored.
    EXPECT_EQ(GlobalData::getDisk("count"), "42");
    GlobalData::removeDiskDict("count");
    EXPECT_EQ(GlobalData::getDisk("count"), "");
}

TEST_F(GlobalDataTest, LoginFlag) {
    // The flag may be stored as a number or as text, and an absent key counts as logged out.
    const std::pair<std::optional<json>, bool> cases[] = {
        {std::nullopt, false}, {json(0), false}, {json("0"), false}, {json(1), true}, {json("1"), true}};
    for (const auto& [stored, expected] : cases) {
        if (stored) {
            os::UserDefaults::standard()->setObject("login_tag", *stored);
        } else {
            os::UserDefaults::standard()->removeObjectForKey("login_tag");
        }
        // This call reads the store and refreshes the remembered flag, so it has to come before
        // isHasLogin(), which returns only what is remembered.
        EXPECT_EQ(GlobalData::getInstance().getHasLogin(), expected) << (stored ? stored->dump() : "absent");
        EXPECT_EQ(GlobalData::getInstance().isHasLogin(), expected);
    }
}

TEST_F(GlobalDataTest, RememberedLoginFlagChangesOnlyWhenReadAgain) {
    auto& session = GlobalData::getInstance();
    session.setIsHasLogin(false);
    ASSERT_FALSE(session.getHasLogin());
    // Writes 1 to the store but leaves the remembered flag alone, so isHasLogin() stays false
    // until getHasLogin() reads again.
    session.setIsHasLogin(true);
    EXPECT_FALSE(session.isHasLogin());
    EXPECT_EQ(os::UserDefaults::standard()->object("login_tag"), json(1));
    EXPECT_TRUE(session.getHasLogin());
    EXPECT_TRUE(session.isHasLogin());
}

TEST_F(GlobalDataTest, ParametersLiveInMemoryAndNoValueRemovesThem) {
    auto& session = GlobalData::getInstance();
    session.setParameter_forKey(json("token-1"), "usertoken");
    session.setParameter_forKey(json{{"userId", 1001}}, "educationuserinfo");
    EXPECT_EQ(session.parameterForKey("usertoken"), json("token-1"));
    EXPECT_EQ(session.globalDictionary().size(), 2u);

    // Passing no value removes this one key and leaves the other entry in place.
    session.setParameter_forKey(std::nullopt, "usertoken");
    EXPECT_EQ(session.parameterForKey("usertoken"), std::nullopt);
    EXPECT_EQ(session.parameterForKey("educationuserinfo"), json({{"userId", 1001}}));
}

TEST_F(GlobalDataTest, PerUserStoresAreKeptApart) {
    GlobalData::setObject_forKey_withUser("on", "kHomeworkMark", "1001");
    EXPECT_EQ(GlobalData::objectForKey_withUser("kHomeworkMark", "1001"), json("on"));
    EXPECT_EQ(GlobalData::objectForKey_withUser("kHomeworkMark", "1002"), std::nullopt);
    // A per-user value must not leak into the shared store, where every user would see it.
    EXPECT_EQ(os::UserDefaults::standard()->object("kHomeworkMark"), std::nullopt);

    os::UserDefaults::resetAll();
    EXPECT_EQ(GlobalData::userDefaults("1001")->object("kHomeworkMark"), json("on"));
}

TEST_F(GlobalDataTest, DictionaryKeysAreTheirTextForm) {
    // The key comes first here, while saveToDisk_forKey takes the value first. Saved under the
    // text "42", the dictionary is found again by the number 42.
    GlobalData::saveToDisk_andDictionary("42", json{{"a", 1}});
    EXPECT_EQ(GlobalData::getDiskDictionary(42), json({{"a", 1}}));
    EXPECT_EQ(GlobalData::getDiskDictionary("43"), std::nullopt);
}

}  // namespace
}  // namespace lumesca
