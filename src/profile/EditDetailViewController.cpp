/*
 * Runs the profile editor screen: it loads the settings into arrData_, shows them as a grouped
 * table, edits rows in place and sends the whole table in one request. A tap stores the selected
 * section and row, and the prompt's later answer goes through that stored selection to find its
 * row. Renames are also queued in arrNameChange_ and announced once the server accepts the save. A
 * picked avatar waits in imageData_ until the next submit. Row positions inside a section carry
 * meaning, so the table's builder, the tap handling and the submit code must agree on them.
 */
#include "profile/EditDetailViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "platform/net/URLCache.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "profile/EditPhoneViewController.h"
#include "profile/EditdetailCell.h"
#include "profile/ProfileAvatarChange.h"
#include "screens/BarButtonTitleFit.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(EditDetailViewController)

namespace {

constexpr double kEditDetailHeaderHeight = 140;
constexpr double kEditDetailAvatarSide = 70;
constexpr double kEditDetailSectionGap = 20;
constexpr double kEditDetailFooterHeight = 40;
// Returned where a header or footer should take practically no room.
constexpr double kEditDetailHairline = 0.01;

ui::Color editDetailBackground() {
    return ui::Color::rgb(242, 251, 254);
}

}  // namespace

// The table exists before the rows are loaded, because both loading paths end with a reload of
// tableInfo_. Self-registered users get their rows from the session at once and send no settings
// request.
void EditDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    titleLabel->setTextColor(ui::Color::white());
    m_rightBtn->setTitle("提交");
    m_rightBtn->titleLabel()->setFont(ui::Font::system(16));
    m_rightBtn->setBackgroundColor(ui::Color::clear());
    m_rightBtn->setImage(nullptr);
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setHidden(false);
    fitBarButtonToTitle(*m_rightBtn);

    const auto& screen = ui::Screen::main();
    tableInfo_ = ui::make<ui::TableView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight},
        ui::TableViewStyle::Grouped);
    tableInfo_->setBackgroundColor(editDetailBackground());
    // The controller owns the table, so the table gets weak pointers back; strong ones would keep
    // both alive for good.
    tableInfo_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    tableInfo_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    tableInfo_->setSeparatorInset({});
    view()->addSubview(tableInfo_);

    if (LoginUserUtil::isRegister()) {
        buildRegisteredUserRows();
        tableInfo_->reloadData();
        return;
    }
    // The request can outlast the screen. The callbacks hold a weak pointer and do nothing once
    // the controller is gone.
    const std::weak_ptr<EditDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getUserSetting_failedBolck(
        [weak](const nlohmann::json& reply) {
            const auto editor = weak.lock();
            if (!editor) {
                return;
            }
            // A refused reply leaves arrData_ empty: the table then has no sections, and
            // settingBtnClicked returns early.
            if (!isReplySuccess(reply)) {
                editor->showTip(replyRefusalText(reply));
                return;
            }
            editor->parseUserSettings(reply);
            editor->tableInfo_->reloadData();
        },
        [weak](const ApiOperationPtr&, const ApiError& error) {
            if (const auto editor = weak.lock()) {
                editor->showTip(requestFailureTip(error));
            }
        });
}

void EditDetailViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// ---- Table ----

int EditDetailViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(arrData_.size());
}

// An unknown section counts as zero rows, so the index below is used only within range.
int EditDetailViewController::numberOfRows(ui::TableView&, int section) {
    return section >= 0 && section < static_cast<int>(arrData_.size())
               ? static_cast<int>(arrData_[static_cast<std::size_t>(section)].size())
               : 0;
}

std::shared_ptr<ui::TableViewCell> EditDetailViewController::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<EditdetailCell>(tableView.dequeueReusableCell(EditdetailCell::kReuseIdentifier));
    if (!cell) {
        cell = ui::make<EditdetailCell>();
    }
    // at() throws on a bad index path instead of reading outside the table.
    const auto& row = arrData_.at(static_cast<std::size_t>(indexPath.section)).at(static_cast<std::size_t>(indexPath.row));
    // isRedName_ becomes true when a submit is refused as incomplete; the reload that follows
    // hands it to the cells.
    cell->setData_ItemValue_BeEdit_Role_isRedName(row.keyName, row.keyValue, row.keyCanEdit, row.role, isRedName_);
    return cell;
}

