/*
 * Stacks the bundle header from top to bottom, taking each view's position from the bottom edge of
 * the one above it. init builds the fixed part, and for type "3" also the two tabs, after which
 * the height is final. For other types setModel adds the sub-package buttons once and rebuilds the
 * information block and subject buttons each time, so the height can change with every model and
 * the owner has to install the header in its table again. Taps run from the action set in makeTab
 * to one of the two selection methods, which update the buttons and the public selection before
 * telling the delegate.
 */
#include "courseshop/KXMutiHeaderView.h"

#include "courseshop/CourseLabelLayout.h"
#include "courseshop/KXCourseViewModel.h"
#include "foundation/ColorExpanded.h"
#include "platform/net/URL.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kMutiMargin = 10;
constexpr double kMutiCoverHeight = 180;
constexpr double kMutiLineHeight = 20;
constexpr double kMutiTabHeight = 40;
constexpr double kMutiSubjectWidth = 70;
constexpr double kMutiPreSellSide = 15;

// Falls back to dark gray when the string yields no colour.
ui::Color mutiHex(const char* hex) {
    return ColorExpanded::colorWithHexString(hex).value_or(ui::Color::darkGray());
}

std::shared_ptr<ui::Label> mutiLabel(ui::View& parent, ui::Rect frame, double size, const char* hex) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(mutiHex(hex));
    parent.addSubview(label);
    return label;
}

}  // namespace

// The width is the screen's and the height starts at 0; buildTabs or rebuildPackagePart sets the
// real height once the last view is placed.
KXMutiHeaderView::KXMutiHeaderView(std::string type)
    : ui::View(ui::Rect{0, 0, ui::Screen::main().width(), 0}), type_(std::move(type)) {}

std::shared_ptr<KXMutiHeaderView> KXMutiHeaderView::initWithType(const std::string& type) {
    return ui::make<KXMutiHeaderView>(type);
}

// Each frame reads the previous one, so the views must be made in this order. The title runs from
// 190 (180 + 10) to 210, the price from 215 to 235, and the centre line sits at 245 and ends at
// 246, where the tabs or the package part begin.
void KXMutiHeaderView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::white());
    const double width = frame().width();
    imageView_ = ui::make<RemoteImageView>(ui::Rect{0, 0, width, kMutiCoverHeight},
                                           ui::Image::named(kPlaceholderImage));
    addSubview(imageView_);
    titleLabel_ = mutiLabel(
        *this, {kMutiMargin, kMutiCoverHeight + kMutiMargin, width - 2 * kMutiMargin, kMutiLineHeight}, 15,
        "#02152c");
    preSellView_ = ui::make<ui::ImageView>(
        ui::Rect{0, titleLabel_->frame().y() + 2, kMutiPreSellSide * 2, kMutiPreSellSide});
    // The member is declared as a plain ui::View, so the cast is needed to reach setImage; it is
    // valid because the object was made as an ImageView just above.
    std::static_pointer_cast<ui::ImageView>(preSellView_)->setImage(ui::Image::named("KXYushou"));
    preSellView_->setHidden(true);
    addSubview(preSellView_);
    priceLabel_ = ui::make<ui::Label>(
        ui::Rect{kMutiMargin, titleLabel_->frame().maxY() + 5, width - 2 * kMutiMargin, kMutiLineHeight});
    addSubview(priceLabel_);
    centerLine_ = ui::make<ui::View>(ui::Rect{0, priceLabel_->frame().maxY() + kMutiMargin, width, 1});
    centerLine_->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    addSubview(centerLine_);
    // The position here is provisional: the bottom strip moves under the last view in buildTabs or
    // rebuildPackagePart.
    bottomLine_ = ui::make<ui::View>(ui::Rect{0, 0, width, kMutiMargin});
    bottomLine_->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    addSubview(bottomLine_);
    if (!isPackage()) {
        buildTabs();
    }
}

std::shared_ptr<KXGreenLineButton> KXMutiHeaderView::makeTab(ui::View& parent, ui::Rect frame, bool line,
                                                             const std::string& title, bool forSubject) {
    auto button = KXGreenLineButton::initWithFrame_needBottomLine(frame, line);
    button->setTitle(title);
    // The header owns its buttons, so the action holds the header weakly; a strong pointer would
    // form a cycle and neither would be freed. No shared pointer to the header can exist while its
    // constructor runs, which is why tabs are made from init or later.
    button->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr<KXMutiHeaderView>(selfAs(this)),
                                                        forSubject](ui::Control& control) {
        const auto header = weak.lock();
        auto* tab = dynamic_cast<KXGreenLineButton*>(&control);
        if (!header || !tab) {
            return;
        }
        if (forSubject) {
            header->courseButtonSelected(*tab);
        } else {
            header->cateButtonSelected(*tab);
        }
    });
    parent.addSubview(button);
    return button;
}

