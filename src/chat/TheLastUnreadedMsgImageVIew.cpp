#include "chat/TheLastUnreadedMsgImageVIew.h"

#include <fmt/format.h>

#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/Log.h"
#include "foundation/sqliteADO.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace lumesca {
namespace {

std::string& newMessageLastShownChat() {
    static std::string chatId;
    return chatId;
}

ui::Rect newMessageStartFrame() { return {10, -18, ui::Screen::main().width() - 10, 20}; }

std::shared_ptr<ui::Label> newMessageLabel(ui::Rect frame) {
    auto label = ui::make<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setFont(ui::Font::system(10));
    label->setTextColor(ui::Color::black());
    return label;
}

}  // namespace

const std::shared_ptr<TheLastUnreadedMsgImageVIew>& TheLastUnreadedMsgImageVIew::sharedInstance() {
    static const std::shared_ptr<TheLastUnreadedMsgImageVIew> banner =
        ui::make<TheLastUnreadedMsgImageVIew>(newMessageStartFrame());
    return banner;
}

void TheLastUnreadedMsgImageVIew::init() {
    ui::Button::init();
    auto mark = ui::make<ui::ImageView>(ui::Image::named("unread_bg"));
    mark->setFrame({0, 2, 16, 16});
    addSubview(mark);
    tipLab_ = newMessageLabel({18, 4, 60, 20});
    addSubview(tipLab_);
    numLab_ = newMessageLabel({tipLab_->frame().maxX(), 0, 20, 20});
    addSubview(numLab_);
}

void TheLastUnreadedMsgImageVIew::refreshWith(const ADTChatMessage& message) {
    const auto count = sqliteADO::numOfUnreadedMessageWithMsg(&message);
    const std::string countText = fmt::format("({})", count);
    std::optional<std::string> name;
    if (message.m_chatType == 1) {
        const auto group = sqliteADO::queryGroupWith(message.m_chatId);
        name = group ? group->m_strGroupName : std::string();
    } else if (message.m_chatType == 0) {
        name = message.m_strOppositeSideName;
    } else {
        LOG_INFO("不识别此消息,无法提示");
    }
    if (name) {
        const double width = ui::Screen::main().width() - 10;
        const ui::Size nameSize =
            FontSizeUtil::sizeOfString_withFont_withWidth(*name, tipLab_->font(), static_cast<std::int32_t>(width));
        tipLab_->setText(*name);
        tipLab_->setFrame({tipLab_->frame().minX(), tipLab_->frame().minY(), nameSize.width, nameSize.height});
        const ui::Size countSize = FontSizeUtil::sizeOfString_withFont(countText, numLab_->font());
        numLab_->setFrame({tipLab_->frame().maxX(), 0, countSize.width, 20});
        numLab_->setText(countText);
    }
    removeSelf();
}

void TheLastUnreadedMsgImageVIew::removeSelf() {
    if (pendingHide_ != 0) {
        os::RunLoop::main().cancel(pendingHide_);
    }
    std::weak_ptr<TheLastUnreadedMsgImageVIew> weak = selfAs(this);
    pendingHide_ = os::dispatch_after(kHideAfterSeconds, [weak] {
        if (auto banner = weak.lock()) {
            banner->pendingHide_ = 0;
            banner->remove();
        }
    });
}

void TheLastUnreadedMsgImageVIew::remove() { setHidden(true); }

void TheLastUnreadedMsgImageVIew::resetToStart() {
    setHidden(false);
    setFrame(newMessageStartFrame());
}

void NewMessageReceivedUtil::showNewMessage(const ADTChatMessage& message) {
    newMessageLastShownChat() = message.m_chatId;
    removePreviousHeadView();
    const auto& banner = TheLastUnreadedMsgImageVIew::sharedInstance();
    banner->refreshWith(message);
    banner->setHidden(false);
    if (const auto window = ui::Application::shared().keyWindow()) {
        window->addSubview(banner);
    }
    ui::View::animate(0.3, [banner] {
        ui::Point center = banner->center();
        center.y += 17.5;
        banner->setCenter(center);
    });
}

void NewMessageReceivedUtil::hiddenMessage(const std::string& chatId) {
    if (!chatId.empty() && chatId == newMessageLastShownChat()) {
        TheLastUnreadedMsgImageVIew::sharedInstance()->resetToStart();
    }
}

bool NewMessageReceivedUtil::isShowingOnStatusBar() {
    const auto window = ui::Application::shared().keyWindow();
    return window && TheLastUnreadedMsgImageVIew::sharedInstance()->superview() == window;
}

void NewMessageReceivedUtil::removePreviousHeadView() {
    if (isShowingOnStatusBar()) {
        TheLastUnreadedMsgImageVIew::sharedInstance()->resetToStart();
    }
}

void NewMessageReceivedUtil::resetForTesting() { newMessageLastShownChat().clear(); }

}  // namespace lumesca
