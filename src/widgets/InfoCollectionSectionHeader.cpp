#include "widgets/InfoCollectionSectionHeader.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

InfoCollectionSectionHeader::InfoCollectionSectionHeader(ui::Rect frame) : View(frame) {}

void InfoCollectionSectionHeader::init() {
    View::init();
    const double width = ui::Screen::main().width();
    labTitle_ = ui::make<ui::Label>(ui::Rect{10, 10, width - 100, 20});
    labTitle_->setTextColor(ui::Color::hex(kTitleColor));
    labTitle_->setFont(ui::Font::system(14));
    labTitle_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(labTitle_);

    btnParam_ = ui::make<ui::Button>(ui::Rect{width - kButtonLeftInset, 10, kButtonWidth, kButtonHeight});
    // The button runs past the screen's edge; its arrow ends at the edge, where it still shows.
    btnParam_->setContentEdgeInsets({0, 0, 0, kButtonWidth - kButtonLeftInset});
    btnParam_->setTitleColor(ui::Color::hex(kButtonTitleColor));
    btnParam_->titleLabel()->setFont(ui::Font::system(12));
    btnParam_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Right);
    const auto arrow = ui::Image::named(kButtonImageName);
    btnParam_->setImage(arrow);
    // The arrow goes to the right of the title: the title moves left by the arrow's width here, the arrow
    // right by the title's width once the title is known.
    const double arrowWidth = arrow->size().width;
    btnParam_->setTitleEdgeInsets({0, -arrowWidth, 0, arrowWidth});
    btnParam_->addTarget(selfAs(this), &InfoCollectionSectionHeader::TouchRightBtn,
                         ui::ControlEvent::TouchUpInside);
    addSubview(btnParam_);
}

void InfoCollectionSectionHeader::setTitle_Param(const std::string& title, const std::string& buttonName) {
    labTitle_->setText(title);
    const bool hasButton = !buttonName.empty();
    btnParam_->setHidden(!hasButton);
    if (hasButton) {
        btnParam_->setTitle(buttonName);
        // Every section's button shows the same words: its name says which section it opens.
        btnParam_->setAccessibilityLabel(title.empty() ? buttonName : title + " " + buttonName);
        const double titleWidth = btnParam_->titleLabel()->sizeThatFits({}).width;
        btnParam_->setImageEdgeInsets({0, titleWidth, 0, -titleWidth});
        // It grows to the left, keeping its right edge, when its title and arrow need more than its usual
        // width, so both show whole.
        const auto arrow = btnParam_->currentImage();
        const double buttonWidth = std::max(
            kButtonWidth, titleWidth + (arrow ? arrow->size().width : 0) + btnParam_->contentEdgeInsets().right);
        const double right = ui::Screen::main().width() - kButtonLeftInset + kButtonWidth;
        btnParam_->setFrame({right - buttonWidth, 10, buttonWidth, kButtonHeight});
    }
}

void InfoCollectionSectionHeader::TouchRightBtn(ui::Control&) {
    if (const auto listener = delegate_.lock()) {
        listener->didSelectSectionRightBtnAtSection(tag());
    }
}

}  // namespace lumesca
