#include "media/AudioButton.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "foundation/LocalImageHelper.h"
#include "media/AudioButtonDelegate.h"
#include "media/PlayerManager.h"
#include "media/voicenote/VoiceNoteReader.h"
#include "platform/os/Dispatch.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Screen.h"
#include "screens/IMServerManagerInterface.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr const char* kAudioButtonClassSpaceCell = "MainClassSpaceTableViewCell";
constexpr const char* kAudioButtonClassSpaceDetail = "TopicDetailViewController";
constexpr const char* kAudioButtonChatCell = "ChatAudioTableViewCell";
constexpr double kAudioButtonBubbleLeftCap = 17;
constexpr double kAudioButtonBubbleTopCap = 23;

bool audioButtonFileIsReadable(const std::string& path) {
    return !path.empty() && std::ifstream(path, std::ios::binary).good();
}

// Whether a fetched file is a voice this button can play: an error page or a truncated answer served as the
// voice is not, and kept it would stand for the voice from then on.
bool audioButtonHoldsVoice(const std::string& path) {
    VoiceNoteReader reader(path);
    const auto bytes = reader.readFile();
    return bytes && reader.convertOggToPCMWithData(*bytes).pcmBytes > 0;
}

}  // namespace

std::shared_ptr<AudioButton> AudioButton::initWithFrame(ui::Rect frame) {
    return ui::make<AudioButton>(frame, 0);
}

AudioButton::~AudioButton() {
    if (m_timer_) {
        m_timer_->invalidate();
    }
}

void AudioButton::init() {
    ui::Button::init();
    setAccessibilityLabel("语音");
    const std::weak_ptr<AudioButton> weak = selfAs(this);
    auto press = ui::make<ui::LongPressGestureRecognizer>();
    press->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
        const auto button = weak.lock();
        if (button && recognizer.state() == ui::GestureState::Ended) {
            button->longPress();
        }
    });
    addGestureRecognizer(press);
    addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto button = weak.lock()) {
            button->selfClicked();
        }
    });
}

bool AudioButton::isAnimating() const {
    return m_timer_ && m_timer_->isValid();
}

std::string AudioButton::directionImage(int frameNumber) const {
    return std::string(m_isSelf_ ? "chat_out_voice_playing_f" : "chat_in_voice_playing_f") +
           std::to_string(frameNumber);
}

void AudioButton::showRestingImage() {
    setImage(ui::Image::named(directionImage(3)));
}

void AudioButton::setDirectionLook(bool isFromSelf) {
    m_isSelf_ = isFromSelf;
    showRestingImage();
    const auto bubble = ui::Image::named(isFromSelf ? "chat_out_bg@2x" : "chat_in_bg@2x");
    setBackgroundImage(bubble->stretchable(kAudioButtonBubbleLeftCap, kAudioButtonBubbleTopCap));
}

void AudioButton::showPath(const std::string& path) {
    // Another voice now: a download still out for the earlier address no longer concerns this button.
    if (path != m_address_) {
        m_address_.clear();
    }
    m_path_ = path;
}

void AudioButton::setDirectionIsFromSelf_WithFilePath(bool isFromSelf, const std::string& path) {
    showPath(path);
    setDirectionLook(isFromSelf);
}

void AudioButton::setDirection_withFrame_WithFilePath(bool isFromSelf, ui::Rect frame, const std::string& path) {
    setDirectionIsFromSelf_WithFilePath(isFromSelf, path);
    setFrame(frame);
}

void AudioButton::setDirection_WithFilePath(ui::Rect frame, const std::string& path) {
    showPath(path);
    setFrame(frame);
    m_isSelf_ = false;
    showRestingImage();
    setBackgroundColor(ui::Color::rgb(53, 195, 169));
    setCornerRadius(3);
}

void AudioButton::setDirection_withFrame_WithUrl(bool isFromSelf, ui::Rect frame, const std::string& url) {
    downloadVoice(url, [](AudioButton&) {});
    setFrame(frame);
    setDirectionLook(isFromSelf);
}

void AudioButton::setNewPath(const std::string& path) {
    if (PlayerManager::sharedManager().isPlaying()) {
        PlayerManager::sharedManager().stopPlaying();
    }
    showPath(path);
}

void AudioButton::selfClicked() {
    startPlayAudio();
}

