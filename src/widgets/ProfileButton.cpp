/*
 * Ties a button to its delegate along two paths: a notification posted by some other sender, and a
 * press on the delete badge. The listener and the badge's action both hold the button weakly, so
 * neither keeps it alive. The badge is made the first time it is asked for.
 */
#include "widgets/ProfileButton.h"

namespace lumesca {

ProfileButton::~ProfileButton() {
    // Removes by the same pointer that setDelegate registers as the observer.
    os::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

void ProfileButton::setDelegate(std::shared_ptr<ProfileButtonDelegate> delegate) {
    delegate_ = std::move(delegate);
    // The handler reads delegate_ when a notification arrives, so listeners added by earlier calls
    // also reach the newest delegate.
    os::NotificationCenter::defaultCenter().addObserver(
        this, kNotificationName,
        [weak = std::weak_ptr<ProfileButton>(selfAs(this))](const os::Notification& note) {
            if (const auto button = weak.lock()) {
                button->sendMsgToDelegate(note);
            }
        });
}

void ProfileButton::sendMsgToDelegate(const os::Notification& notification) {
    if (notification.sender != static_cast<const void*>(this) && delegate_) {
        // A local copy keeps the delegate alive through the call, even if it replaces itself by
        // calling setDelegate.
        const auto listener = delegate_;
        listener->profileBtnRecvNotific(*this);
    }
}

const std::shared_ptr<ui::Button>& ProfileButton::deleteVideoBtn() {
    if (!deleteVideoBtn_) {
        deleteVideoBtn_ = ui::make<ui::Button>();
        deleteVideoBtn_->setImage(ui::Image::named("Add_Send_Back_Btn_Image"));
        deleteVideoBtn_->setAccessibilityLabel("删除视频");
        deleteVideoBtn_->setBackgroundColor(ui::Color::clear());
        // The button owns the badge and the badge owns this action, so a strong capture would form
        // a cycle.
        deleteVideoBtn_->addAction(ui::ControlEvent::TouchUpInside,
                                   [weak = std::weak_ptr<ProfileButton>(selfAs(this))](ui::Control&) {
                                       if (const auto button = weak.lock()) {
                                           button->deleteVideoBtnAction(*button->deleteVideoBtn_);
                                       }
                                   });
        addSubview(deleteVideoBtn_);
    }
    return deleteVideoBtn_;
}

void ProfileButton::setIsShowDeleteVideoBtn(bool show) {
    showDeleteVideoBtn_ = show;
    if (show) {
        // On a button 100 wide the badge spans 90 to 110 across and -10 to 10 down, centred on the
        // top-right corner.
        deleteVideoBtn()->setFrame({bounds().width() - 10, -10, kBadgeSide, kBadgeSide});
    }
}

void ProfileButton::deleteVideoBtnAction(ui::Button& badge) {
    // The delegate or the removal may release the last outside reference to the button, so it is
    // held until the end.
    const auto keepAlive = selfAs(this);
    if (const auto listener = delegate_) {
        listener->deleteVideoBtnActionProfileButtonDelegate(badge);
    }
    removeFromSuperview();
}

}  // namespace lumesca
