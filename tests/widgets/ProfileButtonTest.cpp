/*
 * Checks how a profile button passes on a notification and how its delete badge removes it.
 * Notifications go through the shared default center, while badge touches go to the badge itself,
 * and both paths end in the recording owner. The owner keeps addresses for comparison, not for use
 * after a button is gone.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "platform/os/NotificationCenter.h"
#include "widgets/ProfileButton.h"

namespace lumesca {
namespace {

class ButtonOwner : public ProfileButtonDelegate {
  public:
    void profileBtnRecvNotific(ProfileButton& button) override { notified.push_back(&button); }
    void deleteVideoBtnActionProfileButtonDelegate(ui::Button& badge) override { deleted.push_back(&badge); }
    std::vector<const ProfileButton*> notified;
    std::vector<const ui::Button*> deleted;
};

using ProfileButtonTest = test::ComponentFixture;

TEST_F(ProfileButtonTest, TheNotificationOfAnotherSenderReachesTheDelegate) {
    const auto owner = std::make_shared<ButtonOwner>();
    auto button = ui::make<ProfileButton>(ui::Rect{0, 0, 60, 60});
    button->setDelegate(owner);
    auto& center = os::NotificationCenter::defaultCenter();
    // The button is named as the sender, and its own notification must not come back to the
    // delegate. The next post has no sender, which counts as another one and gets through.
    center.post({ProfileButton::kNotificationName, {}, nullptr, button.get()});
    EXPECT_TRUE(owner->notified.empty());
    center.post({ProfileButton::kNotificationName, {}, nullptr, nullptr});
    EXPECT_EQ(owner->notified, std::vector<const ProfileButton*>{button.get()});

    // A button that is gone listens no more.
    button.reset();
    // The test held the last reference, so the destructor must have taken the observer out of the
    // shared center.
    EXPECT_EQ(center.observerCount(ProfileButton::kNotificationName), 0u);
}

TEST_F(ProfileButtonTest, TheDeleteBadgeSitsOnTheCornerAndTakesTheButtonAway) {
    const auto owner = std::make_shared<ButtonOwner>();
    auto holder = ui::make<ui::View>(ui::Rect{0, 0, 200, 200});
    auto button = ui::make<ProfileButton>(ui::Rect{10, 10, 60, 60});
    holder->addSubview(button);
    button->setDelegate(owner);
    button->setIsShowDeleteVideoBtn(true);
    // The badge is 20 wide and centred on the top right corner: 50 + 10 = 60 across and -10 + 10 =
    // 0 down, in the button's coordinates.
    EXPECT_EQ(button->deleteVideoBtn()->frame(), (ui::Rect{50, -10, 20, 20}));
    EXPECT_EQ(button->deleteVideoBtn()->currentImage()->name(), "Add_Send_Back_Btn_Image");

    // The point is the badge's own middle. A press is complete with down and up, and it both tells
    // the delegate and detaches the button from its holder.
    button->deleteVideoBtn()->touchDown({10, 10});
    button->deleteVideoBtn()->touchUp({10, 10});
    EXPECT_EQ(owner->deleted, std::vector<const ui::Button*>{button->deleteVideoBtn().get()});
    EXPECT_EQ(button->superview(), nullptr);
}

}  // namespace
}  // namespace lumesca
