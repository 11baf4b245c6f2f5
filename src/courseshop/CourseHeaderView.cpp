/*
 * Builds the head of a course page once, then refills it for each course it is given. init makes
 * the lasting views and places them; setModel writes a record into them, replaces the edition
 * buttons and lays out again, because the number of lines depends on the editions. Taps end in the
 * delegate, except for the bag request, whose answer returns through addedToBag. courseId_ links
 * the two paths: it is copied when the request leaves and compared when the answer comes, so a
 * late answer cannot alter another course's count.
 */
#include "courseshop/CourseHeaderView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/BagAddPress.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/CourseVisitorGuard.h"
#include "courseshop/KXCourseViewModel.h"
#include "foundation/ColorExpanded.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "platform/net/URL.h"
#include "platform/os/KeyValueCoercion.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kHeaderMargin = 10;
constexpr double kHeaderTitleHeight = 30;
constexpr double kHeaderPictureHeight = 125;
// Title 30, picture 125 and tabs 35 take 190 of the 200 in kHeight. The tabs are placed from the
// bottom edge, which leaves 10 free below the picture.
constexpr double kHeaderTabHeight = 35;
constexpr double kHeaderOrderWidth = 60;
constexpr double kHeaderBagIconSide = 14;
constexpr const char* kHeaderGrey = "#6C6C6C";
constexpr const char* kHeaderNameColor = "#6B6B6B";
constexpr const char* kHeaderPlaceholder = "app_one.jpg";

ui::Color headerColor(const char* hex) {
    // A text that yields no colour falls back to dark grey, so callers need no check of their own.
    return ColorExpanded::colorWithHexString(hex).value_or(ui::Color::darkGray());
}

std::shared_ptr<ui::Label> headerLabel(double size, const char* color, bool bold = false) {
    auto label = ui::make<ui::Label>();
    label->setFont(bold ? ui::Font::boldSystem(size) : ui::Font::system(size));
    label->setTextColor(headerColor(color));
    return label;
}

}  // namespace

CourseHeaderView::CourseHeaderView() : View(ui::Rect{0, 0, ui::Screen::main().width(), kHeight}) {}

void CourseHeaderView::init() {
    View::init();
    setBackgroundColor(ui::Color::white());
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(this, [weak = std::weak_ptr<CourseHeaderView>(selfAs(this))](ui::GestureRecognizer&) {
        if (const auto header = weak.lock()) {
            header->viewClicked();
        }
    });
    addGestureRecognizer(tap);
    // The views must exist before the layout, which sets their frames. No course is known yet, so
    // this first layout has no edition row.
    buildViews();
    layoutLines();
}

