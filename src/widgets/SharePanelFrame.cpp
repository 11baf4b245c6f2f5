/*
 * Puts a dimming mask and a titled white panel into a parent view, and takes them away again. The
 * result only hands back the two views; the caller keeps the pointers and later passes them to
 * dismiss.
 */
#include "widgets/SharePanelFrame.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {

SharePanelFrame SharePanelFrame::show(ui::View& parent, const std::string& title, ui::Rect maskFrame,
                                      ui::Rect panelFrame) {
    SharePanelFrame made;
    made.mask = ui::make<ui::View>(maskFrame);
    made.mask->setBackgroundColor(ui::Color::black().withAlpha(0.3));
    made.mask->setUserInteractionEnabled(true);
    // The mask goes in before the panel, so that the panel lies above it and is not dimmed.
    parent.addSubview(made.mask);

    made.panel = ui::make<ui::ImageView>(panelFrame);
    made.panel->setBackgroundColor(ui::Color::white());
    made.panel->setUserInteractionEnabled(true);
    parent.addSubview(made.panel);

    const double width = panelFrame.size.width;
    const double titleX = (width - kTitleWidth) / 2;
    auto label = ui::make<ui::Label>(ui::Rect{titleX, 0, kTitleWidth, 40});
    label->setText(title);
    label->setTextColor(ui::Color::black());
    label->setFont(ui::Font::system(13));
    label->setTextAlignment(ui::TextAlignment::Center);
    made.panel->addSubview(label);
    // Each line fills the space beside the title: for a panel 375 wide, titleX is 120, so the
    // lines run from 0 to 120 and from 255 to 375.
    for (const double x : {0.0, titleX + kTitleWidth}) {
        auto line = ui::make<ui::View>(ui::Rect{x, 20, titleX, 1});
        line->setBackgroundColor(ui::Color::hex("E8ECF0"));
        made.panel->addSubview(line);
    }
    return made;
}

void SharePanelFrame::dismiss(std::shared_ptr<ui::View>& mask, std::shared_ptr<ui::ImageView>& panel) {
    // The caller's own pointers are emptied, so a second call finds null and does nothing.
    if (mask) {
        mask->removeFromSuperview();
        mask.reset();
    }
    if (panel) {
        panel->removeFromSuperview();
        panel.reset();
    }
}

}  // namespace lumesca
