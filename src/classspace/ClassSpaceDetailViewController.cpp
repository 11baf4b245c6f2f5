/*
 * Shows one discussion and, in a table under it, its comments. initWithDiscussMsg_withHeight has
 * to run before viewDidLoad, which follows two announcements, builds the views from the record
 * with setValueData and then asks for the comments. A reply passes from askComments to
 * ParseGetDiscussCommentList, which stores it in data_; the table methods read their rows from
 * there. Callbacks hold the page weakly, so an answer that comes after the page is gone does
 * nothing.
 */
#include "classspace/ClassSpaceDetailViewController.h"

#include <algorithm>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "classspace/ClassCommentListViewController.h"
#include "classspace/ClassDiscussionChanges.h"
#include "classspace/ClassSpaceCommentListCell.h"
#include "classspace/ClassSpaceTableViewCell.h"
#include "classspace/ClassSpaceViewController.h"
#include "foundation/DataGetters.h"
#include "media/AudioButton.h"
#include "platform/net/URL.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"
#include "widgets/TQRichTextURLRun.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

constexpr double kDiscussDetailTop = 74;
// Close enough to zero that the section header takes no visible room.
constexpr double kDiscussDetailHeaderHeight = 0.01;

const ui::Color& discussDetailNameColor() {
    static const ui::Color color = ui::Color::rgb(53, 195, 169);
    return color;
}

// `pressedState` chooses when the second picture shows: the praise button uses Selected, which
// lasts as long as the praise, and the comment button Highlighted, which lasts only while it is
// pressed.
std::shared_ptr<ui::Button> discussDetailCountButton(ui::Rect frame, const char* normal, const char* pressed,
                                                     ui::ControlState pressedState) {
    auto button = ui::make<ui::Button>(frame);
    button->setImage(ui::Image::named(normal));
    button->setImage(ui::Image::named(pressed), pressedState);
    button->setTitleColor(ui::Color::lightGray());
    button->titleLabel()->setFont(ui::Font::system(12));
    return button;
}

}  // namespace

void ClassSpaceDetailViewController::initWithDiscussMsg_withHeight(std::shared_ptr<ADTDiscussMsg> message,
                                                                  std::shared_ptr<FloatCellHeight> heights) {
    // Null arguments become empty records, so the rest of the page can dereference message_ and
    // heights_ without checks.
    message_ = message ? std::move(message) : std::make_shared<ADTDiscussMsg>();
    heights_ = heights ? std::move(heights) : std::make_shared<FloatCellHeight>();
}

void ClassSpaceDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // A comment the server took on a discussion of the class, whichever page sent it and whether this page
    // showed, was covered, or was opened while it was out: the comments are asked again.
    const std::weak_ptr<ClassSpaceDetailViewController> weak = selfAs(this);
    followOwner(
        ClassDiscussionChanges::kDiscussionsChanged,
        [weak](const nlohmann::json& changed) {
            const auto detail = weak.lock();
            // An announcement without a "classId" reads as the empty string, so it cannot match a
            // discussion that has a class id.
            return detail && changed.value("classId", std::string()) == detail->message_->m_ClassId;
        },
        [weak](const nlohmann::json&) {
            if (const auto detail = weak.lock()) {
                // Nobody on this page asked for this reload, so a transport failure stays silent.
                detail->askComments(false);
            }
        });
    // A praise the server took of this discussion, whichever page sent it: the record holds it (the list
    // may have taken it onto the record they share first), and the button shows it once built.
    followOwner(
        ClassDiscussionChanges::kDiscussionPraised,
        [weak](const nlohmann::json& praised) {
            const auto detail = weak.lock();
            // The announcement carries the id as text and the record as a number, hence the
            // conversion before comparing.
            return detail &&
                   praised.value("discussionId", std::string()) == std::to_string(detail->message_->m_MsgId);
        },
        [weak](const nlohmann::json& praised) {
            const auto detail = weak.lock();
            if (!detail) {
                return;
            }
            ClassDiscussionChanges::takePraise(*detail->message_, praised.value("praised", false));
            // The page starts following before setValueData has made the button, so it may still
            // be null here; the record is updated either way, and setValueData reads it later.
            if (detail->btnPraise_) {
                showDiscussPraise(*detail->btnPraise_, *detail->message_);
            }
        },
        ChangeFollower::Replay::EachChange);
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
    const double width = ui::Screen::main().width();
    // The button comes from the base class; its title and background are cleared so that only the
    // add picture shows.
    m_rightBtn->setFrame({width - 40, 31, 21, 21});
    m_rightBtn->setTitle(std::nullopt);
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setImage(ui::Image::named("add_btn.png"));
    // With no title left on the button, this label is what a screen reader has to announce.
    m_rightBtn->setAccessibilityLabel("发表");
    m_rightBtn->setHidden(false);
    m_rightBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto detail = weak.lock()) {
            detail->AddDiscussBtnClicked();
        }
    });
    // The views come before the request, because the reply resizes and reloads tableList_, which
    // is null until setValueData has run.
    setValueData();
    GetDiscussCommentListClicked();
}

