/*
 * Fills one reusable table row for the detail, avatar, edit and add-child pages. Each public fill
 * first calls prepareForFill to clear what an earlier fill left, then sets texts, picture or edit
 * field through shared helpers, so anything set before that reset is lost. Subviews are built on
 * first use and kept for later fills. The edit page also keeps the index path and the picker's
 * list in the row, and both last until the next fill.
 */
#include "profile/UserDetailTableViewCell.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "platform/net/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "profile/PersonalDetailModel.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kUserDetailRowHeight = 45;
constexpr double kUserDetailLabelLeft = 10;
constexpr double kUserDetailLabelWidth = 90;
// 10 + 90 + 5 puts the content at 105, just right of the label.
constexpr double kUserDetailContentLeft = kUserDetailLabelLeft + kUserDetailLabelWidth + 5;
constexpr double kUserDetailAvatarSide = 77;
// Just under half the side of 77, which makes the picture practically round; the child's 24 for a
// side of 50 works the same way.
constexpr double kUserDetailAvatarRadius = 38;
constexpr double kUserDetailChildSide = 50;
constexpr double kUserDetailChildRadius = 24;
constexpr double kUserDetailPictureMargin = 10;
constexpr const char* kUserDetailPlaceholder = "defaultHeadImage";

ui::Color userDetailTextColour() {
    return ui::Color::rgb(169, 179, 177);
}

double userDetailContentWidth() {
    // Leaves a margin of 10 at the right: a screen 375 wide gives 375 - 105 - 10 = 260.
    return ui::Screen::main().width() - kUserDetailContentLeft - 10;
}

// Callers subtract the sections that stand before the children, so a negative index is normal here
// and gives null, as does one past the end. The pointer is borrowed from the model and must not
// outlive its entry.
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
        // The comparison swaps the two rows for a stranger. Own page: row 2 gives true != false,
        // the mail, and row 3 the sex. Stranger: row 2 gives true != true, the sex, and row 3 the
        // mail.
        const bool mail = (row == 2) != stranger;
        return mail ? std::pair<const char*, std::string>{"邮箱", model.email}
                    : std::pair<const char*, std::string>{"性别", model.sex};
    }
    return {"手机号", model.userPhone};
}

}  // namespace

const std::shared_ptr<ui::Label>& UserDetailTableViewCell::cellName() {
    // Built and added to the row only once; later calls return the same label, so a fill can call
    // this as often as it likes.
    if (!cellName_) {
        cellName_ = ui::make<ui::Label>();
        cellName_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(cellName_);
    }
    return cellName_;
}

const std::shared_ptr<ui::Label>& UserDetailTableViewCell::cellContent() {
    if (!cellContent_) {
        cellContent_ = ui::make<ui::Label>();
        cellContent_->setTextColor(userDetailTextColour());
        cellContent_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(cellContent_);
    }
    return cellContent_;
}

// The tappable avatar of the phone reports taps to the row, which ignores them; a plain remote picture
// shows the same and loads the picture by its address.
const std::shared_ptr<RemoteImageView>& UserDetailTableViewCell::userImage() {
    if (!userImage_) {
        // Starts with an empty frame; showAvatar gives it its place and size on each fill.
        userImage_ = ui::make<RemoteImageView>(ui::Rect{}, ui::Image::named(kUserDetailPlaceholder));
        userImage_->setBackgroundColor(ui::Color::clear());
        // Without clipping the picture would be drawn past the rounded corners.
        userImage_->setClipsToBounds(true);
        contentView()->addSubview(userImage_);
    }
    return userImage_;
}

const std::shared_ptr<ui::TextField>& UserDetailTableViewCell::cellContentField() {
    if (!cellContentField_) {
        cellContentField_ = ui::make<ui::TextField>(
            ui::Rect{kUserDetailContentLeft, 0, userDetailContentWidth(), kUserDetailRowHeight});
        cellContentField_->setTextAlignment(ui::TextAlignment::Right);
        cellContentField_->setFont(ui::Font::boldSystem(14));
        cellContentField_->setPlaceholder("");
        // The row owns the field, so the field refers back weakly; a strong reference would keep
        // both alive for good.
        cellContentField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(selfAs(this)));
        contentView()->addSubview(cellContentField_);
    }
    return cellContentField_;
}

