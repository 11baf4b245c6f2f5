/*
 * Draws one sellable resource as a table row and handles its two buttons. The type string given at
 * construction picks one of two layouts in init, and the views of the other layout stay null, so
 * code touching them must branch or test first. setModel then fills the labels and, in the
 * last-lecture layout, derives the button state from the record's flags. A bag tap sends a request
 * and updates both the record and the cell when the reply arrives, while a buy tap is only passed
 * to the delegate.
 */
#include "courseshop/KXComboCell.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/BagAddPress.h"
#include "courseshop/KXCourseViewModel.h"
#include "foundation/ColorExpanded.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/net/URL.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kComboMargin = 10;
// Room for the 100-point icon with a margin of 10 above and below it.
constexpr double kComboLastTopicHeight = 120;
constexpr double kComboLineHeight = 20;
constexpr double kComboOldPriceWidth = 80;
constexpr int kComboTipSeconds = 1;

// Falls back to the stock light grey when the hex text can't be parsed, so a label is given a
// colour either way.
ui::Color comboGrey() {
    return ColorExpanded::colorWithHexString(KXCourseViewModel::kComboGreyColor)
        .value_or(ui::Color::lightGray());
}

// Adds the label to the content view as well as returning it, so callers only keep the pointer.
// Without `grey` the label keeps its default text colour.
std::shared_ptr<ui::Label> comboLabel(ui::View& content, ui::Rect frame, double fontSize, bool grey) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    if (grey) {
        label->setTextColor(comboGrey());
    }
    label->setTextAlignment(ui::TextAlignment::Left);
    content.addSubview(label);
    return label;
}

}  // namespace

KXComboCell::KXComboCell(std::string type, const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier), type_(std::move(type)) {}

std::shared_ptr<KXComboCell> KXComboCell::initWithType_reuseIdentifier(const std::string& type,
                                                                       const std::string& reuseIdentifier) {
    return ui::make<KXComboCell>(type, reuseIdentifier);
}

// Static, so a table can ask for the height before a cell exists. Type "4" scales with the screen:
// a height of 960 gives 960 * 254 / 1920 = 127. Other types get the fixed 120.
double KXComboCell::getHeightWithType(const std::string& type) {
    return type == "4" ? ui::Screen::main().height() * 254 / 1920 : kComboLastTopicHeight;
}

// The views are built here and not in the constructor because the button actions take a weak
// pointer to this cell, which needs a shared owner. It must run before setModel, which uses the
// labels unchecked.
void KXComboCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setFrame({0, 0, ui::Screen::main().width(), getHeightWithType(type_)});
    if (isLastTopic()) {
        buildLastTopicLayout();
    } else {
        buildPackageLayout();
    }
    // Both layouts have created the line by now, each at its own edge: the top for last lectures,
    // the bottom for packages.
    sepLine_->setBackgroundColor(
        ColorExpanded::colorWithHexString("#DEDEDE").value_or(ui::Color::lightGray()));
    contentView()->addSubview(sepLine_);
}

// Splits the row at half the screen width. At a width of 400 the icon covers x 10 to 190 and the
// texts 200 to 390. oldPriceLabel_ and peopleLabel_ are not created here.
void KXComboCell::buildLastTopicLayout() {
    const double width = ui::Screen::main().width();
    auto& content = *contentView();
    sepLine_ = ui::make<ui::View>(ui::Rect{kComboMargin, 0, width - kComboMargin, 1});
    icon_ = ui::make<RemoteImageView>(ui::Rect{kComboMargin, kComboMargin, width / 2 - 20, 100},
                                      ui::Image::named(kPlaceholderImage));
    content.addSubview(icon_);
    const double left = width / 2;
    const double textWidth = width / 2 - kComboMargin;
    double y = kComboMargin;
    titleLabel_ = comboLabel(content, {left, y, textWidth, kComboLineHeight}, 15, false);
    y += kComboLineHeight + 5;
    authorLabel_ = comboLabel(content, {left, y, textWidth, kComboLineHeight}, 14, true);
    y += kComboLineHeight + 5;
    priceLabel_ = comboLabel(content, {left, y, textWidth, kComboLineHeight}, 14, true);
    // The rows start at 10, 35 and 60, and the wider gap puts the buttons at 90. They end at 115,
    // inside the row height of 120.
    y += kComboLineHeight + 10;
    buyButton_ = makeStateButton({left, y, 60, 25}, &KXComboCell::buyClicked);
    bagButton_ = makeStateButton({left + 70, y, 90, 25}, &KXComboCell::bagClicked);
}

