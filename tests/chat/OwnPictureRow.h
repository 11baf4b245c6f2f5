#pragma once

#include <memory>

#include "foundation/ADTChatMessage.h"
#include "platform/img/Bitmap.h"

namespace lumesca::test {

// A picture the user sends in the chat `templateRow` is of, as the chat screen makes one before it goes out.
inline ADTChatMessage ownPictureRow(const ADTChatMessage& templateRow, int width = 200, int height = 150) {
    ADTChatMessage row = templateRow;
    row.m_isFromSelf = 1;
    row.m_contentType = ChatContentType::Picture;
    row.m_messageStatus = ChatMessageStatus::Sending;
    row.m_image = std::make_shared<const img::Bitmap>(width, height);
    return row;
}

}  // namespace lumesca::test
