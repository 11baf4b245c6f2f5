/*
 * Carries a class-space post from its composer to the server and brings the outcome back to that
 * screen, next to the button, gesture and role helpers the composers share. publishClassSpacePost
 * puts up the waiting view, has classSpacePublishAnswer build the two callbacks and hands them to
 * the HTTP manager with the post's fields. Both callbacks hold the composer weakly and take the
 * waiting view down first; after that the screen is either popped or shows a tip.
 */
#include "classspace/ClassSpacePostPublishing.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DataGetters.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/BaseViewController.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr int kPostPublishingTipSeconds = 1;

}  // namespace

void styleClassSpaceSendButton(ui::Button& button) {
    // The 30-point button leaves 10 points to the right edge: on a screen 320 wide it spans x 280
    // to 310.
    button.setFrame({ui::Screen::main().width() - 40, 31, 30, 30});
    button.setTitle("发送");
    // A titled button: the base's picture would show under its word.
    button.setBackgroundImage(nullptr);
    button.titleLabel()->setFont(ui::Font::system(13));
    button.setHidden(false);
}

void addClassSpaceKeyboardHideTap(ui::View& view) {
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->setCancelsTouchesInView(false);
    // The callback is stored with a recognizer added to this same view, so a strong pointer could
    // keep the view alive through itself. shared_from_this needs a view that a shared_ptr already
    // owns, so the view's own constructor is too early for this call.
    const std::weak_ptr<ui::View> weak = std::static_pointer_cast<ui::View>(view.shared_from_this());
    tap->addTarget(&view, [weak](ui::GestureRecognizer&) {
        if (const auto shown = weak.lock()) {
            shown->endEditing(true);
        }
    });
    view.addGestureRecognizer(tap);
}

std::string classSpacePostRole() {
    return LoginUserUtil::isTeacher() ? "1" : "3";
}

ClassSpaceNoticeRow classSpaceNoticeRowFor(bool openedFromNoticeTab) {
    // The role is asked before the tab, so a non-teacher who came from the notice tab still gets
    // Hidden.
    if (!LoginUserUtil::isTeacher()) {
        return ClassSpaceNoticeRow::Hidden;
    }
    return openedFromNoticeTab ? ClassSpaceNoticeRow::Disabled : ClassSpaceNoticeRow::Enabled;
}

void tipClassSpacePublishFailure(BaseViewController& composer) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("发布失败，请稍后再试。", composer.view(),
                                                                    kPostPublishingTipSeconds);
}

ClassSpacePublishAnswer classSpacePublishAnswer(const std::weak_ptr<BaseViewController>& composer,
                                                bool clearsEmojiInput, ClassSpacePublishReply reading) {
    return {.success =
                [composer, clearsEmojiInput, reading](const nlohmann::json& reply) {
                    // The composer may be gone by the time the reply comes. Nothing is shown or
                    // popped then, and the shared emoji input is left alone.
                    const auto screen = composer.lock();
                    if (!screen) {
                        return;
                    }
                    screen->removeWaitingView();
                    // The two tests are not opposites: a reply without any code passes the first,
                    // as nothing in it says refused, but not the second.
                    const bool taken = reading == ClassSpacePublishReply::WithoutCode ? !isReplyRefused(reply)
                                                                                      : isReplySuccess(reply);
                    if (!taken) {
                        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                            replyRefusalText(reply, "desc"), screen->view(), kPostPublishingTipSeconds);
                        return;
                    }
                    if (clearsEmojiInput) {
                        // Cleared only once the post is taken, so that a refused one keeps its
                        // emoji codes for another try.
                        InputContentInChatViewManger::sharedInstance().clearInputConten();
                    }
                    if (const auto navigation = screen->navigationController()) {
                        navigation->popViewController(true);
                    }
                },
            .failure =
                [composer](const ApiOperationPtr&, const ApiError&) {
                    if (const auto screen = composer.lock()) {
                        screen->removeWaitingView();
                        tipClassSpacePublishFailure(*screen);
                    }
                }};
}

void publishClassSpacePost(const std::shared_ptr<BaseViewController>& composer, const ClassSpacePost& post) {
    composer->showWaitingView();
    // The shared pointer narrows to a weak one here, so the pending request does not keep the
    // composer alive. With `reading` left at its default, the reply needs a success code.
    auto answer = classSpacePublishAnswer(composer, post.clearsEmojiInput);
    HttpConnctionManager::sharedInstance()
        .sendDynamicMsg_classId_userId_type_role_content_uploadImage_photoSync_noticSync_successBlock_failedBolck(
            std::string(), post.classId, std::string(), post.type, classSpacePostRole(), post.content,
            post.uploadImage, post.photoSync, post.noticeSync, std::move(answer.success),
            std::move(answer.failure));
}

}  // namespace lumesca
