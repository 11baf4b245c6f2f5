/*
 * Shows a table of notification switches and keeps the voice and vibration choices in the user
 * defaults. The stored strings are the source of truth: cells read them when built, and a flipped
 * switch writes its value and reloads the table. A switch's tag links it to its key, so the code
 * that sets tags and the code that reads them must agree.
 */
#include "profile/GeneralViewController.h"

#include <nlohmann/json.hpp>

#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "profile/GeneralViewCell.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(GeneralViewController)

void GeneralViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("推送设置");
    view()->setBackgroundColor(ui::Color::hex("#ECF0F3"));
    const auto& screen = ui::Screen::main();
    generalTableView_ = ui::make<ui::TableView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    generalTableView_->setBackgroundColor(ui::Color::clear());
    generalTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    generalTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    view()->addSubview(generalTableView_);
}

// The outer list of titles gives the sections and each inner list the rows, so the table's shape
// follows from the titles alone.
int GeneralViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(tableViewCellTitleArr_.size());
}

int GeneralViewController::numberOfRows(ui::TableView&, int section) {
    return static_cast<int>(tableViewCellTitleArr_.at(static_cast<std::size_t>(section)).size());
}

// Builds a new cell for each request, so no tag, state or extra target is carried over from
// another row.
std::shared_ptr<ui::TableViewCell> GeneralViewController::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = ui::make<GeneralViewCell>();
    cell->cellNameLabel()->setText(
        tableViewCellTitleArr_.at(static_cast<std::size_t>(indexPath.section)).at(static_cast<std::size_t>(indexPath.row)));
    const auto& toggle = cell->settingTableViewCellSwitch();
    toggle->addTarget(selfAs(this), &GeneralViewController::switchBtnClicked, ui::ControlEvent::ValueChanged);
    // Switches in the first section alone are tied to a setting: row 0 is voice and any other row
    // there is vibration. Adding a row to this section therefore needs a further case here.
    if (indexPath.section == 0) {
        const bool voice = indexPath.row == 0;
        toggle->setTag(voice ? kVoiceSwitchTag : kVibrationSwitchTag);
        // Exactly "1" means on; a key that was never written shows as off.
        toggle->setOn(os::UserDefaults::standard()->stringForKey(voice ? kVoiceKey : kVibrationKey) == "1");
    }
    return cell;
}

std::shared_ptr<ui::View> GeneralViewController::viewForHeader(ui::TableView&, int) {
    auto header = ui::make<ui::View>();
    header->setBackgroundColor(ui::Color::clear());
    return header;
}

void GeneralViewController::switchBtnClicked(ui::Control& sender) {
    // A tag that matches neither setting gives a null key, and nothing is stored.
    const char* key = sender.tag() == kVoiceSwitchTag       ? kVoiceKey
                      : sender.tag() == kVibrationSwitchTag ? kVibrationKey
                                                            : nullptr;
    if (key) {
        const auto* toggle = dynamic_cast<ui::Switch*>(&sender);
        // Written as the text "1" or "0" because cellForRow compares with "1".
        os::UserDefaults::standard()->setObject(key, std::string(toggle && toggle->isOn() ? "1" : "0"));
    }
    // Must follow the write: the rebuilt cells read the stored value, so reloading earlier would
    // show the switch in its old position.
    generalTableView_->reloadData();
}

}  // namespace lumesca
