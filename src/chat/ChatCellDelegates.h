#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lumesca {

class ChatAnswerAtTableViewCell;
class ChatAudioTableViewCell;
class ChatBaseTableViewCell;
class ChatPictureTableViewCell;
class ChatTextTableViewCell;

// What the chat bubbles report to the list that shows them. Every operation is optional (empty here).
class ChatBaseTableViewCellDelegate {
  public:
    virtual ~ChatBaseTableViewCellDelegate() = default;
    // The avatar of another member in a group chat: the sender's id.
    virtual void headClicked(const std::string& /*userId*/) {}
    // The failed mark beside an own message that did not go out.
    virtual void sendFailedMarkTapped(ChatBaseTableViewCell& /*cell*/) {}
};

class ChatTextTableViewCellDelegate {
  public:
    virtual ~ChatTextTableViewCellDelegate() = default;
    virtual void ChatTextTableViewCellLongPressed(ChatTextTableViewCell& /*cell*/) {}
};

class ChatAudioTableViewCellDelegate {
  public:
    virtual ~ChatAudioTableViewCellDelegate() = default;
    virtual void ChatAudioTableViewCellLongPressed(ChatAudioTableViewCell& /*cell*/) {}
};

class ChatPictureTableViewCellDelegate {
  public:
    virtual ~ChatPictureTableViewCellDelegate() = default;
    virtual void ChatPictureTableViewCellLongPressed(ChatPictureTableViewCell& /*cell*/) {}
    virtual void hideKeyBoard() {}
    virtual void OnWatchFullScreenMap(ChatPictureTableViewCell& /*cell*/) {}
    virtual void onSeeCurrentImageIdBigPic(const std::string& /*path*/) {}
    virtual void onSeeCurrentImageIdBigPicArray_andIndex(const std::vector<std::string>& /*paths*/,
                                                         std::size_t /*index*/) {}
};

class ChatAnswerAtTableViewCellDelagate {
  public:
    virtual ~ChatAnswerAtTableViewCellDelagate() = default;
    virtual void onSeeInfo(const std::string& /*msgId*/) {}
};

}  // namespace lumesca