// Three columns: icon, texts and prices. At a width of 1080 the icon is 279 wide, the texts run
// from 299 to 990 and the prices take the 80 points from there. The two buttons stay null, which
// the state and click methods test for.
void KXComboCell::buildPackageLayout() {
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    const double height = getHeightWithType(type_);
    auto& content = *contentView();
    sepLine_ = ui::make<ui::View>(ui::Rect{kComboMargin, height - 1, width - kComboMargin, 1});
    const double iconWidth = width * 279 / 1080;
    const double iconHeight = screen.height() * 156 / 1920;
    icon_ =
        ui::make<RemoteImageView>(ui::Rect{kComboMargin, (height - iconHeight) / 2, iconWidth, iconHeight},
                                  ui::Image::named(kPlaceholderImage));
    content.addSubview(icon_);
    const double left = 2 * kComboMargin + iconWidth;
    const double textWidth = width - left - kComboOldPriceWidth - kComboMargin;
    // Centres the three text lines as one block: with a height of 120 they start at 30, 50 and 70.
    const double top = (height - 3 * kComboLineHeight) / 2;
    titleLabel_ = comboLabel(content, {left, top, textWidth, kComboLineHeight}, 13, false);
    authorLabel_ = comboLabel(content, {left, top + kComboLineHeight, textWidth, kComboLineHeight}, 11, true);
    peopleLabel_ =
        comboLabel(content, {left, top + 2 * kComboLineHeight, textWidth, kComboLineHeight}, 11, true);
    const double right = width - kComboOldPriceWidth - kComboMargin;
    // The old price ends at mid-height and the new one starts there, so the pair is centred like
    // the icon.
    oldPriceLabel_ = comboLabel(
        content, {right, height / 2 - kComboLineHeight, kComboOldPriceWidth, kComboLineHeight}, 11, true);
    oldPriceLabel_->setTextAlignment(ui::TextAlignment::Right);
    priceLabel_ = comboLabel(content, {right, height / 2, kComboOldPriceWidth, kComboLineHeight}, 13, false);
    priceLabel_->setTextAlignment(ui::TextAlignment::Right);
}

std::shared_ptr<ui::Button> KXComboCell::makeStateButton(ui::Rect frame, void (KXComboCell::*action)()) {
    auto button = ui::make<ui::Button>(frame);
    button->setBackgroundImage(ui::Image::named("kxbought"));
    button->setBackgroundImage(ui::Image::named("kxboughtSe"), ui::ControlState::Selected);
    button->setTitleColor(ui::Color::white());
    button->titleLabel()->setFont(ui::Font::system(11));
    // The cell owns the button, so the action holds the cell weakly; a shared pointer would form a
    // cycle and neither would be freed.
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = std::weak_ptr<KXComboCell>(selfAs(this)), action](ui::Control&) {
                          if (const auto cell = weak.lock()) {
                              ((*cell).*action)();
                          }
                      });
    contentView()->addSubview(button);
    return button;
}

