/*
 * Builds the label strip and the sort menu and turns taps on them into new requests. requestTip()
 * fills titles_ and calls setUI(), which makes one tab per title; tipButtonClicked() stores the
 * chosen label in selecteName_, and moreButtonClicked() the chosen order in orderState_, before
 * requestData(true) reads both. The marks are worked out from these two fields whenever views are
 * made, so they outlast the views themselves. Whether the menu is open is kept as the parity of
 * isClick_, which moreBtnSelected() and closeMoreView() have to change in step.
 */
#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "circles/CircleSecondViewController.h"
#include "foundation/FontSizeUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The 11-point line starts at 13, which centres it in the 37-point strip (13 + 11 + 13).
std::shared_ptr<ui::View> circleFilterDivider(double x) {
    auto divider = ui::make<ui::View>(ui::Rect{x, 13, 1, 11});
    divider->setBackgroundColor(ui::Color::lightGray());
    return divider;
}

}  // namespace

// Fetches the circle's labels and rebuilds the strip from them. A reply without a "data" array
// still gives a strip holding "全部" alone, whereas a failed request leaves the present titles and
// strip untouched and only shows a message.
void CircleSecondViewController::requestTip() {
    const std::weak_ptr<CircleSecondViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getTopicTipWithTopicID_successBlock_failedBlock(
        topicID,
        [weak](const nlohmann::json& reply) {
            const auto list = weak.lock();
            if (!list) {
                return;
            }
            // "全部" has to stay at index 0: tabOfFilter() returns that index for an empty filter.
            list->titles_ = {kAllLabels};
            // contains() comes before the subscript because reading a missing key from a const
            // json object is undefined behaviour.
            if (reply.is_object() && reply.contains("data") && reply["data"].is_array()) {
                for (const auto& label : reply["data"]) {
                    // A label without a name has nothing to filter by.
                    if (label.is_object() && label.contains("name") && label["name"].is_string()) {
                        list->titles_.push_back(label["name"].get<std::string>());
                    }
                }
            }
            list->setUI();
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto list = weak.lock()) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kRequestFailed, list->view(), 1);
            }
        });
}

// Finds the tab by name and not by a remembered index, since a new reply may bring the labels in
// another order. With labels "A" and "B", a filter of "B" gives 2, as "全部" takes 0. A filter whose
// label is no longer in the reply gives nothing: no tab is marked, though requests keep using that
// filter.
std::optional<std::size_t> CircleSecondViewController::tabOfFilter() const {
    if (selecteName_.empty()) {
        return titles_.empty() ? std::nullopt : std::optional<std::size_t>(0);
    }
    const auto found = std::find(titles_.begin(), titles_.end(), selecteName_);
    if (found == titles_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - titles_.begin());
}

