/*
 * Shows message templates of one type as a paged list below four tabs and a search bar. The
 * homework type is the default; a tab tap goes through selectTab to requestData, which asks the
 * server for the type held in `templateType`. That field is the shared state: the tabs write it,
 * and the page requests and the search read it. ChooseModeViewController builds on this class,
 * hiding the strip, delaying the first load and handling row and search taps in its own way.
 */
#include "homework/HomeworkModeViewController.h"

#include "api/HttpConnctionManager.h"
#include "homework/TemplateDetailsViewController.h"
#include "homework/TemplateSearchViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr double kModeListUnderlineHeight = 1.5;
constexpr double kModeListSearchInset = 10;
constexpr double kModeListSearchTop = 5;
constexpr double kModeListSearchButtonHeight = 34;
constexpr double kModeListSearchIconSide = 20;
constexpr double kModeListSearchGap = 10;
// Icon 20, gap 10 and label 60 make 90, twice the half width below; a change to one of them has to
// be carried over to it.
constexpr double kModeListSearchLabelWidth = 60;
// Icon, gap and label together, centred on the screen's middle.
constexpr double kModeListSearchGroupHalf = 45;

}  // namespace

// The flags turn on pulling down to refresh and pulling up for more, and leave out the bottom bar.
HomeworkModeViewController::HomeworkModeViewController()
    : TemplateRowsViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, true, false)) {}

void HomeworkModeViewController::init() {
    TemplateRowsViewController::init();
    // Matches the first tab, under which buildTabStrip puts the underline. A type given by
    // initWithTemplateType has to be set after this runs, or the default overwrites it.
    templateType = TemplateListDTO::kHomeworkType;
}

void HomeworkModeViewController::viewDidLoad() {
    TemplateRowsViewController::viewDidLoad();
    setTitle(kTitle);
    // The strip must exist before the table is placed, because the table's top is read from the
    // strip's lower edge.
    buildTabStrip();
    buildSearchHeader();
    const double tableTop = tabStrip->frame().maxY();
    tableView()->setFrame({0, tableTop, ui::Screen::main().width(), ui::Screen::main().height() - tableTop});
}

void HomeworkModeViewController::buildTabStrip() {
    const double width = ui::Screen::main().width();
    const double quarter = width / 4;
    tabStrip = ui::make<ui::View>(ui::Rect{0, kNavigationBarHeight, width, kTabStripHeight});
    tabStrip->setBackgroundColor(ui::Color::white());
    view()->addSubview(tabStrip);

    struct Tab {
        // A reference to the member itself, so that storing the new button in the loop below fills
        // `scoreBtn` and the others; selectTab later reads their frames.
        std::shared_ptr<ui::Button>& button;
        const char* title;
        void (HomeworkModeViewController::*action)(ui::Control&);
    };
    const Tab tabs[] = {{scoreBtn, "作业", &HomeworkModeViewController::scoreBtnAction},
                        {notificationBtn, "通知", &HomeworkModeViewController::notificationBtnAction},
                        {commentBtn, "评语", &HomeworkModeViewController::commentBtnAction},
                        {officeTextBtn, "办公短信", &HomeworkModeViewController::officeTextBtnAction}};
    // On a screen 320 wide a quarter is 80, and the tabs start at 0, 80, 160 and 240.
    double x = 0;
    for (const auto& tab : tabs) {
        tab.button = ui::make<ui::Button>(ui::Rect{x, 0, quarter, kTabStripHeight});
        tab.button->setTitle(tab.title, ui::ControlState::Normal);
        tab.button->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
        tab.button->titleLabel()->setFont(ui::Font::system(14));
        tab.button->addTarget(std::static_pointer_cast<HomeworkModeViewController>(selfAs(this)), tab.action,
                              ui::ControlEvent::TouchUpInside);
        tabStrip->addSubview(tab.button);
        x += quarter;
    }
    // Starts at 0, under the "作业" tab, and is as wide as one tab, so selectTab only has to move it
    // sideways.
    btnBottomLine = ui::make<ui::View>(
        ui::Rect{0, kTabStripHeight - kModeListUnderlineHeight, quarter, kModeListUnderlineHeight});
    btnBottomLine->setBackgroundColor(ui::Color::hex("#69D25C"));
    tabStrip->addSubview(btnBottomLine);
}

