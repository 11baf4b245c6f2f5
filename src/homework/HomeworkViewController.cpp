/*
 * Keeps one message form in plain fields and draws it as a table whose rows are rebuilt from those
 * fields. Pickers, template lists and cell controls report back through delegate calls; a call
 * that changes the recipients, the subject or the whole body writes the fields first and then
 * reloads the form. The body is the exception to plain redrawing: its cell is kept for the
 * screen's life, and two one-shot flags tell its next draw whether to take new text and whether to
 * bring the keyboard back. Kind codes must be in place before the view loads, because the prefill
 * looks up the last message by them.
 */
#include "homework/HomeworkViewController.h"

#include <algorithm>

#include "foundation/ADTIMContacter.h"
#include "foundation/IntegerText.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "contacts/Friend.h"
#include "homeschool/FriendGroup.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/SubjectListDTO.h"
#include "homework/HomeworkTextView.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(HomeworkViewController)

namespace {

constexpr double kComposerToolBarHeight = 49;
constexpr double kComposerTableTop = 64;
// The table's top, 64, plus the tool bar's height, 49, so the table ends where the bar begins. On
// a screen 667 high the table is 554 high and runs from 64 to 618, and the bar takes 618 to 667.
// Change the three together.
constexpr double kComposerTableShortening = 113;
constexpr double kComposerMinimumContentHeight = 300;
constexpr double kComposerMinimumVoiceRowHeight = 140;

// Puts commas between the parts only: "3" and "7" give "3,7", a single part stands alone, and no
// parts give an empty string.
std::string composerJoined(const std::vector<std::string>& parts) {
    std::string joined;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        joined += (index == 0 ? "" : ",") + parts[index];
    }
    return joined;
}

// A quarter of the screen width less 50, times 0.76. A width of 375 gives 325 * 0.25 * 0.76 =
// 61.75. Both the first photo strip frame and the voice row's height rest on it.
double composerThumbnailHeight() { return (ui::Screen::main().width() - 50) * 0.25 * 0.76; }

}  // namespace

void HomeworkViewController::init() {
    BaseViewController::init();
    smsMessageTypeStr = "14";
    sendTypeStr = "ZY";
    issendself = 1;
    homeworkContentHeight = 162.0;
    bgColor = ui::Color::white(0.95);
    // The returned registration must be stored, as it ties the callback to this composer's
    // lifetime. It is made here and not in a constructor because it needs a handle to the finished
    // object.
    sendEndsWithAccount_ = AccountLeftovers::shared().whenAccountEnds(
        AccountLeftover::ComposerSends, selfAs(this), &HomeworkViewController::endSendOfLeavingAccount);
}

// Drops the uploaded photo and voice references and raises the flag. The text, recipients and
// subject stay in their fields, so the form itself looks unchanged.
void HomeworkViewController::endSendOfLeavingAccount() {
    writerLeft_ = true;
    imageStr.clear();
    voiceStr.clear();
}

HomeworkViewController::~HomeworkViewController() {
    // Uses the same address that served as the key when the observer was added; a pointer cast to
    // another base could differ and would remove nothing.
    os::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

// The photo strip is made before the table, because the photo row takes its height from the
// strip's frame. The prefill writes fields only and asks for no reload.
void HomeworkViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("发作业");
    const auto& screen = ui::Screen::main();
    hiddenKeyboardBtn()->setFrame(view()->frame());
    view()->setBackgroundColor(ui::Color::hex("#EFFAFE"));

    buildToolBar();

    imageContView = ui::make<ImageContentView>(
        ui::Rect{10, 0, screen.width() - 20, composerThumbnailHeight() + 20});
    imageContView->setDelegate(std::weak_ptr<ImageContentViewDelegate>(selfAs(this)));

    homeworkTableView = ui::make<ui::TableView>(
        ui::Rect{0, kComposerTableTop, screen.width(), screen.height() - kComposerTableShortening});
    homeworkTableView->setBackgroundColor(bgColor);
    homeworkTableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    homeworkTableView->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    homeworkTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(homeworkTableView);

    const auto& hider = hiddenKeyboardBtn();
    // The button lies over the table alone, leaving the title bar and the tool bar free to be
    // tapped during typing. It has to be in front of the table, which was added after it, to
    // receive the tap that closes the keyboard.
    hider->setFrame({0, kComposerTableTop, screen.width(), homeworkTableView->frame().size.height});
    view()->bringSubviewToFront(hider);

    prefillFromLastUsed();

    m_rightBtn->setTitle("发送");
    m_rightBtn->titleLabel()->setFont(ui::Font::system(16));
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setBackgroundColor(ui::Color::clear());
    m_rightBtn->setFrame({screen.width() - 78, 20, 70, 44});
    m_rightBtn->setHidden(false);

    // The closure holds a weak reference. A strong one would keep the composer alive through the
    // notification center, and the destructor that removes the observer would not run.
    os::NotificationCenter::defaultCenter().addObserver(
        static_cast<const void*>(this), HomeworkTableViewCell::kRestoreNotification,
        [weak = std::weak_ptr(selfAs(this))](const os::Notification&) {
            if (auto composer = weak.lock()) {
                composer->restoreSelfViewFrame();
            }
        });
}

