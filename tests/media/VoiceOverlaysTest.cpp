/*
 * Checks the two voice recording overlays by their pictures, texts, opacity and subview frames. A
 * test builds a view with a fixed frame, changes its state through the setters and reads the
 * result straight back from the tipIcon and tipText subviews. Pictures are compared by image name
 * through one shared helper.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/RecordTipView.h"
#include "media/RoecordTimeTooShortTipView.h"
#include "platform/ui/Label.h"

namespace lumesca {
namespace {

// A view without a picture yields an empty name, so a missing picture fails the comparison instead
// of dereferencing null.
std::string voiceOverlaysImageName(const ui::ImageView& view) {
    return view.image() ? view.image()->name() : "";
}

TEST(RecordTipViewTest, ShowsTheMicrophoneAndTheHintCentredInItsFrame) {
    // The origin is off zero, so the expected frames also show that subviews use the tip's own
    // coordinates: the icon sits at x = (150 - 30) / 2 = 60, not 90.
    const auto tip = ui::make<RecordTipView>(ui::Rect{30, 40, 150, 150});
    EXPECT_EQ(voiceOverlaysImageName(*tip), "record_bg");
    EXPECT_DOUBLE_EQ(tip->alpha(), 0.7);
    EXPECT_TRUE(tip->isUserInteractionEnabled());
    EXPECT_EQ(tip->tipIcon()->frame(), (ui::Rect{60, 20, 30, 50}));
    EXPECT_EQ(voiceOverlaysImageName(*tip->tipIcon()), "record_animate_1");
    EXPECT_EQ(tip->tipText()->frame(), (ui::Rect{0, 120, 150, 20}));
    EXPECT_EQ(tip->tipText()->text(), "手指上滑,取消发送");
    EXPECT_EQ(tip->tipText()->textAlignment(), ui::TextAlignment::Center);

    tip->setRedState();
    EXPECT_EQ(voiceOverlaysImageName(*tip->tipIcon()), "voicesearch_nonetwork");
    EXPECT_EQ(tip->tipText()->text(), "松开手指,取消发送");
    // The white state restores the first picture but sets a text of its own, so it is not a plain
    // return to the state after construction.
    tip->setWhiteState();
    EXPECT_EQ(voiceOverlaysImageName(*tip->tipIcon()), "record_animate_1");
    EXPECT_EQ(tip->tipText()->text(), "按住说话,松开发送");
    EXPECT_EQ(tip->tipIcon()->frame(), (ui::Rect{60, 20, 30, 50}));
}

TEST(RecordTipViewTest, VolumeIndexPicksOneOfFifteenLevelPictures) {
    const auto tip = ui::make<RecordTipView>(ui::Rect{0, 0, 150, 150});
    // The table equals index * 14 / 10 in integer division: 3 gives 42 / 10 = 4 and 9 gives 126 /
    // 10 = 12. Pictures 3, 6, 10 and 13 are therefore skipped on this scale.
    const std::vector<int> pictures = {0, 1, 2, 4, 5, 7, 8, 9, 11, 12, 14};
    for (int index = 0; index <= 10; ++index) {
        tip->setVolumeIndex(index);
        EXPECT_EQ(voiceOverlaysImageName(*tip->tipIcon()), "record_animate_" + std::to_string(pictures[index]))
            << index;
    }
    // A level beyond the scale shows the loudest or the quietest picture, never a missing one.
    tip->setVolumeIndex(13);
    EXPECT_EQ(voiceOverlaysImageName(*tip->tipIcon()), "record_animate_14");
    tip->setVolumeIndex(-1);
    EXPECT_EQ(voiceOverlaysImageName(*tip->tipIcon()), "record_animate_0");
}

TEST(RoecordTimeTooShortTipViewTest, ShowsThePictureAndTheFailure) {
    const auto tip = ui::make<RoecordTimeTooShortTipView>(ui::Rect{0, 0, 160, 140});
    EXPECT_EQ(voiceOverlaysImageName(*tip), "record_bg");
    EXPECT_DOUBLE_EQ(tip->alpha(), 0.7);
    EXPECT_EQ(tip->tipIcon()->frame(), (ui::Rect{40, 10, 80, 80}));
    EXPECT_EQ(voiceOverlaysImageName(*tip->tipIcon()), "voice_to_short");
    EXPECT_EQ(tip->tipText()->frame(), (ui::Rect{0, 110, 160, 20}));
    EXPECT_EQ(tip->tipText()->text(), "时间过短,录音失败");
}

}  // namespace
}  // namespace lumesca
