#pragma once

#include <deque>
#include <memory>
#include <mutex>

namespace lumesca {

class ADTChatMessage;

// A first-in first-out queue of chat messages between threads. Push and pop wait for the lock, so no
// message is ever dropped because another thread held it.
class MessageQueue {
  public:
    void pushTheLastestMsg(const ADTChatMessage& message);
    // A copy of the oldest message, removed from the queue; null when empty.
    std::shared_ptr<ADTChatMessage> popTheOldestMsg();
    bool isEmpty() const;

  private:
    mutable std::mutex m_lock;  // guards m_arrReceivedMsg
    std::deque<std::shared_ptr<ADTChatMessage>> m_arrReceivedMsg;
};

}  // namespace lumesca
