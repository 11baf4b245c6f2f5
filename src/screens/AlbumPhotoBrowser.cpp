/*
 * Puts the app's navigation bar over the platform's photo browser, keeps its title at position and
 * count, and lets an album's owner make a photo the cover. viewDidLoad turns the flags and items
 * into colours, bars and buttons, so they must be set before the view loads. "设为封面" only opens a
 * question; the answer reaches alertClickedButtonAtIndex, which sends the current item to the
 * personal or the class request. The callbacks hold the browser weakly, so a reply that comes
 * after it has gone does nothing.
 */
#include "screens/AlbumPhotoBrowser.h"

#include <charconv>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "foundation/DataGetters.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/BaseNavigationBar.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr double kAlbumBrowserTipSeconds = 1;

// The creator's id as the number it is compared as; text that is no number counts as 0.
std::int64_t albumBrowserUserNumber(std::string_view text) {
    // from_chars leaves this 0 in place when it fails, which covers empty, non-numeric and
    // overflowing text. It stops at the first non-digit, so "42" and "42x" both give 42.
    std::int64_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::shared_ptr<ui::Button> albumBrowserBarButton(const char* title, ui::Rect frame) {
    auto button = ui::make<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::white());
    button->titleLabel()->setFont(ui::Font::system(12));
    return button;
}

}  // namespace

AlbumPhotoBrowser::AlbumPhotoBrowser(std::weak_ptr<sdk::PhotoBrowserDelegate> delegate)
    : sdk::PhotoBrowser(std::move(delegate)) {}

void AlbumPhotoBrowser::viewDidLoad() {
    auto bar = BaseNavigationBar::buildOn(*view(), title());
    navigationBG_ = std::move(bar.background);
    backBtn_ = std::move(bar.backButton);
    titleLabel_ = std::move(bar.titleLabel);
    // The browser has no action for the bar's right button.
    bar.rightButton->setHidden(true);
    // The button stores the closure and the browser owns the button; a strong pointer in it would
    // keep the browser alive through its own button.
    const std::weak_ptr<AlbumPhotoBrowser> weak = selfAs(this);
    backBtn_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto browser = weak.lock(); browser && browser->navigationController()) {
            browser->navigationController()->popViewController(true);
        }
    });

    // Must follow buildOn, which turns the view white.
    const auto background = isPresent ? ui::Color::black() : ui::Color::white();
    view()->setBackgroundColor(background);
    pagingScrollView()->setBackgroundColor(background);
    view()->setClipsToBounds(true);
    if (!defaultView && isFromAlbum) {
        buildAlbumBar();
    }

    // The base loads after the bar is built, so titleLabel_ is there should the base report a
    // photo while loading; without the label didShowPhotoAtIndex returns at once.
    sdk::PhotoBrowser::viewDidLoad();
    // The bar lies over the browser's own done button, which must stay within reach.
    view()->bringSubviewToFront(doneButton());
    // The modal look loses the bar's colour and back button but keeps the title. Black is set
    // again here so that it holds whatever colour the base's loading left.
    if (isPresent) {
        navigationBG_->setBackgroundColor(ui::Color::clear());
        backBtn_->setHidden(true);
        view()->setBackgroundColor(ui::Color::black());
    }
}

// Whether the cover controls show is settled here, for the item in view while loading; turning
// pages does not revisit it.
void AlbumPhotoBrowser::buildAlbumBar() {
    const auto& screen = ui::Screen::main();
    // Its top edge on the screen's bottom edge, as the album screens expect.
    bottom_ = ui::make<ui::View>(ui::Rect{0, screen.height(), screen.width(), kAlbumBarHeight});
    bottom_->setBackgroundColor(ui::Color::black());
    view()->addSubview(bottom_);

    const auto item = itemAt(currentIndex());
    uploadIcon_ = ui::make<ui::ImageView>(ui::Rect{5, 4, 30, 30});
    uploadIcon_->setImage(ui::Image::named("cover_set"));
    bottom_->addSubview(uploadIcon_);
    setCoverBtn_ = albumBrowserBarButton("设为封面", {35, 0, 60, kAlbumBarHeight});
    const std::weak_ptr<AlbumPhotoBrowser> weak = selfAs(this);
    setCoverBtn_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto browser = weak.lock()) {
            browser->setCoverBtnClicked();
        }
    });
    bottom_->addSubview(setCoverBtn_);

    const bool personal = item && item->m_isPersonal;
    const std::int64_t creator = item ? albumBrowserUserNumber(item->m_strAlbumCreateId) : 0;
    // A personal album counts as the user's own; a class album does when its creator's number
    // equals the login user's, so creator "1024" matches user 1024.
    const bool ownsAlbum = personal || creator == LoginUserUtil::loginUserId();
    // Both conditions must hold: while isMyself keeps its default of false, even the album's owner
    // sees neither icon nor button.
    uploadIcon_->setHidden(!ownsAlbum || !isMyself);
    setCoverBtn_->setHidden(!ownsAlbum || !isMyself);

    // With isQXPhoto set, infoBtn_ stays null, and so does what its accessor returns.
    if (!isQXPhoto) {
        infoBtn_ = albumBrowserBarButton("评论", {screen.width() - 60, 0, 60, kAlbumBarHeight});
        infoBtn_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (const auto browser = weak.lock()) {
                browser->seeInfoBtnClicked();
            }
        });
        bottom_->addSubview(infoBtn_);
    }
}

