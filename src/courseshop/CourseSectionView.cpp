/*
 * Builds and runs the head row of one chapter: arrow, name and, in the full form, a buy button.
 * The two factories differ just in the free-form flag, which hides the button and the separator
 * line. init makes the subviews and then hands the stored record to setModel, which fills them.
 * Taps go the other way: viewClicked and buyClicked act on the same shared record and report to
 * the weak delegate, so the views must exist before setModel is given a record.
 */
#include "courseshop/CourseSectionView.h"

#include "courseshop/CourseVisitorGuard.h"
#include "foundation/ColorExpanded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kSectionMargin = 10;
constexpr double kSectionIconSide = 15;
constexpr double kSectionBuyWidth = 50;
constexpr double kSectionBuyHeight = 26;

}  // namespace

CourseSectionView::CourseSectionView(int section, KnowledgeModel::Ptr model, bool freeForm)
    : View(ui::Rect{0, 0, ui::Screen::main().width(), kHeight}),
      section_(section),
      model_(std::move(model)),
      freeForm_(freeForm) {}

std::shared_ptr<CourseSectionView> CourseSectionView::initWithSection_model(int section,
                                                                            KnowledgeModel::Ptr model) {
    return ui::make<CourseSectionView>(section, std::move(model), false);
}

std::shared_ptr<CourseSectionView> CourseSectionView::initWithFreeSection_model(int section,
                                                                                KnowledgeModel::Ptr model) {
    return ui::make<CourseSectionView>(section, std::move(model), true);
}

void CourseSectionView::init() {
    View::init();
    setBackgroundColor(ui::Color::white());
    const double width = bounds().width();
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The recognizer belongs to this view and keeps the closure, so a strong reference here would
    // make a cycle and the head would never be freed.
    tap->addTarget(this, [weak = std::weak_ptr<CourseSectionView>(selfAs(this))](ui::GestureRecognizer&) {
        if (const auto header = weak.lock()) {
            header->viewClicked();
        }
    });
    addGestureRecognizer(tap);
    sepLine_ = ui::make<ui::View>(ui::Rect{0, kHeight - 1, width, 1});
    sepLine_->setBackgroundColor(
        ColorExpanded::colorWithHexString("#ececec").value_or(ui::Color::lightGray()));
    sepLine_->setHidden(freeForm_);
    addSubview(sepLine_);
    hiddenIcon_ = ui::make<ui::ImageView>(
        ui::Rect{kSectionMargin, (kHeight - kSectionIconSide) / 2, kSectionIconSide, kSectionIconSide});
    addSubview(hiddenIcon_);
    const double titleX = kSectionMargin * 2 + kSectionIconSide;
    // In the full form the title stops 10 short of the button: on a 375 wide screen it starts at
    // 35 and is 270 wide, ending at 305, while the button starts at 315.
    const double titleWidth = freeForm_ ? width - kSectionIconSide - kSectionMargin
                                        : width - titleX - kSectionBuyWidth - 2 * kSectionMargin;
    titleLabel_ = ui::make<ui::Label>(ui::Rect{titleX, 0, titleWidth, kHeight});
    titleLabel_->setTextColor(ColorExpanded::colorWithHexString("#02152c").value_or(ui::Color::black()));
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    titleLabel_->setText(kLoadingTitle);
    addSubview(titleLabel_);
    buyButton_ = ui::make<ui::Button>(ui::Rect{width - kSectionBuyWidth - kSectionMargin,
                                               (kHeight - kSectionBuyHeight) / 2, kSectionBuyWidth,
                                               kSectionBuyHeight});
    buyButton_->setBackgroundImage(ui::Image::named("kxbought"));
    buyButton_->setBackgroundImage(ui::Image::named("kxboughtSe"), ui::ControlState::Selected);
    buyButton_->setTitleColor(ui::Color::white());
    buyButton_->titleLabel()->setFont(ui::Font::system(14));
    buyButton_->setHidden(freeForm_);
    buyButton_->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<CourseSectionView>(selfAs(this))](ui::Control&) {
                              if (const auto header = weak.lock()) {
                                  header->buyClicked();
                              }
                          });
    addSubview(buyButton_);
    // Comes last because setModel writes to the icon, label and button made above. With a null
    // record it returns early and the loading title stays.
    setModel(model_);
}

// A null record is stored too, which turns both click handlers off, but what is on screen stays as
// it was.
void CourseSectionView::setModel(KnowledgeModel::Ptr model) {
    model_ = std::move(model);
    if (!model_) {
        return;
    }
    hiddenIcon_->setImage(ui::Image::named(model_->isOn ? "list_dropArrow" : "list_drop"));
    titleLabel_->setText(model_->name);
    // Exactly 1 counts as bought; another non-zero value, such as 2, still offers the purchase.
    const bool bought = model_->isbuy == 1;
    buyButton_->setTitle(bought ? kBoughtTitle : kBuyTitle);
    buyButton_->setSelected(bought);
    buyButton_->setUserInteractionEnabled(!bought);
}

void CourseSectionView::viewClicked() {
    if (!model_) {
        return;
    }
    // The record is flipped before the delegate is told, so the owner already reads the new state.
    // The arrow image is not touched here; it changes when setModel runs again. The flip stays
    // even if the delegate is gone.
    model_->isOn = !model_->isOn;
    if (const auto owner = delegate.lock()) {
        owner->courseSectionIsOnWithSection(section_);
    }
}

void CourseSectionView::buyClicked() {
    // The record is checked first, so a head without one shows no refusal tip. For a visitor the
    // guard shows the tip itself and the purchase ends here.
    if (!model_ || refuseCourseVisitor(selfAs(this))) {
        return;
    }
    if (const auto owner = delegate.lock()) {
        owner->courseSectionBuyWithNId(model_->myId);
    }
}

}  // namespace lumesca
