/*
 * Takes homework messages, templates, notices and inboxes through a local school stack and checks
 * who may see or change them. The fixture's helpers wrap the API's callback calls in ask and
 * return the reply, and accepted() then tells a served request from a refused one. Requests act
 * for the account that logged in last, so the logIn calls between the steps decide what is being
 * tested, and a message id obtained as the teacher is carried over to the parents. A plain
 * restart() keeps the stored data, while restart(true) returns to the seed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolSeed.h"
#include "SchoolStackFixture.h"
#include "api/HttpConnctionManager.h"
#include "api/SessionExpiry.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "platform/db/SqliteConnection.h"
#include "platform/os/UserDefaults.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

constexpr const char* kOtherParentAccount = "13800000013";  // one child, in the other class

HttpConnctionManager& api() {
    return HttpConnctionManager::sharedInstance();
}

class SchoolHomeworkTest : public SchoolStackFixture {
  protected:
    // Sends to whole classes: the user ids stay empty, the subject is "2", and voice, timing and
    // vote are left out. The two picture links travel as one comma-separated string, which the
    // detail test later expects back as two attachments.
    std::optional<json> sendHomework(const std::string& classIds, const std::string& content) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            api()
                .sendMessage_classroomIds_userIds_subjectId_messageContent_picUrls_voiceUrl_timing_voicenum_voteJson_issendself_successBlock_failedBolck(
                    "14", classIds, "", "2", content, "http://files/a.jpg,http://files/b.jpg", "", "", 0, "",
                    0, std::move(success), std::move(failure));
        });
    }

    std::optional<json> templates(const std::string& type, const std::string& page = "1") {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            api().templateManageList_templateType_successBlock_failedBolck(page, type, std::move(success),
                                                                           std::move(failure));
        });
    }

    // The keyword comes first, then the page, fixed to the first one, then the kind of template.
    std::optional<json> search(const std::string& keyword, const std::string& type) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            api().userTemplateSearch_searchPage_templateType_successBlock_failedBolck(
                keyword, "1", type, std::move(success), std::move(failure));
        });
    }

    std::optional<json> saveTemplate(const std::string& title, const std::string& text,
                                     const std::string& type) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            api().templateSave_templateText_templateType_successBlock_failedBolck(
                title, text, type, std::move(success), std::move(failure));
        });
    }

    std::optional<json> deleteTemplate(const std::string& id) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            api().userTemplateDelete_successBlock_failedBolck(id, std::move(success), std::move(failure));
        });
    }

    // Asks with type "1" and names a child, because a parent opens a message on behalf of one
    // child.
    std::optional<json> parentDetail(const std::string& id, const std::string& childId) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            api().getParentMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
                id, "1", "14", childId, std::move(success), std::move(failure));
        });
    }

    // The teacher's view uses type "2" and names no child; its reply carries the read and reply
    // counts of the whole class.
    std::optional<json> teacherDetail(const std::string& id) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            api().getMessageDetail_type_smsMessageType_successBlock_failedBolck(
                id, "2", "14", std::move(success), std::move(failure));
        });
    }

    // Reading and replying are recorded for the child named here, so one parent with two children
    // marks a message separately for each.
    std::optional<json> mark(const std::string& id, const std::string& childId, bool replied) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            if (replied) {
                api().messageReplied_userChildrenId_successBlock_failedBolck(id, childId, std::move(success),
                                                                             std::move(failure));
            } else {
                api().messageRead_userChildrenId_successBlock_failedBolck(id, childId, std::move(success),
                                                                          std::move(failure));
            }
        });
    }

    // The names in a member list of a teacher's message whose flag is "1".
    std::vector<std::string> flagged(const std::string& id, bool replied) {
        // Both calls are named after those who have not read or replied, yet their lists also hold
        // the ones who have, marked with the flag "1". Those are the names kept here.
        const auto reply = ask([&](SuccessBlock success, FailedBlock failure) {
            if (replied) {
                api().getMessageUnRePlyList_successBlock_failedBolck(id, std::move(success),
                                                                     std::move(failure));
            } else {
                api().getMessageUnreadList_successBlock_failedBolck(id, std::move(success),
                                                                    std::move(failure));
            }
        });
        std::vector<std::string> names;
        // A refused request ends as an empty list, which is how a parent asking for the teacher's
        // list shows up in the tests.
        if (accepted(reply)) {
            for (const auto& member : reply->at("data")) {
                if (member.value("flag", "") == "1") {
                    names.push_back(member.value("userName", ""));
                }
            }
        }
        return names;
    }

    // Takes the last seen positions as JSON, normally an array of objects with type, id and
    // classid. It is passed on unchecked so that a test can also send a wrong shape.
    std::optional<json> newNotices(const json& lastSeen) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            api().getNewNotice_successBlock_failedBlock(lastSeen, std::move(success), std::move(failure));
        });
    }

    // A row without the key adds an empty string instead of being skipped, so the size of the
    // result is the number of rows.
    static std::vector<std::string> texts(const std::optional<json>& reply, const char* key = "text") {
        std::vector<std::string> found;
        if (accepted(reply)) {
            for (const auto& row : reply->at("data")) {
                found.push_back(row.value(key, ""));
            }
        }
        return found;
    }
};

TEST_F(SchoolHomeworkTest, ATeachersTemplatesAreSavedListedSearchedAndDeletedAndOutliveARestart) {
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    // Kept to compare with at the end, when saving and deleting must have left the list as it was.
    const auto seeded = texts(templates("14"));
    ASSERT_FALSE(seeded.empty());

    const auto saved = saveTemplate("百分之百", "完成练习 100% 正确_再交", "14");
    ASSERT_TRUE(accepted(saved)) << saved->dump();
    const std::string id = saved->value("id", "");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(texts(templates("14")).front(), "完成练习 100% 正确_再交") << "the newest first";
    // The new template went to kind "14", so kind "2" still has its own two.
    EXPECT_EQ(texts(templates("2")).size(), 2U) << "each kind lists its own";

    // The keyword is matched literally: "%" and "_" are not wildcards.
    EXPECT_EQ(texts(search("100%", "14")), std::vector<std::string>{"完成练习 100% 正确_再交"});
    // As a wildcard "%" would bring back the seeded templates of this kind as well; only the saved
    // text contains the character itself.
    EXPECT_EQ(texts(search("%", "14")), std::vector<std::string>{"完成练习 100% 正确_再交"});
    // The saved text does contain "_再", but under kind "14". In kind "2" nothing may match,
    // although "_" as a wildcard would stand for any character before 再.
    EXPECT_TRUE(texts(search("_再", "2")).empty());

    // Everything has to be read again from the store after this, so the next check shows that the
    // template was saved and not just remembered.
    restart();
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    EXPECT_EQ(texts(templates("14")).front(), "完成练习 100% 正确_再交");

    // Another user cannot delete it; its owner can, once.
    ASSERT_TRUE(logIn(localstack::kSeedParentAccount, "3"));
    EXPECT_FALSE(accepted(deleteTemplate(id)));
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    EXPECT_TRUE(accepted(deleteTemplate(id)));
    // The first deletion removed the row, so the same id is now refused like an unknown one.
    EXPECT_FALSE(accepted(deleteTemplate(id)));
    EXPECT_EQ(texts(templates("14")), seeded);

    // A reseed brings back the seeded templates only.
    ASSERT_TRUE(accepted(saveTemplate("临时", "重置后不见", "3")));
    // The argument asks for a reseed. Kind "3" then lists one template, the seeded one, and the
    // text saved just before is gone.
    restart(true);
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    EXPECT_EQ(texts(templates("3")).size(), 1U);
}

TEST_F(SchoolHomeworkTest, RefusesTemplatesItCannotKeep) {
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    // The first member only names the case in the failure trace; the other three are passed to
    // saveTemplate.
    struct Case {
        const char* what;
        std::string title;
        std::string text;
        std::string type;
    };
    for (const auto& [what, title, text, type] : std::vector<Case>{
             {"an unknown kind", "标题", "内容", "9"},
             {"no kind", "标题", "内容", ""},
             {"an empty text", "标题", "", "14"},
         }) {
        SCOPED_TRACE(what);
        const auto reply = saveTemplate(title, text, type);
        // A reply has to arrive, so that a request without an answer does not count as a refusal.
        // The refusal itself carries the result "0" and a message to show.
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->value("result", ""), "0") << reply->dump();
        EXPECT_FALSE(reply->value("msg", "").empty());
    }
    // An id that is not a number, an empty one and a number that no template has are refused
    // alike.
    for (const char* id : {"abc", "", "999999"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(accepted(deleteTemplate(id)));
    }
}

TEST_F(SchoolHomeworkTest, AParentReadsAndRepliesForOneChildAndTheTeacherSeesItAfterARestart) {
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    const auto sent = sendHomework("31", "预习第五课");
    ASSERT_TRUE(accepted(sent)) << sent->dump();
    const std::string id = sent->value("id", "");

    // The family has the children 7001 and 7002 in class 31, the class the message went to.
    ASSERT_TRUE(logIn(localstack::kSeedParentAccount, "3"));
    const auto detail = parentDetail(id, "7001");
    ASSERT_TRUE(accepted(detail)) << detail->dump();
    const auto& data = detail->at("data");
    EXPECT_EQ(data.value("msgContent", ""), "预习第五课");
    EXPECT_EQ(data.value("sendName", ""), "王老师");
    EXPECT_EQ(data.value("recvName", ""), "一年级1班");
    // The size is asserted before element 1 is read. The pictures come back in the order they were
    // sent, so element 1 is b.jpg.
    ASSERT_EQ(data.at("msgAttachment").size(), 2U);
    EXPECT_EQ(data.at("msgAttachment")[1].value("attachmentUrl", ""), "http://files/b.jpg");
    EXPECT_EQ(data.at("msgAttachment")[1].value("attachmentType", ""), "0");

    ASSERT_TRUE(accepted(mark(id, "7001", false)));
    ASSERT_TRUE(accepted(mark(id, "7001", true)));
    // The second child is only marked as read, which makes the read and the reply counts differ.
    ASSERT_TRUE(accepted(mark(id, "7002", false)));
    // Reading again after replying keeps the reply.
    ASSERT_TRUE(accepted(mark(id, "7001", false)));

    // The marks are counted after a restart, so they must have reached the store.
    restart();
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    const auto counted = teacherDetail(id);
    ASSERT_TRUE(accepted(counted)) << counted->dump();
    // The class has three children: 李小明 read and replied, 李小红 read, 张小军 did neither.
    EXPECT_EQ(counted->at("data").value("readNum", ""), "2");
    // The counts of each pair add up to the three children: 2 read and 1 unread, 1 replied and 2
    // not. Child 7001 was marked as read twice and counts once.
    EXPECT_EQ(counted->at("data").value("unReadNum", ""), "1");
    EXPECT_EQ(counted->at("data").value("replyNum", ""), "1");
    EXPECT_EQ(counted->at("data").value("unReplyNum", ""), "2");
    EXPECT_EQ(flagged(id, false), (std::vector<std::string>{"李小明", "李小红"}));
    EXPECT_EQ(flagged(id, true), std::vector<std::string>{"李小明"});

    // Only its sender takes it back, and then it is gone for the family too.
    const auto remove = [&] {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            api().deleteMessage_messageType_smsMessageType_successBlock_failedBolck(
                id, "2", "14", std::move(success), std::move(failure));
        });
    };
    ASSERT_TRUE(logIn(localstack::kSeedParentAccount, "3"));
    EXPECT_FALSE(accepted(remove()));
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    EXPECT_TRUE(accepted(remove()));
    // The message no longer exists, so taking it back a second time is refused.
    EXPECT_FALSE(accepted(remove()));
    ASSERT_TRUE(logIn(localstack::kSeedParentAccount, "3"));
    EXPECT_FALSE(accepted(parentDetail(id, "7001")));
}

TEST_F(SchoolHomeworkTest, RefusesMessagesAndChildrenOutsideTheFamilyAndCallsWithoutASession) {
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    const auto sent = sendHomework("31", "只给一班");
    ASSERT_TRUE(accepted(sent));
    const std::string id = sent->value("id", "");

    ASSERT_TRUE(logIn(kOtherParentAccount, "3"));  // a child in class 32 only
    // Here the child is the parent's own, but the message went to class 31. In the next check the
    // class is right and the child is not; both conditions have to hold.
    EXPECT_FALSE(accepted(parentDetail(id, "7004")));
    EXPECT_FALSE(accepted(parentDetail(id, "7001"))) << "another family's child";
    EXPECT_FALSE(accepted(mark(id, "7001", false)));
    EXPECT_FALSE(accepted(mark(id, "7004", true)));
    // The refusal reaches this check as an empty list, because flagged() returns no names for a
    // reply that was not accepted.
    EXPECT_TRUE(flagged(id, false).empty()) << "only the sender sees who read it";

    ASSERT_TRUE(logIn(localstack::kSeedParentAccount, "3"));
    EXPECT_FALSE(accepted(parentDetail("999999", "7001")));
    EXPECT_FALSE(accepted(mark(id, "7004", false))) << "a child of another family in another class";
    EXPECT_FALSE(accepted(mark("not-a-number", "7001", false)));

    // Nothing of it was counted.
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    // The refused marks for this message named 7001 and 7004, so a count of "0" shows that a
    // refusal leaves nothing behind.
    EXPECT_EQ(teacherDetail(id)->at("data").value("readNum", ""), "0");

    // The session is replaced both in memory and in the saved login, so that no valid token
    // remains in either place.
    GlobalData::getInstance().setAccessToken("not-a-session");
    LoginUserUtil::writeDictionaryToPlist(
        {{"token", "not-a-session"}, {"userId", localstack::kSeedTeacherId}});
    const auto sessionEnded = [] {
        return os::UserDefaults::standard()->boolForKey(SessionExpiry::kExpiredFlagKey);
    };
    // The expiry flag is handed to ask as a second sign to look for, because an invalid session
    // brings no reply: subjects stays empty and the raised flag is what shows the outcome.
    const auto subjects = ask(
        [](SuccessBlock success, FailedBlock failure) {
            api().getSubjectList_failedBolck(std::move(success), std::move(failure));
        },
        sessionEnded);
    EXPECT_FALSE(subjects);
    EXPECT_TRUE(sessionEnded());
}

TEST_F(SchoolHomeworkTest, NewNoticeCountsTheMessagesOfEachOwnClassAfterTheLastSeen) {
    ASSERT_TRUE(logIn(localstack::kSeedParentAccount, "3"));
    // Class 31 has three seeded messages; class 32 is not this family's.
    const auto first = newNotices(json::array(
        {{{"type", "0"}, {"id", "0"}, {"classid", "31"}}, {{"type", "0"}, {"id", "0"}, {"classid", "32"}}}));
    ASSERT_TRUE(accepted(first)) << first->dump();
    ASSERT_EQ(first->at("list").size(), 1U) << first->dump();
    const auto counter = first->at("list")[0];
    EXPECT_EQ(counter.value("classid", ""), "31");
    EXPECT_EQ(counter.value("type", ""), "1");
    EXPECT_EQ(counter.value("num", -1), 3);
    // The counter returns the id of the latest message, which the second request sends back as the
    // last one seen.
    const std::string newest = counter.value("id", "");

    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    ASSERT_TRUE(accepted(sendHomework("31", "新作业")));
    ASSERT_TRUE(logIn(localstack::kSeedParentAccount, "3"));
    // One message was sent after newest, so the first counter must be 1 and carry a new id. The
    // second entry, of type "2", is answered with 0 rather than dropped.
    const auto later = newNotices(json::array({{{"type", "1"}, {"id", newest}, {"classid", "31"}},
                                               {{"type", "2"}, {"id", "7"}, {"classid", "31"}}}));
    ASSERT_TRUE(accepted(later)) << later->dump();
    ASSERT_EQ(later->at("list").size(), 2U);
    EXPECT_EQ(later->at("list")[0].value("num", -1), 1);
    EXPECT_NE(later->at("list")[0].value("id", ""), newest);
    EXPECT_EQ(later->at("list")[1].value("num", -1), 0) << "the class space's counters are not this host's";

    // A string and an object are both valid JSON but not a list, and have to be refused.
    for (const auto& bad : {json("not a list"), json::object()}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_FALSE(accepted(newNotices(bad)));
    }
}

TEST_F(SchoolHomeworkTest, AChildsInboxHoldsTheMessagesOfThatChildsClassOnly) {
    // The family gets a third child, in the other class.
    ASSERT_TRUE(store().transaction([](SqliteConnection& connection) {
        return connection.run(
            "INSERT INTO children(id, name, parent_id, class_id) VALUES('7005', '李小刚', ?, '32')",
            localstack::kSeedParentId);
    }));
    ASSERT_TRUE(logIn(localstack::kSeedParentAccount, "3"));
    // The keyword and the key value are empty and the page is the first, so the child is the only
    // thing that changes between the calls.
    const auto inbox = [&](const std::string& childId) {
        return texts(
            ask([&](SuccessBlock success, FailedBlock failure) {
                api()
                    .getParentMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
                        "", "1", "1", "", "2", childId, std::move(success), std::move(failure));
            }),
            "messageContent");
    };
    EXPECT_EQ(inbox("7001"), std::vector<std::string>{"明天上午十点开家长会，请准时参加。"});
    EXPECT_EQ(inbox("7005"), std::vector<std::string>{"周五下午组织春游，请带好水和帽子。"});
    // Class 31 and class 32 each contribute one message of this type, which makes two.
    EXPECT_EQ(inbox("0").size(), 2U) << "no child named: every child's";
    EXPECT_EQ(inbox("7004").size(), 2U) << "another family's child names none of this family's";
}

TEST_F(SchoolHomeworkTest, ServesTheSeededSubjects) {
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    const auto subjects = ask([](SuccessBlock success, FailedBlock failure) {
        api().getSubjectList_failedBolck(std::move(success), std::move(failure));
    });
    // The order belongs to the expectation too, as the two vectors are compared element by
    // element.
    EXPECT_EQ(texts(subjects, "name"), (std::vector<std::string>{"语文", "数学", "英语", "科学", "音乐"}));
}

}  // namespace
}  // namespace lumesca::test