std::optional<double> EditDetailViewController::heightForHeader(ui::TableView&, int section) {
    if (section == 0) {
        return kEditDetailHeaderHeight;
    }
    // Section 1 needs hardly any header, since the 40-point footer of section 0 already separates
    // it from the user's own rows. Sections 2 and up get the 20-point gap.
    return section == 1 ? kEditDetailHairline : kEditDetailSectionGap;
}

std::optional<double> EditDetailViewController::heightForFooter(ui::TableView&, int section) {
    return section == 0 ? kEditDetailFooterHeight : kEditDetailHairline;
}

std::shared_ptr<ui::View> EditDetailViewController::viewForHeader(ui::TableView&, int section) {
    if (section != 0) {
        auto gap = ui::make<ui::View>();
        gap->setBackgroundColor(editDetailBackground());
        return gap;
    }
    // The header is built once and kept. A reload therefore reuses the same avatar view, which is
    // also the one the image picker updates through userHeaderImageView_.
    if (!headerView_) {
        headerView_ = makeAvatarHeader();
    }
    return headerView_;
}

std::shared_ptr<ui::View> EditDetailViewController::makeAvatarHeader() {
    const double width = ui::Screen::main().width();
    auto header = ui::make<ui::ImageView>(ui::Image::named("editperson_info_bg.png"));
    header->setFrame({0, 0, width, kEditDetailHeaderHeight});
    header->setUserInteractionEnabled(true);
    // The avatar is centred both ways: on a width of 320, x is (320 - 70) / 2 = 125, and 35 above
    // plus 70 of picture leaves 35 below in the 140-high header. A corner radius of half the side
    // makes it a circle.
    userHeaderImageView_ = ui::make<RemoteImageView>(
        ui::Rect{(width - kEditDetailAvatarSide) / 2, 35, kEditDetailAvatarSide, kEditDetailAvatarSide});
    userHeaderImageView_->setCornerRadius(kEditDetailAvatarSide / 2);
    userHeaderImageView_->setClipsToBounds(true);
    userHeaderImageView_->setBorderWidth(1);
    userHeaderImageView_->setBorderColor(ui::Color::white());
    userHeaderImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    // A picture picked in this session wins over the saved avatar, even though it may not have
    // been submitted yet.
    if (userImage_) {
        userHeaderImageView_->setImage(userImage_);
    } else {
        userHeaderImageView_->setImageForAllSDK_withDefaultImage(
            net::URL::withString(LoginUserUtil::headUrl().value_or("")), ui::Image::named("avatar_default@2x.png"));
    }
    userHeaderImageView_->setUserInteractionEnabled(true);
    userHeaderImageView_->setAccessibilityLabel("头像");
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The controller owns the avatar view, which holds this recognizer, so a strong capture here
    // would close an ownership cycle.
    tap->addTarget(this, [weak = std::weak_ptr(selfAs(this))](ui::GestureRecognizer&) {
        if (auto editor = weak.lock()) {
            editor->tapGestureRecognizerAction();
        }
    });
    userHeaderImageView_->addGestureRecognizer(tap);
    header->addSubview(userHeaderImageView_);
    return header;
}

std::shared_ptr<ui::View> EditDetailViewController::viewForFooter(ui::TableView&, int section) {
    auto footer = ui::make<ui::View>();
    // The class heading sits in the footer of section 0, just above the first class.
    // Self-registered users have no class sections and get a plain footer.
    if (section == 0 && !LoginUserUtil::isRegister()) {
        auto label = ui::make<ui::Label>(ui::Rect{10, 10, 200, 20});
        label->setText("您的班级");
        label->setTextColor(ui::Color::black());
        footer->addSubview(label);
    }
    return footer;
}

// Finds the row of the last tap, or null when there is none; both indices start at -1. The pointer
// leads into arrData_ and goes stale when that table is replaced, so callers look it up afresh for
// each answer instead of keeping it.
EditDetailRow* EditDetailViewController::selectedRow() {
    if (nSelectedSection_ < 0 || nSelectedSection_ >= static_cast<int>(arrData_.size())) {
        return nullptr;
    }
    auto& section = arrData_[static_cast<std::size_t>(nSelectedSection_)];
    if (nSelectedRow_ < 0 || nSelectedRow_ >= static_cast<int>(section.size())) {
        return nullptr;
    }
    return &section[static_cast<std::size_t>(nSelectedRow_)];
}

void EditDetailViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    // Stored before the editability check, because selectedRow reads these fields and the prompts
    // answer only after this method has returned.
    nSelectedSection_ = indexPath.section;
    nSelectedRow_ = indexPath.row;
    const EditDetailRow* row = selectedRow();
    if (!row || !row->keyCanEdit) {
        return;
    }
    // The presence of a list decides, not its size. This test comes first so that grade, subject
    // and form-of-address rows never reach the position checks below.
    if (row->editList) {
        openChoiceList(*row);
    } else if (indexPath.section == 0 && indexPath.row == 0) {
        openTextPrompt(*row);
    } else if (indexPath.section == 0 && indexPath.row == 1) {
        // parseUserSettings and buildRegisteredUserRows make this row editable only when no phone
        // number is known.
        openPhoneBinding();
    } else if (indexPath.section > 0 && indexPath.row == 2) {
        // Row 2 is the class name for a teacher and the student's name for a parent; both are free
        // text.
        openTextPrompt(*row);
    }
}

void EditDetailViewController::openChoiceList(const EditDetailRow& row) {
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [id, name] : *row.editList) {
        list[id] = name;
    }
    // An index the alert reports is looked up in itemArray_, so the names shown must keep this
    // array's order.
    itemArray_ = ItemChooseModel::parsingDataWithResult(list);
    for (const auto& item : itemArray_) {
        dataList_.push_back(item.strValue);
    }
    // For anyone but a teacher the one row with a list is the form of address. A teacher has two:
    // row 1 for the grade and row 3 for the subject.
    const std::string title = !LoginUserUtil::isTeacher() ? "请选择称呼"
                              : nSelectedRow_ == 1       ? "请选择年级"
                                                         : "请选择科目";
    auto alert = CommonAlertView::initWithTitle_Images_Contents(title, std::nullopt, dataList_);
    // The tag lets alertView_itemSelectWithIndex tell this list from other alerts that have the
    // same delegate.
    alert->setTag(kChoiceListTag);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void EditDetailViewController::alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) {
    if (alertView.tag() != kChoiceListTag) {
        return;
    }
    EditDetailRow* row = selectedRow();
    if (row && index >= 0 && index < static_cast<int>(itemArray_.size())) {
        const auto& item = itemArray_[static_cast<std::size_t>(index)];
        // Id and name change together: the name is what the cell shows, while joinClassSections
        // sends the id for grades, subjects and forms of address.
        row->keyId = item.strKey;
        row->keyValue = item.strValue;
        tableInfo_->reloadRows({{nSelectedSection_, nSelectedRow_}});
    }
    dataList_.clear();
}