// Makes the whole strip anew from titles_, so the old one is taken out first; otherwise each
// appearance would stack another on top. New tabs start without a mark, hence the lookup of the
// filter in force.
void CircleSecondViewController::setUI() {
    const double width = ui::Screen::main().width();
    if (topView_) {
        topView_->removeFromSuperview();
    }
    topView_ = ui::make<ui::View>(ui::Rect{0, kNavigationBarHeight, width, kTabHeight});
    topView_->setBackgroundColor(ui::Color::hex("F5F5F5"));
    titleScrollView_ = ui::make<ui::ScrollView>(ui::Rect{0, 0, width - 62, kTabHeight});
    titleScrollView_->setBackgroundColor(ui::Color::hex("F5F5F5"));
    titleScrollView_->setShowsHorizontalScrollIndicator(false);
    titleScrollView_->setShowsVerticalScrollIndicator(false);
    titleScrollView_->setBounces(false);
    topView_->addSubview(titleScrollView_);

    const auto marked = tabOfFilter();
    const std::weak_ptr<CircleSecondViewController> weak = selfAs(this);
    // Holds the right edge of the last tab placed, and so has to start from zero on each rebuild.
    contentSizeWidth_ = 0;
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const double textWidth =
            FontSizeUtil::sizeOfString_withFont_withWidth(titles_[i], ui::Font::system(13), 10000).width;
        // Short names still get a tab 42 points wide, which keeps them easy to hit.
        const double buttonWidth = std::max(textWidth, 42.0);
        auto tab = ui::make<ui::Button>(
            ui::Rect{static_cast<double>(contentSizeWidth_) + 10, 0, buttonWidth, kTabHeight});
        tab->setTag(kFirstTabTag + static_cast<int>(i));
        tab->setTitle(titles_[i]);
        tab->setTitleColor(ui::Color::hex("747F8B"));
        tab->setTitleColor(ui::Color::hex("00A67E"), ui::ControlState::Selected);
        tab->titleLabel()->setFont(ui::Font::system(13));
        tab->setSelected(marked && *marked == i);
        tab->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            if (const auto list = weak.lock()) {
                list->tipButtonClicked(static_cast<ui::Button&>(sender));
            }
        });
        titleScrollView_->addSubview(tab);
        // Each step covers the 10-point gap and the tab, with the fraction cut off. A first tab of
        // 42 moves the edge to 52, its divider stands at 57 and the next tab starts at 62; if that
        // one is 55.6 wide, the edge becomes 52 + 65 = 117.
        contentSizeWidth_ += static_cast<std::int64_t>(buttonWidth + 10);
        // A divider stands only between two tabs, so the last one gets none.
        if (i + 1 < titles_.size()) {
            titleScrollView_->addSubview(circleFilterDivider(static_cast<double>(contentSizeWidth_) + 5));
        }
    }
    titleScrollView_->setContentSize({static_cast<double>(contentSizeWidth_), kTabHeight});

    moreBtn_ = ui::make<ui::Button>(ui::Rect{width - 60, 0, 61, kTabHeight});
    moreBtn_->setTitle(kSortTitle);
    moreBtn_->setTitleColor(ui::Color::hex("747F8B"));
    moreBtn_->setTitleColor(ui::Color::hex("00A67E"), ui::ControlState::Selected);
    moreBtn_->setBackgroundColor(ui::Color::hex("F5F5F5"));
    moreBtn_->titleLabel()->setFont(ui::Font::system(13));
    moreBtn_->addSubview(circleFilterDivider(6));
    btnImage_ = ui::make<ui::ImageView>(ui::Rect{48, 15.5, 7, 6});
    btnImage_->setImage(ui::Image::named("drop_circle.png"));
    moreBtn_->addSubview(btnImage_);
    moreBtn_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto list = weak.lock()) {
            list->moreBtnSelected();
        }
    });
    topView_->addSubview(moreBtn_);
    view()->addSubview(topView_);
}

// Moves the mark to the tapped tab, stores its label as the filter and loads the first page under
// it. The tag gives the index: 203 is titles_[3].
void CircleSecondViewController::tipButtonClicked(ui::Button& sender) {
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        if (const auto tab = std::dynamic_pointer_cast<ui::Button>(
                titleScrollView_->viewWithTag(kFirstTabTag + static_cast<int>(i)))) {
            tab->setSelected(tab.get() == &sender);
        }
    }
    scrollIndex_ = sender.tag() - kFirstTabTag;
    // Keeps a tag that belongs to no title from indexing outside titles_.
    if (scrollIndex_ < 0 || scrollIndex_ >= static_cast<std::int64_t>(titles_.size())) {
        return;
    }
    const auto& name = titles_[static_cast<std::size_t>(scrollIndex_)];
    // "全部" is stored as an empty name, the form tabOfFilter() maps back to the first tab. This has
    // to be set before requestData(), which reads it for the request.
    selecteName_ = name == kAllLabels ? std::string{} : name;
    showSwitchedList(posts_);
    requestData(true);
}

