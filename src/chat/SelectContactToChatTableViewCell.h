#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class ADTIMContacter;
class RemoteImageView;

// A member row with an unread count, 40 points high, with a disclosure arrow: avatar, name, and a bubble
// with the number of unread messages of the chat with the member (hidden at 0). No list uses it. Main
// thread only.
class SelectContactToChatTableViewCell : public ui::TableViewCell {
  public:
    static constexpr double kRowHeight = 40;

    using ui::TableViewCell::TableViewCell;
    void init() override;

    void setValueData(const ADTIMContacter& contact);

    const std::shared_ptr<RemoteImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& unreadBubble() const { return unreadBubble_; }
    const std::shared_ptr<ui::Label>& unreadLabel() const { return unreadLabel_; }
    // The member's class name, looked up but not shown.
    const std::string& className() const { return className_; }

  private:
    std::shared_ptr<RemoteImageView> avatar_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> unreadBubble_;
    std::shared_ptr<ui::Label> unreadLabel_;
    std::string className_;
};

}  // namespace lumesca
