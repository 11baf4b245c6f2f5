/*
 * Holds the steps that campaign pages use to share: choosing a class, turning its group id into a
 * class id, reporting the share to the server and sending a picture to WeChat. chooseClass and
 * reportToClass give their results through callbacks, while sendToMoments returns whether the
 * request was taken and leaves WeChat's answer to the receiver. It keeps no state of its own; the
 * reward is stored by ActivityDataModal.
 */
#include "campaigns/CampaignShare.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "campaigns/ActivityDataModal.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/ImageData.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/Device.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/AlertView.h"
#include "screens/WeChatAnswerHolder.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca::CampaignShare {
namespace {

constexpr std::size_t kCampaignShareChatPrefixLength = 4;  // "1034"

std::string campaignShareBytes(const ui::ImagePtr& picture, std::size_t maxBytes) {
    const Bytes data = ImageData::dataRepresentation(picture, maxBytes);
    return std::string(data.begin(), data.end());
}

}  // namespace

// The id "1034567" gives "567", while "1034" is not longer than the prefix and comes back whole,
// so a non-empty id never turns into an empty one.
std::string classIdOfGroup(const std::string& groupId) {
    return groupId.size() > kCampaignShareChatPrefixLength ? groupId.substr(kCampaignShareChatPrefixLength)
                                                           : groupId;
}

void reportToClass(const std::string& classId, std::function<void(const Report&)> done) {
    // Both handlers need the callback, and moving it into one would leave the other empty, so they
    // share a single copy.
    auto shared = std::make_shared<std::function<void(const Report&)>>(std::move(done));
    HttpConnctionManager::sharedInstance().shareClassspace_UserId_ClassId_successBlock_failedBolck(
        os::Device::current().vendorIdentifier(), LoginUserUtil::userId(), classId,
        [shared](const nlohmann::json& reply) {
            Report report;
            if (isReplySuccess(reply)) {
                // setShared is called for a good reply alone, and its result tells a share that
                // earned the reward from one that did not.
                report.outcome = ActivityDataModal::sharedInstance().setShared() ? Report::Outcome::Rewarded
                                                                                 : Report::Outcome::Shared;
            } else {
                report.outcome = Report::Outcome::Refused;
                report.refusal = replyRefusalText(reply);
            }
            (*shared)(report);
        },
        [shared](const ApiOperationPtr&, const ApiError& error) {
            LOG_WARN("the campaign share report failed: {}", error.message);
            (*shared)(Report{});
        });
}

bool sendToMoments(const ui::ImagePtr& picture, std::weak_ptr<sdk::WeChatDelegate> receiver) {
    sdk::WeChatSendMessageRequest request;
    request.bText = false;
    request.scene = sdk::WeChatScene::Timeline;
    request.message.thumbData = campaignShareBytes(picture, kThumbnailBytes);
    request.message.mediaObject = sdk::WeChatImageObject{campaignShareBytes(picture, kPictureBytes)};
    // The receiver is registered before the request goes out, so that WeChat's answer finds it.
    routeWeChatAnswerTo(std::move(receiver));
    return sdk::WeChatApi::shared().sendReq(request);
}

void chooseClass(const Groups& groups, const std::shared_ptr<ui::View>& tipView,
                 std::function<void(const std::string& groupId)> share) {
    if (groups.empty()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kNoClass, tipView, 1);
        return;
    }
    if (groups.size() == 1) {
        // With a single class, share runs before chooseClass returns; with several it runs later,
        // from the sheet.
        share(groups.front()->m_strGroupId);
        return;
    }
    auto sheet = ui::make<ui::ActionSheet>(kChooseClassTitle, std::string("取消"), std::nullopt,
                                           std::vector<std::string>{});
    for (const auto& group : groups) {
        sheet->addButton(group->m_strGroupName);
    }
    // The sheet outlives this call, so the handler keeps its own copy of the groups and owns the
    // callback.
    sheet->setHandler([groups, share = std::move(share)](ui::Alert& alert, int index) {
        // Class buttons count from 1, after the cancel button. With three classes, index 2 picks
        // groups[1], and an index of 0, 4 or below zero is dropped before it can reach outside the
        // list.
        if (index == alert.cancelButtonIndex() || index < 1 || index > static_cast<int>(groups.size())) {
            return;
        }
        share(groups[static_cast<std::size_t>(index - 1)]->m_strGroupId);
    });
    sheet->showInView(tipView);
}

}  // namespace lumesca::CampaignShare
