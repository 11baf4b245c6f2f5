/*
 * Builds the filter page as four dependent rows of buttons: subject, grade, version and document
 * type. Once the tree arrives, each row is filled from the choice in the row above and then builds
 * the next one, so a new choice rebuilds what lies below it and leaves the rows above alone. The
 * first option of a new row is chosen automatically. Finishing stores the search address built
 * from the chosen keys, then tells the search page, which starts its request within that call.
 */
#include "doclibrary/CategoryViewController.h"

#include <algorithm>

#include "doclibrary/CategoryButton.h"
#include "doclibrary/CategoryLabel.h"
#include "doclibrary/HttpRequestManager.h"
#include "foundation/StringUrl.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

constexpr double kCategoryLeftMargin = 20;
constexpr double kCategoryButtonHeight = 30;
constexpr double kCategoryHeaderX = 10;
constexpr double kCategoryFirstHeaderY = 10;
constexpr double kCategoryHeaderGap = 5;
constexpr double kCategoryContentBottom = 20;
constexpr double kCategoryTwoVersionsGap = 10;

using CategoryOptions = std::vector<std::pair<std::string, std::string>>;  // name, key

// The document types every filter offers, whatever the tree holds.
const CategoryOptions& categoryDocumentTypes() {
    static const CategoryOptions types{{"全部", "0"}, {"教案", "1"}, {"课件", "2"}, {"习题", "3"}};
    return types;
}

CategoryOptions categoryOptionsOf(const CategoryModel::List& nodes) {
    CategoryOptions options;
    for (const auto& node : nodes) {
        options.emplace_back(node->name, node->key);
    }
    return options;
}

// The children of the node with this key; none when no node has it or it is a leaf.
CategoryModel::List categoryChildrenOf(const CategoryModel::List& nodes, const std::shared_ptr<CategoryButton>& chosen) {
    // No chosen button means the row above was empty, so this row is empty too.
    if (!chosen) {
        return {};
    }
    const auto found = std::find_if(nodes.begin(), nodes.end(),
                                    [&chosen](const CategoryModel::Ptr& node) { return node->key == chosen->key(); });
    return found != nodes.end() && (*found)->categoryArray ? *(*found)->categoryArray : CategoryModel::List{};
}

// A row without options has no chosen button and contributes an empty key, which still takes its
// place in the address.
std::string categoryKeyOf(const std::shared_ptr<CategoryButton>& button) {
    return button ? button->key() : std::string();
}

std::string categoryNameOf(const std::shared_ptr<CategoryButton>& button) {
    return button ? button->name() : std::string();
}

// Fills each "%@" in turn: "a=%@&b=%@" with 1 and 2 gives "a=1&b=2". The search continues in the
// pattern, not in the result, so a value that itself contains "%@" is not filled again. Surplus
// values are dropped and surplus slots stay as they are.
std::string categoryFill(std::string_view pattern, const std::vector<std::string>& values) {
    std::string filled;
    std::size_t next = 0;
    for (const auto& value : values) {
        const auto slot = pattern.find("%@", next);
        if (slot == std::string_view::npos) {
            break;
        }
        filled.append(pattern.substr(next, slot - next)).append(value);
        next = slot + 2;
    }
    filled.append(pattern.substr(next));
    return filled;
}

}  // namespace

void CategoryViewController::init() {
    BaseViewController::init();
    setTitle(kTitle);
}

void CategoryViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    const auto& screen = ui::Screen::main();
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setTitle(std::string("完成"));
    m_rightBtn->titleLabel()->setFont(ui::Font::system(18));
    m_rightBtn->setFrame(ui::Rect{screen.width() - 75, kNavigationBarHeight - 36, 70, 30});
    // The finish button stays hidden until the last row is built, since before that there is no
    // choice to send.
    m_rightBtn->setHidden(true);
    backView_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    // The height starts at zero and is set once the type row's bottom is known.
    backView_->setContentSize({screen.width(), 0});
    view()->addSubview(backView_);
    requestCategoryInfo();
}

// Runs when the page loads and again when the user retries from the failure alert. The reply holds
// the page weakly, so one that comes after the page is gone is ignored.
void CategoryViewController::requestCategoryInfo() {
    showWaitingView();
    HttpRequestManager::requestCategoryInfo(
        [weak = std::weak_ptr<CategoryViewController>(selfAs(this))](bool success,
                                                                       const std::optional<nlohmann::json>& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            page->removeAllWaitingView();
            if (!success || !reply) {
                const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
                    "提示", kFailedText, "取消", "确定");
                alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(page));
                alert->show();
                return;
            }
            // A reply without a usable tree becomes an empty subject list. The rows are still
            // built, and only the fixed document types have buttons.
            page->subjectArray_ = CategoryModel::parsingDataWithResult(*reply).value_or(CategoryModel::List{});
            page->addSubjectButton();
        });
}

