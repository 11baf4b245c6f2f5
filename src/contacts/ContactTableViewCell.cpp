/*
 * Draws one person's row and decides whether and how that person can be called. init builds the
 * subviews once with their fixed frames, and setContact then fills them for a person, running
 * layoutName and configureCallControl on the way. The choice of number is made by a helper free of
 * view code, and its result is left in the contact's m_phoneType before a tap can reach the
 * delegate.
 */
#include "contacts/ContactTableViewCell.h"

#include <algorithm>
#include <optional>

#include "contacts/ClassContactStore.h"
#include "contacts/ContactCall.h"
#include "contacts/ContactGrouping.h"
#include "contacts/ContactTableViewCellDelegate.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/IntegerText.h"
#include "foundation/LoginKeys.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"
#include "widgets/ClassIconImageView.h"

namespace lumesca {
namespace {

constexpr double kContactCellNameX = 70;
constexpr double kContactCellMarkSize = 20;
constexpr double kContactCellMarkGap = 5;
constexpr double kContactCellCallSize = 21;

struct ContactCellCallLine {
    const char* phoneType;
    const char* icon;
};

// Which number the call control dials, for a user on the carrier network; nothing when none may be dialled.
std::optional<ContactCellCallLine> contactCellCallLine(const ADTIMContacter& contact, bool planOpen,
                                                       bool userIsTeacher) {
    // With the plan open a short number wins for all users. Without one, a teacher gets the long
    // number even if it is not public, while others need m_isOpen_phone. With the plan closed the
    // short number is not offered, and a teacher too needs a public long number. So a person with
    // just a private long number is callable by a teacher with the plan open and by nobody else.
    const bool shortNumber = ContactCall::isNumberPresent(contact.m_strShortDn);
    const bool longNumber = ContactCall::isNumberPresent(contact.m_strDn);
    const bool publicLongNumber = contact.m_isOpen_phone && longNumber;
    const ContactCellCallLine shortLine{"S", ContactTableViewCell::kShortNumberIcon};
    const ContactCellCallLine longLine{"L", ContactTableViewCell::kLongNumberIcon};
    if (planOpen && shortNumber) {
        return shortLine;
    }
    if ((planOpen && userIsTeacher) ? longNumber : publicLongNumber) {
        return longLine;
    }
    return std::nullopt;
}

}  // namespace

ContactTableViewCell::ContactTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void ContactTableViewCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setUserInteractionEnabled(true);

    // 10 above, 40 of picture and 10 below make the row's 60. The picture ends at x 60, 10 points
    // before the name.
    head_ = ui::make<ClassIconImageView>(ui::Rect{20, 10, 40, 40});
    addSubview(head_);

    nameLabel_ = ui::make<ui::Label>(ui::Rect{kContactCellNameX, 0, width / 2 - kContactCellNameX, kRowHeight});
    nameLabel_->setFont(ui::Font::system(14));
    nameLabel_->setTextColor(ui::Color::black());
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    nameLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(nameLabel_);

    teacherIcon_ = ui::make<ui::ImageView>(ui::Rect{0, 0, kContactCellMarkSize, kContactCellMarkSize});
    teacherIcon_->setImage(ui::Image::named("person_c"));
    teacherIcon_->setHidden(true);
    addSubview(teacherIcon_);

    // Placed from the middle of the screen, the arrow from its right edge. At width 320 the button
    // covers 265 to 286 and the arrow starts at 290; below 312 the two would overlap.
    telBtn_ = ui::make<ui::Button>(ui::Rect{width / 2 + 105, 15, kContactCellCallSize, kContactCellCallSize});
    telBtn_->setAccessibilityLabel(ContactCall::kCallName);
    addSubview(telBtn_);

    arrow_ = ui::make<ui::ImageView>(ui::Rect{width - 30, 21, 13, 17});
    addSubview(arrow_);

    // 59.5 plus 0.5 puts the line on the row's last half point.
    bottomLine_ = ui::make<ui::View>(ui::Rect{0, 59.5, width, 0.5});
    bottomLine_->setBackgroundColor(ui::Color::hex("E6E6E6"));
    bottomLine_->setAlpha(0.4);
    addSubview(bottomLine_);
}

