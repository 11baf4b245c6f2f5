#pragma once

#include <memory>
#include <string>

#include "homework/HomeworkTemplateEntry.h"
#include "homework/TemplateRowsViewController.h"
#include "homework/TemplateSearchViewControllerDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

// The base of the template lists: the templates of one kind, ten a page, with the four kind tabs and the
// search header over 115-point rows. A tab tap empties the rows at once and reloads page 1 of its kind; the
// previous kind's replies still on their way are dropped (see TemplateRowsViewController). A row opens the
// template's read-only page and the search header the search in management mode; the chooser replaces both.
class HomeworkModeViewController : public TemplateRowsViewController {
  public:
    static constexpr double kRowHeight = 115;
    static constexpr double kTabStripHeight = 30;
    static constexpr double kSearchHeaderHeight = 44;
    static constexpr const char* kTitle = "模版";

    HomeworkModeViewController();

    void init() override;
    void viewDidLoad() override;

    // true: page 1; false: the page after the rows shown.
    void requestData(bool isHeader) override;
    // The list's parsers and page number; the search's results land through the same.
    using TemplateRowsViewController::parseReloadTemplateList;
    using TemplateRowsViewController::parseTemplateList;
    using TemplateRowsViewController::requestPage;

    void scoreBtnAction(ui::Control& sender);
    void notificationBtnAction(ui::Control& sender);
    void commentBtnAction(ui::Control& sender);
    void officeTextBtnAction(ui::Control& sender);
    virtual void searchBackgroundBtnAction(ui::Control& sender);

    std::shared_ptr<HomeworkDelegate> homeworkDelegate() const { return homeworkDelegate_.lock(); }
    void setHomeworkDelegate(std::weak_ptr<HomeworkDelegate> delegate) { homeworkDelegate_ = std::move(delegate); }

    // The kind shown: "14", "2", "3" or "1".
    std::string templateType = TemplateListDTO::kHomeworkType;

    std::shared_ptr<ui::View> tabStrip;
    std::shared_ptr<ui::Button> scoreBtn;
    std::shared_ptr<ui::Button> notificationBtn;
    std::shared_ptr<ui::Button> commentBtn;
    std::shared_ptr<ui::Button> officeTextBtn;
    std::shared_ptr<ui::View> btnBottomLine;
    std::shared_ptr<ui::View> searchBackgroundView;
    std::shared_ptr<ui::Button> searchBackgroundBtn;
    std::shared_ptr<ui::ImageView> searchImage;
    std::shared_ptr<ui::Label> searchLabel;

  protected:
    double rowHeight() const override { return kRowHeight; }
    std::string shownTemplateType() const override { return templateType; }
    // Opens the template's read-only page.
    void didSelectTemplate(const TemplateListDTO& row) override;
    std::shared_ptr<ui::View> tipParentForPage(bool isHeader) override;
    // Pushes a search of this kind, answering to `delegate` in the given mode ("0" picks).
    void pushSearch(const std::string& enterType, std::weak_ptr<TemplateSearchViewControllerDelegate> delegate);

  private:
    void buildTabStrip();
    void buildSearchHeader();
    void selectTab(const std::shared_ptr<ui::Button>& button, const char* type);

    std::weak_ptr<HomeworkDelegate> homeworkDelegate_;
};

}  // namespace lumesca
