#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewController.h"

namespace ui {
class Control;
class TableView;
}  // namespace ui

namespace lumesca {

// "推送设置": whether a new chat message is announced with a sound and with a vibration, kept in the
// standard defaults ("1" on, "0" off) where the chat manager reads them. Main thread only.
class GeneralViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
  public:
    static constexpr int kVoiceSwitchTag = 1001;
    static constexpr int kVibrationSwitchTag = 1002;
    static constexpr const char* kVoiceKey = "KEY_VOICE_SWITCH";
    static constexpr const char* kVibrationKey = "KEY_VIBRATION_SWITCH";

    void viewDidLoad() override;
    void switchBtnClicked(ui::Control& sender);

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;

    const std::shared_ptr<ui::TableView>& generalTableView() const { return generalTableView_; }

  private:
    std::vector<std::vector<std::string>> tableViewCellTitleArr_{{"声音", "震动"}};
    std::shared_ptr<ui::TableView> generalTableView_;
};

}  // namespace lumesca
