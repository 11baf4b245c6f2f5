#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalStack.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "StackClientOperations.h"
#include "StackFixture.h"
#include "api/ReplyStatus.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

using localstack::StackHost;

class StackTableTest : public StackFixture {};

// The operations whose arguments in the shared table name what the seeded school does not have (a class of
// another school, a post or app that is not there), or that the logged-in teacher may not send: the stack
// refuses them as the service would, with the text the client shows.
struct StackRefusal {
    std::string_view operation;
    std::string_view message;
};
constexpr std::array kStackRefusedOperations{
    StackRefusal{"userTemplateDelete", "模板不存在"},
    StackRefusal{"getAppDetail", "应用不存在"},
    StackRefusal{"getAppDetails", "应用不存在"},
    StackRefusal{"getCombo", "课程不存在"},
    StackRefusal{"getClassSpaceListnew from the start", "你不在这个班级"},
    StackRefusal{"getClassSpaceListnew from an item", "你不在这个班级"},
    StackRefusal{"senddynamicmsg, a text post", "你不在这个班级"},
    StackRefusal{"senddynamicmsg, a reply", "你不在这个班级"},
    StackRefusal{"praisedynamicnew", "这条动态已经不在了"},
    StackRefusal{"getCardDetail", "帖子已删除"},
    StackRefusal{"sendVote", "只有家长可以投票"},  // sent by the table's teacher
    StackRefusal{"setClassroomIsAutoApprove", "班级不存在"},
    StackRefusal{"updateClassroomInfo", "班级不存在"},
    StackRefusal{"/Tarnwell/interfaces/caction/classActionPraise", "动态不存在"},
    StackRefusal{"/Tarnwell/interfaces/paction/upPersonalDynami", "动态不存在"},
    StackRefusal{"/Tarnwell/interfaces/weibo/praiseWbs", "微博不存在"},
    StackRefusal{"/Tarnwell/interfaces/notice/getnotice", "通知不存在"},
    StackRefusal{"/Tarnwell/interfaces/question/questionbyid", "问题不存在"},
    StackRefusal{"detaileAnswerInfoWithMsgId", "问题不存在"},
    StackRefusal{"getClassTalkDetail", "话题不存在"},
    StackRefusal{"praiseTalk", "话题不存在"},
    StackRefusal{"sendTopicClick", "话题不存在"},
    StackRefusal{"updatePassword", "原密码错误"},          // the table's old password is not the teacher's
    StackRefusal{"resetPassword", "帐号不存在"},           // a number the school does not have
    StackRefusal{"setPasswordOffRegister", "帐号不存在"},  // the same number
};

// The commands whose replies carry no code, as their servers answer them: their clients read them whole, and
// a client that asked for a code would see none here.
constexpr std::array<std::string_view, 14> kStackCommandsWithoutCode{
    "searchContacts",
    "isOpenPhone",
    "getbackground",
    "changebackground",
    "senddynamicattachment",
    "sendcardattachment",
    "delDynamics",
    "getCommentList",
    "deletediscuss",
    "batchInviteMsg",
    "addStudentsArchives",
    "/Tarnwell/interfaces/album/checkcover",
    "/Tarnwell/interfaces/album/updatecover",
    "/Tarnwell/interfaces/common/getprovinces",
};

// The commands whose readers test a code in one form only, a number where text would not do: the stack's
// reply carries it in that form, or the reader would take the stack's success for a refusal.
struct StackCodeInForm {
    std::string_view name;
    std::string_view key;
    int value;
};
constexpr std::array kStackCodesInForm{
    StackCodeInForm{"/Tarnwellapi/api/user/classes", "ret", 0},  // the class list's older load
    StackCodeInForm{"openEducation", "result", 1},                // the order screen's welcome
};

std::optional<std::string_view> stackRefusalOf(const std::string& operation) {
    const auto found = std::ranges::find(kStackRefusedOperations, operation, &StackRefusal::operation);
    return found == kStackRefusedOperations.end() ? std::nullopt : std::optional(found->message);
}