void KXMutiHeaderView::buildTabs() {
    const double width = frame().width();
    mutiView_ = ui::make<ui::View>(ui::Rect{0, centerLine_->frame().maxY(), width, kMutiTabHeight});
    addSubview(mutiView_);
    const char* titles[] = {kIntroTab, kCatalogueTab};
    for (int index = 0; index < 2; ++index) {
        // width is a double, so the halves are exact: on a 375-wide screen the second tab starts
        // at 187.5.
        auto tab = makeTab(*mutiView_, {index * width / 2, 0, width / 2, kMutiTabHeight}, true, titles[index],
                           false);
        // The first tab starts selected, which matches the page controller's leftPage_ starting as
        // true.
        tab->setSelected(index == 0);
        cateButtons_.push_back(std::move(tab));
    }
    // With the centre line ending at 246, the tabs end at 286, the strip at 296, and 296 becomes
    // the header's height.
    bottomLine_->setFrame({0, mutiView_->frame().maxY(), width, kMutiMargin});
    ui::Rect own = frame();
    own.size.height = bottomLine_->frame().maxY();
    setFrame(own);
}

// A null model is stored, but the views keep what they showed before.
void KXMutiHeaderView::setModel(CourseModel::Ptr model) {
    model_ = std::move(model);
    if (!model_) {
        return;
    }
    imageView_->setImageForAllSDK_withDefaultImage(net::URL::withString(model_->pic_path),
                                                   ui::Image::named(kPlaceholderImage));
    titleLabel_->setText(model_->title);
    ui::Rect title = titleLabel_->frame();
    // The title is measured on one practically endless line, then capped so that the pre-sale mark
    // still fits behind it. On a 375-wide screen the cap is 375 - 30 - 30 = 315: a longer title
    // ends at 325 and the mark spans 340 to 370. A title measuring 120 ends at 130 and puts the
    // mark at 145.
    title.size.width = std::min(titleLabel_->sizeThatFits({100000, title.height()}).width,
                                frame().width() - 3 * kMutiMargin - 2 * kMutiPreSellSide);
    titleLabel_->setFrame(title);
    priceLabel_->setAttributedText(
        KXCourseViewModel::getMutiPriceTextWithNewPrice_oldPrice(model_->due, model_->price));
    // Only the value 1 shows the mark; the page controller handles 2 separately, as a bundle still
    // to come.
    preSellView_->setHidden(model_->presale != 1);
    ui::Rect mark = preSellView_->frame();
    mark.origin.x = title.maxX() + kMutiPreSellSide;
    preSellView_->setFrame(mark);
    if (isPackage()) {
        // Built once, from the first model that has sub-packages. Building them again for a later
        // variant would put the selection back on the first one. This must come before
        // rebuildPackagePart, which places its block under these buttons.
        if (!bagButtonView_ && !model_->sub_combos.empty()) {
            buildSubPackages();
        }
        rebuildPackagePart();
    }
}

void KXMutiHeaderView::buildSubPackages() {
    const double width = frame().width();
    bagButtonView_ =
        ui::make<ui::ScrollView>(ui::Rect{0, centerLine_->frame().maxY(), width, kMutiTabHeight});
    addSubview(bagButtonView_);
    // Two buttons fill the width and further ones are reached by scrolling: three on a 375-wide
    // screen give a content width of 562.5.
    const double buttonWidth = width / 2;
    for (std::size_t index = 0; index < model_->sub_combos.size(); ++index) {
        const auto& entry = model_->sub_combos[index];
        auto button = makeTab(*bagButtonView_,
                              {static_cast<double>(index) * buttonWidth, 0, buttonWidth, kMutiTabHeight},
                              false, entry->name, false);
        button->myId = resourceIdText(entry->myId);
        button->setSelected(index == 0);
        // The first sub-package is preselected without telling the delegate; the page controller
        // derives the same id itself when the first reply arrives.
        if (index == 0) {
            selectedCate = button->myId;
        }
        cateButtons_.push_back(std::move(button));
    }
    bagButtonView_->setContentSize(
        {buttonWidth * static_cast<double>(model_->sub_combos.size()), kMutiTabHeight});
}

