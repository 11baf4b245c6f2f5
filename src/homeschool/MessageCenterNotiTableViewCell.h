#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class ClassIconImageView;

// A message-centre notice row, 120 points high, showing fixed sample texts whatever it is given.
class MessageCenterNotiTableViewCell : public ui::TableViewCell {
  public:
    static constexpr double kRowHeight = 120;
    static constexpr const char* kPlatformText = "来自Lumesca平台";

    explicit MessageCenterNotiTableViewCell(std::string reuseIdentifier = {});
    void init() override;

    // Writes the sample texts; the argument is neither read nor kept.
    void setInfo(const nlohmann::json& info);

    std::shared_ptr<ui::Label> m_timeLab;
    std::shared_ptr<ui::Label> m_accurateLab;
    std::shared_ptr<ui::Label> m_nameLab;
    std::shared_ptr<ui::Label> m_content;
    std::shared_ptr<ui::Label> m_platformLab;
    std::shared_ptr<ClassIconImageView> m_headView;
    std::shared_ptr<ui::ImageView> m_sep;
    // Nothing fills it.
    nlohmann::json info;
};

}  // namespace lumesca
