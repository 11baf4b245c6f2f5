#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classspace/CSCommentItem.h"
#include "classspace/ClassSpacePraiseLineHighlight.h"
#include "classspace/ClassSpaceRowLayout.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewProtocols.h"
#include "widgets/CommonAlertViewDelegate.h"
#include "widgets/TQRichTextView.h"
#include "widgets/labelInHomeworkCell.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class TableView;
}  // namespace ui

namespace lumesca {

class AudioButton;
class RemoteImageView;
struct CSDynamicItem;

// Told when the person confirmed deleting the cell's post.
class MainClassSpaceTableViewCellDeledate {
  public:
    virtual ~MainClassSpaceTableViewCellDeledate() = default;
    virtual void clickDeleteDelegate(std::int64_t /*row*/) {}
};

// One post of the class feed: author, time, text with emoji, a photo grid or a voice button, praise and
// comment buttons, the line of praisers and up to five comments. The cell lays itself out for a post and
// keeps the height that took in ClassCellHeight; every tap goes to the feed through the blocks it sets. A
// touch on the text opens the post, one on a web address in it opens the address outside the app.
class MainClassSpaceTableViewCell : public ui::TableViewCell,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public labelInHomeworkCellDelegate,
                                    public TQRichTextViewDelegate,
                                    public CommonAlertViewDelegate,
                                    public ClassSpacePraiseLineHighlight {
  public:
    static constexpr const char* kReuseIdentifier = "MainClassSpaceTableViewCell";
    // What a reader calls the poster's picture, after the poster's name.
    static constexpr const char* kAvatarName = "头像";
    // What a reader calls each of a post's pictures, after the poster's name and before its place.
    static constexpr const char* kPictureName = "图片";
    static constexpr const char* kCommentReuseIdentifier = "CommentTableViewCell";
    static constexpr std::size_t kPraiseNamesShown = 10;

    using PostBlock = std::function<void(const std::shared_ptr<CSDynamicItem>& post)>;

    explicit MainClassSpaceTableViewCell(std::string reuseIdentifier = kReuseIdentifier);
    void init() override;

    // Lays the row out for the post at the screen's width; a null post leaves the cell as it is.
    void drawRectWithDynamic(const std::shared_ptr<CSDynamicItem>& post);
    // The same from the post's layout, which the host worked out (and keeps) for the row's height.
    void drawRectWithDynamic(const std::shared_ptr<CSDynamicItem>& post, ClassSpaceRowLayout layout);
    // The height of one inner comment row.
    double heightForCommentRow(std::size_t index) const;

    // ---- Taps ----
    void clickLove();
    void clickComment();
    void magnifyImage(std::size_t index);
    void ExpandMoreComment();
    void HideMoreComment();
    void labelInHomeworkCellTouchedCallback() override;
    void richTextView_touchEndRun(TQRichTextView& view, const std::shared_ptr<TQRichTextBaseRun>& run) override;
    // The avatar and the name: there is no person's page to open.
    void pushUserDetail() {}
    // The (hidden) delete button: asks first; a confirmation goes to the delegate with the row.
    void ClickDelete();
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    // ---- Kept for callers the feed does not have ----
    // Kind 1 only: a 120-point picture of the first address in the photo area, with the photo tap and a round
    // play mark on it.
    void createImageViewWithArray_withType(const std::vector<std::string>& addresses, int kind);
    // The text with every known emoji code turned into its picture's name; the second also shows it on `label`.
    static std::string returnAnalyzedString(std::string_view text);
    static void analyze_withContent(std::string_view text, TQRichTextView& label);
    // The paths with every "_small" taken out.
    static std::vector<std::string> getBigImageArrayWithSmallArray(const std::vector<std::string>& paths);

    // ---- The inner comment table ----
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;

    std::int64_t row = 0;
    double ClassCellHeight = 0;

    std::function<void(std::int64_t row, bool praise)> praisedClick;
    std::function<void(std::int64_t row, bool isComment, std::optional<CSCommentItem> replied)> commentClick;
    PostBlock expandClick;
    PostBlock hideClick;
    std::function<void(const std::vector<std::string>& paths, std::size_t index, const CSDynamicItem& post)>
        imageClick;
    PostBlock showDetailClick;
    std::weak_ptr<MainClassSpaceTableViewCellDeledate> delegate;

    std::shared_ptr<RemoteImageView> userHeaderImageView;
    std::shared_ptr<ui::ImageView> userIcon;
    std::shared_ptr<ui::ImageView> userIconName;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Button> deleteBtn;
    std::shared_ptr<ui::Label> publishTimeLabel;
    std::shared_ptr<labelInHomeworkCell> contentLabel;
    std::shared_ptr<ui::View> infoView;
    std::shared_ptr<AudioButton> audioBtn;
    std::shared_ptr<ui::Button> loveButton;
    std::shared_ptr<ui::Button> commentButton;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::TableView> replyTable;
    std::shared_ptr<ui::ImageView> praisedIcon;
    std::shared_ptr<ui::Label> praiseList;
    std::shared_ptr<ui::View> bottomLineView;

  private:
    void CreateCellUI();
    void layoutText();
    void layoutPhotos();
    void layoutVoice();
    void layoutPraiseLine();
    // Puts the post's praise line, unhighlighted, on the praise label.
    void showPlainPraiseLine() override;
    ui::Label* praiseLineLabel() const override { return praiseList.get(); }
    // Makes `view` a photo whose tap magnifies photo `index`.
    void addPhotoTap(ui::View& view, std::size_t index);
    void layoutComments();
    // The inner comment rows' text width: the cell's width less its margins and the text's left edge.
    double commentLabelWidth() const;
    // The height of shown comment `index`'s line at the rows' text width.
    double commentLineHeight(std::size_t index) const;

    std::shared_ptr<CSDynamicItem> post_;
    ClassSpaceRowLayout layout_;
    // The shown comments' line heights at the rows' text width, measured once when the comment table is
    // built for its row heights and its rows' labels alike.
    std::vector<double> commentLineHeights_;
};

// The praise line under a post: up to `namesShown` names (ten in the feed), then "觉得赞" or "等N人觉得赞";
// "0人觉得赞" for none.
std::string classSpacePraiseLineText(const CSDynamicItem& post,
                                     std::size_t namesShown = MainClassSpaceTableViewCell::kPraiseNamesShown);
// The same line with each name shown in the name colour.
ui::AttributedString classSpacePraiseLine(const CSDynamicItem& post,
                                          std::size_t namesShown = MainClassSpaceTableViewCell::kPraiseNamesShown);
// The caption under a post's photos: "上传了N张照片", with "到《班级相册》" for album posts.
std::string classSpacePhotoCaption(const CSDynamicItem& post);

}  // namespace lumesca
