/*
 * Runs the composer for one class discussion: it prepares the message, hands it to the compose
 * view, and answers that view's buttons, the image picker and the recorder. The state that ties
 * these together is message_, which holds the class id, the text and the path of an uploaded
 * picture until a send reads them. initWithDiscussMsg_withHeight_withType has to run first, since
 * it creates message_ and mainView_, which the other methods use unchecked. Text and voice sends
 * both end in finishSend, while a picture upload just stores its path. Server callbacks hold the
 * composer weakly, so an answer that arrives after it is gone is dropped.
 */
#include "classspace/AddDiscussViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "classspace/DiscussSenderName.h"
#include "foundation/DataGetters.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/Log.h"
#include "media/RecorderManager.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/Files.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

// The strongest compression: a discussion picture only has to be recognisable.
constexpr double kDiscussPictureJpegQuality = 0.0;
constexpr double kDiscussComposerTop = 20;

// A path without a slash comes back whole, and one that ends in a slash gives an empty name.
std::string discussComposerLastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void AddDiscussViewController::initWithDiscussMsg_withHeight_withType(const ADTDiscussMsg& message,
                                                                      std::shared_ptr<FloatCellHeight> heights,
                                                                      int type) {
    // Working on a copy keeps the caller's record unchanged while the fields below are moved and
    // cleared. The copy also starts without the record's heights object.
    message_ = std::make_shared<ADTDiscussMsg>(message.copyWithZone());
    // The id is kept apart from message_, whose own m_MsgId is set to 0 below; the sends read it
    // through quotedId().
    quotedId_ = type == kNewDiscussion ? 0 : message.m_MsgId;
    if (type != kNewDiscussion) {
        // The copy becomes a reply quoting the message it was made from.
        auto& reply = *message_;
        reply.m_O_ClazzName = message.m_ClazzName;
        reply.m_O_CommentCount = message.m_CommentCount;
        reply.m_O_ForwardCount = message.m_ForwardCount;
        reply.m_O_ImgUrl = message.m_ImgUrl;
        reply.m_O_Message = message.m_Message;
        reply.m_O_MsgId = message.m_MsgId;
        reply.m_O_Org = message.m_Org;
        reply.m_O_Time = message.m_Time;
        reply.m_O_UserId = message.m_UserId;
        reply.m_O_UserName = message.m_UserName;
        reply.m_O_Video = message.m_Video;
        // The own fields are emptied so that the quoted text and picture are not sent again as the
        // reply's own. m_ClassId stays as copied, because the sends and uploads need it.
        reply.m_ImgUrl.clear();
        reply.m_Message.clear();
        reply.m_Org.clear();
        reply.m_Time.clear();
        reply.m_UserName.clear();
        reply.m_Video.clear();
        reply.m_CommentCount = 0;
        reply.m_ForwardCount = 0;
        reply.m_MsgId = 0;
        reply.m_UserId = 0;
        // The record's own heights become the quoted heights of a new object, and the reply's own
        // heights start at 0. Without heights from the caller the quoted ones stay 0 too. In the
        // new-discussion mode this block is skipped and heights_ is passed on as it is.
        heights_ = std::make_shared<FloatCellHeight>();
        if (heights) {
            heights_->m_O_GHeight = heights->m_GHeight;
            heights_->m_O_PicHeight = heights->m_PicHeight;
            heights_->m_O_TextHeight = heights->m_TextHeight;
            heights_->m_O_AudioHeight = heights->m_AudioHeight;
        }
        message_->m_highInfo = heights_;
    }
    viewType_ = type;
    const auto& screen = ui::Screen::main();
    mainView_ = DiscussMainView::initWithFrame_withDiscussMsg_withHeight_withType(
        {0, kDiscussComposerTop, screen.width(), screen.height() - kDiscussComposerTop}, message_, heights_, type);
    mainView_->m_delegate = std::weak_ptr<DiscussMainViewDelegate>(selfAs(this));
    view()->addSubview(mainView_);
    mainView_->showKeyboard();
}

void AddDiscussViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
}

void AddDiscussViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

std::string AddDiscussViewController::quotedId() const {
    return std::to_string(quotedId_);
}

void AddDiscussViewController::backBtnClicked() {
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

// ---- Text ----

void AddDiscussViewController::sendMsgWith(const std::shared_ptr<ADTDiscussMsg>& message) {
    if (message) {
        // Only the text is taken over. A picture path that uploadPicture stored earlier therefore
        // survives in message_; a null message leaves the text as it was.
        message_->m_Message = message->m_Message;
    }
    const std::weak_ptr<AddDiscussViewController> weak = selfAs(this);
    auto success = [weak](const nlohmann::json& reply) {
        if (const auto composer = weak.lock()) {
            composer->finishSend(reply, true);
        }
    };
    auto failure = [weak](const ApiOperationPtr&, const ApiError&) {
        if (const auto composer = weak.lock()) {
            composer->showTip("请求失败");
        }
    };
    auto& server = HttpConnctionManager::sharedInstance();
    // A comment has its own server call, which takes no picture path. New discussions and forwards
    // share the call below and differ in the quoted id, which is "0" for a new one.
    if (viewType_ == kComment) {
        server.AddCVDiscussComment_Text_ForwardFlag_UserName_Oid_successBlock_failedBolck(
            message_->m_ClassId, message_->m_Message, "0", discussSenderName(), quotedId(), std::move(success),
            std::move(failure));
        return;
    }
    server.AddCVDiscuss_Text_ImgPath_UserName_Oid_successBlock_failedBolck(
        message_->m_ClassId, message_->m_Message, message_->m_ImgUrl, discussSenderName(), quotedId(),
        std::move(success), std::move(failure));
}

// Ends a text or a voice send. A refused reply shows the server's description and leaves the
// composer open for another try. On success a text send refreshes the opener before the pop, and
// only for a new discussion; a voice send refreshes it after the pop, in each mode.
void AddDiscussViewController::finishSend(const nlohmann::json& reply, bool refreshBeforePop) {
    removeWaitingView();
    if (!isReplySuccess(reply)) {
        showTip("发送失败:" + dtoStringForKey(reply, "desc").value_or(""));
        return;
    }
    // Locked before the pop, so the opener stays alive until the refresh that may follow it.
    const auto opener = m_delegate.lock();
    if (opener && refreshBeforePop && viewType_ == kNewDiscussion) {
        opener->refreshPreView();
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
    if (opener && !refreshBeforePop) {
        opener->refreshPreView();
    }
}

// ---- Picture ----

void AddDiscussViewController::selectEmotionBtn() {
    mainView_->showSelectEmojiView();
}

void AddDiscussViewController::selectTakePhotoBtn() {
    LocalImageHelper::selectPhotoFromCamera(selfAs(this));
}

void AddDiscussViewController::selectPhotoBtn() {
    LocalImageHelper::selectPhotoFromLibray(selfAs(this));
}

void AddDiscussViewController::imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                                                   const sdk::PickedMedia& media) {
    picker.dismissViewController(false);
    // The edited picture wins over the original. If the chosen one is missing or has no bitmap,
    // the picker has closed and nothing is uploaded.
    const auto& chosen = media.editedImage ? media.editedImage : media.originalImage;
    if (chosen && chosen->bitmap()) {
        uploadPicture(*chosen->bitmap());
    }
}

void AddDiscussViewController::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

void AddDiscussViewController::uploadPicture(const img::Bitmap& picture) {
    // The picture has to be stored locally before it is uploaded; a failure here ends the step
    // before the waiting view appears.
    if (!LocalImageHelper::saveImage(picture)) {
        LOG_WARN("The discussion picture could not be kept; nothing is uploaded");
        return;
    }
    const auto jpeg = img::encodeJpeg(picture, kDiscussPictureJpegQuality);
    // Stays without a value when the encoding fails; the upload call is made even so.
    std::optional<std::string> bytes;
    if (jpeg) {
        bytes = std::string(jpeg->begin(), jpeg->end());
    }
    showWaitingView();
    const std::weak_ptr<AddDiscussViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().uploadCVPicFile_withClassId_successedBlock_failedBolck(
        std::move(bytes), message_->m_ClassId,
        [weak](const nlohmann::json& reply) {
            const auto composer = weak.lock();
            if (!composer) {
                return;
            }
            composer->removeWaitingView();
            // A picture taken with no name to send it by would go out as a discussion without it.
            const auto uploaded = isReplySuccess(reply) ? uploadedPath(reply, "picname") : std::nullopt;
            if (!uploaded) {
                composer->showTip("上传图片失败");
                return;
            }
            // The path waits here until sendMsgWith passes it on. The compose view gets just the
            // file name, the part after the last slash.
            composer->message_->m_ImgUrl = *uploaded;
            composer->mainView_->UpdateFileSelectedImg(discussComposerLastComponent(composer->message_->m_ImgUrl));
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto composer = weak.lock()) {
                composer->removeWaitingView();
                composer->showTip("上传图片失败");
            }
        });
}

