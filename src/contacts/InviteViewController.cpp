/*
 * Shows the contacts that can be invited, lets the user tick some, and sends the ticked ones to
 * the server after a confirmation. init reads the contacts into m_arrData, and processContacts
 * splits them into the lists that the table methods read. A tap flips m_isSearch on the contact,
 * and sendInvitation later collects the flagged contacts from m_arrData, so the section lists have
 * to hold the same objects. A separate path, from uploadEmailLog to the composer's result
 * callback, lists the log files and opens a mail for them.
 */
#include "contacts/InviteViewController.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "contacts/ContactGrouping.h"
#include "contacts/ContactLetterHeader.h"
#include "contacts/InviteTableViewCell.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/IntegerText.h"
#include "foundation/Log.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(InviteViewController)

namespace {

// Matches the cell's layout: the avatar starts at 10 and is 40 high, which leaves 10 below it.
constexpr double kInviteRowHeight = 60;
constexpr double kInviteBandHeight = 40;
constexpr double kInviteLetterHeaderHeight = 30;
constexpr double kInviteLetterFooterHeight = 0.01;

}  // namespace

void InviteViewController::init() {
    BaseViewController::init();
    const ui::Rect screen = ui::Screen::main().bounds();
    // The table and the empty text share this frame below the navigation bar, as just one of them
    // is visible at a time.
    const ui::Rect frame{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight};
    m_table_ = ui::make<ui::TableView>(frame, ui::TableViewStyle::Grouped);
    m_table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    m_table_->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    m_table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_table_->setSectionIndexColor(ui::Color::rgb(134, 134, 134));
    m_table_->setSectionIndexBackgroundColor(ui::Color::clear());
    view()->addSubview(m_table_);
    m_noInvite_ = ui::make<ui::Label>(frame);
    m_noInvite_->setText(kEmptyText);
    m_noInvite_->setFont(ui::Font::system(18));
    m_noInvite_->setTextColor(ui::Color::darkGray());
    m_noInvite_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(m_noInvite_);

    m_arrData = SqliteDataManager::sharedInstance().queryAllContactCanBeInvited();
    // Opposite conditions on the same list: no contacts shows the text, one or more shows the
    // table.
    m_table_->setHidden(m_arrData.empty());
    m_noInvite_->setHidden(!m_arrData.empty());
    arrInvite = nlohmann::json::array();
    // Comes after the table is made and m_arrData is read, so that the reload inside has both a
    // table and its rows.
    processContacts(m_arrData);
}

void InviteViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    // 40 from the right edge with a width of 30 leaves a margin of 10.
    m_rightBtn->setFrame({ui::Screen::main().width() - 40, 31, 30, 30});
    m_rightBtn->setTitle("邀请");
    // A titled button: the base's picture would show under its word.
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->titleLabel()->setFont(ui::Font::system(15));
    m_rightBtn->setHidden(false);
    // The screen owns the button and the button owns this action, so a strong pointer here would
    // keep both alive for good.
    const std::weak_ptr<InviteViewController> weak = selfAs(this);
    m_rightBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto screen = weak.lock()) {
            screen->Invite();
        }
    });
}

void InviteViewController::processContacts(const Contacters& contacts) {
    // The lists are rebuilt from scratch, so a second call replaces the sections instead of adding
    // to them. Null entries are dropped, and whoever is not a parent lands among the teachers.
    m_arrTeacher.clear();
    Contacters parents;
    for (const auto& contact : contacts) {
        if (contact) {
            (ContactGrouping::isParent(*contact) ? parents : m_arrTeacher).push_back(contact);
        }
    }
    // Each group becomes one table section after the teachers'. The loop below reads the first
    // contact of every group, so a group must not be empty.
    m_arrParent = ContactGrouping::groupByInitial(parents);
    m_arrFirstChar.clear();
    for (const auto& section : m_arrParent) {
        // Builds a one-character string, 'L' giving "L". Entry i names m_arrParent[i], and the
        // headers and the index letters rely on the two lists staying parallel.
        m_arrFirstChar.emplace_back(1, section.front()->m_firstChar);
    }
    // Without a table the lists are still filled; there is just nothing to reload.
    if (m_table_) {
        m_table_->reloadData();
    }
}

