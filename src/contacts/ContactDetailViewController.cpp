// The contact detail's header, action rows and number rows.

#include "contacts/ContactDetailViewController.h"

#include "contacts/ClassContactStore.h"
#include "contacts/ContactCall.h"
#include "contacts/ContactInvites.h"
#include "contacts/ContactNumberMask.h"
#include "contacts/ContacterDetailCell.h"
#include "contacts/PublicPhoneChange.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/LoginKeys.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/Utf16.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

namespace lumesca {

// Makes the class available by name, which is how ContactDetailOpening::push creates it without
// including its header.
LUMESCA_REGISTER_CLASS(ContactDetailViewController)

namespace {

constexpr double kDetailHeaderHeight = 71;
constexpr double kDetailPanelHeight = 175;
constexpr double kDetailTextHeight = 55;
constexpr double kDetailButtonSide = 21;
// Both marks, "未开通" and "未设置", are three UTF-16 units long. A mark of another length needs this
// value changed too, or the red range no longer fits it.
constexpr std::size_t kDetailMissingMarkLength = 3;

ui::Color detailDarkGrey() {
    return ui::Color::white(0.33);
}

std::shared_ptr<ui::Label> detailLabel(ui::Rect frame, double fontSize, const ui::Color& colour) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(colour);
    return label;
}

// "<prefix><value>" in black, its last three characters red when the value is the missing-number mark.
ui::AttributedString detailNumberText(const std::string& prefix, const std::string& value, bool missing) {
    const std::string text = prefix + value;
    ui::AttributedString attributed(text, {.font = ui::Font::system(14), .foregroundColor = ui::Color::black()});
    if (missing) {
        // The range counts UTF-16 units, not the bytes of the string. "手机号", two line breaks and
        // "未设置" make 3 + 2 + 3 = 8, so the range starts at 5 and covers just the mark.
        const std::size_t length = Utf16::length(text);
        attributed.addForegroundColor({length - kDetailMissingMarkLength, kDetailMissingMarkLength}, ui::Color::red());
    }
    return attributed;
}

void detailOnTap(const std::shared_ptr<ui::View>& view, std::function<void()> action) {
    view->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The view keeps the recognizer and the recognizer keeps the action, so callers capture the
    // screen weakly; a strong capture would make a cycle through the screen's own views.
    tap->addTarget(view.get(), [action = std::move(action)](ui::GestureRecognizer&) { action(); });
    view->addGestureRecognizer(tap);
}

std::shared_ptr<ui::Button> detailButton(const char* image, ui::Rect frame) {
    auto button = ui::make<ui::Button>(frame);
    button->setImage(ui::Image::named(image));
    return button;
}

}  // namespace

ContactDetailViewController::ContactDetailViewController() = default;
ContactDetailViewController::~ContactDetailViewController() = default;

void ContactDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // An opener that gave no contact gets an empty one, so the header and the action rows can read
    // its fields.
    if (!contacter) {
        contacter = std::make_shared<ADTIMContacter>();
    }
    // An id without the separator names nobody, so it is never the user's own.
    const std::string& id = contacter->m_strId;
    // Splits at the first underscore: "12_345" gives "12" and "345", and an id without one stays a
    // single element.
    const std::size_t separator = id.find('_');
    userID = separator == std::string::npos
                 ? std::vector<std::string>{id}
                 : std::vector<std::string>{id.substr(0, separator), id.substr(separator + 1)};
    const std::string ownId = LoginUserUtil::userId();
    // Decided before the header, the rows and the followers are set up, since all of them branch
    // on it. Two parts mean the separator was found, and an empty own id matches nobody.
    isOwnDetail_ = userID.size() == 2 && !ownId.empty() && ClassContactStore::userIdOfChatId(id) == ownId;
    setTitle(isOwnDetail_ ? kOwnTitle : kOtherTitle);

    const auto& screen = ui::Screen::main();
    tableView_ = ui::make<ui::TableView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    tableView_->setBackgroundColor(ui::Color::white());
    // The screen owns the table, so the table gets weak pointers back; strong ones would keep both
    // alive.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    tableView_->setSeparatorInset({});
    buildHeader();
    tableView_->setTableHeaderView(headerView_);
    tableView_->setTableFooterView(ui::make<ui::View>());
    view()->addSubview(tableView_);
    const std::weak_ptr<ContactDetailViewController> weak = selfAs(this);
    if (!isOwnDetail_) {
        buildActionRows();
        // An invitation of this person the server took, sent from here or from the contacts tab: the row says
        // so.
        followOwner(
            ContactInvites::kContactInvited,
            [weak](const nlohmann::json& invited) {
                const auto screen = weak.lock();
                if (!screen) {
                    return false;
                }
                // The record's id is "<app code>_<user id>"; the server is asked for the user id alone.
                const std::string& id = screen->contacter->m_strId;
                // Takes what follows the last underscore, so "12_345" is compared as "345". An id
                // without an underscore is compared whole, and a change without a contactId counts
                // as an empty one.
                const auto cut = id.rfind('_');
                return invited.value("contactId", std::string()) ==
                       (cut == std::string::npos ? id : id.substr(cut + 1));
            },
            [weak](const nlohmann::json&) {
                if (const auto screen = weak.lock()) {
                    screen->invitationTaken();
                }
            });
    } else {
        followOwner(
            PublicPhoneChange::kEnded, nullptr,
            [weak](const nlohmann::json& ended) {
                if (const auto screen = weak.lock()) {
                    // The follower hands over bare JSON, so it is wrapped in the Notification that
                    // publicPhoneChangeEnded takes.
                    screen->publicPhoneChangeEnded({.name = PublicPhoneChange::kEnded, .userInfo = ended});
                }
            },
            ChangeFollower::Replay::EachChange);
    }
    tableView_->reloadData();
}

