#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "chat/InputBarHost.h"

namespace lumesca {

class ADTChatMessage;
class ADTIMContacter;
class ADTIMGroup;
class ChatBaseTableViewCell;

// What the chat view reports to its screen, besides the input bar's reports. Every operation is optional
// (empty here).
class ChatMainViewDelegate : public InputBarListener {
  public:
    virtual ~ChatMainViewDelegate() = default;
    virtual void backBtnClicked() {}
    // The members button: the contact of a one-to-one chat, else the group.
    virtual void onSeeCurrentInfo(const std::shared_ptr<ADTIMContacter>& /*contact*/,
                                  const std::shared_ptr<ADTIMGroup>& /*group*/) {}
    // Whether the typed text went out to the chat.
    virtual bool sendMsgWith(const ADTChatMessage& /*message*/) { return false; }
    virtual void onRemoveTipView() {}
    virtual void ChatTextTableViewLongPressed(ChatBaseTableViewCell& /*cell*/) {}
    virtual void ChatPictureTableViewCellLongPressed(ChatBaseTableViewCell& /*cell*/) {}
    virtual void ChatAudioTableViewCellLongPressed(ChatBaseTableViewCell& /*cell*/) {}
    virtual void onSeeInfo(const std::string& /*msgId*/) {}
    virtual void onSeeCurrentImageIdBigPic(const std::string& /*path*/) {}
    virtual void onSeeCurrentImageIdBigPicArray_andIndex(const std::vector<std::string>& /*paths*/,
                                                         std::size_t /*index*/) {}
    virtual void headClicked(const std::string& /*userId*/) {}
    // The failed mark of an own message: the person asks to send it again.
    virtual void sendFailedMarkTapped(ChatBaseTableViewCell& /*cell*/) {}
};

}  // namespace lumesca
