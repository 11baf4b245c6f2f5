#include "chat/MessageCenterTableviewCell.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/DataGetters.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace lumesca {
namespace {

constexpr double kCenterRowNameY = 10;
constexpr double kCenterRowNameHeight = 18;
constexpr double kCenterRowGap = 4;
constexpr double kCenterRowBubbleHeight = 20;

std::optional<int> centerRowNumberAt(std::string_view text, std::size_t from, std::size_t length) {
    int value = 0;
    const char* begin = text.data() + from;
    const auto [end, error] = std::from_chars(begin, begin + length, value);
    if (error != std::errc{} || end != begin + length) {
        return std::nullopt;
    }
    return value;
}

std::string centerRowOneToOnePreview(const ADTChatMessage& message) {
    switch (message.m_contentType) {
        case ChatContentType::Text:
            return message.m_strMessageBody;
        case ChatContentType::Picture:
            return "[图片]";
        case ChatContentType::Audio:
            return "[语音]";
        case ChatContentType::Location:
            return "[位置]";
        default:
            return {};
    }
}

std::string centerRowGroupPreview(const ADTChatMessage& message) {
    switch (message.m_contentType) {
        case ChatContentType::Audio:
            return "[音频]";
        case ChatContentType::Picture:
            return "[图片]";
        default:
            return message.m_strMessageBody;
    }
}

}  // namespace

MessageCenterTableviewCell::MessageCenterTableviewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : MessageRowCell(style, std::move(reuseIdentifier)) {}

void MessageCenterTableviewCell::init() {
    MessageRowCell::init();
    const double width = ui::Screen::main().width();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    icon_ = ui::make<ClassIconImageView>(ui::Rect{10, 10, 40, 40});
    wireIconTap(*icon_);
    contentView()->addSubview(icon_);

    nameLabel_ = ui::make<ui::Label>(ui::Rect{60, kCenterRowNameY, width - 140, kCenterRowNameHeight});
    nameLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    nameLabel_->setFont(ui::Font::boldSystem(14));
    contentView()->addSubview(nameLabel_);

    preview_ = ui::make<labelInHomeworkCell>(
        ui::Rect{60, kCenterRowNameY + kCenterRowNameHeight + kCenterRowGap, width - 95, 16});
    preview_->setTextColor(ui::Color::gray());
    preview_->setFont(ui::Font::system(12));
    preview_->setUserInteractionEnabled(false);
    preview_->setM_delegate(std::static_pointer_cast<labelInHomeworkCellDelegate>(selfAs(this)));
    contentView()->addSubview(preview_);

    timeLabel_ = ui::make<ui::Label>(ui::Rect{width - 90, 10, 80, 16});
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    timeLabel_->setTextColor(ui::Color::hex("707070"));
    timeLabel_->setFont(ui::Font::system(12));
    contentView()->addSubview(timeLabel_);

    countBubble_ = ui::make<ui::View>(ui::Rect{});
    countBubble_->setBackgroundColor(ui::Color::hex("FD4B31"));
    countBubble_->setCornerRadius(20);
    countBubble_->setHidden(true);
    contentView()->addSubview(countBubble_);
    countLabel_ = ui::make<ui::Label>(ui::Rect{});
    countLabel_->setTextColor(ui::Color::white());
    countLabel_->setFont(ui::Font::system(10));
    countLabel_->setTextAlignment(ui::TextAlignment::Center);
    countBubble_->addSubview(countLabel_);

    badge_ = ui::make<ui::BadgeView>(ui::Rect{5, 10, 50, 18});
    badge_->setBadgeFont(ui::Font::system(11));
    badge_->setBadgeColor(ui::Color::red());
    badge_->setBadgeTextColor(ui::Color::white());
    badge_->setBadgeAlignment(ui::TextAlignment::Right);
    badge_->setHidden(true);
    contentView()->addSubview(badge_);

    auto separator = ui::make<ui::View>(ui::Rect{0, 59.5, width, 0.5});
    separator->setBackgroundColor(ui::Color::hex("EEEEEE"));
    contentView()->addSubview(separator);
}