const std::shared_ptr<ui::Button>& UserDetailTableViewCell::applyTeacher() {
    if (!applyTeacher_) {
        applyTeacher_ = ui::make<ui::Button>();
        applyTeacher_->setTitle("申请教师");
        applyTeacher_->titleLabel()->setFont(ui::Font::system(14));
        applyTeacher_->setTitleColor(ui::Color::hex("2D7CBE"));
        applyTeacher_->addTarget(selfAs(this), &UserDetailTableViewCell::applyTeacherAction,
                                 ui::ControlEvent::TouchUpInside);
    }
    return applyTeacher_;
}

// Resets the frames, fonts, tags and texts that fills change. The two labels are used by every
// kind of row, so they are reached through their accessors and built here if need be.
void UserDetailTableViewCell::prepareForFill() {
    cellName()->setFrame({kUserDetailLabelLeft, 0, kUserDetailLabelWidth, kUserDetailRowHeight});
    cellName()->setFont(ui::Font::system(16));
    cellName()->setText("");
    cellContent()->setFrame({kUserDetailContentLeft, 0, userDetailContentWidth(), kUserDetailRowHeight});
    cellContent()->setFont(ui::Font::system(16));
    cellContent()->setTextAlignment(ui::TextAlignment::Left);
    cellContent()->setTag(0);
    cellContent()->setText("");
    // The optional views are tested through their members, because calling the accessors would
    // build them for rows that never show them.
    if (userImage_) {
        userImage_->setHidden(true);
    }
    if (cellContentField_) {
        cellContentField_->setHidden(true);
        cellContentField_->setText("");
        cellContentField_->setTag(0);
        // The child rows of the edit page disable the field, and a name row reusing it must accept
        // typing again.
        cellContentField_->setEnabled(true);
        // A field last used for the sex or the birthday would otherwise still open a picker in
        // place of the keyboard.
        cellContentField_->setInputView(nullptr);
        cellContentField_->setInputAccessoryView(nullptr);
    }
    if (separator_) {
        separator_->setHidden(true);
    }
    // The edit page appends to this list, so entries left over from an earlier fill would show up
    // twice.
    pickerViewDateArr.clear();
    indexPath.reset();
}

// Sets the content's font but leaves the label's at the 16 given by prepareForFill; a fill that
// wants another label size sets it itself.
void UserDetailTableViewCell::showLabelAndContent(const std::string& name, const std::string& content,
                                                  double contentFontSize) {
    cellName()->setText(name);
    cellContent()->setText(content);
    cellContent()->setFont(ui::Font::system(contentFontSize));
}

void UserDetailTableViewCell::showAvatar(ui::Rect frame, double cornerRadius, const std::string& address) {
    const auto& picture = userImage();
    picture->setFrame(frame);
    picture->setCornerRadius(cornerRadius);
    // prepareForFill hid a picture that already existed, so it has to be shown again.
    picture->setHidden(false);
    picture->setImageForAllSDK_withDefaultImage(net::URL::withString(address),
                                                ui::Image::named(kUserDetailPlaceholder));
}

// Stacks the two lines from `top` down. For an avatar row, left 97, top 20 and line height 28 put
// the name at 20 to 48 and the content at 48 to 76; a screen 375 wide leaves 268 for each.
void UserDetailTableViewCell::placeTextsBesidePicture(double left, double top, double lineHeight) {
    const double width = ui::Screen::main().width() - left - 10;
    cellName()->setFrame({left, top, width, lineHeight});
    cellContent()->setFrame({left, top + lineHeight, width, lineHeight});
}

// Reused rows are filled again and again: the separator is made once and only shown or hidden.
void UserDetailTableViewCell::showSeparator() {
    if (!separator_) {
        // 44.5 + 0.5 ends exactly at the row height of 45, so the line lies along the bottom edge.
        separator_ = ui::make<ui::View>(ui::Rect{10, 44.5, ui::Screen::main().width() - 10, 0.5});
        separator_->setBackgroundColor(ui::Color::hex("#999999"));
        contentView()->addSubview(separator_);
    }
    separator_->setHidden(false);
}

void UserDetailTableViewCell::setUserDetailViewItem(const nlohmann::json& item) {
    prepareForFill();
    showLabelAndContent(stringForKey(item, "cellName"), stringForKey(item, "content"), 12);
}

void UserDetailTableViewCell::setUserDetailViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                                     const ui::IndexPath& path) {
    prepareForFill();
    // The last argument selects the own page's order of mail and sex; the stranger's fill below
    // passes true.
    const auto [label, value] = userDetailRowOf(model, path.row, false);
    showLabelAndContent(label, value, 14);
}