// Every command operation of the client, sent through its own request code to the stack: the stack has a
// row for it, and the client's decoder takes the reply as a success carrying what the client reads of it.
TEST_F(StackTableTest, EveryClientCommandIsAnsweredFromARowWithWhatTheClientReads) {
    for (const StackOperation& row : everyClientOperation(stack_->apiServers())) {
        const StackHost host = row.host;
        const std::string& name = row.name;
        SCOPED_TRACE(row.operation + ": " + name + " on " + std::string(localstack::stackHostName(host)));
        const localstack::StackRow* stackRow = stack_->table().rowFor(host, name);
        if (stackRow == nullptr) {
            ADD_FAILURE() << "the stack has no row for " << name << " on " << localstack::stackHostName(host);
            continue;
        }
        const std::size_t unansweredBefore = unansweredCount();
        Outcome outcome;
        row.send(outcome);
        if (!waitFor(outcome)) {
            ADD_FAILURE() << "no reply came";
            continue;
        }
        EXPECT_EQ(unansweredCount(), unansweredBefore);
        if (!outcome.reply) {
            ADD_FAILURE() << (outcome.error ? outcome.error->message : "no reply");
            continue;
        }
        const nlohmann::json& reply = *outcome.reply;
        if (const auto refusal = stackRefusalOf(row.operation)) {
            EXPECT_FALSE(isReplySuccess(reply)) << reply.dump();
            EXPECT_EQ(replyRefusalText(reply), *refusal);
            continue;
        }
        if (std::ranges::find(kStackCommandsWithoutCode, name) != kStackCommandsWithoutCode.end()) {
            EXPECT_FALSE(reply.contains("result") || reply.contains("ret")) << "a code in " << reply.dump();
        } else if (reply.is_object() && (reply.contains("result") || reply.contains("ret"))) {
            EXPECT_TRUE(isReplySuccess(reply)) << reply.dump();
        }
        for (const StackCodeInForm& code : kStackCodesInForm) {
            if (code.name == name) {
                const auto found = reply.find(std::string(code.key));
                EXPECT_TRUE(found != reply.end() && found->is_number() && *found == code.value)
                    << code.key << " is not the number " << code.value << " in " << reply.dump();
            }
        }
        for (const std::string_view pointer : stackRow->reads) {
            EXPECT_TRUE(reply.contains(nlohmann::json::json_pointer(std::string(pointer))))
                << pointer << " missing from " << reply.dump();
        }
    }
}

// What no row answers is refused as an unknown command, or 404 for a path, and named on the stack's log with
// its host, so that a run shows what is missing.
TEST_F(StackTableTest, ARequestNoRowTakesIsRefusedAndNamedOnTheLog) {
    struct Case {
        std::string what;
        std::string url;
        ApiFields fields;
        std::string logLine;
        bool refusedAsCommand;
    };
    const auto& servers = stack_->apiServers();
    const std::vector<Case> cases{
        {"a command at the gateway's terminal",
         servers.gateway.url("/Tarnwell/api/terminal"),
         {{"commandtype", "noSuchCommand"}},
         "unanswered: command noSuchCommand on terminalGateway",
         true},
        {"a path of the legacy interfaces",
         servers.legacyInterfaces.url("/Tarnwell/interfaces/none/here"),
         {},
         "unanswered: path /Tarnwell/interfaces/none/here on legacyInterfaces",
         false},
        {"a file the file host never kept",
         servers.fileHost.url("/nothing/kept.png"),
         {},
         "unanswered: path /nothing/kept.png on fileHost",
         false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        Outcome outcome;
        client().sendOLPostRequest_parameters_successBlock_failedBolck(one.url, one.fields, outcome.success(),
                                                                       outcome.failure());
        ASSERT_TRUE(waitFor(outcome));
        if (one.refusedAsCommand) {
            ASSERT_TRUE(outcome.reply) << (outcome.error ? outcome.error->message : "");
            EXPECT_FALSE(isReplySuccess(*outcome.reply));
        } else {
            EXPECT_FALSE(outcome.reply);
        }
        const auto lines = log_.lines();
        EXPECT_NE(std::ranges::find(lines, one.logLine), lines.end())
            << "the log has no line " << one.logLine;
    }
}

}  // namespace
}  // namespace lumesca::test
