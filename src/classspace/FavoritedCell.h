#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class labelInHomeworkCell;

// One favourite entry: avatar, name, text with topic emoji and time, from a dictionary with
// "contentUserName", "content" and "time". No screen hosts it yet.
class FavoritedCell : public ui::TableViewCell {
  public:
    explicit FavoritedCell(std::string reuseIdentifier);
    void init() override;

    void setCurrentData(const nlohmann::json& data);
    // The text with each "(#name)" code the topic emoji table knows replaced by its entry.
    static std::string analyze(std::string_view text);

    const std::shared_ptr<ui::ImageView>& head() const { return head_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<labelInHomeworkCell>& content() const { return content_; }
    const std::shared_ptr<ui::Label>& time() const { return time_; }

  private:
    std::shared_ptr<ui::ImageView> head_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<labelInHomeworkCell> content_;
    std::shared_ptr<ui::Label> time_;
};

}  // namespace lumesca