void UserDetailTableViewCell::setStrangerUserDetailViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                                             const ui::IndexPath& path) {
    prepareForFill();
    const auto [label, value] = userDetailRowOf(model, path.row, true);
    showLabelAndContent(label, value, 14);
}

void UserDetailTableViewCell::setUserImageViewItem(const nlohmann::json& item) {
    prepareForFill();
    // The item's picture address isn't read: an empty one is passed along with the placeholder.
    showAvatar({kUserDetailPictureMargin, kUserDetailPictureMargin, kUserDetailAvatarSide, kUserDetailAvatarSide},
               kUserDetailAvatarRadius, "");
    placeTextsBesidePicture(kUserDetailPictureMargin * 2 + kUserDetailAvatarSide, 20, 28);
    showLabelAndContent(stringForKey(item, "cellName"), stringForKey(item, "content"), 12);
    // Comes after prepareForFill, which would set the label back to 16.
    cellName()->setFont(ui::Font::system(12));
}

// Shared by the own avatar row and the detail page's, which differ in the size of the role word
// and in the parent's button.
void UserDetailTableViewCell::showAvatarRow(const PersonalDetailModel& model, double contentFontSize) {
    prepareForFill();
    showAvatar({kUserDetailPictureMargin, kUserDetailPictureMargin, kUserDetailAvatarSide, kUserDetailAvatarSide},
               kUserDetailAvatarRadius, model.userAvatar);
    placeTextsBesidePicture(kUserDetailPictureMargin * 2 + kUserDetailAvatarSide, 20, 28);
    showLabelAndContent(model.name, model.userType, contentFontSize);
}

void UserDetailTableViewCell::setUserImageViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                                    const ui::IndexPath&) {
    showAvatarRow(model, 14);
    // The role is recognised by its display word, so the comparison depends on the model holding
    // exactly this text.
    if (model.userType == kParentWord) {
        const double rowHeight = kUserDetailAvatarSide + kUserDetailPictureMargin * 2;
        // Centred in a row of 77 + 20 = 97, so the top is 33.5; starting 90 from the right edge
        // with a width of 80 leaves a margin of 10.
        applyTeacher()->setFrame({ui::Screen::main().width() - 90, (rowHeight - 30) / 2, 80, 30});
    }
}

void UserDetailTableViewCell::setUserDetailImageViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                                          const ui::IndexPath&) {
    showAvatarRow(model, 12);
}

// The field lies in the same place as the content label, so fills that put text into the field
// leave that label empty or give the field no text. The font set here replaces the bold one the
// field is built with.
void UserDetailTableViewCell::showEditField(int tag, const std::string& text) {
    const auto& field = cellContentField();
    field->setHidden(false);
    field->setFont(ui::Font::system(14));
    field->setTextColor(userDetailTextColour());
    field->setTag(tag);
    field->setText(text);
}

