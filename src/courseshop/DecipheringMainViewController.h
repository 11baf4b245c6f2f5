#pragma once

#include <memory>
#include <string>

#include "courseshop/SingleCoachViewController.h"

namespace ui {
class Label;
}

namespace lumesca {

// The deciphering of model problems: the coaching page's banner, subjects and recommendations under an
// introduction, loaded with "getComboPager" type "3" behind a waiting view. A subject opens its bundle page.
// A refusal with "result" -2 also closes the page a second later. Main thread only.
class DecipheringMainViewController : public SingleCoachViewController {
  public:
    static constexpr const char* kTitle = "解密母题";
    static constexpr const char* kIntroTitle = "解密母题资源介绍";
    static constexpr const char* kIntroLead = "[资源简介]";
    static constexpr const char* kBundleClass = "KXMutiViewController";
    static constexpr const char* kBundleType = "3";
    static constexpr int kClosingResult = -2;
    static constexpr double kClosingDelay = 1.0;

    const std::shared_ptr<ui::Label>& labDescTitle() const { return labDescTitle_; }
    const std::shared_ptr<ui::Label>& labDescContent() const { return labDescContent_; }

  protected:
    std::string pageTitle() const override { return kTitle; }
    const char* comboPagerType() const override { return "3"; }
    std::string moreButtonName() const override { return ""; }
    bool showsWaitingView() const override { return true; }
    void layoutWithReply(const nlohmann::json& reply) override;
    void handleRefusal(const nlohmann::json& reply) override;
    void openSubject(const Subject& subject) override;

  private:
    std::shared_ptr<ui::View> band(double top);

    std::shared_ptr<ui::Label> labDescTitle_;
    std::shared_ptr<ui::Label> labDescContent_;
    std::shared_ptr<ui::View> viewSepOne_;
    std::shared_ptr<ui::View> viewSepTwo_;
};

}  // namespace lumesca