// The count, the images and the names are parallel and must stay in step: the third image goes
// with "模板", the fourth with "定时". All of them, and both delegates, are set before the items are
// created.
void HomeworkViewController::buildToolBar() {
    const auto& screen = ui::Screen::main();
    toolBar = ui::make<toolBarView>(
        ui::Rect{0, screen.height() - kComposerToolBarHeight, screen.width(), kComposerToolBarHeight});
    toolBar->setBackgroundColor(ui::Color::hex("F8F8F8"));
    toolBar->toolBarBtnNumber = 4;
    for (const char* name : {"Add_Photo_Image", "Add_Send_Voice_Image", "Add_Model_Image", "Send_Timing_Image"}) {
        toolBar->toolBarBtnImageArr.push_back(ui::Image::named(name));
    }
    toolBar->toolBarBtnNames = {"图片", "语音", "模板", "定时"};
    toolBar->delegate = std::weak_ptr<toolBarViewDelegate>(selfAs(this));
    toolBar->voiceDelegate = std::weak_ptr<InputAndUploadViewDelegate>(selfAs(this));
    toolBar->creatToolBarViewItem();
    view()->addSubview(toolBar);
}

void HomeworkViewController::prefillFromLastUsed() {
    homeAndSchoolSendInfoDto = sqliteADO::queryHomeAndSchoolSendInfo(sendTypeStr);
    // With no earlier message an empty record takes its place, so the copying below needs no
    // second path.
    if (!homeAndSchoolSendInfoDto) {
        homeAndSchoolSendInfoDto = std::make_shared<HomeAndSchoolSendInfoDTO>();
    }
    const auto& stored = *homeAndSchoolSendInfoDto;
    classRoomIdsStr = stored.classroomIds;
    userIdsStr = stored.userIds;
    recipientPerson = stored.userNames;
    subjectName = stored.subjectiveName;
    subjectId = stored.subjectiveId;
    // Name and id are replaced as a pair when either is empty. A stored name without an id becomes
    // "不限" with "0", so the form cannot show one subject and hold the id of another.
    if (subjectName->empty() || subjectId.empty()) {
        subjectName = "不限";
        subjectId = "0";
    }
}

void HomeworkViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (imageContView) {
        imageContView->reloadImageContentViewFrame();
    }
}

// ---- Form ----

bool HomeworkViewController::hasOwnNumber() const {
    const auto own = sqliteADO::queryChaterWithUserId("1034_" + LoginUserUtil::userId());
    // A phone number does not fit 32 bits: read it saturated, so that a real number never reads as 0.
    return own && saturatingInt32Value(own->m_strDn) != 0;
}

int HomeworkViewController::numberOfRows(ui::TableView&, int) { return hasOwnNumber() ? 6 : 5; }

// Without an own number the copy-to-self row is left out and later indexes move up by one: row 3
// is read as 4, Photos, and row 4 as 5, Voice. Row count and mapping ask the same question, so
// change them together.
HomeworkViewController::FormRow HomeworkViewController::formRowAt(int row) const {
    if (row >= 3 && !hasOwnNumber()) {
        ++row;
    }
    switch (row) {
        case 0:
            return FormRow::Recipients;
        case 1:
            return FormRow::Subject;
        case 2:
            return FormRow::Content;
        case 3:
            return FormRow::SendSelf;
        case 4:
            return FormRow::Photos;
        default:
            return FormRow::Voice;
    }
}

double HomeworkViewController::photoGridHeight() const {
    return imageContView ? imageContView->frame().size.height : 0;
}

// Gives the voice row what is left of the table, but at least 140. With a table of 554, thumbnails
// of 61.75, a content height of 162 and a margin of 100 it gets 230.25; a content height of 400
// would leave less than nothing, so it gets 140.
double HomeworkViewController::voiceRowHeight() const {
    const double tableHeight = homeworkTableView ? homeworkTableView->frame().size.height : 0;
    return std::max(kComposerMinimumVoiceRowHeight,
                    tableHeight - composerThumbnailHeight() - homeworkContentHeight - voiceRowMargin());
}

