/*
 * Draws the head of a course list and sizes itself to its content. The fixed parts are built in
 * init; setModel then fills in the banner and introduction, shows or hides the year row and
 * finally sets the view's own height. Layout runs from top to bottom, each part placed from the
 * lower edge of the one above, so a text must be set and fitted before its frame is read. A tap on
 * a year moves the selection and hands the year's id to yearSelectHandler; loading that year's
 * data is left to the handler.
 */
#include "courseshop/LastTopicHeader.h"

#include "courseshop/CourseLabelLayout.h"
#include "courseshop/KXCourseViewModel.h"
#include "foundation/ColorExpanded.h"
#include "platform/net/URL.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kLastTopicBannerHeight = 160;
constexpr double kLastTopicBandHeight = 10;
constexpr double kLastTopicGap = 5;
constexpr double kLastTopicInset = 10;
constexpr double kLastTopicTitleWidth = 150;
constexpr double kLastTopicTitleHeight = 20;
constexpr double kLastTopicYearRowHeight = 25;
constexpr double kLastTopicYearWidth = 46;
// Distance between the left edges of neighbouring buttons: the button's 46 and a gap of 10.
constexpr double kLastTopicYearPitch = 56;

ui::Color lastTopicGrey() {
    return ui::Color::rgb(243, 244, 246);
}

}  // namespace

void LYearButton::setModel(ComboYearModel::Ptr model) {
    model_ = std::move(model);
    // A null model is accepted and leaves the button without a title and unselected.
    setTitle(model_ ? model_->yearname : std::string());
    titleLabel()->setFont(ui::Font::system(13));
    setTitleColor(ui::Color::black());
    setTitleColor(ColorExpanded::colorWithHexString("#4E9056").value_or(ui::Color::green()),
                  ui::ControlState::Selected);
    setSelected(model_ && model_->isCurrent());
}

void LastTopicHeader::init() {
    ui::View::init();
    const double width = frame().width();
    bannerView_ = ui::make<RemoteImageView>(ui::Rect{0, 0, width, kLastTopicBannerHeight},
                                            ui::Image::named(kBannerPlaceholder));
    addSubview(bannerView_);
    sepView_ = ui::make<ui::View>(ui::Rect{0, kLastTopicBannerHeight, width, kLastTopicBandHeight});
    sepView_->setBackgroundColor(lastTopicGrey());
    addSubview(sepView_);
    titleLabel_ = ui::make<ui::Label>(ui::Rect{(width - kLastTopicTitleWidth) / 2,
                                               sepView_->frame().maxY() + kLastTopicGap, kLastTopicTitleWidth,
                                               kLastTopicTitleHeight});
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::white());
    titleLabel_->setFont(ui::Font::system(15));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setBackgroundColor(ui::Color::rgb(53, 195, 169));
    addSubview(titleLabel_);
    // Starts with no height, because there is no text to measure until setModel fits it.
    introduceLabel_ = ui::make<ui::Label>(ui::Rect{
        kLastTopicInset, titleLabel_->frame().maxY() + kLastTopicGap, width - 2 * kLastTopicInset, 0});
    introduceLabel_->setNumberOfLines(0);
    introduceLabel_->setFont(ui::Font::system(14));
    introduceLabel_->setTextColor(ui::Color::darkGray());
    addSubview(introduceLabel_);
}

