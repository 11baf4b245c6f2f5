/*
 * Runs the stack as a separate process on a scratch data folder and checks it from three sides:
 * its own output and files, the client's calls made in this process, and the client's executable.
 * A stack that gets ready has written its configuration, StackClient holds that configuration
 * while it lives, and storedContents() opens the same folder's store to see what was kept. The
 * client's shared manager, token and login record outlast a single call, so a StackClient is built
 * once its stack is ready and before the calls that depend on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalStackProcess.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "api/HttpConnctionManager.h"
#include "api/SessionExpiry.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/os/Files.h"
#include "platform/os/UserDefaults.h"
#include "support/ChildExitReport.h"
#include "support/LoopbackServer.h"
#include "support/RealTimeWait.h"
#include "support/ReplyWait.h"
#include "support/SandboxFixture.h"
#include "support/ScopedConfig.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

using localstack::kSeedPassword;

class LocalStackTest : public SandboxFixture {
  protected:
    // A folder inside the scratch directory, not the scratch directory itself, so a test can put
    // other files beside it through parent_path() without the stack finding them among its data.
    std::filesystem::path data() const { return scratch_ / "data"; }

    // The messages the store on disk keeps for the user, read beside the running stack.
    std::vector<std::string> storedContents(const std::string& userId) const {
        std::string error;
        const auto store = localstack::SchoolStore::open(data(), false, error);
        // This check does not end the function, so a store that fails to open reports its error
        // and the caller gets an empty list. Callers that look for an absent message therefore
        // depend on this failure being recorded.
        EXPECT_NE(store, nullptr) << error;
        std::vector<std::string> contents;
        if (store) {
            for (const auto& message : store->messagesFor(userId, {.pageSize = 100})) {
                contents.push_back(message.content);
            }
        }
        return contents;
    }

  private:
    ScratchDirectory scratch_{"lumesca-localstack-test"};
};

// The client's own calls, made in this process against the stack's configuration.
class StackClient {
  public:
    // Members are constructed before this body runs, so the shared manager is reset with the
    // stack's configuration already in place and the calls that follow start from it.
    explicit StackClient(const LocalStackProcess& stack) : config_(stack.configuration()) {
        HttpConnctionManager::resetForTesting();
    }
    // The body of a destructor runs before its members are destroyed, so the manager is reset
    // while config_ still exists. Nothing set up for this stack is then carried into the next
    // client.
    ~StackClient() { HttpConnctionManager::resetForTesting(); }

    // Logs in with the seeded password and keeps the session's token where the client's commands read it.
    bool logIn(const std::string& account, const std::string& userType) {
        const auto reply = awaitReply([&](SuccessBlock success, FailedBlock failure) {
            HttpConnctionManager::sharedInstance().loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
                account, SkolvaEncrypt::Skolvamd5(kSeedPassword), "1", userType, std::move(success),
                std::move(failure));
        });
        // A missing reply and a refused login both give false, and the stored token and user
        // record are left as they were.
        if (!reply || reply->value("result", "") != "1") {
            return false;
        }
        GlobalData::getInstance().setAccessToken(reply->at("data").value("token", ""));
        LoginUserUtil::writeDictionaryToPlist(reply->at("data"));
        return true;
    }

    // Returns the reply whatever its result says, so a refusal arrives as a reply with result "0"
    // and not as an empty optional. orUntil gives the wait a second way to end, for a request
    // whose callbacks are not expected to run; the optional is then empty.
    std::optional<nlohmann::json> sendNotice(const std::string& classIds, const std::string& content,
                                             const std::function<bool()>& orUntil = {}) {
        return awaitReply(
            [&](SuccessBlock success, FailedBlock failure) {
                HttpConnctionManager::sharedInstance()
                    .sendMessage_classroomIds_userIds_subjectId_messageContent_picUrls_voiceUrl_timing_voicenum_voteJson_issendself_successBlock_failedBolck(
                        "2", classIds, "", "", content, "", "", "", 0, "", 0, std::move(success), std::move(failure));
            },
            orUntil);
    }

    // The contents of the first page of the inbox's notices and homework.
    std::vector<std::string> inbox() {
        const auto reply = awaitReply([&](SuccessBlock success, FailedBlock failure) {
            HttpConnctionManager::sharedInstance()
                .getMessageList_searchPage_type_keyValue_smsMessageType_successBlock_failedBolck(
                    "", "1", "1", "", "2,14", std::move(success), std::move(failure));
        });
        // No reply and a reply without data both end as an empty list, so a caller has to check
        // that the list is not empty before it reads front().
        std::vector<std::string> contents;
        if (reply && reply->contains("data")) {
            for (const auto& row : reply->at("data")) {
                contents.push_back(row.value("messageContent", ""));
            }
        }
        return contents;
    }

  private:
    ScopedConfig config_;
};

TEST_F(LocalStackTest, StartsOnLoopbackAndWritesTheClientConfigurationAndItsAuthority) {
    LocalStackProcess stack(data());
    ASSERT_TRUE(stack.ready()) << stack.output();
    // The printed paths must equal the ones LocalStackProcess builds from the data folder, because
    // configuration() reads the file at the built path and not at the printed one.
    EXPECT_NE(stack.output().find("configuration: " + stack.configurationFile().string() + "\n"), std::string::npos)
        << stack.output();
    EXPECT_NE(stack.output().find("certificate authority: " + stack.authorityFile().string() + "\n"),
              std::string::npos)
        << stack.output();

    const auto servers = stack.configuration()["servers"];
    for (const char* role : {"terminalGateway", "apiServer", "legacyInterfaces", "classSpace", "fileHost",
                             "onlineChat", "statisticsCollector", "chatHttp", "chatBroker"}) {
        SCOPED_TRACE(role);
        ASSERT_TRUE(servers.contains(role)) << servers.dump();
        EXPECT_TRUE(servers[role].get<std::string>().starts_with("127.0.0.1:")) << servers.dump();
    }
    const auto authority = os::readFile(stack.authorityFile());
    ASSERT_TRUE(authority);
    EXPECT_TRUE(authority->starts_with("-----BEGIN CERTIFICATE-----")) << *authority;

    // Only finished files: nothing left under a temporary name.
    std::set<std::string> names;
    // The folder is listed while the stack is still running. Collecting the names in a set makes
    // the listing order irrelevant, and the comparison below fails on an extra name as well as on
    // a missing one.
    for (const auto& entry : std::filesystem::directory_iterator(data())) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"ca.pem", "files", "lumesca-config.json", "school.sqlite"}));
    for (const auto& entry : std::filesystem::directory_iterator(data() / "files")) {
        EXPECT_EQ(entry.path().extension(), ".jpg") << "only the seeded pictures, whole: " << entry.path();
    }
    // stop() returns an optional, and an empty one never equals 0, so this also fails when the
    // stack could not be signalled or did not end in time.
    EXPECT_EQ(stack.stop(), 0) << stack.exitReport();
}

TEST_F(LocalStackTest, RefusesBadInputWithOneMessageAndAnExitStatus) {
    // Holds its port until the test returns, so the case that asks for the same port finds it in
    // use.
    const LoopbackServer taken;
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // child starts. The file serves as a path component where a folder is needed and as a rates
    // file that is not JSON.
    std::ofstream(data().parent_path() / "plain-file") << "not a folder";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Status 2 goes with arguments that are refused as given, including --fault-rates without
    // --faults and a rates file that does not exist. Status 1 goes with well-formed arguments the
    // stack cannot work with: an unusable folder, a taken port, or a rates file with the wrong
    // content.
    const std::vector<Case> cases{
        {{"--bogus"}, 2, "--bogus"},
        {{"--port", "70000"}, 2, "--port"},
        {{"--data"}, 2, "--data"},
        {{"--data", (data().parent_path() / "plain-file" / "school").string()}, 1, "cannot use"},
        {{"--data", data().string(), "--port", std::to_string(taken.port())}, 1, "is the port taken"},
        {{"--faults", "many"}, 2, "--faults"},
        {{"--fault-rates", (data().parent_path() / "plain-file").string()}, 2, "--faults"},
        {{"--faults", "1", "--fault-rates", (data().parent_path() / "none.json").string()}, 2, "--fault-rates"},
        {{"--data", data().string(), "--faults", "1", "--fault-rates", (data().parent_path() / "plain-file").string()},
         1,
         "not a JSON object"},
    };
    for (const auto& [arguments, status, message] : cases) {
        SCOPED_TRACE(nlohmann::json(arguments).dump());
        const auto finished = LocalStackProcess::runToEnd(arguments);
        EXPECT_EQ(finished.status, status) << finished.output;
        EXPECT_NE(finished.output.find(message), std::string::npos) << finished.output;
        // A refusal has to come before the stack announces itself, since the constructor of
        // LocalStackProcess takes that word as the sign that it can be used.
        EXPECT_EQ(finished.output.find("ready"), std::string::npos) << finished.output;
    }
}

TEST_F(LocalStackTest, TheSeededTeacherLogsInWithTheClientPointedAtTheStack) {
    LocalStackProcess stack(data());
    ASSERT_TRUE(stack.ready()) << stack.output();
    // The sandbox remembers the teacher with auto-login on, as after an earlier login.
    ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist({{"userName", localstack::kSeedTeacherAccount},
                                                    {"passWord", SkolvaEncrypt::Skolvamd5(kSeedPassword)},
                                                    {"autoLogin", "1"},
                                                    {"isLogined", "1"},
                                                    {"userType", "1"},
                                                    {"isSkolva", "0"}}));
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", true);
    // The client started below is another process, so it can see these settings only once they are
    // written out under the sandbox's home.
    ASSERT_TRUE(os::UserDefaults::standard()->synchronize());

    // The home and the configuration are given as arguments, with the matching variables passed
    // empty so that they name no other place. The authority file goes in through the environment,
    // to let the client verify the stack's certificate.
    const auto app = ChildProcess::start(
        LUMESCA_EXECUTABLE,
        {"--home", home().string(), "--config", stack.configurationFile().string(), "--print-screen"},
        {{"LUMESCA_HOME", ""}, {"LUMESCA_CONFIG", ""}, {"LUMESCA_CA_FILE", stack.authorityFile().string()}});
    ASSERT_NE(app, nullptr);
    // The home tab, in the logged-in container, follows the login screen only once the stack accepted the
    // account and password.
    EXPECT_TRUE(app->readUntil("screen: MainViewController\n", kRealTimeCeilingSeconds)) << app->output();
    ASSERT_TRUE(app->sendSignal(SIGTERM));
    // Status 0 after SIGTERM means the client handled the signal and closed down in order; a
    // process killed by the signal would not have exited with 0.
    EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 0) << appExitReport(*app, home());
    EXPECT_EQ(stack.stop(), 0) << stack.exitReport();
}

TEST_F(LocalStackTest, ANoticeTheTeacherSendsReachesTheParentAndOutlivesARestart) {
    const std::string notice = "明天带彩笔和画纸";
    {
        LocalStackProcess stack(data());
        ASSERT_TRUE(stack.ready()) << stack.output();
        StackClient teacher(stack);
        ASSERT_TRUE(teacher.logIn(localstack::kSeedTeacherAccount, "1"));
        const auto sent = teacher.sendNotice("31", notice);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->value("result", ""), "1") << sent->dump();
        // A class the teacher does not teach is refused, and nothing is stored for it.
        const auto elsewhere = teacher.sendNotice("99", "别的班");
        ASSERT_TRUE(elsewhere);
        EXPECT_EQ(elsewhere->value("result", ""), "0") << elsewhere->dump();
        EXPECT_EQ(stack.stop(), 0) << stack.exitReport();
    }
    const auto stored = storedContents(localstack::kSeedTeacherId);
    ASSERT_FALSE(stored.empty());
    // The latest message comes first, ahead of the seeded ones. Had the refused notice to class 99
    // been stored it would stand here instead, so this line checks both sends.
    EXPECT_EQ(stored.front(), notice);
    {
        LocalStackProcess stack(data());
        ASSERT_TRUE(stack.ready()) << stack.output();
        StackClient parent(stack);
        // User type "3" is the parent, where the teacher above logs in with "1".
        ASSERT_TRUE(parent.logIn(localstack::kSeedParentAccount, "3"));
        const auto inbox = parent.inbox();
        ASSERT_FALSE(inbox.empty());
        EXPECT_EQ(inbox.front(), notice);
        EXPECT_EQ(stack.stop(), 0) << stack.exitReport();
    }
    {
        // --reset seeds the school afresh: the notice is gone, the seeded messages are back.
        LocalStackProcess stack(data(), {"--reset"});
        ASSERT_TRUE(stack.ready()) << stack.output();
        EXPECT_EQ(stack.stop(), 0) << stack.exitReport();
    }
    const auto afterReset = storedContents(localstack::kSeedTeacherId);
    // Without this check an empty store would pass the search below, though the reset had failed
    // to seed anything.
    EXPECT_FALSE(afterReset.empty());
    EXPECT_EQ(std::ranges::find(afterReset, notice), afterReset.end());
}

TEST_F(LocalStackTest, RequestsWithoutASessionOfTheStackAreAnsweredAsAnExpiredSession) {
    LocalStackProcess stack(data());
    ASSERT_TRUE(stack.ready()) << stack.output();
    StackClient stranger(stack);
    // Fills both places that logIn() writes, so the request goes out as if from a logged-in user
    // but with a token this stack never issued.
    GlobalData::getInstance().setAccessToken("not-a-session");
    LoginUserUtil::writeDictionaryToPlist({{"token", "not-a-session"}, {"userId", "5001"}});
    // The client hands an expired session to its own logout path instead of the caller.
    const auto sessionEnded = [] { return os::UserDefaults::standard()->boolForKey(SessionExpiry::kExpiredFlagKey); };
    // Neither callback is expected here, so the wait ends when the flag is set; without
    // sessionEnded it could end only at its own time limit.
    const auto sent = stranger.sendNotice("31", "不该发出", sessionEnded);
    // The streamed text is evaluated only when the check fails, which is when sent holds a value,
    // so the dereference is not reached on an empty optional.
    EXPECT_FALSE(sent) << sent->dump();
    EXPECT_TRUE(sessionEnded());
    EXPECT_EQ(stack.stop(), 0) << stack.exitReport();
    const auto stored = storedContents(localstack::kSeedTeacherId);
    EXPECT_EQ(std::ranges::find(stored, "不该发出"), stored.end());
}

}  // namespace
}  // namespace lumesca::test
