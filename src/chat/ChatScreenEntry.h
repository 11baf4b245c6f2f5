#pragma once

#include <memory>

namespace lumesca {

class ADTChatMessage;
class ADTIMGroup;

// What other subsystems hand to the chat screens they make by class name.
class ChatScreenEntry {
  public:
    virtual ~ChatScreenEntry() = default;
    // "ChatListViewController": true gives the list a back button, for use as a pushed screen.
    virtual void initWithBack(bool /*withBack*/) {}
    // "ChatMainViewController": the chat of that group.
    virtual void initWithMsg(std::shared_ptr<ADTIMGroup> /*group*/) {}
    // "ChatMainViewController": the chat of that group (the same as initWithMsg of a group).
    virtual void initWithGroup(std::shared_ptr<ADTIMGroup> group) { initWithMsg(std::move(group)); }
    // "ChatMainViewController": the conversation the message names (`m_chatId`, `m_oppositeChaterId`,
    // `m_strOppositeSideName`); a one-to-one chat opened from a home-school message, say.
    virtual void initWithMsg(std::shared_ptr<ADTChatMessage> /*message*/) {}
};

}  // namespace lumesca
