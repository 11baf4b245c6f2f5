/*
 * Stateless helpers that a row calls while it is being built: each "add" function creates a
 * subview, adds it to the given content view and returns it, so the row can keep it and fill it
 * again whenever it is reused. The badge styling works on a button that already exists and has its
 * own parent.
 */
#include "courseshop/MyBagCellLayout.h"

#include "platform/net/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::MyBagCellLayout {

std::shared_ptr<RemoteImageView> addPicture(ui::View& content, ui::Rect frame) {
    auto picture = ui::make<RemoteImageView>(frame, nullptr);
    content.addSubview(picture);
    return picture;
}

void showPicture(RemoteImageView& picture, const std::string& address) {
    picture.setImageForAllSDK_withDefaultImage(net::URL::withString(address), nullptr);
}

std::shared_ptr<ui::Label> addLine(ui::View& content, ui::Rect frame, double fontSize) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(ui::Color::darkGray());
    label->setNumberOfLines(1);
    content.addSubview(label);
    return label;
}

void styleBadge(ui::Button& button, ui::Rect frame, const std::string& title) {
    button.setFrame(frame);
    button.setBackgroundImage(ui::Image::named("kxorder"));
    button.setTitle(title);
    button.setTitleColor(ui::Color::white());
    button.titleLabel()->setFont(ui::Font::system(13));
    // With interaction off, a user's tap does not fire the button's TouchUpInside action, so a
    // cell's own btnButton styled this way reports no press to the screen.
    button.setUserInteractionEnabled(false);
}

}  // namespace lumesca::MyBagCellLayout
