#include "AtlasKnownFaults.h"

#include <array>
#include <string>

namespace lumesca::test {
namespace {

using Kind = LookFinding::Kind;

constexpr std::array kAtlasKnownFaults{
    // Pictures the app's artwork table does not draw yet.
    AtlasKnownFault{Kind::PictureWithoutArtwork, "*", "\"parent_head_boundry\"",
                    "the avatar ring has no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "*", "\"avatar_alert\"",
                    "the contact's avatar badge has no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "*", "\"home_", "the home grid's icons have no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "*", "\"dishipindao\"",
                    "the city channel's grid icon has no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "*", "\"lingjiangzhongxin\"",
                    "the prize centre's icon has no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "*", "\"dierjiazhang\"",
                    "the second parent's icon has no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "*", "\"appvc_free", "the free app badge has no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "*", "_Image\"",
                    "the composers' tool bar icons have no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "*", "\"Register_",
                    "the joining screen's icons have no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "ChatMainViewController", "\"ic_",
                    "the chat bar's icons have no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "ChatMainViewController", "\"more_",
                    "the chat panel's icons have no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "SendDetailViewController", "_pic\"",
                    "the delivery counts' icons have no artwork"},
    AtlasKnownFault{Kind::PictureWithoutArtwork, "*", "\"weixin", "the share sheet's icons have no artwork"},
    // The navigation bar's right button shows its gear picture behind its own title.
    AtlasKnownFault{Kind::TextOverControl, "LoginNewController", "\"注册\"",
                    "the bar's gear lies under the title"},
    AtlasKnownFault{Kind::TextOverControl, "ContactViewController", "\"更多\"",
                    "the bar's gear lies under the title"},
    AtlasKnownFault{Kind::FaintText, "EditDetailViewController", "\"提交\"",
                    "the bar's white gear lies under the white title"},
    // Buttons whose background pictures are not drawn, so their titles lie on the ground in their own colour.
    AtlasKnownFault{Kind::FaintText, "SendOfficeMessageViewController", "\"收发记录\"",
                    "the button's green ground is not drawn"},
    AtlasKnownFault{Kind::FaintText, "OfficeMessageListViewController", "\"发件箱\"",
                    "the selected tab's ground is not drawn"},
    AtlasKnownFault{Kind::FaintText, "ChatMainViewController", "\"发送\"",
                    "the send button's title is in its ground's green"},
    AtlasKnownFault{Kind::FaintText, "MainClassSpaceViewController", "\"评论\"",
                    "the comment bar's button is blue on grey"},
    // The my tab's and the bag's banners are not drawn, so the white name lies on the pale page.
    AtlasKnownFault{Kind::FaintText, "MyViewComtroller", "at (101, 40.02, 179, 34)",
                    "the banner under the name is not drawn"},
    AtlasKnownFault{Kind::FaintText, "MyViewComtroller", "at (115, 77.02, 60, 13)",
                    "the banner under the role is not drawn"},
    AtlasKnownFault{Kind::FaintText, "KXMyBagMainVC",
                    "\"手机号:", "the banner under the phone number is not drawn"},
    // Texts the screens themselves give pale colours on pale grounds.
    AtlasKnownFault{Kind::FaintText, "ChatMainViewController", "\"您可以通过文字、图片、语音与班级成员聊天\"",
                    "the empty chat's hint is in the screen's own grey (196) on the chat's grey ground"},
    AtlasKnownFault{Kind::FaintText, "NewTopicInfoListViewController", "\"2026-",
                    "the date band is white on light grey"},
    AtlasKnownFault{Kind::FaintText, "ContactDetailViewController", "\"家长\"",
                    "the role is in the screen's own light grey, #DEDEDE, on white"},
    // The tool bar's vote button reaches into its neighbour's and its own caption.
    AtlasKnownFault{Kind::TextOverControl, "SendNotificationViewController", "\"保存为模板\"",
                    "the vote button's frame reaches over the save-as-template caption"},
    AtlasKnownFault{Kind::TextOverControl, "SendNotificationViewController", "\"投票\"",
                    "the vote button's frame reaches 3 points into its caption"},
};

}  // namespace

std::span<const AtlasKnownFault> atlasKnownFaults() {
    return kAtlasKnownFaults;
}

const AtlasKnownFault* knownAtlasFault(const LookFinding& finding) {
    const auto description = finding.describe();
    for (const auto& known : kAtlasKnownFaults) {
        const bool onScreen =
            known.screen == "*" || finding.element.ends_with(" on " + std::string(known.screen));
        if (known.kind == finding.kind && onScreen && description.find(known.needle) != std::string::npos) {
            return &known;
        }
    }
    return nullptr;
}

}  // namespace lumesca::test
