#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "chat/MessageRowCell.h"

namespace ui {
class BadgeView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

// What a message-centre row shows: nothing or a featured-news push (the news row), a number (1 the
// timetable, any other the home-school row), a class group (class group chat or class space by its
// `m_msgType`) or the last message of a one-to-one chat.
using MessageCenterRowData = std::variant<std::monostate, nlohmann::json, std::int64_t, std::shared_ptr<ADTIMGroup>,
                                          std::shared_ptr<ADTChatMessage>>;

// A row of the message-centre tab, 60 points high: icon with a badge, bold name, preview, time text and an
// unread bubble. Main thread only.
class MessageCenterTableviewCell : public MessageRowCell {
  public:
    static constexpr double kRowHeight = 60;
    static constexpr const char* kReuseIdentifier = "ChatHis";
    static constexpr const char* kEmptyGroupPreview = "自动组群，畅快沟通";

    explicit MessageCenterTableviewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                        std::string reuseIdentifier = kReuseIdentifier);
    void init() override;

    // Fills the row; `count` is shown by the class-space and home-school rows only.
    void setValueData_NewMsgNum(const MessageCenterRowData& data, std::int64_t count);

    // "M-D HH:mm" of a stored time "yyyy-MM-dd HH:mm:ss"; the empty text for a shorter or malformed text.
    static std::string timeText(std::string_view stored);

    const std::shared_ptr<ClassIconImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<labelInHomeworkCell>& preview() const { return preview_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::View>& countBubble() const { return countBubble_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::BadgeView>& badge() const { return badge_; }

  private:
    void show(const std::string& iconUrl, const std::string& defaultIcon, const std::string& name,
              const std::string& preview, const std::string& time);
    void showBubble(std::int64_t count);

    std::shared_ptr<ClassIconImageView> icon_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<labelInHomeworkCell> preview_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::View> countBubble_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::BadgeView> badge_;
};

}  // namespace lumesca