nlohmann::json InviteViewController::memberRecord(const ADTIMContacter& contact) {
    // The last separator counts: "7_12_345" gives "345", and an id ending in "_" gives an empty
    // "userid".
    const std::size_t separator = contact.m_strId.rfind('_');
    return {{"userid", separator == std::string::npos ? contact.m_strId : contact.m_strId.substr(separator + 1)},
            {"usertype", ContactGrouping::isParent(contact) ? "1" : "2"}};
}

// Sends nothing itself; the request waits for the alert's answer in
// alertView_clickButtonWithIndex.
void InviteViewController::Invite() {
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(kConfirmTitle, "", "取消",
                                                                                        std::string("确认"));
    alert->setDelegate(std::static_pointer_cast<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void InviteViewController::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    // 1 is the confirming button; any other index leaves the ticks as they are and sends nothing.
    if (index == 1) {
        sendInvitation();
    }
}

void InviteViewController::sendInvitation() {
    // Starts empty on each attempt, so a retry after a failure does not list the same members
    // twice.
    arrInvite = nlohmann::json::array();
    // The reply handler gets its own copy of this list, which keeps the contacts alive and fixes
    // whom the request named, even if ticks change or the screen goes away before the answer.
    Contacters invited;
    for (const auto& contact : m_arrData) {
        if (contact->m_isSearch) {
            arrInvite.push_back(memberRecord(*contact));
            invited.push_back(contact);
        }
    }
    // An empty member list still goes out: the server hears that nobody was picked, and the screen closes.
    const std::weak_ptr<InviteViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().inviteContacts_successedBlock_failedBolck(
        arrInvite,
        [weak, invited](const nlohmann::json& reply) {
            // The server answers the invitation without a code: only a code saying refused leaves it untaken.
            const bool accepted = !isReplyRefused(reply);
            // Whom the server invited is stored even when the teacher has gone back meanwhile, so nobody is
            // offered (and texted) twice.
            if (accepted) {
                // A login type other than 0 is what setValueData shows as "已邀请" and what
                // didSelectRow refuses to tick.
                for (const auto& contact : invited) {
                    SqliteDataManager::sharedInstance().updataContactLoginType_withID("1", contact->m_strId);
                }
            }
            // Taken after the storing above, which does not need the screen; from here on
            // everything does.
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            // A refusal keeps the screen open with the ticks in place, so the user can send again.
            if (!accepted) {
                screen->showTip(replyRefusalText(reply, "desc"), 1);
                return;
            }
            if (const auto navigation = screen->navigationController()) {
                navigation->popViewController(true);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            // A failed request stores nothing, and the contacts stay open to another attempt.
            if (const auto screen = weak.lock()) {
                screen->showTip(kFailedText, 1);
            }
        });
}

void InviteViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

// ---- Table ----

std::size_t InviteViewController::parentCount() const {
    std::size_t count = 0;
    for (const auto& section : m_arrParent) {
        count += section.size();
    }
    return count;
}

int InviteViewController::numberOfSections(ui::TableView&) {
    // Section 0 holds the teachers and exists even when there are none; three letter groups make
    // four sections.
    return static_cast<int>(m_arrParent.size()) + 1;
}

int InviteViewController::numberOfRows(ui::TableView&, int section) {
    if (section == 0) {
        return static_cast<int>(m_arrTeacher.size());
    }
    // Letter sections start at 1, so section 2 reads m_arrParent[1].
    const auto index = static_cast<std::size_t>(section - 1);
    return index < m_arrParent.size() ? static_cast<int>(m_arrParent[index].size()) : 0;
}

std::shared_ptr<ADTIMContacter> InviteViewController::contactAt(const ui::IndexPath& indexPath) const {
    // A negative row turns into a huge unsigned number and fails the range checks below, as a
    // negative section does, so a path outside the lists gives null.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) {
        return row < m_arrTeacher.size() ? m_arrTeacher[row] : nullptr;
    }
    const auto index = static_cast<std::size_t>(indexPath.section - 1);
    if (index >= m_arrParent.size() || row >= m_arrParent[index].size()) {
        return nullptr;
    }
    return m_arrParent[index][row];
}

std::shared_ptr<ui::TableViewCell> InviteViewController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<InviteTableViewCell>(
        table.dequeueReusableCell(InviteTableViewCell::kReuseIdentifier));
    // Covers both an empty reuse queue and a dequeued cell of another type, as the cast gives null
    // for either.
    if (!cell) {
        cell = ui::make<InviteTableViewCell>();
    }
    if (const auto contact = contactAt(indexPath)) {
        cell->setValueData(*contact);
    }
    return cell;
}

