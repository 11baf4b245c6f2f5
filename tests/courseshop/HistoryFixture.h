/*
 * Gives a history test an empty watch history for user 1001: the sandbox is set up first, then
 * KXDBManager is reset and the login is written. TearDown goes the other way, resetting the
 * manager while the sandbox still stands.
 */
#pragma once

#include <string>

#include "courseshop/KXDBManager.h"
#include "foundation/LoginUserUtil.h"
#include "support/SandboxFixture.h"

namespace lumesca::test {

// The watch history on a real SQLite file in a fresh sandbox, on the manual clock.
class HistoryFixture : public SandboxClockFixture {
  protected:
    void SetUp() override {
        SandboxClockFixture::SetUp();
        KXDBManager::resetForTesting();
        logInAs("1001");
    }
    void TearDown() override {
        KXDBManager::resetForTesting();
        SandboxClockFixture::TearDown();
    }
    static void logInAs(const std::string& userId) {
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", userId}, {"userType", "3"}}));
    }
    static KXDataModel video(std::int64_t resId, const std::string& title = "视频") {
        KXDataModel model;
        model.resId = resId;
        model.title = title;
        model.author = "作者";
        model.pic_path = "http://i/" + std::to_string(resId) + ".jpg";
        model.video_path = "http://v/" + std::to_string(resId) + ".flv";
        model.combo = 9;
        model.parentid = 0;
        return model;
    }
};

}  // namespace lumesca::test
