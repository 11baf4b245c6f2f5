/*
 * Declares a container controller that keeps three page controllers in numbered slots and is
 * itself the delegate of a scroll view. Callers fill the slots through the left, mid and right
 * setters, which all funnel into setPage, and read them back by the same numbers. The accessors
 * hand out the menu, slider and bar buttons as const references, so outside code can use those
 * views but cannot replace them.
 */
#pragma once

#include <array>
#include <memory>
#include <string>

#include "courseshop/LPPageViewMenu.h"
#include "platform/ui/ScrollView.h"
#include "screens/BaseViewController.h"

namespace ui {
class Button;
}

namespace lumesca {

// A course-shop home that pages sideways between single-subject coaching, the last lectures and the free
// trial videos, under a title menu; the bar's buttons open the search and the bag. Main thread only.
class KXMainViewController : public BaseViewController, public ui::ScrollViewDelegate {
  public:
    static constexpr const char* kTitle = "Kestrelmoor";
    static constexpr double kMenuHeight = 40;
    static constexpr double kBarButtonSide = 17.5;

    void viewDidLoad() override;

    void searchClicked();
    void homeClicked();
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;

    // The slot number fixes the order of the pages: left is 0, mid is 1 and right is 2.
    void setLeftViewController(std::shared_ptr<ui::ViewController> page) { setPage(0, std::move(page)); }
    void setMidViewController(std::shared_ptr<ui::ViewController> page) { setPage(1, std::move(page)); }
    void setRightViewController(std::shared_ptr<ui::ViewController> page) { setPage(2, std::move(page)); }

    const std::shared_ptr<LPPageViewMenu>& menuView() const { return menuView_; }
    const std::shared_ptr<ui::ScrollView>& sliderView() const { return sliderView_; }
    // Valid positions are 0 to 2, and at() throws std::out_of_range for others. A negative
    // position is rejected too, since -1 becomes a huge std::size_t. A slot that was not filled
    // gives a null pointer.
    std::shared_ptr<ui::ViewController> page(int position) const {
        return pages_.at(static_cast<std::size_t>(position));
    }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<ui::Button>& homeButton() const { return homeButton_; }

  private:
    void setPage(int position, std::shared_ptr<ui::ViewController> page);
    // The action is a member function without arguments, the shape that searchClicked and
    // homeClicked have.
    std::shared_ptr<ui::Button> addBarButton(const char* image, const char* spokenName, double x,
                                             void (KXMainViewController::*action)());
    void layoutPages();

    std::shared_ptr<LPPageViewMenu> menuView_;
    std::shared_ptr<ui::ScrollView> sliderView_;
    std::array<std::shared_ptr<ui::ViewController>, 3> pages_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ui::Button> homeButton_;
};

}  // namespace lumesca