// Opens or closes the menu by turns. The state is read before the count goes up, since the
// increment flips it. On closing, the count is already even when closeMoreView() runs, so it is
// not raised a second time there.
void CircleSecondViewController::moreBtnSelected() {
    const bool wasOpen = isMenuOpen();
    ++isClick_;
    if (!wasOpen) {
        createMoreView();
        moreBtn_->setSelected(true);
        btnImage_->setImage(ui::Image::named("drop_circle_selected.png"));
    } else {
        closeMoreView();
    }
}

// Builds the menu afresh at each opening, with one row per entry of titleArray_. The height allows
// for two rows, so a third entry would need a taller view as well as its own case in
// moreButtonClicked().
void CircleSecondViewController::createMoreView() {
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    moreView_ = ui::make<ui::View>(ui::Rect{0, 101, width, kTabHeight * 2});
    moreView_->setBackgroundColor(ui::Color::white());
    const std::weak_ptr<CircleSecondViewController> weak = selfAs(this);
    for (std::size_t i = 0; i < titleArray_.size(); ++i) {
        auto option = ui::make<ui::Button>(ui::Rect{0, kTabHeight * static_cast<double>(i), width, kTabHeight});
        option->setTitle(titleArray_[i]);
        option->setTitleColor(ui::Color::hex("575757"));
        option->titleLabel()->setFont(ui::Font::system(13));
        option->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
        option->setTitleEdgeInsets({0, 10, 0, 0});
        option->setTag(kFirstOptionTag + static_cast<int>(i));
        // The order in force is the one marked, whatever the menu showed before.
        const bool inForce = orderState_ == std::to_string(i + 1);
        option->setSelected(inForce);
        option->setBackgroundColor(inForce ? ui::Color::hex("F2F2F2") : ui::Color::white());
        option->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            if (const auto list = weak.lock()) {
                list->moreButtonClicked(static_cast<ui::Button&>(sender));
            }
        });
        moreView_->addSubview(option);
        auto line = ui::make<ui::View>(ui::Rect{0, kTabHeight * static_cast<double>(i + 1), width, 1});
        line->setBackgroundColor(ui::Color::hex("E9E9E9"));
        moreView_->addSubview(line);
    }
    // Dims what lies below the menu: the menu ends at 101 + 74 = 175, so on a 568-point screen the
    // mask is 393 high.
    maskView_ = ui::make<ui::View>(ui::Rect{0, moreView_->frame().maxY(), width, height - moreView_->frame().maxY()});
    maskView_->setBackgroundColor(ui::Color::black());
    maskView_->setAlpha(0.3);
    // The mask handles no taps. The menu closes through an option, the sort button or leaving the
    // screen.
    maskView_->setUserInteractionEnabled(false);
    view()->addSubview(maskView_);
    view()->addSubview(moreView_);
}

// Stores the order before requestData() reads it, and closes the menu last: closing lets go of the
// view that holds `sender`, so the button must not be used after that.
void CircleSecondViewController::moreButtonClicked(ui::Button& sender) {
    const int option = sender.tag() - kFirstOptionTag;
    orderState_ = option == 0 ? "1" : "2";
    showSwitchedList(posts_);
    requestData(true);
    closeMoreView();
}

// Can be called with no menu open, as viewDidDisappear() does; each part is checked and dropped on
// its own.
void CircleSecondViewController::closeMoreView() {
    if (moreView_) {
        moreView_->removeFromSuperview();
        moreView_.reset();
    }
    if (maskView_) {
        maskView_->removeFromSuperview();
        maskView_.reset();
    }
    // The sort button does not exist until the first labels reply has built the strip. btnImage_
    // is made together with it, so one check covers both.
    if (moreBtn_) {
        moreBtn_->setSelected(false);
        btnImage_->setImage(ui::Image::named("drop_circle.png"));
    }
    // Makes an odd count even when the menu closes by an option or by leaving the screen, so the
    // next tap on the sort button opens it again.
    if (isMenuOpen()) {
        ++isClick_;
    }
}

}  // namespace lumesca
