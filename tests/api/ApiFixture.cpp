/*
 * Resets the shared HTTP client around a test and drives the main loop while requests finish. The
 * waits go through one predicate loop, which returns false once its time cap is reached, so
 * callers must check the result.
 */
#include "ApiFixture.h"

#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void ApiFixture::SetUp() {
    SandboxClockFixture::SetUp();
    config_.emplace(servers.configPatch());
    // Reset after the config patch, so the next manager is made under the loopback settings.
    HttpConnctionManager::resetForTesting();
}

void ApiFixture::TearDown() {
    HttpConnctionManager::resetForTesting();
    // Undone in reverse of SetUp: client, config patch, then sandbox.
    config_.reset();
    SandboxClockFixture::TearDown();
}

void ApiFixture::logIn(const std::string& token, const std::string& userId) {
    ASSERT_TRUE(
        LoginUserUtil::writeDictionaryToPlist({{"userId", userId}, {"token", token}, {"userType", "1"}}));
    GlobalData::saveToDisk_forKey(token, GlobalData::kTokenKey);
}

bool ApiFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

bool ApiFixture::waitFor(const Outcome& outcome) {
    return waitUntil([&] { return outcome.calls > 0; });
}

bool ApiFixture::waitForCalls(const LoopbackApiServer& server, std::size_t count) {
    return waitUntil([&] { return server.callCount() >= count; });
}

void ApiFixture::expectLaterFailure(const std::string& what, ApiError::Kind kind,
                                    const std::function<void(Outcome&)>& send) {
    SCOPED_TRACE(what);
    Outcome outcome;
    send(outcome);
    EXPECT_EQ(outcome.calls, 0) << "the failure comes on a later turn, as a reply would";
    ASSERT_TRUE(waitFor(outcome));
    // Counted again after the wait, as a second callback may have followed the first.
    EXPECT_EQ(outcome.calls, 1);
    // Fatal, because the next check dereferences the optional.
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, kind);
    EXPECT_FALSE(outcome.operationReported);
    EXPECT_FALSE(outcome.reply);
}

}  // namespace lumesca::test