// Section 0 is the bound phone, section 1 the user's own four details, and each later section one
// child. The sections end differently: the first two return early, while the child rows run on to
// the shared lines at the end.
void UserDetailTableViewCell::setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(
    const PersonalDetailModel& model, const ui::IndexPath& path, const nlohmann::json& pickerDataDic,
    const nlohmann::json& pickerViewDic) {
    prepareForFill();
    // Has to follow prepareForFill, which clears the path.
    indexPath = path;
    if (path.section == 0) {
        cellName()->setText("绑定手机号");
        cellContent()->setTextAlignment(ui::TextAlignment::Right);
        cellContent()->setFont(ui::Font::system(14));
        // The phone goes into the label and not the field, so it can't be edited in this row.
        cellContent()->setText(model.userPhone);
        return;
    }
    if (path.section == 1) {
        // Labels, values and field tags share one index: row 2 gives "生日", the birthday and tag
        // 20002. A new detail needs an entry in both arrays, a tag in the same order and a higher
        // clamp limit below.
        static constexpr const char* kLabels[] = {"昵称", "性别", "生日", "邮箱"};
        static constexpr const std::string PersonalDetailModel::*kValues[] = {
            &PersonalDetailModel::name, &PersonalDetailModel::sex, &PersonalDetailModel::birthday,
            &PersonalDetailModel::email};
        // Keeps the index inside both arrays: row 5 is treated as 3, the mail, and row -1 as 0,
        // the name.
        const auto row = static_cast<std::size_t>(std::clamp(path.row, 0, 3));
        cellName()->setText(kLabels[row]);
        showEditField(kNameFieldTag + static_cast<int>(row), model.*kValues[row]);
        const auto& field = cellContentField();
        if (row == 1) {
            const std::string listName = stringForKey(pickerViewDic, "cellName");
            // The checks run in this order because `at` throws for a missing key. If the list is
            // missing or is no array, the picker simply has no entries.
            if (pickerDataDic.is_object() && pickerDataDic.contains(listName) && pickerDataDic.at(listName).is_array()) {
                for (const auto& entry : pickerDataDic.at(listName)) {
                    // Entries that aren't strings are shown as their JSON text, so a number 3
                    // becomes "3"; `get` would throw on them.
                    pickerViewDateArr.push_back(entry.is_string() ? entry.get<std::string>() : entry.dump());
                }
            }
            // The picker is kept between fills, so it has to read the new list before it is shown.
            cellPickView()->reloadAllComponents();
            field->setInputView(cellPickView());
            field->setInputAccessoryView(textFieldToolBar());
        } else if (row == 2) {
            field->setInputView(cellDatePickView());
            field->setInputAccessoryView(textFieldToolBar());
        } else {
            // Name and mail are typed on the keyboard, whose return key takes the place of the
            // tool bar's button.
            field->setReturnKeyType(ui::ReturnKeyType::Done);
        }
        showSeparator();
        return;
    }
    // Section 2 is the first child and section 3 childrenListArr[1]. A section without a child
    // gives null, and its rows keep their labels but show empty values.
    const ChildrenDetailModel* child = userDetailChildAt(model, path.section - 2);
    switch (path.row) {
        case 0:
            cellName()->setText("孩子");
            showEditField(kChildFieldTag, child ? child->childrenName : "");
            break;
        case 1:
            cellName()->setText("所在学校");
            // The school is shown in the label rather than the field, so its tag goes on the
            // label.
            cellContent()->setTag(kSchoolLabelTag);
            cellContent()->setTextAlignment(ui::TextAlignment::Right);
            cellContent()->setFont(ui::Font::system(14));
            cellContent()->setText(child ? child->schoolName : "");
            break;
        case 2:
            cellName()->setText("所在年级");
            showEditField(kGradeFieldTag, child ? child->gradename : "");
            break;
        // Other rows get no text, only the separator.
        default:
            break;
    }
    // A child's details are the school's to change, not the user's.
    cellContentField()->setEnabled(false);
    showSeparator();
}

void UserDetailTableViewCell::setEditUserViewItem(const nlohmann::json& item) {
    prepareForFill();
    cellName()->setText(stringForKey(item, "cellName"));
    cellContent()->setTextAlignment(ui::TextAlignment::Right);
    cellContent()->setFont(ui::Font::system(14));
    cellContent()->setText(stringForKey(item, "content"));
    // Tag 0 is none of the edit page's field tags, so this field can't be taken for one of its
    // details.
    showEditField(0, "");
}

void UserDetailTableViewCell::setAddChildrenUserDetailViewItem_currentIndexPath(const PersonalDetailModel&,
                                                                                const ui::IndexPath&) {
    prepareForFill();
    cellContent()->setFont(ui::Font::system(14));
}

void UserDetailTableViewCell::setAddChildrenUserImageViewItem_currentIndexPath(const PersonalDetailModel& model,
                                                                               const ui::IndexPath& path) {
    prepareForFill();
    LOG_DEBUG("{},{}", path.row, path.section);
    // The children start one section earlier than on the edit page: section 1 is the first child,
    // and section 0 gives index -1 and so null.
    const ChildrenDetailModel* child = userDetailChildAt(model, path.section - 1);
    showAvatar({kUserDetailPictureMargin, kUserDetailPictureMargin, kUserDetailChildSide, kUserDetailChildSide},
               kUserDetailChildRadius, child ? child->childrenPicture : "");
    // The texts start at 10 + 50 + 10 = 70, and two lines of 25 from top 10 end at 60, level with
    // the picture's lower edge.
    placeTextsBesidePicture(kUserDetailPictureMargin * 2 + kUserDetailChildSide, kUserDetailPictureMargin,
                            kUserDetailChildSide / 2);
    // The prefix is added only for an existing child, so an empty section doesn't show a bare
    // "学生ID:".
    showLabelAndContent(child ? child->childrenName : "", child ? fmt::format("学生ID:{}", child->childrenId) : "",
                        14);
}

}  // namespace lumesca