void LastTopicHeader::setModel(KXComboModel::Ptr model) {
    // Stored before the check, so a null model is what model() returns from then on, while the
    // views keep showing their last content.
    model_ = std::move(model);
    if (!model_) {
        return;
    }
    const double width = frame().width();
    bannerView_->setImageForAllSDK_withDefaultImage(net::URL::withString(model_->pic_path),
                                                    ui::Image::named(kBannerPlaceholder));
    introduceLabel_->setAttributedText(KXCourseViewModel::getLastTopicIntroduceWithText(model_->introduce));
    // Must come before the frame is read below, since the year row and the total height both
    // depend on this label's lower edge.
    fitLabelHeightToWidth(*introduceLabel_);
    double bottom = introduceLabel_->frame().maxY() + kLastTopicInset;
    if (model_->yearinfo.size() >= 2) {
        // The row is made on the first model with two years or more. Later models with fewer years
        // only hide it, so it can come back with its buttons unchanged.
        if (!yearButtonView_) {
            yearButtonView_ = ui::make<ui::View>(ui::Rect{0, 0, width, kLastTopicYearRowHeight});
            yearButtonView_->setBackgroundColor(lastTopicGrey());
            addSubview(yearButtonView_);
            tipLabel_ = ui::make<ui::Label>(
                ui::Rect{kLastTopicInset, kLastTopicYearRowHeight, width - 2 * kLastTopicInset, 0});
            tipLabel_->setNumberOfLines(0);
            tipLabel_->setFont(ui::Font::system(11));
            tipLabel_->setTextColor(
                ColorExpanded::colorWithHexString("A5A5A5").value_or(ui::Color::lightGray()));
            tipLabel_->setBackgroundColor(lastTopicGrey());
            yearButtonView_->addSubview(tipLabel_);
        }
        // Later models do not rebuild the buttons, so their own lists of years and current marks
        // have no effect on the row.
        if (yearButtons_.empty()) {
            buildYearButtons();
        }
        // The notice sits directly under the buttons inside the row. One fitted to a height of 30
        // ends at 25 + 30 = 55, which becomes the height of the row.
        double rowHeight = kLastTopicYearRowHeight;
        if (model_->presaleinfo.empty()) {
            tipLabel_->setText("");
            tipLabel_->setHidden(true);
        } else {
            tipLabel_->setHidden(false);
            tipLabel_->setText(model_->presaleinfo);
            fitLabelHeightToWidth(*tipLabel_);
            rowHeight = tipLabel_->frame().maxY();
        }
        yearButtonView_->setHidden(false);
        // If the introduction ends at 230 and there is no notice, the row runs from 235 to 260 and
        // the header is 260 high. Without the row the header would be 240 high.
        yearButtonView_->setFrame({0, introduceLabel_->frame().maxY() + kLastTopicGap, width, rowHeight});
        bottom = yearButtonView_->frame().maxY();
    } else if (yearButtonView_) {
        yearButtonView_->setHidden(true);
    }
    ui::Rect own = frame();
    own.size.height = bottom;
    setFrame(own);
}

void LastTopicHeader::buildYearButtons() {
    for (std::size_t index = 0; index < model_->yearinfo.size(); ++index) {
        // The buttons start at 10, 66, 122 and so on.
        const double x = kLastTopicInset + static_cast<double>(index) * kLastTopicYearPitch;
        auto button = ui::make<LYearButton>(ui::Rect{x, 0, kLastTopicYearWidth, kLastTopicYearRowHeight});
        button->setModel(model_->yearinfo[index]);
        button->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<LastTopicHeader>(selfAs(this))](ui::Control& control) {
                              const auto header = weak.lock();
                              if (auto* year = dynamic_cast<LYearButton*>(&control); header && year) {
                                  header->yearClicked(*year);
                              }
                          });
        yearButtonView_->addSubview(button);
        if (index > 0) {
            // The line stands in the middle of the gap before this button: for the second one, at
            // 66, the gap runs from 56 to 66 and the line from 60.5 to 61.5.
            auto separator = ui::make<ui::View>(ui::Rect{x - kLastTopicYearPitch + kLastTopicYearWidth + 4.5,
                                                         3, 1, kLastTopicYearRowHeight - 6});
            separator->setBackgroundColor(
                ColorExpanded::colorWithHexString("#C2C3C5").value_or(ui::Color::lightGray()));
            yearButtonView_->addSubview(separator);
        }
        yearButtons_.push_back(std::move(button));
    }
}

void LastTopicHeader::yearClicked(LYearButton& button) {
    // Tapping the chosen year again does not call the handler, so it starts no new load.
    if (button.isSelected()) {
        return;
    }
    for (const auto& other : yearButtons_) {
        // Compares the buttons themselves and not their year ids, so exactly the tapped one ends
        // up selected.
        other->setSelected(other.get() == &button);
    }
    // Called after the selection has moved, so the handler already sees the new choice.
    if (yearSelectHandler && button.model()) {
        yearSelectHandler(button.model()->yearid);
    }
}

}  // namespace lumesca