void KXMutiHeaderView::rebuildPackagePart() {
    const double width = frame().width();
    // The block starts at 286 when there are sub-package buttons (246 + 40) and at 246 when there
    // are none.
    const double top = bagButtonView_ ? bagButtonView_->frame().maxY() : centerLine_->frame().maxY();
    // The old block has to leave the view first, or the new one would be laid over it.
    if (introduceView_) {
        introduceView_->removeFromSuperview();
    }
    // The height stays 0 until the introduction has been measured and is set at the end of the
    // block.
    introduceView_ = ui::make<ui::View>(ui::Rect{0, top, width, 0});
    introduceView_->setBackgroundColor(mutiHex("#EFF4EF"));
    addSubview(introduceView_);
    const double inner = width - 2 * kMutiMargin;
    auto author = mutiLabel(*introduceView_, {kMutiMargin, 5, inner, kMutiLineHeight}, 12, "#001b39");
    author->setText("主讲人：" + model_->author);
    auto count = mutiLabel(*introduceView_, {kMutiMargin, author->frame().maxY(), inner, kMutiLineHeight}, 12,
                           "#001b39");
    count->setText("资源数量：" + model_->res_num.value_or(""));
    // The count label shrinks to its text so that its right edge tells where the buyers label may
    // start.
    ui::Rect countFrame = count->frame();
    countFrame.size.width = count->sizeThatFits({100000, kMutiLineHeight}).width;
    count->setFrame(countFrame);
    auto buyers =
        mutiLabel(*introduceView_, {width / 2, countFrame.y(), width / 2 - kMutiMargin, kMutiLineHeight}, 12,
                  "#001b39");
    buyers->setText("已购人数：" +
                    (model_->purchase_num ? std::to_string(*model_->purchase_num) : std::string()));
    // The buyers label starts at the middle unless the count reaches too far. On a 375-wide screen
    // the middle is 187.5; a count text 200 wide ends at 210, so the buyers label moves to 220.
    if (buyers->frame().x() < countFrame.maxX() + kMutiMargin) {
        ui::Rect moved = buyers->frame();
        moved.origin.x = countFrame.maxX() + kMutiMargin;
        buyers->setFrame(moved);
    }
    auto introduce = mutiLabel(*introduceView_, {kMutiMargin, countFrame.maxY(), inner, 0}, 11, "#9d9d9d");
    // Unlimited lines and the text must both be set before the height is fitted, and the block's
    // own height is then read from the result.
    introduce->setNumberOfLines(0);
    introduce->setText(model_->introduce);
    fitLabelHeightToWidth(*introduce);
    introduceView_->setFrame({0, top, width, introduce->frame().maxY() + 5});

    if (!courseButtonView_) {
        courseButtonView_ = ui::make<ui::ScrollView>(ui::Rect{0, 0, width, kMutiTabHeight});
        courseButtonView_->setBackgroundColor(ui::Color::white());
        addSubview(courseButtonView_);
    }
    // Each model brings its own subjects, so the buttons are replaced while their scroll view is
    // kept.
    for (const auto& button : courseButtons_) {
        button->removeFromSuperview();
    }
    courseButtons_.clear();
    courseButtonView_->setFrame({0, introduceView_->frame().maxY(), width, kMutiTabHeight});
    for (std::size_t index = 0; index < model_->subjects.size(); ++index) {
        const auto& entry = model_->subjects[index];
        auto button =
            makeTab(*courseButtonView_,
                    {static_cast<double>(index) * kMutiSubjectWidth, 0, kMutiSubjectWidth, kMutiTabHeight},
                    true, entry->name, true);
        button->titleLabel()->setFont(ui::Font::system(11));
        button->titleLabel()->setNumberOfLines(2);
        button->myId = resourceIdText(entry->myId);
        // selectedCourse outlives the rebuild, so the subject just tapped is still marked when its
        // model arrives.
        button->setSelected(static_cast<int>(index) == selectedCourse);
        courseButtons_.push_back(std::move(button));
    }
    courseButtonView_->setContentSize(
        {kMutiSubjectWidth * static_cast<double>(model_->subjects.size()), kMutiTabHeight});
    bottomLine_->setFrame({0, courseButtonView_->frame().maxY(), width, kMutiMargin});
    ui::Rect own = frame();
    own.size.height = bottomLine_->frame().maxY();
    setFrame(own);
}

// Handles both the two tabs of type "3" and the sub-package buttons. A tap on the selected button
// is ignored, so it causes no repeated switch or request.
void KXMutiHeaderView::cateButtonSelected(KXGreenLineButton& button) {
    if (button.isSelected()) {
        return;
    }
    for (const auto& other : cateButtons_) {
        other->setSelected(other.get() == &button);
    }
    const auto listener = delegate.lock();
    if (!isPackage()) {
        if (listener) {
            listener->kxJiemiPageSelected(!cateButtons_.empty() && cateButtons_.front().get() == &button);
        }
        return;
    }
    // A new sub-package starts at its first subject. Both fields must be set before the delegate
    // call, because the page may answer from its cache at once and call setModel, which reads
    // selectedCourse while rebuilding the subject buttons.
    selectedCourse = 0;
    selectedCate = button.myId;
    if (listener) {
        listener->kxTaozhuangSelectedCombo_subject(selectedCate, 0);
    }
}

void KXMutiHeaderView::courseButtonSelected(KXGreenLineButton& button) {
    if (button.isSelected()) {
        return;
    }
    // Finish with the button and the list before calling the delegate: a cached variant makes the
    // page call setModel within that call, which clears courseButtons_ and fills it with new
    // buttons.
    for (std::size_t index = 0; index < courseButtons_.size(); ++index) {
        const bool tapped = courseButtons_[index].get() == &button;
        courseButtons_[index]->setSelected(tapped);
        if (tapped) {
            selectedCourse = static_cast<int>(index);
        }
    }
    if (const auto listener = delegate.lock()) {
        listener->kxTaozhuangSelectedCombo_subject(selectedCate, selectedCourse);
    }
}

}  // namespace lumesca
