#include "chat/SelectFileView.h"

#include <array>
#include <cmath>

#include "platform/os/Dispatch.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

struct SelectFileButtonFacts {
    double offset;
    const char* image;
    const char* label;
};

constexpr std::array kSelectFileButtons{
    SelectFileButtonFacts{0, "more_face", "表情"},
    SelectFileButtonFacts{104, "more_camera", "拍照"},
    SelectFileButtonFacts{208, "more_pic", "照片"},
};

}  // namespace

std::shared_ptr<ButtonInSelectFileView> ButtonInSelectFileView::initWithFrame_WithImg(const char* imageName,
                                                                                      ui::Rect frame) {
    auto button = ui::make<ButtonInSelectFileView>(frame);
    button->setUserInteractionEnabled(true);
    button->setBackgroundColor(ui::Color::clear());
    button->setBackgroundImage(ui::Image::named(imageName));
    std::weak_ptr<ButtonInSelectFileView> weak = button;
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(button.get(), [weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) {
            self->clicked();
        }
    });
    button->addGestureRecognizer(tap);
    return button;
}

void ButtonInSelectFileView::clicked() {
    if (const auto listener = m_delegate.lock()) {
        listener->clickedBtn(*this);
    }
}

void SelectFileView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::rgb(235, 236, 238));
    const double left = std::trunc((ui::Screen::main().width() - 260) / 2);
    for (std::size_t index = 0; index < kSelectFileButtons.size(); ++index) {
        const auto& facts = kSelectFileButtons[index];
        auto button = ButtonInSelectFileView::initWithFrame_WithImg(facts.image, {left + facts.offset, 5, 52, 52});
        button->m_delegate = std::dynamic_pointer_cast<ButtonInSelectFileViewDelegate>(selfAs(this));
        button->setTag(static_cast<int>(index));
        button->setAccessibilityLabel(facts.label);
        button->addTarget(selfAs(this), &SelectFileView::btnClicked, ui::ControlEvent::TouchUpInside);
        auto label = ui::make<ui::Label>(ui::Rect{0, 55, 52, 20});
        label->setBackgroundColor(ui::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(ui::Color::black());
        label->setFont(ui::Font::system(14));
        label->setText(facts.label);
        button->addSubview(label);
        addSubview(button);
    }
}

void SelectFileView::btnClicked(ui::Control& sender) { sender.setSelected(!sender.isSelected()); }

void SelectFileView::clickedBtn(ButtonInSelectFileView& button) {
    btnClicked(button);
    std::weak_ptr<ui::Control> weakButton = std::dynamic_pointer_cast<ui::Control>(button.weak_from_this().lock());
    os::dispatch_after(kFlashSeconds, [weakButton] {
        if (auto flashed = weakButton.lock()) {
            flashed->setSelected(!flashed->isSelected());
        }
    });
    std::weak_ptr<SelectFileView> weak = selfAs(this);
    const int tag = button.tag();
    os::dispatch_after(kReportSeconds, [weak, tag] {
        if (auto self = weak.lock()) {
            self->carryOnInstrument(tag);
        }
    });
}

void SelectFileView::carryOnInstrument(int tag) {
    const auto listener = m_delegate.lock();
    if (!listener) {
        return;
    }
    switch (tag) {
        case 0: listener->selectEmotionBtn(); break;
        case 1: listener->selectTakePhotoBtn(); break;
        case 2: listener->selectPhotoBtn(); break;
        case 3: listener->selectLocationBtn(); break;
        default: break;
    }
}

}  // namespace lumesca
