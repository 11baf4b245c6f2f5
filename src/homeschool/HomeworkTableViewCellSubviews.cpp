/*
 * Makes the cell's views on demand. Each maker fills an empty member with a styled view, adds it
 * to the content view, and on later calls hands back the same view untouched, so the look given
 * here is applied once and the row builders set frames and row-specific texts afterwards. The
 * voice container and the body panel are made as groups: their inner views come into being with
 * the outer one, so a builder calls the group's maker before it touches an inner member.
 */
#include "homeschool/HomeworkTableViewCell.h"

#include <functional>
#include <type_traits>

#include <fmt/format.h>

#include "homework/HomeworkTextView.h"
#include "media/PlayAudioButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kComposeSubviewsPanelHeight = 280;
// The counter fills the bottom 30 of the panel's 280, so it starts at y = 250 inside the panel.
constexpr double kComposeSubviewsCounterHeight = 30;

// The slot alone records whether the view exists: the style runs on the first call only, after the
// slot is filled and before the view gets its parent. `type_identity_t` keeps the style out of
// template deduction, so `ViewType` comes from the slot and a plain lambda can be passed as the
// style.
template <class ViewType>
ViewType& composeSubviewOnce(std::shared_ptr<ViewType>& slot, ui::View& parent,
                             const std::function<void(std::type_identity_t<ViewType>&)>& style) {
    if (!slot) {
        slot = ui::make<ViewType>();
        style(*slot);
        parent.addSubview(slot);
    }
    return *slot;
}

// The captures are copies because the returned function runs after this call has ended, when
// references to a caller's temporary font or colour could dangle.
std::function<void(ui::Label&)> composeLabelStyle(const ui::Font& font, const ui::Color& colour,
                                                  ui::TextAlignment alignment) {
    return [font, colour, alignment](ui::Label& label) {
        label.setFont(font);
        label.setTextColor(colour);
        label.setTextAlignment(alignment);
    };
}

void composeWhiteBoldTitle(ui::Button& button, const std::string& title) {
    button.setTitle(title);
    button.setTitleColor(ui::Color::white());
    button.titleLabel()->setFont(ui::Font::boldSystem(16));
}

}  // namespace

// The caption is written only when the label is made. A voice row replaces it with the duration,
// and calling this again does not bring the caption back.
ui::Label& HomeworkTableViewCell::ensureRecipientName() {
    return composeSubviewOnce(recipientName, *contentView(), [](ui::Label& label) {
        composeLabelStyle(ui::Font::system(16), ui::Color::black(), ui::TextAlignment::Left)(label);
        label.setText("选择联系人:");
    });
}

ui::Label& HomeworkTableViewCell::ensureSubjectType() {
    return composeSubviewOnce(subjectType, *contentView(), [](ui::Label& label) {
        composeLabelStyle(ui::Font::system(16), ui::Color::hex("#3e3e3e"), ui::TextAlignment::Left)(label);
        label.setText("选择科目:");
    });
}

// No text is set here; the row builder supplies it. The timed-send layout also replaces this font,
// colour and alignment with its own.
ui::Label& HomeworkTableViewCell::ensureSelectedSubject() {
    return composeSubviewOnce(selectedSubject, *contentView(),
                              composeLabelStyle(ui::Font::system(14), ui::Color::hex("#AAAAAA"),
                                                ui::TextAlignment::Right));
}

ui::Label& HomeworkTableViewCell::ensureRecipientPersonsName() {
    return composeSubviewOnce(recipientPersonsName, *contentView(), [](ui::Label& label) {
        composeLabelStyle(ui::Font::system(14), ui::Color::hex("#9F9F9F"), ui::TextAlignment::Left)(label);
        // Zero lifts the line limit, as in UIKit, so a long list of names can wrap within the
        // frame its row gives it.
        label.setNumberOfLines(0);
        label.setLineBreakMode(ui::LineBreakMode::WordWrap);
    });
}

ui::Button& HomeworkTableViewCell::ensureAddRecipientBtn() {
    return composeSubviewOnce(addRecipientBtn, *contentView(), [](ui::Button& button) {
        button.setImage(ui::Image::named("Add_Linkman_Image"));
        // The button shows only a picture, so this label is what a screen reader can announce.
        button.setAccessibilityLabel("添加联系人");
        button.setTitleColor(ui::Color::black());
    });
}

