/*
 * Lets the user write a text and hands it to publishClassSpacePost together with the class and the
 * notice choice. The class id and notice flag have to be stored before the view loads, because
 * viewDidLoad picks the theme by the one and sets up the notice row by the other. The views are
 * laid out from top to bottom, each placed from the one above it.
 */
#include "classspace/AddTextTopicViewController.h"

#include "classspace/ClassSpacePostPublishing.h"
#include "classspace/ClassSpacePostTextArea.h"
#include "classspace/ClassSpaceThemes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(AddTextTopicViewController)

namespace {

constexpr double kTextTopicTop = 74;
constexpr double kTextTopicStatusBar = 20;
constexpr double kTextTopicBarHeight = 44;

}  // namespace

void AddTextTopicViewController::initWithClassId_bSycNotice(const std::string& classId, bool syncNotice) {
    strClassId_ = classId;
    bSyNotice_ = syncNotice;
}

void AddTextTopicViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("文字");
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    // The button and the row keep their handlers, so these hold the screen weakly; a strong
    // pointer would form a cycle and the screen would never be freed.
    const std::weak_ptr<AddTextTopicViewController> weak = selfAs(this);
    if (m_rightBtn) {
        styleClassSpaceSendButton(*m_rightBtn);
        m_rightBtn->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (const auto composer = weak.lock()) {
                composer->SendTextTopic();
            }
        });
    }

    // The 20, 44 and 10 taken off add up to kTextTopicTop, so top plus textHeight lands on a third
    // of the screen: at 600 points, 200 - 74 = 126 and 74 + 126 = 200. The other 41 points of the
    // area reach below that.
    const double textHeight = screen.height() / 3 - kTextTopicStatusBar - kTextTopicBarHeight - 10;
    // The counter stands 90 points from the screen's left edge.
    textArea_ = ui::make<ClassSpacePostTextArea>(ui::Rect{10, kTextTopicTop, width - 20, textHeight + 41},
                                                 textHeight, 80, ClassSpaceThemes::shared().themeOf(strClassId_));
    view()->addSubview(textArea_);

    // counterBottom is measured inside the text area, so the area's own top is added to get a
    // position in the screen's view.
    const double separatorTop = kTextTopicTop + textArea_->counterBottom() + 10;
    auto separator = ui::make<ui::View>(ui::Rect{0, separatorTop, width, 0.5});
    separator->setBackgroundColor(ui::Color::hex("E6E6E6"));
    view()->addSubview(separator);
    noticeRow_ = ClassSpaceSyncRow::make(*view(), "同时发布到班级公告", separator->frame().maxY() + 10, 0.5,
                                         ui::Color::hex("E6E6E6"), [weak] {
                                             if (const auto composer = weak.lock()) {
                                                 composer->Checked();
                                             }
                                         });
    noticeRow_.applyNoticeRule(bSyNotice_);

    addClassSpaceKeyboardHideTap(*view());
}

void AddTextTopicViewController::Checked() {
    noticeRow_.toggle();
}

void AddTextTopicViewController::keyboardHide() {
    view()->endEditing(true);
}

void AddTextTopicViewController::SendTextTopic() {
    view()->endEditing(true);
    // Judged on what would be posted, so a text of blanks is not sent as an empty post.
    const std::string content = textArea_->postContent();
    if (content.empty()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("请输入要发表文字", view(), 1);
        return;
    }
    // The row is read at the moment of sending; toggling it afterwards does not alter the post
    // already handed over.
    publishClassSpacePost(selfAs(this), {.classId = strClassId_,
                                         .type = "1",
                                         .content = content,
                                         .photoSync = "-1",
                                         .noticeSync = classSpaceSyncFlag(noticeRow_.isOn())});
}

}  // namespace lumesca