void ContactDetailViewController::buildHeader() {
    const double width = ui::Screen::main().width();
    headerView_ = ui::make<ui::View>(ui::Rect{0, 0, width, kDetailHeaderHeight});
    auto avatar = ui::make<ui::ImageView>(ui::Rect{5, 10, 50, 50});
    // Half of the 50-point side, which together with the clipping makes the picture round.
    avatar->setCornerRadius(25);
    avatar->setClipsToBounds(true);
    // m_strMid serves as the picture's address here, with the default avatar as the placeholder.
    sdk::setImageWithURL(avatar, contacter->m_strMid, ui::Image::named("avatar_default@2x.png"));
    headerView_->addSubview(avatar);

    auto name = detailLabel({70, 10, width - 130, 20}, 15, ui::Color::black());
    name->setText(contacter->m_strName);
    headerView_->addSubview(name);
    auto role = detailLabel({70, 35, width - 130, 20}, 13, ui::Color::hex("#DEDEDE"));
    // This is the contact's type, where "2" is a teacher and "1" a parent; other types leave the
    // label empty. Don't mix it up with LoginUserUtil::userType(), where fillRow takes "1" for a
    // teacher.
    role->setText(contacter->m_strType == "2" ? "老师" : contacter->m_strType == "1" ? "家长" : "");
    headerView_->addSubview(role);
    auto line = ui::make<ui::View>(ui::Rect{0, 70, width, 1});
    line->setBackgroundColor(ui::Color::hex("F3F4F6"));
    headerView_->addSubview(line);

    if (isOwnDetail_) {
        auto arrow = ui::make<ui::ImageView>(ui::Image::named("contact_arrow_right@2x"));
        arrow->setFrame({width - 30, 26, 13, 17});
        const std::weak_ptr<ContactDetailViewController> weak = selfAs(this);
        detailOnTap(arrow, [weak] {
            if (const auto screen = weak.lock()) {
                screen->imgTap();
            }
        });
        headerView_->addSubview(arrow);
    }
}

