#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// A row of the sample parent message list, 80 points high: sender and subject tag at the top left, the
// date at the top right, the text below over at most 60 points, a hairline along the bottom.
class ParentMessageTableViewCell : public ui::TableViewCell {
  public:
    static constexpr double kRowHeight = 80;

    explicit ParentMessageTableViewCell(std::string reuseIdentifier = {});

    // Fills the row from a message dictionary ("sender", "subject", "content", "time").
    void createMessageItem(const nlohmann::json& message);

    const std::shared_ptr<ui::Label>& sender();
    const std::shared_ptr<ui::Label>& subject();
    const std::shared_ptr<ui::Label>& message();
    const std::shared_ptr<ui::Label>& time();
    const std::shared_ptr<ui::ImageView>& lineBG();

  private:
    std::shared_ptr<ui::Label> sender_;
    std::shared_ptr<ui::Label> subject_;
    std::shared_ptr<ui::Label> message_;
    std::shared_ptr<ui::Label> time_;
    std::shared_ptr<ui::ImageView> lineBG_;
};

}  // namespace lumesca
