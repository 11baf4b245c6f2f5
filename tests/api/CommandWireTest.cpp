/*
 * Checks the exact request that single client commands put on the wire: path, field names and
 * values, signature, token and file parts. Most tests go through the fixture's helper, which
 * registers an encrypted answer, runs the command, waits for its callback and hands back the call
 * the loopback server recorded; the test then compares that call with literal values. Tests that
 * expect no callback, or file parts, talk to the servers directly. Bundle version, device, clock
 * and stored tokens have to be set before the command is sent, since the expected values are
 * derived from them.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "foundation/DES3Util.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/StringMD5.h"
#include "platform/os/Bundle.h"
#include "platform/os/Device.h"
#include "support/ReplyFence.h"

namespace lumesca {
namespace {

using nlohmann::json;
using test::Outcome;
using test::ServerCall;
using test::ServerReply;

// Comparing the whole set makes a missing field and an unexpected one fail alike. Repeated names
// collapse into one entry, so commands that repeat a field are checked by their values instead.
std::set<std::string> namesOf(const ServerCall& call) {
    std::set<std::string> names;
    for (const auto& [name, value] : call.fields) {
        names.insert(name);
    }
    return names;
}

class CommandWireTest : public test::ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        // These two values reappear in the requests: the short version in origin, version and
        // term_manufacturer, the build in the version check's clientinfo. They are set after the
        // base set-up and before any command is sent.
        os::Bundle::main().setShortVersion("4.2.0");
        os::Bundle::main().setBuild("420");
    }

    // Runs the command against a gateway that answers `ok` to everything and returns what it received.
    template <typename Send>
    ServerCall sent(test::LoopbackApiServer& server, const std::string& command, Send send) {
        // The answer must be in place before the command runs, because the request may arrive as
        // soon as it is sent.
        server.onCommand(command, answer(ServerReply::encrypted(okReply())));
        Outcome outcome;
        send(outcome);
        // GoogleTest's ASSERT macros need a function that returns void, so this helper uses EXPECT
        // and carries on. If no call was recorded it returns an empty one, and the caller's own
        // checks then fail on missing fields.
        EXPECT_TRUE(waitFor(outcome)) << command;
        EXPECT_EQ(outcome.reply, okReply())
            << command << ": " << (outcome.error ? outcome.error->message : "");
        const auto call = server.lastCall(command);
        EXPECT_TRUE(call) << command;
        return call.value_or(ServerCall{});
    }
};

// The decrypted extend reads token, time and random, separated by commas. With an empty token it
// therefore begins with a comma, which is what the check on the plain text looks for.
TEST_F(CommandWireTest, VerifyAccountBeforeLoginCarriesAnEmptyTokenExtend) {
    const ServerCall call = sent(servers.gateway, "verifyAccount", [](Outcome& o) {
        client().verifyLoginAccount_successedBlock_failedBolck("13800000000", o.success(), o.failure());
    });
    EXPECT_EQ(call.request.path, "/Tarnwell/api/terminal");
    EXPECT_EQ(namesOf(call), (std::set<std::string>{"commandtype", "extend", "origin", "account", "sig"}));
    EXPECT_EQ(call.field("account"), "13800000000");
    EXPECT_EQ(call.field("origin"), "ios,4.2.0");
    EXPECT_TRUE(call.signatureValid);
    // Stops the test here when extend did not decrypt, since the next line dereferences it.
    ASSERT_TRUE(call.extendPlain);
    EXPECT_TRUE(call.extendPlain->starts_with(",")) << *call.extendPlain;
    EXPECT_EQ(call.request.header("Accept"), "application/json");
    EXPECT_TRUE(call.request.header("Content-Type")->starts_with("application/x-www-form-urlencoded"));
}

// The caller hands over a finished digest and the client sends it unchanged. The device fields are
// built from the values set here: the system name and version are joined without a space, giving
// iOS10.3.
TEST_F(CommandWireTest, PasswordLoginSendsTheDigestAndTheDeviceFields) {
    os::Device::current().setModel("iPhone");
    os::Device::current().setSystemName("iOS");
    os::Device::current().setSystemVersion("10.3");
    const std::string digest = SkolvaEncrypt::Skolvamd5("secret!");

    const ServerCall call = sent(servers.gateway, "loginNew", [&](Outcome& o) {
        client().loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
            "13800000000", digest, "1", "2", o.success(), o.failure());
    });

    EXPECT_EQ(namesOf(call), (std::set<std::string>{"commandtype", "extend", "origin", "sig", "account",
                                                    "password", "login_type", "user_type", "model", "os",
                                                    "version", "network", "imei", "term_manufacturer"}));
    EXPECT_EQ(call.field("password"), digest);
    EXPECT_EQ(call.field("login_type"), "1");
    EXPECT_EQ(call.field("user_type"), "2");
    EXPECT_EQ(call.field("model"), "iPhone");
    EXPECT_EQ(call.field("os"), "iOS10.3");
    EXPECT_EQ(call.field("version"), "4.2.0");
    EXPECT_EQ(call.field("network"), "") << "the login road never starts the network watch";
    EXPECT_EQ(call.field("imei"), "");
    // The slots are model, system version, client code, app version and network. The last one is
    // empty here, hence the closing comma; in the SMS code test the same text ends in WiFi.
    EXPECT_EQ(call.field("term_manufacturer"), "iPhone,10.3,i01,4.2.0,");
    EXPECT_TRUE(call.signatureValid);
    EXPECT_TRUE(call.extendPlain->starts_with(","));
}

// For login type 2 the password field carries the encrypted SMS code in place of a digest. The
// test decrypts what arrived and compares the plain code, which shows that the receiving side can
// read it.
TEST_F(CommandWireTest, SmsCodeLoginSendsACodeThatDecryptsWithTheRequestKey) {
    // Starts the network watch. Without this call the network field would stay empty, as in the
    // password login above.
    client().checkNetConnected();
    const ServerCall call = sent(servers.gateway, "loginNew", [](Outcome& o) {
        client().loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
            "13800000000", DES3Util::encrypt("428913"), "2", "3", o.success(), o.failure());
    });
    EXPECT_EQ(call.field("login_type"), "2");
    EXPECT_EQ(DES3Util::decryptTimeError(call.field("password").value_or("")), "428913");
    EXPECT_EQ(call.field("network"), "WiFi");
    EXPECT_TRUE(call.field("term_manufacturer")->ends_with(",WiFi"));
}

// Unlike the login, registration takes the plain password and digests it inside the client. A
// caller that passed a digest would have it digested a second time.
TEST_F(CommandWireTest, RegistrationDigestsThePasswordItself) {
    const ServerCall call = sent(servers.gateway, "registerNew", [](Outcome& o) {
        client().registerNewWithTel_code_password_successedBlock_failedBolck("139", "5521", "pw", o.success(),
                                                                             o.failure());
    });
    EXPECT_EQ(call.field("password"), SkolvaEncrypt::Skolvamd5("pw"));
    EXPECT_EQ(call.field("code"), "5521");
}

// Numbers go out as text, so 12 and 1 arrive as "12" and "1". Empty arguments are still sent as
// empty fields: a missing field would not compare equal to an empty string. The message mixes
// Chinese, spaces and an ampersand to show that form encoding brings it through whole.
TEST_F(CommandWireTest, SendMessageGoesToItsClientPathWithEveryField) {
    logIn("tok-1");
    const ServerCall call = sent(servers.gateway, "sendMessage", [](Outcome& o) {
        client()
            .sendMessage_classroomIds_userIds_subjectId_messageContent_picUrls_voiceUrl_timing_voicenum_voteJson_issendself_successBlock_failedBolck(
                "2", "11,12", "", "7", "明天 春游 & picnic", "/p/1.jpg,/p/2.jpg", "/v/1.spx", "", 12, "", 1,
                o.success(), o.failure());
    });
    EXPECT_EQ(call.request.path, "/Tarnwell/api/terminalClient/sendMessage");
    const test::LoopbackFields expected{{"commandtype", "sendMessage"},
                                        {"smsMessageType", "2"},
                                        {"classroomIds", "11,12"},
                                        {"userIds", ""},
                                        {"subjectId", "7"},
                                        {"messageContent", "明天 春游 & picnic"},
                                        {"picUrls", "/p/1.jpg,/p/2.jpg"},
                                        {"voiceUrl", "/v/1.spx"},
                                        {"timing", ""},
                                        {"voicenum", "12"},
                                        {"voteJson", ""},
                                        {"issendself", "1"},
                                        {"origin", "ios,4.2.0"}};
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(call.field(name), value) << name;
    }
    // Thirteen names are listed above, so the call must have fifteen. The loop alone would not
    // notice an extra field.
    EXPECT_EQ(namesOf(call).size(), expected.size() + 2) << "plus extend and sig";
    EXPECT_TRUE(call.signatureValid);
    EXPECT_EQ(call.token(), "tok-1");
}

// Picture and voice go through the same command, path and content type; what tells them apart is
// the file name and the bytes.
TEST_F(CommandWireTest, AttachmentUploadsAreSignedMultipartWithTheirLabels) {
    logIn("tok-1");
    struct Case {
        bool voice;
        const char* fileName;
        const char* contentType;
    };
    for (const Case& c : {Case{false, "pic.jpg", "image/jpg"}, Case{true, "voice.spx", "image/jpg"}}) {
        servers.gateway.onCommand("sendMessageAttachment",
                                  answer(ServerReply::encrypted({{"result", "1"}, {"path", "/att/1"}})));
        Outcome outcome;
        if (c.voice) {
            client().sendVoiceMessageAttachment_successedBlock_failedBolck("OggS-bytes", outcome.success(),
                                                                           outcome.failure());
        } else {
            client().sendMessageAttachment_successedBlock_failedBolck("\xff\xd8jpeg", outcome.success(),
                                                                      outcome.failure());
        }
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(outcome.reply, json({{"result", "1"}, {"path", "/att/1"}}));
        const auto call = servers.gateway.lastCall("sendMessageAttachment");
        ASSERT_TRUE(call);
        EXPECT_EQ(call->request.path, "/Tarnwell/api/terminalClient/sendMessageAttachment");
        // The file part does not count as a field, so only the four text fields are expected here.
        EXPECT_EQ(namesOf(*call), (std::set<std::string>{"commandtype", "extend", "origin", "sig"}));
        EXPECT_TRUE(call->signatureValid);
        // The part is looked up by name and the pointer checked before use, because a missing part
        // comes back as null.
        const auto* file = call->request.part("fileupload");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->fileName, c.fileName);
        EXPECT_EQ(file->contentType, c.contentType);
        EXPECT_EQ(file->content, c.voice ? "OggS-bytes" : "\xff\xd8jpeg");
    }
}

// Each member becomes one pair of fields with the same two names, so two members give two values
// under each name, in the order of the array. The signature has to hold over the repeated names
// too, which makes it sensitive to how the pairs are expanded.
TEST_F(CommandWireTest, BatchInvitationSignsTheExpandedPairs) {
    logIn("tok-1");
    const json members =
        json::array({{{"userid", "501"}, {"usertype", "1"}}, {{"userid", "502"}, {"usertype", "2"}}});
    const ServerCall call = sent(servers.gateway, "batchInviteMsg", [&](Outcome& o) {
        client().inviteContacts_successedBlock_failedBolck(members, o.success(), o.failure());
    });
    EXPECT_EQ(call.values("memberlist[][userid]"), (std::vector<std::string>{"501", "502"}));
    EXPECT_EQ(call.values("memberlist[][usertype]"), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(call.signatureValid);
}

// The login record and the defaults hold different tokens, so the token that arrives tells which
// store a command read. The SMS code command must send an empty token even though both stores are
// filled.
TEST_F(CommandWireTest, TokenSourcesDifferByCommand) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "1"}, {"token", "record-token"}}));
    GlobalData::saveToDisk_forKey("defaults-token", GlobalData::kTokenKey);
    struct Case {
        const char* command;
        std::function<void(Outcome&)> send;
        const char* token;
    };
    const Case cases[] = {
        {"getRollAds",
         [](Outcome& o) { client().getRollAds_successBlock_failedBolck("2", o.success(), o.failure()); },
         "record-token"},
        {"getHomeSchoolGroupInfo",
         [](Outcome& o) { client().getHomeSchoolGroupInfo_failedBolck(o.success(), o.failure()); },
         "defaults-token"},
        {"grouplistnew", [](Outcome& o) { client().getCVContacts_failedBolck(o.success(), o.failure()); },
         "defaults-token"},
        {"getClassStatus", [](Outcome& o) { client().getClassStatus_failedBolck(o.success(), o.failure()); },
         "defaults-token"},
        {"sendSMSCode",
         [](Outcome& o) {
             client().sendVerifyCode_sendType_successedBlock_failedBolck("139", "1", o.success(),
                                                                         o.failure());
         },
         ""},
    };
    for (const Case& c : cases) {
        const ServerCall call = sent(servers.gateway, c.command, c.send);
        EXPECT_EQ(call.token(), c.token) << c.command;
        EXPECT_TRUE(call.signatureValid) << c.command;
    }
}

// These commands go to the class space server and carry extend but no signature, and their origin
// is a fixed code instead of the app version.
TEST_F(CommandWireTest, ClassSpaceCommandsAreUnsignedWithTheirOwnExtendAndOrigin) {
    logIn("tok-cs");
    const ServerCall first = sent(servers.classSpace, "getdiscusslist", [](Outcome& o) {
        client().getCVClassSpaceList_msgId_successBlock_failedBolck("c9", std::nullopt, o.success(),
                                                                    o.failure());
    });
    EXPECT_EQ(first.request.path, "/classSpace/module/terminalTYPT/terminalTYPT");
    EXPECT_FALSE(first.hasSignature);
    EXPECT_EQ(first.field("origin"), "n35f47c10");
    EXPECT_EQ(first.token(), "tok-cs");
    // No message id was given, and the command sends 0 in its place.
    EXPECT_EQ(first.field("msgid"), "0");
    EXPECT_EQ(first.field("page_size"), "25");

    const ServerCall comment = sent(servers.classSpace, "adddiscusscomment", [](Outcome& o) {
        client().AddCVDiscussComment_Text_ForwardFlag_UserName_Oid_successBlock_failedBolck(
            "c9", "hi", "0", "王", "88", o.success(), o.failure());
    });
    EXPECT_EQ(comment.field("id"), "88") << "a comment names its post as id";
    EXPECT_EQ(comment.field("sendorigin"), "a03");
}

// The time token joins a digest and the seconds it was made from, separated by a bar, and both
// halves must use the same second.
TEST_F(CommandWireTest, ArticlesCarryNumbersAndATimeToken) {
    logIn("tok-1");
    // The fraction shows that the time is cut, not rounded: 1462367229.75 must yield 1462367229,
    // where rounding would give 1462367230.
    clock().set(1462367229.75);
    const ServerCall call = sent(servers.gateway, "articles", [](Outcome& o) {
        client().gettopicinfolist_withPages_successedBlock_failedBolck(20, 3, o.success(), o.failure());
    });
    EXPECT_EQ(call.request.path, "/Tarnwell/api/client/articles");
    EXPECT_EQ(call.field("pagesize"), "20");
    EXPECT_EQ(call.field("pages"), "3");
    EXPECT_EQ(call.field("token"), MD5Hash("lumescaart1462367229") + "|1462367229");
    EXPECT_EQ(call.field("origin"), "n35f47c10");
}

// The report is built from three stored values. The call id loses its tel_ prefix, so tel_8812 is
// sent as 8812; the phone number decides whether anything is sent and does not travel under its
// storage key.
TEST_F(CommandWireTest, CallReportNeedsTheStoredCallAndALongEnoughNumber) {
    logIn("tok-1");
    GlobalData::saveToDisk_forKey("tel_8812", "KEY_CALL_ID");
    GlobalData::saveToDisk_forKey("1", "KEY_CALL_TYPE");
    GlobalData::saveToDisk_forKey("138001", "KEY_CALL_PHONENUMBER");
    // Registered before the short attempt, so that a request sent by mistake would be answered and
    // counted too.
    servers.gateway.onCommand("callTrust", answer(ServerReply::encrypted(okReply())));
    Outcome tooShort;
    client().makeCallTrusted_failedBolck(tooShort.success(), tooShort.failure());

    GlobalData::saveToDisk_forKey("13800138000", "KEY_CALL_PHONENUMBER");
    const ServerCall call = sent(servers.gateway, "callTrust", [](Outcome& o) {
        client().makeCallTrusted_failedBolck(o.success(), o.failure());
    });
    // One count covers both attempts. It is read after the second command's reply, and the first
    // attempt must have added nothing to it.
    EXPECT_EQ(servers.gateway.callCount(), 1u) << "the six-digit number sent nothing";
    // A number that is too short ends silently: neither success nor failure is reported, so a
    // caller cannot wait for an answer.
    EXPECT_EQ(tooShort.calls, 0);
    EXPECT_EQ(call.field("senduserid"), "8812");
    EXPECT_EQ(call.field("sendusertype"), "1");
    EXPECT_FALSE(call.field("KEY_CALL_PHONENUMBER"));
}

// The middle slot is the build, 420, and not the short version 4.2.0 that the other commands send.
TEST_F(CommandWireTest, VersionCheckSendsTheBuildNumber) {
    const ServerCall call = sent(servers.gateway, "uploadversion", [](Outcome& o) {
        client().checkVersionSuccessedBlock_failedBolck(o.success(), o.failure());
    });
    EXPECT_EQ(call.field("clientinfo"), "JS,420,i01");
}

TEST_F(CommandWireTest, StoreLookupGoesToItsOwnHostAndReportsNoFailure) {
    // The failed lookup calls neither callback, so there is no Outcome to wait for. The fence
    // waits for the replies themselves and is created before the first request.
    test::ReplyFence replies;
    servers.appStoreLookup.onPath("/lookup", answer(ServerReply::plain({{"resultCount", 1}})));
    Outcome found;
    client().checkVersion_failedBolck(found.success(), found.failure());
    ASSERT_TRUE(waitFor(found));
    EXPECT_EQ(found.reply, json({{"resultCount", 1}}));
    EXPECT_EQ(servers.appStoreLookup.calls().front().request.field("id"), "1092466113");

    // Takes the place of the earlier answer for the same path, so the second lookup meets a server
    // error.
    servers.appStoreLookup.onPath("/lookup", answer(ServerReply::httpError(503)));
    Outcome failed;
    client().getInfoWithAPPId_successedBlock_failedBolck("42", failed.success(), failed.failure());
    ASSERT_TRUE(replies.waitForEveryReply());
    // Proves that the second request did go out; otherwise the absence of callbacks below would
    // also hold for a command that sent nothing.
    EXPECT_EQ(servers.appStoreLookup.callCount(), 2u);
    EXPECT_EQ(failed.calls, 0);
}

}  // namespace
}  // namespace lumesca