void HomeworkModeViewController::buildSearchHeader() {
    const double width = ui::Screen::main().width();
    searchBackgroundView = ui::make<ui::View>(ui::Rect{0, 0, width, kSearchHeaderHeight});
    searchBackgroundView->setBackgroundColor(ui::Color::hex("#F4F4F4"));

    searchBackgroundBtn = ui::make<ui::Button>(ui::Rect{kModeListSearchInset, kModeListSearchTop,
                                                        width - 2 * kModeListSearchInset,
                                                        kModeListSearchButtonHeight});
    searchBackgroundBtn->setBackgroundColor(ui::Color::white());
    searchBackgroundBtn->setCornerRadius(4);
    searchBackgroundBtn->addTarget(std::static_pointer_cast<HomeworkModeViewController>(selfAs(this)),
                                   &HomeworkModeViewController::searchBackgroundBtnAction,
                                   ui::ControlEvent::TouchUpInside);
    searchBackgroundView->addSubview(searchBackgroundBtn);

    const double groupLeft = width / 2 - kModeListSearchGroupHalf;
    // The icon is centred in the button's height: (34 - 20) / 2 leaves 7 above and below it.
    searchImage = ui::make<ui::ImageView>(
        ui::Rect{groupLeft, (kModeListSearchButtonHeight - kModeListSearchIconSide) / 2, kModeListSearchIconSide,
                 kModeListSearchIconSide});
    searchImage->setImage(ui::Image::named("search_icon"));
    searchBackgroundBtn->addSubview(searchImage);

    searchLabel = ui::make<ui::Label>(ui::Rect{groupLeft + kModeListSearchIconSide + kModeListSearchGap, 0,
                                               kModeListSearchLabelWidth, kModeListSearchButtonHeight});
    searchLabel->setText("搜索");
    // The caption is a separate label and the button has no title of its own, so the button is
    // given the same words for accessibility.
    searchBackgroundBtn->setAccessibilityLabel(searchLabel->text());
    searchLabel->setTextColor(ui::Color::lightGray());
    searchLabel->setTextAlignment(ui::TextAlignment::Left);
    searchBackgroundBtn->addSubview(searchLabel);

    tableView()->setTableHeaderView(searchBackgroundView);
}

// ---- Pages ----

void HomeworkModeViewController::requestData(bool isHeader) {
    // A copy, so the request keeps the type it was made for even if a tab tap changes
    // `templateType` before the lambda runs.
    const std::string type = templateType;
    loadPage(isHeader, [type](const std::string& page, SuccessBlock success, FailedBlock failure) {
        HttpConnctionManager::sharedInstance().templateManageList_templateType_successBlock_failedBolck(
            page, type, std::move(success), std::move(failure));
    });
}

std::shared_ptr<ui::View> HomeworkModeViewController::tipParentForPage(bool isHeader) {
    // The tip for a refresh goes into the table, the one for a further page into the page's view.
    return isHeader ? std::static_pointer_cast<ui::View>(tableView()) : view();
}

// ---- Tabs ----

void HomeworkModeViewController::selectTab(const std::shared_ptr<ui::Button>& button, const char* type) {
    // Stored first, because requestData copies `templateType` and would otherwise ask for the
    // previous tab's templates. There is no check for the tab already selected, so tapping it
    // again loads its first page anew.
    templateType = type;
    forgetShownRows(templateType);
    requestData(true);
    // Only the horizontal position changes: on a screen 320 wide, the "评语" tab moves the line to
    // 160.
    auto line = btnBottomLine->frame();
    btnBottomLine->setFrame({button->frame().x(), line.y(), line.width(), line.height()});
}

void HomeworkModeViewController::scoreBtnAction(ui::Control&) {
    // `scoreBtn` carries the caption "作业" in buildTabStrip, so it pairs with the homework type;
    // button, caption and type have to stay matched in each of these four actions.
    selectTab(scoreBtn, TemplateListDTO::kHomeworkType);
}

void HomeworkModeViewController::notificationBtnAction(ui::Control&) {
    selectTab(notificationBtn, TemplateListDTO::kNoticeType);
}

void HomeworkModeViewController::commentBtnAction(ui::Control&) {
    selectTab(commentBtn, TemplateListDTO::kRemarkType);
}

void HomeworkModeViewController::officeTextBtnAction(ui::Control&) {
    selectTab(officeTextBtn, TemplateListDTO::kOfficeMessageType);
}

// ---- Rows and search ----

void HomeworkModeViewController::didSelectTemplate(const TemplateListDTO& row) {
    const auto navigation = navigationController();
    // Without a navigation controller there is nowhere to push the details, and the tap does
    // nothing.
    if (!navigation) {
        return;
    }
    auto details = ui::make<TemplateDetailsViewController>();
    details->setTemplateNameStr(row.templateTitle);
    details->setTempateContentStr(row.templateText);
    navigation->pushViewController(details, true);
}

void HomeworkModeViewController::searchBackgroundBtnAction(ui::Control&) {
    // The empty delegate means no pick is reported back; ChooseModeViewController passes itself
    // instead.
    pushSearch(TemplateSearchViewController::kManageEnterType, {});
}

void HomeworkModeViewController::pushSearch(const std::string& enterType,
                                            std::weak_ptr<TemplateSearchViewControllerDelegate> delegate) {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    auto search = ui::make<TemplateSearchViewController>();
    // The search takes the type selected at this moment. Type, enter type and delegate are all set
    // before the push, so the page has them by the time it appears.
    search->setTemplateType(templateType);
    search->setEnterType(enterType);
    search->setDelegate(std::move(delegate));
    navigation->pushViewController(search, true);
}

}  // namespace lumesca
