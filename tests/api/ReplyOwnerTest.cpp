#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "foundation/AccountScope.h"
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

}  // namespace
}  // namespace lumesca