std::optional<double> HomeworkViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    switch (formRowAt(indexPath.row)) {
        case FormRow::Recipients: {
            const double measured =
                getStringheight_stringContent(ui::Font::system(14), recipientPerson.value_or("")).height;
            // The margin is added only once the text needs more than the plain row: a measured 40
            // stays 40, while 41 becomes 51 with the default margin.
            return measured > 40 ? measured + recipientRowMargin() : 40;
        }
        case FormRow::Subject:
            return subjectRowHeight();
        case FormRow::Content:
            // The stored height starts at 162, so the row shows 300 until the text grows beyond
            // that.
            return std::max(homeworkContentHeight, kComposerMinimumContentHeight);
        case FormRow::SendSelf:
            return 40.0;
        case FormRow::Photos:
            return photoGridHeight();
        case FormRow::Voice:
            return voiceRowHeight();
    }
    return std::nullopt;
}

std::shared_ptr<ui::TableViewCell> HomeworkViewController::cellForRow(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) {
    const auto delegate = std::weak_ptr<HomeworkTableViewCellDelegate>(selfAs(this));
    // Takes a waiting cell of that identifier or makes one, and sets the delegate either way, so a
    // reused cell reports to this composer too.
    const auto reused = [&](const char* identifier) {
        auto cell = std::dynamic_pointer_cast<HomeworkTableViewCell>(tableView.dequeueReusableCell(identifier));
        if (!cell) {
            cell = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, identifier);
        }
        cell->setDelegate(delegate);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    };
    const FormRow row = formRowAt(indexPath.row);
    if (row == FormRow::Content) {
        // The body's cell is created once and held in a field instead of the reuse pool, so a
        // reload does not hand the text being edited to another cell.
        if (!homeworkContentCell) {
            homeworkContentCell = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default,
                                                                  std::string("homeworkContentCell"));
            homeworkContentCell->setDelegate(delegate);
            homeworkContentCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
        homeworkContentCell->setBackgroundColor(bgColor);
        homeworkContentCell->creatHomeworkContentCellItem_isReload_isNeedShowKeyboard(homeworkContentStr, isReload,
                                                                                     isNeedShowKeyboard);
        // Read again after each build, so that the field names the text view the cell now uses.
        // The stored selection is put back only when the keyboard returns, as that is when the
        // cursor matters.
        homeworkContent = homeworkContentCell->homeworkContent;
        if (isNeedShowKeyboard) {
            homeworkContent->setSelectedRange(textViewRange);
        }
        // Both flags serve one draw. Left set, they would make a later draw, such as one caused by
        // scrolling, replace the text or open the keyboard again.
        isReload = false;
        isNeedShowKeyboard = false;
        return homeworkContentCell;
    }
    switch (row) {
        case FormRow::Recipients: {
            auto cell = reused("recipientPersonCell");
            cell->setBackgroundColor(ui::Color::white());
            buildRecipientRow(*cell);
            return cell;
        }
        case FormRow::Subject: {
            auto cell = reused("subjectCell");
            if (subjectRowHeight() > 0) {
                cell->setBackgroundColor(ui::Color::white());
                cell->creatSubjectCellItem(subjectName);
            } else {
                // The forms without a subject keep an empty row in its place.
                cell->setBackgroundColor(ui::Color::hex("#F5F5F5"));
            }
            return cell;
        }
        case FormRow::SendSelf: {
            auto cell = reused(sendSelfCellIdentifier());
            cell->setBackgroundColor(bgColor);
            cell->creatSendCell(issendself == 1);
            return cell;
        }
        case FormRow::Photos: {
            auto cell = reused("photoCell");
            cell->setBackgroundColor(bgColor);
            cell->creatPhotoCellItem();
            // One strip serves whichever cell currently shows the photo row, so the photos outlive
            // the cells.
            cell->contentView()->addSubview(imageContView);
            return cell;
        }
        default: {
            auto cell = reused("voiceCell");
            cell->setBackgroundColor(bgColor);
            buildVoiceRow(*cell);
            return cell;
        }
    }
}

void HomeworkViewController::buildRecipientRow(HomeworkTableViewCell& cell) {
    cell.creatRecipientPersonCellItem_fromOfficeMessage(recipientPerson, false);
}

// Passes the same height that the table was given for this row, so the cell's layout and the row
// agree. No recording is passed as an empty path, and no send time as an empty date.
void HomeworkViewController::buildVoiceRow(HomeworkTableViewCell& cell) {
    cell.creatVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(
        timingDateStr, std::to_string(m_duration), audioFilePath.value_or(""), voiceRowHeight());
}

