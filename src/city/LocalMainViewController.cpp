/*
 * Builds the city home screen from two requests sent when the view loads: rolling ads for the
 * banner and one reply holding all four sections. The replies may come in either order, so the
 * scroll view and the banner are created on first use. Sections are stacked downwards, each placed
 * from the bottom edge of the one before. A tapped card is traced back to its record by its tag,
 * the section's first tag plus the position in that section's array, and opens a detail page; the
 * section headers lead to the full lists.
 */
#include "city/LocalMainViewController.h"

#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "city/LocalActivityListViewController.h"
#include "city/CityViews.h"
#include "city/LocalCityDetailView.h"
#include "city/LocalNewsCard.h"
#include "city/LocalNewsListViewController.h"
#include "city/LocalResourceListViewController.h"
#include "foundation/DataGetters.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "platform/net/URL.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(LocalMainViewController)

namespace {

// A hot resource's lines: the 14-point name and, under it, the 10-point price beside the 9-point count.
constexpr double kLocalMainHotNameHeight = 17;
// These two heights are added up in buildHot: the name ends at 70 + 17 = 87, where the price line
// starts, and that line ends at 99.
constexpr double kLocalMainHotPriceHeight = 12;

// Gives an empty array when the key yields no list, so callers can loop and take the size without
// checking first.
nlohmann::json localMainList(const nlohmann::json& reply, std::string_view key) {
    return dtoArrayForKey(reply, key).value_or(nlohmann::json::array());
}

std::shared_ptr<ui::Label> localMainLabel(ui::Rect frame, const std::string& text, double size,
                                          std::string_view colour, int lines = 1) {
    return CityViews::label(frame, text, size, ui::Color::hex(colour), lines);
}

// Turns on interaction for the picture, since most callers attach a tap to it; buildHot turns it
// off again. The record's name becomes the accessibility label, as the picture itself carries no
// text.
std::shared_ptr<RemoteImageView> localMainPicture(ui::Rect frame, const nlohmann::json& record,
                                                  const char* placeholder) {
    auto picture = CityViews::picture(frame, stringForKey(record, "img"), placeholder);
    picture->setUserInteractionEnabled(true);
    picture->setAccessibilityLabel(stringForKey(record, "name"));
    return picture;
}

}  // namespace

std::string LocalMainViewController::changeString(std::string_view text) {
    return CityChannel::changeString(text);
}

