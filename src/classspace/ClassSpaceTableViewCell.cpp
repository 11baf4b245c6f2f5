/*
 * Shows one discussion in a list row and passes its taps on. The views are made once in init, and
 * setValueData then fills and places them from the shared record and the heights given at
 * construction, so init has to run first. Taps on the picture, the text and the comment button go
 * to the delegate, which is held weakly. A praise goes through toggleDiscussPraise, which changes
 * the record on the server's yes, and the button is then drawn again from that record.
 */
#include "classspace/ClassSpaceTableViewCell.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "classspace/ClassDiscussionChanges.h"
#include "foundation/DataGetters.h"
#include "foundation/LocalTimeUtil.h"
#include "media/AudioButton.h"
#include "platform/net/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"
#include "widgets/TQRichTextURLRun.h"

namespace lumesca {
namespace {

const ui::Color& discussCellNameColor() {
    static const ui::Color color = ui::Color::rgb(53, 195, 169);
    return color;
}

std::shared_ptr<ui::Button> discussCellCountButton(ui::Rect frame, const char* normal, const char* selected) {
    auto button = ui::make<ui::Button>(frame);
    button->setImage(ui::Image::named(normal));
    button->setImage(ui::Image::named(selected), ui::ControlState::Selected);
    button->setTitleColor(ui::Color::lightGray());
    button->titleLabel()->setFont(ui::Font::system(12));
    return button;
}

}  // namespace

void showDiscussPraise(ui::Button& button, const ADTDiscussMsg& message) {
    button.setTitle("赞(" + std::to_string(message.m_PraiseCount) + ")");
    // The praised picture shows for exactly 1; any other value shows the normal one.
    button.setSelected(message.m_IsPraise == 1);
}

// Asks the server for the opposite of the state the record has at the press. The record is read at
// once without a check, so the message must not be null. Nothing changes on screen until the
// answer comes.
void toggleDiscussPraise(const std::shared_ptr<ADTDiscussMsg>& message,
                         std::function<void(std::optional<std::string> failure)> done) {
    // A record at 0 sends "0" and is to become praised; any other value sends "-1" and is to
    // become not praised. The choice is kept for the answer, so a change to the record in between
    // does not turn it round.
    const bool praise = message->m_IsPraise == 0;
    // The request does not keep the record alive. If every page holding it has gone before the
    // reply, neither success nor failure is reported.
    const std::weak_ptr<ADTDiscussMsg> weak = message;
    HttpConnctionManager::sharedInstance().PraiseCVDiscuss_Type_successBlock_failedBolck(
        std::to_string(message->m_MsgId), praise ? "0" : "-1",
        [weak, done, praise](const nlohmann::json& reply) {
            const auto praised = weak.lock();
            if (!praised) {
                return;
            }
            if (!isReplySuccess(reply)) {
                done(replyRefusalText(reply, "desc"));
                return;
            }
            // The server's yes holds the state this press asked for (the pages holding the record took it
            // already, as the change's owner announced it).
            ClassDiscussionChanges::takePraise(*praised, praise);
            // Runs after the record took the new state, because the callback draws the button from
            // the record.
            done(std::nullopt);
        },
        [done](const ApiOperationPtr&, const ApiError&) {
            // The record is left as it was, so the button goes on showing the old count.
            done(std::string(ClassSpaceTableViewCell::kPraiseFailedText));
        });
}

// Missing heights become an empty FloatCellHeight, so setValueData can read them without a check.
ClassSpaceTableViewCell::ClassSpaceTableViewCell(std::string reuseIdentifier,
                                                 std::shared_ptr<FloatCellHeight> heights)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      heights_(heights ? std::move(heights) : std::make_shared<FloatCellHeight>()) {}

// Frames with a zero y, zero height or no size are placeholders here; setValueData gives the final
// ones once the record's content is known.
void ClassSpaceTableViewCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Screen::main().width();
    headView_ = ui::make<RemoteImageView>(ui::Rect{10, 10, 40, 40});
    // Half of the 40-point side, which with the clipping below makes the avatar a circle.
    headView_->setCornerRadius(20);
    headView_->setClipsToBounds(true);
    headView_->setUserInteractionEnabled(true);
    labelUsr_ = ui::make<ui::Label>(ui::Rect{60, 10, 200, 18});
    labelUsr_->setFont(ui::Font::system(16));
    labelUsr_->setTextColor(discussCellNameColor());
    labelTime_ = ui::make<ui::Label>(ui::Rect{width - 190, 10, 180, 16});
    labelTime_->setTextAlignment(ui::TextAlignment::Right);
    labelTime_->setTextColor(ui::Color::lightGray());
    labelTime_->setFont(ui::Font::system(14));
    content_ = ui::make<labelInHomeworkCell>(ui::Rect{60, labelUsr_->frame().maxY() + 20, width - 90, 0});
    content_->setFont(ui::Font::system(14));
    content_->setTextColor(ui::Color::gray());
    content_->setLineSpacing(0);
    content_->setUserInteractionEnabled(true);
    content_->setLinksTakeTheirTouches(true);
    // The text view has two delegates: this one receives a touched run and ends in
    // richTextView_touchEndRun, while the one set in setValueData receives touches on the text and
    // ends in labelInHomeworkCellTouchedCallback.
    content_->setDelegage(std::weak_ptr<TQRichTextViewDelegate>(selfAs(this)));
    imagePic_ = ui::make<RemoteImageView>(ui::Rect{});
    imagePic_->setContentMode(ui::ContentMode::ScaleAspectFit);
    picButton_ = ui::make<ui::Button>(ui::Rect{});
    picButton_->addTarget(selfAs(this), &ClassSpaceTableViewCell::picBtnClicked, ui::ControlEvent::TouchUpInside);
    audioBtn_ = AudioButton::initWithFrame({60, 0, 60, 30});
    praiseBtn_ = discussCellCountButton({width - 170, 0, 80, 18}, "praise_normal", "praise_press");
    praiseBtn_->addTarget(selfAs(this), &ClassSpaceTableViewCell::praiseBtnClicked, ui::ControlEvent::TouchUpInside);
    commentBtn_ = discussCellCountButton({width - 90, 0, 80, 18}, "reply_normal", "reply_press");
    commentBtn_->addTarget(selfAs(this), &ClassSpaceTableViewCell::commentBtnClicked,
                           ui::ControlEvent::TouchUpInside);
    sep_ = ui::make<ui::View>(ui::Rect{0, 0, width, 0.5});
    sep_->setBackgroundColor(ui::Color::hex("E9E9E9").withAlpha(0.5));
    // picButton_ comes after imagePic_, whose frame it shares, so it lies in front and receives
    // the tap.
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             headView_, labelUsr_, labelTime_, content_, imagePic_, picButton_, audioBtn_, praiseBtn_, commentBtn_,
             sep_}) {
        contentView()->addSubview(part);
    }
}

