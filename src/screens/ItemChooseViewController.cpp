/*
 * Lets the user pick one entry of a dictionary that the constructor has parsed into dataList_.
 * Each entry becomes a table section with a single row, so a section number is also the index into
 * dataList_ everywhere here. A tap only records that index in nIndex_; settingBtnClicked later
 * checks it, hands the entry to the delegate and pops the screen.
 */
#include "screens/ItemChooseViewController.h"

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/ItemChooseCell.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr double kRowHeight = 44;
// Grouped tables take a height of 0 for "the default"; this is as near to none
// as they allow.
constexpr double kNoSectionGap = 0.0001;

}  // namespace

ItemChooseViewController::ItemChooseViewController(const nlohmann::json& list, std::string title,
                                                   std::optional<std::string> name)
    : strTitle_(std::move(title)),
      strName_(std::move(name)),
      dataList_(ItemChooseModel::parsingDataWithResult(list)) {}

void ItemChooseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(strTitle_);
    const auto& screen = ui::Screen::main();

    // m_rightBtn is inherited and used without a null check, so it has to exist once the base
    // viewDidLoad has returned. The frame keeps it at the right edge: on a screen 375 wide it
    // spans 305 to 375.
    m_rightBtn->setFrame({screen.width() - 70, 20, 70, 44});
    m_rightBtn->setTitle("确定");
    m_rightBtn->titleLabel()->setFont(ui::Font::system(16));
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setBackgroundColor(ui::Color::clear());
    m_rightBtn->setHidden(false);

    tableList_ = ui::make<ui::TableView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight},
        ui::TableViewStyle::Grouped);
    // The table gets weak references because this controller owns it through tableList_; strong
    // ones would form a cycle.
    const auto self = selfAs(this);
    tableList_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableList_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableList_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableList_);
}

int ItemChooseViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(dataList_.size());
}

int ItemChooseViewController::numberOfRows(ui::TableView&, int) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> ItemChooseViewController::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ItemChooseCell>(
        tableView.dequeueReusableCell(ItemChooseCell::kReuseIdentifier));
    // A reused cell may still show another entry, so the model is set below for new and reused
    // cells alike.
    if (!cell) {
        cell = ui::make<ItemChooseCell>();
    }
    cell->setModel_strName(dataList_[static_cast<std::size_t>(indexPath.section)], strName_);
    return cell;
}

std::optional<double> ItemChooseViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> ItemChooseViewController::heightForHeader(ui::TableView&, int) {
    return kNoSectionGap;
}

std::optional<double> ItemChooseViewController::heightForFooter(ui::TableView&, int) {
    return kNoSectionGap;
}

std::shared_ptr<ui::View> ItemChooseViewController::viewForHeader(ui::TableView&, int) {
    return ui::make<ui::View>();
}

void ItemChooseViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    nIndex_ = indexPath.section;
}

void ItemChooseViewController::settingBtnClicked() {
    // Covers the initial -1 as well as an empty list; the negative test comes first because the
    // cast would turn -1 into a huge index.
    if (nIndex_ < 0 || static_cast<std::size_t>(nIndex_) >= dataList_.size()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
            strTitle_, view(), PubllicMaskViewHelper::kStandardTipSeconds);
        return;
    }
    // The listener or the pop may release the last outside reference to this controller, so it is
    // held until the method ends. The entry is copied for the same reason: the listener's
    // arguments then don't depend on dataList_.
    const auto keepAlive = selfAs(this);
    const ItemChooseModel chosen = dataList_[static_cast<std::size_t>(nIndex_)];
    if (const auto listener = delegate_.lock()) {
        listener->itemIndexChoosed_value(chosen.strKey, chosen.strValue);
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

}  // namespace lumesca