// Sends both requests without waiting for either. The replies hold the screen weakly and do
// nothing once it is gone. A failed request is silent: its part of the screen just stays unbuilt.
void LocalMainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // With no city name for the current user, the title is formatted with an empty one.
    setTitle(fmt::format(kTitleFormat, LoginUserUtil::citynameOfCurrentLoginer().value_or(std::string())));
    view()->setBackgroundColor(ui::Color::hex("C2C2C2"));
    const std::string city = CityChannel::cityId();
    const std::weak_ptr<LocalMainViewController> weak = selfAs(this);
    auto& api = HttpConnctionManager::sharedInstance();
    api.getCityRollAdsWithCityID_successedBlock_failedBolck(
        city,
        [weak](const nlohmann::json& reply) {
            if (const auto home = weak.lock(); home && isReplySuccess(reply)) {
                home->parseRollAds(reply);
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
    api.getHomeInfoWithCityID_successedBlock_failedBolck(
        city,
        [weak](const nlohmann::json& reply) {
            if (const auto home = weak.lock(); home && isReplySuccess(reply)) {
                home->CreateViewWithDic(reply);
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
}

// Creates the scroll view at the first call, whichever reply makes it, and returns the same one
// afterwards. Use this accessor rather than scrbk_, which is null until then.
ui::ScrollView& LocalMainViewController::scrbk() {
    if (!scrbk_) {
        const auto& screen = ui::Screen::main();
        scrbk_ = ui::make<ui::ScrollView>(
            ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
        scrbk_->setScrollEnabled(true);
        scrbk_->setBackgroundColor(ui::Color::hex("F8F8F8"));
        // A provisional height. CreateViewWithDic replaces it with the real bottom of the last
        // section.
        scrbk_->setContentSize({screen.width(), 1200});
        view()->addSubview(scrbk_);
    }
    return *scrbk_;
}

// Created only when there are ads to show. The height keeps a 1080 by 456 picture in proportion: a
// width of 360 gives 152.
CycleScrollView& LocalMainViewController::makeCycAdsView() {
    if (!cycAdsView_) {
        const double width = ui::Screen::main().width();
        cycAdsView_ = ui::make<CycleScrollView>(ui::Rect{0, 0, width, width * 456 / 1080});
        cycAdsView_->setDelegate(std::weak_ptr<CycleScrollViewDelegate>(selfAs(this)));
        scrbk().addSubview(cycAdsView_);
    }
    return *cycAdsView_;
}

// ---- Ads ----

void LocalMainViewController::parseRollAds(const nlohmann::json& reply) {
    std::vector<std::string> pictures;
    std::vector<std::string> titles;
    // Every record adds one entry to each of the three lists, even when a field is empty, so the
    // picture, title and ad at one position belong together. The tap handler depends on this.
    for (const auto& element : localMainList(reply, "data")) {
        auto ad = std::make_shared<LocalRollAdsDto>();
        ad->encodeFromDictionary(element);
        pictures.push_back(ad->adsUrl);
        titles.push_back(ad->adsTitle);
        arrSmallAds_.push_back(std::move(ad));
    }
    // With no ads the banner is not created at all, though its space at the top stays reserved by
    // CreateViewWithDic.
    if (!pictures.empty()) {
        makeCycAdsView().setPageNames(std::move(titles));
        makeCycAdsView().setImageUrlNames_animationDuration(pictures, 2.0);
    }
}

// The index is a position in arrSmallAds_, and one outside it is ignored. The page opened is the
// ad's adsShare_url, not adsUrl, which is the picture shown in the banner.
void LocalMainViewController::cycleScrollView_DidTapImageView(CycleScrollView&, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= arrSmallAds_.size()) {
        return;
    }
    const auto& ad = *arrSmallAds_[static_cast<std::size_t>(index)];
    LocalCityDetailView::pushForAd(*this, ad.adsShare_url, ad.adsTitle);
}

// ---- Sections ----

void LocalMainViewController::CreateViewWithDic(const nlohmann::json& reply) {
    // The four arrays must keep the order they had when the cards were built, since a card's tag
    // gives only a position in them.
    newsArray_ = localMainList(reply, "local_news");
    activityArray_ = localMainList(reply, "local_activity");
    recommendResourceArray_ = localMainList(reply, "introduce_resource");
    hotResourceArray_ = localMainList(reply, "hot_resource");
    const double width = ui::Screen::main().width();
    // The first section starts below the banner's height whether or not ads have arrived, so a
    // late ads reply does not have to move anything.
    buildNews(width * 456 / 1080);
    // The build calls must stay in this order: each one needs the frame of the section created
    // just before it, whose pointer is still null until then.
    buildActivities(localNewsView_->frame().maxY() + kSectionGap);
    buildRecommended(localActivityView_->frame().maxY() + kSectionGap);
    buildHot(recommendResourceView_->frame().maxY() + kSectionGap);
    scrbk().setContentSize({width, hotResourceView_->frame().maxY()});
}

// Makes the white box with its title bar and adds it to the scroll view, leaving the content to
// the caller. The index goes to the title bar and has to match the cases in moreTapWithIndex.
// Children are placed in the section's own coordinates, below the title bar.
std::shared_ptr<ui::ImageView> LocalMainViewController::makeSection(std::int64_t index, const char* title, double top,
                                                                    double height) {
    const double width = ui::Screen::main().width();
    auto section = ui::make<ui::ImageView>(ui::Rect{0, top, width, height});
    section->setBackgroundColor(ui::Color::white());
    section->setUserInteractionEnabled(true);
    auto header = ui::make<CategoryTagView>(title, index, false);
    header->setFrame({0, 0, width, CategoryTagView::kHeight});
    header->setDelegate(std::weak_ptr<CategoryTagViewDelegate>(selfAs(this)));
    section->addSubview(header);
    scrbk().addSubview(section);
    return section;
}

// Switches interaction on as well, so callers need not do it for plain image views such as the
// activity cards. The handler finds out which card was tapped from the view's tag, so the tag has
// to be set too.
void LocalMainViewController::addTap(const std::shared_ptr<ui::View>& view,
                                     void (LocalMainViewController::*handler)(ui::GestureRecognizer&)) {
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(selfAs(this), handler);
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(tap);
}

void LocalMainViewController::buildNews(double top) {
    const std::size_t count = newsArray_.size();
    // The section grows with the number of news items; with none it gets a fixed height instead of
    // shrinking to its title bar.
    const double height = count > 0 ? CategoryTagView::kHeight + LocalNewsCard::kHeight * static_cast<double>(count)
                                    : kNewsEmptyHeight;
    localNewsView_ = makeSection(0, "本地资讯", top, height);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& record = newsArray_[i];
        auto card = ui::make<LocalNewsCard>(stringForKey(record, "img"), stringForKey(record, "name"),
                                            stringForKey(record, "time"), stringForKey(record, "browse_num"));
        // Only the position and height are set here, while the width stays the one the card chose
        // for itself.
        card->setFrame({0, CategoryTagView::kHeight + LocalNewsCard::kHeight * static_cast<double>(i),
                        card->frame().size.width, LocalNewsCard::kHeight});
        card->setTag(kNewsTag + static_cast<int>(i));
        addTap(card, &LocalMainViewController::cardSelect);
        localNewsView_->addSubview(card);
    }
}

// Lays out one large activity on the left and two small cards on the right, in a section of fixed
// height. Further activities are not shown here.
void LocalMainViewController::buildActivities(double top) {
    const double width = ui::Screen::main().width();
    localActivityView_ = makeSection(1, "本地活动", top, kActivityHeight);
    if (!activityArray_.empty()) {
        const auto& first = activityArray_[0];
        auto picture = localMainPicture({5, 35, width / 2 - 10, 93}, first, "huodong_07.jpg");
        picture->setTag(kActivityTag);
        addTap(picture, &LocalMainViewController::actImgTap);
        localActivityView_->addSubview(picture);
        auto name = localMainLabel({5, 123, width / 2 - 10, 60}, stringForKey(first, "name"), 15, "02152C", 2);
        name->setBackgroundColor(ui::Color::hex("F9F9F9"));
        localActivityView_->addSubview(name);
    }
    static constexpr const char* kCardImages[] = {"555_03.jpg", "666_03.jpg"};
    static constexpr const char* kPlaceholderImages[] = {"hd1_06.jpg", "22_06.jpg"};
    static constexpr const char* kNameColours[] = {"FD3953", "61A8FF"};
    // Runs twice whatever the list holds, to keep the right half filled. Card k shows activity k +
    // 1, since activity 0 is the large one. At a width of 360 both cards start at 185 and are 170
    // wide, with tops at 35 and 115.
    for (std::size_t k = 0; k < 2; ++k) {
        const double cardWidth = width / 2 - 10;
        auto card = ui::make<ui::ImageView>(ui::Rect{width / 2 + 5, 35 + 80 * static_cast<double>(k), cardWidth, 71});
        card->setTag(kActivityTag + 1 + static_cast<int>(k));
        // Written as k + 1 < size rather than k < size - 1, which would wrap around to a huge
        // number for an empty list.
        if (k + 1 < activityArray_.size()) {
            const auto& record = activityArray_[k + 1];
            card->setImage(ui::Image::named(kCardImages[k]));
            card->addSubview(localMainLabel({10, 10, cardWidth - 20, 20}, stringForKey(record, "name"), 14,
                                            kNameColours[k]));
            card->addSubview(
                localMainLabel({10, 32, cardWidth - 20, 30}, stringForKey(record, "content"), 11, "02152C", 2));
            addTap(card, &LocalMainViewController::actImgTap);
        } else {
            // A slot without a record shows a stock picture and gets no tap, so its tag is not
            // looked up.
            card->setImage(ui::Image::named(kPlaceholderImages[k]));
        }
        localActivityView_->addSubview(card);
    }
}

void LocalMainViewController::buildRecommended(double top) {
    const double width = ui::Screen::main().width();
    recommendResourceView_ = makeSection(2, "推荐资源", top, kRecommendHeight);
    // The section with its title bar stays, so buildHot still has a frame to be placed under.
    if (recommendResourceArray_.empty()) {
        return;
    }
    auto large = localMainPicture({5, 35, width / 2 - 5, 180}, recommendResourceArray_[0], "ziyuan_16.png");
    large->setTag(kRecommendTag);
    addTap(large, &LocalMainViewController::resImgTap);
    recommendResourceView_->addSubview(large);
    auto divider = ui::make<ui::View>(ui::Rect{width / 2, 30, 1, 200});
    divider->setBackgroundColor(ui::Color::hex("EEEEEE"));
    recommendResourceView_->addSubview(divider);
    // Record 0 is the large picture, so the right column starts at 1. The first small picture
    // spans 35 to 124 and the second 126 to 215, level with the bottom of the large one at 35 +
    // 180.
    for (std::size_t j = 1; j < recommendResourceArray_.size(); ++j) {
        auto picture = localMainPicture({width / 2 + 5, 35 + 91 * static_cast<double>(j - 1), width / 2 - 10, 89},
                                        recommendResourceArray_[j], "ziyuan_15.png");
        picture->setTag(kRecommendTag + static_cast<int>(j));
        addTap(picture, &LocalMainViewController::resImgTap);
        recommendResourceView_->addSubview(picture);
        // The separator sits at 125, in the 2-point gap between the first and second small
        // pictures, so it is drawn once and only when there is a picture above it.
        if (j == 1) {
            auto line = ui::make<ui::View>(ui::Rect{width / 2, 125, width / 2, 1});
            line->setBackgroundColor(ui::Color::hex("EEEEEE"));
            recommendResourceView_->addSubview(line);
        }
    }
}

void LocalMainViewController::buildHot(double top) {
    const double width = ui::Screen::main().width();
    const double half = width / 2;
    hotResourceView_ = makeSection(3, "热门资源", top, kHotHeight);
    for (std::size_t i = 0; i < hotResourceArray_.size(); ++i) {
        const auto& record = hotResourceArray_[i];
        // Two cells a row: the remainder picks the column and the whole division the row. Item 3
        // goes to column 1, row 1, so its top is 35 + 100 = 135.
        auto cell = ui::make<ui::View>(
            ui::Rect{static_cast<double>(i % 2) * half, 35 + 100 * static_cast<double>(i / 2), half, 90});
        cell->setTag(kHotTag + static_cast<int>(i));
        auto picture = localMainPicture({10, 10, half - 20, 60}, record, "ziyuan_15.png");
        // The cell carries the tag and the tap, not the picture, so touches on the picture are
        // left to the cell.
        picture->setUserInteractionEnabled(false);
        cell->addSubview(picture);
        // Each line as high as its font's line, the price line right under the name: it reaches 9 points past
        // the cell's 90, into the gap before the next row, rather than over the name.
        cell->addSubview(localMainLabel({10, 70, half - 20, kLocalMainHotNameHeight},
                                        stringForKey(record, "name"), 14, "02152C"));
        const double bottomLine = 70 + kLocalMainHotNameHeight;
        cell->addSubview(localMainLabel({10, bottomLine, half / 2 - 10, kLocalMainHotPriceHeight},
                                        "￥" + stringForKey(record, "price"), 10, "F7B213"));
        cell->addSubview(localMainLabel({half / 2, bottomLine, half / 2 - 10, kLocalMainHotPriceHeight},
                                        stringForKey(record, "order_num") + "人购买", 9, "B3B1B2"));
        addTap(cell, &LocalMainViewController::hotResTap);
        hotResourceView_->addSubview(cell);
    }
}

// ---- Taps ----

void LocalMainViewController::openItem(const nlohmann::json& list, ui::GestureRecognizer& gesture, int firstTag,
                                       CityChannel::DetailKind kind) {
    const auto tapped = gesture.view();
    if (!tapped) {
        return;
    }
    const int position = tapped->tag() - firstTag;
    // The negative case is tested before the cast, and a position past the end opens nothing.
    if (position < 0 || static_cast<std::size_t>(position) >= list.size()) {
        return;
    }
    LocalCityDetailView::pushFor(*this, kind, list[static_cast<std::size_t>(position)]);
}

void LocalMainViewController::cardSelect(ui::GestureRecognizer& gesture) {
    openItem(newsArray_, gesture, kNewsTag, CityChannel::DetailKind::News);
}

void LocalMainViewController::actImgTap(ui::GestureRecognizer& gesture) {
    openItem(activityArray_, gesture, kActivityTag, CityChannel::DetailKind::Activity);
}

// Recommended and hot resources open the same kind of detail page but need separate handlers,
// because each has its own array and first tag.
void LocalMainViewController::resImgTap(ui::GestureRecognizer& gesture) {
    openItem(recommendResourceArray_, gesture, kRecommendTag, CityChannel::DetailKind::Resource);
}

void LocalMainViewController::hotResTap(ui::GestureRecognizer& gesture) {
    openItem(hotResourceArray_, gesture, kHotTag, CityChannel::DetailKind::Resource);
}

// The index is the one the build methods pass to makeSection: 0 for news, 1 for activities, 2 and
// 3 for the two resource sections, which share one list screen. Other values do nothing.
void LocalMainViewController::moreTapWithIndex(std::int64_t index) {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    switch (index) {
        case 0:
            navigation->pushViewController(ui::make<LocalNewsListViewController>(), true);
            break;
        case 1:
            navigation->pushViewController(ui::make<LocalActivityListViewController>(), true);
            break;
        case 2:
        case 3: {
            auto list = ui::make<LocalResourceListViewController>();
            // Set before the push, so the list has its mode, and dto_ in the parent case, by the
            // time it is shown. Otherwise its dto keeps its default.
            list->isParent = isParent_;
            if (isParent_) {
                list->dto = dto_;
            }
            navigation->pushViewController(list, true);
            break;
        }
        default:
            break;
    }
}

}  // namespace lumesca
