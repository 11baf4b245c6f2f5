#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/View.h"

namespace ui {

class Canvas;

// A bar filled to a fraction.
class ProgressView : public View {
  public:
    using View::View;

    double progress() const { return progress_; }
    void setProgress(double progress, bool animated = false);
    const Color& progressTintColor() const { return progressTint_; }
    void setProgressTintColor(const Color& color) { progressTint_ = color; }
    const Color& trackTintColor() const { return trackTint_; }
    void setTrackTintColor(const Color& color) { trackTint_ = color; }

    void drawContent(Canvas& canvas) const override;

  private:
    double progress_ = 0;
    Color progressTint_ = Color::rgb(0, 122, 255);
    Color trackTint_ = Color::white(0.85);
};

// The spinner. Hidden while stopped when hidesWhenStopped is on (the default).
class ActivityIndicatorView : public View {
  public:
    static constexpr Size kSize{20, 20};

    explicit ActivityIndicatorView(Rect frame = {});

    void startAnimating();
    void stopAnimating();
    bool isSpinning() const { return spinning_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }

    // Twelve spokes round the middle, the top one darkest and the others fading behind it.
    void drawContent(Canvas& canvas) const override;

  private:
    bool spinning_ = false;
    bool hidesWhenStopped_ = true;
    Color color_ = Color::gray();
};

// Dots for the pages of a carousel; a tap on either side of the current dot moves one page that way.
class PageControl : public Control {
  public:
    using Control::Control;

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    // Hides the control while it has one page or none; it shows again with more pages only when it was the
    // one that hid it.
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    // The dots' colours: the other pages' and the current page's.
    const Color& pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(const Color& color) { pageTint_ = color; }
    const Color& currentPageIndicatorTintColor() const { return currentPageTint_; }
    void setCurrentPageIndicatorTintColor(const Color& color) { currentPageTint_ = color; }

    // A row of dots the phone's size apart, centred, the current page's in its own colour.
    static constexpr double kDotDiameter = 7;
    static constexpr double kDotPitch = 16;
    void drawContent(Canvas& canvas) const override;

  protected:
    void endTracking(Point location, bool inside) override;

  private:
    void updateVisibility();

    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    bool hiddenForSinglePage_ = false;  // hidden by the control itself, not by its owner
    Color pageTint_ = Color::white(1, 0.2);
    Color currentPageTint_ = Color::white();
};

}  // namespace ui