// A null message leaves the row as it was.
void ClassSpaceTableViewCell::setValueData(std::shared_ptr<ADTDiscussMsg> message) {
    if (!message) {
        return;
    }
    message_ = std::move(message);
    const ADTDiscussMsg& shown = *message_;
    const double width = ui::Screen::main().width();
    // The heights are fixed when the cell is made, so a cell fits the record it was built for; the
    // list makes a new cell per row with that record's own heights.
    const double height = heights_->m_GHeight;
    auto frame = contentView()->frame();
    frame.size.height = height;
    contentView()->setFrame(frame);

    headView_->setPlaceholderImage(ui::Image::named("avatar_default@2x"));
    headView_->setImageURL(net::URL::withString(shown.getUserImageURL()));
    labelUsr_->setText(shown.m_UserName);
    labelTime_->setText(shown.m_Time.empty() ? std::string() : LocalTimeUtil::getFinalTime(shown.m_Time));
    content_->setFrame({60, labelUsr_->frame().maxY() + 20, width - 90, heights_->m_TextHeight});
    content_->setText(discussShownText(shown.m_Message));
    content_->setM_delegate(std::weak_ptr<labelInHomeworkCellDelegate>(selfAs(this)));

    // The optional parts stack below the text. On a 320-point screen with a text 34 high, the text
    // spans 48 to 82, the picture (200 x 120) 92 to 212, and the voice button 222 to 252. Without
    // a picture the voice button moves up to 92.
    double bottom = content_->frame().maxY();
    const bool hasPicture = !shown.m_ImgUrl.empty();
    imagePic_->setHidden(!hasPicture);
    picButton_->setHidden(!hasPicture);
    if (hasPicture) {
        const ui::Rect pictureFrame{60, bottom + 10, width - 120, (width - 120) * 0.6};
        imagePic_->setFrame(pictureFrame);
        picButton_->setFrame(pictureFrame);
        imagePic_->setImageForAllSDK_withDefaultImage(net::URL::withString(shown.m_ImgUrl),
                                                ui::Image::named("default_image"));
        bottom = pictureFrame.maxY();
    }
    audioBtn_->setHidden(shown.m_Video.empty());
    if (!shown.m_Video.empty()) {
        audioBtn_->setDirection_withFrame_WithUrl(true, {60, bottom + 10, 60, 30}, shown.m_Video);
    }
    // The buttons hang from the row's bottom, not from the parts above, with 7 points left under
    // them. The row height must therefore already include the picture and the voice button, or
    // they would overlap.
    praiseBtn_->setFrame({width - 170, height - 25, 80, 18});
    commentBtn_->setFrame({width - 90, height - 25, 80, 18});
    commentBtn_->setTitle("评论(" + std::to_string(shown.m_CommentCount) + ")");
    showPraise();
    sep_->setFrame({0, height, width, 0.5});
}

