#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "circles/CommentModel.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class DisscussCell;
class labelInHomeworkCell;

class DisscussCellDelegate {
  public:
    virtual ~DisscussCellDelegate() = default;
    // Declared for hosts; the row praises its comment by itself and never sends it.
    virtual void zanButtonClicked(DisscussCell& cell) = 0;
};

// A comment row of the post detail: round avatar, nick, time, the comment with its emoji on a grey panel,
// and a praise button with the count. The praise goes straight to the server; an accepted answer toggles
// the comment's praised flag and its count, in the row and in the model, so a row filled again from the
// model shows what the person last saw. The list holding the row learns of each accepted praise, since a
// page it asked before would bring the comment back as it was.
class DisscussCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseId = "DisscussCell";
    static constexpr const char* kDefaultAvatar = "avatar_defult.png";
    static constexpr const char* kBlankContent = "   ";

    using ui::TableViewCell::TableViewCell;
    void init() override;

    void setModel(const std::shared_ptr<CommentModel>& model);
    void praisedButtonClicked();

    // The height a row needs for a comment: the measured text height plus 81.
    static double heightFor(const CommentModel& model);

    const std::shared_ptr<CommentModel>& model() const { return model_; }
    std::int64_t zan_num() const { return zan_num_; }
    std::weak_ptr<DisscussCellDelegate> delegate;
    // Runs after the server accepted a praise of the row's comment.
    std::function<void()> onPraiseAccepted;

    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<labelInHomeworkCell>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Button>& praisedButton() const { return praisedButton_; }
    const std::shared_ptr<ui::Label>& zanNumLabel() const { return zanNumLabel_; }

  private:
    void setUI();
    void setPosition();
    void praiseAccepted(const std::shared_ptr<CommentModel>& praised);
    // Names the praise button after the comment's writer and its count.
    void namePraiseButton();

    std::shared_ptr<CommentModel> model_;
    std::int64_t zan_num_ = 0;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::View> contentLabelView_;
    std::shared_ptr<labelInHomeworkCell> contentLabel_;
    std::shared_ptr<ui::Button> praisedButton_;
    std::shared_ptr<ui::Label> zanNumLabel_;
    std::shared_ptr<ui::View> line_;
};

}  // namespace lumesca
