/*
 * Records the composer's voice note and routes the tool bar's buttons. startRecord asks for the
 * microphone, beginRecording shows the tip view and starts the shared RecorderManager with this
 * controller as its delegate, and keepRecording or cancenRecord ends the press. The finish report
 * then moves to the main loop, where takeFinishedRecording reads isRecordSuccess and the length to
 * decide what becomes of the file. The outcome lives in audioFilePath and m_duration, which the
 * send steps read later, so the two have to agree.
 */
#include <algorithm>
#include <cmath>

#include "foundation/LocalImageHelper.h"
#include "foundation/Log.h"
#include "homework/HomeworkViewController.h"
#include "media/RecordTipView.h"
#include "media/RecorderManager.h"
#include "media/RoecordTimeTooShortTipView.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"

// The voice note: hold the tool bar's voice button to record, release on it to keep, slide off to cancel.
namespace lumesca {
namespace {

constexpr double kComposerTooShortSeconds = 1.0;

// The recording tip and the too-short notice share this frame, so one appears where the other was.
// On a 375 by 667 screen it is x 80, y 233.5, width 215 and height 100, which puts its bottom edge
// on the middle of the screen.
ui::Rect composerRecordingOverlayFrame() {
    const auto& screen = ui::Screen::main();
    return {80, screen.height() / 2 - 100, screen.width() - 160, 100};
}

}  // namespace

void HomeworkViewController::toolBarBtnActionDelegate(std::int64_t tag) {
    LOG_DEBUG("btnTag : {}", tag);
    switch (tag) {
        case 0:
            addPhotoBtn();
            return;
        case toolBarView::kVoiceButtonTag:
            keepRecording();
            return;
        case 2:
            openTemplates();
            return;
        case 3:
            showTimingDatePicker();
            return;
        default:
            return;
    }
}

void HomeworkViewController::removeTipView() {
    if (m_tipView) {
        m_tipView->removeFromSuperview();
        m_tipView.reset();
    }
}

// Returning from here does not mean that recording has begun: the answer to the permission request
// comes through a callback. It is handed to the main loop before any view is touched, and a
// composer gone by then gets neither a recording nor the alert.
void HomeworkViewController::startRecord() {
    av::MicrophonePermission::shared().requestRecordPermission([weak = std::weak_ptr(selfAs(this))](bool granted) {
        os::dispatch_main([weak, granted] {
            const auto composer = weak.lock();
            if (!composer) {
                return;
            }
            if (granted) {
                composer->beginRecording();
            } else {
                const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
                    "无法录音", "请在“设置-隐私-麦克风”选项中允许xx访问你的麦克风", "确定", std::nullopt);
                alert->show();
            }
        });
    });
}

void HomeworkViewController::beginRecording() {
    // m_tipView is about to be overwritten, and a tip still on screen would then stay there with
    // nothing left to remove it.
    removeTipView();
    m_tipView = ui::make<RecordTipView>(composerRecordingOverlayFrame());
    view()->addSubview(m_tipView);
    // Each press decides afresh whether its recording is kept: a mark left by an earlier release would
    // otherwise keep a recording that was never released on the button.
    isRecordSuccess = false;
    // Numbers the press so that its timer can tell it from later ones. If press 1 ends after 5 s
    // and press 2 begins at 10 s, the timer of press 1 fires at 30 s, finds 2 instead of 1 and
    // leaves the second recording running.
    const std::uint64_t press = ++recordingPress_;
    auto& recorder = RecorderManager::sharedManager();
    recorder.setDelegate(std::weak_ptr<RecordingDelegate>(selfAs(this)));
    recorder.startRecording();
    // The message carries at most 30 s: stop there and keep what was said, so the file matches its length.
    os::dispatch_after(kMaxVoiceSeconds, [weak = std::weak_ptr(selfAs(this)), press] {
        const auto composer = weak.lock();
        if (composer && composer->recordingPress_ == press && composer->m_tipView &&
            RecorderManager::sharedManager().isRecording()) {
            composer->keepRecording();
        }
    });
}

void HomeworkViewController::keepRecording() {
    // Set before the stop, so that takeFinishedRecording finds the mark however soon the finish is
    // reported.
    isRecordSuccess = true;
    removeTipView();
    RecorderManager::sharedManager().stopRecording();
}

void HomeworkViewController::setAudioRecprdingTipViewStateIn(bool isOutside) {
    if (!m_tipView) {
        return;
    }
    if (isOutside) {
        m_tipView->setRedState();
    } else {
        m_tipView->setWhiteState();
    }
}

void HomeworkViewController::cancenRecord() {
    removeTipView();
    RecorderManager::sharedManager().cancelRecording();
}

void HomeworkViewController::endRecordAndSend(const std::string*) {
    removeTipView();
    RecorderManager::sharedManager().stopRecording();
}

void HomeworkViewController::levelMeterChanged(float levelMeter) {
    LOG_DEBUG("levelMeter=={}", levelMeter);
    if (m_tipView) {
        // Rounds up, so a faint sound still moves the meter: 0.31 gives 4, while exactly 0 stays
        // 0. Readings that come after the tip is gone are ignored.
        m_tipView->setVolumeIndex(static_cast<int>(std::ceil(levelMeter * 10)));
    }
}

void HomeworkViewController::recordingTimeout(const std::string&) {
    LOG_DEBUG("超出规定最大录音时间");
    removeTipView();
    RecorderManager::sharedManager().stopRecording();
    if (toolBar) {
        toolBar->disEnableTouchInAudioBtn();
    }
}

void HomeworkViewController::recordingFailed(const std::string& failureInfo) {
    LOG_DEBUG("意外停止采集声音=={}", failureInfo);
    showTip("录音失败,请重录");
    // With the mark cleared too, a finish reported after the failure is dropped by
    // takeFinishedRecording.
    isRecordSuccess = false;
    m_duration = 0;
    audioFilePath.reset();
}

void HomeworkViewController::recordingFinishedWithFileName_time(const std::string& fileName, double time) {
    // The writer's thread: everything happens on the main loop.
    os::dispatch_main([weak = std::weak_ptr(selfAs(this)), fileName, time] {
        if (const auto composer = weak.lock()) {
            composer->takeFinishedRecording(fileName, time);
        }
    });
}

void HomeworkViewController::takeFinishedRecording(const std::string& fileName, double time) {
    if (!isRecordSuccess) {
        m_duration = 0;
        audioFilePath.reset();
        reloadForm();
        return;
    }
    // The cap comes before the rounding below. With a 30 s limit, a recording reported as 30.2 s
    // is stored as 30, where rounding up alone would give 31; one of 4.2 s is stored as 5.
    const double length = std::min(time, static_cast<double>(kMaxVoiceSeconds));
    LOG_DEBUG("获得音频文件=={},时间间隔=={}", fileName, length);
    if (length < kComposerTooShortSeconds) {
        LocalImageHelper::deleteCurrentFile(fileName);
        auto notice = ui::make<RoecordTimeTooShortTipView>(composerRecordingOverlayFrame());
        view()->addSubview(notice);
        // The closure owns the notice and does not refer to the composer, so the notice can be
        // taken down after a second even if the composer has gone.
        os::dispatch_after(1.0, [notice] { notice->removeFromSuperview(); });
        recordingTooShort();
        return;
    }
    audioFilePath = fileName;
    m_duration = static_cast<std::int64_t>(std::ceil(length));
    reloadForm();
}

void HomeworkViewController::deleteRecordVoiceBtnActionDelegate(ui::Control&) {
    m_duration = 0;
    audioFilePath.reset();
    reloadForm();
}

}  // namespace lumesca
