#pragma once

#include <functional>
#include <memory>
#include <string>

#include "api/ApiTypes.h"

namespace ui {
class Button;
class View;
}  // namespace ui

namespace lumesca {

class BaseViewController;

// The composers' "发送": the base screen's right bar button at (width - 40, 31), 30 x 30, 13-point title.
void styleClassSpaceSendButton(ui::Button& button);

// A tap anywhere on the composer's view that ends editing, without taking the touch from what was tapped.
void addClassSpaceKeyboardHideTap(ui::View& view);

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
    // The text composers start the next post with an empty emoji input.
    bool clearsEmojiInput = true;
};

// How the server of what publishes a post says it took it: "senddynamicmsg" with a success code; the voice
// post's upload by answering at all, without a code, so that only a code saying refused refuses it.
enum class ClassSpacePublishReply { SuccessCode, WithoutCode };

// How a composer takes the answer to what publishes its post: the waiting view goes; a reply taken as
// `reading` says (optionally clearing the emoji input manager) pops the composer; a refusal tips its
// "desc"; a transport failure tips "发布失败，请稍后再试。". Either way the composer stays with what was
// written.
struct ClassSpacePublishAnswer {
    SuccessBlock success;
    FailedBlock failure;
};
ClassSpacePublishAnswer classSpacePublishAnswer(
    const std::weak_ptr<BaseViewController>& composer, bool clearsEmojiInput,
    ClassSpacePublishReply reading = ClassSpacePublishReply::SuccessCode);

// Publishes the post from `composer` behind its waiting view, answered as above.
void publishClassSpacePost(const std::shared_ptr<BaseViewController>& composer, const ClassSpacePost& post);

// The tip of a failed publish, 1 s.
void tipClassSpacePublishFailure(BaseViewController& composer);

}  // namespace lumesca
