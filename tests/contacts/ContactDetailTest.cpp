/*
 * Drives the contact detail page through a fake gateway and checks what it shows, sends and
 * stores. A test logs a viewer in, builds contact records, pushes the page and then reads its
 * cells or taps its buttons. The switch that opens a teacher's number to a class gets the closest
 * look: its replies can be held behind a gate, so a test can act while a change is out and open
 * the gate afterwards. Login and stored flags have to be in place before the page is pushed,
 * because what it builds depends on them.
 */
#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "account/LoginManager.h"
#include "chat/ChatScreenEntry.h"
#include "contacts/ContactDetailOpening.h"
#include "contacts/ContactDetailViewController.h"
#include "contacts/ContactMoreViewController.h"
#include "contacts/ContactNumberMask.h"
#include "contacts/ContactViewController.h"
#include "contacts/ContacterDetailCell.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/AccountScope.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/GlobalData.h"
#include "foundation/sqliteADO.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "support/ReplyFence.h"
#include "support/ScopedClassRegistration.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

// The id is a prefix, an underscore and the user id. Requests to the gateway carry only the part
// after the underscore (see the userid of the invitation), while chats and call records use the
// whole id.
std::shared_ptr<ADTIMContacter> detailPerson(const std::string& userId, const std::string& type,
                                             const std::string& loginType, const std::string& dn,
                                             const std::string& shortDn, bool open) {
    auto person = std::make_shared<ADTIMContacter>();
    person->m_strId = "1034_" + userId;
    person->m_strName = "王" + userId;
    person->m_strType = type;
    person->m_strLoginType = loginType;
    person->m_strDn = dn;
    person->m_strShortDn = shortDn;
    person->m_isOpen_phone = open;
    return person;
}

// It is both a view controller, so that it can be pushed, and a chat entry, so that the page can
// hand it a message. It only keeps that message for the test to read.
class DetailChatScreenStandIn : public ui::ViewController, public ChatScreenEntry {
  public:
    void initWithMsg(std::shared_ptr<ADTChatMessage> given) override { message = std::move(given); }
    std::shared_ptr<ADTChatMessage> message;
};

class ContactDetailTest : public ContactsFixture {
  protected:
    // The teacher's own detail, its first row's switch tapped and the server's answer held by the gate.
    std::shared_ptr<ContactDetailViewController> tapSwitchHeld(const std::shared_ptr<ReplyGate>& gate) {
        // The handler holds its own share of the gate, so the gate lives as long as a reply may
        // need it. Later calls get the same gate: once it is open, a second change is answered
        // without any further step.
        servers.gateway.onCommand("isOpenPhone", [gate](const ServerCall&) {
            auto reply = ServerReply::encrypted({{"result", "1"}});
            reply.gate = gate;
            return reply;
        });
        auto detail = showOwnDetail();
        EXPECT_TRUE(driver.tap(rowAt(*detail, 0)->publicSwitch));
        // The call must have reached the gateway before a test goes on, or opening the gate or
        // ending the account could come ahead of the request.
        EXPECT_TRUE(waitForGatewayCalls("isOpenPhone", 1));
        EXPECT_FALSE(rowAt(*detail, 0)->publicSwitch->isEnabled());
        return detail;
    }
    std::shared_ptr<ContactDetailViewController> showDetail(std::shared_ptr<ADTIMContacter> person,
                                                            std::vector<std::shared_ptr<ADTIMContacter>> rows = {},
                                                            std::vector<std::string> classNames = {},
                                                            std::map<std::string, std::string> classIds = {}) {
        auto detail = ui::make<ContactDetailViewController>();
        if (rows.empty()) {
            // Without rows of its own the page gets one, for the person shown. This has to happen
            // before the person is moved into the page below, which leaves the pointer empty.
            rows.push_back(person);
        }
        detail->setContacter(std::move(person));
        detail->setContacterArray(std::move(rows));
        detail->setClassNameArray(std::move(classNames));
        detail->setClassIDDic(std::move(classIds));
        show(detail);
        return detail;
    }
    // Asks the table for the cell at each call, so after a reload it gives the row as built again.
    // A cell of another type comes back as null.
    static std::shared_ptr<ContacterDetailCell> rowAt(const ContactDetailViewController& detail, int row) {
        return std::dynamic_pointer_cast<ContacterDetailCell>(detail.tableView()->cellForRow({0, row}));
    }
    // A label may carry its text as attributed or as plain text; the attributed one, which the red
    // marks use, is read first.
    static std::string shortText(const ContacterDetailCell& cell) {
        return cell.shortDnLabel->attributedText() ? cell.shortDnLabel->attributedText()->string()
                                                   : cell.shortDnLabel->text();
    }
    static std::string telText(const ContacterDetailCell& cell) {
        return cell.telLabel->attributedText() ? cell.telLabel->attributedText()->string() : cell.telLabel->text();
    }
    // The own detail of teacher 1001 in two classes, the first with a phone number.
    std::shared_ptr<ContactDetailViewController> showOwnDetail(bool withClassIds = true) {
        // One person in two classes, with one record for each: rows and class names are matched by
        // position, the class ids by class name. The records differ in the short number and in the
        // open flag, so the first row starts closed and the second open.
        auto first = detailPerson("1001", "2", "2", "13912345678", "6601", false);
        auto second = detailPerson("1001", "2", "2", "13912345678", "", true);
        std::map<std::string, std::string> ids;
        // Without the ids the page can still name its classes but has none to send.
        if (withClassIds) {
            ids = {{"一小一班", "n1"}, {"一小二班", "n2"}};
        }
        return showDetail(first, {first, second}, {"一小一班", "一小二班"}, ids);
    }
};

