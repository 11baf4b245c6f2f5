#pragma once

#include <memory>
#include <optional>
#include <string>

#include "classspace/CSReplyItem.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

namespace lumesca {

// One reply under a comment: "<replier>回复<replied-to>:<text>" with both names coloured. No screen hosts it
// yet.
class ReplyTableViewCell : public ui::TableViewCell {
  public:
    static constexpr double kFontSize = 12;

    explicit ReplyTableViewCell(std::string reuseIdentifier);
    void init() override;

    // Without a reply the row stays as it was; the width is not used, the label keeps its own.
    void drawUIWithData_withWidth(const std::optional<CSReplyItem>& data, double width);

    const std::shared_ptr<ui::Label>& replyDetailLabel() const { return replyDetailLabel_; }

  private:
    std::shared_ptr<ui::Label> replyDetailLabel_;
};

}  // namespace lumesca
