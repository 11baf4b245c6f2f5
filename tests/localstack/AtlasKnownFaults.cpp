#include "AtlasKnownFaults.h"

#include <array>
#include <string>

namespace lumesca::test {
namespace {

using Kind = LookFinding::Kind;

constexpr std::array kAtlasKnownFaults{
    // The navigation bar's right button shows its gear picture under its own title.
    AtlasKnownFault{Kind::TextOverControl, "ContactViewController", "\"更多\"",
                    "the bar's gear lies under the title"},
    // Titles on grounds that are not drawn, or drawn in nearly the title's colour.
    AtlasKnownFault{Kind::FaintText, "MainClassSpaceViewController", "\"评论\"",
                    "the comment bar's button is blue on grey"},
    AtlasKnownFault{Kind::FaintText, "KXMyBagMainVC",
                    "\"手机号:", "the banner under the phone number is not drawn"},
    // Texts the screens themselves give pale colours on pale grounds.
    AtlasKnownFault{Kind::FaintText, "SendStatusViewController", "\"发送中\"",
                    "the sending state is pure green on white"},
    AtlasKnownFault{Kind::FaintText, "SendStatusViewController", "\"成功\"",
                    "the delivered state is the same pure green on white"},
    AtlasKnownFault{Kind::FaintText, "ChatMainViewController", "\"您可以通过文字、图片、语音与班级成员聊天\"",
                    "the empty chat's hint is in the screen's own grey (196) on the chat's grey ground"},
    AtlasKnownFault{Kind::FaintText, "NewTopicInfoListViewController", "\"2026-",
                    "the date band is white on light grey"},
    AtlasKnownFault{Kind::FaintText, "ContactDetailViewController", "\"家长\"",
                    "the role is in the screen's own light grey, #DEDEDE, on white"},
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
