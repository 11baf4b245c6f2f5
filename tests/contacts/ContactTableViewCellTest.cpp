/*
 * Checks a contact row by itself, without a table: which number its call control offers, where the
 * name and teacher mark sit, and what a touch or a reuse does. A test logs a user in and sets the
 * plan flag where calls matter, builds a cell, hands it a contact through setContact and then
 * reads the controls. The cell also writes its choice of number back into the contact, so contacts
 * are built anew for each case. Two small delegates stand in for the owner of the row, one acting
 * as a picker and one recording calls.
 */
#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "contacts/ContactTableViewCell.h"
#include "contacts/ContactTableViewCellDelegate.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::test {
namespace {

// Leaves the call handler at its inherited default, since a picker row is expected to offer no
// call.
struct PickerDelegate : ContactTableViewCellDelegate {
    bool isContactPicker() const override { return true; }
};

// Keeps a list instead of a flag, so a tap that is reported twice shows up as two entries.
struct CallListener : ContactTableViewCellDelegate {
    void onTelBtnClicKed(const std::shared_ptr<ADTIMContacter>& contact) override { called.push_back(contact->m_strName); }
    std::vector<std::string> called;
};

class ContactTableViewCellTest : public ContactsFixture {
  protected:
    static std::shared_ptr<ADTIMContacter> person(const std::string& type, const std::string& shortDn,
                                                  const std::string& dn, bool publicNumber) {
        auto contact = std::make_shared<ADTIMContacter>();
        contact->m_strId = "1034_2001";
        contact->m_strName = "王";
        contact->m_strType = type;
        contact->m_strShortDn = shortDn;
        contact->m_strDn = dn;
        contact->m_isOpen_phone = publicNumber;
        contact->m_strLoginType = "2";
        // A marker the cell never writes itself: it puts in "S" or "L" when it picks a number, so
        // finding "unchanged" afterwards proves that none was picked.
        contact->m_phoneType = "unchanged";
        return contact;
    }
    static std::string iconOf(const ContactTableViewCell& cell) {
        const auto image = cell.m_telBtn()->image(ui::ControlState::Normal);
        return image ? image->name() : "none";
    }
};

TEST_F(ContactTableViewCellTest, TheCallControlDialsTheNumberTheUserMaySee) {
    // The first three settings describe the user, the contact describes the row, and the last
    // three are the expected outcome.
    struct Case {
        const char* what;
        bool onCarrier;
        bool planOpen;
        const char* userType;
        std::shared_ptr<ADTIMContacter> contact;
        bool shown;
        const char* icon;
        const char* phoneType;
    };
    // Taken together the cases give this order: off the carrier network the control is hidden;
    // with the plan open a short number wins ("S"); failing that, the long number is used ("L") if
    // it is public or if the user is a teacher with the plan open; otherwise the control stays
    // visible but bare. The text "<null>" counts as no short number.
    const std::vector<Case> cases{
        {"parent sees a teacher's short number", true, true, "3", person("2", "6601", "139", false), true,
         ContactTableViewCell::kShortNumberIcon, "S"},
        {"parent, private long number, no short", true, true, "3", person("1", "", "139", false), true, "none",
         "unchanged"},
        {"a null short number is none", true, true, "3", person("1", "<null>", "139", true), true,
         ContactTableViewCell::kLongNumberIcon, "L"},
        {"teacher, plan open: any long number", true, true, "1", person("1", "", "139", false), true,
         ContactTableViewCell::kLongNumberIcon, "L"},
        {"plan closed: a public long number", true, false, "1", person("1", "6601", "139", true), true,
         ContactTableViewCell::kLongNumberIcon, "L"},
        {"plan closed: a private long number, even for a teacher", true, false, "1",
         person("1", "6601", "139", false), true, "none", "unchanged"},
        {"not on the carrier network: no control", false, true, "1", person("2", "6601", "139", true), false,
         "none", "unchanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // User and plan are set before the cell is built, so no case sees the settings of the one
        // before.
        logIn("1001", c.userType, "李老师", c.onCarrier);
        os::UserDefaults::standard()->setObject("KEY_ISOPEN_LATTICE", c.planOpen ? 1 : 0);
        auto cell = ui::make<ContactTableViewCell>();
        cell->setContact(c.contact);
        EXPECT_EQ(!cell->m_telBtn()->isHidden(), c.shown);
        // The icon of a hidden control is of no interest and is not compared.
        if (c.shown) {
            EXPECT_EQ(iconOf(*cell), std::string(c.icon) == "none" ? "none" : ui::Image::canonicalName(c.icon));
            // A control without an icon must also refuse touches, since there is no number to
            // dial.
            EXPECT_EQ(cell->m_telBtn()->isUserInteractionEnabled(), std::string(c.icon) != "none");
        }
        EXPECT_EQ(c.contact->m_phoneType, c.phoneType);
    }
}

TEST_F(ContactTableViewCellTest, TheNameIsCentredAndTheTeacherMarkFollowsIt) {
    logIn("1001", "1", "李老师");
    auto cell = ui::make<ContactTableViewCell>();
    cell->setContact(person("2", "", "", false));
    const ui::Rect name = cell->nameLabel()->frame();
    // The middle of the name may differ from the middle of the row by at most 1.
    EXPECT_NEAR(name.y() + name.height() / 2, ContactTableViewCell::kRowHeight / 2, 1);
    EXPECT_FALSE(cell->teacherIcon()->isHidden());
    EXPECT_DOUBLE_EQ(cell->teacherIcon()->frame().x(), name.maxX() + 5);

    // The same cell is used again on purpose: the mark left by the teacher has to disappear for a
    // parent.
    cell->setContact(person("1", "", "", false));
    EXPECT_TRUE(cell->teacherIcon()->isHidden());
}

TEST_F(ContactTableViewCellTest, ThePickerGivesTheNameTheFullWidthAndNoCallControl) {
    logIn("1001", "1", "李老师");
    os::UserDefaults::standard()->setObject("KEY_ISOPEN_LATTICE", 1);
    auto picker = std::make_shared<PickerDelegate>();
    auto cell = ui::make<ContactTableViewCell>();
    // Comes before setContact, so the row can already ask whether it belongs to a picker when it
    // is laid out.
    cell->m_delegate = picker;
    cell->setContact(person("2", "6601", "139", true));
    // The name starts at 70 and runs to the right edge of the screen, hence the width less 70.
    EXPECT_EQ(cell->nameLabel()->frame(), (ui::Rect{70, 20, ui::Screen::main().width() - 70, 20}));
    // This contact has a short number and the plan is open, so outside a picker the control would
    // show.
    EXPECT_TRUE(cell->m_telBtn()->isHidden());
}

TEST_F(ContactTableViewCellTest, ATapOnTheCallControlGoesToTheDelegateAndCountsAUse) {
    logIn("1001", "1", "李老师");
    os::UserDefaults::standard()->setObject("KEY_ISOPEN_LATTICE", 1);
    auto listener = std::make_shared<CallListener>();
    auto cell = ui::make<ContactTableViewCell>();
    cell->setContact(person("2", "6601", "139", true));
    cell->m_telBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // no delegate yet
    cell->m_delegate = listener;
    cell->m_telBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(listener->called, std::vector<std::string>{"王"});
    // Both touches count as a use, even the one made without a delegate, while the listener heard
    // only of the second.
    EXPECT_EQ(SqliteDataManager::sharedInstance().selectAllOperation(),
              (nlohmann::json::array({{{ContactTableViewCell::kCallOperation, 2}}})));
}

TEST_F(ContactTableViewCellTest, AReusedRowReportsOneTapPerTouchAndShowsTheAvatarOfItsUse) {
    logIn("1001", "1", "李老师");
    os::UserDefaults::standard()->setObject("KEY_ISOPEN_LATTICE", 1);
    auto listener = std::make_shared<CallListener>();
    auto cell = ui::make<ContactTableViewCell>();
    cell->m_delegate = listener;
    auto neverUsed = person("2", "6601", "139", true);
    neverUsed->m_strLoginType = "0";
    // Filling the cell three times imitates reuse while scrolling. If each setContact added
    // another touch handler, the single tap below would be reported three times.
    for (int reuse = 0; reuse < 3; ++reuse) {
        cell->setContact(reuse == 1 ? neverUsed : person("2", "6601", "139", true));
    }
    cell->m_telBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(listener->called.size(), 1u);

    // Login type "0" brings the alert avatar, although the uses before it showed a contact of type
    // "2".
    cell->setContact(neverUsed);
    EXPECT_EQ(cell->m_head()->classIconView()->placeholderImage()->name(), ui::Image::canonicalName("avatar_alert"));
}

}  // namespace
}  // namespace lumesca::test
