/*
 * Collects a title, a text and photos in one form and publishes them as a post to the topic given
 * at creation. A change to the content goes through textViewDidChange, which recounts the text,
 * redraws the counter and hands the text to the shared emoji state that sendPost may read back.
 * postClicked checks the fields, then either goes straight to sendPost or uploads the photos first
 * and gets there through uploadsFinished. The shared state also serves other editors, so it is
 * cleared on opening, on leaving and after a successful post. Callbacks hold the composer weakly
 * and do nothing once it is gone.
 */
#include "circles/PostViewController.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "circles/CircleEmojiInput.h"
#include "circles/CirclePhotoUploads.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/StringCleaning.h"
#include "foundation/Utf16.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/EmojiPositionKeeper.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

// The form's top edge. buildForm and both keyboard handlers subtract it from the screen height, so
// they must keep using the same value.
constexpr double kPostFormTop = 69;
// Height of the window through which the content is seen. The field inside may grow past it, and
// the surrounding scroll view then scrolls.
constexpr double kPostContentFieldHeight = 100;
// Between the title field's rounded border and what is typed in it.
constexpr double kPostTitleMargin = 5;

// The title's placeholder keeps its dark grey each time it is put back, like the content's placeholder label.
ui::AttributedString postTitlePlaceholder() {
    return ui::AttributedString(PostViewController::kTitlePlaceholder,
                                {.foregroundColor = ui::Color::darkGray()});
}

}  // namespace

std::shared_ptr<PostViewController> PostViewController::initWithTopicId(const std::string& topicId) {
    auto composer = ui::make<PostViewController>();
    composer->strTopicId_ = topicId;
    composer->uploads_ = CirclePhotoUploads::create();
    // What another editor left unsent must neither count here nor go out with the post.
    InputContentInChatViewManger::sharedInstance().clearInputConten();
    // The observers get a weak pointer so that a registered notification does not keep the
    // composer alive after it is left.
    const std::weak_ptr<PostViewController> weak = composer;
    composer->observeNotification(ui::kKeyboardDidShowNotification, [weak](const os::Notification& note) {
        if (const auto screen = weak.lock()) {
            screen->keyboardShown(note);
        }
    });
    composer->observeNotification(ui::kKeyboardWillHideNotification, [weak](const os::Notification&) {
        if (const auto screen = weak.lock()) {
            screen->keyboardHidden();
        }
    });
    return composer;
}

PostViewController::~PostViewController() = default;

void PostViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
    const double width = ui::Screen::main().width();
    m_rightBtn->setTitle("发表");
    m_rightBtn->titleLabel()->setFont(ui::Font::system(17));
    // The button comes from the base screen; both of its images are dropped so that only the text
    // title is left.
    m_rightBtn->setImage(nullptr);
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setFrame({width - 70, 27, 70, 30});
    m_rightBtn->setHidden(false);
    const std::weak_ptr<PostViewController> weak = selfAs(this);
    m_rightBtn->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto screen = weak.lock()) {
            screen->postClicked();
        }
    });
    buildForm();
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The tap that closes the keyboard must not swallow the touch, or the buttons and fields under
    // it would miss theirs.
    tap->setCancelsTouchesInView(false);
    tap->addTarget(this, [weak](ui::GestureRecognizer&) {
        if (const auto screen = weak.lock()) {
            screen->keyboardHide();
        }
    });
    view()->addGestureRecognizer(tap);
}

