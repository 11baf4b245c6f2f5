/*
 * Sends a seeded account's login through the client's own call to the local stack, then decodes
 * the first entry of "studentData" with LoginUserChildrenInfoDTO and checks the child, class and
 * school names that come out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolSeed.h"
#include "SchoolStackFixture.h"
#include "api/HttpConnctionManager.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/SkolvaEncrypt.h"

namespace lumesca::test {
namespace {

using SchoolLoginTest = SchoolStackFixture;

TEST_F(SchoolLoginTest, AParentsLoginNamesEachChildsClassAsTheClientReadsIt) {
    const auto reply = ask([](SuccessBlock success, FailedBlock failure) {
        HttpConnctionManager::sharedInstance()
            .loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
                "13800000013", SkolvaEncrypt::Skolvamd5(localstack::kSeedPassword), "1", "3",
                std::move(success), std::move(failure));
    });
    // Must hold before the reply is read: it is empty when the request failed, and a refusal need
    // not carry "data".
    ASSERT_TRUE(accepted(reply));
    const auto& children = reply->at("data").at("studentData");
    // Stops the test before children[0] is read from an empty list.
    ASSERT_EQ(children.size(), 1U) << children.dump();
    LoginUserChildrenInfoDTO child;
    child.encodeFromDictionary(children[0]);
    EXPECT_EQ(child.childrenName, "陈小雨");
    // The inbox marks and the badges go by the class the server knows the child in.
    EXPECT_EQ(child.remoteId, "32");
    EXPECT_EQ(child.classId, "32");
    EXPECT_EQ(child.className, "二年级2班");
    EXPECT_EQ(child.schoolName, "实验小学");
}

}  // namespace
}  // namespace lumesca::test
