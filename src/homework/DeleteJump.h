#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

// A template's page with its delete action, presented modally by the template lists in management mode.
//
// "确认" in the confirmation sends the deletion and closes the page at once; the reply arrives after the
// page has gone, so what it does holds nothing of the page: a success is announced by the templates' owner
// (TemplateChanges, "delete") and every template list follows it; a refusal shows the server's "msg", a transport failure "请求失败", for 1 s
// over the key window, so the teacher knows why the template is still listed.
class DeleteJump : public ui::ViewController, public CommonAlertViewDelegate {
  public:
    static constexpr double kBarHeight = 64;
    static constexpr const char* kConfirmText = "确认删除此模板吗?";
    static constexpr const char* kRequestFailed = "请求失败";
    static constexpr int kFailureTipSeconds = 1;

    void viewDidLoad() override;

    void setInputid(std::string templateId) { inputid = std::move(templateId); }
    void setInputtitle(std::string title) { inputtitle = std::move(title); }
    void setInputmessage(std::string text) { inputmessage = std::move(text); }

    void backBtnClicked(ui::Control& sender);
    void settingBtnClicked(ui::Control& sender);
    // 0 "取消" closes the page; 1 "确认" deletes and closes it.
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    // The platform's own alert answers the same way; the page never shows one.
    void alertView_clickedButtonAtIndex(int index);

    std::string inputid;
    std::string inputtitle;
    std::string inputmessage;

  private:
    void buildBar();
    static void sendDeletion(const std::string& templateId);
};

}  // namespace lumesca
