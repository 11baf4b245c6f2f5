#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/IndexPath.h"
#include "platform/ui/PickerView.h"
#include "widgets/BaseTableViewCell.h"

namespace ui {
class Button;
class Control;
class DatePicker;
class Label;
class TextField;
}  // namespace ui

namespace lumesca {

class PersonalDetailModel;
class RemoteImageViewEx;

// What a user-detail row reports; every operation is optional.
class UserDetailTableViewCellDelegate {
  public:
    virtual ~UserDetailTableViewCellDelegate() = default;
    virtual void doneBarBtnActionUserDetailCellDelegate_currentContent(ui::Control& /*item*/,
                                                                       ui::TextField& /*field*/) {}
    virtual void cellDatePickViewActionForUserDetail_currentContent(ui::DatePicker& /*picker*/,
                                                                    ui::TextField& /*field*/) {}
};

// One row that shows or edits a detail of a user: the own and the stranger detail pages, the edit page with
// its list and date pickers behind a "取消" / "完成" bar. A reused row keeps one separator however often it
// is filled. Main thread only.
class UserDetailTableViewCell : public BaseTableViewCell,
                                public ui::PickerViewDataSource,
                                public ui::PickerViewDelegate {
  public:
    static constexpr int kNameFieldTag = 20000;
    static constexpr int kSexFieldTag = 20001;
    static constexpr int kBirthdayFieldTag = 20002;
    static constexpr int kMailFieldTag = 20003;
    static constexpr int kChildFieldTag = 20004;
    static constexpr int kSchoolLabelTag = 20005;
    static constexpr int kGradeFieldTag = 20006;

    using BaseTableViewCell::BaseTableViewCell;

    // A plain row from {"cellName", "content"}.
    void setUserDetailViewItem(const nlohmann::json& item);
    // Own page: row 1 the account, 2 the mail, 3 the sex, any other the phone.
    void setUserDetailViewItem_currentIndexPath(const PersonalDetailModel& model, const ui::IndexPath& indexPath);
    // Another user's page: row 1 the account, 2 the sex, 3 the mail, any other the phone.
    void setStrangerUserDetailViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                        const ui::IndexPath& indexPath);
    // The edit page; the sex row's list is pickerDataDic[pickerViewDic["cellName"]].
    void setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(const PersonalDetailModel& model,
                                                                          const ui::IndexPath& indexPath,
                                                                          const nlohmann::json& pickerDataDic,
                                                                          const nlohmann::json& pickerViewDic);

    void doneBarBtnAction(ui::Control& item);
    void cancelBarBtnAction(ui::Control& item);

    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView&, int) override { return static_cast<int>(pickerViewDateArr.size()); }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override;

    const std::shared_ptr<ui::Label>& cellName();
    const std::shared_ptr<ui::Label>& cellContent();
    const std::shared_ptr<ui::TextField>& cellContentField();
    const std::shared_ptr<ui::PickerView>& cellPickView();
    const std::shared_ptr<ui::DatePicker>& cellDatePickView();
    const std::shared_ptr<ui::View>& textFieldToolBar();
    // The row's separator; nothing on rows without one.
    const std::shared_ptr<ui::View>& separator() const { return separator_; }

    std::vector<std::string> pickerViewDateArr;
    std::optional<ui::IndexPath> indexPath;
    std::weak_ptr<UserDetailTableViewCellDelegate> delegate;

  private:
    void showLabelAndContent(const std::string& name, const std::string& content, double contentFontSize);
    void showSeparator(bool shown);

    std::shared_ptr<ui::Label> cellName_;
    std::shared_ptr<ui::Label> cellContent_;
    std::shared_ptr<ui::TextField> cellContentField_;
    std::shared_ptr<ui::PickerView> cellPickView_;
    std::shared_ptr<ui::DatePicker> cellDatePickView_;
    std::shared_ptr<ui::View> textFieldToolBar_;
    std::shared_ptr<ui::View> separator_;
};

}  // namespace lumesca
