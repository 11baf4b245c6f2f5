/*
 * Runs the local stack inside the test process and gives each test a client already logged in to
 * it. SetUp opens the store, builds the stack on it, points the client's configuration at the
 * stack and only then logs in; TearDown takes these down in reverse. Lines logged by the server
 * threads are collected under a lock, so a test can count the requests the stack left unanswered.
 */
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "LocalStack.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {

// What the stack wrote on its log, from its servers' threads.
class StackLogLines {
  public:
    // The returned function keeps a pointer to this object, so the object has to outlive the stack
    // that logs through it.
    localstack::StackLog sink() {
        return [this](const std::string& line) {
            const std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
    }
    std::vector<std::string> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    mutable std::mutex mutex_;  // guards lines_
    std::vector<std::string> lines_;
};

// The stack in this process, the client's configuration pointed at it and a teacher logged in through it.
class StackFixture : public ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        std::string error;
        store_ = localstack::SchoolStore::open(data_.path(), true, error);
        ASSERT_NE(store_, nullptr) << error;
        // The stack works on the store passed here, so TearDown releases the stack first.
        stack_ = std::make_unique<localstack::LocalStack>(*store_, 0, data_.path(), log_.sink());
        stackConfig_.emplace(stack_->clientConfiguration());
        // Comes after the configuration switch and before the first command; TearDown resets again
        // before the configuration is restored.
        HttpConnctionManager::resetForTesting();
        logInAs(localstack::kSeedTeacherAccount, "1");
    }

    void TearDown() override {
        HttpConnctionManager::resetForTesting();
        stackConfig_.reset();
        stack_.reset();
        store_.reset();
        ApiFixture::TearDown();
    }

    // Logs in with the seeded password; both places the client's commands take their token from hold the
    // session the stack issued.
    void logInAs(const char* account, const char* userType) {
        Outcome outcome;
        client().loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
            account, SkolvaEncrypt::Skolvamd5(localstack::kSeedPassword), "1", userType, outcome.success(),
            outcome.failure());
        // A failed ASSERT leaves only this helper. From SetUp that still skips the test body, but
        // a test calling it directly goes on.
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_TRUE(outcome.reply) << (outcome.error ? outcome.error->message : "");
        const nlohmann::json data = outcome.reply->at("data");
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(data));
        GlobalData::getInstance().setAccessToken(data.value("token", ""));
        GlobalData::saveToDisk_forKey(data.value("token", ""), GlobalData::kTokenKey);
    }

    // Counts over the whole log so far, so a test interested in one command compares the count
    // before and after it.
    std::size_t unansweredCount() const {
        std::size_t count = 0;
        for (const auto& line : log_.lines()) {
            count += line.starts_with("unanswered:") ? 1 : 0;
        }
        return count;
    }

    ScratchDirectory data_{"lumesca-stack-table"};
    // Declared before stack_, so it is destroyed after it and the sink stays valid for as long as
    // the stack can log.
    StackLogLines log_;
    std::unique_ptr<localstack::SchoolStore> store_;
    std::unique_ptr<localstack::LocalStack> stack_;
    std::optional<ScopedConfig> stackConfig_;
};

}  // namespace lumesca::test