void ContactDetailViewController::buildActionRows() {
    const double width = ui::Screen::main().width();
    // The band and the action rows are subviews of the table at fixed heights, laid out for a
    // single number row: the 71-point header and a 145-point row end at 216, where the band from
    // 210 to 220 covers the seam. Further rows would reach into the action rows.
    auto band = ui::make<ui::View>(ui::Rect{0, 210, width, 10});
    band->setBackgroundColor(ui::Color::hex("#F3F4F6"));
    tableView_->addSubview(band);

    const std::string& loginType = contacter->m_strLoginType;
    // A user of type "3" can chat only with contacts of login type "2". For such a user, a contact
    // of login type "1" with a number gets the invitation alone, and one of login type "2" gets
    // the chat alone. Users of other types see both rows for the first contact.
    const bool chatShown = !(LoginUserUtil::userType() == "3" && loginType != "2");
    const bool inviteShown = loginType != "2" && ContactCall::isNumberPresent(contacter->m_strDn);
    if (chatShown) {
        addActionRow(kChatRowTag, "发消息", "4-2通话-人员详情-家长看他人_13.png", 230, 225);
    }
    if (inviteShown) {
        // Without the chat row the invitation moves up into its place, with the icon at 230
        // instead of 285 and the text at 225 instead of 275.
        const bool firstSlot = !chatShown;
        addActionRow(kInviteRowTag, "邀请使用客户端", "4-2通话-人员详情-家长看他人_16.png", firstSlot ? 230 : 285,
                     firstSlot ? 225 : 275);
        // addActionRow has just stored this label, so the lookup finds it and does not insert an
        // empty entry.
        const auto& label = actionLabels_[kInviteRowTag];
        // Placed in the coordinates of the row's label, which is 70 narrower than the screen: at a
        // width of 375 the label is 305 wide and the state text runs from 205 to 285.
        smallLabel_ = detailLabel({label->frame().width() - 100, 10, 80, 20}, 12, detailDarkGrey());
        // Other login types get the label empty, so that it is there to be filled once an
        // invitation is taken.
        if (loginType == "1") {
            smallLabel_->setText(kInvitedText);
        }
        label->addSubview(smallLabel_);
    }
}

void ContactDetailViewController::addActionRow(int tag, const char* text, const char* icon, double iconY,
                                               double labelY) {
    const double width = ui::Screen::main().width();
    auto image = ui::make<ui::ImageView>(ui::Image::named(icon));
    image->setFrame({10, iconY, 30, 30});
    tableView_->addSubview(image);
    auto label = detailLabel({55, labelY, width - 70, 40}, 17, ui::Color::rgb(53, 195, 169));
    label->setText(text);
    label->setTag(tag);
    const std::weak_ptr<ContactDetailViewController> weak = selfAs(this);
    detailOnTap(label, [weak, tag] {
        if (const auto screen = weak.lock()) {
            screen->butClicked(tag);
        }
    });
    tableView_->addSubview(label);
    // Kept by tag for actionLabel() and for the state label of the invite row.
    actionLabels_[tag] = label;
}

std::shared_ptr<ui::Label> ContactDetailViewController::actionLabel(int tag) const {
    // Looked up with find, because indexing the map would insert an entry for a row that was left
    // out; such a row gives null.
    const auto found = actionLabels_.find(tag);
    return found == actionLabels_.end() ? nullptr : found->second;
}

void ContactDetailViewController::imgTap() {
    const auto editor = ui::ClassRegistry::shared().createController("EditDetailViewController");
    // With no editor registered, or no navigation stack to push on, the tap does nothing.
    if (editor && navigationController()) {
        navigationController()->pushViewController(editor, true);
    }
}

// ---- Number rows ----

int ContactDetailViewController::numberOfRows(ui::TableView&, int) {
    // There is one row per membership record: a single one from ContactDetailOpening::alone, and
    // one for each matching member row from own.
    return static_cast<int>(contacterArray.size());
}

std::optional<double> ContactDetailViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    // The user's own rows are 40 points taller, which is the height of the class name label shown
    // only there. Their 185 is the 10-point gap plus the 175-point panel of fillRow.
    return isOwnDetail_ ? kOwnRowHeight : kOtherRowHeight;
}

std::shared_ptr<ui::TableViewCell> ContactDetailViewController::cellForRow(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ContacterDetailCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = ui::make<ContacterDetailCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // Runs for new and reused cells alike, because fillRow rebuilds the whole content.
    fillRow(*cell, indexPath.row);
    return cell;
}