// Binds the row to a person. Null is stored and the views are left as they were, so contact() then
// answers null while the old name may still be on screen.
void ContactTableViewCell::setContact(std::shared_ptr<ADTIMContacter> contact) {
    contact_ = std::move(contact);
    if (!contact_) {
        return;
    }
    // A login type that reads as 0 selects the "avatar_alert" default picture in place of the
    // usual one.
    const bool neverUsedClient = saturatingInt32Value(contact_->m_strLoginType) == 0;
    head_->setNewImage_WithSpeWith_withDefaultImg(contact_->m_strMid, 1,
                                                  neverUsedClient ? "avatar_alert" : "avatar_default");
    layoutName();
    head_->setSpokenOwner(contact_->m_strName);
    telBtn_->setAccessibilityLabel(ui::spokenInRow(contact_->m_strName, ContactCall::kCallName));
    teacherIcon_->setHidden(ContactGrouping::isParent(*contact_));
    configureCallControl();

    // This has to come last: layoutName sets the name's frame and configureCallControl may show
    // the button, and the picker overrides both. The name then sits at 20 to 40 of the 60 points.
    const auto delegate = m_delegate.lock();
    if (delegate && delegate->isContactPicker()) {
        nameLabel_->setFrame({kContactCellNameX, 20, ui::Screen::main().width() - kContactCellNameX, 20});
        telBtn_->setHidden(true);
    }
}

// Centres the name by its measured height and puts the teacher mark after it. A text 17 points
// high gets y (60 - 17) / 2 = 21.5.
void ContactTableViewCell::layoutName() {
    const ui::Font& font = nameLabel_->font();
    const ui::Rect frame = nameLabel_->frame();
    const ui::Size measured = FontSizeUtil::sizeOfString_withFont_withWidth(
        contact_->m_strName, font, static_cast<std::int32_t>(frame.width()));
    nameLabel_->setFrame({frame.x(), (kRowHeight - measured.height) / 2, frame.width(), measured.height});
    nameLabel_->setText(contact_->m_strName);
    // Shrinks the label to its text, so that maxX is the end of the name. A name 42 wide starting
    // at 70 ends at 112, and the mark goes at 117.
    nameLabel_->sizeToFit();
    const ui::Rect fitted = nameLabel_->frame();
    teacherIcon_->setFrame(
        {fitted.maxX() + kContactCellMarkGap, fitted.y(), kContactCellMarkSize, kContactCellMarkSize});
}

// Sets the call button for contact_, which must not be null here; setContact has checked it.
void ContactTableViewCell::configureCallControl() {
    if (!LoginUserUtil::isTelmora()) {
        telBtn_->setHidden(true);
        return;
    }
    // setContact comes here again for each person a reused row shows, while the button lives as
    // long as the cell, so the action is attached just once.
    if (!callActionAttached_) {
        telBtn_->addTarget(selfAs(this), &ContactTableViewCell::telBtnClicked, ui::ControlEvent::TouchUpInside);
        callActionAttached_ = true;
    }
    const auto defaults = os::UserDefaults::standard();
    const bool planOpen = defaults->integerForKey(KEY_ISOPEN_LATTICE) != 0;
    const auto line = contactCellCallLine(*contact_, planOpen, LoginUserUtil::userType() == "1");
    if (line) {
        telBtn_->setImage(ui::Image::named(line->icon));
        telBtn_->setUserInteractionEnabled(true);
        contact_->m_phoneType = line->phoneType;
    } else {
        // With no number to dial the picture is removed and touches are turned off, so a button
        // that is still in place neither shows nor reacts.
        telBtn_->setImage(nullptr);
        telBtn_->setUserInteractionEnabled(false);
    }
    if (planOpen) {
        telBtn_->setHidden(false);
    }
    if (defaults->integerForKey("type") == 1 && ClassContactStore::userIdOfChatId(contact_->m_strId) != LoginUserUtil::userId()) {
        isBn_ = contact_->m_isBn;
    }
}

// The delegate gets the contact with the m_phoneType chosen above and does the calling. The use is
// recorded even when no delegate is left.
void ContactTableViewCell::telBtnClicked(ui::Control&) {
    if (const auto delegate = m_delegate.lock()) {
        delegate->onTelBtnClicKed(contact_);
    }
    SqliteDataManager::sharedInstance().updateUserOperation(kCallOperation);
}

}  // namespace lumesca