// The expected values fit a mask of four UTF-16 units that starts eight from the end, or at 0 in a
// shorter text. With eleven digits it starts at 3 and leaves 139 and 5678. In 1😀3456789, ten units
// long, the start at 2 falls inside the pair and steps back to 1; the end moves with it to 5, so
// the digit 5 stays visible. The stars are four even where fewer characters are hidden, as for
// 123.
TEST(ContactNumberMaskTest, HidesFourCharactersInsideTheNumber) {
    const struct {
        const char* number;
        const char* masked;
    } cases[] = {
        {"13912345678", "139****5678"},  // digits 4 to 7
        {"12345678", "****5678"},
        {"1234567", "****567"},          // shorter than eight: from its start
        {"123", "****"},
        {"", ""},
        {"12😀345678", "12****5678"},
        {"1😀3456789", "1****56789"},     // the start falls inside the pair: the pair goes whole
        {"0123😀678", "0****678"},        // so does the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ContactNumberMask::masked(c.number), c.masked);
    }
}

// The table holds these rules together. The chat row shows if the viewer is a teacher or the
// person has login type 2. The invitation row needs a phone number and another login type. The
// number is unmasked for a teacher, or if the person opened it, and the long buttons come with an
// unmasked number. The short buttons need both a short number and the plan flag. A change to one
// rule therefore tends to touch several cases.
TEST_F(ContactDetailTest, WhatTheDetailShowsDependsOnWhoLooksAtWhom) {
    struct Case {
        const char* name;
        const char* viewerType;  // "1" teacher, "3" parent
        std::shared_ptr<ADTIMContacter> person;
        bool planOpen;
        const char* title;
        bool chatRow;
        bool inviteRow;
        // 225 when the invitation is the only action, 275 when the chat row stands above it and
        // pushes it down by 50. The 0 of the other cases is not read.
        double inviteLabelY;
        // Compared only where the invitation row exists: login type 1 gives 邀请成功 and type 0 leaves
        // it blank.
        const char* stateText;
        const char* shortText;
        const char* telText;
        bool longButtons;
        bool shortButtons;
    };
    const Case cases[] = {
        {"parent sees a non-user", "3", detailPerson("2001", "1", "0", "13912345678", "6601", false), true,
         "人员详情", false, true, 225, "", "班级短号\n\n6601", "手机号\n\n139****5678", false, true},
        {"parent sees an invited teacher", "3", detailPerson("2001", "2", "1", "13912345678", "", true), false,
         "人员详情", false, true, 225, "邀请成功", "班级短号\n\n未开通", "手机号\n\n13912345678", true, false},
        {"parent sees a client user", "3", detailPerson("2001", "2", "2", "13912345678", "6601", false), false,
         "人员详情", true, false, 0, "", "班级短号\n\n6601", "手机号\n\n139****5678", false, false},
        {"teacher sees an invited parent", "1", detailPerson("2001", "1", "1", "13912345678", "6601", false), true,
         "人员详情", true, true, 275, "邀请成功", "班级短号\n\n6601", "手机号\n\n13912345678", true, true},
        {"teacher sees a parent without a phone", "1", detailPerson("2001", "1", "0", "<null>", "", false), true,
         "人员详情", true, false, 0, "", "班级短号\n\n未开通", "手机号\n\n未设置", false, false},
        {"a short phone text masks inside the number", "3", detailPerson("2001", "1", "2", "12345", "", false),
         false, "人员详情", true, false, 0, "", "班级短号\n\n未开通", "手机号\n\n****5", false, false},
        {"an id without a separator is somebody else", "1", detailPerson("", "2", "2", "139", "", false), false,
         "人员详情", true, false, 0, "", "班级短号\n\n未开通", "手机号\n\n139", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn("1001", c.viewerType);
        // Viewer and plan flag are set before the page is pushed, since its buttons and rows are
        // chosen from them.
        os::UserDefaults::standard()->setObject(KEY_ISOPEN_LATTICE, c.planOpen ? "1" : "0");
        // The helper puts a prefix on the id, so this case strips it here and is found by a word
        // in its name; renaming the case would lose the override. The bare id equals the viewer's
        // user id, and still the page must not take the person for the viewer.
        if (std::string(c.name).find("separator") != std::string::npos) {
            c.person->m_strId = "1001";
        }
        const auto detail = showDetail(c.person);
        EXPECT_EQ(detail->title(), c.title);
        EXPECT_EQ(detail->actionLabel(ContactDetailViewController::kChatRowTag) != nullptr, c.chatRow);
        const auto invite = detail->actionLabel(ContactDetailViewController::kInviteRowTag);
        ASSERT_EQ(invite != nullptr, c.inviteRow);
        if (invite) {
            EXPECT_EQ(invite->frame().origin.y, c.inviteLabelY);
            EXPECT_EQ(detail->smallLabel()->text(), c.stateText);
        }
        const auto row = rowAt(*detail, 0);
        ASSERT_TRUE(row);
        EXPECT_EQ(shortText(*row), c.shortText);
        EXPECT_EQ(telText(*row), c.telText);
        EXPECT_EQ(row->long_TelBtn != nullptr, c.longButtons);
        EXPECT_EQ(row->long_MailBtn != nullptr, c.longButtons);
        EXPECT_EQ(row->phoneBtn != nullptr, c.shortButtons);
        // The switch and the class name belong to the viewer's own detail. Without them the row is
        // 145 high instead of 185.
        EXPECT_FALSE(row->publicSwitch);
        EXPECT_TRUE(row->classNameLabel->isHidden());
        EXPECT_EQ(row->frame().height(), 145);
        // Takes the page off again so that the next case starts from the same stack.
        navigation->popViewController(false);
        runPending();
    }
}

TEST_F(ContactDetailTest, MissingNumbersShowTheirMarkInRed) {
    logIn("1001", "1");
    const auto detail = showDetail(detailPerson("2001", "1", "0", "", "", false));
    const auto row = rowAt(*detail, 0);
    ASSERT_TRUE(row && row->telLabel->attributedText() && row->shortDnLabel->attributedText());
    const auto& tel = *row->telLabel->attributedText();
    EXPECT_EQ(tel.attributesAt(tel.length() - 1).foregroundColor, ui::Color::red());
    EXPECT_EQ(tel.attributesAt(0).foregroundColor, ui::Color::black());
    const auto& shortDn = *row->shortDnLabel->attributedText();
    // The mark 未开通 is the last three characters. The label has nine in all, so place 6 is the
    // first red one and place 5, a line break, is still black.
    EXPECT_EQ(shortDn.attributesAt(shortDn.length() - 3).foregroundColor, ui::Color::red());
    EXPECT_EQ(shortDn.attributesAt(shortDn.length() - 4).foregroundColor, ui::Color::black());
}

TEST_F(ContactDetailTest, OwnDetailHasARowPerClassWithItsSwitchAndLeadsToTheEditor) {
    logIn("1001", "1");
    std::shared_ptr<ui::ViewController> editor;
    // The page finds the editor by its class name, so a plain controller is registered under that
    // name and remembered. The registration must stay in scope until the tap at the end.
    ScopedClassRegistration registration("EditDetailViewController", [&editor] {
        editor = ui::make<ui::ViewController>();
        return editor;
    });
    const auto detail = showOwnDetail();
    EXPECT_TRUE(detail->isOwnDetail());
    EXPECT_EQ(detail->title(), "我");
    EXPECT_FALSE(detail->actionLabel(ContactDetailViewController::kChatRowTag));
    EXPECT_FALSE(detail->actionLabel(ContactDetailViewController::kInviteRowTag));
    ASSERT_EQ(detail->tableView()->numberOfRows(0), 2);
    const auto first = rowAt(*detail, 0);
    ASSERT_TRUE(first && first->publicSwitch);
    EXPECT_EQ(first->classNameLabel->text(), "一小一班");
    // Row 0 carries tag 100, which tells a switch's row from its tag.
    EXPECT_EQ(first->publicSwitch->tag(), 100);
    EXPECT_FALSE(first->publicSwitch->isOn());
    EXPECT_EQ(first->publicLable->text(), "未公开");
    // On the own detail the number appears as the parents of that class get to see it: masked
    // while the switch is off, although the viewer is a teacher and sees other people's numbers in
    // full.
    EXPECT_EQ(telText(*first), "向本班家长公开手机号\n\n139****5678");
    const auto second = rowAt(*detail, 1);
    ASSERT_TRUE(second && second->publicSwitch);
    EXPECT_EQ(second->classNameLabel->text(), "一小二班");
    EXPECT_TRUE(second->publicSwitch->isOn());
    EXPECT_EQ(telText(*second), "向本班家长公开手机号\n\n13912345678");
    // Each class has a row of its own, the second under the first (the header is 71 high).
    EXPECT_EQ(first->frame(), (ui::Rect{0, 71, ui::Screen::main().width(), 185}));
    EXPECT_EQ(second->frame(), (ui::Rect{0, 71 + 185, ui::Screen::main().width(), 185}));

    // The button to the editor has no text to search for. It is reached through the name label, as
    // the last subview of the view that holds both.
    ASSERT_TRUE(driver.tap(driver.findByText("王1001")->superview()->subviews().back()));
    EXPECT_EQ(navigation->topViewController(), editor);
}

TEST_F(ContactDetailTest, TheSwitchFollowsTheServersAnswer) {
    logIn("1001", "1");
    // One page serves the whole table, so the state carries over. It starts off, the first case
    // turns it on, the second off again, and the three failures each try to turn it on and leave
    // it off.
    const auto detail = showOwnDetail();
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool kept;
        // Null where the change is accepted; the wait below then looks at the contact record
        // instead of a tip.
        const char* tip;
    };
    // The gateway counts calls over the whole test, so the wait needs the running total and not 1.
    int serial = 0;
    const Case cases[] = {
        {"accepted", [&] { answerOnGateway("isOpenPhone", {{"result", "1"}}); }, true, nullptr},
        {"answered without a code", [&] { answerOnGateway("isOpenPhone", {{"msg", "设置成功"}}); }, true, nullptr},
        {"refused", [&] { answerOnGateway("isOpenPhone", {{"result", "0"}, {"desc", "无权操作"}}); }, false, "无权操作"},
        {"refused without a text", [&] { answerOnGateway("isOpenPhone", {{"ret", "1"}}); }, false, "状态改变失败"},
        {"failed", [&] {
             servers.gateway.onCommand("isOpenPhone", [](const ServerCall&) { return ServerReply::httpError(500); });
         }, false, "状态改变失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer();
        const auto row = rowAt(*detail, 0);
        const bool before = row->publicSwitch->isOn();
        ASSERT_TRUE(driver.tap(row->publicSwitch));
        ++serial;
        ASSERT_TRUE(waitForGatewayCalls("isOpenPhone", static_cast<std::size_t>(serial)));
        const auto call = servers.gateway.lastCall("isOpenPhone");
        EXPECT_EQ(call->field("clazzid"), "n1");
        // The type is the state asked for, not the one left: a switch that was off sends 1.
        EXPECT_EQ(call->field("type"), before ? "0" : "1");
        const bool expected = c.kept ? !before : before;
        const std::string state = expected ? "已公开" : "未公开";
        // After a failure the switch ends where it began, so its state alone could be met before
        // the answer came. The tip, or on success the record, shows that the answer has been dealt
        // with.
        ASSERT_TRUE(waitUntil([&] {
            return row->publicSwitch->isOn() == expected && row->publicLable->text() == state &&
                   (c.tip ? driver.findByText(c.tip) != nullptr
                          : detail->contacterArray[0]->m_isOpen_phone == expected);
        }));
        EXPECT_EQ(telText(*row), expected ? "向本班家长公开手机号\n\n13912345678" : "向本班家长公开手机号\n\n139****5678");
        EXPECT_TRUE(row->publicSwitch->isUserInteractionEnabled());
        // A rebuilt row shows what the server holds.
        detail->tableView()->reloadData();
        EXPECT_EQ(rowAt(*detail, 0)->publicSwitch->isOn(), expected);
        // Moves the clock on so that this case's tip is out of the way. The last two cases wait
        // for the same text, and a tip left over would satisfy the second of them too early.
        driver.advance(3);
    }
}

// A second tap while the server has not answered the first sends nothing, even on a row built again
// meanwhile: the switch ends on what the server holds, and takes touches again once it answered.
TEST_F(ContactDetailTest, TheSwitchSendsOneChangeAtATime) {
    // Made before the first request goes out, so that the wait below covers the replies to come.
    ReplyFence replies;
    logIn("1001", "1");
    auto gate = std::make_shared<ReplyGate>();
    const auto detail = tapSwitchHeld(gate);
    // The result of the tap is left unchecked: what counts is that no second call reaches the
    // gateway, tried once on the same row and once on the row built by the reload.
    driver.tap(rowAt(*detail, 0)->publicSwitch);
    detail->tableView()->reloadData();
    driver.tap(rowAt(*detail, 0)->publicSwitch);
    gate->open();
    ASSERT_TRUE(replies.waitForEveryReply());
    // Counted only after the fence, when a stray second change would have arrived as well.
    EXPECT_EQ(gatewayCalls("isOpenPhone"), 1u);
    const auto row = rowAt(*detail, 0);
    EXPECT_TRUE(row->publicSwitch->isOn());
    EXPECT_EQ(row->publicLable->text(), "已公开");
    EXPECT_TRUE(detail->contacterArray[0]->m_isOpen_phone);
    ASSERT_TRUE(row->publicSwitch->isEnabled());

    // The gate is open by now, so this change is answered at once. The number is open too, so the
    // type sent is 0.
    ASSERT_TRUE(driver.tap(row->publicSwitch));
    ASSERT_TRUE(replies.waitForEveryReply());
    ASSERT_EQ(gatewayCalls("isOpenPhone"), 2u);
    EXPECT_EQ(servers.gateway.lastCall("isOpenPhone")->field("type"), "0");
    EXPECT_FALSE(rowAt(*detail, 0)->publicSwitch->isOn());
}

// The account leaves while a change is out: its answer is dropped, and the switch is not left dead by it.
TEST_F(ContactDetailTest, ASwitchWhoseAnswerIsDroppedTakesTapsAgain) {
    ReplyFence replies;
    logIn("1001", "1");
    auto gate = std::make_shared<ReplyGate>();
    const auto detail = tapSwitchHeld(gate);

    // The same user logs in again before the answer comes. The answer belongs to the account scope
    // that ended, so a matching user id must not be enough to accept it.
    AccountScope::end();
    logIn("1001", "1");
    gate->open();
    ASSERT_TRUE(replies.waitForEveryReply());
    ASSERT_TRUE(waitUntil([&] { return rowAt(*detail, 0)->publicSwitch->isEnabled(); }))
        << "the dropped answer freed the switch";
    ASSERT_TRUE(driver.tap(rowAt(*detail, 0)->publicSwitch));
    // Two calls in all: the one whose answer was dropped and the one just tapped.
    ASSERT_TRUE(waitForGatewayCalls("isOpenPhone", 2)) << "the next change goes out";
}

TEST_F(ContactDetailTest, EachSwitchActsOnItsOwnClassWhenTwoClassesShareAName) {
    logIn("1001", "1", "李老师");
    // Both classes are displayed as 一小一班 but have the ids n1 and n2. An id looked up by name would
    // give one id for both rows, so each row has to bring its own.
    storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2")})),
                              classEntry(2, "一班", Json::array({member("1001", "李老师", "2")}))}));
    answerOnGateway("isOpenPhone", {{"result", "1"}});
    const auto tab = showTab();
    ASSERT_TRUE(tab->tableView()->tapRow({0, 0}));
    runPending();
    const auto detail =
        std::dynamic_pointer_cast<ContactDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->tableView()->numberOfRows(0), 2);
    const char* const classIds[] = {"n1", "n2"};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const auto cell = rowAt(*detail, row);
        ASSERT_TRUE(cell && cell->publicSwitch);
        EXPECT_EQ(cell->classNameLabel->text(), "一小一班");
        ASSERT_TRUE(driver.tap(cell->publicSwitch));
        // The total grows by one with each row, so the last call read next is the one from this
        // row.
        ASSERT_TRUE(waitForGatewayCalls("isOpenPhone", static_cast<std::size_t>(row) + 1));
        EXPECT_EQ(servers.gateway.lastCall("isOpenPhone")->field("clazzid"), classIds[row]);
    }
}