void CourseHeaderView::buildViews() {
    const std::weak_ptr<CourseHeaderView> weak = selfAs(this);
    // Wraps a call on the header as a button action. The header owns its buttons and they hold
    // their actions, so capturing it strongly would be a cycle; with the weak pointer a tap after
    // its end does nothing.
    const auto on = [weak](auto action) {
        return [weak, action](ui::Control& sender) {
            if (const auto header = weak.lock()) {
                action(*header, sender);
            }
        };
    };
    const double width = bounds().width();
    titleLabel_ = headerLabel(15, kHeaderGrey);
    titleLabel_->setFrame({kHeaderMargin, 0, width - 2 * kHeaderMargin, kHeaderTitleHeight});
    addSubview(titleLabel_);
    // The picture takes the left half less a margin on both sides: at a width of 320 it spans 10
    // to 150, and the text lines start at 160.
    icon_ = ui::make<RemoteImageView>(
        ui::Rect{kHeaderMargin, kHeaderTitleHeight, width / 2 - 2 * kHeaderMargin, kHeaderPictureHeight},
        ui::Image::named(kHeaderPlaceholder));
    addSubview(icon_);
    courseLabel_ = headerLabel(16, kHeaderNameColor, true);
    addSubview(courseLabel_);
    authorLabel_ = headerLabel(12, kHeaderGrey);
    addSubview(authorLabel_);
    priceLabel_ = headerLabel(12, kHeaderGrey);
    addSubview(priceLabel_);
    // The login state is read once, here. For a user who is logged in memberButton_ stays null,
    // and layoutLines then gives it no line.
    if (LoginUserUtil::isVisitor()) {
        memberButton_ = ui::make<ui::Button>();
        memberButton_->setTitle(kMemberTitle);
        memberButton_->setTitleColor(headerColor(kHeaderGrey));
        memberButton_->titleLabel()->setFont(ui::Font::system(9));
        memberButton_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
        memberButton_->addAction(ui::ControlEvent::TouchUpInside,
                                 on([](CourseHeaderView& header, ui::Control&) { header.memberClicked(); }));
        addSubview(memberButton_);
    }
    orderButton_ = ui::make<ui::Button>();
    orderButton_->setBackgroundImage(ui::Image::named("kxorder"));
    orderButton_->setTitle(kOrderTitle);
    orderButton_->setTitle(kBoughtTitle, ui::ControlState::Selected);
    orderButton_->setTitleColor(ui::Color::white());
    orderButton_->titleLabel()->setFont(ui::Font::system(9));
    // Hidden, like the bag icon and bag button below, until setModel brings a course to order.
    orderButton_->setHidden(true);
    orderButton_->addAction(ui::ControlEvent::TouchUpInside,
                            on([](CourseHeaderView& header, ui::Control&) { header.orderClicked(); }));
    addSubview(orderButton_);
    // The picture is set through this local, because bagIcon_ is held as a plain View.
    auto bagImage = ui::make<ui::ImageView>();
    bagImage->setImage(ui::Image::named("bag"));
    bagIcon_ = bagImage;
    bagIcon_->setHidden(true);
    addSubview(bagIcon_);
    bagButton_ = ui::make<ui::Button>();
    bagButton_->setTitleColor(ui::Color::white());
    bagButton_->titleLabel()->setFont(ui::Font::system(9));
    bagButton_->setHidden(true);
    bagButton_->addAction(ui::ControlEvent::TouchUpInside,
                          on([](CourseHeaderView& header, ui::Control&) { header.bagClicked(); }));
    addSubview(bagButton_);
    const auto makeTab = [&](const char* title, const char* image, const char* activeImage, double x) {
        auto tab = ui::make<ui::Button>(ui::Rect{x, kHeight - kHeaderTabHeight, width / 2, kHeaderTabHeight});
        tab->setTitle(title);
        tab->setBackgroundImage(ui::Image::named(image));
        tab->setBackgroundImage(ui::Image::named(activeImage), ui::ControlState::Selected);
        tab->setTitleColor(headerColor(kHeaderGrey));
        tab->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
        // The cast relies on this action being added to a Button and to nothing else.
        tab->addAction(ui::ControlEvent::TouchUpInside, on([](CourseHeaderView& header, ui::Control& sender) {
                           header.categoryClicked(static_cast<ui::Button&>(sender));
                       }));
        addSubview(tab);
        return tab;
    };
    cateButton_ = makeTab(kCatalogueTitle, "introduce", "introduce_active", 0);
    introButton_ = makeTab(kIntroductionTitle, "introduce_r", "introduce_active_r", width / 2);
    // Set directly and not through categoryClicked, so the delegate is not called for the starting
    // tab.
    cateButton_->setSelected(true);
}

// Divides the picture's height evenly among the lines beside it. Name, lecturers, price and order
// make four lines of 125 / 4 = 31.25; an edition row makes five of 25, and a visitor's member
// button as well makes six of about 20.8. It can be run again whenever the set of lines changes.
void CourseHeaderView::layoutLines() {
    const double width = bounds().width();
    const double left = width / 2;
    const double lineWidth = width - left - kHeaderMargin;
    std::vector<std::shared_ptr<ui::View>> lines{courseLabel_};
    std::shared_ptr<ui::View> yearRow;
    if (!isHideYear_) {
        yearRow = ui::make<ui::View>();
        lines.push_back(yearRow);
    }
    lines.push_back(authorLabel_);
    lines.push_back(priceLabel_);
    if (memberButton_) {
        lines.push_back(memberButton_);
    }
    lines.push_back(orderButton_);
    const double lineHeight = kHeaderPictureHeight / static_cast<double>(lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const double y = kHeaderTitleHeight + lineHeight * static_cast<double>(index);
        if (lines[index] == orderButton_) {
            orderButton_->setFrame({left, y + 2, kHeaderOrderWidth, lineHeight - 4});
            bagIcon_->setFrame({left + kHeaderOrderWidth + kHeaderMargin,
                                y + (lineHeight - kHeaderBagIconSide) / 2, kHeaderBagIconSide,
                                kHeaderBagIconSide});
            const double bagX = left + kHeaderOrderWidth + kHeaderMargin + kHeaderBagIconSide + 2;
            // At a width of 320 the button starts at 160 + 60 + 10 + 14 + 2 = 246 and is 64 wide.
            // Below a width of 192 the remainder would be negative, hence the floor of 0.
            bagButton_->setFrame({bagX, y + 2, std::max(0.0, width - bagX - kHeaderMargin), lineHeight - 4});
        } else if (lines[index] == yearRow) {
            for (std::size_t position = 0; position < yearButtonList_.size(); ++position) {
                // The row is cut into thirds even for two editions: at a width of 320 the column
                // is 150 wide, so the buttons stand at 160 and 210 and the last 50 stay empty.
                const double buttonWidth = lineWidth / static_cast<double>(kMaxYearButtons);
                yearButtonList_[position]->setFrame(
                    {left + buttonWidth * static_cast<double>(position), y, buttonWidth, lineHeight});
            }
        } else {
            lines[index]->setFrame({left, y, lineWidth, lineHeight});
        }
    }
}

