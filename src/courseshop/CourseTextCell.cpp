/*
 * Shows one block of text in three looks and works out the row height it needs. init makes the
 * labels once, setStyle picks colours and which lines are visible, setIntroText or setModel
 * supplies the words, and layoutSubviews places the introduction. heightForText_style runs without
 * a cell, so its widths and paddings have to stay in step with those in layoutSubviews.
 */
#include "courseshop/CourseTextCell.h"

#include <limits>

#include "foundation/ColorExpanded.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kTextRowInset = 20;
constexpr double kTextRowLineHeight = 20;
// Comes to 70: three lines of 20 plus 10, the y at which a bundle's introduction starts.
constexpr double kTextRowBundleLinesHeight = 3 * kTextRowLineHeight + 10;

// The height is left unbounded so that the width alone decides the wrapping and the result is the
// full height of the text.
double textRowMeasure(const std::string& text, double fontSize, double width) {
    return ui::AttributedString(text)
        .boundingRect({width, std::numeric_limits<double>::max()}, ui::Font::system(fontSize))
        .height();
}

}  // namespace

CourseTextCell::CourseTextCell(std::string reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void CourseTextCell::init() {
    TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Screen::main().width();
    introLabel_ = ui::make<ui::Label>(ui::Rect{10, 0, width - 20, 0});
    introLabel_->setNumberOfLines(0);
    introLabel_->setFont(ui::Font::system(18));
    contentView()->addSubview(introLabel_);
    // Makes one of the bundle lines, hidden until setStyle selects the bundle style. The tops are
    // 5, 25 and 45, so the last line ends at 65, 5 above the introduction.
    const auto bundleLine = [&](double y) {
        auto label =
            ui::make<ui::Label>(ui::Rect{kTextRowInset, y, width - 2 * kTextRowInset, kTextRowLineHeight});
        label->setFont(ui::Font::system(12));
        label->setTextColor(ColorExpanded::colorWithHexString("#001b39").value_or(ui::Color::black()));
        label->setHidden(true);
        contentView()->addSubview(label);
        return label;
    };
    authorLabel_ = bundleLine(5);
    numLabel_ = bundleLine(5 + kTextRowLineHeight);
    peopleLabel_ = bundleLine(5 + 2 * kTextRowLineHeight);
}

void CourseTextCell::setStyle(int style) {
    style_ = style;
    const bool bundle = style == kBundleStyle;
    for (const auto& line : {authorLabel_, numLabel_, peopleLabel_}) {
        line->setHidden(!bundle);
    }
    switch (style) {
        case kNoticeStyle:
            introLabel_->setTextColor(ui::Color::gray());
            introLabel_->setTextAlignment(ui::TextAlignment::Center);
            break;
        case kBundleStyle:
            introLabel_->setTextColor(
                ColorExpanded::colorWithHexString("#9d9d9d").value_or(ui::Color::gray()));
            introLabel_->setTextAlignment(ui::TextAlignment::Left);
            introLabel_->setFont(ui::Font::system(12));
            break;
        default:
            introLabel_->setTextColor(ui::Color::black());
            introLabel_->setTextAlignment(ui::TextAlignment::Left);
            break;
    }
    // The introduction's frame depends on the style, so a change of style needs a new layout pass.
    setNeedsLayout();
}

void CourseTextCell::setIntroText(const std::string& text) {
    introLabel_->setText(text);
    setNeedsLayout();
}

// Fills the texts but does not choose the style; setStyle has to do that. A null record is stored
// and the old texts stay. A missing resource or buyer count leaves its caption with nothing after
// it.
void CourseTextCell::setModel(CourseModel::Ptr model) {
    model_ = std::move(model);
    if (!model_) {
        return;
    }
    authorLabel_->setText("主讲人：" + model_->author);
    numLabel_->setText("资源数量：" + model_->res_num.value_or(""));
    peopleLabel_->setText("已购人数：" +
                          (model_->purchase_num ? std::to_string(*model_->purchase_num) : std::string()));
    setIntroText(model_->introduce);
}

void CourseTextCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = bounds().width();
    if (style_ == kBundleStyle) {
        const double textWidth = width - 2 * kTextRowInset;
        introLabel_->setFrame({kTextRowInset, kTextRowBundleLinesHeight, textWidth,
                               textRowMeasure(introLabel_->text(), 12, textWidth)});
    } else {
        // Takes off the 5 that heightForText_style adds, so the label gets the measured height
        // back. The lower bound of 0 keeps a row not yet sized from giving a height of -5.
        introLabel_->setFrame({10, 0, width - 20, std::max(0.0, bounds().height() - 5)});
    }
}

// For a text measured 40 high, styles 0 and 1 give 45 and style 2 gives 130: the introduction runs
// from 70 to 110, with 20 left below. It measures against the screen width while layoutSubviews
// uses the cell's own, so the two agree when the cell is as wide as the screen.
double CourseTextCell::heightForText_style(const std::string& text, int style) {
    const double width = ui::Screen::main().width();
    switch (style) {
        case kIntroductionStyle:
        case kNoticeStyle:
            return textRowMeasure(text, 18, width - 20) + 5;
        case kBundleStyle:
            return textRowMeasure(text, 12, width - 40) + 90;
        default:
            return 0;
    }
}

}  // namespace lumesca
