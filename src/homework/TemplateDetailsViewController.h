#pragma once

#include <memory>
#include <string>

#include "screens/BaseViewController.h"

namespace ui {
class Label;
class View;
}  // namespace ui

namespace lumesca {

// One template, read only: its name on a grey band under the bar and its text below.
class TemplateDetailsViewController : public BaseViewController {
  public:
    static constexpr const char* kTitle = "模板详情";
    static constexpr double kBandHeight = 40;
    static constexpr double kSideInset = 20;
    static constexpr double kFontSize = 14;

    void viewDidLoad() override;

    void setTemplateNameStr(std::string name) { templateNameStr = std::move(name); }
    void setTempateContentStr(std::string content) { tempateContentStr = std::move(content); }

    std::string templateNameStr;
    std::string tempateContentStr;
    std::shared_ptr<ui::View> titleBackgroundView;
    std::shared_ptr<ui::Label> templateName;
    std::shared_ptr<ui::Label> templateContent;
};

}  // namespace lumesca