// Callers write their fields before this call, since the rows are drawn from them. Before the
// table exists only the flags are set, and the first draw of the body uses them.
void HomeworkViewController::reloadForm() {
    isReload = true;
    isNeedShowKeyboard = false;
    if (homeworkTableView) {
        homeworkTableView->reloadData();
    }
}

// ---- Content cell ----

void HomeworkViewController::addRecipientBtnActionDelegate(ui::Control&) {
    // The picker is made by class name and set up through its entry interface, which avoids a
    // dependency on the screen itself. If the name yields nothing, the cast yields nothing too and
    // no screen is pushed.
    auto picker = ui::ClassRegistry::shared().create<ui::ViewController>("RecipientListViewController");
    if (auto entry = std::dynamic_pointer_cast<RecipientListViewControllerEntry>(picker)) {
        entry->setIsOfficeMessageRecipient(picksOfficeRecipients());
        entry->setDelegate(std::weak_ptr<RecipientListViewControllerDelegate>(selfAs(this)));
    }
    if (picker && navigationController()) {
        navigationController()->pushViewController(picker, true);
    }
}

void HomeworkViewController::selectSubjectBtnActionDelegate(ui::Control&) {
    auto picker = ui::ClassRegistry::shared().create<ui::ViewController>("SubjectSelectViewController");
    if (auto entry = std::dynamic_pointer_cast<SubjectSelectViewControllerEntry>(picker)) {
        entry->setDelegate(std::weak_ptr<SubjectSelectViewControllerDelegate>(selfAs(this)));
    }
    if (picker && navigationController()) {
        navigationController()->pushViewController(picker, true);
    }
}

void HomeworkViewController::issendselfDelegate(ui::Control&) { issendself = issendself == 1 ? 0 : 1; }

void HomeworkViewController::textViewDidBeginEditingDelegate(ui::TextView&) {
    hiddenKeyboardBtn()->setHidden(false);
}

// The body field catches up with the text view only here, when editing ends. Code that needs the
// latest text has to end editing first.
void HomeworkViewController::textViewDidEndEditingDelegate(ui::TextView& textView) {
    homeworkContentStr = textView.text();
}

// Runs when the text view's height changes; an equal height leaves the flags alone. After a paste
// the form is redrawn at once with the keyboard down. After typing the change is only noted, with
// the keyboard and the cursor range to be restored by the next draw.
void HomeworkViewController::reloadTable_isPaste_range(bool isPaste, ui::TextRange range, double height) {
    if (height == homeworkContentHeight) {
        return;
    }
    isReload = true;
    isNeedShowKeyboard = !isPaste;
    homeworkContentHeight = height;
    textViewRange = range;
    if (isPaste) {
        restoreSelfViewFrame();
        homeworkTableView->reloadData();
    }
}

// Notes the new height and range but leaves the keyboard flag as it was and does not redraw.
void HomeworkViewController::reloadTable_range(ui::TextRange range, double height) {
    if (height == homeworkContentHeight) {
        return;
    }
    isReload = true;
    homeworkContentHeight = height;
    textViewRange = range;
}

void HomeworkViewController::changetheheight(double height) { homeworkContentHeight = height; }

// ---- Recipients, subject, templates ----

void HomeworkViewController::doneBtnActionDelegate_selectFriendData_friendsData_originalFriendsData(
    ui::Control*, const RecipientMembersByGroup& chosen, const RecipientMembersByGroup& all,
    const std::vector<std::shared_ptr<FriendGroup>>& groups) {
    recipientPerson = "";
    std::vector<std::string> groupNames;
    std::vector<std::string> groupIds;
    std::vector<std::string> memberNames;
    std::vector<std::string> memberIds;
    // Static so that the lookup can return a reference to it after the lambda ends.
    static const std::vector<std::shared_ptr<Friend>> kNone;
    const auto membersOf = [](const RecipientMembersByGroup& map, const std::string& id)
        -> const std::vector<std::shared_ptr<Friend>>& {
        const auto found = map.find(id);
        return found == map.end() ? kNone : found->second;
    };
    for (const auto& group : groups) {
        if (!group) {
            continue;
        }
        const auto& picked = membersOf(chosen, group->group_id);
        const auto& members = membersOf(all, group->group_id);
        // Equal counts mean the whole group, which relies on the picked members being part of the
        // group's members. An empty group is also equal, 0 and 0, and counts only if it was itself
        // marked as selected.
        if (picked.size() == members.size()) {
            if (!picked.empty() || group->isSelectAll) {
                groupNames.push_back(group->group_name);
                groupIds.push_back(group->group_id);
            }
            continue;
        }
        for (const auto& member : picked) {
            memberNames.push_back(member->name);
            memberIds.push_back(member->userId);
        }
    }
    std::string shown = composerJoined(groupNames);
    if (!memberNames.empty()) {
        // The comma joins the two lists only when both have entries: groups A and B with member C
        // read "A,B,C", and member C alone reads "C".
        shown += (groupNames.empty() ? "" : ",") + composerJoined(memberNames);
    }
    recipientPerson = shown;
    classRoomIdsStr = composerJoined(groupIds);
    userIdsStr = composerJoined(memberIds);
    reloadForm();
}

