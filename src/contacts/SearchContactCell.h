#pragma once

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class ClassIconImageView;
class SearchContactCell;
class SearchContactModel;

// What a server-search row reports. Only the avatar tap is required; the others default to nothing.
class SearchContactCellDelegate {
  public:
    virtual ~SearchContactCellDelegate() = default;
    virtual void avatarTapWithindex(const ui::IndexPath& indexPath) = 0;
    virtual void onInviteClicked(const std::shared_ptr<SearchContactModel>& /*model*/) {}
    virtual void onSmsBtnClicKed(const std::shared_ptr<SearchContactModel>& /*model*/) {}
    virtual void onTelBtnClicKed(const std::shared_ptr<SearchContactModel>& /*model*/) {}
    virtual void onNewYearClicked(SearchContactCell& /*cell*/) {}
};

// One server-search result, 60 points high: avatar, name, the number of parents, and a call button for a
// class short number while the class-network plan is open. Main thread only.
class SearchContactCell : public ui::TableViewCell {
  public:
    static constexpr double kRowHeight = 60;
    static constexpr const char* kCallOperation = "7";

    static std::shared_ptr<SearchContactCell> initWithStyle_reuseIdentifier_indexPath(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, const ui::IndexPath& indexPath);
    SearchContactCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void init() override;

    void setModel(std::shared_ptr<SearchContactModel> model);
    const std::shared_ptr<SearchContactModel>& model() const { return model_; }
    void telBtnClicked(ui::Control& sender);

    std::weak_ptr<SearchContactCellDelegate> m_delegate;
    ui::IndexPath indexPath;

    const std::shared_ptr<ClassIconImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& parentsLabel() const { return parentsLabel_; }
    const std::shared_ptr<ui::Button>& callButton() const { return callButton_; }

  private:
    std::shared_ptr<SearchContactModel> model_;
    std::shared_ptr<ClassIconImageView> avatar_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> parentsLabel_;
    std::shared_ptr<ui::Button> callButton_;
};

}  // namespace lumesca