// Only the title colour is common to the rows that share this button; picture, spoken label and
// tap belong to the row. The composer's voice row, for example, turns it into the delete button.
ui::Button& HomeworkTableViewCell::ensureSelectSubjectBtn() {
    return composeSubviewOnce(selectSubjectBtn, *contentView(),
                              [](ui::Button& button) { button.setTitleColor(ui::Color::black()); });
}

ui::Button& HomeworkTableViewCell::ensureSaveModelBtn() {
    return composeSubviewOnce(saveModelBtn, *contentView(), [](ui::Button& button) {
        button.setBackgroundImage(ui::Image::named("Voice_BackgroundView_Short"));
        composeWhiteBoldTitle(button, "保存为模板");
    });
}

ui::Button& HomeworkTableViewCell::ensureViewHistoryBtn() {
    return composeSubviewOnce(viewHistoryBtn, *contentView(), [](ui::Button& button) {
        button.setBackgroundImage(ui::Image::named("HisMsg_BackgroundView_Normal@2x"), ui::ControlState::Normal);
        button.setBackgroundImage(ui::Image::named("HisMsg_BackgroundView_Click@2x"),
                                  ui::ControlState::Highlighted);
        composeWhiteBoldTitle(button, "收发记录");
    });
}

ui::Button& HomeworkTableViewCell::ensureTimingCancelBtn() {
    return composeSubviewOnce(timingCancelBtn, *contentView(), [](ui::Button& button) {
        // With a clear background and no title, the button is an unseen tap area laid over the
        // time and its caption.
        button.setBackgroundColor(ui::Color::clear());
        button.setAccessibilityLabel("取消定时发送");
    });
}

ui::ImageView& HomeworkTableViewCell::ensureLine() {
    return composeSubviewOnce(line, *contentView(),
                              [](ui::ImageView& view) { view.setBackgroundColor(ui::Color::rgb(188, 188, 188)); });
}

ui::ImageView& HomeworkTableViewCell::ensureRightImage() {
    return composeSubviewOnce(rightImage, *contentView(), [](ui::ImageView& view) {
        view.setImage(ui::Image::named("homework_send_select_person_image"));
    });
}

// The bubble and the play button are added to the container, not to the content view, so they move
// and hide with it. The bubble goes in first and therefore lies beneath the play button.
ui::View& HomeworkTableViewCell::ensureVoiceView() {
    return composeSubviewOnce(voiceView, *contentView(), [this](ui::View& container) {
        container.setBackgroundColor(ui::Color::clear());
        composeSubviewOnce(voiceBackgroundView, container, [](ui::ImageView& bubble) {
            bubble.setImage(ui::Image::named("Voice_BackgroundView_Long"));
        });
        composeSubviewOnce(playAudioBtn, container, [this](PlayAudioButton& play) {
            play.setBackgroundColor(ui::Color::clear());
            // The cell owns the button through `playAudioBtn`; a strong reference back would keep
            // both alive for good.
            play.setDelegate(std::weak_ptr<ui::Object>(selfAs(this)));
        });
    });
}

// Checking the panel is enough, since the text view and the counter are made in the same pass. The
// screen width is read only then, so later calls keep the first frames.
void HomeworkTableViewCell::ensureContentPanel() {
    if (contentPanel) {
        return;
    }
    const double width = ui::Screen::main().width();
    contentPanel = ui::make<ui::View>(ui::Rect{0, 20, width, kComposeSubviewsPanelHeight});
    contentPanel->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(contentPanel);
    homeworkContent = ui::make<HomeworkTextView>();
    homeworkContent->setFont(ui::Font::system(18));
    homeworkContent->setAccessibilityLabel("消息内容");
    homeworkContent->setReturnKeyType(ui::ReturnKeyType::Done);
    homeworkContent->setBounces(false);
    // Routes typing events to this cell's text view methods, through a weak reference because the
    // cell owns the text view.
    homeworkContent->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs(this)));
    contentPanel->addSubview(homeworkContent);
    remainLengthLabel = ui::make<ui::Label>(ui::Rect{0, kComposeSubviewsPanelHeight - kComposeSubviewsCounterHeight,
                                                     width - 10, kComposeSubviewsCounterHeight});
    composeLabelStyle(ui::Font::system(12), ui::Color::hex("#A8A8A8"), ui::TextAlignment::Right)(*remainLengthLabel);
    // An empty body has the whole allowance left, so the counter starts at 500.
    remainLengthLabel->setText(fmt::format("还能输入{}个字", kMaxContentLength));
    contentPanel->addSubview(remainLengthLabel);
}

}  // namespace lumesca
