#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace ui {
class Button;
}

namespace lumesca {

class BaseViewController;

// The composers' "发送": the base screen's right bar button at (width - 40, 31), 30 x 30, 13-point title.
void styleClassSpaceSendButton(ui::Button& button);

// The role a class-space post, comment or praise is sent with: "1" for a teacher, "3" for anyone else.
std::string classSpacePostRole();

// How the composers' "同时发布到班级公告" row shows: teachers get it, disabled when they write from the notice
// tab (the post goes there anyway); anyone else does not see it.
enum class ClassSpaceNoticeRow { Hidden, Disabled, Enabled };
ClassSpaceNoticeRow classSpaceNoticeRowFor(bool openedFromNoticeTab);

// A sync flag as the class-space host reads it: "0" on, "-1" off.
inline const char* classSpaceSyncFlag(bool on) {
    return on ? "0" : "-1";
}

// What a composer publishes with "senddynamicmsg".
struct ClassSpacePost {
    std::string classId;
    std::string type;  // "1" text, "2" photos, "3" voice
    std::string content;
    std::string uploadImage;
    std::string photoSync = "-1";
    std::string noticeSync = "-1";
};

// Publishes the post from `composer` behind its waiting view. A reply that passes the success rule clears
// the emoji input manager and pops the composer; a refusal tips its "desc"; a transport failure tips
// "发布失败，请稍后再试。". Either way the composer stays with what was written.
void publishClassSpacePost(const std::shared_ptr<BaseViewController>& composer, const ClassSpacePost& post);

// Shared by the composers: the tip of a refused class-space reply ("desc") and of a failed publish, 1 s.
void tipClassSpaceRefusal(BaseViewController& composer, const nlohmann::json& reply);
void tipClassSpacePublishFailure(BaseViewController& composer);

}  // namespace lumesca
