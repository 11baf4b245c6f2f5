#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StackFixture.h"
#include "api/ReplyStatus.h"

namespace lumesca::test {
namespace {

class StackLoginTest : public StackFixture {
  protected:
    nlohmann::json verify(const std::string& account) {
        Outcome outcome;
        client().verifyLoginAccount_successedBlock_failedBolck(account, outcome.success(), outcome.failure());
        EXPECT_TRUE(waitFor(outcome));
        return outcome.reply.value_or(nlohmann::json());
    }
};

// The seeded accounts show each of the login's questions: which role an account of both roles logs in as,
// the offer to register to someone who is no user, and the offer to set a password to someone who never
// logged in.
TEST_F(StackLoginTest, TheSeededAccountsLeadTheLoginToEachOfItsQuestions) {
    struct Case {
        std::string what;
        std::string account;
        std::string role;
        std::string teacherStatus;
        std::string parentStatus;
        std::string firstInstall;
    };
    const std::vector<Case> cases{
        {"a teacher", localstack::kSeedTeacherAccount, "1", "1", "6", "1"},
        {"a parent", localstack::kSeedParentAccount, "3", "4", "1", "1"},
        {"both roles: the role is asked", localstack::kSeedBothRolesAccount, "0", "1", "1", "1"},
        {"no user: registering is offered", "13911112222", "3", "4", "6", "1"},
        {"never logged in: a password is offered", localstack::kSeedNewcomerAccount, "3", "4", "1", "0"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const nlohmann::json reply = verify(one.account);
        EXPECT_EQ(reply.value("result", ""), "1") << reply.dump();
        EXPECT_EQ(reply.value("user_role", ""), one.role);
        EXPECT_EQ(reply.value("teacher_statu", ""), one.teacherStatus);
        EXPECT_EQ(reply.value("parent_statu", ""), one.parentStatus);
        EXPECT_EQ(reply.value("is_first_install", ""), one.firstInstall);
    }
}

// A number that is no user registers with a code and the digest of its password, is a parent from then on
// and logs in with that password; a registration without a code, or of a number that has an account, is
// refused and registers nothing.
TEST_F(StackLoginTest, ANewNumberRegistersAndLogsInWithItsPassword) {
    constexpr const char* kNewNumber = "13911113333";
    struct Case {
        std::string what;
        std::string number;
        std::string code;
        std::string refusal;  // empty: registered
    };
    const std::vector<Case> cases{
        {"no code", kNewNumber, "", "请输入验证码"},
        {"a code", kNewNumber, "5521", ""},
        {"the same number again", kNewNumber, "5521", "该手机号已注册"},
        {"a seeded number", localstack::kSeedTeacherAccount, "5521", "该手机号已注册"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        Outcome outcome;
        client().registerNewWithTel_code_password_successedBlock_failedBolck(
            one.number, one.code, "new-pw3", outcome.success(), outcome.failure());
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_TRUE(outcome.reply);
        EXPECT_EQ(isReplySuccess(*outcome.reply), one.refusal.empty()) << outcome.reply->dump();
        if (!one.refusal.empty()) {
            EXPECT_EQ(replyRefusalText(*outcome.reply), one.refusal);
        }
    }
    EXPECT_EQ(verify(kNewNumber).value("parent_statu", ""), "1");

    Outcome login;
    client().loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
        kNewNumber, SkolvaEncrypt::Skolvamd5("new-pw3"), "1", "3", login.success(), login.failure());
    ASSERT_TRUE(waitFor(login));
    ASSERT_TRUE(login.reply);
    EXPECT_TRUE(isReplySuccess(*login.reply)) << login.reply->dump();
    EXPECT_EQ(login.reply->at("data").value("userType", 0), 3);
}

// A password the stack is told (a reset, the offer to set one first, a change) is the one a login takes from
// then on: the earlier one is refused "密码错误", as the service refuses it. A refused setting keeps the old.
TEST_F(StackLoginTest, APasswordSetIsTheOneALoginTakesAndTheEarlierOneIsRefused) {
    const std::string seeded = SkolvaEncrypt::Skolvamd5(localstack::kSeedPassword);
    const std::string chosen = SkolvaEncrypt::Skolvamd5("chosen-pw4");
    struct Case {
        std::string what;
        std::string account;
        std::string userType;
        std::function<void(Outcome&)> set;
        std::string refusal;  // empty: taken
    };
    const std::vector<Case> cases{
        {"a reset", localstack::kSeedParentAccount, "3",
         [&](Outcome& o) {
             client().newResetPassword_account_password_successedBlock_failedBolck(
                 "5521", localstack::kSeedParentAccount, chosen, o.success(), o.failure(), "3");
         },
         ""},
        {"the first password of one who never set one", localstack::kSeedNewcomerAccount, "3",
         [&](Outcome& o) {
             client().newResetPassword_account_password_successedBlock_failedBolck(
                 "5521", localstack::kSeedNewcomerAccount, chosen, o.success(), o.failure(), "3");
         },
         ""},
        {"a change by the logged-in teacher", localstack::kSeedTeacherAccount, "1",
         [&](Outcome& o) {
             client().modifyPassword_oldPwd_successedBlock_failedBolck(chosen, seeded, o.success(),
                                                                       o.failure());
         },
         ""},
        {"a change whose old password is wrong", localstack::kSeedBothRolesAccount, "1",
         [&](Outcome& o) {
             client().modifyPassword_oldPwd_successedBlock_failedBolck(chosen, chosen, o.success(),
                                                                       o.failure());
         },
         "原密码错误"},
        {"a reset without a code", localstack::kSeedSeniorParentAccount, "3",
         [&](Outcome& o) {
             client().newResetPassword_account_password_successedBlock_failedBolck(
                 "", localstack::kSeedSeniorParentAccount, chosen, o.success(), o.failure(), "3");
         },
         "请输入验证码"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        if (one.what.starts_with("a change")) {
            ASSERT_NO_FATAL_FAILURE(logInAs(one.account.c_str(), one.userType.c_str()));
        }
        Outcome set;
        one.set(set);
        ASSERT_TRUE(waitFor(set));
        ASSERT_TRUE(set.reply);
        EXPECT_EQ(isReplySuccess(*set.reply), one.refusal.empty()) << set.reply->dump();
        if (!one.refusal.empty()) {
            EXPECT_EQ(replyRefusalText(*set.reply), one.refusal);
        }
        for (const auto& [password, lets] :
             std::map<std::string, bool>{{seeded, !one.refusal.empty()}, {chosen, one.refusal.empty()}}) {
            Outcome login;
            client().loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
                one.account, password, "1", one.userType, login.success(), login.failure());
            ASSERT_TRUE(waitFor(login));
            ASSERT_TRUE(login.reply);
            EXPECT_EQ(isReplySuccess(*login.reply), lets) << (password == seeded ? "the earlier" : "the new");
            if (!lets) {
                EXPECT_EQ(replyRefusalText(*login.reply), "密码错误");
            }
        }
    }
}

// An account of both roles logs in as the role chosen, and sees that role's side of the school.
TEST_F(StackLoginTest, AnAccountOfBothRolesLogsInAsTheRoleChosen) {
    for (const char* role : {"1", "3"}) {
        SCOPED_TRACE(role);
        Outcome outcome;
        client().loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
            localstack::kSeedBothRolesAccount, SkolvaEncrypt::Skolvamd5(localstack::kSeedPassword), "1", role,
            outcome.success(), outcome.failure());
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_TRUE(outcome.reply);
        EXPECT_EQ(outcome.reply->at("data").value("userType", 0), std::stoi(role));
        EXPECT_FALSE(outcome.reply->at("data").at("studentData").empty()) << "the account has a child";
    }
}

// A parent's children come with their grade as the phone's grade list knows it: the resource lists are
// chosen by it, and a child without one shows a grade label with no name.
TEST_F(StackLoginTest, AParentsChildrenComeWithTheirGrade) {
    Outcome outcome;
    client().loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
        localstack::kSeedParentAccount, SkolvaEncrypt::Skolvamd5(localstack::kSeedPassword), "1", "3",
        outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_TRUE(outcome.reply);
    const auto& children = outcome.reply->at("data").at("studentData");
    ASSERT_FALSE(children.empty());
    // The phone's grade list ("BWGradeList") from its first school grades.
    const std::map<std::string, std::string> phoneGrades{{"5", "一年级"}, {"6", "二年级"}, {"7", "三年级"}};
    for (const auto& child : children) {
        SCOPED_TRACE(child.dump());
        const auto grade = phoneGrades.find(child.value("gradeid", ""));
        ASSERT_NE(grade, phoneGrades.end());
        EXPECT_EQ(child.value("gradename", ""), grade->second);
        EXPECT_TRUE(child.value("classname", "").starts_with(grade->second)) << "the grade is the class's own";
    }
}

}  // namespace
}  // namespace lumesca::test
