#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "classspace/CSCommentItem.h"
#include "platform/ui/TableViewCell.h"

namespace lumesca {

class labelInHomeworkCell;

// One comment under a class-space post: "<name>:<text>", the name in the name colour and emoji codes drawn
// as pictures. The host sizes the row; the cell sizes only its label.
class CommentTableViewCell : public ui::TableViewCell {
  public:
    static constexpr double kFontSize = 15;

    explicit CommentTableViewCell(std::string reuseIdentifier);
    void init() override;

    // Draws the comment in a label `width` wide; without a comment the row stays as it was. A host that has
    // measured the comment's line at `width` already (with FontSizeUtil, for the row's height) passes that
    // height, so the line is not measured a second time.
    void drawUIWithData_withWidth(const std::optional<CSCommentItem>& data, double width,
                                  std::optional<double> measuredLineHeight = std::nullopt);

    const std::optional<CSCommentItem>& comment() const { return comment_; }
    const std::shared_ptr<labelInHomeworkCell>& replyDetailLabel() const { return replyDetailLabel_; }

  private:
    std::optional<CSCommentItem> comment_;
    std::shared_ptr<labelInHomeworkCell> replyDetailLabel_;
};

// "<name>:<text>", the line a comment row shows and its hosts measure.
std::string classSpaceCommentLine(const CSCommentItem& comment);

}  // namespace lumesca
