/*
 * Draws a quoted discussion as a vertical stack of author and time, text, picture and voice
 * button. The init method creates the views, and setValueData_withHeight fills them, so it must
 * come second. The heights arrive already computed: they place each part and also decide whether a
 * picture or voice is shown.
 */
#include "classspace/ForwardMsg.h"

#include "media/AudioButton.h"
#include "platform/net/URL.h"
#include "platform/ui/Label.h"
#include "widgets/RemoteImageView.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {

void ForwardMsg::init() {
    ui::View::init();
    const double width = frame().width();
    labelUsr_ = ui::make<ui::Label>(ui::Rect{10, 10, 100, 18});
    labelUsr_->setTextColor(ui::Color::black());
    labelUsr_->setFont(ui::Font::system(16));
    labelTime_ = ui::make<ui::Label>(ui::Rect{width - 90, 10, 80, 16});
    labelTime_->setTextAlignment(ui::TextAlignment::Right);
    labelTime_->setTextColor(ui::Color::lightGray());
    labelTime_->setFont(ui::Font::system(14));
    // The height stays 0 until setValueData_withHeight supplies the measured one.
    content_ = ui::make<labelInHomeworkCell>(ui::Rect{10, labelUsr_->frame().maxY() + 5, width - 20, 0});
    content_->setTextColor(ui::Color::gray());
    content_->setFont(ui::Font::system(14));
    content_->setUserInteractionEnabled(false);
    imagePic_ = ui::make<RemoteImageView>(ui::Rect{});
    imagePic_->setContentMode(ui::ContentMode::ScaleAspectFit);
    audioBtn_ = AudioButton::initWithFrame({10, 0, 60, 30});
    audioBtn_->setHidden(true);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{labelUsr_, labelTime_, content_,
                                                                            imagePic_, audioBtn_}) {
        addSubview(part);
    }
}

void ForwardMsg::setValueData_withHeight(const ADTDiscussMsg& message, const FloatCellHeight& heights) {
    // Hidden again at the start so that a second call with a message without voice does not keep
    // the earlier button.
    audioBtn_->setHidden(true);
    labelUsr_->setFont(ui::Font::system(15));
    setBackgroundColor(ui::Color::rgb(230, 249, 255));
    // The box keeps its position and width and takes only its height from the caller.
    auto box = frame();
    box.size.height = heights.m_O_GHeight;
    setFrame(box);
    const double width = box.width();
    labelUsr_->setText(message.m_O_UserName);
    labelTime_->setFrame({width - 90, 10, 80, 16});
    labelTime_->setText(discussShortTime(message.m_O_Time));
    content_->setFrame({10, labelUsr_->frame().maxY() + 5, width - 20, heights.m_O_TextHeight});
    if (!message.m_O_Message.empty()) {
        content_->setText(discussShownText(message.m_O_Message));
    }
    // Each part hangs from the one above. With text 40 high the text ends at 73 and the picture
    // starts at 83; a picture of 75 ends at 158 and the voice button starts at 168. Without a
    // picture the button moves up to 93.
    const ui::Rect pictureFrame{10, content_->frame().maxY() + 10, 100, heights.m_O_PicHeight};
    imagePic_->setFrame(pictureFrame);
    // A height of 0 means there is no picture, so no address is loaded.
    if (heights.m_O_PicHeight > 0) {
        imagePic_->setImageURL(net::URL::withString(message.m_O_ImgUrl));
    }
    if (heights.m_O_AudioHeight > 0) {
        audioBtn_->setHidden(false);
        audioBtn_->setDirection_withFrame_WithUrl(true, {10, pictureFrame.maxY() + 10, 60, 30}, message.m_O_Video);
    }
}

}  // namespace lumesca