// Lays the page out from top to bottom, each frame starting from the end of the one before. With a
// text height of 40 and a picture height of 100, the text spans y 97 to 137, the picture 147 to
// 247, the voice button 257 to 287, the separator starts at 347 and the table at 352.5. Call it
// once per page: a second call would put a new set of views over the first.
void ClassSpaceDetailViewController::setValueData() {
    const double width = ui::Screen::main().width();
    const double top = kDiscussDetailTop;
    headView_ = ui::make<RemoteImageView>(ui::Rect{10, top, 40, 40});
    headView_->setPlaceholderImage(ui::Image::named("avatar_default@2x.png"));
    headView_->setImageURL(net::URL::withString(message_->getUserImageURL()));
    labelUsr_ = ui::make<ui::Label>(ui::Rect{60, top, 200, 18});
    labelUsr_->setFont(ui::Font::system(15));
    labelUsr_->setTextColor(discussDetailNameColor());
    labelUsr_->setText(message_->m_UserName);
    labelTime_ = ui::make<ui::Label>(ui::Rect{width - 190, top, 180, 16});
    labelTime_->setTextAlignment(ui::TextAlignment::Right);
    labelTime_->setTextColor(ui::Color::lightGray());
    labelTime_->setFont(ui::Font::system(14));
    labelTime_->setText(discussShortTime(message_->m_Time));
    // The text and picture heights are taken from heights_ and not measured here, so they must
    // belong to this message.
    content_ = ui::make<labelInHomeworkCell>(
        ui::Rect{60, labelUsr_->frame().maxY() + 5, width - 90, heights_->m_TextHeight});
    content_->setFont(ui::Font::system(14));
    content_->setTextColor(ui::Color::gray());
    content_->setLineSpacing(0);
    content_->setDelegage(std::weak_ptr<TQRichTextViewDelegate>(selfAs(this)));
    if (!message_->m_Message.empty()) {
        content_->setText(discussShownText(message_->m_Message));
    }
    const ui::Rect pictureFrame{60, content_->frame().maxY() + 10, width - 120, heights_->m_PicHeight};
    imagePic_ = ui::make<RemoteImageView>(pictureFrame);
    imagePic_->setContentMode(ui::ContentMode::ScaleAspectFit);
    // A button with the picture's own frame takes the tap. It is added after the picture below, so
    // it lies on top of it.
    picButton_ = ui::make<ui::Button>(pictureFrame);
    const std::weak_ptr<ClassSpaceDetailViewController> weak = selfAs(this);
    picButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        // The button is there even when the discussion has no picture; the address is checked at
        // the tap, and an empty one opens nothing.
        if (const auto detail = weak.lock(); detail && !detail->message_->m_ImgUrl.empty()) {
            detail->pictures_->present(*detail, detail->message_->m_ImgUrl);
        }
    });
    if (!message_->m_ImgUrl.empty()) {
        imagePic_->setImageURL(net::URL::withString(message_->m_ImgUrl));
    }
    // The views below are placed from this frame whether or not there is a voice message, so a
    // hidden button still leaves its 30 points empty.
    const ui::Rect voiceFrame{60, pictureFrame.maxY() + 10, 60, 30};
    audioBtn_ = AudioButton::initWithFrame(voiceFrame);
    audioBtn_->setHidden(message_->m_Video.empty());
    if (!message_->m_Video.empty()) {
        audioBtn_->setDirection_withFrame_WithUrl(true, voiceFrame, message_->m_Video);
    }
    sep_ = ui::make<ui::View>(ui::Rect{0, voiceFrame.maxY() + 60, width, 0.5});
    sep_->setBackgroundColor(ui::Color::rgb(238, 238, 238, 0.5));
    btnCom_ = ui::make<ui::Button>(ui::Rect{10, sep_->frame().maxY() - 28, 60, 18});
    btnCom_->setTitle(std::string("评论的人"));
    btnCom_->titleLabel()->setFont(ui::Font::system(14));
    btnCom_->setTitleColor(ui::Color::lightGray());
    btnCom_->setTitleColor(discussDetailNameColor(), ui::ControlState::Selected);
    btnCom_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto detail = weak.lock()) {
            detail->GetDiscussCommentListClicked();
        }
    });
    // The two count buttons are placed from the right edge of the view: at a width of 320, praise
    // spans x 150 to 230 and comments 230 to 310, so they meet without overlapping.
    const double viewWidth = view()->frame().width();
    btnPraise_ = discussDetailCountButton({viewWidth - 170, voiceFrame.maxY() + 10, 80, 18}, "praise_normal",
                                          "praise_press", ui::ControlState::Selected);
    showDiscussPraise(*btnPraise_, *message_);
    // Any nonzero m_IsPraise counts as praised and brings up the "praise_press" picture set for
    // the Selected state.
    btnPraise_->setSelected(message_->m_IsPraise != 0);
    btnPraise_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto detail = weak.lock()) {
            detail->AddDiscussForwardClicked();
        }
    });
    btnComment_ = discussDetailCountButton({viewWidth - 90, voiceFrame.maxY() + 10, 80, 18}, "reply_normal",
                                           "reply_press", ui::ControlState::Highlighted);
    btnComment_->setTitle("评论(" + std::to_string(message_->m_CommentCount) + ")");
    btnComment_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto detail = weak.lock()) {
            detail->AddDiscussCommentClicked();
        }
    });
    const double tableTop = sep_->frame().maxY() + 5;
    // Until the first reply the table fills the rest of the view; ParseGetDiscussCommentList then
    // fits its height to the rows.
    tableList_ = ui::make<ui::TableView>(ui::Rect{0, tableTop, width, view()->frame().height() - tableTop},
                                         ui::TableViewStyle::Plain);
    // The page owns the table, so the table gets weak pointers back to avoid a cycle.
    tableList_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    tableList_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             headView_, labelUsr_, labelTime_, content_, imagePic_, picButton_, audioBtn_, sep_, btnCom_, btnPraise_,
             btnComment_, tableList_}) {
        view()->addSubview(part);
    }
}

void ClassSpaceDetailViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

void ClassSpaceDetailViewController::GetDiscussCommentListClicked() {
    askComments(true);
}

// Used both for reloads the person asks for and for those an announcement sets off; they differ
// only in whether a transport failure is told.
void ClassSpaceDetailViewController::askComments(bool tipOnFailure) {
    showWaitingView();
    // Taken before the request goes out and copied into its success callback, so that a later call
    // makes this one outdated and its reply cannot overwrite newer comments.
    const auto ticket = commentRequests_.ask();
    const std::weak_ptr<ClassSpaceDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().GetCVDiscussCommentList_msgId_successBlock_failedBolck(
        std::to_string(message_->m_MsgId), std::nullopt,
        [weak, ticket](const nlohmann::json& reply) {
            if (const auto detail = weak.lock()) {
                // A reload asked before it (the first one, still on its way after a comment) is older.
                if (isReplySuccess(reply) && ticket.isLatest()) {
                    detail->ParseGetDiscussCommentList(reply);
                }
                // Outside the check on purpose: an outdated or unsuccessful reply changes no rows,
                // but the waiting view still has to go.
                detail->removeWaitingView();
            }
        },
        [weak, tipOnFailure](const ApiOperationPtr&, const ApiError&) {
            if (const auto detail = weak.lock()) {
                detail->removeWaitingView();
                if (tipOnFailure) {
                    detail->showTip("请求失败");
                }
            }
        });
}

