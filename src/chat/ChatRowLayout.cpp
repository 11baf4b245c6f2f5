/*
 * Chooses the cell and computes the row height for a message by its content type. Text heights
 * come from chatBubbleTextSize(), which the text cell also uses for its bubble, so a change to the
 * bubble's padding has to be matched here.
 */
#include "chat/ChatRowLayout.h"

#include "chat/ChatBubbleText.h"
#include "chat/ChatThumbnail.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/EmojiCodeText.h"

namespace lumesca {
namespace {

constexpr double kChatTimeLineHeight = 20;

}  // namespace

std::string chatShownText(std::string_view body) {
    return EmojiCodeText::withImageNames(body);
}

const char* chatCellIdentifier(int contentType) {
    switch (contentType) {
        case ChatContentType::Text: return kChatTextCell;
        case ChatContentType::Audio: return kChatAudioCell;
        case ChatContentType::QuestionInvitation: return kChatAnswerCell;
        // Types without a case of their own use the picture cell.
        default: return kChatPictureCell;
    }
}

double chatRowHeight(const ADTChatMessage& message) {
    // Only the cases that add this value grow with the time line; type 5, question invitations and
    // the default keep their height. A text 34 points high takes 77, or 97 with the time line.
    const double timeLine = message.m_timeLabState == 1 ? kChatTimeLineHeight : 0;
    switch (message.m_contentType) {
        case ChatContentType::Text: return chatBubbleTextSize(message.m_strShiftedMsg).height + 43 + timeLine;
        case 5: return chatBubbleTextSize(message.m_strShiftedMsg).height + 43;
        case ChatContentType::Picture:
            return chatThumbnailHeight(message.m_strMessageBody) + 33 + timeLine;
        case ChatContentType::Audio:
        case ChatContentType::Homework: return 63 + timeLine;
        case ChatContentType::Location: return 113 + timeLine;
        case ChatContentType::QuestionInvitation: return 93;
        default: return 63;
    }
}

}  // namespace lumesca
