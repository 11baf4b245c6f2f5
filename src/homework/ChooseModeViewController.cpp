/*
 * Lets the user pick a template of one type, or manage the templates, inside a container that
 * supplies the tabs. The base class lists and pages the rows; this class holds back loading until
 * the first appearance, when `shown_` turns true, and from then on passes requests through. A tap
 * on a row or a pick in the search ends in popContainer, except in management mode, where a tapped
 * row opens its deletion page.
 */
#include "homework/ChooseModeViewController.h"

#include "homework/ManageModeViewController.h"
#include "homework/TemplateSearchViewController.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ChooseModeViewController)

void ChooseModeViewController::viewDidLoad() {
    HomeworkModeViewController::viewDidLoad();
    setTitle(kTitle);
    // The base class has just created the strip and placed the table below it; both are changed
    // here, so this must follow the base call.
    tabStrip->setHidden(true);
    tableView()->setFrame({0, kTableTop, ui::Screen::main().width(), ui::Screen::main().height() - kTableTop});
}

void ChooseModeViewController::viewWillAppear(bool animated) {
    HomeworkModeViewController::viewWillAppear(animated);
    if (shown_) {
        return;
    }
    // Set before beginRefreshing, because a requestData that runs while this is false sends no
    // request.
    shown_ = true;
    observeTemplateChanges();
    if (const auto& header = tableView()->_header()) {
        header->beginRefreshing();
    }
}

void ChooseModeViewController::requestData(bool isHeader) {
    // A pull before the tab was ever shown asks for nothing: the first refresh starts when it is.
    if (!shown_) {
        reloadDeals();
        return;
    }
    HomeworkModeViewController::requestData(isHeader);
}

void ChooseModeViewController::didSelectTemplate(const TemplateListDTO& row) {
    if (isManagement()) {
        presentDeletePage(row);
        return;
    }
    // The text is handed over before the pop, since the pop can release this chooser.
    if (const auto listener = homeworkDelegate()) {
        listener->onReturnSelectedHomeworkModel(row.templateText);
    }
    popContainer(true);
}

void ChooseModeViewController::searchBackgroundBtnAction(ui::Control&) {
    // The chooser passes itself as the search's delegate in both modes; only the enter type
    // differs.
    pushSearch(isManagement() ? TemplateSearchViewController::kManageEnterType
                              : TemplateSearchViewController::kPickEnterType,
               std::static_pointer_cast<TemplateSearchViewControllerDelegate>(selfAs(this)));
}

void ChooseModeViewController::tableViewdidSelectRowAtIndexPathDelegate(const std::string& text) {
    popContainer(false);
    if (const auto listener = delegate()) {
        listener->tableViewdidSelectRowAtIndexPathChooseModeViewDelegate(text);
    }
}

void ChooseModeViewController::popContainer(bool animated) {
    // Held across the pop, which lets the container and this chooser go.
    const auto self = selfAs(this);
    if (const auto navigation = navigationController()) {
        navigation->popViewController(animated);
    }
}

void ChooseModeViewController::rigthBtnAction(ui::Control&) {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(ui::make<ManageModeViewController>(), true);
    }
}

}  // namespace lumesca
