/*
 * Lays out the 70 high rows, all through layOutCompactRow, which puts the card's views away and
 * writes the tag, name line, date, preview and separator. The public fills choose which fields of
 * a record, template or dictionary go into those places. Some then reuse a label for something
 * else, such as the subject label for a kind tag or a time, or add a cancel button; that has to
 * come after the shared layout, which resets the label and drops the button.
 */
#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MessageKinds.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

// The compact rows, 70 high: the per-kind, office, notice, template and dictionary lists.
namespace lumesca {
namespace {

constexpr double kCompactLineTop = 10;
constexpr double kCompactLineHeight = 20;
constexpr double kCompactDateWidth = 100;
// The gap before the name (10), the date's width (100) and a right margin (20). Taken off the
// width, it makes the date end 20 short of the screen edge with or without a subject tag.
constexpr double kCompactRightRoom = 130;
constexpr const char* kCompactOfficeReceived = "1";
constexpr const char* kCompactOfficeSent = "2";

}  // namespace

// Turns a row of either form into a plain compact one. With a subject the tag ends at 50 and the
// name starts at 60; without one they are 10 and 20. On a screen 320 wide the name ends at 200 and
// the date at 300 in both cases.
void HomeworkListTableViewCell::layOutCompactRow(const std::optional<std::string>& subjectName,
                                                 std::string nameLine, std::string preview,
                                                 const std::optional<std::string>& date) {
    const double width = ui::Screen::main().width();
    // The members are tested directly, not through the accessors, which would make a card and a
    // call button for rows that never needed them.
    if (homeAndSchoolBackgroundView_) {
        homeAndSchoolBackgroundView_->setHidden(true);
    }
    if (callPhoneBtn_) {
        callPhoneBtn_->setHidden(true);
    }
    if (shareBtn_) {
        shareBtn_->setHidden(true);
    }
    dropCancelButton();

    const auto& content = contentView();
    // The labels are put in the content view again on each fill, since a card fill stacks these
    // same labels on the card.
    content->addSubview(homeworkListDate());
    showSubjectTag(subjectName, {10, kCompactLineTop, 40, kCompactLineHeight});
    const double tagRight = homeworkListDate()->frame().maxX();

    const auto& name = homeworkTittle();
    content->addSubview(name);
    name->setFrame({tagRight + 10, kCompactLineTop, width - tagRight - kCompactRightRoom, kCompactLineHeight});
    name->setText(std::move(nameLine));

    const auto& sent = homeworkSenTime();
    content->addSubview(sent);
    sent->setFont(ui::Font::system(14));
    sent->setFrame({name->frame().maxX(), kCompactLineTop, kCompactDateWidth, kCompactLineHeight});
    sent->setText(shownDate(date));

    const auto& previewLabel = homeworkContent();
    // A card fill hides the preview, so it has to be shown again here.
    previewLabel->setHidden(false);
    previewLabel->setText(std::move(preview));

    const auto& separator = line();
    content->addSubview(separator);
    separator->setFrame({0, kCompactRowHeight - 0.5, width, 0.5});
}

void HomeworkListTableViewCell::homeworkItem_content(const ui::IndexPath&,
                                                     std::shared_ptr<HomeworkListOutboxListDTO> record) {
    if (!record) {
        return;
    }
    // A teacher sees the recipients, as stored and not shortened by recipientLine; other users see
    // the sender.
    const auto& name = isTeacher() ? record->recvUserName : record->sendUserName;
    layOutCompactRow(record->subjectName, name.value_or(std::string()),
                     record->messageContent.value_or(std::string()), record->recvTime);
}

void HomeworkListTableViewCell::officeMessageItem_content_sendOrReceive(
    const ui::IndexPath&, std::shared_ptr<HomeworkListOutboxListDTO> record, const std::string& sendOrReceive) {
    if (!record) {
        return;
    }
    // Kept on the row because the cancel question is about the message the row shows now.
    listdto = std::move(record);
    const HomeworkListOutboxListDTO& message = *listdto;
    contentView()->setUserInteractionEnabled(true);
    // Stays empty when sendOrReceive is neither "1" nor "2"; the rest of the row is still filled.
    std::string name;
    if (sendOrReceive == kCompactOfficeReceived) {
        name = message.sendUserName.value_or(std::string());
    } else if (sendOrReceive == kCompactOfficeSent) {
        name = message.recvUserName.value_or(std::string());
    }
    layOutCompactRow(message.subjectName, std::move(name), message.messageContent.value_or(std::string()),
                     message.recvTime);
    // Must follow layOutCompactRow, which drops the cancel button of the previous fill. The button
    // spans 35 to 65, under the date and above the separator at 69.5.
    if (message.isCancle == "1") {
        const double width = ui::Screen::main().width();
        contentView()->addSubview(placeCancelButton({width - 100, 35, 100, 30}, 14));
    }
}

void HomeworkListTableViewCell::notificationItem_content(const ui::IndexPath&,
                                                         std::shared_ptr<HomeworkListOutboxListDTO> record) {
    if (!record) {
        return;
    }
    layOutCompactRow(std::nullopt, record->sendUserName.value_or(std::string()),
                     record->messageContent.value_or(std::string()), std::nullopt);
    // With no subject passed, the subject label is free to carry the kind tag. It can lie over the
    // date's place, which is empty because no date was passed, and it has to be shown again
    // because the missing subject hid it.
    const auto& tag = homeworkListDate();
    tag->setFrame({ui::Screen::main().width() - 60, 10, 50, kCompactLineHeight});
    tag->setText(std::string(MessageKinds::compactTag(record->messageType.value_or(std::string()))));
    tag->setHidden(false);
}

void HomeworkListTableViewCell::creatTemplateItem_content(const ui::IndexPath&, const std::string& templateTitle,
                                                          const std::string& templateText) {
    layOutCompactRow(std::nullopt, templateTitle, templateText, std::nullopt);
}

// A key without a string value leaves its label empty. The keys must match the dictionary's
// spelling, "tittle" included. The time goes into the subject label as it stands, not cut to the
// day as shownDate would do.
void HomeworkListTableViewCell::homeworkListItem_content(const ui::IndexPath&, const nlohmann::json& item) {
    layOutCompactRow(std::nullopt, dtoStringForKey(item, "tittle").value_or(std::string()),
                     dtoStringForKey(item, "content").value_or(std::string()), std::nullopt);
    const auto& date = homeworkListDate();
    date->setFrame({ui::Screen::main().width() - 100, 0, 80, kCompactLineHeight});
    date->setText(dtoStringForKey(item, "time").value_or(std::string()));
    date->setHidden(false);
}

void HomeworkListTableViewCell::notificationCommentItem_content(const ui::IndexPath&,
                                                                std::shared_ptr<HomeworkListOutboxListDTO> record) {
    if (!record) {
        return;
    }
    layOutCompactRow(std::nullopt, record->recvUserName.value_or(std::string()),
                     record->messageContent.value_or(std::string()), std::nullopt);
    const auto& tag = homeworkListDate();
    // The label is moved only after the name line was placed from its right edge, so the name
    // still starts at 20.
    tag->setFrame({ui::Screen::main().width() - 90, homeworkTittle()->frame().y(), 60, kCompactLineHeight});
    tag->setText({});
    tag->setHidden(false);
}

}  // namespace lumesca
