/*
 * Builds the finished view in one static call, which makes the label through its lazy getter and
 * then places it by the frame.
 */
#include "widgets/RemindUnDataView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace lumesca {

std::shared_ptr<RemindUnDataView> RemindUnDataView::initWithFrame_remindStr(ui::Rect frame,
                                                                            const std::string& text) {
    auto view = ui::make<RemindUnDataView>(frame);
    const auto& label = view->remindLabel();
    // Half the spare height goes above the label: a frame 100 high puts it at y = 30, one 20 high
    // at y = -10.
    label->setFrame({0, (frame.height() - kLabelHeight) / 2, frame.width(), kLabelHeight});
    label->setText(text);
    return view;
}

const std::shared_ptr<ui::Label>& RemindUnDataView::remindLabel() {
    if (!remindLabel_) {
        remindLabel_ = ui::make<ui::Label>();
        remindLabel_->setTextAlignment(ui::TextAlignment::Center);
        remindLabel_->setTextColor(ui::Color::black());
        remindLabel_->setFont(ui::Font::system(18));
        addSubview(remindLabel_);
    }
    return remindLabel_;
}

}  // namespace lumesca
