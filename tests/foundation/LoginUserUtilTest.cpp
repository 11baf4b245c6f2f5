/*
 * Checks how login data is written, and how the getters read it back. Two property lists lie under
 * Documents: the record of the current user, and the saved login with its password and flags.
 * Further flags and chat values sit in the standard UserDefaults, some under keys that begin with
 * a user or chat id. A test usually writes the record first, because the getters look up the
 * current user through it. Both files must be readable and writable by their owner alone.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/AnswerEntity.h"
#include "foundation/DES3Util.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/SandboxFixture.h"

namespace lumesca {
namespace {

using nlohmann::json;

constexpr auto kOwnerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Returns the whole set of permission bits, so comparing with kOwnerOnly also fails on one extra
// bit for group or others.
std::filesystem::perms permissionsOf(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
}

// A login reply with a value of each JSON kind: number, text, list, object, null and boolean.
// userId and id differ, so a getter that reads the wrong one is noticed.
json teacherLogin() {
    return json::parse(R"({
        "userId": 1001, "id": "t-88", "userName": "王老师", "userType": "1", "token": "f00dface",
        "avatar": "http://files.test/a.png", "schools": [{"id": 3}], "profile": {"sex": "F"}, "remark": null,
        "active": true
    })");
}

class LoginUserUtilTest : public test::SandboxFixture {
  protected:
    static void store(const char* key, const json& value) {
        os::UserDefaults::standard()->setObject(key, value);
    }
};

// Absence has two forms here that callers must tell apart: some getters give nullopt, others a
// default such as "", 0, "0" for the role or "-1" for mdSign.
TEST_F(LoginUserUtilTest, BeforeAnyLoginEverythingIsAbsentAndAnEmptyRecordIsMade) {
    EXPECT_EQ(LoginUserUtil::userId(), "");
    EXPECT_EQ(LoginUserUtil::loginUserId(), 0);
    EXPECT_EQ(LoginUserUtil::userType(), "0");
    EXPECT_FALSE(LoginUserUtil::isTeacher());
    EXPECT_EQ(LoginUserUtil::accessToken(), std::nullopt);
    EXPECT_EQ(LoginUserUtil::nameOfCurrentLoginer(), std::nullopt);
    EXPECT_EQ(LoginUserUtil::imageOfUserWith(), "");
    EXPECT_EQ(LoginUserUtil::headUrl(), std::nullopt);
    EXPECT_EQ(LoginUserUtil::childrenId(), "");
    EXPECT_EQ(LoginUserUtil::loginIdToIm(), "");
    EXPECT_EQ(LoginUserUtil::mdSign(), "-1");
    EXPECT_EQ(LoginUserUtil::imToken(), "");
    EXPECT_EQ(LoginUserUtil::deviceToken(), "");

    EXPECT_FALSE(LoginUserUtil::isLogined());
    // Reading makes no file: only asking for the record's path does.
    const auto record = os::Sandbox::documents() / LoginUserUtil::kCurrentUserFile;
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_FALSE(std::filesystem::exists(os::Sandbox::documents() / LoginUserUtil::kSavedUserFile));
    // Asking for the path creates the empty record, so this has to follow the checks that no file
    // exists.
    EXPECT_EQ(LoginUserUtil::pathOfCurrentLoginer(), record);
    EXPECT_EQ(os::PropertyList::readFile(record), nlohmann::ordered_json::object());
    EXPECT_EQ(permissionsOf(record), kOwnerOnly);
}

TEST_F(LoginUserUtilTest, LoginDataIsStoredFlatWithNestedValuesAsJsonText) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(teacherLogin()));
    const auto record = LoginUserUtil::readDictionartFromPlist();
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["userId"], 1001);
    // Lists and objects are flattened to compact JSON text, while numbers and booleans keep their
    // type. A null entry is left out altogether.
    EXPECT_EQ((*record)["schools"], R"([{"id":3}])");
    EXPECT_EQ((*record)["profile"], R"({"sex":"F"})");
    EXPECT_EQ((*record)["active"], true);
    EXPECT_FALSE(record->contains("remark"));
    EXPECT_EQ(permissionsOf(LoginUserUtil::pathOfCurrentLoginer()), kOwnerOnly);

    // The stored id is a number; userId gives it as text and loginUserId as an integer.
    EXPECT_EQ(LoginUserUtil::userId(), "1001");
    EXPECT_EQ(LoginUserUtil::loginUserId(), 1001);
    EXPECT_EQ(LoginUserUtil::nameOfCurrentLoginer(), "王老师");
    EXPECT_EQ(LoginUserUtil::credit(), "王老师");
    EXPECT_EQ(LoginUserUtil::accessToken(), "f00dface");
    EXPECT_EQ(LoginUserUtil::headUrl(), "http://files.test/a.png");
    // For a teacher the chat id comes from the record's own id. A parent's comes from the standard
    // store, as a later test shows.
    EXPECT_EQ(LoginUserUtil::loginIdToIm(), "t-88");
}

TEST_F(LoginUserUtilTest, AReplyKeyHoldingANulDoesNotCostTheLogin) {
    json login = teacherLogin();
    // The length 7 covers the six letters and the NUL. Without it the string would end at the NUL,
    // and the entry would replace the ordinary "remark".
    login[std::string("remark\0", 7)] = "odd";
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(login));
    EXPECT_EQ(LoginUserUtil::userId(), "1001");
    const auto record = LoginUserUtil::readDictionartFromPlist();
    ASSERT_TRUE(record);
    // The key comes back with its NUL, still 7 characters long.
    EXPECT_EQ(record->value(std::string("remark\0", 7), ""), "odd");
}

TEST_F(LoginUserUtilTest, NothingToWriteIsRefused) {
    // A record is a set of keys and values, so null and a list are both turned down, even though
    // the list is valid JSON.
    EXPECT_FALSE(LoginUserUtil::writeDictionaryToPlist(json(nullptr)));
    EXPECT_FALSE(LoginUserUtil::writeDictionaryToPlist(json::array()));
}

TEST_F(LoginUserUtilTest, ANewLoginReplacesTheRecordAndEveryReadSeesIt) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(teacherLogin()));
    EXPECT_TRUE(LoginUserUtil::isTeacher());
    // The second login has no token, and the first one's must not shine through: the record is
    // replaced, not merged. The role also changes from text to a number.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(json{{"userId", "2002"}, {"userType", 3}}));
    EXPECT_EQ(LoginUserUtil::userId(), "2002");
    EXPECT_FALSE(LoginUserUtil::isTeacher());
    EXPECT_EQ(LoginUserUtil::accessToken(), std::nullopt);

    // A write by anyone else is seen by the next read too.
    os::PropertyList::writeFile(LoginUserUtil::pathOfCurrentLoginer(), json{{"userId", "3003"}});
    EXPECT_EQ(LoginUserUtil::userId(), "3003");
}

TEST_F(LoginUserUtilTest, RoleReadsTextAndNumbersAlike) {
    // The role may arrive as text or as a number, and both give the same text. A role that is no
    // number falls back to "0", which is not a teacher.
    const std::pair<json, std::string> cases[] = {
        {json("1"), "1"}, {json(1), "1"}, {json("3"), "3"}, {json(3), "3"}, {json("x"), "0"}};
    for (const auto& [role, text] : cases) {
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(json{{"userType", role}}));
        EXPECT_EQ(LoginUserUtil::userType(), text) << role.dump();
        EXPECT_EQ(LoginUserUtil::isTeacher(), text == "1") << role.dump();
    }
}

TEST_F(LoginUserUtilTest, UnreadableRecordReadsAsAbsent) {
    // Asking for the path makes a valid empty record, which this then overwrites. The temporary
    // stream closes at the end of the statement, so the text is on disk before the read.
    std::ofstream(LoginUserUtil::pathOfCurrentLoginer()) << "not a property list";
    EXPECT_EQ(LoginUserUtil::readDictionartFromPlist(), std::nullopt);
    EXPECT_EQ(LoginUserUtil::userId(), "");
}

TEST_F(LoginUserUtilTest, FirstChildComesFromTheStudentDataText) {
    // The first case passes a real list, which writing turns into JSON text; the others are text
    // already. So one way of reading serves both, and the numeric id 501 comes out as "501". An
    // empty list, broken text or a child without an id gives "".
    const std::pair<json, std::string> cases[] = {
        {json::parse(R"([{"id": 501, "name": "小明"}, {"id": 502}])"), "501"},  // stored as JSON text
        {json(R"([{"id": "c-7"}])"), "c-7"},
        {json("[]"), ""},
        {json("not json"), ""},
        {json(R"([{"name": "no id"}])"), ""},
    };
    for (const auto& [studentData, expected] : cases) {
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(json{{"studentData", studentData}}));
        EXPECT_EQ(LoginUserUtil::childrenId(), expected) << studentData.dump();
    }
}

TEST_F(LoginUserUtilTest, ChatLoginValuesForParentsComeFromTheStandardStore) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        json{{"userId", "2002"}, {"userType", "3"}, {"id", "ignored"}}));
    // The values form a chain: this key gives the chat id "p-2002", and that id starts the two
    // keys below. The record's own id is not used for this role.
    store("KEY_LOGINID_IMTOKEN", "p-2002");
    store("p-2002+IM_TOKEN", "im-token");
    store("p-2002+KEY_IM_MDSIGN", "sign");
    EXPECT_EQ(LoginUserUtil::loginIdToIm(), "p-2002");
    EXPECT_EQ(LoginUserUtil::imToken(), "im-token");
    EXPECT_EQ(LoginUserUtil::mdSign(), "sign");
}

TEST_F(LoginUserUtilTest, StandardFlags) {
    EXPECT_FALSE(LoginUserUtil::isVisitor());
    LoginUserUtil::setIsVisitor(true);
    // The flag must still be there after resetAll, so setIsVisitor has to put it where the reset
    // does not reach. It is stored as the text "1", not as a boolean.
    os::UserDefaults::resetAll();
    EXPECT_TRUE(LoginUserUtil::isVisitor());
    EXPECT_EQ(os::UserDefaults::standard()->object("isVisitor"), json("1"));

    // Number and text both count as registered, but the value has to be 1: "2" below does not.
    for (const json& registered : {json(1), json("1")}) {
        store("KEY_ORGIN", registered);
        EXPECT_TRUE(LoginUserUtil::isRegister()) << registered.dump();
    }
    store("KEY_ORGIN", "2");
    EXPECT_FALSE(LoginUserUtil::isRegister());

    store("IS_TELMORA", "1");
    store("KEY_STATE_SOUND_TIP", "0");
    store("KEY_FRIEND_REQ", "3");
    store("account", "13800000000");
    EXPECT_TRUE(LoginUserUtil::isTelmora());
    EXPECT_FALSE(LoginUserUtil::isNeedSound());
    // Nothing was stored for this one, so a missing switch reads as off, like the stored "0"
    // above.
    EXPECT_FALSE(LoginUserUtil::isNeedShake());
    EXPECT_EQ(LoginUserUtil::numOfNewFriendReq(), 3);
    EXPECT_EQ(LoginUserUtil::accountOfCurrentLoginer(), "13800000000");
    EXPECT_EQ(LoginUserUtil::pwdOfCurrentLoginer(), std::nullopt);
    EXPECT_EQ(LoginUserUtil::IMEI(), "");
}

TEST_F(LoginUserUtilTest, LatticeTipIsPerUser) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(json{{"userId", "1001"}}));
    // The tip shows until it is cancelled, so a missing key means yes. Cancelling stores "1" under
    // a key that starts with the user id, which is why user 1002 still sees it. A stored "0" does
    // not hide it either.
    EXPECT_TRUE(LoginUserUtil::isShowLatticeTip());
    LoginUserUtil::CancelLatticeTip();
    EXPECT_FALSE(LoginUserUtil::isShowLatticeTip());
    EXPECT_EQ(os::UserDefaults::standard()->object("1001+KEY_LATTICE_TIP"), json("1"));

    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(json{{"userId", "1002"}}));
    EXPECT_TRUE(LoginUserUtil::isShowLatticeTip());
    store("1002+KEY_LATTICE_TIP", "0");
    EXPECT_TRUE(LoginUserUtil::isShowLatticeTip());
}

TEST_F(LoginUserUtilTest, ExtendCarriesTheRecordsToken) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(teacherLogin()));
    // The decrypted text starts with the token and a comma. With no token in the record the comma
    // still stands first, so the parts after it keep their place.
    EXPECT_TRUE(DES3Util::decryptTimeError(LoginUserUtil::extend())->starts_with("f00dface,"));
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(json{{"userId", 1}}));
    EXPECT_TRUE(DES3Util::decryptTimeError(LoginUserUtil::extend())->starts_with(","));
}

TEST_F(LoginUserUtilTest, SavedLoginIsWrittenOwnerOnlyAndNeverLogsThePassword) {
    // Capturing starts before the save, so whatever saving logs is searched for the password.
    test::LogCapture log;
    const json saved = {
        {"userName", "13800000000"}, {"passWord", "s3cret-pass"}, {"autoLogin", "1"}, {"isLogined", "1"},
        {"userType", "1"},           {"isSkolva", "0"},           {"orgin", 2}};
    EXPECT_TRUE(LoginUserUtil::saveUserToAutoPlist(saved));
    EXPECT_TRUE(log.contains("自动登陆写入成功")) << log.text();
    EXPECT_FALSE(log.contains("s3cret-pass")) << log.text();
    EXPECT_EQ(permissionsOf(LoginUserUtil::getPathOfSaveUserPlist()), kOwnerOnly);
    EXPECT_TRUE(LoginUserUtil::isLogined());
    // orgin went in as the number 2 and is read as text.
    EXPECT_EQ(LoginUserUtil::orgin(), "2");

    // Logging out rewrites the saved login rather than deleting it. The name, userType and
    // isSkolva stay, the password becomes empty, both flags turn to "0" and orgin is dropped,
    // which is why it reads as "" below.
    LoginUserUtil::setLoginerDicWhenLogout();
    EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist(), json({{"userName", "13800000000"},
                                                                      {"passWord", ""},
                                                                      {"autoLogin", "0"},
                                                                      {"isLogined", "0"},
                                                                      {"userType", "1"},
                                                                      {"isSkolva", "0"}}));
    EXPECT_FALSE(LoginUserUtil::isLogined());
    EXPECT_EQ(LoginUserUtil::orgin(), "");
}

TEST_F(LoginUserUtilTest, PerUserBooleansFollowTheLoggedInUser) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(json{{"userId", "1001"}}));
    // The value goes into a defaults suite named after the user id. The same key is therefore
    // unset for 1002, and the value of 1001 survives the change of user.
    LoginUserUtil::setBool_forKey(true, "kHomeworkMark");
    EXPECT_TRUE(LoginUserUtil::boolForKey("kHomeworkMark"));
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(json{{"userId", "1002"}}));
    EXPECT_FALSE(LoginUserUtil::boolForKey("kHomeworkMark"));
    EXPECT_EQ(os::UserDefaults::suite("1001")->object("kHomeworkMark"), json(true));
}

TEST_F(LoginUserUtilTest, HelpersForLoginData) {
    // Null becomes empty text and other values pass unchanged.
    EXPECT_EQ(LoginUserUtil::checkValueValid(json::parse(R"({"a": null, "b": 1})")),
              json::parse(R"({"a": "", "b": 1})"));
    EXPECT_EQ(LoginUserUtil::parseJSONStringToNSDictionaryMethod(R"({"a": [1]})"),
              json::parse(R"({"a": [1]})"));
    // Broken text gives nullopt, which a caller can tell from an empty object.
    EXPECT_EQ(LoginUserUtil::parseJSONStringToNSDictionaryMethod("{broken"), std::nullopt);
}

TEST_F(LoginUserUtilTest, AnAnswersAvatarIsTheLoggedInUsers) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(teacherLogin()));
    AnswerEntity answer;
    // The reply names user 77 and carries no avatar. The entity takes the avatar from the login
    // record, so the record must be written before this call. The numeric id turns into text,
    // while the images stay a list.
    answer.setEntityWithDict(
        json::parse(R"({"answer_usrid": 77, "answer_content": "是的", "answer_imgs": ["x.png"]})"));
    EXPECT_EQ(answer.answer_usrid, "77");
    EXPECT_EQ(answer.answer_usraavatar, "http://files.test/a.png");
    EXPECT_EQ(answer.answer_content, "是的");
    EXPECT_EQ(answer.answer_imgs, json::array({"x.png"}));
}

}  // namespace
}  // namespace lumesca
