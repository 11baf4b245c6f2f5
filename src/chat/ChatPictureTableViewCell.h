#pragma once

#include <string>
#include <vector>

#include "chat/ChatBaseTableViewCell.h"
#include "chat/ReceivedImageview.h"

namespace lumesca {

// A picture bubble: the thumbnail in a rounded frame, its address for the photo browser, and the send
// marks of own pictures.
class ChatPictureTableViewCell : public ChatBaseTableViewCell, public ReceivedImageviewDelegate {
  public:
    using ChatBaseTableViewCell::ChatBaseTableViewCell;
    void init() override;

    void setValueDataWithMsg(const ADTChatMessage& message) override;
    void updatePicUrl(const std::string& url);
    void startResend();

    void longPressedInReceivedImageview() override;
    void hideKeyboard() override;
    void onSeeCurrentImageIdBigPicArray_andIndex(const std::vector<std::string>& paths, std::size_t index) override;

    std::weak_ptr<ChatPictureTableViewCellDelegate> m_delegate;
    // The media paths of every picture of the conversation, in order; set before each configuration.
    std::vector<std::string> userimage;
    const std::shared_ptr<ReceivedImageview>& m_imageView() const { return imageView_; }
    const std::shared_ptr<ui::ImageView>& m_bubbleBackGroundView() const { return bubble_; }

  private:
    std::shared_ptr<ui::ImageView> bubble_;
    std::shared_ptr<ReceivedImageview> imageView_;
};

}  // namespace lumesca
