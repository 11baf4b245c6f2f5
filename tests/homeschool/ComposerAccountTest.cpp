#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComposerFixture.h"
#include "foundation/AccountScope.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginKeys.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "homeschool/SendNotificationViewController.h"
#include "homeschool/SendOfficeMessageViewController.h"
#include "platform/os/UserDefaults.h"
#include "support/ReplyFence.h"

namespace lumesca::test {
namespace {

// A teacher's send under way while the phone changes hands: the first teacher logs out and a second logs in
// before the send is confirmed, or while a photo's upload or the message itself is on its way. Nothing of
// the first teacher's message may go out under the second teacher's session, nor be stored as the second
// teacher's last recipients.
class ComposerAccountTest : public ComposerTest {
  protected:
    // Where the account changes.
    enum class Stage { BeforeTheConfirmation, WhileThePhotoUploads, WhileTheMessageGoes };

    struct Composer {
        const char* className;
        const char* sendCommand;
        // The kind under which the last recipients are kept; none for the office composer, which keeps none.
        const char* sendType;
    };

    void SetUp() override {
        ComposerTest::SetUp();
        replies.emplace();
        const auto held = [this](const std::string& command) {
            return [this, command](const ServerCall&) {
                nlohmann::json body = {{"result", "1"}};
                if (command == "sendMessageAttachment") {
                    body["path"] = "pic-1";
                }
                ServerReply reply = ServerReply::encrypted(std::move(body));
                if (command == heldCommand) {
                    reply.gate = gate;
                }
                return reply;
            };
        };
        for (const char* command : {"sendMessageAttachment", "sendMessage", "sendOfficeMessage"}) {
            gateway.onCommand(command, held(command));
        }
    }

    void TearDown() override {
        gate->open();
        EXPECT_TRUE(replies->waitForEveryReply());
        replies.reset();
        ComposerTest::TearDown();
    }

    // The first teacher leaves and the second logs in on the same phone.
    static void handOverToTheSecondTeacher() {
        AccountScope::end();
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", kSecondTeacherId},
                                                           {"token", "tok-second"},
                                                           {"userType", "1"},
                                                           {"userName", "赵老师"}}));
        GlobalData::saveToDisk_forKey("tok-second", GlobalData::kTokenKey);
        os::UserDefaults::standard()->setObject(KEY_REMOTEID, kSecondTeacherId);
    }

    std::size_t callCountOf(const std::string& command) const { return callsOf(command).size(); }

    static constexpr const char* kSecondTeacherId = "5002";

    std::optional<ReplyFence> replies;
    std::shared_ptr<ReplyGate> gate = std::make_shared<ReplyGate>();
    std::string heldCommand;
};

TEST_F(ComposerAccountTest, ASendUnderWayWhenTheAccountChangesSendsAndStoresNothingForTheNextTeacher) {
    const Composer composers[] = {
        {"HomeworkViewController", "sendMessage", "ZY"},
        {"SendNotificationViewController", "sendMessage", "TZ"},
        {"SendOfficeMessageViewController", "sendOfficeMessage", nullptr},
    };
    const struct {
        const char* name;
        Stage stage;
        const char* held;
    } stages[] = {
        {"before the confirmation", Stage::BeforeTheConfirmation, ""},
        {"while the photo uploads", Stage::WhileThePhotoUploads, "sendMessageAttachment"},
        {"while the message goes", Stage::WhileTheMessageGoes, "sendMessage"},
    };
    for (const Composer& kind : composers) {
        for (const auto& when : stages) {
            SCOPED_TRACE(std::string(kind.className) + ", " + when.name);
            logInTeacher();
            gate = std::make_shared<ReplyGate>();
            heldCommand = when.stage == Stage::WhileTheMessageGoes ? kind.sendCommand : when.held;
            auto composer = open<HomeworkViewController>(kind.className);
            ASSERT_TRUE(composer);
            if (kind.sendType) {
                chooseWholeClassAndOneMember(*composer);
            } else {
                composer->classRoomIdsStr = "11";
                composer->recipientPerson = "教务组";
            }
            typeBody(*composer, "第一位老师的消息");
            if (when.stage == Stage::WhileThePhotoUploads) {
                composer->imageContView->imageArr() = {photo(40, 30)};
            }
            const std::size_t sentBefore = callCountOf(kind.sendCommand);
            const std::size_t heldBefore = callCountOf(heldCommand);

            ASSERT_TRUE(driver->tapText("发送"));
            if (when.stage == Stage::BeforeTheConfirmation) {
                handOverToTheSecondTeacher();
                ASSERT_TRUE(answerCommonAlert(1));
            } else {
                ASSERT_TRUE(answerCommonAlert(1));
                // The end of the account cancels what has not reached the server yet: hand over once it has.
                ASSERT_TRUE(waitUntil([&] { return callCountOf(heldCommand) > heldBefore; }));
                handOverToTheSecondTeacher();
                gate->open();
            }
            ASSERT_TRUE(replies->waitForEveryReply());
            driver->runPending();

            const std::size_t expected = sentBefore + (when.stage == Stage::WhileTheMessageGoes ? 1 : 0);
            EXPECT_EQ(callCountOf(kind.sendCommand), expected)
                << "only what the first teacher sent while logged in went out";
            for (const auto& call : callsOf(kind.sendCommand)) {
                EXPECT_NE(call.token(), "tok-second") << "nothing goes out under the second teacher's token";
            }
            if (kind.sendType) {
                const auto kept = sqliteADO::queryHomeAndSchoolSendInfo(kind.sendType);
                EXPECT_TRUE(!kept || kept->classroomIds.empty())
                    << "no last recipients for the second teacher";
            }
            navigation.reset();
            driver.reset();
        }
    }
}

}  // namespace
}  // namespace lumesca::test
