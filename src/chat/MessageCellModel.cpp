#include "chat/MessageCellModel.h"

#include "chat/MessageTimeTexts.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/sqliteADO.h"

namespace lumesca {

void MessageCellModel::setLastMsg(const ADTChatMessage* message, MessageTimeTexts& times) {
    if (message == nullptr) {
        return;
    }
    nNum = sqliteADO::numOfUnreadedMessageWithMsg(message);
    strTime = times.textFor(message->m_strTime);
    switch (message->m_contentType) {
        case ChatContentType::Text:
            strDesc = message->m_strMessageBody;
            break;
        case ChatContentType::Audio:
            strDesc = kAudioPreview;
            break;
        case ChatContentType::Picture:
            strDesc = kPicturePreview;
            break;
        default:
            strDesc = kUnknownPreview;
            break;
    }
}

std::string MessageCellModel::getFinalTime(std::string_view timeText) {
    return getFinalTime(timeText, os::now());
}

std::string MessageCellModel::getFinalTime(std::string_view timeText, os::Seconds now) {
    MessageTimeTexts times;
    times.seenAt(now);
    return times.textFor(timeText);
}

}  // namespace lumesca
