#pragma once

#include <memory>
#include <string>

#include "courseshop/KXComboModel.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class RemoteImageView;

class KXComboDelegate {
  public:
    virtual ~KXComboDelegate() = default;
    virtual void comboLastTopicBuy(const std::string& /*resId*/) {}
};

// A resource of a package list (buyers and a struck old price) or of the last lectures ("立即购买" and
// "加入我的书包"). The bag button adds the resource itself: the reply marks the resource it was sent for, the
// cell changes only while it still shows that resource, and taps wait while that resource's request is out.
class KXComboCell : public ui::TableViewCell {
  public:
    enum State { kNotInBag = 0, kInBag = 1, kBought = 2 };
    static constexpr const char* kLastTopicType = "2";
    static constexpr const char* kPlaceholderImage = "app_one.jpg";
    static constexpr const char* kNetworkFailure = "网络异常";

    KXComboCell(std::string type, const std::string& reuseIdentifier);
    static std::shared_ptr<KXComboCell> initWithType_reuseIdentifier(const std::string& type,
                                                                     const std::string& reuseIdentifier);
    void init() override;

    static double getHeightWithType(const std::string& type);

    void setModel(ComboResModel::Ptr model);
    const ComboResModel::Ptr& model() const { return model_; }
    void setLastTopicStateWithType(int state);
    void bagClicked();
    void buyClicked();

    std::weak_ptr<KXComboDelegate> delegate;

    const std::string& type() const { return type_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& authorLabel() const { return authorLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Label>& oldPriceLabel() const { return oldPriceLabel_; }
    const std::shared_ptr<ui::Label>& peopleLabel() const { return peopleLabel_; }
    const std::shared_ptr<ui::Button>& buyButton() const { return buyButton_; }
    const std::shared_ptr<ui::Button>& bagButton() const { return bagButton_; }

  private:
    bool isLastTopic() const { return type_ == kLastTopicType; }
    void buildLastTopicLayout();
    void buildPackageLayout();
    std::shared_ptr<ui::Button> makeStateButton(ui::Rect frame, void (KXComboCell::*action)());

    std::string type_;
    ComboResModel::Ptr model_;
    std::shared_ptr<RemoteImageView> icon_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> authorLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> oldPriceLabel_;
    std::shared_ptr<ui::Label> peopleLabel_;
    std::shared_ptr<ui::Button> buyButton_;
    std::shared_ptr<ui::Button> bagButton_;
    std::shared_ptr<ui::View> sepLine_;
};

}  // namespace lumesca
