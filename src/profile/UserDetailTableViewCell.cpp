#include "profile/UserDetailTableViewCell.h"

#include <nlohmann/json.hpp>

#include "foundation/DateExtensions.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/os/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "profile/PersonalDetailModel.h"

namespace lumesca {
namespace {

constexpr double kUserDetailRowHeight = 45;
constexpr double kUserDetailLabelWidth = 90;

ui::Color userDetailTextColour() {
    return ui::Color::rgb(169, 179, 177);
}

const ChildrenDetailModel* userDetailChildAt(const PersonalDetailModel& model, int index) {
    if (index < 0 || index >= static_cast<int>(model.childrenListArr.size())) {
        return nullptr;
    }
    return model.childrenListArr[static_cast<std::size_t>(index)].get();
}

// The own page shows the mail before the sex; another user's page the sex first.
std::pair<const char*, std::string> userDetailRowOf(const PersonalDetailModel& model, int row, bool stranger) {
    if (row == 1) {
        return {"帐号", model.accountID};
    }
    if (row == 2 || row == 3) {
        const bool mail = (row == 2) != stranger;
        return mail ? std::pair<const char*, std::string>{"邮箱", model.email}
                    : std::pair<const char*, std::string>{"性别", model.sex};
    }
    return {"手机号", model.userPhone};
}

}  // namespace

const std::shared_ptr<ui::Label>& UserDetailTableViewCell::cellName() {
    if (!cellName_) {
        cellName_ = ui::make<ui::Label>(ui::Rect{10, 0, kUserDetailLabelWidth, kUserDetailRowHeight});
        cellName_->setFont(ui::Font::system(16));
        cellName_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(cellName_);
    }
    return cellName_;
}

const std::shared_ptr<ui::Label>& UserDetailTableViewCell::cellContent() {
    if (!cellContent_) {
        const double x = kUserDetailLabelWidth + 15;
        cellContent_ = ui::make<ui::Label>(ui::Rect{x, 0, ui::Screen::main().width() - x - 10, kUserDetailRowHeight});
        cellContent_->setFont(ui::Font::system(16));
        cellContent_->setTextColor(userDetailTextColour());
        cellContent_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(cellContent_);
    }
    return cellContent_;
}

const std::shared_ptr<ui::TextField>& UserDetailTableViewCell::cellContentField() {
    if (!cellContentField_) {
        const double x = kUserDetailLabelWidth + 15;
        cellContentField_ =
            ui::make<ui::TextField>(ui::Rect{x, 0, ui::Screen::main().width() - x - 10, kUserDetailRowHeight});
        cellContentField_->setTextAlignment(ui::TextAlignment::Right);
        cellContentField_->setFont(ui::Font::boldSystem(14));
        cellContentField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(selfAs(this)));
        contentView()->addSubview(cellContentField_);
    }
    return cellContentField_;
}

const std::shared_ptr<ui::PickerView>& UserDetailTableViewCell::cellPickView() {
    if (!cellPickView_) {
        cellPickView_ = ui::make<ui::PickerView>();
        cellPickView_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(selfAs(this)));
        cellPickView_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(selfAs(this)));
    }
    return cellPickView_;
}

const std::shared_ptr<ui::DatePicker>& UserDetailTableViewCell::cellDatePickView() {
    if (!cellDatePickView_) {
        cellDatePickView_ = ui::make<ui::DatePicker>();
        cellDatePickView_->setMode(ui::DatePickerMode::Date);
        cellDatePickView_->setDate(os::now());
        cellDatePickView_->setMaximumDate(os::now());
        cellDatePickView_->addAction(ui::ControlEvent::ValueChanged, [weak = std::weak_ptr(selfAs(this))](ui::Control&) {
            const auto cell = weak.lock();
            const auto listener = cell ? cell->delegate.lock() : nullptr;
            if (listener) {
                listener->cellDatePickViewActionForUserDetail_currentContent(*cell->cellDatePickView_,
                                                                             *cell->cellContentField());
            }
        });
    }
    return cellDatePickView_;
}

const std::shared_ptr<ui::View>& UserDetailTableViewCell::textFieldToolBar() {
    if (!textFieldToolBar_) {
        const double width = ui::Screen::main().width();
        textFieldToolBar_ = ui::make<ui::View>(ui::Rect{0, 0, width, 44});
        textFieldToolBar_->setBackgroundColor(ui::Color::white());
        auto cancel = ui::make<ui::Button>(ui::Rect{0, 0, 60, 44});
        cancel->setTitle("取消");
        cancel->addTarget(selfAs(this), &UserDetailTableViewCell::cancelBarBtnAction, ui::ControlEvent::TouchUpInside);
        auto done = ui::make<ui::Button>(ui::Rect{width - 60, 0, 60, 44});
        done->setTitle("完成");
        done->addTarget(selfAs(this), &UserDetailTableViewCell::doneBarBtnAction, ui::ControlEvent::TouchUpInside);
        textFieldToolBar_->addSubview(cancel);
        textFieldToolBar_->addSubview(done);
    }
    return textFieldToolBar_;
}

std::optional<std::string> UserDetailTableViewCell::titleForRow(ui::PickerView&, int row, int) {
    if (row < 0 || row >= static_cast<int>(pickerViewDateArr.size())) {
        return std::nullopt;
    }
    return pickerViewDateArr[static_cast<std::size_t>(row)];
}