std::optional<double> InviteViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kInviteRowHeight;
}

std::optional<double> InviteViewController::heightForHeader(ui::TableView&, int section) {
    return section == 0 ? kInviteBandHeight : kInviteLetterHeaderHeight;
}

std::optional<double> InviteViewController::heightForFooter(ui::TableView&, int section) {
    // The footer of section 0 is as high as its header because it carries the parents' band, which
    // puts that caption right above the first letter section.
    return section == 0 ? kInviteBandHeight : kInviteLetterFooterHeight;
}

std::shared_ptr<ui::View> InviteViewController::countBand(const char* caption, std::size_t count) const {
    auto band = ui::make<ui::View>(ui::Rect{0, 0, ui::Screen::main().width(), kInviteBandHeight});
    band->setBackgroundColor(ui::Color::rgb(225, 225, 225));
    auto title = ui::make<ui::Label>(ui::Rect{20, 10, 100, 20});
    title->setText(caption);
    title->setFont(ui::Font::system(20));
    title->setTextColor(ui::Color::rgb(69, 69, 69));
    band->addSubview(title);
    // Starts 50 to the right of the caption, which leaves room for two characters at size 20. A
    // count of 12 reads "(共12人)".
    auto total = ui::make<ui::Label>(ui::Rect{70, 10, 100, 20});
    total->setText(fmt::format("(共{}人)", count));
    total->setFont(ui::Font::system(16));
    total->setTextColor(ui::Color::rgb(120, 120, 120));
    band->addSubview(total);
    return band;
}

std::shared_ptr<ui::View> InviteViewController::viewForHeader(ui::TableView&, int section) {
    if (section == 0) {
        return countBand("老师", m_arrTeacher.size());
    }
    const auto index = static_cast<std::size_t>(section - 1);
    if (index >= m_arrFirstChar.size()) {
        return nullptr;
    }
    return makeContactLetterHeader(m_arrFirstChar[index]);
}

std::shared_ptr<ui::View> InviteViewController::viewForFooter(ui::TableView&, int section) {
    // The parents have no section of their own to head, so their total over all letter groups
    // hangs below the teachers.
    return section == 0 ? countBand("家长", parentCount()) : nullptr;
}

std::optional<std::string> InviteViewController::titleForHeader(ui::TableView&, int section) {
    if (section == 0) {
        return "老师";
    }
    const auto index = static_cast<std::size_t>(section - 1);
    return index < m_arrFirstChar.size() ? std::optional<std::string>(m_arrFirstChar[index]) : std::nullopt;
}

std::optional<std::string> InviteViewController::titleForFooter(ui::TableView&, int section) {
    return section == 0 ? std::optional<std::string>("家长") : std::nullopt;
}

std::vector<std::string> InviteViewController::sectionIndexTitles(ui::TableView&) {
    return m_arrFirstChar;
}

int InviteViewController::sectionForSectionIndexTitle(const std::string& title, int index) {
    showTip(title, 2);
    // The index lists letters only, without the teachers, hence the shift: the second letter has
    // index 1 and belongs to section 2.
    const int section = index + 1;
    // An index outside the groups skips the scroll, as there would be no row 0 to scroll to; the
    // shifted number is returned all the same.
    if (index >= 0 && static_cast<std::size_t>(index) < m_arrParent.size()) {
        m_table_->scrollToRow({section, 0}, ui::TableViewScrollPosition::Top, true);
    }
    LOG_DEBUG("sectionForSectionIndexTitle--->{}-----{}", title, index);
    return section;
}

