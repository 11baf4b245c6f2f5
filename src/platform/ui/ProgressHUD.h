#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ActivityIndicatorView;
class Label;

enum class HUDMode { Indeterminate, Determinate, AnnularDeterminate, CustomView, Text };

// The progress HUD: a box over a view (covering it, so the view takes no touches) with a spinner or a
// bar and up to two texts. While it waits without a measure of progress, the spinner turns in its box. It
// fades in and out over 0.3 s on the clock and can hide itself after a delay.
class ProgressHUD : public View {
  public:
    static constexpr double kFadeDuration = 0.3;

    using View::View;

    // Adds a new HUD as the last subview of `view` and shows it.
    static std::shared_ptr<ProgressHUD> showAddedTo(const std::shared_ptr<View>& view, bool animated);
    // The most recently added HUD of `view` that is not hiding.
    static std::shared_ptr<ProgressHUD> forView(const std::shared_ptr<View>& view);
    static std::vector<std::shared_ptr<ProgressHUD>> allForView(const std::shared_ptr<View>& view);
    // Hides the most recent HUD; false when there is none.
    static bool hideForView(const std::shared_ptr<View>& view, bool animated);
    static std::size_t hideAllForView(const std::shared_ptr<View>& view, bool animated);

    void init() override;

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isShowing() const { return showing_; }

    HUDMode mode() const { return mode_; }
    void setMode(HUDMode mode);
    std::string labelText() const;
    void setLabelText(std::string text);
    std::string detailsLabelText() const;
    void setDetailsLabelText(std::string text);
    Size minSize() const { return minSize_; }
    void setMinSize(Size size) { minSize_ = size; }
    double margin() const { return margin_; }
    void setMargin(double margin) { margin_ = margin; }
    double xOffset() const { return xOffset_; }
    void setXOffset(double offset) { xOffset_ = offset; }
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset) { yOffset_ = offset; }
    double progress() const { return progress_; }
    void setProgress(double progress) { progress_ = progress; }
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    void setCompletion(std::function<void()> completion) { completion_ = std::move(completion); }

    // The box drawn in the middle: at least minSize, grown to the texts plus the margin.
    Rect boxFrame() const;
    void layoutSubviews() override;

  private:
    // What the box holds, one above the other: the spinner, bar or custom view, then the two texts.
    struct ContentSizes {
        Size indicator;
        Size label;
        Size details;
        double width() const;
        double height() const;
    };

    ContentSizes contentSizes() const;
    void finishHiding();

    HUDMode mode_ = HUDMode::Indeterminate;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Label> detailsLabel_;
    std::shared_ptr<View> box_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<View> customView_;
    Size minSize_;
    double margin_ = 20;
    double xOffset_ = 0;
    double yOffset_ = 0;
    double progress_ = 0;
    bool removeOnHide_ = false;
    bool showing_ = false;
    std::uint64_t hideGeneration_ = 0;
    std::function<void()> completion_;
};

}  // namespace ui