// Lays the form out from top to bottom, each frame derived from the one before, so the order of
// creation matters. The title spans 0 to 35, the content box starts at 45 and is 120 high, the
// buttons start at 175 and end at 211, and the scrollable height comes to 221.
// reloadData_viewHeight later shifts these same views when the photo grid changes height.
void PostViewController::buildForm() {
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    const std::weak_ptr<PostViewController> weak = selfAs(this);
    scrBK_ = ui::make<ui::ScrollView>(ui::Rect{0, kPostFormTop, width, screen.height() - kPostFormTop});
    scrBK_->setScrollEnabled(true);
    view()->addSubview(scrBK_);

    titleField_ = ui::make<ui::TextField>(ui::Rect{10, 0, width - 20, 35});
    titleField_->setAttributedPlaceholder(postTitlePlaceholder());
    titleField_->setTextColor(ui::Color::black());
    titleField_->setBackgroundColor(ui::Color::white());
    titleField_->setFont(ui::Font::system(13));
    titleField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    titleField_->setCornerRadius(5);
    titleField_->setBorderWidth(0.5);
    titleField_->setBorderColor(ui::Color::lightGray());
    // The rounded border is the field's own edge: what is typed starts a little inside it.
    titleField_->setLeftView(ui::make<ui::View>(ui::Rect{0, 0, kPostTitleMargin, 35}));
    // The composer owns the field, so the field gets only a weak pointer back; two strong ones
    // would keep both alive.
    titleField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(selfAs(this)));
    scrBK_->addSubview(titleField_);

    // The 120 is the sum of what the box holds at the start: 100 for the text, a gap of 10 and the
    // still empty grid's 10.
    descView_ = ui::make<ui::View>(ui::Rect{10, titleField_->frame().maxY() + 10, width - 20, 120});
    descView_->setBackgroundColor(ui::Color::white());
    descView_->setCornerRadius(5);
    descView_->setBorderWidth(0.5);
    descView_->setBorderColor(ui::Color::lightGray());
    scrBK_->addSubview(descView_);
    descScrollView_ = ui::make<ui::ScrollView>(ui::Rect{0, 0, descView_->frame().width(), kPostContentFieldHeight});
    descView_->addSubview(descScrollView_);
    descField_ = ui::make<sdk::RichTextView>(ui::Rect{0, 0, descView_->frame().width(), kPostContentFieldHeight});
    descField_->setAccessibilityLabel("帖子内容");
    descField_->setBackgroundColor(ui::Color::clear());
    descField_->setFont(ui::Font::system(13));
    descField_->setTextColor(ui::Color::black());
    descField_->setLineSpacing(1);
    descField_->setEditable(true);
    descField_->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs(this)));
    descScrollView_->addSubview(descField_);
    // A child of the text field, so it sits where typing starts and moves along with the field.
    // The begin and end editing callbacks switch it on and off.
    placeholderLabel_ = ui::make<ui::Label>(ui::Rect{5, 0, descField_->frame().width(), 30});
    placeholderLabel_->setText(kContentPlaceholder);
    placeholderLabel_->setFont(ui::Font::system(13));
    placeholderLabel_->setTextColor(ui::Color::darkGray());
    descField_->addSubview(placeholderLabel_);

    imageCollection_ = ui::make<ImageCollectionView>(
        ui::Rect{0, descField_->frame().maxY() + 10, descView_->frame().width(), imageCollectionHeight_},
        std::static_pointer_cast<ui::ViewController>(selfAs(this)));
    imageCollection_->setDelegate(std::static_pointer_cast<ImageCollectionViewDelegate>(selfAs(this)));
    descView_->addSubview(imageCollection_);

    btnFace_ = ui::make<ui::Button>(ui::Rect{10, descView_->frame().maxY() + 10, 36, 36});
    btnFace_->setImage(ui::Image::named("biaoqing2@2x"));
    btnFace_->setAccessibilityLabel("表情");
    btnFace_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto composer = weak.lock()) {
            composer->ShowEmoji();
        }
    });
    scrBK_->addSubview(btnFace_);
    btnPic_ = ui::make<ui::Button>(ui::Rect{btnFace_->frame().maxX() + 10, btnFace_->frame().y(), 36, 36});
    btnPic_->setImage(ui::Image::named("insertPic2@2x"));
    btnPic_->setAccessibilityLabel("图片");
    btnPic_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto composer = weak.lock()) {
            composer->addPic();
        }
    });
    scrBK_->addSubview(btnPic_);
    // Starts 10 below the buttons' top edge (185 against 175), the same offset
    // reloadData_viewHeight restores after moving them.
    lengthLimitLabel_ = ui::make<ui::Label>(ui::Rect{width - 110, descView_->frame().maxY() + 20, 100, 16});
    lengthLimitLabel_->setTextAlignment(ui::TextAlignment::Right);
    lengthLimitLabel_->setFont(ui::Font::system(13));
    lengthLimitLabel_->setTextColor(ui::Color::darkGray());
    lengthLimitLabel_->setText(fmt::format("{}/{}", 0, kContentLimit));
    scrBK_->addSubview(lengthLimitLabel_);
    scrBK_->setContentSize({width, btnPic_->frame().maxY() + 10});
}

void PostViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    remainedLen_ = 0;
}

void PostViewController::willMoveToParentViewController(ui::ViewController* parent) {
    BaseViewController::willMoveToParentViewController(parent);
    if (parent == nullptr) {
        // Left, posted or not: the next editor starts from nothing.
        InputContentInChatViewManger::sharedInstance().clearInputConten();
    }
}

void PostViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

void PostViewController::keyboardShown(const os::Notification& notification) {
    // A notification without a frame falls back to an empty object and so to a keyboard height of
    // 0, which leaves the form at its full height.
    const auto& end = notification.userInfo.value(ui::kKeyboardFrameEndKey, nlohmann::json::object());
    auto frame = scrBK_->frame();
    // Worked out from the screen and not from the current frame, so repeated notifications do not
    // shrink the form further. A 667 point screen with a 216 point keyboard leaves 667 - 69 - 216
    // = 382.
    frame.size.height = ui::Screen::main().height() - kPostFormTop - end.value("height", 0.0);
    scrBK_->setFrame(frame);
}

void PostViewController::keyboardHidden() {
    auto frame = scrBK_->frame();
    frame.size.height = ui::Screen::main().height() - kPostFormTop;
    scrBK_->setFrame(frame);
}

void PostViewController::keyboardHide() {
    descField_->resignFirstResponder();
}

// ---- Photo grid ----

void PostViewController::reloadData_viewHeight(const std::vector<ui::ImagePtr>& images, double height) {
    // Takes over the grid's current photos, whose number addPic checks against the limit.
    imageArr_ = images;
    // The change must be taken before the stored height is overwritten. A grid going from 10 to
    // 110 gives 100: the box grows from 120 to 220 and the emoji button moves from 175 to 275. A
    // second call with the same height gives 0 and moves nothing, and a smaller height pulls
    // everything back up.
    const double delta = height - imageCollectionHeight_;
    imageCollectionHeight_ = height;
    auto gridFrame = imageCollection_->frame();
    gridFrame.size.height = height;
    imageCollection_->setFrame(gridFrame);
    auto descFrame = descView_->frame();
    descFrame.size.height += delta;
    descView_->setFrame(descFrame);
    auto faceFrame = btnFace_->frame();
    faceFrame.origin.y += delta;
    btnFace_->setFrame(faceFrame);
    auto picFrame = btnPic_->frame();
    // The photo button and the counter are placed from the emoji button instead of being shifted
    // themselves, so the three cannot drift apart.
    picFrame.origin.y = faceFrame.y();
    btnPic_->setFrame(picFrame);
    auto counterFrame = lengthLimitLabel_->frame();
    counterFrame.origin.y = faceFrame.y() + 10;
    lengthLimitLabel_->setFrame(counterFrame);
    scrBK_->setContentSize({ui::Screen::main().width(), faceFrame.maxY()});
}

// ---- Title ----

void PostViewController::textFieldDidBeginEditing(ui::TextField& field) {
    field.setPlaceholder("");
}

void PostViewController::textFieldDidEndEditing(ui::TextField& field) {
    field.setAttributedPlaceholder(postTitlePlaceholder());
    // Caps whatever the field holds once editing ends, whichever way it got there;
    // shouldChangeCharacters sees only the edits it is asked about.
    if (static_cast<std::int64_t>(Utf16::length(field.text())) > kTitleLimit) {
        field.setText(Utf16::prefix(field.text(), kTitleLimit));
    }
}

// Builds the title as it would be after the edit and lets the edit through only if that has at
// most 20 units. For a title of 18 units and a paste of 5 at its end, the result is 23, so the
// field is set to the first 20 and the edit itself is refused.
bool PostViewController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                const std::string& replacement) {
    // The range counts UTF-16 units while the string holds UTF-8 bytes, so the cut is made on the
    // converted text. A Chinese character is usually one unit but three bytes, and cutting by
    // bytes would split it.
    const std::u16string units = Utf16::fromUtf8(field.text());
    // Both ends are clamped to the text, since substr throws when its start lies past the end.
    const std::size_t start = std::min(range.location, units.size());
    const std::size_t end = std::min(start + range.length, units.size());
    const std::string result =
        Utf16::toUtf8(units.substr(0, start)) + replacement + Utf16::toUtf8(units.substr(end));
    if (static_cast<std::int64_t>(Utf16::length(result)) > kTitleLimit) {
        // A long paste keeps what fits, cut on whole characters.
        field.setText(Utf16::prefix(result, kTitleLimit));
        // The field already has its new text; answering true would have the replacement inserted a
        // second time. When the insertion was in the middle, it is the old tail that drops off.
        return false;
    }
    return true;
}

