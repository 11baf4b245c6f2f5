/*
 * Lays out the two card forms of the row from one message record. Both fills store the record,
 * have layOutCard place the shared upper part around the text's height, then write the name line
 * and the bar under the separator, and last hand the pieces to the card view in one stacking call.
 * The order matters: the bar's positions come from the CardLayout that layOutCard returns, and the
 * share button's spoken label reads the kind and date written there. A row is refilled for other
 * messages, so both fills also put away the button their form does not use.
 */
#include <fmt/format.h>

#include "foundation/ADTIMContacter.h"
#include "foundation/StringOperations.h"
#include "foundation/Utf16.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MessageKinds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"

// The two card layouts: the teacher's sent messages and the received messages of both lists.
namespace lumesca {
namespace {

// Pieces inside the card use the card's own coordinates. The card is 20 narrower than the screen,
// so an inner width of the screen less 60 starting at 20 leaves 20 free on both sides.
constexpr double kCardSideMargin = 10;
constexpr double kCardInnerX = 20;
constexpr double kCardTextTop = 50;
constexpr double kCardTagSide = 40;
constexpr double kCardNameLineHeight = 20;
constexpr double kCardBarHeight = 30;
constexpr std::size_t kRowDateUnits = 10;

}  // namespace

// An absent time gives an empty string. Otherwise the first ten UTF-16 units are kept, so
// "2024-05-01 08:30" is shown as "2024-05-01".
std::string HomeworkListTableViewCell::shownDate(const std::optional<std::string>& recvTime) {
    return isPresent(recvTime) ? Utf16::prefix(*recvTime, kRowDateUnits) : std::string();
}

// Gives the bare caption when there are no recipients, one or two names in full, and from three on
// the first two with the total: "A;B;C" becomes "收件人: A;B等3人".
std::string HomeworkListTableViewCell::recipientLine(const std::optional<std::string>& recvUserName) {
    if (!isPresent(recvUserName)) {
        return "收件人:";
    }
    const auto names = StringOperations::seperateByCharacter(*recvUserName, u';');
    switch (names.size()) {
        case 1:
            return fmt::format("收件人: {}", *recvUserName);
        case 2:
            return fmt::format("收件人: {};{}", names[0], names[1]);
        default:
            return fmt::format("收件人: {};{}等{}人", names[0], names[1], names.size());
    }
}

void HomeworkListTableViewCell::showSubjectTag(const std::optional<std::string>& subjectName,
                                               ui::Rect shownFrame) {
    const auto& tag = homeworkListDate();
    if (isPresent(subjectName)) {
        tag->setText("[" + *subjectName + "]");
        tag->setFrame(shownFrame);
        tag->setHidden(false);
    } else {
        tag->setText({});
        // The label keeps its x but loses its width, so its right edge falls back to its left
        // edge. layOutCompactRow starts the name line from that edge, at 20 instead of 60.
        tag->setFrame({shownFrame.x(), shownFrame.y(), 0, shownFrame.height()});
        tag->setHidden(true);
    }
}

// Stacks everything on the text's height H. With H at 40 the text runs from 50 to 90, the name
// line to 110, and the separator from 120 to 120.5, where the 30 high bar starts; the bar ends at
// 150.5 inside a card 155 high. The name line gets only its frame here, its text comes from the
// fill.
HomeworkListTableViewCell::CardLayout HomeworkListTableViewCell::layOutCard(const HomeworkListOutboxListDTO& record,
                                                                            std::string_view kindTag) {
    CardLayout layout;
    layout.width = ui::Screen::main().width();
    layout.contentHeight = cardContentHeight(record);
    const double width = layout.width;
    const double textHeight = layout.contentHeight;

    const auto& card = homeAndSchoolBackgroundView();
    card->setFrame({kCardSideMargin, 0, width - 2 * kCardSideMargin, textHeight + kCardExtraHeight});
    card->setHidden(false);
    homeworkContent()->setHidden(true);

    const auto& kind = homeAndSchoolTypeLabel();
    kind->setFrame({kCardInnerX, 10, kCardTagSide, kCardTagSide});
    kind->setText(std::string(kindTag));

    showSubjectTag(record.subjectName, {kind->frame().maxX(), 10, kCardTagSide, kCardTagSide});

    const auto& date = homeworkSenTime();
    date->setFrame({width - 140, 10, 100, kCardTagSide});
    // Set on every fill because the compact form gives this same label size 14.
    date->setFont(ui::Font::system(16));
    date->setText(shownDate(record.recvTime));

    const auto& text = homeworkContentTextView();
    text->setFrame({kCardInnerX, kCardTextTop, width - kCardContentInset, textHeight});
    text->setTextColor(ui::Color::black());
    text->setText(record.messageContent.value_or(std::string()));

    const auto& name = homeworkTittle();
    name->setFrame({kCardInnerX, kCardTextTop + textHeight, width - kCardContentInset, kCardNameLineHeight});

    const auto& separator = line();
    separator->setFrame({0, name->frame().maxY() + 10, card->frame().width(), 0.5});
    layout.separatorBottom = separator->frame().maxY();
    layout.barTop = layout.separatorBottom;
    return layout;
}

const std::shared_ptr<ui::Button>& HomeworkListTableViewCell::placeShareButton(const CardLayout& layout,
                                                                               bool shown) {
    if (!shareBtn_) {
        shareBtn_ = ui::make<ui::Button>();
        shareBtn_->setImage(ui::Image::named("share_homeAndschool"));
        shareBtn_->addTarget(selfAs(this), &HomeworkListTableViewCell::shareBtnClick, ui::ControlEvent::TouchUpInside);
    }
    // Every card has one: a reader says whose card it shares, by its kind and date.
    shareBtn_->setAccessibilityLabel(
        ui::spokenInRow(homeAndSchoolTypeLabel()->text() + " " + homeworkSenTime()->text(), kShareName));
    // Three above and three below centre the 24 high button in the 30 high bar. Its right edge is
    // 20 short of the card's, in line with the date.
    shareBtn_->setFrame({layout.width - 64, layout.separatorBottom + 3, 24, 24});
    shareBtn_->setHidden(!shown);
    return shareBtn_;
}

void HomeworkListTableViewCell::homeAndeSchoolTeacherItem_content(const ui::IndexPath&,
                                                                  std::shared_ptr<HomeworkListOutboxListDTO> record) {
    if (!record) {
        return;
    }
    listdto = std::move(record);
    // From here on the record is read through listdto, since the move has left the parameter
    // empty.
    const HomeworkListOutboxListDTO& message = *listdto;
    const CardLayout layout = layOutCard(message, MessageKinds::sentCardTag(message.messageType.value_or("")));

    const auto& caption = viewAllContentLabel();
    caption->setText("发送详情");
    caption->setFont(ui::Font::system(16));
    caption->setFrame({kCardInnerX, layout.barTop, 90, kCardBarHeight});

    homeworkTittle()->setText(isTeacher() ? recipientLine(message.recvUserName)
                                          : "来自:" + message.sendUserName.value_or(std::string()));
    callPhoneBtn()->setHidden(true);

    const auto& cancel = placeCancelButton({layout.width - 170, layout.barTop, 150, kCardBarHeight}, 16);
    // Cancel and share overlap at the right end of the bar, so their conditions exclude each
    // other: "1" shows cancel alone, "0" shows share alone and only under the share column tag,
    // and another value shows neither.
    cancel->setHidden(message.isCancle != "1");

    const auto& share = placeShareButton(layout, btnTagNumber == kShareColumnTag && message.isCancle == "0");
    homeAndSchoolBackgroundView()->addSubviewsInOrder(homeAndSchoolTypeLabel(), homeworkListDate(),
                                                      homeworkSenTime(), homeworkContentTextView(),
                                                      homeworkTittle(), line(), caption, cancel, share);
}

void HomeworkListTableViewCell::homeAndeSchoolParentItem_content(const ui::IndexPath& path,
                                                                 std::shared_ptr<HomeworkListOutboxListDTO> record) {
    if (!record) {
        return;
    }
    listdto = std::move(record);
    indexPath = path;
    const HomeworkListOutboxListDTO& message = *listdto;
    const auto contact = senderContact(message);
    const CardLayout layout =
        layOutCard(message, MessageKinds::receivedCardTag(message.messageType.value_or("")));

    // The bar is split into thirds of the text's width. On a screen 360 wide a slot is 100: the
    // caption takes 20 to 120, the call button 220 to 320, and the middle third holds no control.
    const double slot = (layout.width - kCardContentInset) / 3;
    const auto& caption = viewAllContentLabel();
    caption->setText("查看详情");
    caption->setFont(ui::Font::boldSystem(14));
    caption->setFrame({kCardInnerX, layout.barTop, slot, kCardBarHeight});

    homeworkTittle()->setText("来自:" + message.sendUserName.value_or(std::string()));

    const auto& call = callPhoneBtn();
    call->setAccessibilityLabel(ui::spokenInRow(message.sendUserName.value_or(std::string()), kCallName));
    call->setFrame({kCardInnerX + 2 * slot, layout.barTop, slot, kCardBarHeight});
    // Calling needs a contact for the sender, a short number on it and an open lattice. The null
    // test has to stay first, because the second test reads through the pointer.
    call->setHidden(!contact || contact->m_strShortDn.empty() || !latticeIsOpen());

    dropCancelButton();
    const auto& share = placeShareButton(layout, btnTagNumber == kShareColumnTag);
    homeAndSchoolBackgroundView()->addSubviewsInOrder(homeAndSchoolTypeLabel(), homeworkListDate(),
                                                      homeworkSenTime(), homeworkContentTextView(),
                                                      homeworkTittle(), line(), caption, call, share);
}

}  // namespace lumesca
