#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "circles/CirclePageList.h"
#include "circles/MyPostModel.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

// One page of the user's own posts ("getMyCards", MyPostModel) or replies ("getMyReplyCards",
// MyReplyModel), ten a page: `answered` gets the records of an accepted reply, or nothing for a refused
// one; `failed` hears a transport failure.
template <class Model>
struct MyCardsPagesTypes {
    using Records = std::vector<std::shared_ptr<Model>>;
    using Answered = std::function<void(const std::optional<Records>& records)>;
};

template <class Model>
struct MyCardsPages;

template <>
struct MyCardsPages<MyPostModel> : MyCardsPagesTypes<MyPostModel> {
    static void request(const std::string& search, const std::string& page, Answered answered,
                        std::function<void()> failed);
};

template <>
struct MyCardsPages<MyReplyModel> : MyCardsPagesTypes<MyReplyModel> {
    static void request(const std::string& search, const std::string& page, Answered answered,
                        std::function<void()> failed);
};

// Loads a page of `screen`'s own-posts list `list` (a refresh or the next page) with the screen's waiting
// view, and lands an accepted reply in it while the list still wants it; `accepted` then runs. A refused
// or failed page only ends the indicators, a failed one with "请求失败".
template <class Model, class Screen>
void loadMyCardsPage(Screen& screen, CirclePageList<std::shared_ptr<Model>> Screen::*list,
                     const std::string& search, bool isRefresh,
                     std::type_identity_t<std::function<void(Screen&)>> accepted) {
    const auto asked = (screen.*list).ask(isRefresh);
    if (!asked) {
        return;  // the footer waits for the refresh on its way
    }
    const auto& page = *asked;
    screen.showWaitingView();
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(screen.shared_from_this());
    MyCardsPages<Model>::request(search, page.numberText(),
                                 page.bind(weak,
                                           [list, page, accepted](Screen& shown, const auto& records) {
                                               shown.removeWaitingView();
                                               if (records) {
                                                   (shown.*list).land(page, *records);
                                                   if (accepted) {
                                                       accepted(shown);
                                                   }
                                               }
                                               shown.reloadDeals();
                                           }),
                                 page.bind(weak, [](Screen& shown) {
                                     shown.removeWaitingView();
                                     shown.reloadDeals();
                                     PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                                         "请求失败", shown.view(), 1);
                                 }));
}

}  // namespace lumesca
