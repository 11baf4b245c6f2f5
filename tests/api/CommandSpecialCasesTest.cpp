/*
 * Exercises client commands whose outcome depends on a condition rather than on a fixed set of
 * fields: missing file data, an upload type that sends no file, a stored login, percent escaping
 * and what is logged. The tests that send something first register the gateway's answer, then call
 * the client with an Outcome's two callbacks and wait for it before reading what the gateway
 * recorded. They share the login made during set-up, and the password reset test writes login
 * records of its own over it.
 */
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ApiFixture.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/RunLoop.h"
#include "support/LogCapture.h"

namespace lumesca {
namespace {

using test::Outcome;
using test::ServerReply;

class CommandSpecialCasesTest : public test::ApiFixture {
  protected:
    // The base set-up runs first and the login follows, so a test body starts with tok-1 in place.
    void SetUp() override {
        ApiFixture::SetUp();
        logIn("tok-1");
    }
};

// Each upload gets std::nullopt as its data and has to end in MissingFile. The five cases cover
// four operations; the class feed one appears twice because its type decides what is sent.
TEST_F(CommandSpecialCasesTest, DirectUploadsWithoutFileDataFailAndSendNothing) {
    struct Case {
        const char* what;
        std::function<void(Outcome&)> upload;
    };
    const Case cases[] = {
        {"class feed picture",
         [](Outcome& o) {
             client().sendDynamicAttachment_withType_withClassId_synNotice_successBlock_failedBolck(
                 std::nullopt, "1", "c9", "0", o.success(), o.failure());
         }},
        {"class feed, another type",
         [](Outcome& o) {
             // Missing data is refused for this type as well, although the next test shows that a
             // type other than 1 may send no file part at all. The refusal therefore does not
             // depend on whether the bytes would have been used.
             client().sendDynamicAttachment_withType_withClassId_synNotice_successBlock_failedBolck(
                 std::nullopt, "7", "c9", "0", o.success(), o.failure());
         }},
        {"class background",
         [](Outcome& o) {
             client().changeBackground_withClassId_successBlock_failedBolck(std::nullopt, "c9", o.success(),
                                                                            o.failure());
         }},
        {"card picture",
         [](Outcome& o) {
             client().sendCircleAttachment_successBlock_failedBolck(std::nullopt, o.success(), o.failure());
         }},
        {"head picture",
         [](Outcome& o) {
             client().changeHeadPic_withUserId_withClassId_withType_successBlock_failedBolck(
                 std::nullopt, "1001", "c9", "1", o.success(), o.failure());
         }},
    };
    for (const Case& c : cases) {
        expectLaterFailure(c.what, ApiError::Kind::MissingFile, c.upload);
    }
    // Checked once after the loop, so a single request from any of the five cases fails it.
    EXPECT_EQ(servers.gateway.callCount(), 0u);
}

// Data is given, but type 3 posts only its text fields. File parts are not counted among the
// call's fields, so a file sent along would make the parts outnumber the fields by one.
TEST_F(CommandSpecialCasesTest, ClassFeedAttachmentOfAnotherTypePostsItsSignedFieldsAlone) {
    servers.gateway.onCommand("senddynamicattachment", answer(ServerReply::encrypted(okReply())));
    Outcome outcome;
    client().sendDynamicAttachment_withType_withClassId_synNotice_successBlock_failedBolck(
        "bytes", "3", "c9", "-1", outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome.reply, okReply());
    const auto call = servers.gateway.lastCall("senddynamicattachment");
    ASSERT_TRUE(call);
    // The slash at the end belongs to the expected path; the form commands sent to the terminal
    // address have none.
    EXPECT_EQ(call->request.path, "/Tarnwell/api/terminal/");
    EXPECT_EQ(call->request.parts.size(), call->fields.size()) << "text parts only";
    EXPECT_EQ(call->field("type"), "3");
    EXPECT_TRUE(call->signatureValid);
}

// The type of the verified account wins, then the type in the stored login, and with neither the
// command sends 3. With 1 stored and 3 verified it sends 3; with 1 stored and nothing verified it
// sends 1.
TEST_F(CommandSpecialCasesTest, PasswordResetSendsTheVerifiedAccountsTypeOverTheStoredLogin) {
    struct Case {
        const char* what;
        std::optional<std::string> storedUserType;  // nothing: no login stored on the device
        std::optional<std::string> verifiedType;
        const char* sent;
    };
    const Case cases[] = {
        {"a device that never logged in", std::nullopt, std::nullopt, "3"},
        {"a parent's login stored", "3", std::nullopt, "3"},
        {"a teacher's login stored", "1", std::nullopt, "1"},
        {"a teacher's login stored, a parent's account verified", "1", "3", "3"},
        {"a parent's login stored, a teacher's account verified", "3", "1", "1"},
    };
    servers.gateway.onCommand("resetPassword", answer(ServerReply::encrypted(okReply())));
    for (const Case& c : cases) {
        // An empty object stands for a device without a login. The record is written on every
        // pass, so no row depends on the one before it.
        const nlohmann::json record = c.storedUserType
                                          ? nlohmann::json{{"userId", "1"}, {"userType", *c.storedUserType}}
                                          : nlohmann::json::object();
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(record));
        Outcome outcome;
        client().newResetPassword_account_password_successedBlock_failedBolck(
            "5521", "13800000000", "PWMD5", outcome.success(), outcome.failure(), c.verifiedType);
        ASSERT_TRUE(waitFor(outcome)) << c.what;
        EXPECT_EQ(servers.gateway.lastCall("resetPassword")->field("user_type"), c.sent) << c.what;
    }
}

// The input is taken as raw text, so a percent sign is escaped too: %41 becomes %2541, and
// escaping a text twice changes it twice. Characters outside ASCII are escaped byte by byte in
// UTF-8, which gives three groups for 王.
TEST_F(CommandSpecialCasesTest, PercentEscapingKeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* input;
        const char* escaped;
    };
    const Case cases[] = {
        {"a b&c", "a%20b%26c"},
        {"%41", "%2541"},
        {"~x-y_z.", "~x-y_z."},
        {"!*'();:@&=+$,/?#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%23%5B%5D"},
        {"王", "%E7%8E%8B"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpConnctionManager::encodeToPercentEscapeString(c.input), c.escaped) << c.input;
    }
}

}  // namespace
}  // namespace lumesca

