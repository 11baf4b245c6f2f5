/*
 * Shows a grouped table whose sections fold and unfold by a tap on their header or its arrow. The
 * table is its own data source and delegate: it answers the platform's questions by passing them
 * to the weakly held mDataSource and mDelegate, and puts the fold state in between. That state is
 * one flag per section index, sized in numberOfSections and flipped in ChangeSectionStatus. The
 * reload that follows a flip makes numberOfRows answer again, with 0 for a folded section.
 */
#include "courseshop/GatelegSectionTableView.h"

#include "foundation/ColorExpanded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TableViewCell.h"

namespace lumesca {
namespace {

constexpr double kGatelegTitleInset = 10;
constexpr double kGatelegArrowSide = 20;
constexpr double kGatelegRuleHeight = 0.5;
// Keeps grouped sections from showing footer space.
constexpr double kGatelegFooterHeight = 0.000001;

// The arrow says what a tap on it does: a folded section unfolds, an unfolded one folds; each section has
// one, so a reader says its section first.
std::string gatelegArrowName(const std::string& section, bool folded) {
    return ui::spokenInRow(section, folded ? "展开" : "收起");
}

}  // namespace

GatelegSectionTableView::GatelegSectionTableView(ui::Rect frame)
    : ui::TableView(frame, ui::TableViewStyle::Grouped) {}

std::shared_ptr<GatelegSectionTableView> GatelegSectionTableView::initWithFrame_style(ui::Rect frame) {
    return ui::make<GatelegSectionTableView>(frame);
}

void GatelegSectionTableView::init() {
    ui::TableView::init();
    // The table is registered with itself through weak references, since strong ones would keep it
    // alive for good. Owners attach to mDataSource and mDelegate; replacing the two set here would
    // bypass the folding.
    const auto self = selfAs(this);
    setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    // Its rows' separators run the full width.
    setSeparatorInset({});
}

// True means folded. An index outside the known sections counts as unfolded, so asking before the
// sections have been counted does no harm.
bool GatelegSectionTableView::GetSectionStatus(int section) const {
    return section >= 0 && static_cast<std::size_t>(section) < arrSectionOff_.size() &&
           arrSectionOff_[static_cast<std::size_t>(section)];
}

void GatelegSectionTableView::ChangeSectionStatus(int section) {
    if (section < 0 || static_cast<std::size_t>(section) >= arrSectionOff_.size()) {
        return;
    }
    arrSectionOff_[static_cast<std::size_t>(section)] = !arrSectionOff_[static_cast<std::size_t>(section)];
    // Just this section is reloaded, so the others keep their rows; the flag has to be flipped
    // first because the reload reads it.
    reloadSections({section});
}

// The button's tag carries the section. The flag is flipped first, then the arrow's selected state
// and spoken name are read back from it, so a folded section ends up with a selected arrow that
// offers to unfold.
void GatelegSectionTableView::btnClicked(ui::Button& button) {
    const int section = button.tag();
    ChangeSectionStatus(section);
    button.setSelected(GetSectionStatus(section));
    button.setAccessibilityLabel(
        gatelegArrowName(titleForHeader(*this, section).value_or(std::string()), GetSectionStatus(section)));
}

// A tap on the header takes the section from the header's tag and goes the same way as a tap on
// the arrow.
void GatelegSectionTableView::sectionTaped(ui::GestureRecognizer& recognizer) {
    if (const auto header = recognizer.view()) {
        ChangeSectionStatus(header->tag());
    }
}

// Also keeps the flags in step with the section count. Resizing keeps the flags of the sections
// that remain and starts new ones unfolded: going from 3 sections to 2 and back to 3 forgets
// whether the third was folded. A negative count is taken as 0, and a released source drops all
// flags. Flags belong to positions, so they do not follow a section that moves to another index.
int GatelegSectionTableView::numberOfSections(ui::TableView&) {
    const auto source = mDataSource.lock();
    const int count = source ? std::max(source->numberOfSectionsInTableView(*this), 0) : 0;
    arrSectionOff_.resize(static_cast<std::size_t>(count), false);
    return count;
}

// A folded section reports no rows without asking the source. The source itself need not know
// about folding; it gives its full count, and row indexes reach it unchanged.
int GatelegSectionTableView::numberOfRows(ui::TableView&, int section) {
    const auto source = mDataSource.lock();
    return !source || GetSectionStatus(section) ? 0 : source->tableView_numberOfRowsInSection(*this, section);
}

std::shared_ptr<ui::TableViewCell> GatelegSectionTableView::cellForRow(ui::TableView&,
                                                                       const ui::IndexPath& indexPath) {
    const auto source = mDataSource.lock();
    return source ? source->tableView_cellForRowAtIndexPath(*this, indexPath) : nullptr;
}

std::optional<std::string> GatelegSectionTableView::titleForHeader(ui::TableView&, int section) {
    const auto source = mDataSource.lock();
    return source ? std::optional(source->tableView_titleForHeaderInSection(*this, section)) : std::nullopt;
}

// Gives no value once the delegate is released, as does the header height below.
std::optional<double> GatelegSectionTableView::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto delegate = mDelegate.lock();
    return delegate ? std::optional(delegate->tableView_heightForRowAtIndexPath(*this, indexPath))
                    : std::nullopt;
}

