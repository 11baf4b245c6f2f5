#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lumesca {

class ADTChatMessage;

// What the frame asks of the chat subsystem's shared chat manager, IMServerManager. That subsystem derives
// IMServerManager from this interface and installs its shared instance here; until it does, there is no
// chat manager and the frame's calls are skipped. Main thread only.
class IMServerManagerInterface {
  public:
    using SharedInstance = IMServerManagerInterface& (*)();

    virtual ~IMServerManagerInterface() = default;

    // Logs in to the chat server as the application code "1034", an underscore and the user id, with the
    // 3DES-encrypted name as password and the push device token.
    virtual void loginIM() = 0;
    // Logs "正在关闭im..." and logs the user out of the chat server.
    virtual void logoutFromIMServer() = 0;
    // Makes sure a conversation exists for the chat id; `chatType` 1 is a group chat.
    virtual void createCoversation_withChatType(const std::string& chatId, int chatType) = 0;
    // Plays a chat voice file through the chat kit's voice engine. `statusBlock` hears 1 (YES) when playback
    // of the file starts and 0 (NO) when it stops; the voice buttons pass message id 0.
    using PlayAudioStatusBlock = std::function<void(int status)>;
    virtual void PlayAudio_withMsgId_StatusBlock(const std::string& path, std::int64_t msgId,
                                                 PlayAudioStatusBlock statusBlock) = 0;
    // Stores a text, voice or picture message as being sent, filling its ids and time, then hands it to the
    // chat transport: the caller stores nothing. False when not logged in to chat or for any other kind of
    // message. Without a chat manager of its own nothing is sent.
    virtual bool sendMessage(ADTChatMessage& /*message*/) { return false; }

    // Installs the chat manager's sharedInstance; null removes it.
    static void installSharedInstance(SharedInstance sharedInstance);
    // The shared chat manager, or null when none is installed.
    static IMServerManagerInterface* sharedInstance();
};

}  // namespace lumesca