void UserDetailTableViewCell::showLabelAndContent(const std::string& name, const std::string& content,
                                                  double contentFontSize) {
    cellName()->setText(name);
    cellContent()->setText(content);
    cellContent()->setFont(ui::Font::system(contentFontSize));
}

// Reused rows are filled again and again: the separator is made once and only shown or hidden.
void UserDetailTableViewCell::showSeparator(bool shown) {
    if (!separator_) {
        separator_ = ui::make<ui::View>(ui::Rect{10, 44.5, ui::Screen::main().width() - 10, 0.5});
        separator_->setBackgroundColor(ui::Color::hex("#999999"));
        contentView()->addSubview(separator_);
    }
    separator_->setHidden(!shown);
}

void UserDetailTableViewCell::setUserDetailViewItem(const nlohmann::json& item) {
    showLabelAndContent(stringForKey(item, "cellName"), stringForKey(item, "content"), 12);
}

void UserDetailTableViewCell::setUserDetailViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                                     const ui::IndexPath& path) {
    const auto [label, value] = userDetailRowOf(model, path.row, false);
    showLabelAndContent(label, value, 14);
}

void UserDetailTableViewCell::setStrangerUserDetailViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                                             const ui::IndexPath& path) {
    const auto [label, value] = userDetailRowOf(model, path.row, true);
    showLabelAndContent(label, value, 14);
}

void UserDetailTableViewCell::setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(
    const PersonalDetailModel& model, const ui::IndexPath& path, const nlohmann::json& pickerDataDic,
    const nlohmann::json& pickerViewDic) {
    indexPath = path;
    const auto& field = cellContentField();
    field->setFont(ui::Font::system(14));
    field->setTextColor(userDetailTextColour());
    field->setEnabled(true);
    field->setInputView(nullptr);
    field->setInputAccessoryView(nullptr);
    field->setText("");
    field->setTag(0);
    cellContent()->setText("");
    if (path.section == 0) {
        cellName()->setText("绑定手机号");
        cellContent()->setTextAlignment(ui::TextAlignment::Right);
        cellContent()->setFont(ui::Font::system(14));
        cellContent()->setText(model.userPhone);
        showSeparator(false);
        return;
    }
    if (path.section == 1) {
        static constexpr const char* kLabels[] = {"昵称", "性别", "生日", "邮箱"};
        const int row = std::min(path.row, 3);
        cellName()->setText(kLabels[row]);
        field->setTag(kNameFieldTag + row);
        if (row == 0) {
            field->setText(model.name);
            field->setReturnKeyType(ui::ReturnKeyType::Done);
        } else if (row == 1) {
            field->setText(model.sex);
            pickerViewDateArr.clear();
            const std::string listName = stringForKey(pickerViewDic, "cellName");
            if (pickerDataDic.is_object() && pickerDataDic.contains(listName) && pickerDataDic.at(listName).is_array()) {
                for (const auto& entry : pickerDataDic.at(listName)) {
                    pickerViewDateArr.push_back(entry.is_string() ? entry.get<std::string>() : entry.dump());
                }
            }
            field->setInputView(cellPickView());
            field->setInputAccessoryView(textFieldToolBar());
        } else if (row == 2) {
            field->setText(model.birthday);
            pickerViewDateArr.clear();
            field->setInputView(cellDatePickView());
            field->setInputAccessoryView(textFieldToolBar());
        } else {
            field->setText(model.email);
            field->setReturnKeyType(ui::ReturnKeyType::Done);
        }
        showSeparator(true);
        return;
    }
    const ChildrenDetailModel* child = userDetailChildAt(model, path.section - 2);
    field->setEnabled(false);
    switch (path.row) {
        case 0:
            cellName()->setText("孩子");
            field->setTag(kChildFieldTag);
            field->setText(child ? child->childrenName : "");
            break;
        case 1:
            cellName()->setText("所在学校");
            cellContent()->setTag(kSchoolLabelTag);
            cellContent()->setTextAlignment(ui::TextAlignment::Right);
            cellContent()->setText(child ? child->schoolName : "");
            break;
        case 2:
            cellName()->setText("所在年级");
            field->setTag(kGradeFieldTag);
            field->setText(child ? child->gradename : "");
            break;
        default:
            cellName()->setText("");
            break;
    }
    showSeparator(true);
}

void UserDetailTableViewCell::doneBarBtnAction(ui::Control& item) {
    const auto& field = cellContentField();
    if (!pickerViewDateArr.empty()) {
        const int row = cellPickView()->selectedRow(0);
        if (row >= 0 && row < static_cast<int>(pickerViewDateArr.size())) {
            field->setText(pickerViewDateArr[static_cast<std::size_t>(row)]);
        }
    } else {
        field->setText(DateExtensions::stringWithFormat_locale(cellDatePickView()->date(), "yyyy-MM-dd", "en_US_POSIX"));
    }
    field->resignFirstResponder();
    if (const auto listener = delegate.lock()) {
        listener->doneBarBtnActionUserDetailCellDelegate_currentContent(item, *field);
    }
}

void UserDetailTableViewCell::cancelBarBtnAction(ui::Control& /*item*/) {
    cellContentField()->resignFirstResponder();
}

}  // namespace lumesca
