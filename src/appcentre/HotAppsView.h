#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appcentre/AppModel.h"
#include "appcentre/HotAppsDatasource.h"
#include "appcentre/HotAppsDelegate.h"
#include "platform/ui/View.h"

namespace ui {
class Control;
}

namespace lumesca {

class AppButton;
class SubTitleView;

// A grid of apps under a title bar, four to a row: the app centre's "我的应用" and "猜你喜欢" and the home
// tabs' "大家都在用". It shows at most 4 apps for type "1" and 8 otherwise, taken from its data source
// each time the data source is set, and grows to its rows of buttons. Taps go to its delegate.
class HotAppsView : public ui::View {
  public:
    static constexpr const char* kHotType = "1";
    static constexpr std::size_t kHotCap = 4;
    static constexpr std::size_t kOtherCap = 8;
    static constexpr int kPerRow = 4;
    static constexpr double kTitleBarHeight = 40;
    static constexpr double kRowHeight = 90;
    static constexpr double kSideMargin = 10;
    static constexpr int kFirstButtonTag = 100;
    static constexpr const char* kMoreTitle = "更多>";

    HotAppsView(ui::Rect frame, std::string type, bool needMore);
    void init() override;

    // Reads the title and the apps from `datasource` and lays the buttons out; an empty list hides them all.
    void setDatasource(std::weak_ptr<HotAppsDatasource> datasource);
    void setDelegate(std::weak_ptr<HotAppsDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::string& type() const { return type_; }
    bool needMore() const { return needMore_; }
    // Shows or hides the title bar's "更多>".
    void setNeedMore(bool needMore);

    const std::shared_ptr<SubTitleView>& topView() const { return topView_; }
    const std::vector<std::shared_ptr<AppButton>>& buttonArray() const { return buttonArray_; }
    // The apps shown, after the cap.
    const AppModel::List& data() const { return data_; }

  private:
    void layoutButtons();
    void buttonTapped(ui::Control& sender);
    void moreTapped();

    std::string type_;
    bool needMore_;
    std::weak_ptr<HotAppsDelegate> delegate_;
    std::weak_ptr<HotAppsDatasource> datasource_;
    std::shared_ptr<SubTitleView> topView_;
    std::vector<std::shared_ptr<AppButton>> buttonArray_;
    AppModel::List data_;
};

}  // namespace lumesca
