#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace sdk {
class WeChatDelegate;
}

namespace ui {
class View;
}

namespace lumesca {

class ADTIMGroup;

// What the campaign pages share in common: the share report that earns the one-time extra shake, the
// screenshot sent to WeChat moments, and the choice of a class for the class-space share.
namespace CampaignShare {

inline constexpr const char* kMomentsClassId = "0";
inline constexpr const char* kChooseClassTitle = "选择班级";
inline constexpr const char* kNoClass = "您还没有加入任何班级，不能分享";
inline constexpr const char* kWeChatNotSent = "分享失败";
inline constexpr std::size_t kThumbnailBytes = 30000;
inline constexpr std::size_t kPictureBytes = 9000000;

// How a share report ended.
struct Report {
    enum class Outcome { Rewarded, Shared, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    // The server's "msg" of a refusal.
    std::string refusal;
};

// The class id of a chat group id: without the chat prefix "1034" (its first four characters) when the
// id is longer than that, else the whole id.
std::string classIdOfGroup(const std::string& groupId);

// Reports a share to the class (class id "0": WeChat moments). Only a good reply grants the share reward
// (`ActivityDataModal::setShared`); `done` hears how it went.
void reportToClass(const std::string& classId, std::function<void(const Report&)> done);

// Sends the picture to WeChat moments with `receiver` hearing WeChat's answer: a JPEG thumbnail of at
// most 30,000 bytes and the picture as JPEG of at most 9,000,000 bytes. False when WeChat did not take it.
bool sendToMoments(const ui::ImagePtr& picture, std::weak_ptr<sdk::WeChatDelegate> receiver);

// Lets the person pick one of `groups`: with none, shows "您还没有加入任何班级，不能分享" in `tipView`;
// with one, shares to it at once; with more, asks with the sheet "选择班级". `share` gets the chosen
// group's id.
void chooseClass(const std::vector<std::shared_ptr<ADTIMGroup>>& groups,
                 const std::shared_ptr<ui::View>& tipView,
                 std::function<void(const std::string& groupId)> share);

}  // namespace CampaignShare
}  // namespace lumesca