void ContactDetailViewController::fillRow(ContacterDetailCell& cell, int row) {
    // A row outside the records throws here instead of reading past the end.
    const auto& record = contacterArray.at(static_cast<std::size_t>(row));
    const double width = ui::Screen::main().width();
    const bool teacher = LoginUserUtil::userType() == "1";
    // Walks a copy of the list, since taking a view out changes the content view's own list during
    // the loop.
    for (const auto& old : std::vector<std::shared_ptr<ui::View>>(cell.contentView()->subviews())) {
        old->removeFromSuperview();
    }
    cell.contacter = record;
    cell.contentView()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    auto panel = ui::make<ui::View>(ui::Rect{0, 10, width, kDetailPanelHeight});
    panel->setBackgroundColor(ui::Color::white());
    cell.contentView()->addSubview(panel);
    // Each row filled overwrites this, so with several rows it holds the number of the one filled
    // last.
    phoneNum = record->m_strDn;

    cell.classNameLabel = detailLabel({5, 5, width, 40}, 16, detailDarkGrey());
    cell.classNameLabel->setHidden(!isOwnDetail_);
    // The names are set separately from the records and may be fewer; a row beyond them keeps an
    // empty label.
    if (isOwnDetail_ && static_cast<std::size_t>(row) < classNameArray.size()) {
        cell.classNameLabel->setText(classNameArray[static_cast<std::size_t>(row)]);
    }
    panel->addSubview(cell.classNameLabel);

    const bool open = record->m_isOpen_phone;
    // The small form has one use: a user who is not a teacher looking at another person's hidden
    // number. At 85 it sits beside the phone text, which spans 70 to 125 there. The lower place at
    // 135 suits the user's own taller row, under the switch.
    const bool smallPublicLabel = !isOwnDetail_ && !teacher && !open;
    cell.publicLable = detailLabel(smallPublicLabel ? ui::Rect{width - 70, 85, 50, 40} : ui::Rect{width - 80, 135, 50, 40},
                                   smallPublicLabel ? 10 : 16, ui::Color::red());
    cell.publicLable->setTextAlignment(ui::TextAlignment::Center);
    cell.publicLable->setText(open ? kPublicText : kPrivateText);

    const bool shortPresent = ContactCall::isNumberPresent(record->m_strShortDn);
    cell.shortDnLabel = ui::make<ui::Label>(ui::Rect{5, isOwnDetail_ ? 45.0 : 5.0, width, kDetailTextHeight});
    cell.shortDnLabel->setNumberOfLines(0);
    // The text and the missing flag come from the same test, so the red range is set only when the
    // mark is really at the end.
    cell.shortDnLabel->setAttributedText(
        detailNumberText(kShortNumberPrefix, shortPresent ? record->m_strShortDn : kNotOpened, !shortPresent));
    panel->addSubview(cell.shortDnLabel);

    auto line = ui::make<ui::View>(ui::Rect{0, isOwnDetail_ ? 100.0 : 65.0, width, 1});
    line->setBackgroundColor(ui::Color::hex("E6E6E6"));
    panel->addSubview(line);

    cell.telLabel = ui::make<ui::Label>(ui::Rect{5, isOwnDetail_ ? 105.0 : 70.0, width, kDetailTextHeight});
    cell.telLabel->setNumberOfLines(0);
    panel->addSubview(cell.telLabel);
    // Added after the phone text, whose frame it overlaps, so that it is drawn on top.
    panel->addSubview(cell.publicLable);

    // A reused cell may still hold the switch of its former row. After the reset a null pointer
    // means that this row has none.
    cell.publicSwitch.reset();
    if (isOwnDetail_ && ContactCall::isNumberPresent(record->m_strDn)) {
        const ui::Rect labelFrame = cell.publicLable->frame();
        // Sits 25 points above the state label, so with the label at 135 the switch starts at 110.
        cell.publicSwitch = ui::make<ui::Switch>(ui::Rect{labelFrame.origin.x, labelFrame.origin.y - 25, 51, 31});
        cell.publicSwitch->setOn(open);
        // The tag carries the row number: row 2 gets 102. The base keeps the first hundred rows
        // clear of the action row tags 200 and 201.
        cell.publicSwitch->setTag(kSwitchTagBase + row);
        // A change of the class on its way, from this page or one before it: under way, it takes no taps.
        cell.publicSwitch->setEnabled(!publicChangeOut(row));
        cell.publicSwitch->addTarget(selfAs(this), &ContactDetailViewController::switchValueChanged,
                                     ui::ControlEvent::ValueChanged);
        panel->addSubview(cell.publicSwitch);
    }
    // These two come last because they depend on the views above: fillPhoneText writes to the
    // phone and state labels, and addNumberButtons reads the frames of the number labels and finds
    // the panel through the phone label.
    fillPhoneText(cell, *record, width);
    addNumberButtons(cell, *record, width);
}