// Null for an index past the end as well as for a null entry, so callers test the pointer and need
// no range check of their own.
std::shared_ptr<ADTAlbumItemInfo> AlbumPhotoBrowser::itemAt(std::size_t index) const {
    return index < m_arrItemData.size() ? m_arrItemData[index] : nullptr;
}

void AlbumPhotoBrowser::didShowPhotoAtIndex(std::size_t index) {
    if (defaultView || !titleLabel_) {
        return;
    }
    // Keeps the item in step with the page, since the cover request is sent for m_currentData.
    m_currentData = itemAt(index);
    // Without album items the count is that of the photos, so the title never reads "2 / 0".
    const std::size_t count = m_arrItemData.empty() ? photoCount() : m_arrItemData.size();
    // The index counts from 0: index 1 of five items reads "2 / 5".
    titleLabel_->setText(fmt::format("{} / {}", index + 1, count));
}

// Sends nothing itself; the request waits for the alert's answer.
void AlbumPhotoBrowser::setCoverBtnClicked() {
    auto alert = ui::make<ui::AlertView>("确定设置此图片为封面", "", std::string("取消"),
                                         std::vector<std::string>{"好"});
    alert->setDelegate(std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
    alert->show();
}

void AlbumPhotoBrowser::alertClickedButtonAtIndex(ui::Alert&, int index) {
    // Button 0 is "取消"; "好" comes after it with index 1.
    if (index == 0) {
        return;
    }
    // No item is held if no page was reported yet or the photo had none. The current index gets
    // one more try, and if that finds nothing, no request goes out.
    if (!m_currentData) {
        m_currentData = itemAt(currentIndex());
    }
    if (m_currentData) {
        sendCoverCommand(*m_currentData);
    }
}

void AlbumPhotoBrowser::sendCoverCommand(const ADTAlbumItemInfo& item) {
    const std::weak_ptr<AlbumPhotoBrowser> weak = selfAs(this);
    auto replied = [weak](const nlohmann::json& reply) {
        const auto browser = weak.lock();
        if (!browser) {
            return;
        }
        // Every reply is news to the album screens, whatever code it carries or lacks: they ask again and
        // show the cover the server holds. The server's own words say how it went.
        os::NotificationCenter::defaultCenter().post(kCoverSetNotification, nlohmann::json::object());
        // A refused reply shows its refusal text, another its "msg", and one without "msg" an
        // empty text.
        browser->showTip(isReplyRefused(reply) ? replyRefusalText(reply)
                                               : dtoStringForKey(reply, "msg").value_or(""));
    };
    // A request that failed outright gives only a tip; the notification is posted for replies
    // alone.
    auto failed = [weak](const ApiOperationPtr&, const ApiError& error) {
        if (const auto browser = weak.lock()) {
            browser->showTip(requestFailureTip(error));
        }
    };
    auto& api = HttpConnctionManager::sharedInstance();
    // A personal album needs just album and photo ids, a class album the class id between them.
    // Only one branch runs, so each callback is moved once.
    if (item.m_isPersonal) {
        api.Personal_SetAlbumCover_photo_id_successedBlock_failedBolck(item.m_strAlbumId, item.m_strPhotoId,
                                                                       std::move(replied), std::move(failed));
    } else {
        api.Classes_SetAlbumCover_class_id_photo_id_successedBlock_failedBolck(
            item.m_strAlbumId, item.m_strClassId, item.m_strPhotoId, std::move(replied), std::move(failed));
    }
}

void AlbumPhotoBrowser::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kAlbumBrowserTipSeconds);
}

}  // namespace lumesca
