/*
 * Builds the overlay's icon and hint label once in init; the state and volume setters then only
 * swap the picture and the text of those two children, so init has to run first.
 */
#include "media/RecordTipView.h"

#include <algorithm>
#include <string>

#include "media/VoiceTipLabel.h"
#include "platform/ui/Label.h"

namespace lumesca {
namespace {

constexpr ui::Size kRecordTipIconSize{30, 50};
constexpr double kRecordTipIconTop = 20;

}  // namespace

void RecordTipView::init() {
    ui::ImageView::init();
    setUserInteractionEnabled(true);
    setBackgroundColor(ui::Color::clear());
    setImage(ui::Image::named("record_bg"));
    setAlpha(0.7);
    m_tipIcon_ = ui::make<ui::ImageView>();
    m_tipIcon_->setBackgroundColor(ui::Color::clear());
    addSubview(m_tipIcon_);
    showIcon("record_animate_1");
    m_tipText_ = addVoiceTipLabel(*this, "手指上滑,取消发送");
}

void RecordTipView::showIcon(const char* imageName) {
    // Centred on the overlay's current width: for an overlay 240 wide, x is (240 - 30) / 2 = 105.
    m_tipIcon_->setFrame({(frame().width() - kRecordTipIconSize.width) / 2, kRecordTipIconTop,
                          kRecordTipIconSize.width, kRecordTipIconSize.height});
    m_tipIcon_->setImage(ui::Image::named(imageName));
}

void RecordTipView::setWhiteState() {
    showIcon("record_animate_1");
    m_tipText_->setText("按住说话,松开发送");
}

void RecordTipView::setRedState() {
    showIcon("voicesearch_nonetwork");
    m_tipText_->setText("松开手指,取消发送");
}

void RecordTipView::setVolumeIndex(int index) {
    // Eleven levels spread over the fifteen level pictures 0 to 14.
    const int picture = static_cast<int>(std::clamp(index, 0, 10) / 10.0 * 14);
    // The cast drops the fraction, so level 5 shows picture 7, level 9 shows 12 (from 12.6) and
    // only level 10 reaches 14.
    m_tipIcon_->setImage(ui::Image::named("record_animate_" + std::to_string(picture)));
}

}  // namespace lumesca
