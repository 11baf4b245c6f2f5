/*
 * Drives the client API against loopback servers and checks both the requests it sends and the
 * answers it hands back. The first tests take tables of expected requests from builder functions
 * and pass the rows one by one to the fixture's `check`. The later tests build their rows in
 * place, or script a server reply, make one call and inspect the `Outcome` that its success and
 * failure blocks fill. The servers and the stored global data belong to the fixture, so a reply
 * has to be scripted before the call that will receive it.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CommandFamilyTable.h"
#include "api/SessionExpiry.h"
#include "foundation/GlobalData.h"
#include "platform/os/NotificationCenter.h"
#include "support/ReplyFence.h"

namespace lumesca::test {

// The loop holds no knowledge of the commands: a new command is covered by adding a row to its
// table. The vector returned by the builder lives until the loop ends, so `row` may be a reference
// into it.
TEST_F(CommandFamiliesTest, LegacyAccountAndSocialCommandsSendTheirRows) {
    for (const WireRow& row : legacyAccountAndSocialRows()) {
        check(row);
    }
}

TEST_F(CommandFamiliesTest, LegacyLearningCommandsSendTheirRows) {
    for (const WireRow& row : legacyLearningRows()) {
        check(row);
    }
}

TEST_F(CommandFamiliesTest, RegionAndFriendCommandsSendTheirRows) {
    for (const WireRow& row : regionAndFriendRows()) {
        check(row);
    }
}

TEST_F(CommandFamiliesTest, EducationInfoAndLegacyNoticeCommandsSendTheirRows) {
    for (const WireRow& row : educationAndNoticeRows()) {
        check(row);
    }
}

TEST_F(CommandFamiliesTest, CityTopicAndClassTalkCommandsSendTheirRows) {
    for (const WireRow& row : cityTopicRows()) {
        check(row);
    }
}

// Type 0 asks the same-age list by `msg_id`; the others the question list by `msgid`, type 1 the user's
// questions, 2 the user's answers and any other type everyone's questions.
TEST_F(CommandFamiliesTest, QuestionListsChooseTheirListByType) {
    // Returns a closure that keeps `type` by value, because the row runs it after this factory has
    // returned. The argument "unsent" stands in the list type position and appears in no expected
    // row, so `list_type` has to follow from `type` alone. The absent grade is expected as "0" and
    // the absent search key as an empty `keystring`.
    const auto send = [](std::int64_t type) {
        return [type](Outcome& o) {
            api()
                .getAnserAndQuestionListWithType_withGrade_WithSubjectId_withListType_WithMsgId_WithSearchKey_successedBlock_failedBolck(
                    type, std::nullopt, "s2", "unsent", "m7", std::nullopt, o.success(), o.failure());
        };
    };
    const auto questionList = [](std::string listType, std::string userId) {
        return LoopbackFields{{"commandType", "getquestionlist"},
                              {"list_type", std::move(listType)},
                              {"msgid", "m7"},
                              {"page_size", "20"},
                              {"grade", "0"},
                              {"subject", "s2"},
                              {"userid", std::move(userId)},
                              {"keystring", ""}};
    };
    // The type 0 row has no `grade` or `subject`, although the call passes "s2". Type 5 stands for
    // the fallback: it asks the "ask" list like type 1, but with an empty `userid` instead of
    // 1001.
    const WireRow rows[] = {
        named("type 0", legacy("/Tarnwell/interfaces/question/sameagelist",
                               {{"commandType", "getquestionlist"},
                                {"list_type", "ask"},
                                {"msg_id", "m7"},
                                {"page_size", "20"},
                                {"userid", "1001"},
                                {"keystring", ""}},
                               send(0))),
        named("type 1",
              legacy("/Tarnwell/interfaces/question/questionlist", questionList("ask", "1001"), send(1))),
        named("type 2",
              legacy("/Tarnwell/interfaces/question/questionlist", questionList("answer", "1001"), send(2))),
        named("type 5",
              legacy("/Tarnwell/interfaces/question/questionlist", questionList("ask", ""), send(5))),
    };
    for (const WireRow& row : rows) {
        check(row);
    }
}

// The class description decides between `subject_ids` and `child_name`; never both, never neither.
TEST_F(CommandFamiliesTest, TypedClassJoinSendsExactlyOneOfSubjectsAndChild) {
    // `extra` is laid over a common class description and `sent` is the one pair that must result
    // from it. Keeping a single pair here means a case cannot expect both fields.
    struct Case {
        const char* what;
        bool isTeacher;
        nlohmann::json extra;
        std::pair<std::string, std::string> sent;
    };
    // A non-empty `subject_ids` in the class selects the subjects field: a teacher sends "2,3", a
    // parent sends it empty. Otherwise `child_name` goes out, empty for a teacher. In the last
    // case the empty subjects count as absent, and the class's own child 小红 wins over the argument
    // 小明.
    const Case cases[] = {
        {"teacher, class with subjects", true, {{"subject_ids", "2,3"}}, {"subject_ids", "2,3"}},
        {"parent, class with subjects", false, {{"subject_ids", "2,3"}}, {"subject_ids", ""}},
        {"teacher, class without subjects", true, nlohmann::json::object(), {"child_name", ""}},
        {"parent, class without subjects", false, nlohmann::json::object(), {"child_name", "小明"}},
        {"parent, empty subjects, child named",
         false,
         {{"subject_ids", ""}, {"child_name", "小红"}},
         {"child_name", "小红"}},
    };
    for (const Case& c : cases) {
        nlohmann::json classInfo{{"grade_id", "g3"},
                                 {"grade_name", "三年级"},
                                 {"class_id", "c9"},
                                 {"class_name", "二班"},
                                 {"school_id", "sc5"}};
        // `update` adds or overwrites the keys of `extra`. It throws when given anything but an
        // object, which is why the cases without subjects pass an empty object and not a default,
        // null value.
        classInfo.update(c.extra);
        check(named(
            c.what,
            legacy("/Tarnwell/interfaces/joinClass",
                   {{"role", c.isTeacher ? "1" : "3"},
                    {"m_grade_id", "g3"},
                    {"m_grade_name", "三年级"},
                    {"m_class_id", "c9"},
                    {"m_class_name", "二班"},
                    {"school_id", "sc5"},
                    c.sent},
                   [classInfo, isTeacher = c.isTeacher](Outcome& o) {
                       // The "7" is the subject argument and is expected in no case; subjects come
                       // from the class description. The closure owns copies of both values, so it
                       // does not depend on the loop's locals.
                       api().inputAndAddNewClass_isTeacher_subjectIds_childName_successedBlock_failedBolck(
                           classInfo, isTeacher, "7", "小明", o.success(), o.failure());
                   })));
    }
}

class LegacyCommandsTest : public CommandFamiliesTest {
  protected:
    // Sums the requests seen by the four loopback servers, so zero proves that none of them was
    // contacted, whichever host a command would have chosen.
    std::size_t callsEverywhere() const {
        return servers.gateway.callCount() + servers.apiServer.callCount() +
               servers.legacyInterfaces.callCount() + servers.fileHost.callCount();
    }
};

// The older picture forms read their reply as plain JSON: an encrypted one is no JSON to them.
TEST_F(LegacyCommandsTest, EncryptedRepliesToPictureFormsGiveNothing) {
    struct Case {
        const char* what;
        const char* path;
        std::function<void(Outcome&)> send;
    };
    const Case cases[] = {
        {"UploadImage", "/Tarnwell/interfaces/album/photoupload",
         [](Outcome& o) {
             api().UploadImage_picData_classId_successedBlock_failedBolck("al1", kPicture, "c9", o.success(),
                                                                          o.failure());
         }},
        {"SendNewWeibo", "/Tarnwell/interfaces/weibo/addWb",
         [](Outcome& o) {
             api().SendNewWeibo_content_reply_blog_id_pic_successedBlock_failedBolck(
                 "1001", "今天", "b3", {kPicture}, o.success(), o.failure());
         }},
        {"uploadQuestion", "/Tarnwell/interfaces/question/addquestion",
         [](Outcome& o) {
             api().uploadQuestion_subject_targetfriends_content_arrPic_successedBlock_failedBolck(
                 "g3", "s2", "7", "题", {kPicture}, o.success(), o.failure());
         }},
        {"addAnswer", "/Tarnwell/interfaces/question/addcomment",
         [](Outcome& o) {
             api().addAnswer_content_picData_successedBlock_failedBolck("q1", "答", kPicture, o.success(),
                                                                        o.failure());
         }},
    };
    for (const Case& c : cases) {
        // The reply must be in place before the call goes out. The null check below is made on a
        // reply that exists: the caller is answered exactly once, with JSON null, and not left
        // without an answer. The presence check has to come first because the next line
        // dereferences the reply.
        servers.legacyInterfaces.onPath(c.path, answer(ServerReply::encrypted(okReply())));
        Outcome outcome;
        c.send(outcome);
        ASSERT_TRUE(waitFor(outcome)) << c.what;
        EXPECT_EQ(outcome.calls, 1) << c.what;
        ASSERT_TRUE(outcome.reply) << c.what;
        EXPECT_TRUE(outcome.reply->is_null()) << c.what;
    }
}

TEST_F(LegacyCommandsTest, ExpiredUnbindReplyCallsNothingAndPostsNothing) {
    ReplyFence replies;
    int notices = 0;
    // The observer is registered before the request is sent, so a notification posted while the
    // reply is handled would be counted.
    const auto observer = os::NotificationCenter::defaultCenter().observe(
        SessionExpiry::kNotificationName, [&notices](const os::Notification&) { ++notices; });
    servers.apiServer.onPath("/Tarnwellapi/api/user/push/unbind",
                             answer(ServerReply::encrypted({{"ret", -500}})));
    Outcome outcome;
    api().unBind_failedBolck("push-77", outcome.success(), outcome.failure());
    // Proving that nothing happens needs a fixed point to look from. The request must first have
    // arrived and its reply been handled; zero counts read earlier would pass merely because the
    // reply was still on its way.
    ASSERT_TRUE(waitForCalls(servers.apiServer, 1));

    // The reply handled, nothing may follow it.
    ASSERT_TRUE(replies.waitForEveryReply());
    advance(2.0);
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(notices, 0);
    EXPECT_NE(GlobalData::getDisk(SessionExpiry::kExpiredFlagKey), "1");
}

// Operations that send nothing still answer, on a later loop turn as a reply would, so no caller waits for
// ever.
TEST_F(LegacyCommandsTest, OperationsThatSendNothingFailAtTheNextLoopTurn) {
    struct Case {
        const char* what;
        ApiError::Kind kind;
        std::function<void(Outcome&)> send;
    };
    const Case cases[] = {
        {"attachment without data", ApiError::Kind::MissingFile,
         [](Outcome& o) {
             api().uploadAttachment_isPictureType_successedBlock_failedBolck(std::nullopt, true, o.success(),
                                                                             o.failure());
         }},
        {"feedback", ApiError::Kind::NotOffered,
         [](Outcome& o) {
             api().commitFeedBack_successedBlock_failedBolck("意见", o.success(), o.failure());
         }},
        {"class photos", ApiError::Kind::NotOffered,
         [](Outcome& o) {
             api().deletePhotos_classid_successedBlock_failedBolck("ph1,ph2", "c9", o.success(), o.failure());
         }},
    };
    for (const Case& c : cases) {
        expectLaterFailure(c.what, c.kind, c.send);
    }
    // Read after the three cases have run, so one total covers them all: both the missing file and
    // the operations not offered are refused before any request is made.
    EXPECT_EQ(callsEverywhere(), 0u);
}

// The class id is one path segment: "/", "?" and "#" in it stay inside it.
TEST_F(LegacyCommandsTest, ClassQrImageEscapesTheClassIdAsOnePathSegment) {
    // The reply is registered under the decoded path, while the target checked below is the raw
    // one: "/" becomes %2F, "?" becomes %3F and "#" becomes %23. Left unescaped, "?" would start a
    // query and "#" a fragment, and the id would be cut short.
    servers.apiServer.onPath("/Tarnwellapi/api/code/image/class/c/9?x#y",
                             answer(ServerReply::plain({{"url", "http://img/c9.png"}})));
    Outcome outcome;
    api().getQRImage_successedBlock_failedBolck("c/9?x#y", outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome.reply, (nlohmann::json{{"url", "http://img/c9.png"}}));
    const auto calls = servers.apiServer.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().request.target, "/Tarnwellapi/api/code/image/class/c%2F9%3Fx%23y");
    EXPECT_TRUE(calls.front().fields.empty());
}

}  // namespace lumesca::test
