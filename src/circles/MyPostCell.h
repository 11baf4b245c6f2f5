#pragma once

#include <memory>
#include <string>

#include "circles/MyPostModel.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class labelInHomeworkCell;

// A row of the user's own posts: avatar, nick, time, the title and the text with emoji, the circle's name
// and the praise and comment counts. Title and text are measured at 13 points, so the row is 67 points
// plus both heights.
class MyPostCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseId = "MyPostCell";
    static constexpr const char* kDefaultAvatar = "avatar_defult.png";

    using ui::TableViewCell::TableViewCell;
    void init() override;

    void setModel(const std::shared_ptr<MyPostModel>& model);
    static double heightFor(const MyPostModel& model);

    const std::shared_ptr<MyPostModel>& model() const { return model_; }
    const std::shared_ptr<ui::ImageView>& topImageView() const { return topImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<labelInHomeworkCell>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<labelInHomeworkCell>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& cardLabel() const { return cardLabel_; }
    const std::shared_ptr<ui::Label>& zanNumLabel() const { return zanNumLabel_; }
    const std::shared_ptr<ui::Label>& commentNumLabel() const { return commentNumLabel_; }

  private:
    void setUI();
    void setPosition();

    std::shared_ptr<MyPostModel> model_;
    std::shared_ptr<ui::ImageView> topImageView_;
    std::shared_ptr<ui::ImageView> avatarView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<labelInHomeworkCell> titleLabel_;
    std::shared_ptr<labelInHomeworkCell> contentLabel_;
    std::shared_ptr<ui::Label> cardLabel_;
    std::shared_ptr<ui::ImageView> zanImage_;
    std::shared_ptr<ui::Label> zanNumLabel_;
    std::shared_ptr<ui::ImageView> commentImage_;
    std::shared_ptr<ui::Label> commentNumLabel_;
    std::shared_ptr<ui::View> line_;
};

// A row of the user's own replies: avatar, nick, time, "回复:" and the post's title, the reply's text on a
// grey box, the circle's name and the comment count; 75 points plus the two measured heights.
class ReplyCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseId = "ReplyCell";
    static constexpr const char* kReplyPrefix = "回复:";

    using ui::TableViewCell::TableViewCell;
    void init() override;

    void setModel(const std::shared_ptr<MyReplyModel>& model);
    static double heightFor(const MyReplyModel& model);
    // "回复:" followed by the title, "(null)" standing for a missing one.
    static std::string replyLine(const MyReplyModel& model);

    const std::shared_ptr<MyReplyModel>& model() const { return model_; }
    const std::shared_ptr<ui::ImageView>& maskView() const { return maskView_; }
    const std::shared_ptr<labelInHomeworkCell>& replyLabel() const { return replyLabel_; }
    const std::shared_ptr<labelInHomeworkCell>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& commentNumLabel() const { return commentNumLabel_; }

  private:
    void setUI();
    void setPosition();

    std::shared_ptr<MyReplyModel> model_;
    std::shared_ptr<ui::ImageView> maskView_;
    std::shared_ptr<ui::ImageView> avatarView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<labelInHomeworkCell> replyLabel_;
    std::shared_ptr<ui::ImageView> contentLabelView_;
    std::shared_ptr<labelInHomeworkCell> contentLabel_;
    std::shared_ptr<ui::Label> cardLabel_;
    std::shared_ptr<ui::ImageView> commentImage_;
    std::shared_ptr<ui::Label> commentNumLabel_;
    std::shared_ptr<ui::View> line_;
};

}  // namespace lumesca
