/*
 * Builds the placeholders out of ordinary subviews, placed once from the given frame and the main
 * screen's width. Each factory starts from makeBlank and adds its text through addTipLabel. Only
 * the search kind has a button, whose tap runs through searchBtnClicked to a weakly held delegate,
 * so the owner must set that delegate after creation and keep it alive.
 */
#include "widgets/EmptyTipView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

std::shared_ptr<EmptyTipView> EmptyTipView::makeBlank(ui::Rect frame) {
    auto view = ui::make<EmptyTipView>(frame);
    view->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    return view;
}

void EmptyTipView::addTipLabel(ui::Rect frame, const std::string& tip, bool centred) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(ui::Font::system(16));
    label->setTextColor(ui::Color::rgb(186, 186, 186));
    label->setTextAlignment(centred ? ui::TextAlignment::Center : ui::TextAlignment::Left);
    label->setText(tip);
    addSubview(label);
}

std::shared_ptr<EmptyTipView> EmptyTipView::initWithFrame(ui::Rect frame) {
    auto view = makeBlank(frame);
    const double screenWidth = ui::Screen::main().width();
    // 290 is a margin of 100 on both sides plus three icons of 30; what remains is split into the
    // two gaps. On a screen 390 wide the gap is 50, the icons stand at 100, 180 and 260, and the
    // last ends 100 short of the right edge.
    const double gap = (screenWidth - 290) / 2;
    double x = 100;
    for (const char* icon : {"tabbar_bottom1_un", "tabbar_bottom3_un", "tabbar_bottom4_un"}) {
        auto image = ui::make<ui::ImageView>(ui::Rect{x, 60, 30, 30});
        image->setImage(ui::Image::named(icon));
        view->addSubview(image);
        x += 30 + gap;
    }
    view->addTipLabel({0, 100, screenWidth, kTipHeight}, "你可以搜索到新闻,学习,答疑相关内容", true);

    auto search = ui::make<ui::Button>(ui::Rect{(screenWidth - 150) / 2, 100 + kTipHeight + 10, 150, 40});
    search->setCornerRadius(5);
    search->setTitle("搜索");
    search->setBackgroundColor(ui::Color::rgb(0, 153, 253));
    search->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = std::weak_ptr<EmptyTipView>(view)](ui::Control&) {
                          if (auto owner = weak.lock()) {
                              owner->searchBtnClicked();
                          }
                      });
    view->addSubview(search);
    return view;
}

std::shared_ptr<EmptyTipView> EmptyTipView::initWithFrame_WithTip(ui::Rect frame, const std::string& tip) {
    auto view = makeBlank(frame);
    const double width = frame.width();
    const double height = frame.height();
    // The picture starts 40 left of the middle and is 37 wide, so it ends 3 short of the middle;
    // the tip starts 10 past it, which leaves 13 between them.
    auto picture = ui::make<ui::ImageView>(ui::Rect{width / 2 - 40, (height - kPictureSize.height) / 2,
                                                    kPictureSize.width, kPictureSize.height});
    picture->setImage(ui::Image::named("noDatadefault@3x"));
    view->addSubview(picture);
    view->addTipLabel({width / 2 + 10, (height - kTipHeight) / 2, ui::Screen::main().width(), kTipHeight},
                      tip, false);
    return view;
}

std::shared_ptr<EmptyTipView> EmptyTipView::initWithOrderFrame_WithTip(ui::Rect frame,
                                                                       const std::string& tip) {
    auto view = makeBlank(frame);
    // The picture is raised by 20 to make room for the tip. In a frame 200 high it stands at (200
    // - 38) / 2 - 20 = 61, and the tip at 61 + 38 + 10 = 109.
    const double pictureY = (frame.height() - kPictureSize.height) / 2 - 20;
    auto picture = ui::make<ui::ImageView>(ui::Rect{(frame.width() - kPictureSize.width) / 2, pictureY,
                                                    kPictureSize.width, kPictureSize.height});
    picture->setImage(ui::Image::named("noDatadefault@3x"));
    view->addSubview(picture);
    const double screenWidth = ui::Screen::main().width();
    // The tip is centred on the screen's width and the picture on the frame's, so the two line up
    // when the frame is as wide as the screen.
    view->addTipLabel({0, pictureY + kPictureSize.height + 10, screenWidth, kTipHeight}, tip, true);
    return view;
}

void EmptyTipView::searchBtnClicked() {
    if (auto listener = delegate()) {
        listener->searchBtnClicked();
    }
}

std::shared_ptr<EmptyTipView> EmptyTipView::copyWithZone() const {
    // The delegate is not carried over, so the copy's button has no effect until setDelegate is
    // called on it.
    return initWithFrame({});
}

}  // namespace lumesca