void ContactDetailViewController::fillPhoneText(ContacterDetailCell& cell, const ADTIMContacter& record, double) {
    const bool present = ContactCall::isNumberPresent(record.m_strDn);
    const std::string prefix = isOwnDetail_ ? kOwnPhonePrefix : kPhonePrefix;
    // Returns before any masking, so the state label keeps the text fillRow gave it.
    if (!present) {
        cell.telLabel->setAttributedText(detailNumberText(prefix, kNotSet, true));
        return;
    }
    const bool teacher = LoginUserUtil::userType() == "1";
    // An open number is shown in full to everyone. A hidden one is masked on the user's own
    // detail, even for a teacher; on another person's detail a teacher sees it in full and other
    // users see it masked.
    const bool masked = !record.m_isOpen_phone && (isOwnDetail_ || !teacher);
    if (masked) {
        // Set only for a masked number; a row shown in full leaves the earlier value in place.
        phoneString = prefix + ContactNumberMask::masked(record.m_strDn);
    }
    cell.telLabel->setAttributedText(
        detailNumberText(prefix, masked ? ContactNumberMask::masked(record.m_strDn) : record.m_strDn, false));
    // On another person's detail a number shown in full needs no state beside it. On the user's
    // own detail the text stays, as it tells what the switch is set to.
    if (!isOwnDetail_ && !masked) {
        cell.publicLable->setText(" ");
    }
}

void ContactDetailViewController::addNumberButtons(ContacterDetailCell& cell, const ADTIMContacter& record,
                                                   double width) {
    // fillRow has taken the old buttons off the cell, but a reused cell still points to them.
    // Cleared here, they stay null for a record that gets no buttons.
    cell.long_MailBtn.reset();
    cell.long_TelBtn.reset();
    cell.mailBtn.reset();
    cell.phoneBtn.reset();
    const auto panel = cell.telLabel->superview();
    const bool teacher = LoginUserUtil::userType() == "1";
    // Mirrors the masking rule in fillPhoneText: the buttons appear just when another person's
    // number is shown in full. Change the two together, or a masked number could be dialled from
    // here.
    if (!isOwnDetail_ && ContactCall::isNumberPresent(record.m_strDn) && (teacher || record.m_isOpen_phone)) {
        const double top = cell.telLabel->frame().origin.y + (teacher ? 15 : 10);
        cell.long_MailBtn = detailButton("短信带颜色带颜色.png", {width - 120, top, kDetailButtonSide, kDetailButtonSide});
        // The handler names do not follow the button names: the text message button calls
        // long_phoneBtnClicked and the call button long_telBtnClicked. The short number's pair
        // below is wired the same way.
        cell.long_MailBtn->addTarget(selfAs(this), &ContactDetailViewController::long_phoneBtnClicked,
                                     ui::ControlEvent::TouchUpInside);
        cell.long_TelBtn = detailButton("1-通话_06.png", {width - 60, top, kDetailButtonSide, kDetailButtonSide});
        cell.long_TelBtn->addTarget(selfAs(this), &ContactDetailViewController::long_telBtnClicked,
                                    ui::ControlEvent::TouchUpInside);
        panel->addSubview(cell.long_MailBtn);
        panel->addSubview(cell.long_TelBtn);
    }
    // An integer default that was never set reads as 0, so the short number has no buttons until a
    // nonzero value is stored.
    const bool planOpen = os::UserDefaults::standard()->integerForKey(KEY_ISOPEN_LATTICE) != 0;
    // Unlike the phone number's pair, these two also appear on the user's own detail, and neither
    // the teacher check nor the public state matters.
    if (ContactCall::isNumberPresent(record.m_strShortDn) && planOpen) {
        // Follows the label, which sits lower on the user's own detail: 45 + 10 = 55 there, and 5
        // + 10 = 15 for another person.
        const double top = cell.shortDnLabel->frame().origin.y + 10;
        cell.mailBtn = detailButton("4-2通话-人员详情-家长看他人_03.png",
                                    {width - 120, top, kDetailButtonSide, kDetailButtonSide});
        cell.mailBtn->addTarget(selfAs(this), &ContactDetailViewController::phoneBtnClicked,
                                ui::ControlEvent::TouchUpInside);
        cell.phoneBtn = detailButton("1-通话_03.png", {width - 60, top, kDetailButtonSide, kDetailButtonSide});
        cell.phoneBtn->addTarget(selfAs(this), &ContactDetailViewController::telBtnClicked,
                                 ui::ControlEvent::TouchUpInside);
        panel->addSubview(cell.mailBtn);
        panel->addSubview(cell.phoneBtn);
    }
}

}  // namespace lumesca