std::optional<double> GatelegSectionTableView::heightForHeader(ui::TableView&, int section) {
    const auto delegate = mDelegate.lock();
    return delegate ? std::optional(delegate->tableView_heightForHeaderInSection(*this, section))
                    : std::nullopt;
}

std::optional<double> GatelegSectionTableView::heightForFooter(ui::TableView&, int) {
    return kGatelegFooterHeight;
}

// Builds a new header at each call, so title, arrow and spoken name have to come from the current
// data and fold flag. The section is stored as the tag of both header and arrow, because their
// handlers learn it from there.
std::shared_ptr<ui::View> GatelegSectionTableView::viewForHeader(ui::TableView& table, int section) {
    const double width = ui::Screen::main().width();
    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
    header->setUserInteractionEnabled(true);
    header->setTag(section);
    header->setBackgroundColor(ColorExpanded::colorWithHexString(kHeaderColor).value_or(ui::Color::white()));
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(selfAs(this), &GatelegSectionTableView::sectionTaped);
    header->addGestureRecognizer(tap);

    // The title leaves room for the arrow and a gap: at a width of 375 it runs from 10 to 335, and
    // the arrow from 345 to 365.
    auto title = ui::make<ui::Label>(
        ui::Rect{kGatelegTitleInset, 0, width - 3 * kGatelegTitleInset - kGatelegArrowSide, kHeaderHeight});
    title->setFont(ui::Font::boldSystem(16));
    title->setTextColor(ui::Color::darkGray());
    title->setTextAlignment(ui::TextAlignment::Left);
    title->setUserInteractionEnabled(false);
    title->setText(titleForHeader(table, section).value_or(""));
    header->addSubview(title);

    auto arrow = ui::make<ui::Button>(ui::Rect{width - kGatelegTitleInset - kGatelegArrowSide,
                                               (kHeaderHeight - kGatelegArrowSide) / 2, kGatelegArrowSide,
                                               kGatelegArrowSide});
    // The normal image stands for an unfolded section and the selected one for a folded section,
    // which matches setSelected below and in btnClicked.
    arrow->setImage(ui::Image::named(kUnfoldedArrow));
    arrow->setImage(ui::Image::named(kFoldedArrow), ui::ControlState::Selected);
    arrow->setAccessibilityLabel(gatelegArrowName(title->text(), GetSectionStatus(section)));
    arrow->setTag(section);
    arrow->setSelected(GetSectionStatus(section));
    // The table holds the header on screen, the header its arrow and the arrow this closure, so
    // the table is captured weakly to avoid a cycle.
    arrow->addAction(ui::ControlEvent::TouchUpInside,
                     [weak = std::weak_ptr<GatelegSectionTableView>(selfAs(this))](ui::Control& control) {
                         const auto owner = weak.lock();
                         if (auto* button = dynamic_cast<ui::Button*>(&control); owner && button) {
                             owner->btnClicked(*button);
                         }
                     });
    header->addSubview(arrow);

    auto rule =
        ui::make<ui::View>(ui::Rect{0, kHeaderHeight - kGatelegRuleHeight, width, kGatelegRuleHeight});
    rule->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    header->addSubview(rule);
    return header;
}

void GatelegSectionTableView::willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) {}

void GatelegSectionTableView::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // The highlight is cleared first and without animation, even when no delegate is left to hear
    // of the tap.
    deselectRow(indexPath, false);
    if (const auto delegate = mDelegate.lock()) {
        delegate->tableView_didSelectRowAtIndexPath(*this, indexPath);
    }
}

}  // namespace lumesca