void CourseHeaderView::setTitle(const std::string& title) {
    titleLabel_->setText(kTitleFormatPrefix + title);
}

void CourseHeaderView::setModel(const CourseModel::Ptr& model) {
    // Without a record the course shown before stays as it is.
    if (!model) {
        return;
    }
    // Set first, because rebuildYearButtons and layoutLines below both read it. One edition alone
    // offers no choice, so the row needs at least two.
    isHideYear_ = model->yearsubjects.size() < 2;
    courseLabel_->setText(model->title);
    authorLabel_->setHidden(false);
    authorLabel_->setAttributedText(KXCourseViewModel::getAuthorText(model->author));
    courseId_ = resourceIdText(model->myId);
    priceLabel_->setHidden(false);
    priceLabel_->setAttributedText(
        KXCourseViewModel::getPriceTextWithNewPrice_oldPrice(model->due, model->price));
    icon_->setImageForAllSDK_withDefaultImage(net::URL::withString(model->pic_path),
                                              ui::Image::named(kHeaderPlaceholder));
    const bool bought = model->isbuy != 0;
    orderButton_->setHidden(false);
    // The selected state switches the title to kBoughtTitle, and with interaction off a bought
    // course cannot be ordered again from here.
    orderButton_->setSelected(bought);
    orderButton_->setUserInteractionEnabled(!bought);
    bagIcon_->setHidden(bought);
    bagButton_->setHidden(bought);
    if (!bought) {
        // The count is wrapped as JSON because the conversion takes such a value; one that cannot
        // be read as an integer counts as 0. For a bought course the old count and selection
        // remain, out of sight behind the hidden button.
        setMybag_num(os::integerFromValue(nlohmann::json(model->mybag_num)).value_or(0));
        bagButton_->setSelected(model->inmybag != 0);
    }
    // Must come before the layout: the new buttons have an empty frame until layoutLines places
    // them.
    rebuildYearButtons(*model);
    layoutLines();
}

void CourseHeaderView::rebuildYearButtons(const CourseModel& model) {
    for (const auto& button : yearButtonList_) {
        // Clearing the list alone would leave the old buttons on screen, since the header still
        // holds them as subviews.
        button->removeFromSuperview();
    }
    yearButtonList_.clear();
    if (isHideYear_) {
        return;
    }
    const std::weak_ptr<CourseHeaderView> weak = selfAs(this);
    for (const auto& edition : model.yearsubjects) {
        // Editions after the third get no button; the reply's order decides which ones show.
        if (yearButtonList_.size() == kMaxYearButtons) {
            break;
        }
        auto button = YearButton::initWithFrame_title_yearId({}, edition->year, edition->yearId);
        // The selection comes from the record, so a tap on an edition with an id shows as chosen
        // once its course arrives through setModel.
        button->setSelected(edition->current);
        button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            if (const auto header = weak.lock()) {
                header->yearClicked(static_cast<YearButton&>(sender));
            }
        });
        addSubview(button);
        yearButtonList_.push_back(std::move(button));
    }
}

void CourseHeaderView::setMybag_num(std::int64_t count) {
    // Number and title change together, so addedToBag can count on from mybag_num_.
    mybag_num_ = count;
    bagButton_->setAttributedTitle(KXCourseViewModel::getMyBagTextWithNumber(count));
}

void CourseHeaderView::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, selfAs(this), 1);
}

// ---- Taps ----