std::string MessageCenterTableviewCell::timeText(std::string_view stored) {
    // "yyyy-MM-dd HH:mm": anything shorter would be read past its end.
    constexpr std::size_t kCenterRowMinuteEnd = 16;
    if (stored.size() < kCenterRowMinuteEnd) {
        return {};
    }
    const auto month = centerRowNumberAt(stored, 5, 2);
    const auto day = centerRowNumberAt(stored, 8, 2);
    if (!month || !day) {
        return {};
    }
    return fmt::format("{}-{} {}", *month, *day, stored.substr(11, 5));
}

void MessageCenterTableviewCell::show(const std::string& iconUrl, const std::string& defaultIcon,
                                      const std::string& name, const std::string& preview, const std::string& time) {
    icon_->setNewImage_WithSpeWith_withDefaultImg(iconUrl, 1, defaultIcon);
    nameLabel_->setText(name);
    icon_->setSpokenOwner(name);
    preview_->analyze(preview);
    timeLabel_->setText(time);
}

void MessageCenterTableviewCell::showBubble(std::int64_t count) {
    const std::string text = countText(count);
    countLabel_->setText(text);
    const double width =
        std::max(kCenterRowBubbleHeight, std::ceil(ui::TextMetrics::singleLineWidth(text, countLabel_->font())) + 8);
    const double right = ui::Screen::main().width() - 10;
    countBubble_->setFrame(
        {right - width, kCenterRowNameY + kCenterRowNameHeight + kCenterRowGap, width, kCenterRowBubbleHeight});
    countLabel_->setFrame({0, 0, width, kCenterRowBubbleHeight});
    countBubble_->setHidden(count == 0);
}

void MessageCenterTableviewCell::setValueData_NewMsgNum(const MessageCenterRowData& data, std::int64_t count) {
    countBubble_->setHidden(true);
    badge_->setHidden(true);
    m_group.reset();
    m_currentMsg.reset();
    if (std::holds_alternative<std::monostate>(data)) {
        show("", "cv_jczx_icon@3x", "精彩资讯", "每天一期，精彩无限！", "");
    } else if (const auto* push = std::get_if<nlohmann::json>(&data)) {
        show("", "cv_jczx_icon@3x", "精彩资讯", dtoStringForKey(*push, "title").value_or(""), "");
    } else if (const auto* number = std::get_if<std::int64_t>(&data)) {
        if (*number == 1) {
            show("", "cv_kcb_icon@3x", "课程表", "电子课程表，随身携带！", "");
        } else {
            show("", "cv_jxhd_icon@3x", "家校互动", "收发作业，短信和消息双送达！", "");
            showCount(*badge_, count);
        }
    } else if (const auto* group = std::get_if<std::shared_ptr<ADTIMGroup>>(&data); group && *group) {
        m_group = *group;
        const std::string place = (*group)->m_strSchoolName + (*group)->m_strGroupName;
        if ((*group)->m_msgType == 1) {
            show("", "cv_classspace_icon@3x", "班级空间  " + place, "", "");
            showCount(*badge_, count);
        } else {
            const auto last =
                SqliteDataManager::sharedInstance().queryFinalMessageWithChatId_withContentType((*group)->m_strGroupId, 0);
            show("", "cv_group_default@3x", "班级群聊  " + place,
                 last ? centerRowGroupPreview(*last) : kEmptyGroupPreview, last ? timeText(last->m_strTime) : "");
            const std::int64_t unread = sqliteADO::numOfUnreadedMessageWithMsg(last.get());
            showBubble(unread);
            showCount(*badge_, unread);
        }
    } else if (const auto* message = std::get_if<std::shared_ptr<ADTChatMessage>>(&data); message && *message) {
        m_currentMsg = std::make_shared<ADTChatMessage>(**message);
        const auto partner = sqliteADO::queryChaterWithUserId((*message)->m_chatId);
        show(partner ? partner->m_strMid : "", "avatar_default@2x", partner ? partner->m_strName : "",
             centerRowOneToOnePreview(**message), timeText((*message)->m_strTime));
        const std::int64_t unread = sqliteADO::numOfUnreadedMessageWithMsg(message->get());
        showBubble(unread);
        showCount(*badge_, unread);
    }
}

}  // namespace lumesca
