/*
 * Checks what a screen reader would say for a control that repeats in every row of a list: the
 * row's person or item comes first, then what the control does. Each case builds and fills one
 * row, puts it on a window and hands back the control under test. The single test gives each case
 * a fresh window and compares the control's spoken name with the expected text. The helpers above
 * the test fill rows through the cells' own setters or constructors, so the names come from the
 * same model fields that fill the visible row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WidgetFixture.h"
#include "chat/CreateGroupTableViewCell.h"
#include "chat/MessageCellModel.h"
#include "chat/MessageTableViewCell.h"
#include "circles/CommentModel.h"
#include "city/ResourceCell.h"
#include "city/ResourceModel.h"
#include "circles/DisscussCell.h"
#include "contacts/ContactTableViewCell.h"
#include "contacts/SearchContactCell.h"
#include "contacts/SearchContactModel.h"
#include "foundation/ADTIMContacter.h"
#include "homeschool/MemberReadStateModel.h"
#include "homeschool/MessageCenterNotiTableViewCell.h"
#include "homeschool/ReadAndReplyStateTableViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/Window.h"
#include "widgets/ClassIconImageView.h"

namespace lumesca::test {
namespace {

using RowControlNamesTest = WidgetFixture;

// A list row filled for one person or item, and the control it repeats in every row.
struct RowControlCase {
    const char* what;
    // Gives back only the control. The row is a local of the case's function, so it has to be
    // handed to the window before the function ends.
    std::function<std::shared_ptr<ui::View>(ui::View& window)> fill;
    std::string name;
};

// The control is looked up while the arguments are evaluated, before the row joins the window. It
// must therefore exist as soon as the row is filled, without waiting for a layout pass.
std::shared_ptr<ui::View> rowControlOn(ui::View& window, const std::shared_ptr<ui::View>& row,
                                       std::shared_ptr<ui::View> control) {
    window.addSubview(row);
    return control;
}

// The contact's fields are set before setContact, so the cell sees the finished model in its one
// fill.
std::shared_ptr<ContactTableViewCell> rowControlContact(const std::string& name) {
    auto contact = std::make_shared<ADTIMContacter>();
    contact->m_strId = "1034_2001";
    contact->m_strName = name;
    contact->m_strLoginType = "2";
    auto cell = ui::make<ContactTableViewCell>(ui::TableViewCellStyle::Default, "contact");
    cell->setContact(contact);
    return cell;
}

// This cell comes from a factory that also wants an index path, and the first row of the first
// section serves for each case.
std::shared_ptr<SearchContactCell> rowControlFound(const std::string& name) {
    auto found = std::make_shared<SearchContactModel>();
    found->m_strName = name;
    auto cell = SearchContactCell::initWithStyle_reuseIdentifier_indexPath(ui::TableViewCellStyle::Default,
                                                                          "found", {0, 0});
    cell->setModel(found);
    return cell;
}

std::shared_ptr<ReadAndReplyStateTableViewCell> rowControlMember(const std::string& name) {
    auto member = std::make_shared<MemberReadStateModel>();
    member->userName = name;
    // The call and message buttons are tested on an open row, so the member is marked selected
    // before the cell is filled from it.
    member->isSelected = true;
    auto cell = ui::make<ReadAndReplyStateTableViewCell>(ui::TableViewCellStyle::Default, "member");
    cell->creatReadStateCellItem(member);
    return cell;
}

std::shared_ptr<DisscussCell> rowControlComment(const nlohmann::json& item) {
    auto cell = ui::make<DisscussCell>(ui::TableViewCellStyle::Default, DisscussCell::kReuseId);
    // The item goes through the model's own parser, so a case states the raw fields (id, nick,
    // zan_num) and covers the reading of them as well.
    cell->setModel(CommentModel::fromItem(item));
    return cell;
}

// This cell takes its model in the constructor, so the fields must be decoded before the cell is
// made; there is no later fill step as in the other helpers.
std::shared_ptr<ResourceCell> rowControlResource(const nlohmann::json& fields) {
    ResourceModel model;
    model.encodeFromDictionary(fields);
    return ui::make<ResourceCell>(model, ui::IndexPath{0, 0}, 80);
}

TEST_F(RowControlNamesTest, AControlRepeatedInEveryRowNamesItsRowFirst) {
    // An expected name is the row's name, a full-width comma, then the control's action. A
    // listener who moves from row to row thus hears whose button it is before what it does.
    const std::vector<RowControlCase> cases{
        {"a contact's avatar",
         [](ui::View& window) {
             const auto row = rowControlContact("王老师");
             return rowControlOn(window, row, row->m_head()->classIconBtn());
         },
         "王老师，头像"},
        {"a contact's call button",
         [](ui::View& window) {
             const auto row = rowControlContact("李小明家长");
             return rowControlOn(window, row, row->m_telBtn());
         },
         "李小明家长，打电话"},
        {"a contact found by a search: the avatar",
         [](ui::View& window) {
             const auto row = rowControlFound("孙小北");
             return rowControlOn(window, row, row->avatar()->classIconBtn());
         },
         "孙小北，头像"},
        {"a contact found by a search: the call button",
         [](ui::View& window) {
             const auto row = rowControlFound("孙小北");
             return rowControlOn(window, row, row->callButton());
         },
         "孙小北，打电话"},
        {"an open member row of a notice's readers: the call button",
         [](ui::View& window) {
             const auto row = rowControlMember("李小明家长");
             return rowControlOn(window, row, row->callPhoneBtn());
         },
         "李小明家长，打电话"},
        {"an open member row of a notice's readers: the message button",
         [](ui::View& window) {
             const auto row = rowControlMember("李小明家长");
             return rowControlOn(window, row, row->sendSMSBtn());
         },
         "李小明家长，发消息"},
        {"a circle comment's praise, with its count",
         [](ui::View& window) {
             // A count above zero follows the action after a space: zan_num 3 ends the name in "赞
             // 3".
             const auto row = rowControlComment({{"id", 31}, {"nick", "王老师"}, {"zan_num", 3}});
             return rowControlOn(window, row, row->praisedButton());
         },
         "王老师，赞 3"},
        {"a circle comment's praise, never praised",
         [](ui::View& window) {
             // A count of zero is left out, so the name ends in the bare action, not in "赞 0".
             const auto row = rowControlComment({{"id", 32}, {"nick", "李妈妈"}, {"zan_num", 0}});
             return rowControlOn(window, row, row->praisedButton());
         },
         "李妈妈，赞"},
        {"a city resource's buy button",
         [](ui::View& window) {
             // The price is a string here and isbuy is "0", which gives the row a buy button. The
             // button is found by its tag because the cell offers it through viewWithTag.
             const auto row = rowControlResource({{"name", "寒假口算练习"}, {"price", "8"}, {"isbuy", "0"}});
             return rowControlOn(window, row, row->viewWithTag(ResourceCell::kBuyTag));
         },
         "寒假口算练习，购买"},
        {"a free city resource's download button",
         [](ui::View& window) {
             // The price is the number 0 here, not a string, and the free item offers a download
             // under a different tag from the buy button.
             const auto row = rowControlResource({{"name", "古诗朗读"}, {"price", 0}, {"recourse_type", "2"}});
             return rowControlOn(window, row, row->viewWithTag(ResourceCell::kActionTag));
         },
         "古诗朗读，下载"},
        {"a message centre notice's avatar",
         [](ui::View& window) {
             auto row = ui::make<MessageCenterNotiTableViewCell>("notice");
             // The info object is empty, so the name expected for this row is not taken from it.
             row->setInfo(nlohmann::json::object());
             return rowControlOn(window, row, row->m_headView->classIconBtn());
         },
         "陈老师，头像"},
        {"a chat of the conversation list: its avatar",
         [](ui::View& window) {
             auto row = ui::make<MessageTableViewCell>();
             MessageCellModel chat;
             chat.strTitle = "王老师";
             row->setValueData(chat);
             return rowControlOn(window, row, row->icon()->classIconBtn());
         },
         "王老师，头像"},
        {"a contact of the group-creation list: its avatar",
         [](ui::View& window) {
             auto row = ui::make<CreateGroupTableViewCell>(ui::TableViewCellStyle::Default, "member");
             // Unlike the contact list's cell, this one is filled from a contact object, not from
             // a shared pointer to one.
             ADTIMContacter contact;
             contact.m_strName = "李小明家长";
             row->setValueData(contact);
             return rowControlOn(window, row, row->m_head()->classIconBtn());
         },
         "李小明家长，头像"},
    };
    for (const auto& rowCase : cases) {
        // Adds the case's description to a failure, since the comparison below is the same line
        // for each case.
        SCOPED_TRACE(rowCase.what);
        // A new window per case keeps rows of earlier cases out of the way, and it lives until the
        // name has been read at the end of the pass.
        auto window = ui::make<ui::Window>(ui::Rect{0, 0, 375, 667});
        const auto control = rowCase.fill(*window);
        EXPECT_EQ(ui::spokenName(*control), rowCase.name);
    }
}

}  // namespace
}  // namespace lumesca::test