namespace lumesca {
namespace {

TEST_F(CommandSpecialCasesTest, PasswordDigestsAndSmsCodesNeverReachTheLog) {
    servers.gateway.onCommand("updatePassword", answer(ServerReply::encrypted(okReply())));
    servers.gateway.onCommand("checkSMSCode", answer(ServerReply::encrypted(okReply())));
    servers.gateway.onCommand("resetPassword", answer(ServerReply::encrypted(okReply())));
    // The capture has to exist before the first command runs, or a secret logged while sending
    // would be missed.
    test::LogCapture log;

    Outcome changed;
    client().modifyPassword_oldPwd_successedBlock_failedBolck("NEWDIGEST77", "OLDDIGEST66", changed.success(),
                                                              changed.failure());
    Outcome checked;
    client().checkSMSCode_smsCode_smsType_successedBlock_failedBolck("13800000000", "731942", "1",
                                                                     checked.success(), checked.failure());
    Outcome reset;
    client().newResetPassword_account_password_successedBlock_failedBolck(
        "552177", "13800000000", "RESETDIGEST", reset.success(), reset.failure());
    // All three replies are awaited before the log is read, so that lines written while handling a
    // reply are searched as well.
    ASSERT_TRUE(waitFor(changed));
    ASSERT_TRUE(waitFor(checked));
    ASSERT_TRUE(waitFor(reset));

    for (const char* secret : {"NEWDIGEST77", "OLDDIGEST66", "731942", "552177", "RESETDIGEST"}) {
        EXPECT_FALSE(log.contains(secret)) << secret << " was logged:\n" << log.text();
    }
    // This also shows that the capture works: with an empty log the checks above would pass
    // without proving anything.
    EXPECT_TRUE(log.contains("13800000000")) << "fields that are not secret are still logged";
}

}  // namespace
}  // namespace lumesca
