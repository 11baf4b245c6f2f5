#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/net/URL.h"
#include "platform/ui/ImageView.h"

namespace lumesca {

// The image view for one remote picture. It shows its placeholder until the picture at imageURL is in the
// image cache or downloaded, and keeps it when the load fails. An adjusting load can, once the real picture
// arrives, either fit the view to the picture or cut the picture to the view's proportions; pictures whose
// size is a multiple (1 to 3 times) of a placeholder registered on the view are taken for placeholders and
// left alone. Main thread only.
class RemoteImageView : public ui::ImageView {
  public:
    explicit RemoteImageView(ui::Rect frame = {});
    // Shows `placeholder` at once.
    RemoteImageView(ui::Rect frame, ui::ImagePtr placeholder);

    const std::optional<net::URL>& imageURL() const { return imageURL_; }
    // Forgets any earlier load; no URL shows the placeholder, otherwise the picture loads.
    virtual void setImageURL(std::optional<net::URL> url);
    // Shows a picture at hand (none: nothing) and forgets the URL, so that a load still under way cannot
    // replace the picture when it lands.
    void showPicture(ui::ImagePtr picture);
    const ui::ImagePtr& placeholderImage() const { return placeholderImage_; }
    void setPlaceholderImage(ui::ImagePtr image) { placeholderImage_ = std::move(image); }

    // Loads with the bundle image "default_image" as placeholder.
    void setImageForAllSDK(std::optional<net::URL> url);
    void setImageForAllSDK_withDefaultImage(std::optional<net::URL> url, ui::ImagePtr defaultImage);
    // `fitToPicture`: true fits the view to the picture (shrunk into the view, never enlarged, the top edge
    // and the horizontal centre kept); false cuts the picture to the view's proportions, or shrinks the
    // view round its centre to a picture smaller than it.
    virtual void setImageForAllSDK_withDefaultImage_WithAdjustType(std::optional<net::URL> url,
                                                                   ui::ImagePtr defaultImage,
                                                                   bool fitToPicture);
    // The same adjustment for a picture already at hand, applied at once.
    void setImageForAllSDKWithLocalImage_withDefaultImage_WithAdjustType(ui::ImagePtr picture,
                                                                         ui::ImagePtr defaultImage,
                                                                         bool fitToPicture);

    // Registers a placeholder size, in whole points; a size already registered is not added twice.
    void insertDefaultImageSize(ui::Size size);
    // Whether a picture of this size counts as a placeholder: 1, 2 or 3 times a registered size.
    bool chenckReturnForDefaultImg(ui::Size size) const;
    // The picture's size shrunk, proportions kept, to fit `size`; a picture that fits is not enlarged.
    static ui::Size imageConstrainedToSize_withImage(ui::Size size, const ui::ImagePtr& image);

    // The adjust mode of the last adjusting load: true fits, false cuts.
    bool cropType() const { return cropType_; }
    // Whether the view waits for a picture to adjust to.
    bool m_isAddedObserver() const { return adjustPending_; }
    const std::vector<ui::Size>& m_arrDefalutSize() const { return defaultSizes_; }

  protected:
    void imageDidChange() override;

  private:
    static ui::Size fitted(ui::Size box, ui::Size picture);
    void startAdjusting(const ui::ImagePtr& defaultImage, bool fitToPicture);
    void adjustTo(const ui::ImagePtr& picture);

    std::optional<net::URL> imageURL_;
    ui::ImagePtr placeholderImage_;
    bool cropType_ = false;
    bool adjustPending_ = false;
    std::vector<ui::Size> defaultSizes_;
};

}  // namespace lumesca
