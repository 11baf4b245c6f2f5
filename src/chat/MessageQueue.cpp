#include "chat/MessageQueue.h"

#include "foundation/ADTChatMessage.h"
#include "foundation/Log.h"

namespace lumesca {

void MessageQueue::pushTheLastestMsg(const ADTChatMessage& message) {
    std::lock_guard lock(m_lock);
    m_arrReceivedMsg.push_back(std::make_shared<ADTChatMessage>(message));
    LOG_DEBUG("已成功push:{}", message.m_strMessageBody);
}

std::shared_ptr<ADTChatMessage> MessageQueue::popTheOldestMsg() {
    std::lock_guard lock(m_lock);
    if (m_arrReceivedMsg.empty()) {
        return nullptr;
    }
    auto oldest = std::move(m_arrReceivedMsg.front());
    m_arrReceivedMsg.pop_front();
    return oldest;
}

bool MessageQueue::isEmpty() const {
    std::lock_guard lock(m_lock);
    return m_arrReceivedMsg.empty();
}

}  // namespace lumesca