void HomeworkViewController::setSubjectCall(const SubjectListDTO& subject) {
    subjectName = subject.subjectName;
    subjectId = subject.subjectId;
    reloadForm();
}

// Replaces the whole body; a result without text empties it. The notification goes out last, so
// its receivers find the field already updated.
void HomeworkViewController::onReturnSelectedHomeworkModel(const std::optional<std::string>& text) {
    homeworkContentStr = text.value_or("");
    reloadForm();
    os::NotificationCenter::defaultCenter().post(os::Notification{"modelhaspass", homeworkContentStr, nullptr, nullptr});
}

void HomeworkViewController::tableViewdidSelectRowAtIndexPathChooseModeViewDelegate(const std::string& text) {
    homeworkContentStr = text;
    reloadForm();
}

// ---- Alerts, bar buttons ----

void HomeworkViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// The tag is what tells the shared click handler which question was answered, so each new alert
// needs its own tag and a case there.
void HomeworkViewController::showAlert(int tag, const std::string& title, const std::string& text,
                                       const std::string& cancel, const std::string& action) {
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(title, text, cancel, action);
    alert->setTag(tag);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

// Index 0 is the cancel button and 1 the action. Cancelling the send question gives the right
// button back, since otherwise the message could not be sent again.
void HomeworkViewController::alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) {
    switch (alertView.tag()) {
        case kSendAlertTag:
            if (index == 0) {
                m_rightBtn->setEnabled(true);
            } else {
                startSendChecks();
            }
            return;
        case kLeaveAlertTag:
            if (index == 1 && navigationController()) {
                navigationController()->popViewController(true);
            }
            return;
        case kCancelTimingAlertTag:
            if (index == 1) {
                // The shown date and the sent time are cleared together; keeping one would let the
                // form and the message disagree.
                timingDateStr.clear();
                timingStr.clear();
                reloadForm();
            }
            return;
        default:
            alertView.removeFromSuperview();
    }
}

void HomeworkViewController::backBtnClicked() {
    if (homeworkContent) {
        // Ending the edit stores the typed text in the body field, so the check below also sees
        // words typed a moment ago.
        homeworkContent->resignFirstResponder();
    }
    // Attached photos and a kept recording are unsaved work too, though nothing has been uploaded yet.
    const bool hasAttachments = (imageContView && !imageContView->imageArr().empty()) ||
                                (audioFilePath && !audioFilePath->empty() && m_duration > 0);
    // Text, uploads, photos or a recording bring up the question. Changed recipients or a changed
    // subject alone do not, and the screen closes at once.
    if (!homeworkContentStr.empty() || !imageStr.empty() || !voiceStr.empty() || hasAttachments) {
        showAlert(kLeaveAlertTag, "消息提示", "你正在编辑消息,确认退出吗", "取消", "确定");
        return;
    }
    if (navigationController()) {
        navigationController()->popViewController(true);
    }
}

// Moves the view back to the top after it was shifted; position across and size stay as they are.
void HomeworkViewController::restoreSelfViewFrame() {
    auto frame = view()->frame();
    frame.origin.y = 0;
    view()->setFrame(frame);
}

void HomeworkViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (const auto window = ui::Window::keyWindow()) {
        // Ends editing in the whole window, whichever field has the keyboard, before the view is
        // moved back.
        window->endEditing(true);
    }
    restoreSelfViewFrame();
    if (timingDatePicker) {
        timingDatePicker->setHidden(true);
    }
}

void HomeworkViewController::hiddenKeyboardBtnAction(ui::Control&) {
    if (timingDatePicker) {
        timingDatePicker->setHidden(true);
    }
    if (homeworkContent) {
        homeworkContent->resignFirstResponder();
    }
    // The button has to be hidden again once the keyboard goes, because it covers the table and
    // would take the taps meant for the rows.
    hiddenKeyboardBtn()->setHidden(true);
    restoreSelfViewFrame();
}

}  // namespace lumesca
