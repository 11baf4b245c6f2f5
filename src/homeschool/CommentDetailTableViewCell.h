#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "homeschool/CommentDetailTableViewCellDelegate.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextStyle.h"

namespace ui {
class Button;
class Control;
class Font;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class MessageDetailHomeAndSchoolDTO;

// The rows of every message detail page: sender and times, read and reply proportions, vote options, the
// photo grid and the text. The page calls one configure operation per display; the cell makes its views on
// first use and keeps them, so each row kind has a reuse identifier of its own. The page sizes the rows
// with the static heights below. Photo taps go to the delegate. Main thread only.
class CommentDetailTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kPlaceholderImageName = "app_stub_image";
    // Thumbnails are kept redrawn this many points high, whatever the photo's size.
    static constexpr double kThumbnailHeight = 120;
    static constexpr double kMinimumContentHeight = 60;

    using ui::TableViewCell::TableViewCell;

    void setDelegate(std::weak_ptr<CommentDetailTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- Configure operations ----
    void creatCommentDetailSendPersonCellItem(const MessageDetailHomeAndSchoolDTO& record);
    // The same with clear label backgrounds, for pages that tint the row.
    void creatNotificationDetailSendPersonCellItem(const MessageDetailHomeAndSchoolDTO& record);
    void creatPCommentDetailSendPersonCellItem(const MessageDetailHomeAndSchoolDTO& record);
    // Row 0 the read proportion, any other row the reply proportion.
    void creatCommentDetailReadWriteStateCell_MessageDetail(const ui::IndexPath& indexPath,
                                                            const MessageDetailHomeAndSchoolDTO& record);
    void creatNotificationDetailReadWriteStateCell_MessageDetail(const ui::IndexPath& indexPath,
                                                                 const MessageDetailHomeAndSchoolDTO& record);
    void creatCommentDetailVoteDetailCell_MessageDetail(const ui::IndexPath& indexPath,
                                                        const MessageDetailHomeAndSchoolDTO& record);
    // The grid always comes from the record's photos; the image list is not read.
    void creatDetailImageCell_imageArr_MessageDetail(const ui::IndexPath& indexPath,
                                                     const std::vector<std::string>& imageArr,
                                                     const MessageDetailHomeAndSchoolDTO& record);
    void creatParentDetailImageCell_imageArr_MessageDetail(const ui::IndexPath& indexPath,
                                                           const std::vector<std::string>& imageArr,
                                                           const MessageDetailHomeAndSchoolDTO& record);
    void creatCommentDetailContentCell(const MessageDetailHomeAndSchoolDTO& record);

    // Every photo button's action: reports the button to the delegate.
    void bgBtnAction(ui::Control& sender);

    // The room the text takes in the font, wrapped by words at the screen's width less 70.
    static ui::Size getStringheight_stringContent(const ui::Font& font, std::string_view text);

    // ---- Row heights the pages give these rows ----
    // 90 with a timed-send time, else 60.
    static double sendPersonRowHeight(const MessageDetailHomeAndSchoolDTO* record);
    // The text's height in the system font 18, at least 60.
    static double contentRowHeight(const MessageDetailHomeAndSchoolDTO* record);
    // Room for two lines of four thumbnails with at least one photo, else 0.
    static double photoRowHeight(const MessageDetailHomeAndSchoolDTO* record);

    // ---- Views, made on first access ----
    const std::shared_ptr<ui::Label>& sendPersonLabel();
    const std::shared_ptr<ui::Label>& sendTimeLabel();
    const std::shared_ptr<ui::Label>& readedNumberLabel();
    const std::shared_ptr<ui::Label>& unReadNumberLabel();
    const std::shared_ptr<ui::Label>& readedYesLabel();
    const std::shared_ptr<ui::Label>& readedNoLabel();
    const std::shared_ptr<ui::View>& proportionBackground();
    const std::shared_ptr<ui::ImageView>& readedImageView();
    const std::shared_ptr<ui::ImageView>& unReadImageView();
    const std::shared_ptr<ui::ImageView>& line();
    const std::shared_ptr<ui::Label>& readDetailLabel();
    const std::shared_ptr<ui::Label>& replyDetailLabel();
    const std::shared_ptr<ui::ImageView>& readDetailImage();
    const std::shared_ptr<ui::ImageView>& replyDetailImage();
    // The grid's buttons of the last photo configuration, by index.
    const std::vector<std::shared_ptr<ui::Button>>& photoButtons() const { return photoButtons_; }

  private:
    void fillSendPerson(const MessageDetailHomeAndSchoolDTO& record, bool clearBackgrounds);
    void fillProportion(double share, double barWidth);
    void fillPhotoGrid(const MessageDetailHomeAndSchoolDTO& record);
    const std::shared_ptr<ui::Label>& makeLabel(std::shared_ptr<ui::Label>& label, double fontSize,
                                               ui::TextAlignment alignment);

    std::weak_ptr<CommentDetailTableViewCellDelegate> delegate_;
    std::shared_ptr<ui::Label> sendPersonLabel_;
    std::shared_ptr<ui::Label> sendTimeLabel_;
    std::shared_ptr<ui::Label> readedNumberLabel_;
    std::shared_ptr<ui::Label> unReadNumberLabel_;
    std::shared_ptr<ui::Label> readedYesLabel_;
    std::shared_ptr<ui::Label> readedNoLabel_;
    std::shared_ptr<ui::View> proportionBackground_;
    std::shared_ptr<ui::ImageView> readedImageView_;
    std::shared_ptr<ui::ImageView> unReadImageView_;
    std::shared_ptr<ui::ImageView> line_;
    std::shared_ptr<ui::Label> readDetailLabel_;
    std::shared_ptr<ui::Label> replyDetailLabel_;
    std::shared_ptr<ui::ImageView> readDetailImage_;
    std::shared_ptr<ui::ImageView> replyDetailImage_;
    std::vector<std::shared_ptr<ui::Button>> photoButtons_;
};

}  // namespace lumesca