void CategoryViewController::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    // Index 1 retries; any other index gives up, leaves the page and reports failure without a
    // word.
    if (index == 1) {
        requestCategoryInfo();
        return;
    }
    const auto keepAlive = selfAs(this);  // the search page lets go of this page when told
    backBtnClicked();
    if (const auto delegate = delegate_.lock()) {
        delegate->categorySearchWithSearchWord_isSuccess(std::nullopt, false);
    }
}

// Starting from the header's own bottom gives an empty row a sensible end: the next header then
// follows directly below this one.
double CategoryViewController::bottomOf(const Buttons& buttons, const CategoryLabel& header) {
    double bottom = header.frame().origin.y + header.frame().size.height;
    for (const auto& button : buttons) {
        bottom = std::max(bottom, button->frame().origin.y + button->frame().size.height);
    }
    return bottom;
}

// Needs the row above to be filled already. With the first header at 10 and one line of subjects,
// the buttons run from 30 to 60 and the next header lands at 65.
void CategoryViewController::placeHeader(CategoryLabel& header, const Buttons& rowAbove,
                                         const CategoryLabel& headerAbove) {
    header.setFrame(ui::Rect{kCategoryHeaderX, bottomOf(rowAbove, headerAbove) + kCategoryHeaderGap,
                             CategoryLabel::kWidth, CategoryLabel::kHeight});
}

// Replaces a row's buttons and returns the chosen one, or null for an empty row. The row being
// replaced lies below the pressed button, so a tap does not remove the button whose handler is
// running.
std::shared_ptr<CategoryButton> CategoryViewController::fillRow(Buttons& buttons, const CategoryLabel& header,
                                                                const CategoryOptions& options, RowLayout layout,
                                                                Pick pick, bool secondOfTwoBelow) {
    for (const auto& old : buttons) {
        old->removeFromSuperview();
    }
    buttons.clear();
    const double width = ui::Screen::main().width();
    // The margins and gaps are taken off before dividing: on a width of 375, five per line with a
    // gap of 20 gives (375 - 40 - 80) / 5 = 51. The count per line must not be zero.
    const double buttonWidth =
        (width - 2 * kCategoryLeftMargin - (layout.perLine - 1) * layout.gap) / layout.perLine;
    const double top = header.frame().origin.y + header.frame().size.height + kCategoryHeaderGap;
    const auto weak = std::weak_ptr<CategoryViewController>(selfAs(this));
    for (std::size_t i = 0; i < options.size(); ++i) {
        const auto column = static_cast<double>(i % static_cast<std::size_t>(layout.perLine));
        const auto line = static_cast<double>(i / static_cast<std::size_t>(layout.perLine));
        ui::Rect frame{kCategoryLeftMargin + column * (buttonWidth + layout.gap),
                       top + line * (kCategoryButtonHeight + layout.lineGap), buttonWidth, kCategoryButtonHeight};
        // Exactly two options are stacked instead of set side by side: the second returns to the
        // left margin, 40 below the first.
        if (secondOfTwoBelow && options.size() == 2 && i == 1) {
            frame.origin = {kCategoryLeftMargin, top + kCategoryButtonHeight + kCategoryTwoVersionsGap};
        }
        auto button = ui::make<CategoryButton>(options[i].first, options[i].second, [weak, pick](ui::Control& sender) {
            auto* pressed = dynamic_cast<CategoryButton*>(&sender);
            if (const auto page = weak.lock(); page && pressed) {
                ((*page).*pick)(*pressed);
            }
        });
        button->setFrame(frame);
        backView_->addSubview(button);
        buttons.push_back(std::move(button));
    }
    if (buttons.empty()) {
        return nullptr;
    }
    // The first option is marked directly, without its tap handler; the caller goes on to build
    // the next row itself.
    buttons.front()->setSelected(true);
    return buttons.front();
}

void CategoryViewController::addSubjectButton() {
    // The header is made once and kept, so building the rows again after another reply does not
    // add a second one.
    if (!subjectLabel_) {
        subjectLabel_ = ui::make<CategoryLabel>("课程");
        subjectLabel_->setFrame(
            ui::Rect{kCategoryHeaderX, kCategoryFirstHeaderY, CategoryLabel::kWidth, CategoryLabel::kHeight});
        backView_->addSubview(subjectLabel_);
    }
    sBtn_ = fillRow(subjectButtonArray_, *subjectLabel_, categoryOptionsOf(subjectArray_), {5, 20, 10},
                    &CategoryViewController::subjectClicked);
    addGradeButton();
}

