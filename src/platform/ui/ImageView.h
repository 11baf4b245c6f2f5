/*
 * Declares a view that shows one picture, with an optional second one for the highlighted state
 * and a list of animation frames. The setters only store their values, except that setImage() also
 * tells subclasses through imageDidChange().
 */
#pragma once

#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

class ImageView : public View {
  public:
    explicit ImageView(Rect frame = {});
    // Takes the picture's size as its frame at the origin; a null image gives an empty frame.
    explicit ImageView(ImagePtr image);

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image) {
        image_ = std::move(image);
        // Called after the picture is stored, so an override already sees the new one through
        // image(). Changing the highlighted picture or state does not call it.
        imageDidChange();
    }
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // The image shown now.
    ImagePtr currentImage() const;

    // A flip-book of images (the voice-playing waves).
    const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImagePtr> images) { animationImages_ = std::move(images); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // Needs the frames set beforehand: with none the view stays stopped, and setting them later
    // does not start it.
    void startAnimating() { animatingImages_ = !animationImages_.empty(); }
    void stopAnimating() { animatingImages_ = false; }
    bool isAnimatingImages() const { return animatingImages_; }

    // The current picture's own size in points, whatever space is offered; zero without a picture.
    Size sizeThatFits(Size) const override;
    void drawContent(Canvas& canvas) const override;

  protected:
    // Called after every setImage, whether the picture changed or not (views that follow what they show).
    virtual void imageDidChange() {}

  private:
    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    bool animatingImages_ = false;
};

}  // namespace ui