// ---- Content ----

bool PostViewController::shouldChangeText(ui::TextView&, ui::TextRange range, const std::string& replacement) {
    // The view argument is left unnamed because descField_ is the one text view this composer sets
    // itself as delegate of.
    return CircleEmojiInput::admitEdit(*descField_, range, replacement, kContentLimit, CircleEmojiInput::Bound::Below);
}

bool PostViewController::richTextViewShouldPaste(sdk::RichTextView&, const std::string& text) {
    if (text.empty()) {
        return false;
    }
    // A paste that is too long is turned down whole and explained, unlike in the title, where the
    // part that fits is kept.
    if (!CircleEmojiInput::admitPaste(text, kContentLimit)) {
        showTip(CircleEmojiInput::kPasteTooLong, 4);
        return false;
    }
    return true;
}

void PostViewController::updateCounter(std::int64_t units) {
    const std::string count = std::to_string(units);
    ui::AttributedString counter;
    ui::TextAttributes digits;
    // Only the used count can turn red, not the limit after it. It does so on reaching the limit:
    // 499 keeps the normal look, 500 is red although sendPost still accepts it.
    if (units >= kContentLimit) {
        digits.foregroundColor = ui::Color::red();
    }
    counter.append(count, digits);
    counter.append(fmt::format("/{}", kContentLimit));
    lengthLimitLabel_->setAttributedText(counter);
}

// Brings everything that depends on the content up to date: the count, the counter, the shared
// emoji state and the field's height.
void PostViewController::textViewDidChange(ui::TextView& view) {
    // Despite its name the member holds the units already used, not those left; sendPost compares
    // it with the limit.
    remainedLen_ = CircleEmojiInput::textUnits(*descField_);
    updateCounter(remainedLen_);
    // sendPost may take its text from this shared object, so it has to follow each change reported
    // here.
    InputContentInChatViewManger::sharedInstance().setCurrentWordContent_maxLength(view.text(), kContentLimit);
    // The field grows with its text, and the minimum of 20 keeps an empty one from collapsing.
    const double height = std::max(descField_->fittingHeight(), 20.0);
    auto frame = descField_->frame();
    frame.size.height = height;
    descField_->setFrame(frame);
    descScrollView_->setContentSize({descScrollView_->frame().width(), height});
    if (height > kPostContentFieldHeight) {
        // Scrolls to the end so that the last line stays visible: a text 140 high in the window of
        // 100 gives an offset of 40. Up to 100 everything fits and the offset is left alone.
        descScrollView_->setContentOffset({0, height - descScrollView_->frame().height()});
    }
}

void PostViewController::textViewDidBeginEditing(ui::TextView&) {
    placeholderLabel_->setHidden(true);
}

void PostViewController::textViewDidEndEditing(ui::TextView& view) {
    // The hint returns only if nothing was entered; otherwise it would lie over the text.
    placeholderLabel_->setHidden(!view.text().empty());
}

void PostViewController::selectedOriEmoji_WithTransferStr_withIndex_isJsFace(const std::string& imageName,
                                                                             const std::string& code,
                                                                             std::int32_t index, bool isJsFace) {
    // A picked emoji comes under the same limit of 500 that is passed on for typing and pasting.
    EmojiPositionKeeper::insertEmoji(*descField_, imageName, code, index, isJsFace, kContentLimit);
}

// ---- Buttons ----

void PostViewController::ShowEmoji() {
    // The button's selected state serves as the panel's on/off flag; addPic resets it as well.
    btnFace_->setSelected(!btnFace_->isSelected());
    if (!btnFace_->isSelected()) {
        return;
    }
    selectEmojiView_ = ui::make<SelectEmojiSection>(ui::Rect{0, 0, ui::Screen::main().width(), 216});
    selectEmojiView_->setM_delegate(std::weak_ptr<SelectEmojiSectionDelegate>(selfAs(this)));
    // The panel has to be in place before the field takes the focus, since the focus is what
    // brings up the field's input view.
    descField_->setInputView(selectEmojiView_);
    descField_->becomeFirstResponder();
}

