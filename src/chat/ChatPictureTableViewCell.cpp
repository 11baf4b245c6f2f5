/*
 * Shows a picture message as a bubble and passes touches on it to the screen.
 * setValueDataWithMsg() gives the inner picture view its addresses and thumbnail, then sizes
 * bubble and picture from the thumbnail, own messages on the right and received ones on the left.
 * The inner view reports to this cell as its delegate, and the cell forwards each report to
 * m_delegate, a weak reference, so reports are dropped once the listener is gone.
 */
#include "chat/ChatPictureTableViewCell.h"

#include <filesystem>

#include "chat/ChatBubbleText.h"
#include "chat/ChatThumbnail.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

void ChatPictureTableViewCell::init() {
    ChatBaseTableViewCell::init();
    bubble_ = ui::make<ui::ImageView>();
    // The picture view sits inside the bubble, so touches have to be enabled on both for a press
    // to reach it.
    bubble_->setUserInteractionEnabled(true);
    contentView()->addSubview(bubble_);
    imageView_ = ui::make<ReceivedImageview>(ui::Rect{0, 0, 40, 40});
    imageView_->m_delegate = std::dynamic_pointer_cast<ReceivedImageviewDelegate>(selfAs(this));
    imageView_->setUserInteractionEnabled(true);
    imageView_->setCornerRadius(5);
    imageView_->setClipsToBounds(true);
    imageView_->setBorderWidth(1);
    imageView_->setBorderColor(ui::Color::clear());
    bubble_->addSubview(imageView_);
}

void ChatPictureTableViewCell::setValueDataWithMsg(const ADTChatMessage& message) {
    ChatBaseTableViewCell::setValueDataWithMsg(message);
    imageView_->ImageArr = userimage;
    // A media path with a slash is a full path or address and is used as it is; a bare name such
    // as "a.jpg" is looked up in the upload folder.
    imageView_->m_strImageUrl = message.m_strMediaPath.find('/') != std::string::npos
                                    ? message.m_strMediaPath
                                    : chatUploadPath(message.m_strMediaPath).string();
    // Kept unresolved, in the same form as the media paths in ImageArr.
    imageView_->m_strToidenti = message.m_strMediaPath;
    imageView_->isLocationSnap = false;

    // A missing thumbnail shows the failure picture rather than what the reused cell showed before.
    const std::filesystem::path thumbnailPath = chatUploadPath(message.m_strMessageBody);
    const ui::ImagePtr image = chatThumbnailImage(message.m_strMessageBody);
    const ui::Size size = image->size();
    // The comparison has to come before setImage(), which replaces the old picture. Configuring
    // the cell again with the picture it already shows posts nothing.
    if (imageView_->image() != image) {
        os::NotificationCenter::defaultCenter().post("NotiChatImageLoadSuccess");
    }
    imageView_->setImage(image);
    imageView_->m_origianPicturePath = thumbnailPath.string();
    const double width = ui::Screen::main().width();
    const double top = bubbleTop();
    bubble_->setImage(chatBubbleImage(isOwn()));
    if (isOwn()) {
        // With a 375-point screen and a 100 by 80 thumbnail, the bubble starts at 200 and is 120
        // wide, so its right edge is at 320 and 55 points stay free beside it.
        bubble_->setFrame({width - size.width - 75, top, size.width + 20, size.height + 10});
        imageView_->setNewFrame({0.5, 0.5, size.width + 12, size.height + 9});
        placeSendMarks(bubble_->frame().minX(), 35);
    } else {
        bubble_->setFrame({60, top, size.width + 8, size.height + 1});
        imageView_->setNewFrame({7.5, 0.5, size.width, size.height});
        // A reused cell may still carry the marks of an own message, so a received one hides both.
        hideSpinner();
        m_sendFailedIcon()->setHidden(true);
    }
}

// View and message are changed together so that they name the same address. It is taken as given,
// without the slash test of setValueDataWithMsg().
void ChatPictureTableViewCell::updatePicUrl(const std::string& url) {
    imageView_->m_strImageUrl = url;
    currentMessage().m_strMediaPath = url;
}

void ChatPictureTableViewCell::startResend() {
    // The spinner reappears where its frame already is, so nothing is laid out again.
    showSpinnerAt(m_activiView()->frame().minX(), m_activiView()->frame().minY());
}

void ChatPictureTableViewCell::longPressedInReceivedImageview() {
    if (const auto listener = m_delegate.lock()) {
        listener->ChatPictureTableViewCellLongPressed(*this);
    }
}

void ChatPictureTableViewCell::hideKeyboard() {
    if (const auto listener = m_delegate.lock()) {
        listener->hideKeyBoard();
    }
}

void ChatPictureTableViewCell::onSeeCurrentImageIdBigPicArray_andIndex(const std::vector<std::string>& paths,
                                                                       std::size_t index) {
    if (const auto listener = m_delegate.lock()) {
        listener->onSeeCurrentImageIdBigPicArray_andIndex(paths, index);
    }
}

}  // namespace lumesca
