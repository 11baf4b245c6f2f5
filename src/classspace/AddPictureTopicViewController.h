#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classspace/ClassSpacePostScreenEntry.h"
#include "classspace/ClassSpaceSyncRow.h"
#include "platform/sdk/AssetPickerController.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Image.h"
#include "screens/BaseViewController.h"
#include "widgets/ImageContentView.h"

namespace ui {
class ScrollView;
}

namespace lumesca {

class ClassSpacePostTextArea;

// "图片": up to nine photos with an optional text for the space of one class. Each photo is uploaded with
// "senddynamicattachment" type "1"; once every photo is up, the post goes out with "senddynamicmsg" type "2"
// carrying their paths in grid order. The photos may also go to the class album (always, from the album tab)
// and, for a teacher, out as a class notice.
class AddPictureTopicViewController : public BaseViewController,
                                      public ClassSpacePostScreenEntry,
                                      public ImageContentViewDelegate,
                                      public sdk::ImagePickerControllerDelegate,
                                      public sdk::AssetPickerControllerDelegate {
  public:
    static constexpr std::size_t kMaxPhotos = 9;
    static constexpr int kPickerLimit = 100;

    void initWithClassId(const std::string& classId) override;
    void setBSynAlbum(bool syncAlbum) override { bSynAlbum_ = syncAlbum; }
    void setBSynNotice(bool syncNotice) override { bSynNotice_ = syncNotice; }
    void viewDidLoad() override;

    // ---- Actions ----
    void SendImageTopic();
    void CheckedAlbumSync();
    void CheckedNoticeSync();
    void keyboardHide();
    void snapImage();
    void pickImage();

    // ---- The grid ----
    std::optional<int> numberOfPhotos() override { return static_cast<int>(kMaxPhotos); }
    void imageExViewDidOkImageContentViewDelegate(RemoteImageViewEx& slot) override;

    // ---- Pickers ----
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;
    void assetPickerController_didFinishPickingAssets(sdk::AssetPickerController& picker,
                                                      const std::vector<sdk::Asset>& assets) override;
    void assetPickerControllerDidCancel(sdk::AssetPickerController& picker) override;

    const std::string& strClassId() const { return strClassId_; }
    bool bSynAlbum() const { return bSynAlbum_; }
    bool bSynNotice() const { return bSynNotice_; }
    const std::vector<ui::ImagePtr>& imageArr() const { return imageArr_; }
    const std::vector<ui::ImagePtr>& imageArrOriginal() const { return imageArrOriginal_; }
    // The server path of each photo of the batch under way or last sent, in grid order; none where that
    // photo's upload has not succeeded.
    const std::vector<std::optional<std::string>>& uploadedPaths() const { return uploadedPaths_; }
    std::size_t uploadsAnswered() const { return uploadsAnswered_; }
    const std::shared_ptr<ClassSpacePostTextArea>& textArea() const { return textArea_; }
    const std::shared_ptr<ImageContentView>& imageContView() const { return imageContView_; }
    const std::shared_ptr<ui::ScrollView>& buttonPanel() const { return buttonPanel_; }
    const std::shared_ptr<ui::View>& syncViewBGV() const { return syncViewBGV_; }
    const ClassSpaceSyncRow& albumRow() const { return albumRow_; }
    const ClassSpaceSyncRow& noticeRow() const { return noticeRow_; }
    // The grid's height for `count` photos.
    static double panelHeightFor(std::size_t count);

  private:
    void refreshPhotos();
    void addPhoto(ui::ImagePtr thumbnail, ui::ImagePtr original);
    void removePhoto(std::size_t index);
    void uploadAnswered(std::uint64_t batch, std::size_t index, std::optional<std::string> path);
    void publish();

    std::string strClassId_;
    bool bSynAlbum_ = false;
    bool bSynNotice_ = false;
    std::vector<ui::ImagePtr> imageArr_;
    std::vector<ui::ImagePtr> imageArrOriginal_;
    std::vector<std::optional<std::string>> uploadedPaths_;
    std::size_t uploadsAnswered_ = 0;
    // Each press of "发送" starts a new batch; answers of an older one are dropped.
    std::uint64_t batch_ = 0;
    std::shared_ptr<ClassSpacePostTextArea> textArea_;
    std::shared_ptr<ui::ScrollView> buttonPanel_;
    std::shared_ptr<ImageContentView> imageContView_;
    std::shared_ptr<ui::View> syncViewBGV_;
    ClassSpaceSyncRow albumRow_;
    ClassSpaceSyncRow noticeRow_;
};

}  // namespace lumesca