void CourseHeaderView::viewClicked() {
    const auto selected = std::find_if(yearButtonList_.begin(), yearButtonList_.end(),
                                       [](const auto& button) { return button->isSelected(); });
    // A chosen edition without an id has no course behind it, so the tap is dropped. With no
    // edition buttons, or none selected, the tap goes through.
    if (selected != yearButtonList_.end() && !(*selected)->yearId()) {
        return;
    }
    if (const auto owner = delegate.lock()) {
        owner->courseHeaderViewClicked();
    }
}

void CourseHeaderView::memberClicked() {
    if (const auto owner = delegate.lock()) {
        owner->courseHeaderBecomeMember();
    }
}

void CourseHeaderView::orderClicked() {
    // True means the visitor was turned away, and the delegate must not hear of the order.
    if (refuseCourseVisitor(selfAs(this))) {
        return;
    }
    if (const auto owner = delegate.lock()) {
        owner->courseHeaderOrder();
    }
}

void CourseHeaderView::categoryClicked(ui::Button& tab) {
    // A second tap on the open tab would make the owner load or show the same part again.
    if (tab.isSelected()) {
        return;
    }
    const bool catalogue = &tab == cateButton_.get();
    // Both tabs are switched before the delegate is called, so an owner that reads them sees the
    // new state.
    cateButton_->setSelected(catalogue);
    introButton_->setSelected(!catalogue);
    if (const auto owner = delegate.lock()) {
        owner->courseHeaderCategory(catalogue);
    }
}

void CourseHeaderView::yearClicked(YearButton& button) {
    if (button.isSelected()) {
        return;
    }
    const auto yearId = button.yearId();
    // The owner may hand over a new course at once, which rebuilds the buttons: keep this one alive.
    const auto keep = yearButtonList_;
    if (const auto owner = delegate.lock()) {
        owner->courseHeaderYearClicked(yearId);
    }
    // No course will arrive for an edition without an id, so the header itself blanks the price
    // and lecturers, hides the order and bag controls and moves the selection. The next setModel
    // fills and shows them again.
    if (!yearId) {
        authorLabel_->setAttributedText(ui::AttributedString());
        priceLabel_->setAttributedText(ui::AttributedString());
        orderButton_->setHidden(true);
        bagIcon_->setHidden(true);
        bagButton_->setHidden(true);
        for (const auto& other : yearButtonList_) {
            other->setSelected(other.get() == &button);
        }
    }
}

void CourseHeaderView::bagClicked() {
    if (refuseCourseVisitor(selfAs(this))) {
        return;
    }
    // The selected state doubles as "already in the bag": setModel sets it from inmybag, and
    // addedToBag after a successful add.
    if (bagButton_->isSelected()) {
        showTip(kAlreadyInBag);
        return;
    }
    // One add of a course at a time, even from this course's page opened anew: a second would add it twice.
    const auto press = pressToAddToBag(courseId_);
    // No press was granted, so nothing is sent and no tip is shown.
    if (!press) {
        return;
    }
    const std::weak_ptr<CourseHeaderView> weak = selfAs(this);
    // The course id is copied into the callback as the one asked for, because courseId_ may have
    // changed by the time the answer comes.
    HttpConnctionManager::sharedInstance().deleteNobuyWithNId_flag_successBlock_failedBlock(
        courseId_, kAddToBagFlag,
        [press = *press, weak, asked = courseId_](const nlohmann::json& reply) {
            // Ended first and outside the check for the header, so that a page closed in the
            // meantime does not leave the press open.
            press.end();
            // The bag's change is announced for every screen by CourseBagChanges, whether or not the page
            // still shows: the cart and the lists reload on it.
            if (const auto header = weak.lock()) {
                header->addedToBag(reply, asked);
            }
        },
        press->bind(weak, [](CourseHeaderView& header, const ApiOperationPtr&, const ApiError&) {
            header.showTip(kNetworkFailure);
        }));
}

void CourseHeaderView::addedToBag(const nlohmann::json& reply, const std::string& courseId) {
    // The server's text is shown for a refusal as well as for a success.
    showTip(replyTipText(reply, "desc"));
    // The edition shown may be another by now: its own state and count stay; the reload brings what changed.
    if (isReplySuccess(reply) && courseId == courseId_) {
        // Counted up locally without waiting for a reload, so 2 becomes 3 at once. Selecting the
        // button makes the next tap show kAlreadyInBag instead of sending another request.
        setMybag_num(mybag_num_ + 1);
        bagButton_->setSelected(true);
    }
}

}  // namespace lumesca
