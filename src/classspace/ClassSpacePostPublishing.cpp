#include "classspace/ClassSpacePostPublishing.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DataGetters.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/LoginUserUtil.h"
#include "frame/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr int kPostPublishingTipSeconds = 1;

}  // namespace

void styleClassSpaceSendButton(ui::Button& button) {
    button.setFrame({ui::Screen::main().width() - 40, 31, 30, 30});
    button.setTitle("发送");
    button.titleLabel()->setFont(ui::Font::system(13));
    button.setHidden(false);
}

std::string classSpacePostRole() {
    return LoginUserUtil::isTeacher() ? "1" : "3";
}

ClassSpaceNoticeRow classSpaceNoticeRowFor(bool openedFromNoticeTab) {
    if (!LoginUserUtil::isTeacher()) {
        return ClassSpaceNoticeRow::Hidden;
    }
    return openedFromNoticeTab ? ClassSpaceNoticeRow::Disabled : ClassSpaceNoticeRow::Enabled;
}

void tipClassSpaceRefusal(BaseViewController& composer, const nlohmann::json& reply) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(dtoStringForKey(reply, "desc").value_or(""),
                                                                    composer.view(), kPostPublishingTipSeconds);
}

void tipClassSpacePublishFailure(BaseViewController& composer) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("发布失败，请稍后再试。", composer.view(),
                                                                    kPostPublishingTipSeconds);
}

void publishClassSpacePost(const std::shared_ptr<BaseViewController>& composer, const ClassSpacePost& post) {
    composer->showWaitingView();
    const std::weak_ptr<BaseViewController> weak = composer;
    HttpConnctionManager::sharedInstance()
        .sendDynamicMsg_classId_userId_type_role_content_uploadImage_photoSync_noticSync_successBlock_failedBolck(
            std::string(), post.classId, std::string(), post.type, classSpacePostRole(), post.content,
            post.uploadImage, post.photoSync, post.noticeSync,
            [weak](const nlohmann::json& reply) {
                const auto screen = weak.lock();
                if (!screen) {
                    return;
                }
                screen->removeWaitingView();
                if (!isReplySuccess(reply)) {
                    tipClassSpaceRefusal(*screen, reply);
                    return;
                }
                InputContentInChatViewManger::sharedInstance().clearInputConten();
                if (const auto navigation = screen->navigationController()) {
                    navigation->popViewController(true);
                }
            },
            [weak](const ApiOperationPtr&, const ApiError&) {
                if (const auto screen = weak.lock()) {
                    screen->removeWaitingView();
                    tipClassSpacePublishFailure(*screen);
                }
            });
}

}  // namespace lumesca