// What the server took is stored whether or not the page that asked still shows: the teacher flips her switch,
// leaves, and the detail opened again (from the tab, whose records it shares, or from the stored contacts, as a
// search opens it) shows the new state. A detail opened anew while the change is out shows it under way: its
// switch takes no taps, and once the answer comes it shows what the server took.
TEST_F(ContactDetailTest, AChangeTheServerTookShowsOnTheDetailOpenedAgain) {
    struct Case {
        const char* name;
        bool reopenWhileOut;
        bool fromStoredContacts;  // else from the tab's rows
    };
    const Case cases[] = {
        {"opened again after the answer, from the tab", false, false},
        {"opened again after the answer, from the stored contacts", false, true},
        {"opened anew while the change is out, from the tab", true, false},
        {"opened anew while the change is out, from the stored contacts", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyFence replies;
        logIn("1001", "1", "李老师");
        storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2")}))}));
        auto gate = std::make_shared<ReplyGate>();
        // Set anew in each case, because the gate of the case before is already open.
        servers.gateway.onCommand("isOpenPhone", [gate](const ServerCall&) {
            auto reply = ServerReply::encrypted({{"result", "1"}});
            reply.gate = gate;
            return reply;
        });
        // The calls of earlier cases stay counted, so each case measures from here.
        const std::size_t callsBefore = gatewayCalls("isOpenPhone");
        const auto tab = showTab();
        // Both routes end on the same kind of page. The stored one queries the tables at each
        // opening and so sees what they hold by then; the other taps the teacher's row, the first
        // of the first section.
        const auto openOwnDetail = [&] {
            if (c.fromStoredContacts) {
                ContactDetailOpening::push(*tab, ContactDetailOpening::forContact(firstTeacherOf(*tab),
                                                                                  sqliteADO::queryAllGroupFromDB(),
                                                                                  std::nullopt));
            } else {
                EXPECT_TRUE(tab->tableView()->tapRow({0, 0}));
            }
            runPending();
            return std::dynamic_pointer_cast<ContactDetailViewController>(navigation->topViewController());
        };
        auto detail = openOwnDetail();
        ASSERT_TRUE(detail && detail->isOwnDetail());
        // A case that starts open would prove nothing. The case before left the number open, so
        // this also checks that storing the classes again closed it.
        ASSERT_FALSE(rowAt(*detail, 0)->publicSwitch->isOn());
        ASSERT_TRUE(driver.tap(rowAt(*detail, 0)->publicSwitch));
        ASSERT_TRUE(waitForGatewayCalls("isOpenPhone", callsBefore + 1));
        navigation->popViewController(false);
        runPending();
        // Gives up the test's own hold on the page once it is popped, so that nothing here keeps
        // it alive when the answer arrives.
        detail.reset();

        if (c.reopenWhileOut) {
            detail = openOwnDetail();
            ASSERT_TRUE(detail);
            const auto row = rowAt(*detail, 0);
            EXPECT_FALSE(row->publicSwitch->isEnabled()) << "the change is under way";
            // This tap must send nothing; the count taken after the fence shows it.
            driver.tap(row->publicSwitch);
            runPending();
        }
        gate->open();
        ASSERT_TRUE(replies.waitForEveryReply());
        EXPECT_EQ(gatewayCalls("isOpenPhone"), callsBefore + 1) << "one change went out";
        // A page opened while the change was out is kept, since it has to update itself. Only the
        // other cases open a new one here.
        if (!c.reopenWhileOut) {
            detail = openOwnDetail();
            ASSERT_TRUE(detail);
        }
        const auto row = rowAt(*detail, 0);
        EXPECT_TRUE(row->publicSwitch->isOn());
        EXPECT_EQ(row->publicLable->text(), "已公开");
        EXPECT_EQ(telText(*row), "向本班家长公开手机号\n\n13900000000");
        EXPECT_TRUE(row->publicSwitch->isEnabled());
        // The tables are read directly as well, because a page opened from the tab shares its
        // records and would look right even if nothing had been stored. A single open record of
        // the teacher is enough.
        bool stored = false;
        for (const auto& group : sqliteADO::queryAllGroupFromDB()) {
            for (const auto& member : group->m_arrMember) {
                stored = stored || (member->m_strId == "1034_1001" && member->m_isOpen_phone);
            }
        }
        EXPECT_TRUE(stored) << "the contact tables hold what the server took";
        // Clears the stack and ends the account, so that the next case logs in and loads its
        // contacts from the start.
        navigation->popToRootViewController(false);
        runPending();
        AccountScope::end();
    }
}

TEST_F(ContactDetailTest, WithoutAClassIdTheSwitchSendsNothingAndGoesBack) {
    logIn("1001", "1");
    const auto detail = showOwnDetail(false);
    const auto row = rowAt(*detail, 0);
    // The tap itself succeeds: the switch is live, and only the missing id keeps the change from
    // going out.
    ASSERT_TRUE(driver.tap(row->publicSwitch));
    runPending();
    EXPECT_FALSE(row->publicSwitch->isOn());
    EXPECT_EQ(gatewayCalls("isOpenPhone"), 0u);
}

TEST_F(ContactDetailTest, NumberButtonsWriteKeysRecordAndOpenInTheirOwnOrder) {
    logIn("1001", "1");
    os::UserDefaults::standard()->setObject(KEY_ISOPEN_LATTICE, "1");
    // The dash and the space must be gone from the URL and the stored number. A teacher as viewer,
    // the plan flag and the short number together bring out the four buttons used below.
    const auto detail = showDetail(detailPerson("2001", "1", "2", "139-1234 5678", "6601", false));
    const auto row = rowAt(*detail, 0);
    ASSERT_TRUE(row->long_TelBtn && row->long_MailBtn && row->mailBtn && row->phoneBtn);
    struct Case {
        const char* name;
        std::shared_ptr<ui::Button> button;
        bool openable;
        const char* url;
        const char* dialled;  // KEY_CALL_PHONENUMBER afterwards, "" when untouched
        // The history size shows how the buttons differ. Calling the phone number records nothing,
        // texting records only if the URL can be opened, and calling the short number writes its
        // keys and records even when it cannot.
        std::size_t recorded;
    };
    const Case cases[] = {
        {"call the phone number", row->long_TelBtn, true, "tel://13912345678", "13912345678", 0},
        {"text the phone number", row->long_MailBtn, true, "sms://13912345678", "", 1},
        {"text the phone number, unopenable", row->long_MailBtn, false, nullptr, "", 0},
        {"call the short number", row->phoneBtn, true, "tel://6601", "6601", 1},
        {"call the short number, unopenable", row->phoneBtn, false, nullptr, "6601", 1},
        {"text the short number", row->mailBtn, true, "sms://6601", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // History and dialled number are emptied first, so what is found afterwards comes from
        // this tap. The stored call id is not cleared, which is why it is compared only where a
        // number was dialled.
        sqliteADO::deleteHistoryContactWith(*row->contacter);
        GlobalData::saveToDisk_forKey("", "KEY_CALL_PHONENUMBER");
        // A copy for the rule to capture by value: the rule stays in the shared opener after this
        // pass of the loop has ended.
        const bool openable = c.openable;
        os::URLOpener::shared().setCanOpenRule([openable](std::string_view) { return openable; });
        // The list of opened URLs keeps growing, so the check is for one more entry or none.
        const std::size_t openedBefore = os::URLOpener::shared().openedURLs().size();
        ASSERT_TRUE(driver.tap(c.button));
        const auto opened = os::URLOpener::shared().openedURLs();
        if (c.url) {
            ASSERT_EQ(opened.size(), openedBefore + 1);
            EXPECT_EQ(opened.back(), c.url);
        } else {
            EXPECT_EQ(opened.size(), openedBefore);
        }
        EXPECT_EQ(GlobalData::getDisk("KEY_CALL_PHONENUMBER"), c.dialled);
        if (*c.dialled) {
            EXPECT_EQ(GlobalData::getDisk("KEY_CALL_ID"), "1034_2001");
        }
        EXPECT_EQ(sqliteADO::queryAllHistoryContacts().size(), c.recorded);
    }
}

TEST_F(ContactDetailTest, SendMessageOpensTheChatWithTheChatId) {
    logIn("1001", "1");
    std::shared_ptr<DetailChatScreenStandIn> chat;
    ScopedClassRegistration registration("ChatMainViewController", [&chat] {
        chat = ui::make<DetailChatScreenStandIn>();
        return chat;
    });
    const auto detail = showDetail(detailPerson("2001", "1", "2", "13912345678", "", true));
    ASSERT_TRUE(driver.tapText("发消息"));
    ASSERT_TRUE(chat && chat->message);
    EXPECT_EQ(navigation->topViewController(), chat);
    // The chat goes by the whole id, prefix included, unlike the gateway's userid.
    EXPECT_EQ(chat->message->m_chatId, "1034_2001");
    EXPECT_EQ(chat->message->m_oppositeChaterId, "1034_2001");
    EXPECT_EQ(chat->message->m_strOppositeSideName, "王2001");

    // Somebody not using the client cannot be written to.
    navigation->popToViewController(opener, false);
    // Cleared so that a filled pointer could only mean that the chat screen was made again.
    chat.reset();
    // Login type 1 has been invited but does not use the client. A teacher still gets the row, so
    // the refusal comes at the tap and not by hiding the row.
    showDetail(detailPerson("2002", "1", "1", "13912345678", "", true));
    ASSERT_TRUE(driver.tapText("发消息"));
    EXPECT_FALSE(chat);
    EXPECT_TRUE(driver.findByText(ContactDetailViewController::kNoClientTip));
}

TEST_F(ContactDetailTest, TheInvitationIsConfirmedThenJudgedByTheReply) {
    logIn("1001", "1");
    answerOnGateway("inviteMsg", {{"result", "1"}});
    const auto detail = showDetail(detailPerson("2001", "1", "0", "13912345678", "", false));
    // The row only opens a question that names the person; nothing is sent before 确定.
    ASSERT_TRUE(driver.tapText("邀请使用客户端"));
    ASSERT_TRUE(driver.findByText("确定邀请王2001使用Lumesca客户端吗？"));
    ASSERT_TRUE(driver.tapText("确定"));
    ASSERT_TRUE(waitUntil([&] { return detail->smallLabel()->text() == "已邀请"; }));
    // The gateway gets the user id without its prefix, and the person's own type rather than the
    // viewer's.
    EXPECT_EQ(servers.gateway.lastCall("inviteMsg")->field("userid"), "2001");
    EXPECT_EQ(servers.gateway.lastCall("inviteMsg")->field("usertype"), "1");

    answerOnGateway("inviteMsg", {{"result", "0"}, {"desc", "今日邀请已达上限"}});
    ASSERT_TRUE(driver.tapText("邀请使用客户端"));
    ASSERT_TRUE(driver.tapText("确定"));
    EXPECT_TRUE(waitUntil([&] { return driver.findByText("今日邀请已达上限") != nullptr; }));

    // "取消" sends nothing.
    driver.advance(3);
    ASSERT_TRUE(driver.tapText("邀请使用客户端"));
    ASSERT_TRUE(driver.tapText("取消"));
    runPending();
    // Two calls from the two confirmed invitations; the cancelled one adds none.
    EXPECT_EQ(gatewayCalls("inviteMsg"), 2u);
}

TEST_F(ContactDetailTest, FromTheTabARowOpensTheDetailAndMoreOpensItsMenu) {
    logIn("1001", "1", "李老师");
    storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2"),
                                                                  member("2001", "王", "1")}))}));
    std::shared_ptr<ui::ViewController> joining;
    ScopedClassRegistration registration("JoinClassViewController", [&joining] {
        joining = ui::make<ui::ViewController>();
        return joining;
    });
    const auto tab = showTab();
    // Section 0 holds the teachers, so the parent is the first row of section 1.
    ASSERT_TRUE(tab->tableView()->tapRow({1, 0}));
    runPending();
    const auto detail = std::dynamic_pointer_cast<ContactDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->contacter->m_strName, "王");
    EXPECT_EQ(detail->classId, "n1");
    navigation->popViewController(false);
    runPending();

    tab->moreClicked();
    runPending();
    const auto more = std::dynamic_pointer_cast<ContactMoreViewController>(navigation->topViewController());
    ASSERT_TRUE(more);
    EXPECT_EQ(more->title(), "更多");
    const auto joinRow = driver.findByTag(ContactMoreViewController::kJoinRowTag);
    ASSERT_TRUE(joinRow);
    // Ten below the invitation row, which ends at 114.
    EXPECT_EQ(joinRow->frame().origin.y, 124);
    EXPECT_EQ(driver.findByTag(ContactMoreViewController::kInviteRowTag)->frame().maxY(), 114);
    ASSERT_TRUE(driver.tap(joinRow));
    EXPECT_EQ(navigation->topViewController(), joining);
}

}  // namespace
}  // namespace lumesca::test