void PostViewController::addPic() {
    descField_->resignFirstResponder();
    // Without this reset the next tap on the emoji button would merely unselect it and open no
    // panel.
    btnFace_->setSelected(false);
    // With 5 photos the grid may add more; with 6 only the tip appears. The 6 in the tip is plain
    // text and does not follow kPhotoLimit.
    if (static_cast<int>(imageArr_.size()) < kPhotoLimit) {
        imageCollection_->addImages();
    } else {
        showTip("最多只能添加6张照片", 1);
    }
}

// ---- Sending ----

void PostViewController::postClicked() {
    descField_->resignFirstResponder();
    // Reads the grid again so that the check and the upload below use the photos it holds now, not
    // the copy from its last reload.
    imageArr_ = *imageCollection_->getImages();
    if (titleField_->text().empty()) {
        showTip("请输入帖子标题", 4);
        return;
    }
    if (descField_->text().empty()) {
        showTip("请输入帖子内容", 4);
        return;
    }
    // Without photos there is nothing to wait for, and the post goes out at once with an empty
    // path list.
    if (imageArr_.empty()) {
        sendPost("");
        return;
    }
    showWaitingView();
    const std::weak_ptr<PostViewController> weak = selfAs(this);
    // The upload may end after the composer has been left; the weak pointer then fails to lock and
    // no post is sent.
    uploads_->start(imageArr_, [weak](const std::optional<std::string>& paths) {
        if (const auto composer = weak.lock()) {
            composer->uploadsFinished(paths);
        }
    });
}

void PostViewController::uploadsFinished(const std::optional<std::string>& paths) {
    if (!paths) {
        // A post without some of its photos would go out as something the person did not write.
        removeWaitingView();
        showTip(kNetworkFailure, 2);
        return;
    }
    sendPost(*paths);
}

// Publishes the post. It is reached directly from postClicked with an empty string, or from
// uploadsFinished with the joined photo paths.
void PostViewController::sendPost(const std::string& paths) {
    // Exactly 500 units pass, 501 are refused. This comes before the request, so a refused text
    // never reaches the server.
    if (remainedLen_ > kContentLimit) {
        showTip("帖子内容超过500字，无法发表，请删减字数！", 4);
        // After an upload the waiting view from postClicked is still up, so a refusal has to take
        // it down as well.
        removeAllWaitingView();
        return;
    }
    auto& input = InputContentInChatViewManger::sharedInstance();
    // With emoji in the shared state, its assembled string is sent; without any, the field's own
    // text is. Either way blanks are trimmed from the content, while the title goes out as typed.
    const std::string content =
        StringCleaning::stringByTrimmingBlank(input.lengthOfEmoji() != 0 ? input.getFinalSendString() : descField_->text());
    showWaitingView();
    const std::weak_ptr<PostViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().pushCardWithTopicId_Images_Titles_Content_successBlock_failedBlock(
        strTopicId_, paths, titleField_->text(), content,
        [weak](const nlohmann::json& reply) {
            const auto composer = weak.lock();
            // A composer that is gone leaves the shared emoji state alone, for another editor may
            // already be using it.
            if (!composer) {
                return;
            }
            composer->removeWaitingView();
            // The server answered but did not accept the post: its reason is shown and the form
            // stays open with its contents.
            if (!isReplySuccess(reply)) {
                composer->showTip(replyRefusalText(reply), 2);
                return;
            }
            composer->showTip(kPostSucceeded, 2);
            // Cleared only after success, so that a failed send can be repeated with its emoji
            // intact.
            InputContentInChatViewManger::sharedInstance().clearInputConten();
            if (const auto navigation = composer->navigationController()) {
                navigation->popViewController(true);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            // The request itself failed. Nothing entered is touched, and the post button can be
            // tapped again.
            if (const auto composer = weak.lock()) {
                composer->removeWaitingView();
                composer->showTip(kNetworkFailure, 2);
            }
        });
}

}  // namespace lumesca
