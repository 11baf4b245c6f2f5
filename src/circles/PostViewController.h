#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/RichTextView.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextField.h"
#include "screens/BaseViewController.h"
#include "screens/ImageCollectionView.h"
#include "widgets/SelectEmojiSection.h"

namespace os {
struct Notification;
}
namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

namespace lumesca {

class CirclePhotoUploads;

// The composer of a new post in one topic circle ("发表帖子"): a title of up to 20 UTF-16 units, a text of
// up to 500 counted as T + E (the field's text, one unit per emoji, plus the emoji codes) and up to 6
// photos. A send uploads every photo afresh and publishes only when each has its stored path, the paths
// joined in grid order; otherwise, and on any failure, everything entered stays. The shared emoji state is
// the composer's from its opening (it clears what another editor left) until it is left or has posted.
class PostViewController : public BaseViewController,
                           public ui::TextFieldDelegate,
                           public sdk::RichTextViewDelegate,
                           public SelectEmojiSectionDelegate,
                           public ImageCollectionViewDelegate {
  public:
    static constexpr std::int64_t kTitleLimit = 20;
    static constexpr std::int64_t kContentLimit = 500;
    static constexpr int kPhotoLimit = 6;
    static constexpr const char* kTitle = "发表帖子";
    static constexpr const char* kTitlePlaceholder = " 请输入帖子标题，不超过20字。";
    static constexpr const char* kContentPlaceholder = "请输入帖子内容，不超过500字。";
    static constexpr const char* kPostSucceeded = "发表成功";
    static constexpr const char* kNetworkFailure = "网络异常,请稍后再试";

    static std::shared_ptr<PostViewController> initWithTopicId(const std::string& topicId);
    ~PostViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willMoveToParentViewController(ui::ViewController* parent) override;

    void postClicked();
    void sendPost(const std::string& paths);
    void ShowEmoji();
    void addPic();
    void keyboardHide();

    // ---- Photo grid ----
    void reloadData_viewHeight(const std::vector<ui::ImagePtr>& images, double height) override;
    std::optional<int> maxNumOfImagesInView(ImageCollectionView&) override { return kPhotoLimit; }
    std::optional<int> columnOfImagesInView(ImageCollectionView&) override { return 3; }
    std::optional<bool> showAddButtonInView(ImageCollectionView&) override { return false; }

    // ---- Title field ----
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;

    // ---- Content field ----
    bool shouldChangeText(ui::TextView& view, ui::TextRange range, const std::string& replacement) override;
    bool richTextViewShouldPaste(sdk::RichTextView& view, const std::string& text) override;
    void textViewDidChange(ui::TextView& view) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;

    // ---- Emoji panel ----
    void selectedOriEmoji_WithTransferStr_withIndex_isJsFace(const std::string& imageName, const std::string& code,
                                                             std::int32_t index, bool isJsFace) override;

    const std::string& strTopicId() const { return strTopicId_; }
    std::int64_t remainedLen() const { return remainedLen_; }
    const std::shared_ptr<ui::TextField>& titleField() const { return titleField_; }
    const std::shared_ptr<sdk::RichTextView>& descField() const { return descField_; }
    const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<ui::Label>& lengthLimitLabel() const { return lengthLimitLabel_; }
    const std::shared_ptr<ui::Button>& btnFace() const { return btnFace_; }
    const std::shared_ptr<ui::Button>& btnPic() const { return btnPic_; }
    const std::shared_ptr<SelectEmojiSection>& selectEmojiView() const { return selectEmojiView_; }
    const std::shared_ptr<ImageCollectionView>& imageCollection() const { return imageCollection_; }

  private:
    void buildForm();
    void keyboardShown(const os::Notification& notification);
    void keyboardHidden();
    void showTip(const std::string& text, int seconds);
    void uploadsFinished(const std::optional<std::string>& paths);
    void updateCounter(std::int64_t units);

    std::string strTopicId_;
    std::vector<ui::ImagePtr> imageArr_;
    std::int64_t remainedLen_ = 0;
    double imageCollectionHeight_ = 10;
    std::shared_ptr<CirclePhotoUploads> uploads_;

    std::shared_ptr<ui::ScrollView> scrBK_;
    std::shared_ptr<ui::TextField> titleField_;
    std::shared_ptr<ui::View> descView_;
    std::shared_ptr<ui::ScrollView> descScrollView_;
    std::shared_ptr<sdk::RichTextView> descField_;
    std::shared_ptr<ui::Label> placeholderLabel_;
    std::shared_ptr<ui::Label> lengthLimitLabel_;
    std::shared_ptr<ui::Button> btnFace_;
    std::shared_ptr<ui::Button> btnPic_;
    std::shared_ptr<SelectEmojiSection> selectEmojiView_;
    std::shared_ptr<ImageCollectionView> imageCollection_;
};

}  // namespace lumesca
