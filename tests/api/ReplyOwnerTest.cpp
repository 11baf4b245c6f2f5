#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "foundation/AccountLeftovers.h"
#include "foundation/AccountScope.h"
#include "foundation/LocalImageHelper.h"
#include "platform/net/RecordingTransport.h"
#include "support/ReplyFence.h"

namespace lumesca {
namespace {

using test::Outcome;
using test::ServerReply;

// A reply belongs to the account that asked: the client drops it, success or failure alike, once that
// account has left, and keeps it for a request sent unbound.
class ReplyOwnerTest : public test::ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        fence_.emplace();
        logIn("tok-1001");
        servers.gateway.onCommand("getSubjectList", answer(ServerReply::encrypted(okReply())));
        servers.gateway.onCommand("sendMessage", answer(ServerReply::httpError(500)));
        servers.downloads.onPath("/subjects.json", answer(ServerReply::plain({{"subjects", 3}})));
        servers.downloads.onPath("/v.spx", answer(ServerReply::rawText("OggS voice", "audio/ogg")));
    }
    void TearDown() override {
        fence_.reset();
        ApiFixture::TearDown();
    }

    struct Request {
        const char* name;
        std::function<void(Outcome&)> send;
    };

    // One of each way a reply comes back: a command answered, a command failed, a plain GET, an upload
    // failed before anything went out, a download saved.
    std::vector<Request> requests() {
        const auto get = servers.downloads.url("/subjects.json");
        const auto voice = servers.downloads.url("/v.spx");
        return {
            {"a command's success",
             [](Outcome& o) { client().getSubjectList_failedBolck(o.success(), o.failure()); }},
            {"a command's failure",
             [](Outcome& o) {
                 client()
                     .sendMessage_classroomIds_userIds_subjectId_messageContent_picUrls_voiceUrl_timing_voicenum_voteJson_issendself_successBlock_failedBolck(
                         "1", "31", "", "1", "text", "", "", "", 0, "", 0, o.success(), o.failure());
             }},
            {"a plain GET",
             [get](Outcome& o) {
                 client().startGetWith_paragram_successedBlock_failedBolck(get, nullptr, o.success(),
                                                                           o.failure());
             }},
            {"an upload without its file",
             [](Outcome& o) {
                 client().uploadFile_withIsPicType_successedBlock_failedBolck(std::nullopt, true, o.success(),
                                                                               o.failure());
             }},
            {"a download",
             [voice](Outcome& o) {
                 client().downloadAudioFile_url_downFileSuccessedBlock(
                     "voice-owner.spx", voice, [&o](const std::optional<std::string>& path) {
                         ++o.calls;
                         o.reply = path ? nlohmann::json(*path) : nlohmann::json();
                     });
             }},
        };
    }

    bool waitForEveryReply() { return fence_->waitForEveryReply(); }

  private:
    std::optional<test::ReplyFence> fence_;
};

TEST_F(ReplyOwnerTest, AReplyReachesTheAccountThatAskedWhileItIsLoggedIn) {
    for (const Request& request : requests()) {
        SCOPED_TRACE(request.name);
        Outcome outcome;
        request.send(outcome);
        ASSERT_TRUE(waitForEveryReply());
        EXPECT_EQ(outcome.calls, 1);
    }
}

TEST_F(ReplyOwnerTest, AReplyLandingAfterItsAccountLeftReachesNobody) {
    for (const Request& request : requests()) {
        SCOPED_TRACE(request.name);
        Outcome outcome;
        request.send(outcome);
        AccountScope::end();
        ASSERT_TRUE(waitForEveryReply());
        EXPECT_EQ(outcome.calls, 0) << "the next account hears nothing of it";
    }
}

TEST_F(ReplyOwnerTest, ARequestSentUnboundIsAnsweredWhoeverIsLoggedIn) {
    for (const Request& request : requests()) {
        SCOPED_TRACE(request.name);
        Outcome outcome;
        AccountScope::sendUnbound(AccountScope::Unbound::VersionCheck, [&] { request.send(outcome); });
        AccountScope::end();
        ASSERT_TRUE(waitForEveryReply());
        EXPECT_EQ(outcome.calls, 1);
    }
    Outcome bound;
    requests().front().send(bound);
    AccountScope::end();
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(bound.calls, 0) << "only what was sent inside is unbound";
}

