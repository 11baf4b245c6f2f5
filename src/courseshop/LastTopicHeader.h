#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "courseshop/KXComboModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}

namespace lumesca {

class RemoteImageView;

// A school year's button of the last lectures; selected while its year is the current one.
class LYearButton : public ui::Button {
  public:
    using ui::Button::Button;
    void setModel(ComboYearModel::Ptr model);
    const ComboYearModel::Ptr& model() const { return model_; }

  private:
    ComboYearModel::Ptr model_;
};

// The head of the last-lecture list: banner, introduction, and with two years or more a row of year
// buttons with the pre-sale notice. The buttons are built once, so the year the user chose stays chosen
// when later replies arrive.
class LastTopicHeader : public ui::View {
  public:
    static constexpr const char* kBannerPlaceholder = "showPic2.jpg";
    static constexpr const char* kTitle = "最后一讲课程介绍";
    static constexpr double kInitialHeight = 200;

    using ui::View::View;
    void init() override;

    void setModel(KXComboModel::Ptr model);
    void yearClicked(LYearButton& button);

    std::function<void(const std::string& yearid)> yearSelectHandler;

    const KXComboModel::Ptr& model() const { return model_; }
    const std::vector<std::shared_ptr<LYearButton>>& LYearButtonList() const { return yearButtons_; }
    const std::shared_ptr<ui::Label>& introduceLabel() const { return introduceLabel_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::View>& yearButtonView() const { return yearButtonView_; }

  private:
    void buildYearButtons();

    KXComboModel::Ptr model_;
    std::vector<std::shared_ptr<LYearButton>> yearButtons_;
    std::shared_ptr<RemoteImageView> bannerView_;
    std::shared_ptr<ui::View> sepView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> introduceLabel_;
    std::shared_ptr<ui::View> yearButtonView_;
    std::shared_ptr<ui::Label> tipLabel_;
};

}  // namespace lumesca
