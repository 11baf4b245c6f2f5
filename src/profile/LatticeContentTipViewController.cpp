/*
 * Fills a read-only text view with the notice for the user's role and closes when the user
 * confirms it. viewDidLoad gets the text from noticeText, spaces its lines and lays a title label
 * over the blank lines at its top. confirmBtnClicked cancels the tip for later, then runs the
 * events request and pops the page.
 */
#include "profile/LatticeContentTipViewController.h"

#include "campaigns/MainEventManager.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "profile/LatticePageFrame.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(LatticeContentTipViewController)

std::string LatticeContentTipViewController::noticeText(bool forTeacher) {
    const char* name = forTeacher ? "LatticeNoticeTeacher" : "LatticeNoticeParent";
    const auto path = os::Bundle::main().resourcePath(name, "txt");
    auto text = path ? os::readFile(*path) : std::nullopt;
    // A file that is not in the bundle and one that cannot be read end the same way, logged and
    // turned into an empty string, so the page still opens with its title and button.
    if (!text) {
        LOG_ERROR("the resource {}.txt is missing", name);
    }
    return text.value_or("");
}

void LatticeContentTipViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    LatticePageFrame::dressPage(*this, *navigationBG);
    textView_ = ui::make<ui::TextView>();
    LatticePageFrame::placeContent(*textView_);
    textView_->setEditable(false);
    textView_->setBackgroundColor(ui::Color::white());
    textView_->setFont(ui::Font::boldSystem(16));
    // Two empty lines leave room for the title laid over the text's top.
    ui::AttributedString notice("\n\n" + noticeText(LoginUserUtil::isTeacher()));
    ui::ParagraphStyle spaced;
    spaced.lineSpacing = kNoticeLineSpacing;
    // The range starts at 0, so the two leading empty lines are spaced too and add to the room for
    // the title.
    notice.addParagraphStyle({0, notice.length()}, spaced);
    textView_->setAttributedText(std::move(notice));
    view()->addSubview(textView_);

    // The width is read from the text view's frame, so placeContent must have run first. The label
    // sits in the text view's own coordinates, from 10 to 34 points below its top.
    auto title = ui::make<ui::Label>(ui::Rect{0, 10, textView_->frame().width(), 24});
    title->setText(kNoticeTitle);
    title->setFont(ui::Font::boldSystem(18));
    title->setTextColor(ui::Color::black());
    title->setTextAlignment(ui::TextAlignment::Center);
    textView_->addSubview(title);

    LatticePageFrame::addStripButton(*this, "我知道了", ui::Screen::main().width() / 2)
        ->addTarget(selfAs(this), &LatticeContentTipViewController::confirmBtnClicked, ui::ControlEvent::TouchUpInside);
}

void LatticeContentTipViewController::confirmBtnClicked(ui::Control& /*sender*/) {
    // Stands outside the navigation check, so the confirmation counts even when there is no
    // controller to pop the page from.
    LoginUserUtil::CancelLatticeTip();
    MainEventManager::requestEventList();
    if (auto navigation = navigationController()) {
        navigation->popViewController(false);
    }
}

}  // namespace lumesca
