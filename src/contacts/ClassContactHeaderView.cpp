/*
 * Builds the header's views once in init, then refills them through setHeaderData_withSection. A
 * tap anywhere on the full-width button goes to selfCliceked, which flips the marks and then calls
 * the delegate, so the delegate already reads the new state. The header holds its delegate weakly
 * and still flips its marks when there is none.
 */
#include "contacts/ClassContactHeaderView.h"

#include <fmt/format.h>

#include "foundation/ADTIMGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/ClassIconImageView.h"

namespace lumesca {

ClassContactHeaderView::ClassContactHeaderView(ui::Rect frame) : ui::ImageView(frame) {}

ClassContactHeaderView::~ClassContactHeaderView() = default;

// The tap action needs a weak pointer to this view, which the constructor cannot supply because no
// shared owner exists yet.
void ClassContactHeaderView::init() {
    ui::ImageView::init();
    setUserInteractionEnabled(true);
    btn_ = ui::make<ui::Button>(ui::Rect{0, 0, ui::Screen::main().width(), kHeight});
    const std::weak_ptr<ClassContactHeaderView> weak = selfAs(this);
    btn_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        // The locked pointer keeps the header alive during the tap, even if the delegate drops it
        // from the list.
        if (const auto header = weak.lock()) {
            header->selfCliceked();
        }
    });
    addSubview(btn_);

    flagView_ = ui::make<ClassIconImageView>(ui::Rect{20, 10, 30, 30});
    flagView_->setNewImage_WithSpeWith_withDefaultImg(ui::Image::named("group_avatar"), 1, std::nullopt);
    flagView_->setBackgroundColor(ui::Color::clear());
    addSubview(flagView_);

    groupDes_ = ui::make<ui::Label>(ui::Rect{flagView_->frame().maxX() + 20, 10, 250, 20});
    groupDes_->setTextColor(ui::Color::rgb(255, 165, 0));
    groupDes_->setFont(ui::Font::system(12));
    groupDes_->setTextAlignment(ui::TextAlignment::Left);
    groupDes_->setBackgroundColor(ui::Color::clear());
    addSubview(groupDes_);

    guoupTipView_ = ui::make<ui::ImageView>(ui::Rect{280, 10, 30, 30});
    guoupTipView_->setBackgroundColor(ui::Color::clear());
    addSubview(guoupTipView_);
}

void ClassContactHeaderView::setHeaderData_withSection(const std::any& data, std::int64_t section) {
    btn_->setBackgroundImage(ui::Image::named("contact_item_bg_n.png"));
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. On this
    // early return the previous class and section stay in place.
    const auto* group = std::any_cast<std::shared_ptr<ADTIMGroup>>(&data);
    if (!group || !*group) {
        return;
    }
    flagView_->setHidden(false);
    // Placed from the icon's current frame: 20 + 30 + 20 = 70 at first, but 5 + 30 + 20 = 55 once
    // setIndicatorImage_isGroupView has moved the icon for a group.
    groupDes_->setFrame({flagView_->frame().maxX() + 20, 15, 250, 20});
    // Every refill with a class sets green again, so a colour from setTitleColor lasts only if it
    // is set afterwards.
    groupDes_->setTextColor(ui::Color::green());
    currentGroup_ = *group;
    m_section = section;
    groupDes_->setText(fmt::format("{}({}人)", currentGroup_->m_strGroupName, currentGroup_->m_arrMember.size()));
}

void ClassContactHeaderView::setIndicatorImage_isGroupView(bool mark, bool isGroup) {
    if (isGroup) {
        flagView_->setFrame({5, 5, 30, 30});
        flagView_->setBackgroundColor(ui::Color::gray());
    } else {
        flagView_->setBackgroundColor(mark ? ui::Color::red() : ui::Color::blue());
    }
}

void ClassContactHeaderView::setTitleColor(const ui::Color& color) {
    groupDes_->setTextColor(color);
}

// The marks start as open and not selected and flip together, so they are always opposites: the
// first tap gives closed and selected.
void ClassContactHeaderView::selfCliceked() {
    m_isOpen = !m_isOpen;
    m_isSelected = !m_isSelected;
    if (const auto delegate = m_delegate.lock()) {
        delegate->setRowsViewZoomWithHeader(*this);
    }
    if (!currentGroup_) {
        flagView_->setNewImage_WithSpeWith_withDefaultImg(
            ui::Image::named(btn_->isSelected() ? "sms_contact_checkbox_checked" : "contact_no"), 1, std::nullopt);
    }
}

}  // namespace lumesca
