#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/AccountScope.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/Utf16.h"
#include "foundation/sqliteADO.h"
#include "homework/HomeworkTextView.h"
#include "homework/HomeworkViewController.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/Files.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "widgets/ImageContentView.h"

// Turning the composer's state into one sent message: confirmation, checks, the uploads one after the
// other, then "sendMessage". Each step starts the next from its success callback. A callback holds the
// composer weakly: its waiting view keeps a person on it until the answer, and a composer gone meanwhile
// (its account ended, and the stack with it) has nothing more to send. The API client drops a reply once the
// account that asked has left, which ends the chain there; the confirmation, answered by the user at any
// time, checks for itself.
namespace lumesca {

void HomeworkViewController::settingBtnClicked() {
    if (homeworkContent) {
        homeworkContent->resignFirstResponder();
    }
    const std::string text =
        timingDateStr.empty() ? std::string("您确认现在发送吗?") : "确认在" + timingDateStr + "发送吗?";
    showAlert(kSendAlertTag, "提示消息", text, "取消", "确认");
}

void HomeworkViewController::sendBtnClicked() {
    showAlert(kSendAlertTag, "提示消息", "您确认现在就发送吗?", "取消", "确认");
}

void HomeworkViewController::failSend(const std::string& tip) {
    // The spinners go before the reason shows: hiding every HUD afterwards would take the tip down with them,
    // and the teacher would see the send end without a word.
    removeAllWaitingView();
    showTip(tip);
    m_rightBtn->setEnabled(true);
}

void HomeworkViewController::startSendChecks() {
    if (writerLeft_) {
        return;
    }
    const std::string typed = homeworkContent ? homeworkContent->text() : std::string();
    std::optional<std::string> failure;
    // What goes out is the field's text, so that is what the limit measures; a chosen template shows there.
    if (Utf16::length(typed) > static_cast<std::size_t>(kMaxContentLength)) {
        failure = "内容不能超过500个字";
    } else if (userIdsStr.empty() && classRoomIdsStr.empty()) {
        failure = "收件人不能为空";
    } else if (typed.empty()) {
        failure = "发送内容不能为空";
    } else if (smsMessageTypeStr == "14" && subjectId.empty()) {
        failure = "科目不能为空";
    }
    if (failure) {
        showTip(*failure);
        m_rightBtn->setEnabled(true);
        return;
    }

    m_rightBtn->setEnabled(false);
    if (homeworkContent) {
        homeworkContent->resignFirstResponder();
    }
    std::vector<ui::ImagePtr> photos = imageContView ? imageContView->imageArr() : std::vector<ui::ImagePtr>();
    std::erase_if(photos, [](const ui::ImagePtr& photo) {
        return !photo || photo->name() == ImageContentView::kAddImageName;
    });
    imageStr.clear();
    voiceStr.clear();
    if (!photos.empty()) {
        showWaitingView();
        sendHomeAndSchoolPhotoRequest_number(std::move(photos), 0);
    } else if (audioFilePath && !audioFilePath->empty()) {
        postSendMessageVoiceRequest();
    } else {
        postSendMessageRequest();
    }
}

std::optional<std::string> HomeworkViewController::uploadJpegOf(const ui::ImagePtr& photo) {
    if (!photo || !photo->hasBitmap()) {
        return std::nullopt;
    }
    // One encoder for both encodings; at full quality the second would give the first's bytes again.
    img::JpegEncoder encoder(*photo->bitmap());
    const std::span<const std::uint8_t> full = encoder.encode(1.0);
    if (full.empty()) {
        return std::nullopt;
    }
    const double quality = std::min(1.0, kUploadSizeTarget / static_cast<double>(full.size()));
    const std::span<const std::uint8_t> bytes = quality >= 1.0 ? full : encoder.encode(quality);
    if (bytes.empty()) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

void HomeworkViewController::sendHomeAndSchoolPhotoRequest_number(std::vector<ui::ImagePtr> photos,
                                                                  std::size_t index) {
    auto jpeg = index < photos.size() ? uploadJpegFor(photos[index]) : std::nullopt;
    if (!jpeg) {
        // An empty part would go out as a photo; the send stops as a failed upload does.
        failSend(kRequestFailed);
        return;
    }
    const std::weak_ptr<HomeworkViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().sendMessageAttachment_successedBlock_failedBolck(
        std::move(jpeg),
        [weak, photos](const nlohmann::json& reply) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (!isReplySuccess(reply)) {
                self->failSend(replyRefusalText(reply));
                return;
            }
            std::vector<ui::ImagePtr> remaining(photos.begin() + 1, photos.end());
            self->parseImageReturnData_imageArr(reply, std::move(remaining));
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto self = weak.lock()) {
                self->failSend(kRequestFailed);
            }
        });
}

