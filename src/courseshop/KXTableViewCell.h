#pragma once

#include <memory>
#include <string>

#include "courseshop/KXDataModel.h"
#include "doclibrary/BWBaseTableViewCell.h"

namespace ui {
class Button;
}

namespace lumesca {

class RemoteImageView;
class labelInHomeworkCell;

class KXCellDelegate {
  public:
    virtual ~KXCellDelegate() = default;
    virtual void freeWatchWithVideoPath(const KXDataModel::Ptr& model) = 0;
};

// One course video of the video lists: the cover in the left half, the title and the presenter beside it,
// and in the free-trial list a button that plays the video at once. Main thread only.
class KXTableViewCell : public BWBaseTableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellId";
    static constexpr double kHeight = 100;
    static constexpr double kSepLineInset = 10;
    static constexpr const char* kPlaceholderImage = "app_one.jpg";
    static constexpr const char* kFreeWatchTitle = "免费试看";
    static constexpr int kFreeTrialStyle = 3;

    KXTableViewCell(std::string reuseIdentifier, int tableStyle);
    static std::shared_ptr<KXTableViewCell> initWithReuseIdentifier_tableStyle(
        const std::string& reuseIdentifier, int tableStyle);
    void init() override;

    const KXDataModel::Ptr& model() const { return model_; }
    void setModel(KXDataModel::Ptr model);
    int tableStyle() const { return tableStyle_; }
    std::weak_ptr<KXCellDelegate> delegate;

    const std::shared_ptr<RemoteImageView>& icon() const { return icon_; }
    const std::shared_ptr<labelInHomeworkCell>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<labelInHomeworkCell>& authorLabel() const { return authorLabel_; }
    // Only in the free-trial list.
    const std::shared_ptr<ui::Button>& freeWatchButton() const { return freeWatchButton_; }

  private:
    void freeWatchClicked();

    int tableStyle_;
    KXDataModel::Ptr model_;
    std::shared_ptr<RemoteImageView> icon_;
    std::shared_ptr<labelInHomeworkCell> titleLabel_;
    std::shared_ptr<labelInHomeworkCell> authorLabel_;
    std::shared_ptr<ui::Button> freeWatchButton_;
};

}  // namespace lumesca