void AudioButton::startPlayAudio() {
    // Every tap asks for its voice, whichever way it plays: a voice still being fetched for an earlier tap
    // is no longer the one wanted.
    const auto ask = PlayerManager::sharedManager().askForVoice();
    const auto owner = m_delegate_.lock();
    const std::string ownerClass = owner ? owner->className() : "";
    if (ownerClass == kAudioButtonClassSpaceCell || ownerClass == kAudioButtonClassSpaceDetail) {
        if (audioButtonFileIsReadable(m_path_)) {
            playLocalFile();
        } else {
            downloadThenPlay(ask);
        }
        return;
    }
    if (m_path_.empty()) {
        showMissingFileTip();
        return;
    }
    if (ownerClass == kAudioButtonChatCell) {
        playThroughChatManager();
        return;
    }
    playLocalFile();
}

void AudioButton::downloadThenPlay(const LatestRequest::Ticket& ask) {
    // The path is the voice's address until its stored copy is there. A copy that lands after another voice
    // was asked for is kept for the next tap, and plays nothing now.
    downloadVoice(m_path_, [ask](AudioButton& button) {
        if (!ask.isLatest()) {
            return;
        }
        std::error_code error;
        if (!std::filesystem::exists(button.m_path_, error)) {
            showMissingFileTip();
            return;
        }
        button.playLocalFile();
    });
}

void AudioButton::downloadVoice(const std::string& address, std::function<void(AudioButton&)> stored) {
    m_address_ = address;
    // The stored copy becomes this button's path only while the button lives and still shows the voice of
    // that address: a cell drawn for another post in the meantime neither takes nor plays it.
    HttpConnctionManager::sharedInstance().downloadPictureFiel_successedBlock(
        address, [weak = std::weak_ptr<AudioButton>(selfAs(this)), address,
                  stored = std::move(stored)](const nlohmann::json& reply) {
            const auto button = weak.lock();
            if (!button || button->m_address_ != address || !reply.contains("path") ||
                !reply["path"].is_string()) {
                return;
            }
            // Download results arrive on the main loop.
            const std::string saved = reply["path"].get<std::string>();
            if (!audioButtonHoldsVoice(saved)) {
                // Not kept, so the next tap fetches the voice again.
                LocalImageHelper::deleteCurrentFile(saved);
                return;
            }
            button->m_path_ = saved;
            stored(*button);
        });
}

void AudioButton::playLocalFile() {
    PlayerManager::sharedManager().playAudioWithFileName_delegate(m_path_, selfAs<AudioButton>(this));
    startAnimation();
}

void AudioButton::playThroughChatManager() {
    auto* chat = IMServerManagerInterface::sharedInstance();
    if (chat == nullptr) {
        stopPlay();
        return;
    }
    chat->PlayAudio_withMsgId_StatusBlock(m_path_, 0, [weak = std::weak_ptr<AudioButton>(selfAs(this))](int status) {
        os::dispatch_main([weak, status] {
            if (const auto button = weak.lock()) {
                if (status != 0) {
                    button->startAnimation();
                } else {
                    button->stopPlay();
                }
            }
        });
    });
}

void AudioButton::startAnimation() {
    if (m_timer_) {
        m_timer_->invalidate();
    }
    m_timer_ = os::Timer::scheduled(kAnimationInterval, true,
                                    [weak = std::weak_ptr<AudioButton>(selfAs(this))](os::Timer& timer) {
                                        if (const auto button = weak.lock()) {
                                            button->changeImage();
                                        } else {
                                            timer.invalidate();
                                        }
                                    });
}

void AudioButton::changeImage() {
    const int index = nextImageIndex();
    setImage(ui::Image::named(directionImage(index % 3 + 1)));
}

void AudioButton::resetAnimation() {
    if (m_timer_) {
        m_timer_->invalidate();
        m_timer_.reset();
    }
    imageIndex_ = 2;
    showRestingImage();
}

void AudioButton::playingStoped() {
    resetAnimation();
}

void AudioButton::forcePriviousPlayerStop() {
    resetAnimation();
}

void AudioButton::stopPlay() {
    auto& player = PlayerManager::sharedManager();
    player.stopPlaying();
    player.setPlayingDelegate(nullptr);
    playingStoped();
    setSelected(false);
}

void AudioButton::longPress() {
    if (auto* delegate = dynamic_cast<AudioButtonDelegate*>(m_delegate_.lock().get())) {
        delegate->AudioButtonLongPressed();
    }
}

void AudioButton::showMissingFileTip() {
    PubllicMaskViewHelper::showTipViewWith_WhenChattingWithCenter_withDuration(
        "音频文件不存在", ui::Screen::main().height() / 2, 1);
}

}  // namespace lumesca
