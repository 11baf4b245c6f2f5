#pragma once

#include "chat/ChatBaseTableViewCell.h"

namespace lumesca {

// The notice of an invitation to answer a question; a tap on its bubble opens it.
class ChatAnswerAtTableViewCell : public ChatBaseTableViewCell {
  public:
    using ChatBaseTableViewCell::ChatBaseTableViewCell;
    void init() override;

    void setValueDataWithMsg(const ADTChatMessage& message) override;
    void handleSingleTap();

    std::weak_ptr<ChatAnswerAtTableViewCellDelagate> m_Delegate;
    const std::shared_ptr<ui::Label>& m_content() const { return content_; }
    const std::shared_ptr<ui::ImageView>& m_bubbleBackGroundView() const { return bubble_; }

  private:
    std::shared_ptr<ui::ImageView> bubble_;
    std::shared_ptr<ui::Label> content_;
};

}  // namespace lumesca
