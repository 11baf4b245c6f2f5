// The handlers of the chat server the app spoke to before the chat kit: a socket, JSON replies and pushed
// messages whose files were fetched one by one. Nothing drives them now; they keep their old effects.
#include <nlohmann/json.hpp>

#include "chat/IMServerManager.h"
#include "chat/WQPlaySound.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/Log.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/av/SystemSound.h"
#include "platform/os/BoundedJson.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {
namespace {

enum LegacyActionType { kLegacyConnecting = 0, kLegacyMessage = 4, kLegacyHeartbeat = 6 };

constexpr const char* kLegacyVoiceSwitch = "KEY_VOICE_SWITCH";
constexpr const char* kLegacyVibrationSwitch = "KEY_VIBRATION_SWITCH";
constexpr av::SystemSound::SoundId kLegacyAlertSound = 1003;

bool legacySwitchIsOn(const char* key) { return os::UserDefaults::standard()->stringForKey(key) == "1"; }

}  // namespace

void IMServerManager::startConnectIMServer() {
    currentActionType_ = kLegacyConnecting;
    startCreateConnter();
}

void IMServerManager::startCreateConnter() { handHttpServerAddressToKit(); }

void IMServerManager::shutdownConnectWithTCP() { LOG_INFO("正在关闭im..."); }

void IMServerManager::startSendHB() {}

void IMServerManager::startProcessReceiveMsg() {}

void IMServerManager::dispatchTask() {}

void IMServerManager::processReturnedData(const std::string& data) {
    const auto reply = os::parseBoundedJson(data);
    const auto type = reply && reply->is_object() ? reply->find("type") : nlohmann::json::const_iterator();
    const bool typed = reply && reply->is_object() && type != reply->end() && type->is_string();
    if (typed && *type == "message") {
        currentActionType_ = kLegacyMessage;
    } else if (typed && *type == "hb") {
        currentActionType_ = kLegacyHeartbeat;
        LOG_INFO("回复心跳请求,保持连接");
    } else if (currentActionType_ == kLegacyConnecting) {
        LOG_INFO("登陆im服务器成功");
    } else {
        LOG_INFO("");
    }
}

void IMServerManager::insertDataToDBAndRefreshTableView(const nlohmann::json& pushed) {
    if (pushed.is_object() && pushed.value("type", nlohmann::json()) == "auth-success") {
        return;
    }
    // The old server's pushed message only ever became a row that nothing kept.
    static_cast<void>(ADTChatMessage::initWithDic(pushed));
}

void IMServerManager::downloadAudioFileSucceed_withReturnDic(const std::string& localPath,
                                                             const nlohmann::json& /*returned*/) {
    downloadPictureFileSucceed(localPath);
}

void IMServerManager::downloadPictureFileSucceed(const std::string& localPath) {
    if (currentMsg_) {
        currentMsg_->m_strMediaPath = localPath;
    }
    refreshUIAndDB();
}

void IMServerManager::downloadAudioFileFailed() { refreshUIAndDB(); }

void IMServerManager::downloadPictureFileFailed() { refreshUIAndDB(); }

void IMServerManager::refreshUIAndDB() {
    if (!currentMsg_) {
        return;
    }
    ADTChatMessage& row = *currentMsg_;
    // A group's receive setting: 0 tells of every message, 1 keeps them quietly, anything else refuses them.
    const int tipLevel = row.m_chatType == 1 ? SqliteDataManager::sharedInstance().tipLevel(row.m_chatId) : 0;
    if (tipLevel != 0 && tipLevel != 1) {
        return;
    }
    sqliteADO::insertMessage(row);
    if (tipLevel == 0) {
        pushNewMsg(row);
    }
}

void IMServerManager::playSoundOrShakeInThread() {
    const bool sound = legacySwitchIsOn(kLegacyVoiceSwitch);
    const bool vibration = legacySwitchIsOn(kLegacyVibrationSwitch);
    if (sound && vibration) {
        av::SystemSound::shared().play(kLegacyAlertSound);
    } else if (sound) {
        const auto received = WQPlaySound::initForPlayingSystemSoundEffectWith_ofType("ReceivedMessage", "caf");
        if (received.soundID() != 0) {
            received.play();
        } else {
            // No system sound folder here: the alert sound stands in for it.
            av::SystemSound::shared().play(kLegacyAlertSound);
        }
    } else if (vibration) {
        WQPlaySound::initForPlayingVibrate().play();
    } else {
        LOG_INFO("静音状态");
    }
}

}  // namespace lumesca