// A null model is stored and makes both click handlers return early; the views keep what they
// showed before.
void KXComboCell::setModel(ComboResModel::Ptr model) {
    model_ = std::move(model);
    if (!model_) {
        return;
    }
    titleLabel_->setText(model_->res_name);
    authorLabel_->setText("主讲人: " + model_->res_author);
    icon_->setImageForAllSDK_withDefaultImage(net::URL::withString(model_->res_pic),
                                              ui::Image::named(kPlaceholderImage));
    // Last lectures show both prices in one label. The return below also keeps this layout away
    // from the two labels it doesn't have.
    if (isLastTopic()) {
        priceLabel_->setAttributedText(
            KXCourseViewModel::getPriceTextWithNewPrice_oldPrice(model_->res_due, model_->res_price));
        // Bought wins over in the bag: isbuy 1 with inmybag 1 gives kBought, and isbuy 0 with
        // inmybag 1 gives kInBag.
        setLastTopicStateWithType(model_->isbuy != 0 ? kBought : model_->inmybag != 0 ? kInBag : kNotInBag);
        return;
    }
    peopleLabel_->setText("已购人数：" + model_->purchase_num.value_or(""));
    titleLabel_->sizeToFit();
    priceLabel_->setAttributedText(KXCourseViewModel::getComboNewPriceWithText(model_->res_due));
    oldPriceLabel_->setAttributedText(KXCourseViewModel::getComboOldPriceWithText(model_->res_price));
}

// Both buttons are created together, so testing one covers the other. A state outside 0 to 2 is
// ignored. Each accepted state sets the bag button's visibility again, so a reused cell can go
// from bought back to not bought.
void KXComboCell::setLastTopicStateWithType(int state) {
    if (!buyButton_ || state < kNotInBag || state > kBought) {
        return;
    }
    buyButton_->setTitle(state == kBought ? "已购买" : "立即购买");
    buyButton_->setSelected(state == kBought);
    bagButton_->setHidden(state == kBought);
    if (state != kBought) {
        bagButton_->setTitle(state == kInBag ? "已加入书包" : "加入我的书包");
        bagButton_->setSelected(state == kInBag);
    }
}

// A selected bag button means the resource is already in the bag, so the tap does nothing.
void KXComboCell::bagClicked() {
    if (!bagButton_ || bagButton_->isSelected() || !model_) {
        return;
    }
    // Keeps the tapped record alive and identifiable, since the cell may be given another model
    // before the reply comes.
    const auto requested = model_;
    const auto press = pressToAddToBag(requested->res_id);
    // No press means no request is sent for this tap.
    if (!press) {
        return;
    }
    const std::weak_ptr<KXComboCell> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().deleteNobuyWithNId_flag_successBlock_failedBlock(
        requested->res_id, "0",
        [weak, requested, press = *press](const nlohmann::json& reply) {
            // Ended before the cell is looked up, so the press is released even when the cell is
            // gone.
            press.end();
            if (isReplySuccess(reply)) {
                // Marks the record even without a cell, so the next setModel with it shows the
                // in-bag state.
                requested->inmybag = 1;
            }
            const auto cell = weak.lock();
            if (!cell) {
                return;
            }
            // Compares pointers, not ids. If A was tapped and the cell now shows B, A is marked
            // but B's buttons stay unchanged.
            if (isReplySuccess(reply) && cell->model_ == requested) {
                cell->setLastTopicStateWithType(kInBag);
            }
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(replyTipText(reply, "desc"), cell,
                                                                            kComboTipSeconds);
        },
        [weak, press = *press](const ApiOperationPtr&, const ApiError&) {
            // The record and the button keep their state, so the user can tap again.
            press.end();
            if (const auto cell = weak.lock()) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kNetworkFailure, cell,
                                                                                kComboTipSeconds);
            }
        });
}

void KXComboCell::buyClicked() {
    if (!buyButton_ || buyButton_->isSelected() || !model_) {
        return;
    }
    // Buying is left to the delegate and changes nothing here; without a living delegate the tap
    // has no effect.
    if (const auto listener = delegate.lock()) {
        listener->comboLastTopicBuy(model_->res_id);
    }
}

}  // namespace lumesca
