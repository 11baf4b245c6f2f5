/*
 * Holds the fixed table of look findings that the atlas run lets pass, and looks a finding up in
 * it. Both functions read the same constant table, so the pointers and spans they hand out stay
 * valid for the whole run.
 */
#include "AtlasKnownFaults.h"

#include <array>
#include <string>

namespace lumesca::test {
namespace {

using Kind = LookFinding::Kind;

// A needle is matched as part of the description, so the two that break off after "2026-" fit
// whatever day and time of that year the seed shows.
constexpr std::array kAtlasKnownFaults{
    // Colours the screens themselves give their text and what lies behind it: the screens' own look.
    AtlasKnownFault{Kind::FaintText, "MainClassSpaceViewController", "\"评论\"",
                    "the comment bar's send button is the bar's own blue (68, 200, 243) on its grey (196)"},
    AtlasKnownFault{Kind::FaintText, "ChatMainViewController", "\"您可以通过文字、图片、语音与班级成员聊天\"",
                    "the empty chat's hint is the screen's grey (196) on its list's grey (235, 236, 238)"},
    AtlasKnownFault{Kind::FaintText, "NewTopicInfoListViewController", "\"2026-",
                    "the date band is the list's own white text on its own #D4D4D4 at 0.8"},
    AtlasKnownFault{Kind::FaintText, "ContactDetailViewController", "\"家长\"",
                    "the role is in the screen's own light grey, #DEDEDE, on its white"},
    // Lines the screens' own numbers put on each other.
    AtlasKnownFault{
        Kind::TextOverText, "MyPostViewController", "lies over the text of Label \"2026-",
        "the post row's 13-point name is a 13-point-high line at y 5 and its time starts at y 18, "
        "so the name's line box reaches into the time's"},
};

}  // namespace

std::span<const AtlasKnownFault> atlasKnownFaults() {
    return kAtlasKnownFaults;
}

const AtlasKnownFault* knownAtlasFault(const LookFinding& finding) {
    const auto description = finding.describe();
    for (const auto& known : kAtlasKnownFaults) {
        // The leading " on " makes the whole class name count: an element ending in "on
        // MyPostViewController" fits that entry, one ending in "on OldMyPostViewController" does
        // not.
        const bool onScreen =
            known.screen == "*" || finding.element.ends_with(" on " + std::string(known.screen));
        if (known.kind == finding.kind && onScreen && description.find(known.needle) != std::string::npos) {
            return &known;
        }
    }
    return nullptr;
}

}  // namespace lumesca::test