void CategoryViewController::addGradeButton() {
    if (!gradeLabel_) {
        gradeLabel_ = ui::make<CategoryLabel>("年级");
        backView_->addSubview(gradeLabel_);
    }
    placeHeader(*gradeLabel_, subjectButtonArray_, *subjectLabel_);
    // The grades are kept in a member because the version row later looks up its children there.
    // The subject's chosen button must be current before this lookup.
    gradeArray_ = categoryChildrenOf(subjectArray_, sBtn_);
    gBtn_ = fillRow(gradeButtonArray_, *gradeLabel_, categoryOptionsOf(gradeArray_), {4, 10, 10},
                    &CategoryViewController::gradeClikced);
    addVersionButton();
}

void CategoryViewController::addVersionButton() {
    if (!versionLabel_) {
        versionLabel_ = ui::make<CategoryLabel>("教材");
        backView_->addSubview(versionLabel_);
    }
    // The header moves each time, as the number of grade lines above it changes with the subject.
    placeHeader(*versionLabel_, gradeButtonArray_, *gradeLabel_);
    versionArray_ = categoryChildrenOf(gradeArray_, gBtn_);
    vBtn_ = fillRow(versionButtonArray_, *versionLabel_, categoryOptionsOf(versionArray_), {3, 5, 15},
                    &CategoryViewController::versionClicked, true);
    addStypeButton();
}

void CategoryViewController::addStypeButton() {
    if (!stypeLabel_) {
        stypeLabel_ = ui::make<CategoryLabel>("类型");
        backView_->addSubview(stypeLabel_);
    }
    placeHeader(*stypeLabel_, versionButtonArray_, *versionLabel_);
    // The types are the same for every version, but the row is rebuilt to follow the new height
    // above it, which also sets the choice back to the first type.
    tBtn_ = fillRow(stypeButtonArray_, *stypeLabel_, categoryDocumentTypes(), {4, 5, 15},
                    &CategoryViewController::stypeClicked);
    // This is the last row, so the scrollable height can be fixed here: its bottom plus a margin
    // of 20.
    backView_->setContentSize(
        {ui::Screen::main().width(), bottomOf(stypeButtonArray_, *stypeLabel_) + kCategoryContentBottom});
    m_rightBtn->setHidden(false);
}

bool CategoryViewController::choose(std::shared_ptr<CategoryButton>& chosen, CategoryButton& pressed) {
    // Pressing the chosen option again changes nothing and returns false, so the rows below keep
    // their choices.
    if (pressed.isSelected()) {
        return false;
    }
    if (chosen) {
        chosen->setSelected(false);
    }
    pressed.setSelected(true);
    // The row keeps shared ownership of its chosen button, so the pressed one must itself be held
    // by a shared pointer.
    chosen = std::dynamic_pointer_cast<CategoryButton>(pressed.shared_from_this());
    return true;
}

// A new subject rebuilds the grades, and through them the versions and types, each back at its
// first option.
void CategoryViewController::subjectClicked(CategoryButton& sender) {
    if (choose(sBtn_, sender)) {
        addGradeButton();
    }
}

void CategoryViewController::gradeClikced(CategoryButton& sender) {
    if (choose(gBtn_, sender)) {
        addVersionButton();
    }
}

void CategoryViewController::versionClicked(CategoryButton& sender) {
    if (choose(vBtn_, sender)) {
        addStypeButton();
    }
}

void CategoryViewController::stypeClicked(CategoryButton& sender) {
    // Nothing depends on the type, so the result is not needed.
    choose(tBtn_, sender);
}

// The values fill the path's slots by position, so their order here must match the pattern.
// Escaping comes last and covers the complete address, values included.
std::string CategoryViewController::categorySearchUrl(const std::string& subject, const std::string& grade,
                                                      const std::string& version, const std::string& stype,
                                                      const std::string& token) {
    return StringUrl::escapedUrl(
        HttpRequestManager::libraryUrl(categoryFill(kSearchPath, {subject, grade, version, stype, token})));
}

void CategoryViewController::finishClicked() {
    // The type row is filled last and from a fixed list, so a chosen type shows that the rows have
    // been built.
    if (!tBtn_) {
        return;  // no tree, no filter
    }
    // The address must be stored before the delegate is told, because the search page sends its
    // request during that call.
    HttpRequestManager::defaultManager().setCategorySearchUrl(
        categorySearchUrl(categoryKeyOf(sBtn_), categoryKeyOf(gBtn_), categoryKeyOf(vBtn_), categoryKeyOf(tBtn_),
                          HttpRequestManager::getLocalToken()));
    // The names form the text shown as the current search. An empty row adds no name, but its
    // separators remain.
    const std::string description = categoryNameOf(sBtn_) + "  " + categoryNameOf(gBtn_) + "  " +
                                    categoryNameOf(vBtn_) + "  " + categoryNameOf(tBtn_);
    // The page still has to go back after the delegate returns, so it holds itself alive in case
    // its owner lets go of it.
    const auto keepAlive = selfAs(this);
    if (const auto delegate = delegate_.lock()) {
        delegate->categorySearchWithSearchWord_isSuccess(description, true);
    }
    backBtnClicked();
}

}  // namespace lumesca
