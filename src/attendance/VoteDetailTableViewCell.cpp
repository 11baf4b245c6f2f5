/*
 * Lays out a voter row of avatar, name and bottom line, and fills it in one of two ways: from a
 * voter record with a picture address, or from a bare name with a fixed sample picture. init has
 * to run before either, since both write to the views it makes. Each sets both picture and name,
 * so a reused cell shows nothing of its former row.
 */
#include "attendance/VoteDetailTableViewCell.h"

#include "homeschool/MessageDetailVoteJsonPersonHomeAndSchoolDTO.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

namespace {

constexpr double kVoteDetailAvatarSize = 40;
constexpr double kVoteDetailMargin = 10;

}  // namespace

VoteDetailTableViewCell::VoteDetailTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void VoteDetailTableViewCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    // Centres the avatar in the row: (55 - 40) / 2 = 7.5.
    const double avatarY = (kRowHeight - kVoteDetailAvatarSize) / 2;
    userImg = ui::make<RemoteImageView>(
        ui::Rect{kVoteDetailMargin, avatarY, kVoteDetailAvatarSize, kVoteDetailAvatarSize},
        ui::Image::named(kDefaultAvatar));
    contentView()->addSubview(userImg);
    // The name starts at 10 + 40 + 10 = 60; on a screen 320 wide it gets 250, leaving 10 at the
    // right.
    const double nameX = userImg->frame().maxX() + kVoteDetailMargin;
    userName = ui::make<ui::Label>(ui::Rect{nameX, avatarY, width - nameX - kVoteDetailMargin, kVoteDetailAvatarSize});
    userName->setFont(ui::Font::system(16));
    contentView()->addSubview(userName);
    // Sits inside the row's last half point, from 54.5 to 55.
    lineBG = ui::make<ui::View>(ui::Rect{0, kRowHeight - 0.5, width, 0.5});
    lineBG->setBackgroundColor(ui::Color::hex("#999999"));
    contentView()->addSubview(lineBG);
}

void VoteDetailTableViewCell::voteItem(const MessageDetailVoteJsonPersonHomeAndSchoolDTO& voter) {
    userImg->setImageForAllSDK_withDefaultImage(net::URL::withString(voter.picture),
                                                ui::Image::named(kDefaultAvatar));
    userName->setText(voter.userName);
}

void VoteDetailTableViewCell::sampleItem(const std::string& name) {
    userImg->showPicture(ui::Image::named(kSampleAvatar));
    userName->setText(name);
}

}  // namespace lumesca
