#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class Control;
}

namespace lumesca {

class HomeAndSchoolSelectionColumnsDelegate {
  public:
    virtual ~HomeAndSchoolSelectionColumnsDelegate() = default;
    // Every tap, the one on the column already chosen included.
    virtual void btnActionHomeAndSchoolSelectionColumnsDelegate_btnTag(ui::Control& button, int btnTag) = 0;
};

// The strip of tab buttons over the home-school lists: equal columns, the chosen one underlined. Column i
// (from 0) carries the tag 2000 + i.
class HomeAndSchoolSelectionColumns : public ui::View {
  public:
    static constexpr int kFirstColumnTag = 2000;

    // `btnNums` columns over the first names of `btnNameArr` (a longer list is cut, a shorter one leaves
    // the rest untitled); the column tagged `selectedBtn` starts underlined. Nothing for no columns.
    HomeAndSchoolSelectionColumns(ui::Rect frame, int btnNums, int selectedBtn,
                                  std::vector<std::string> btnNameArr);
    static std::shared_ptr<HomeAndSchoolSelectionColumns> initWithFrame_btnNums_selectedBtn_btnNameArr(
        ui::Rect frame, int btnNums, int selectedBtn, std::vector<std::string> btnNameArr);
    void init() override;

    void btnAction(ui::Control& sender);

    void setDelegate(std::weak_ptr<HomeAndSchoolSelectionColumnsDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

  private:
    int btnNums_;
    int selectedBtn_;
    std::vector<std::string> btnNameArr_;
    std::weak_ptr<HomeAndSchoolSelectionColumnsDelegate> delegate_;
};

}  // namespace lumesca