std::optional<int> InviteViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title,
                                                                 int index) {
    return sectionForSectionIndexTitle(title, index);
}

void InviteViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Clears the row's selection at once, so a second tap can select it again and flip the
    // checkbox back.
    table.deselectRow(indexPath, false);
    const auto contact = contactAt(indexPath);
    if (contact && saturatingInt32Value(contact->m_strLoginType) == 0) {
        // The cell has flipped its own checkbox; this flips the flag that sendInvitation reads and
        // that setValueData restores when the row is shown again. The login type test must match
        // the one in setValueData, or a row without a checkbox could be picked.
        contact->m_isSearch = !contact->m_isSearch;
    }
}

// ---- Log mail ----

void InviteViewController::uploadEmailLog() {
    const std::filesystem::path folder = os::Sandbox::documents() / "Log";
    std::vector<std::string> listed;
    std::error_code error;
    // If the folder can't be opened, the error code makes the iterator start at its end, so the
    // list stays empty and the user gets the tip below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) {
            listed.push_back(entry.path().filename().string());
        }
    }
    // The listing in name order, kept newest-inserted first.
    std::sort(listed.begin(), listed.end());
    // Names that begin with a digit sort before "UncaughtException.log", so reversing brings that
    // file to the front, where displayMailPicker looks for it.
    std::reverse(listed.begin(), listed.end());
    if (listed.empty()) {
        showTip("无log文件", 2);
        return;
    }
    sendMailInApp(listed);
}

void InviteViewController::sendMailInApp(const std::vector<std::string>& names) {
    // Asked before canSendMail, so a device without a composer gets its own message rather than
    // the one about a missing mail account.
    if (!sdk::MailComposeViewController::isComposerPresent()) {
        showTip("当前系统版本不支持应用内发送邮件功能，您可以使用mailto方法代替", 2);
    } else if (!sdk::MailComposeViewController::canSendMail()) {
        showTip("用户没有设置邮件账户", 2);
    } else {
        displayMailPicker(names);
    }
}

void InviteViewController::displayMailPicker(const std::vector<std::string>& names) {
    auto composer = ui::make<sdk::MailComposeViewController>();
    composer->setMailComposeDelegate(std::static_pointer_cast<sdk::MailComposeViewControllerDelegate>(selfAs(this)));
    composer->setSubject("Log上传");
    const std::filesystem::path folder = os::Sandbox::documents() / "Log";
    const auto attach = [&composer, &folder](const std::string& name) {
        // A file that can't be read is left out, and the mail still opens without it.
        if (const auto bytes = os::readFile(folder / name)) {
            composer->addAttachmentData(*bytes, "", name);
        }
    };
    if (!names.empty() && names.front() == kUncaughtLogName) {
        attach(names.front());
    }
    if (names.size() > 1 && !names[1].empty()) {
        attach(names[1]);
    }
    presentViewController(composer, true);
}

void InviteViewController::mailComposeController_didFinishWithResult_error(sdk::MailComposeViewController&,
                                                                           sdk::MailComposeResult result,
                                                                           const std::optional<std::string>&) {
    std::string tip;
    bool dismiss = true;
    switch (result) {
        case sdk::MailComposeResult::Cancelled:
            tip = "用户取消编辑邮件";
            break;
        case sdk::MailComposeResult::Saved:
            tip = "用户成功保存邮件";
            break;
        case sdk::MailComposeResult::Sent:
            tip = "邮件已发送";
            break;
        case sdk::MailComposeResult::Failed:
            tip = "用户试图保存或者发送邮件失败";
            // The one result that leaves the composer open; the other three close it.
            dismiss = false;
            break;
    }
    if (dismiss) {
        dismissViewController(true);
    }
    showTip(tip, 2);
}

}  // namespace lumesca
