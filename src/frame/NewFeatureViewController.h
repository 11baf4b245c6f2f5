#pragma once

#include <memory>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class PageControl;
}

namespace lumesca {

// The three introduction pages of the very first launch, pushed by the login screen over itself. Leaving them
// (the button on the last page, or pulling the last page on past its end) records that the introduction was
// seen and returns to that login screen. Registered by name.
class NewFeatureViewController : public ui::ViewController, public ui::ScrollViewDelegate {
  public:
    static constexpr int kPageCount = 3;
    static constexpr const char* kFirstLaunchKey = "IS_FIRST_LAUNCH";
    static constexpr const char* kSeenValue = "NOT_FIRST_LAUNCH";

    void viewDidLoad() override;

    void startBtnClicked();
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    const std::shared_ptr<ui::ScrollView>& scroller() const { return m_scroller_; }
    const std::shared_ptr<ui::PageControl>& page() const { return m_page_; }

  private:
    // Both ways out: the introduction is seen, and the login screen under the pages shows.
    static void leaveIntroduction();
    // The size token of the introduction artwork for this screen.
    static const char* pageSizeToken();

    std::shared_ptr<ui::ScrollView> m_scroller_;
    std::shared_ptr<ui::PageControl> m_page_;
};

}  // namespace lumesca