void ClassSpaceTableViewCell::showPraise() {
    showDiscussPraise(*praiseBtn_, *message_);
}

void ClassSpaceTableViewCell::praiseBtnClicked(ui::Control&) {
    if (!message_) {
        return;
    }
    // The row may be gone when the answer comes. The record still takes the praise then, and just
    // the redraw or the failure text is dropped.
    const std::weak_ptr<ClassSpaceTableViewCell> weak = selfAs(this);
    toggleDiscussPraise(message_, [weak](std::optional<std::string> failure) {
        const auto cell = weak.lock();
        if (!cell) {
            return;
        }
        if (!failure) {
            cell->showPraise();
        } else if (const auto delegate = cell->m_delegate.lock()) {
            delegate->OnPraiseFail(*failure);
        }
    });
}

void ClassSpaceTableViewCell::commentBtnClicked(ui::Control&) {
    if (const auto delegate = m_delegate.lock(); delegate && message_) {
        delegate->onGetCommentListClicked(message_);
    }
}

void ClassSpaceTableViewCell::picBtnClicked(ui::Control&) {
    if (const auto delegate = m_delegate.lock(); delegate && message_) {
        delegate->onSeeCurrentImageIdBigPic(message_->m_ImgUrl);
    }
}

// A touch on the text does not arrive as a row selection, so it is reported separately; the list
// opens the same detail for both.
void ClassSpaceTableViewCell::labelInHomeworkCellTouchedCallback() {
    if (const auto delegate = m_delegate.lock()) {
        delegate->MessageCenterTableviewCellSelectedCallback(*this);
    }
}

void ClassSpaceTableViewCell::richTextView_touchEndRun(TQRichTextView&, const std::shared_ptr<TQRichTextBaseRun>& run) {
    TQRichTextURLRun::openTouchedLink(run);
}

}  // namespace lumesca
