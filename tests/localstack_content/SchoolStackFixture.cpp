/*
 * Runs the local stack inside the test process. open() builds the store, then the servers over it,
 * then the client configuration taken from those servers; TearDown() and restart() release them in
 * the reverse order. logIn() sends its request through ask() and keeps the session for later
 * client commands.
 */
#include "SchoolStackFixture.h"

#include <gtest/gtest.h>

#include "SchoolSeed.h"
#include "api/HttpConnctionManager.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "support/RealTimeWait.h"
#include "support/ReplyWait.h"

namespace lumesca::test {

void SchoolStackFixture::SetUp() {
    SandboxFixture::SetUp();
    open(false);
}

void SchoolStackFixture::TearDown() {
    config_.reset();
    // The servers were built over *store_, so they go before the store does.
    stack_.reset();
    store_.reset();
    HttpConnctionManager::resetForTesting();
    SandboxFixture::TearDown();
}

void SchoolStackFixture::restart(bool reseed) {
    config_.reset();
    stack_.reset();
    store_.reset();
    open(reseed);
}

void SchoolStackFixture::open(bool reseed) {
    std::string error;
    store_ = localstack::SchoolStore::open(data_.path(), reseed, error);
    // Must hold before store_ is dereferenced for the servers.
    ASSERT_NE(store_, nullptr) << error;
    stack_ = std::make_unique<localstack::LocalStack>(*store_, 0, data_.path());
    config_.emplace(stack_->clientConfiguration());
    // Comes after the new configuration is in place, so client state from the servers before a
    // restart is not carried over.
    HttpConnctionManager::resetForTesting();
}

bool SchoolStackFixture::logIn(const std::string& account, const std::string& userType) {
    const auto reply = ask([&](SuccessBlock success, FailedBlock failure) {
        HttpConnctionManager::sharedInstance()
            .loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
                account, SkolvaEncrypt::Skolvamd5(localstack::kSeedPassword), "1", userType,
                std::move(success), std::move(failure));
    });
    if (!accepted(reply)) {
        return false;
    }
    // Reached only for an accepted reply, so a refused login leaves the earlier session as it was.
    GlobalData::getInstance().setAccessToken(reply->at("data").value("token", ""));
    LoginUserUtil::writeDictionaryToPlist(reply->at("data"));
    return true;
}

std::optional<nlohmann::json> SchoolStackFixture::ask(const Command& command,
                                                      const std::function<bool()>& orUntil) {
    return awaitReply(command, orUntil);
}

bool accepted(const std::optional<nlohmann::json>& reply) {
    // The object check comes first because value() throws on JSON that is not an object.
    return reply && reply->is_object() && reply->value("result", "") == "1";
}

}  // namespace lumesca::test
