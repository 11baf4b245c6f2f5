/*
 * Records while a button is held and uploads the result as a voice post. Touch events drive the
 * shared recorder, which answers through the delegate methods: levels change the picture, and a
 * finished recording goes to the main queue, where sendRecording drops it if too short or else
 * uploads its bytes with the class id and notice value. The class id and notice flag must be set
 * before the view loads, since the notice row is set up from that flag.
 */
#include "classspace/AddVoiceViewController.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "classspace/ClassSpacePostPublishing.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/LoginUserUtil.h"
#include "media/RecorderManager.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(AddVoiceViewController)

namespace {

constexpr double kVoiceTopicPanelAlpha = 0.7;
constexpr double kVoiceTopicTeacherRoom = 50;
constexpr const char* kVoiceTopicRestingLevel = "voice_image_fly0.png";

// Reads the whole file in binary mode, so that no byte is translated. A file that can't be opened
// gives nullopt, while an empty one gives an empty string, which lets the two cases be told apart.
std::optional<std::string> voiceTopicFileBytes(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace

void AddVoiceViewController::initWithClassId_bSyncNotice(const std::string& classId, bool syncNotice) {
    strClassId_ = classId;
    bSyncNotice_ = syncNotice;
}

void AddVoiceViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("声音");
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    const double height = screen.height();
    const double barBottom = kNavigationBarHeight;
    const bool teacher = LoginUserUtil::isTeacher();

    viewBK_ = ui::make<ui::View>(ui::Rect{0, barBottom, width, height * 2 / 3});
    viewBK_->setBackgroundColor(ui::Color::black());
    viewBK_->setAlpha(kVoiceTopicPanelAlpha);
    view()->addSubview(viewBK_);
    // For a teacher the band stops 50 points above the bottom to leave room for the notice row.
    // With a height of 600 it ends at 550 and the row starts at 560; for others it ends at 600,
    // which puts the row's top at 610, past the screen's height.
    const double bandBottom = teacher ? height - kVoiceTopicTeacherRoom : height;
    auto band = ui::make<ui::View>(ui::Rect{0, viewBK_->frame().maxY(), width, bandBottom - viewBK_->frame().maxY()});
    band->setBackgroundColor(ui::Color::black());
    band->setAlpha(kVoiceTopicPanelAlpha);
    view()->addSubview(band);

    const std::weak_ptr<AddVoiceViewController> weak = selfAs(this);
    noticeRow_ = ClassSpaceSyncRow::make(*view(), "同时发布到班级公告", band->frame().maxY() + 10, 0.5,
                                         ui::Color::lightGray(), [weak] {
                                             if (const auto composer = weak.lock()) {
                                                 composer->CheckedNoticeSync();
                                             }
                                         });
    noticeRow_.applyNoticeRule(bSyncNotice_);

    const double panelHeight = viewBK_->frame().height();
    // The picture is a subview of the panel, so it is centred by the panel's height and not by the
    // screen's.
    viewSpeaker_ = ui::make<ui::ImageView>(ui::Rect{(width - 100) / 2, (panelHeight - 100) / 2, 100, 100});
    viewSpeaker_->setImage(ui::Image::named(kVoiceTopicRestingLevel));
    viewBK_->addSubview(viewSpeaker_);

    // The size grows with the screen so that picture, button and hint fit one below the other in
    // the panel. For example, with a height of 600 and a bar of 60, side is (60 + 200 - 50) / 3 =
    // 70. The picture ends at 250, the button runs from 285 to 355 and the hint from 360 to 378,
    // inside a panel 400 high.
    const double side = (barBottom + height / 3 - 50) / 3;
    btnSpeaker_ = ui::make<ui::Button>(ui::Rect{(width - side) / 2, viewSpeaker_->frame().maxY() + side / 2, side, side});
    btnSpeaker_->setBackgroundImage(ui::Image::named("voice_image_btn.png"));
    btnSpeaker_->setAccessibilityLabel("按住说话");
    // Makes a button handler out of a member function. The weak pointer avoids a cycle through the
    // button, and the locked one keeps the screen alive until the action returns.
    const auto on = [weak](void (AddVoiceViewController::*action)()) {
        return [weak, action](ui::Control&) {
            if (const auto composer = weak.lock()) {
                (composer.get()->*action)();
            }
        };
    };
    btnSpeaker_->addAction(ui::ControlEvent::TouchDown, on(&AddVoiceViewController::startRecord));
    btnSpeaker_->addAction(ui::ControlEvent::TouchUpInside, on(&AddVoiceViewController::endRecord));
    // A touch can end without a release inside the button: the finger lifts elsewhere or the
    // system takes the touch away. Both must cancel, or the recorder would be left running with
    // nobody holding the button.
    btnSpeaker_->addAction(ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel,
                           on(&AddVoiceViewController::cancelRecord));
    // Dragging in or out only shows a tip and leaves the recorder alone; where the finger lifts
    // decides between sending and cancelling.
    btnSpeaker_->addAction(ui::ControlEvent::TouchDragEnter, on(&AddVoiceViewController::showWhiteTipView));
    btnSpeaker_->addAction(ui::ControlEvent::TouchDragExit, on(&AddVoiceViewController::showRedTipView));
    viewBK_->addSubview(btnSpeaker_);

    auto hint = ui::make<ui::Label>(ui::Rect{0, btnSpeaker_->frame().maxY() + 5, width, 18});
    hint->setText("按住说话");
    hint->setFont(ui::Font::system(14));
    hint->setTextColor(ui::Color::lightGray());
    hint->setTextAlignment(ui::TextAlignment::Center);
    viewBK_->addSubview(hint);
}

// The flag given at the start outweighs the row: while bSyncNotice_ is true, toggling the row
// doesn't change the result.
std::string AddVoiceViewController::noticeValue() const {
    // From the notice tab the voice goes to the notices whoever records it.
    return classSpaceSyncFlag(bSyncNotice_ || noticeRow_.isOn());
}

void AddVoiceViewController::CheckedNoticeSync() {
    noticeRow_.toggle();
}

void AddVoiceViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// ---- The record button ----

void AddVoiceViewController::startRecord() {
    // The recorder is shared, so this screen makes itself the delegate at every start, in case
    // another one took that place in between. This comes before startRecording so that the first
    // reports already arrive here. The weak pointer keeps the recorder from holding on to a closed
    // screen.
    auto& recorder = RecorderManager::sharedManager();
    recorder.setDelegate(std::weak_ptr<RecordingDelegate>(selfAs(this)));
    recorder.startRecording();
}

void AddVoiceViewController::endRecord() {
    // Stopping sends nothing by itself; the upload begins once the recorder reports the finished
    // file through recordingFinishedWithFileName_time.
    RecorderManager::sharedManager().stopRecording();
}

void AddVoiceViewController::cancelRecord() {
    RecorderManager::sharedManager().cancelRecording();
    // The picture still shows the last level reported. A finished recording has it reset in
    // sendRecording, so a cancelled one needs it done here.
    viewSpeaker_->setImage(ui::Image::named(kVoiceTopicRestingLevel));
}

void AddVoiceViewController::showWhiteTipView() {
    showTip("已取消发送");
}

void AddVoiceViewController::showRedTipView() {
    showTip("已取消发送");
}

// ---- The recorder ----

void AddVoiceViewController::levelMeterChanged(float levelMeter) {
    // Picks the picture by tenths of the level, counted from 1: level 0 gives 1 and 0.35 gives
    // floor(4.5) = 4. A level of zero or more thus never selects picture 0, which stands for rest.
    const auto number = static_cast<long>(std::floor(static_cast<double>(levelMeter) * 10 + 1));
    viewSpeaker_->setImage(ui::Image::named(fmt::format("voice_image_fly{}.png", number)));
}

void AddVoiceViewController::recordingFinishedWithFileName_time(const std::string& fileName, double time) {
    // sendRecording changes views, so it must run on the main queue whichever thread reports. The
    // name and time are copied because the references may be gone by then, and if the screen has
    // been freed meanwhile, nothing is sent.
    os::dispatch_main([weak = std::weak_ptr<AddVoiceViewController>(selfAs(this)), fileName, time] {
        if (const auto composer = weak.lock()) {
            composer->sendRecording(fileName, time);
        }
    });
}

void AddVoiceViewController::sendRecording(const std::string& fileName, double time) {
    viewSpeaker_->setImage(ui::Image::named(kVoiceTopicRestingLevel));
    // The comparison is strict: 0.99 is thrown away along with its file, while exactly 1.0 is
    // sent.
    if (time < kShortestRecording) {
        LocalImageHelper::deleteCurrentFile(fileName);
        showTip("录音时间太短，请重新录制。");
        return;
    }
    showWaitingView();
    // The upload is the post, answered without a code: the screen closes unless a code says it was refused.
    auto answer = classSpacePublishAnswer(selfAs(this), false, ClassSpacePublishReply::WithoutCode);
    // The file is read in full before the request is made. If it can't be opened, the call still
    // goes ahead with nullopt in place of the bytes.
    HttpConnctionManager::sharedInstance().sendDynamicAttachment_withType_withClassId_synNotice_successBlock_failedBolck(
        voiceTopicFileBytes(fileName), "2", strClassId_, noticeValue(), std::move(answer.success),
        std::move(answer.failure));
}

void AddVoiceViewController::SendVoiceTopic(const std::string& uploadedPath) {
    publishClassSpacePost(selfAs(this), {.classId = strClassId_,
                                         .type = "3",
                                         .content = std::string(),
                                         .uploadImage = uploadedPath,
                                         .photoSync = "0",
                                         .noticeSync = classSpaceSyncFlag(noticeRow_.isOn()),
                                         .clearsEmojiInput = false});
}

void AddVoiceViewController::handleSwipeUp() {
    cancelRecord();
}

// States between the two are passed over, so moving the finger during a press doesn't disturb the
// recording.
void AddVoiceViewController::longPressToDo(ui::GestureState state) {
    if (state == ui::GestureState::Began) {
        startRecord();
    } else if (state == ui::GestureState::Ended) {
        endRecord();
    }
}

}  // namespace lumesca
