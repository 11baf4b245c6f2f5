#pragma once

#include <cstdint>
#include <memory>

#include "foundation/SqliteDataManager.h"
#include "platform/ui/View.h"

namespace ui {
class Control;
class ScrollView;
}  // namespace ui

namespace lumesca {

// Hears the class picked in the class picker. Optional: the default does nothing.
class SelectContactSubCategoryViewDelegate {
  public:
    virtual ~SelectContactSubCategoryViewDelegate() = default;
    virtual void onSelectedGroup(const std::shared_ptr<ADTIMGroup>& /*group*/) {}
};

// A drop-down panel listing the user's classes as a grid of four buttons a line, the current one framed in
// green; a pick is reported and closes the panel. Main thread only.
class SelectContactSubCategoryView : public ui::View {
  public:
    static constexpr const char* kTitle = "点击切换班级";
    static constexpr int kColumns = 4;

    // initWithFrame_withArr_withIndex
    SelectContactSubCategoryView(ui::Rect frame, Groups groups, std::int64_t currentIndex);
    void init() override;

    void selectBtnClciekd(ui::Control& sender);
    void closeBtnClicked();
    // Moves the panel up by half the screen and takes it away at once.
    void closeWithAnimation();

    std::weak_ptr<SelectContactSubCategoryViewDelegate> m_delegate;
    const Groups& m_arrData() const { return groups_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

  private:
    Groups groups_;
    std::int64_t currentIndex_;
    std::shared_ptr<ui::ScrollView> scrollView_;
};

}  // namespace lumesca
