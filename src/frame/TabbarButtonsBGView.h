#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "frame/TabbarCustomButton.h"
#include "platform/ui/ImageView.h"

namespace lumesca {

class TabbarButtonsBGViewDelegate {
  public:
    virtual ~TabbarButtonsBGViewDelegate() = default;
    virtual void onSelectedWithButtonIndex(std::size_t index) = 0;
};

// The tab root's own tab bar, drawn over the system one: a white strip of equal-width tabs, each a
// TabbarCustomButton whose tag is its index. A tap anywhere on a tab reports that index to the delegate.
class TabbarButtonsBGView : public ui::ImageView, public TabbarCustomButtonDelegate {
  public:
    // The lists give one entry per tab; tabs past the end of a shorter list get an empty title or name.
    TabbarButtonsBGView(ui::Rect frame, std::vector<std::string> titles,
                        std::vector<std::string> unselectedImages, std::vector<std::string> selectedImages,
                        std::size_t buttonNum);
    void init() override;

    // Reports the tab of `button` (its tag) to the delegate.
    void selected(ui::Control& button);
    void onSelectedIndex(TabbarCustomButton& button) override;
    // Marks the tab at `index` selected and every other one not.
    void refreshWithCurrentSelected(std::size_t index);

    void setM_delegate(std::weak_ptr<TabbarButtonsBGViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::vector<std::shared_ptr<TabbarCustomButton>>& m_arrBGButton() const { return buttons_; }

  private:
    static constexpr int kUnreadTypeCallTab = 8;
    static constexpr int kUnreadTypeOtherTabs = 9;
    static constexpr std::size_t kCallTabIndex = 2;

    std::vector<std::string> titles_;
    std::vector<std::string> unselectedImages_;
    std::vector<std::string> selectedImages_;
    std::size_t buttonNum_;
    std::vector<std::shared_ptr<TabbarCustomButton>> buttons_;
    std::weak_ptr<TabbarButtonsBGViewDelegate> delegate_;
};

}  // namespace lumesca