void ClassSpaceDetailViewController::ParseGetDiscussCommentList(const nlohmann::json& reply) {
    // A reply without "msglist" becomes an empty array, which empties the table and keeps data_ an
    // array for numberOfRows.
    data_ = dtoArrayForKey(reply, "msglist").value_or(nlohmann::json::array());
    auto frame = tableList_->frame();
    const double room = view()->frame().height() - frame.minY();
    // The table is as tall as its rows but never goes past the bottom of the view. With 215.5
    // points of room, two rows take 160, while three would need 240 and are cut to 215.5, leaving
    // the rest to scrolling. If the text and picture push the table's top below the view, room is
    // negative and the height becomes 0.
    frame.size.height = std::max(0.0, std::min(ClassSpaceCommentListCell::kRowHeight * data_.size(), room));
    tableList_->setFrame(frame);
    // Comes after data_ is replaced, since the reload asks numberOfRows and cellForRow for the new
    // contents.
    tableList_->reloadData();
}

void ClassSpaceDetailViewController::ParseGetDiscussForwardList(const nlohmann::json& reply) {
    // Forwards come in the comments' form and take the comments' place.
    ParseGetDiscussCommentList(reply);
}

void ClassSpaceDetailViewController::AddDiscussForwardClicked() {
    const std::weak_ptr<ClassSpaceDetailViewController> weak = selfAs(this);
    // An empty `failure` means success; the button is then drawn from the record, so it shows what
    // the record holds and not what the tap assumed.
    toggleDiscussPraise(message_, [weak](std::optional<std::string> failure) {
        const auto detail = weak.lock();
        if (!detail) {
            return;
        }
        if (failure) {
            // The general failure text of the list's cell is replaced by this page's own wording;
            // any other text is shown as it came.
            detail->showTip(*failure == ClassSpaceTableViewCell::kPraiseFailedText ? "请求失败" : *failure);
            return;
        }
        showDiscussPraise(*detail->btnPraise_, *detail->message_);
    });
}

void ClassSpaceDetailViewController::AddDiscussCommentClicked() {
    // Without a navigation controller there is nowhere to push the comment list, and the tap does
    // nothing.
    if (const auto navigation = navigationController()) {
        auto comments = ui::make<ClassCommentListViewController>();
        // The comment list works on the same record, not on a copy, so both pages see each other's
        // changes to it.
        comments->initWithDiscussMsg(message_);
        comments->m_delegate = std::weak_ptr<BaseViewControllerDelegate>(selfAs(this));
        navigation->pushViewController(comments, true);
    }
}

void ClassSpaceDetailViewController::AddDiscussBtnClicked() {
    // Only the class id is handed on: what is composed there is a new discussion of the class, not
    // an answer to this one.
    pushNewDiscussComposer(*this, message_->m_ClassId, std::weak_ptr<BaseViewControllerDelegate>(selfAs(this)));
}

void ClassSpaceDetailViewController::refreshPreView() {
    // What a screen above sent reaches this page through the discussions' announcement.
    if (const auto opener = m_delegate.lock()) {
        opener->refreshPreView();
    }
}

void ClassSpaceDetailViewController::richTextView_touchEndRun(TQRichTextView&,
                                                              const std::shared_ptr<TQRichTextBaseRun>& run) {
    TQRichTextURLRun::openTouchedLink(run);
}

int ClassSpaceDetailViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(data_.size());
}

std::shared_ptr<ui::TableViewCell> ClassSpaceDetailViewController::cellForRow(ui::TableView& table,
                                                                              const ui::IndexPath& indexPath) {
    // Row n is element n of data_. at() throws for a row outside the array, so data_ must not
    // shrink without a table reload.
    return ClassSpaceCommentListCell::dequeueFilled(table, data_.at(static_cast<std::size_t>(indexPath.row)));
}

std::optional<double> ClassSpaceDetailViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    // The same constant sizes the table in ParseGetDiscussCommentList; if the two differed, the
    // table's height would no longer match its rows.
    return ClassSpaceCommentListCell::kRowHeight;
}

std::optional<double> ClassSpaceDetailViewController::heightForHeader(ui::TableView&, int) {
    return kDiscussDetailHeaderHeight;
}

}  // namespace lumesca
