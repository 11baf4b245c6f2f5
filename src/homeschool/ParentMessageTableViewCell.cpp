/*
 * Lays out one message row from a JSON dictionary. createMessageItem is the entry point: it
 * fetches each view through an accessor that creates and styles it once, then sets text and frames
 * anew on every call, so a recycled cell carries nothing over from its previous message.
 * Horizontal positions come from the screen width, not from the cell's own bounds.
 */
#include "homeschool/ParentMessageTableViewCell.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kParentMessageInset = 5;
constexpr double kParentMessageLineHeight = 20;
constexpr double kParentMessageTextHeight = 60;
constexpr double kParentMessageDateWidth = 80;
constexpr double kParentMessageTagWidth = 60;

// Adds the label to the parent at once, so an accessor that uses it must store the result and not
// call it again for the same view.
std::shared_ptr<ui::Label> parentMessageLabel(const std::shared_ptr<ui::View>& parent) {
    auto label = ui::make<ui::Label>();
    parent->addSubview(label);
    return label;
}

// A value that cannot be read as text becomes an empty string, which also clears whatever a
// recycled label showed before.
std::string parentMessageText(const nlohmann::json& message, std::string_view key) {
    return dtoStringForKey(message, key).value_or(std::string());
}

}  // namespace

LUMESCA_REGISTER_CLASS(ParentMessageTableViewCell)

ParentMessageTableViewCell::ParentMessageTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

const std::shared_ptr<ui::Label>& ParentMessageTableViewCell::sender() {
    if (!sender_) {
        sender_ = parentMessageLabel(contentView());
    }
    return sender_;
}

const std::shared_ptr<ui::Label>& ParentMessageTableViewCell::subject() {
    if (!subject_) {
        subject_ = parentMessageLabel(contentView());
        subject_->setFont(ui::Font::system(12));
    }
    return subject_;
}

const std::shared_ptr<ui::Label>& ParentMessageTableViewCell::message() {
    if (!message_) {
        message_ = parentMessageLabel(contentView());
        message_->setTextColor(ui::Color::hex("#7f8082"));
        // No line count is fixed; the text wraps by word within the height that createMessageItem
        // gives the frame.
        message_->setNumberOfLines(0);
        message_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    }
    return message_;
}

const std::shared_ptr<ui::Label>& ParentMessageTableViewCell::time() {
    if (!time_) {
        time_ = parentMessageLabel(contentView());
        time_->setFont(ui::Font::system(12));
        time_->setTextColor(ui::Color::hex("#a8a8a8"));
        time_->setTextAlignment(ui::TextAlignment::Right);
    }
    return time_;
}

const std::shared_ptr<ui::ImageView>& ParentMessageTableViewCell::lineBG() {
    if (!lineBG_) {
        lineBG_ = ui::make<ui::ImageView>();
        lineBG_->setBackgroundColor(ui::Color::hex("#999999"));
        contentView()->addSubview(lineBG_);
    }
    return lineBG_;
}

void ParentMessageTableViewCell::createMessageItem(const nlohmann::json& message) {
    const double width = ui::Screen::main().width();
    const std::string senderName = parentMessageText(message, "sender");
    // The text has to be set before measuring, because the label's fitted width decides where the
    // subject tag begins.
    sender()->setText(senderName);
    const double senderWidth = sender()->sizeThatFits({width, kParentMessageLineHeight}).width;
    sender()->setFrame({kParentMessageInset, kParentMessageInset, senderWidth, kParentMessageLineHeight});

    subject()->setText(parentMessageText(message, "subject"));
    // The tag follows directly after the name. With a name 48 wide, the name covers 5 to 53 and
    // the tag 53 to 113.
    subject()->setFrame({sender()->frame().maxX(), kParentMessageInset, kParentMessageTagWidth,
                         kParentMessageLineHeight});

    time()->setText(parentMessageText(message, "time"));
    // Placed from the right edge: on a screen 320 wide the date starts at 320 - 5 - 80 = 235 and
    // ends at 315.
    time()->setFrame({width - kParentMessageInset - kParentMessageDateWidth, kParentMessageInset,
                      kParentMessageDateWidth, kParentMessageLineHeight});

    // The parameter named message hides the accessor of the same name, hence the explicit this.
    this->message()->setText(parentMessageText(message, "content"));
    this->message()->setFrame({kParentMessageInset, kParentMessageInset + kParentMessageLineHeight,
                               width - 2 * kParentMessageInset, kParentMessageTextHeight});

    // Half a point high and flush with the row's lower edge, from 79.5 to 80.
    lineBG()->setFrame({0, kRowHeight - 0.5, width, 0.5});
}

}  // namespace lumesca
