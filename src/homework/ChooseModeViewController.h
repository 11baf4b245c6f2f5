#pragma once

#include <memory>
#include <string>

#include "homework/HomeworkModeViewController.h"
#include "homework/HomeworkTemplateEntry.h"
#include "homework/TemplateSearchViewControllerDelegate.h"

namespace lumesca {

// The templates of one kind inside the template container, whose strip stands in for the list's own tabs.
//
// Pick mode: a tap hands the text to `homeworkDelegate` and pops the container, animated; a pick in the
// search hands it to `delegate` and pops the container without animation. Management mode (`ismanage`
// "管理"): a tap opens the deletion page and the search opens in management mode.
//
// A chooser loads and starts observing "delete" the first time its tab is shown, so a tab never visited
// asks for nothing and is not reloaded by a deletion.
class ChooseModeViewController : public HomeworkModeViewController,
                                 public HomeworkTemplateEntry,
                                 public TemplateSearchViewControllerDelegate {
  public:
    static constexpr const char* kManage = "管理";
    static constexpr const char* kTitle = "模版选择";
    // The container's navigation bar and strip.
    static constexpr double kTableTop = 104;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initWithTemplateType(const std::string& type) override { templateType = type; }
    void setIsmanage(std::string manage) { ismanage = std::move(manage); }
    void setDelegate(std::weak_ptr<ChooseModeViewControllerDelegate> delegate) override {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<ChooseModeViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setHomeworkDelegate(std::weak_ptr<HomeworkDelegate> delegate) override {
        HomeworkModeViewController::setHomeworkDelegate(std::move(delegate));
    }

    void requestData(bool isHeader) override;
    void searchBackgroundBtnAction(ui::Control& sender) override;
    // The search page's pick: it has popped itself; the container goes too, without animation.
    void tableViewdidSelectRowAtIndexPathDelegate(const std::string& text) override;
    // Pushes the management list; nothing in the app calls it.
    void rigthBtnAction(ui::Control& sender);

    bool isManagement() const { return ismanage == kManage; }

    std::string ismanage;

  protected:
    bool showsDisclosureIndicator() const override { return false; }
    // The first refresh waits for the chooser's tab to be shown.
    bool refreshesWhenLoaded() const override { return false; }
    void didSelectTemplate(const TemplateListDTO& row) override;

  private:
    void popContainer(bool animated);

    std::weak_ptr<ChooseModeViewControllerDelegate> delegate_;
    bool shown_ = false;
};

}  // namespace lumesca