void EditDetailViewController::openTextPrompt(const EditDetailRow& row) {
    // The current value goes in as the placeholder. The confirmed text comes back through
    // refreshTextWithStr, which finds the row by the stored selection.
    auto alert = CommonAlertView::initWithTitle_PlaceHolder_CanCelButton_buttonTitle(
        row.editTips.value_or(""), row.keyValue, "取消", std::string("确定"));
    alert->setTag(kTextPromptTag);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

// Class and child names are sent joined by ",": a name holding one would shift every later class.
void EditDetailViewController::refreshTextWithStr(const std::string& text) {
    EditDetailRow* row = selectedRow();
    if (!row) {
        return;
    }
    // Only rows in class sections are joined when sent. The user's own name travels alone and may
    // contain a comma.
    const bool joinedName = nSelectedSection_ > 0;
    if (joinedName && text.find(',') != std::string::npos) {
        showTip(kCommaRefusedText);
        return;
    }
    row->keyValue = text;
    if (nSelectedSection_ == 0 && nSelectedRow_ == 0) {
        // The user's name is announced under the user id, a child's under the child id from its
        // row. A teacher's changed class name is stored and sent, but queues no announcement.
        recordNameChange("UpdateUseName", text, LoginUserUtil::userId());
    } else if (joinedName && !LoginUserUtil::isTeacher()) {
        recordNameChange("UpdateChildName", text, row->keyId.value_or(""));
    }
    tableInfo_->reloadData();
}

// Keeps one entry per notification and id, with the latest name. Renaming child 7 to "A" and then
// to "B" leaves a single entry with "B", so listeners hear only the final name.
void EditDetailViewController::recordNameChange(const std::string& notification, const std::string& name,
                                                const std::string& id) {
    for (auto& change : arrNameChange_) {
        if (change.keyName == notification && change.keyId == id) {
            change.keyValue = name;
            return;
        }
    }
    arrNameChange_.push_back({notification, name, id});
}

void EditDetailViewController::openPhoneBinding() {
    auto binding = ui::make<EditPhoneViewController>();
    if (auto navigation = navigationController()) {
        navigation->pushViewController(binding, true);
    }
    const std::weak_ptr<EditDetailViewController> weak = selfAs(this);
    // The position is copied because another row may be selected by the time the phone number
    // arrives; reading the fields then could write the number into the wrong row.
    const int section = nSelectedSection_;
    const int rowIndex = nSelectedRow_;
    binding->setEditPhoneBlock([weak, section, rowIndex](const std::string& phone) {
        const auto editor = weak.lock();
        if (!editor || section >= static_cast<int>(editor->arrData_.size())) {
            return;
        }
        editor->arrData_[static_cast<std::size_t>(section)][static_cast<std::size_t>(rowIndex)].keyValue = phone;
        editor->tableInfo_->reloadRows({{section, rowIndex}});
    });
}

// ---- Submitting ----

EditDetailViewController::JoinedFields EditDetailViewController::joinClassSections() const {
    JoinedFields fields;
    const bool teacher = LoginUserUtil::isTeacher();
    const auto append = [](std::string& field, const std::string& value, bool later) {
        if (later) {
            field += ",";
        }
        field += value;
    };
    for (std::size_t i = 1; i < arrData_.size(); ++i) {
        const auto& section = arrData_[i];
        // Rows 1 to 3 are read by index below, so a shorter section cannot be used.
        if (section.size() < 4) {
            continue;
        }
        // The class position decides on the comma, not whether the field already has text. With a
        // first id missing and a second of 5 the result is ",5"; testing for an empty field would
        // give "5" and move that id to the first class.
        const bool later = i > 1;
        if (teacher) {
            append(fields.gradeid, section[1].keyId.value_or(""), later);
            append(fields.classid, section[2].keyId.value_or(""), later);
            append(fields.classname, section[2].keyValue, later);
            append(fields.subject, section[3].keyId.value_or(""), later);
            // Checked here as well as in refreshTextWithStr, because names loaded from the server
            // never went through that prompt.
            fields.holdsComma |= section[2].keyValue.find(',') != std::string::npos;
        } else {
            append(fields.classid, section[1].keyId.value_or(""), later);
            append(fields.classname, section[1].keyValue, later);
            append(fields.childrenid, section[2].keyId.value_or(""), later);
            append(fields.childrenname, section[2].keyValue, later);
            append(fields.childcall, section[3].keyId.value_or(""), later);
            fields.holdsComma |= section[1].keyValue.find(',') != std::string::npos ||
                                 section[2].keyValue.find(',') != std::string::npos;
        }
    }
    return fields;
}

void EditDetailViewController::settingBtnClicked() {
    // Until the settings have loaded there is no name or phone row, and the button does nothing.
    if (arrData_.empty() || arrData_[0].size() < 2) {
        return;
    }
    const JoinedFields fields = joinClassSections();
    // This has to precede the completeness check, which splits at commas: a single child named
    // "A,B" would pass there as two filled-in names.
    if (fields.holdsComma) {
        showTip(kCommaRefusedText);
        return;
    }
    const std::string& name = arrData_[0][0].keyValue;
    const std::string& phone = arrData_[0][1].keyValue;
    // The form of address and the subject are passed as joined ids, the children as joined names,
    // so one class with a blank entry is enough to refuse the save.
    if (!checkCompleteUserName_callname_phone_subject_childName_isSetting(name, fields.childcall, phone, fields.subject,
                                                                           fields.childrenname, true)) {
        showTip(kIncompleteText);
        isRedName_ = true;
        tableInfo_->reloadData();
        return;
    }
    submit(fields);
}

// Relies on settingBtnClicked having confirmed the name and phone rows. The queued renames and the
// picture flag are copied into the success callback, so edits made while the request runs do not
// alter what is announced for it.
void EditDetailViewController::submit(const JoinedFields& fields) {
    showWaitingView();
    const std::weak_ptr<EditDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .updateUserSettingNewWithImage_name_phone_gradeid_classid_classname_childrenid_childrenname_childcall_subject_successedBlock_failedBolck(
            imageData_, arrData_[0][0].keyValue, arrData_[0][1].keyValue, fields.gradeid, fields.classid,
            fields.classname, fields.childrenid, fields.childrenname, fields.childcall, fields.subject,
            [weak, sent = arrNameChange_, withPicture = imageData_.has_value()](const nlohmann::json& reply) {
                // What the server took is announced whether or not the editor still shows.
                if (isReplySuccess(reply)) {
                    announceSaved(reply, sent, withPicture, weak);
                }
                if (const auto editor = weak.lock()) {
                    editor->submitAnswered(reply, sent);
                }
            },
            [weak](const ApiOperationPtr&, const ApiError& error) {
                if (const auto editor = weak.lock()) {
                    // A failed request leaves the rows, the queued renames and the picture
                    // untouched, so another submit sends them again.
                    editor->removeWaitingView();
                    editor->showTip(requestFailureTip(error));
                }
            });
}

// Static, since the editor may be gone when the reply arrives. It works from the copies made at
// sending time and uses the weak pointer just for the tip.
void EditDetailViewController::announceSaved(const nlohmann::json& reply, const std::vector<NameChange>& sent,
                                             bool withPicture, const std::weak_ptr<EditDetailViewController>& editor) {
    auto& center = os::NotificationCenter::defaultCenter();
    for (const auto& change : sent) {
        center.post(change.keyName, nlohmann::json{{"name", change.keyValue}, {"id", change.keyId}});
    }
    // The other details went in; a picture sent with them that was given no place did not, and the save
    // is told as failed so that it is sent again.
    const bool pictureLost = withPicture && !ProfileAvatarChange::placedPicture(reply);
    const std::string message = pictureLost ? ProfileAvatarChange::kSaveFailedTip : stringForKey(reply, "msg");
    ProfileAvatarChange::applySavedAvatarLink(reply, [editor, message] {
        if (const auto shown = editor.lock()) {
            shown->showTip(message);
        }
    });
    // Posted for each accepted save, even one that carried no rename.
    center.post("UPDATE_USERINFO");
}

void EditDetailViewController::submitAnswered(const nlohmann::json& reply, const std::vector<NameChange>& sent) {
    removeWaitingView();
    if (!isReplySuccess(reply)) {
        showTip(replyRefusalText(reply));
        return;
    }
    // A name changed again since the save went out is still to be sent.
    std::erase_if(arrNameChange_, [&sent](const NameChange& change) {
        // An entry is dropped only if its name is also the one sent. If "A" was sent and the user
        // has since typed "B", the entry with "B" stays queued for the next save.
        return std::any_of(sent.begin(), sent.end(), [&change](const NameChange& told) {
            return told.keyName == change.keyName && told.keyId == change.keyId && told.keyValue == change.keyValue;
        });
    });
    // An accepted save locks a phone number that was still open to editing. The row exists because
    // submit runs only with both own rows present and arrData_ never loses them afterwards.
    auto& phoneRow = arrData_[0][1];
    if (phoneRow.keyCanEdit) {
        phoneRow.keyCanEdit = false;
        tableInfo_->reloadRows({{0, 1}});
    }
}

// ---- Avatar: picked here, sent with the next submit ----

void EditDetailViewController::tapGestureRecognizerAction() {
    ProfileAvatarChange::showSourceSheet(std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
}

void EditDetailViewController::alertClickedButtonAtIndex(ui::Alert& sheet, int index) {
    ProfileAvatarChange::answerSourceSheet(sheet, index, *this,
                                           std::weak_ptr<sdk::ImagePickerControllerDelegate>(selfAs(this)));
}

void EditDetailViewController::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    // Cancelling leaves an earlier pick in place, both on screen and for the next submit.
    ProfileAvatarChange::pickerLeaves(picker);
}

void EditDetailViewController::imagePickerController_didFinishPickingMediaWithInfo(
    sdk::ImagePickerController& picker, const sdk::PickedMedia& media) {
    auto picture = ProfileAvatarChange::pictureChosen(picker, media);
    // Without a usable picture the previous choice stays as it was.
    if (!picture) {
        return;
    }
    userImage_ = std::move(picture);
    // If the header has not been built yet, makeAvatarHeader takes userImage_ when it is.
    if (userHeaderImageView_) {
        userHeaderImageView_->setImage(userImage_);
    }
    // This empties the whole shared response cache, not just an entry for the avatar.
    net::URLCache::shared().removeAllCachedResponses();
    // Submit sends this value, and its presence is what makes announceSaved check that the picture
    // was placed.
    imageData_ = ProfileAvatarChange::jpegOf(userImage_);
}

}  // namespace lumesca
