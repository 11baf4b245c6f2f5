#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/LatestRequest.h"
#include "media/PlayingDelegate.h"
#include "platform/ui/Button.h"

namespace os {
class Timer;
}

namespace lumesca {

// The tappable voice bubble. It knows where its voice file is (a local path, or a URL that it downloads
// first), plays it through the shared player, or through the chat manager inside a chat voice cell, and
// animates its waves every 0.3 s while playing. Its owner (`m_delegate`, not retained) is recognised by class
// name: class-space cells and post details download a URL path on the first tap; chat voice cells play
// through the chat manager. A download answers only while the button still shows the voice it was asked
// for, so a reused cell never takes, nor plays, the voice of the post it showed before.
//
// Threads: main thread only; download results and player reports are brought there.
class AudioButton : public ui::Button, public PlayingDelegate {
  public:
    static constexpr double kAnimationInterval = 0.3;

    // A button made with a frame starts its wave count at 0, one made without at 2.
    static std::shared_ptr<AudioButton> initWithFrame(ui::Rect frame);
    explicit AudioButton(ui::Rect frame = {}, int imageIndex = 2) : ui::Button(frame), imageIndex_(imageIndex) {}
    ~AudioButton() override;
    void init() override;

    void setDelegate(std::weak_ptr<ui::Object> owner) { m_delegate_ = std::move(owner); }
    const std::string& path() const { return m_path_; }
    bool isFromSelf() const { return m_isSelf_; }
    int imageIndex() const { return imageIndex_; }
    bool isAnimating() const;

    void setDirectionIsFromSelf_WithFilePath(bool isFromSelf, const std::string& path);
    virtual void setDirection_withFrame_WithFilePath(bool isFromSelf, ui::Rect frame, const std::string& path);
    // The flat look of the class-space lists.
    void setDirection_WithFilePath(ui::Rect frame, const std::string& path);
    // Downloads the voice into the stored-file folder; when it arrives, its local path becomes this button's.
    virtual void setDirection_withFrame_WithUrl(bool isFromSelf, ui::Rect frame, const std::string& url);
    void setNewPath(const std::string& path);
    void setAudioUrl(const std::string& /*url*/) {}

    void selfClicked();
    void startPlayAudio();
    void stopPlay();
    void releaseTimer() { stopPlay(); }

    void playingStoped() override;
    void forcePriviousPlayerStop() override;

  protected:
    virtual void changeImage();
    void showRestingImage();
    int nextImageIndex() { return ++imageIndex_; }
    void resetAnimation();
    std::string directionImage(int frameNumber) const;

  private:
    void setDirectionLook(bool isFromSelf);
    // Shows the file or address at `path` from now on.
    void showPath(const std::string& path);
    void downloadThenPlay(const LatestRequest::Ticket& ask);
    // Downloads the voice at `address` into its stored copy; when the copy is there and the button still
    // shows that address, the copy becomes the path and `stored` runs.
    void downloadVoice(const std::string& address, std::function<void(AudioButton&)> stored);
    void playLocalFile();
    void playThroughChatManager();
    void startAnimation();
    void longPress();
    static void showMissingFileTip();

    std::shared_ptr<os::Timer> m_timer_;
    bool m_isSelf_ = false;
    int imageIndex_;
    std::string m_path_;
    // The address the shown voice comes from; empty for a local file. Downloads of any other address are
    // stale.
    std::string m_address_;
    std::weak_ptr<ui::Object> m_delegate_;
};

}  // namespace lumesca
