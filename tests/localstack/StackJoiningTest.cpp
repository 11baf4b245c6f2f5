#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StackFixture.h"
#include "api/ReplyStatus.h"

namespace lumesca::test {
namespace {

// What someone who is not in a class yet is answered: the class a typed code names, the codes the members
// hand on, and the carrier question asked right after registering, before any session.
class StackJoiningTest : public StackFixture {
  protected:
    using Send = std::function<void(Outcome&)>;

    nlohmann::json replyOf(const Send& send) {
        Outcome outcome;
        send(outcome);
        EXPECT_TRUE(waitFor(outcome));
        EXPECT_TRUE(outcome.reply) << (outcome.error ? outcome.error->message : "no reply");
        return outcome.reply.value_or(nlohmann::json());
    }

    nlohmann::json verifyClassCode(const std::string& code) {
        return replyOf([&code](Outcome& o) {
            client().verifyClassCode_successedBlock_failedBlock(code, o.success(), o.failure());
        });
    }

    // As after registering: no session of the stack's is stored.
    static void forgetSession() {
        GlobalData::getInstance().setAccessToken("");
        GlobalData::saveToDisk_forKey("", GlobalData::kTokenKey);
    }
};

// A code that names a class gives its name and grade where the joining screen reads them; any other code is
// refused, which is what makes the screen show its red error line.
TEST_F(StackJoiningTest, OnlyAClassesOwnCodeIsAcceptedAndTheReplyNamesTheClass) {
    forgetSession();
    struct Case {
        std::string what;
        std::string code;
        std::optional<std::string> className;  // nothing: refused
        std::string grade;
    };
    const std::vector<Case> cases{
        {"the first class's code", "310031", "一年级1班", "1"},
        {"the second class's code", "320032", "二年级2班", "2"},
        {"digits that name no class", "123456", std::nullopt, ""},
        {"a code of no class the school has", "990099", std::nullopt, ""},
        {"the class id alone", "31", std::nullopt, ""},
        {"a code typed with a space", "310031 ", std::nullopt, ""},
        {"nothing", "", std::nullopt, ""},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const nlohmann::json reply = verifyClassCode(one.code);
        EXPECT_EQ(isReplySuccess(reply), one.className.has_value()) << reply.dump();
        if (one.className) {
            EXPECT_EQ(reply.value("clazz", ""), *one.className) << reply.dump();
            EXPECT_EQ(reply.value("grade", ""), one.grade) << reply.dump();
        }
    }
}

// The invitation page shows and sends each class's "newclassid" as its code: every class of the contacts
// carries one, and it is a code the joining screen accepts for that very class.
TEST_F(StackJoiningTest, TheContactsGiveEachClassTheCodeThatJoinsIt) {
    const nlohmann::json contacts =
        replyOf([](Outcome& o) { client().getCVContacts_failedBolck(o.success(), o.failure()); });
    ASSERT_TRUE(contacts.contains("list")) << contacts.dump();
    ASSERT_FALSE(contacts.at("list").empty());
    for (const auto& schoolClass : contacts.at("list")) {
        SCOPED_TRACE(schoolClass.dump());
        const std::string code = schoolClass.value("newclassid", "");
        ASSERT_FALSE(code.empty());
        const nlohmann::json joined = verifyClassCode(code);
        EXPECT_TRUE(isReplySuccess(joined)) << joined.dump();
        EXPECT_EQ(joined.value("clazz", ""), schoolClass.value("name", ""));
    }
}

// Registering leaves no session; the carrier question that follows must still be answered, as one the
// opening screens follow, and so must the same question from someone logged in. A number another carrier
// gave out is another network's, which the client answers with the SMS ordering tip.
TEST_F(StackJoiningTest, TheCarrierQuestionIsAnsweredWithOrWithoutASession) {
    struct Case {
        std::string phone;
        int expected;
    };
    const std::vector<Case> cases{{"13912345678", 0},  {"13800000011", 0},  {"13312345678", -1},
                                  {"15312345678", -1}, {"18912345678", -1}, {"", 0}};
    for (const bool loggedIn : {true, false}) {
        if (!loggedIn) {
            forgetSession();
        }
        for (const Case& one : cases) {
            SCOPED_TRACE(std::string(loggedIn ? "logged in, " : "just registered, ") + one.phone);
            const nlohmann::json reply = replyOf([&one](Outcome& o) {
                client().JudgePhoneStringWithPhoneNum_successBlock_failedBolck(one.phone, o.success(),
                                                                               o.failure());
            });
            EXPECT_TRUE(isReplySuccess(reply)) << reply.dump();
            ASSERT_TRUE(reply.contains("is_other_net")) << reply.dump();
            EXPECT_TRUE(reply.at("is_other_net").is_number()) << reply.dump();
            EXPECT_EQ(reply.at("is_other_net"), one.expected) << reply.dump();
        }
    }
}

// A parent who names a child of the class whom another parent already has is told so, with that parent's
// number, which is what opens the second parent's code screen; every other join request is accepted.
TEST_F(StackJoiningTest, AChildWhoAlreadyHasAParentIsNamedWithThatParentsNumber) {
    forgetSession();
    struct Case {
        std::string what;
        std::string name;
        std::string type;
        std::string classId;
        std::string tel;
        std::string status;  // empty: accepted without one
        std::string phone;
    };
    const std::vector<Case> cases{
        {"another parent's child", "张小军", "3", "31", "13912345678", "3", "13800000012"},
        {"another parent's child in the class of a code", "张小军", "3", "310031", "13912345678", "3",
         "13800000012"},
        {"a child of the parent who asks", "张小军", "3", "31", "13800000012", "", ""},
        {"a child of another class", "张小军", "3", "32", "13912345678", "", ""},
        {"a child the class does not have", "孙小北", "3", "31", "13912345678", "", ""},
        {"a teacher named like the child", "张小军", "1", "31", "13912345678", "", ""},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const nlohmann::json reply = replyOf([&one](Outcome& o) {
            client().registerInfoNewWithName_itemid_type_classid_tel_successedBlock_failedBolck(
                one.name, "1", one.type, one.classId, one.tel, o.success(), o.failure());
        });
        EXPECT_TRUE(isReplySuccess(reply)) << reply.dump();
        EXPECT_EQ(reply.value("status", ""), one.status) << reply.dump();
        EXPECT_EQ(reply.value("phone", ""), one.phone) << reply.dump();
    }
}

// The self-service opening runs right after registering, without a session: each of its lists comes with the
// keys its screens read (the city and school choosers, the grades with their classes, the relations to the
// child), and so does the role screen's list of subjects.
TEST_F(StackJoiningTest, TheOpeningsListsComeWithoutASessionUnderTheKeysTheScreensRead) {
    forgetSession();
    struct Case {
        std::string what;
        Send send;
        std::string list;
        std::vector<std::string> entryKeys;
    };
    const std::vector<Case> cases{
        {"cities",
         [](Outcome& o) { client().getCorvathCityWithsuccessBlock_failedBolck(o.success(), o.failure()); },
         "list",
         {"city_id", "city_name"}},
        {"schools",
         [](Outcome& o) {
             client().getSchoolListWithCityID_Info_successBlock_failedBolck("1", "", o.success(), o.failure());
         },
         "list",
         {"school_id", "school_name"}},
        {"grades",
         [](Outcome& o) {
             client().queryGradeAndClassWithSchool_id_successedBlock_failedBolck("101", o.success(), o.failure());
         },
         "gradeList",
         {"grade", "name", "classList"}},
        {"relations",
         [](Outcome& o) {
             client().getItemInfoList_Grade_successedBlock_failedBlock("2", "1", o.success(), o.failure());
         },
         "list",
         {"id", "name"}},
        {"subjects",
         [](Outcome& o) {
             client().getItemInfoList_Grade_successedBlock_failedBlock("1", "1", o.success(), o.failure());
         },
         "list",
         {"id", "name"}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const nlohmann::json reply = replyOf(one.send);
        EXPECT_TRUE(isReplySuccess(reply)) << reply.dump();
        ASSERT_TRUE(reply.contains(one.list) && reply.at(one.list).is_array()) << reply.dump();
        ASSERT_FALSE(reply.at(one.list).empty());
        for (const auto& entry : reply.at(one.list)) {
            for (const auto& key : one.entryKeys) {
                EXPECT_TRUE(entry.contains(key)) << key << " missing from " << entry.dump();
            }
        }
    }
    // The order screen shows the fifth relation as chosen at first.
    const nlohmann::json relations = replyOf([](Outcome& o) {
        client().getItemInfoList_Grade_successedBlock_failedBlock("2", "1", o.success(), o.failure());
    });
    EXPECT_GE(relations.value("list", nlohmann::json::array()).size(), 5U);
}

}  // namespace
}  // namespace lumesca::test