void HomeworkViewController::parseImageReturnData_imageArr(const nlohmann::json& reply,
                                                           std::vector<ui::ImagePtr> remaining) {
    // A photo taken with no place named would go out as a notice whose picture is missing.
    const auto path = uploadedPath(reply);
    if (!path) {
        failSend(kRequestFailed);
        return;
    }
    imageStr += (imageStr.empty() ? "" : ",") + *path;
    if (!remaining.empty()) {
        sendHomeAndSchoolPhotoRequest_number(std::move(remaining), 0);
    } else if (audioFilePath && !audioFilePath->empty()) {
        postSendMessageVoiceRequest();
    } else {
        postSendMessageRequest();
    }
}

void HomeworkViewController::postSendMessageVoiceRequest() {
    auto bytes = os::readFile(audioFilePath.value_or(""));
    if (!bytes || bytes->empty()) {
        // The recording's file is gone: sending an empty voice part would report success for nothing.
        failSend(kRequestFailed);
        return;
    }
    showWaitingView();
    const std::weak_ptr<HomeworkViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().sendVoiceMessageAttachment_successedBlock_failedBolck(
        std::move(bytes),
        [weak](const nlohmann::json& reply) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            self->removeWaitingView();
            if (!isReplySuccess(reply)) {
                self->failSend(replyRefusalText(reply));
                return;
            }
            self->parseVoiceReturnData(reply);
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto self = weak.lock()) {
                self->removeWaitingView();
                self->failSend(kRequestFailed);
            }
        });
}

void HomeworkViewController::parseVoiceReturnData(const nlohmann::json& reply) {
    // Without a place named, the message would carry a voice length and no voice.
    const auto path = uploadedPath(reply);
    if (!path) {
        failSend(kRequestFailed);
        return;
    }
    voiceStr = *path;
    postSendMessageRequest();
}

void HomeworkViewController::postSendMessageRequest() {
    auto record = std::make_shared<HomeAndSchoolSendInfoDTO>();
    record->userIds = userIdsStr;
    record->userNames = recipientPerson.value_or("");
    record->classroomIds = classRoomIdsStr;
    record->classroomNames = recipientPerson.value_or("");
    record->sendType = sendTypeStr;
    record->subjectiveId = subjectId;
    record->subjectiveName = subjectName.value_or("");
    homeAndSchoolSendInfoDto = record;

    showWaitingView();
    const std::weak_ptr<HomeworkViewController> weak = selfAs(this);
    const std::string body = homeworkContent ? homeworkContent->text() : std::string();
    HttpConnctionManager::sharedInstance()
        .sendMessage_classroomIds_userIds_subjectId_messageContent_picUrls_voiceUrl_timing_voicenum_voteJson_issendself_successBlock_failedBolck(
            smsMessageTypeStr, classRoomIdsStr, userIdsStr, subjectId, body, imageStr, voiceStr, timingStr,
            m_duration, voteJsonStr, issendself,
            [weak, record](const nlohmann::json& reply) {
                const auto self = weak.lock();
                if (self) {
                    self->removeAllWaitingView();
                }
                if (!isReplySuccess(reply)) {
                    if (self) {
                        self->failSend(replyRefusalText(reply));
                    }
                    return;
                }
                // The recipients the server took are offered next time, whether or not the composer shows.
                {
                    SqliteDataManager::Transaction transaction(SqliteDataManager::sharedInstance());
                    sqliteADO::deleteHomeAndSchoolSendInfoTable(record->sendType);
                    sqliteADO::saveHomeAndSchoolSendInfo(*record);
                    transaction.commit();
                }
                if (!self) {
                    return;
                }
                self->showAcceptedTip();
                os::dispatch_after(kLeaveDelay, AccountScope::current().bind([weak] {
                    if (const auto composer = weak.lock()) {
                        composer->sendMessageSuccess();
                    }
                }));
            },
            [weak](const ApiOperationPtr&, const ApiError&) {
                if (const auto self = weak.lock()) {
                    self->failSend(kRequestFailed);
                }
            });
}

void HomeworkViewController::showAcceptedTip() {
    // A timed message is only scheduled: say so, and only once the server has taken it.
    showTip(timingDateStr.empty() ? "发送成功" : kTimedSendSet);
}

void HomeworkViewController::sendMessageSuccess() {
    m_rightBtn->setEnabled(true);
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

}  // namespace lumesca