// The end of an account stops the work behind its requests, not only their replies: an upload sends no
// more of the person's file and a download writes nothing into her folder for the next person's session.
// A request sent unbound runs on.
class AccountEndTest : public test::ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        logIn("tok-1001");
        transport_->setHandler([](const net::HttpRequest&) { return std::nullopt; });  // holds every request
        HttpConnctionManager::useTransportForTesting(transport_);
    }

    std::shared_ptr<net::RecordingTransport> transport_ = std::make_shared<net::RecordingTransport>();
};

TEST_F(AccountEndTest, WhatAnAccountHasUnderWayIsCancelledWhenItEnds) {
    struct Case {
        const char* name;
        bool unbound;
        std::function<void()> send;
    };
    const auto ignore = [](const std::optional<std::string>&) {};
    const Case cases[] = {
        {"a command", false, [] { client().getSubjectList_failedBolck(nullptr, nullptr); }},
        {"an upload", false,
         [] {
             client().uploadFile_withIsPicType_successedBlock_failedBolck("jpeg", true, nullptr, nullptr);
         }},
        {"a voice download", false,
         [ignore] {
             client().downloadAudioFile_url_downFileSuccessedBlock("voice-left.spx",
                                                                   "http://127.0.0.1:9/v.spx", ignore);
         }},
        {"a picture download", false,
         [] { client().downloadPictureFiel_successedBlock("http://127.0.0.1:9/p.jpg", nullptr); }},
        {"a picture download for a delegate", false,
         [] { client().downloadPictureFiel("http://127.0.0.1:9/q.jpg"); }},
        {"a command sent unbound", true,
         [] {
             AccountScope::sendUnbound(AccountScope::Unbound::VersionCheck,
                                       [] { client().getSubjectList_failedBolck(nullptr, nullptr); });
         }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::size_t heldBefore = transport_->heldCount();
        testCase.send();
        ASSERT_EQ(transport_->heldCount(), heldBefore + 1) << "the request is under way";
        AccountScope::end();
        EXPECT_EQ(transport_->heldCount(), testCase.unbound ? heldBefore + 1 : heldBefore);
    }
}

// A download cancelled with its account leaves nothing in the user's folder: neither the part it wrote nor
// the empty file that claimed its name.
TEST_F(AccountEndTest, ADownloadCancelledWithItsAccountLeavesNoFileBehind) {
    LocalImageHelper::createUploadFileInDocument();
    const auto ignore = [](const std::optional<std::string>&) {};
    client().downloadAudioFiel("http://127.0.0.1:9/left.spx");
    client().downloadAudioFile_url_downFileSuccessedBlock("left.spx", "http://127.0.0.1:9/named.spx", ignore);
    client().downloadPictureFiel_successedBlock("http://127.0.0.1:9/left.jpg", nullptr);
    ASSERT_EQ(transport_->heldCount(), 3u);
    AccountScope::end();  // the transport reports each cancelled at once
    ASSERT_EQ(transport_->heldCount(), 0u);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(LocalImageHelper::getStoredFilePath())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{});
}

// What the end itself sets off for the next session (an emptier asking afresh) is that session's and runs.
TEST_F(AccountEndTest, ARequestTheEndSendsForTheNextSessionRuns) {
    // Registered before the client exists, so it runs before the client's own step of the end.
    HttpConnctionManager::resetForTesting();
    const auto asksAfresh = AccountLeftovers::shared().whenAccountEnds(
        AccountLeftover::ClassThemes, [] { client().getSubjectList_failedBolck(nullptr, nullptr); });
    HttpConnctionManager::useTransportForTesting(transport_);
    client().getSubjectList_failedBolck(nullptr, nullptr);
    ASSERT_EQ(transport_->heldCount(), 1u);
    AccountScope::end();
    EXPECT_EQ(transport_->heldCount(), 1u) << "the leaving account's request went, the next session's runs";
}

}  // namespace
}  // namespace lumesca
