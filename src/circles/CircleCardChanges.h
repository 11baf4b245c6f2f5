#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace os {
struct Notification;
}  // namespace os

namespace lumesca {

struct ChangeAnswer;
class SpeRefreshAndLoadViewController;

// Hears every answer of "pushCard", "pushComment" and "pushZan", whichever page asked and whether or not the
// composer or the post page still shows: a post, a comment or a post's praise the server took posts
// kCardsChanged, and the circle lists that show the post reload their first page, so that one sent from a
// page left before its answer still shows (the circle's list reloads as it reappears, before a late answer).
// The posts are the server's: nothing is kept here. Main thread only.
namespace CircleCardChanges {

// The user info's "topicId" names the circle given a new post; "cardId" the post commented or praised.
inline constexpr const char* kCardsChanged = "CircleCardsChanged";
// The `state` of "pushZan" that praises a post (a comment's praise shows only on the post page).
inline constexpr const char* kPostPraise = "1";

void heardPost(const ChangeAnswer& answer);
void heardComment(const ChangeAnswer& answer);
void heardPraise(const ChangeAnswer& answer);

// What a circle list does on kCardsChanged: when `shows` says the change is one of its posts, it reloads its
// first page now if it shows, else as it next appears. Holds the list weakly.
std::function<void(const os::Notification&)> reloader(std::weak_ptr<SpeRefreshAndLoadViewController> list,
                                                      std::function<bool(const nlohmann::json& change)> shows);

}  // namespace CircleCardChanges
}  // namespace lumesca