// ---- Voice ----

void AddDiscussViewController::startRecord() {
    // The recorder is shared, so this composer registers as its delegate at each start, before
    // recording begins.
    RecorderManager::sharedManager().setDelegate(std::weak_ptr<RecordingDelegate>(selfAs(this)));
    RecorderManager::sharedManager().startRecording();
}

void AddDiscussViewController::cancenRecord() {
    RecorderManager::sharedManager().cancelRecording();
}

// Only stops the recorder. The upload starts from recordingFinishedWithFileName_time, once the
// file name and the length are known.
void AddDiscussViewController::endRecordAndSend() {
    RecorderManager::sharedManager().stopRecording();
}

void AddDiscussViewController::recordingTimeout(const std::string&) {
    mainView_->removeTipView();
}

void AddDiscussViewController::levelMeterChanged(float levelMeter) {
    // Rounds up to a whole step: a level of 0.42 gives 5, and just a level of 0 gives 0.
    mainView_->setVolumeIndex(static_cast<int>(std::ceil(levelMeter * 10)));
}

void AddDiscussViewController::recordingFinishedWithFileName_time(const std::string& fileName, double time) {
    // Moves the work to the main loop, because sendRecording touches views. The file name is
    // captured by value, as the reference may not outlive this call.
    os::dispatch_main([weak = std::weak_ptr<AddDiscussViewController>(selfAs(this)), fileName, time] {
        if (const auto composer = weak.lock()) {
            composer->sendRecording(fileName, time);
        }
    });
}

void AddDiscussViewController::sendRecording(const std::string& fileName, double time) {
    // A recording of 0.8 seconds is deleted and answered with a tip; one of exactly 1.0 is sent.
    if (time < kShortestRecording) {
        LocalImageHelper::deleteCurrentFile(fileName);
        mainView_->showLackOfTimeTipView();
        return;
    }
    showWaitingView();
    const std::weak_ptr<AddDiscussViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .uploadCVAudioFile_withFileName_withUserName_withO_id_withClassId_successedBlock_failedBolck(
            os::readFile(fileName), fileName, discussSenderName(), quotedId(), message_->m_ClassId,
            [weak](const nlohmann::json& reply) {
                if (const auto composer = weak.lock()) {
                    // With false the opener is refreshed after the pop, whatever the mode.
                    composer->finishSend(reply, false);
                }
            },
            [weak](const ApiOperationPtr&, const ApiError&) {
                if (const auto composer = weak.lock()) {
                    composer->removeWaitingView();
                    composer->showTip("发送失败");
                }
            });
}

}  // namespace lumesca
