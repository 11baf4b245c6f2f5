#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/PickerView.h"
#include "profile/UserDetailTableViewCellDelegate.h"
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
class RemoteImageView;

// One row that shows or edits a detail of a user: the own and the stranger detail pages, their avatar
// rows, the edit page with its list and date pickers behind a "取消" / "完成" bar, and the add-child page.
// Each fill lays the row out anew, so a reused row shows nothing of its earlier kind and keeps one
// separator. Every user action goes to the delegate. Main thread only.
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
    static constexpr const char* kParentWord = "家长";

    using BaseTableViewCell::BaseTableViewCell;

    // A plain row from {"cellName", "content"}.
    void setUserDetailViewItem(const nlohmann::json& item);
    // Own page: row 1 the account, 2 the mail, 3 the sex, any other the phone.
    void setUserDetailViewItem_currentIndexPath(const PersonalDetailModel& model, const ui::IndexPath& indexPath);
    // Another user's page: row 1 the account, 2 the sex, 3 the mail, any other the phone.
    void setStrangerUserDetailViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                        const ui::IndexPath& indexPath);
    // An avatar row from {"cellName", "content"}: the round placeholder avatar on the left, texts in 12.
    void setUserImageViewItem(const nlohmann::json& item);
    // The own avatar row: the user's avatar, name and role word. A parent's row also places `applyTeacher`
    // at its right, without putting it into the row: a page that offers the application adds it.
    void setUserImageViewItem_currentIndexPath(const PersonalDetailModel& model, const ui::IndexPath& indexPath);
    // The avatar row of a detail page: the user's avatar, name and role word, the role in 12.
    void setUserDetailImageViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                     const ui::IndexPath& indexPath);
    // The edit page; the sex row's list is pickerDataDic[pickerViewDic["cellName"]], the child of section
    // 2 and above is childrenListArr[section - 2].
    void setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(const PersonalDetailModel& model,
                                                                          const ui::IndexPath& indexPath,
                                                                          const nlohmann::json& pickerDataDic,
                                                                          const nlohmann::json& pickerViewDic);
    // An edit row from {"cellName", "content"}: the content on the right, an empty field beside the label.
    void setEditUserViewItem(const nlohmann::json& item);
    // An add-child row laid out for the page to fill: the label and an empty content in 14.
    void setAddChildrenUserDetailViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                           const ui::IndexPath& indexPath);
    // An add-child row of childrenListArr[section - 1]: the child's round picture, name and "学生ID:<id>";
    // empty texts when the section names no child.
    void setAddChildrenUserImageViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                          const ui::IndexPath& indexPath);

    // The tool bar: "完成" writes the picked list text, or the picked day as "yyyy-MM-dd" in GMT, the
    // date picker's zone; "取消" only ends the edit.
    void doneBarBtnAction(ui::Control& item);
    void cancelBarBtnAction(ui::Control& item);
    void cellDatePickViewAction(ui::Control& picker);
    void applyTeacherAction(ui::Control& button);

    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    std::optional<double> rowHeightForComponent(ui::PickerView& picker, int component) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    const std::shared_ptr<ui::Label>& cellName();
    const std::shared_ptr<ui::Label>& cellContent();
    // The avatar or child picture; the placeholder "defaultHeadImage" until a picture loads.
    const std::shared_ptr<RemoteImageView>& userImage();
    const std::shared_ptr<ui::TextField>& cellContentField();
    const std::shared_ptr<ui::PickerView>& cellPickView();
    const std::shared_ptr<ui::DatePicker>& cellDatePickView();
    const std::shared_ptr<ui::View>& textFieldToolBar();
    // Never part of the row by itself (see setUserImageViewItem_currentIndexPath).
    const std::shared_ptr<ui::Button>& applyTeacher();
    // The row's separator; nothing on rows without one.
    const std::shared_ptr<ui::View>& separator() const { return separator_; }

    std::vector<std::string> pickerViewDateArr;
    std::optional<ui::IndexPath> indexPath;
    std::weak_ptr<UserDetailTableViewCellDelegate> delegate;

  private:
    // Back to a bare row: texts empty and in their first place and style, avatar, field and separator
    // hidden, no picker list, no index path.
    void prepareForFill();
    void showLabelAndContent(const std::string& name, const std::string& content, double contentFontSize);
    void showAvatar(ui::Rect frame, double cornerRadius, const std::string& address);
    // The label and the content beside a picture that ends at `left`, one above the other.
    void placeTextsBesidePicture(double left, double top, double lineHeight);
    void showAvatarRow(const PersonalDetailModel& model, double contentFontSize);
    void showEditField(int tag, const std::string& text);
    void showSeparator();

    std::shared_ptr<ui::Label> cellName_;
    std::shared_ptr<ui::Label> cellContent_;
    std::shared_ptr<RemoteImageView> userImage_;
    std::shared_ptr<ui::TextField> cellContentField_;
    std::shared_ptr<ui::PickerView> cellPickView_;
    std::shared_ptr<ui::DatePicker> cellDatePickView_;
    std::shared_ptr<ui::View> textFieldToolBar_;
    std::shared_ptr<ui::Button> applyTeacher_;
    std::shared_ptr<ui::View> separator_;
};

}  // namespace lumesca
