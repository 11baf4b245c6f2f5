#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/sdk/AssetPickerController.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "screens/BigImageViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class ViewController;
}

namespace lumesca {

class ImageCollectionView;

class ImageCollectionViewDelegate {
  public:
    virtual ~ImageCollectionViewDelegate() = default;
    // After every reload: the photos and the grid's new height, for the composer
    // to lay itself out again.
    virtual void reloadData_viewHeight(const std::vector<ui::ImagePtr>& images, double height) = 0;
    // Optional answers, asked once when the delegate is set; none keeps the
    // grid's own value.
    virtual std::optional<int> maxNumOfImagesInView(ImageCollectionView&) { return std::nullopt; }
    virtual std::optional<int> columnOfImagesInView(ImageCollectionView&) { return std::nullopt; }
    virtual std::optional<bool> showAddButtonInView(ImageCollectionView&) { return std::nullopt; }
};

// The photo grid of a post composer: the attached photos and, while there is
// room, an add item that offers the album (several photos at once) or the
// camera. A photo opens full screen, where it can be deleted. The grid keeps
// the maximum, and tells the composer its new height after every change.
class ImageCollectionView : public ui::View,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate,
                            public ui::AlertDelegate,
                            public sdk::AssetPickerControllerDelegate,
                            public sdk::ImagePickerControllerDelegate,
                            public BigImageViewControllerDelegate,
                            public CommonAlertViewDelegate {
  public:
    using ImageList = BigImageViewController::ImageList;
    static constexpr const char* kAddImageName = "Add_Photo_Image_Addition";
    static constexpr int kSourceSheetTag = 1;
    static constexpr double kSpacing = 10;

    // `screen` presents the pickers and shows the viewer; the grid does not keep
    // it alive (the screen holds the grid).
    ImageCollectionView(ui::Rect frame, const std::shared_ptr<ui::ViewController>& screen);

    // Keeps the delegate and takes its answers; the item size follows from the
    // columns.
    void setDelegate(const std::shared_ptr<ImageCollectionViewDelegate>& delegate);
    void reloadData();
    // The grid's own list (the viewer it opens works on the same one).
    const std::shared_ptr<ImageList>& getImages() const { return images_; }
    const std::shared_ptr<ImageList>& arrImage() const { return images_; }
    double getInfoCollectionViewHeight() const { return 10; }

    void addImages();
    void pickImage();
    void snapImage();

    const std::shared_ptr<ui::CollectionView>& collection();
    double viewWidth() const { return viewWidth_; }
    bool bShowAddButton() const { return showAddButton_; }
    int nImageNum() const { return maxImages_; }
    int nColumnNum() const { return columns_; }
    ui::Size cellSize() const { return cellSize_; }
    double fViewHeight() const { return height_; }
    std::shared_ptr<ui::ViewController> vcParent() const { return screen_.lock(); }

    // The collection's data source and delegate.
    int numberOfItems(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collectionView,
                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView& collectionView, int section) override;
    void didSelectItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

    // The source sheet's answer.
    void alertClickedButtonAtIndex(ui::Alert& alert, int index) override;
    // The pickers' reports.
    void assetPickerController_didFinishPickingAssets(sdk::AssetPickerController& picker,
                                                      const std::vector<sdk::Asset>& assets) override;
    void assetPickerControllerDidCancel(sdk::AssetPickerController& picker) override;
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;
    // The viewer's report after a deletion.
    void deleteImage(int index) override;
    // The answer to its own notices: nothing to do.
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

  private:
    int itemCount() const;
    void showNotice(const std::string& text, const std::string& cancelTitle);
    // Back to the light status bar and the picker gone.
    void closePicker();

    std::weak_ptr<ui::ViewController> screen_;
    double viewWidth_;
    std::shared_ptr<ImageList> images_ = std::make_shared<ImageList>();
    bool showAddButton_ = true;
    int maxImages_ = 9;
    int columns_ = 3;
    ui::Size cellSize_;
    double height_ = 0;
    std::weak_ptr<ImageCollectionViewDelegate> delegate_;
    std::shared_ptr<ui::CollectionView> collection_;
};

}  // namespace lumesca
