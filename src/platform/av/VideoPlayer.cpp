/*
 * Plays a video with two threads around one media clock. The decoder thread, run(), reads units,
 * queues pictures for the presenter and passes sound to a PlaybackQueue; the presenter thread,
 * present(), gives each picture to the sink when it is due and declares the end. The public calls
 * change the shared state under the signal's mutex and wake the threads through its condition.
 * prepareToPlay() starts the decoder, which starts the presenter once the media is open;
 * shutdown() joins them in that order.
 */
#include "platform/av/VideoPlayer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/av/FfmpegHandles.h"
#include "platform/av/MediaDecoder.h"
#include "platform/av/PlaybackQueue.h"
#include "platform/os/Clock.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"

namespace av {
namespace {

// How often a waiting player looks again at a clock that tests may have swapped, in real time.
constexpr auto kVideoWaitRecheck = std::chrono::milliseconds(50);
// Pictures decoded ahead of the media clock, so the decoder can read on to the sound that goes with them.
constexpr std::size_t kVideoPicturesAhead = 8;
// Sound buffers are at least this big, so a handful serve a whole video.
constexpr std::size_t kVideoSoundBufferBytes = 16384;

// The layer's levels rise with severity while FFmpeg's numbers fall, so they are mapped one by
// one; a level outside 2 to 8 counts as info.
int ffmpegLogLevel(int layerLevel) {
    switch (layerLevel) {
        case 2: return AV_LOG_DEBUG;
        case 3: return AV_LOG_VERBOSE;
        case 4: return AV_LOG_INFO;
        case 5: return AV_LOG_WARNING;
        case 6: return AV_LOG_ERROR;
        case 7: return AV_LOG_FATAL;
        case 8: return AV_LOG_QUIET;
        default: return AV_LOG_INFO;
    }
}

// Goes through the main queue because callers hold the signal's mutex, which observers need when
// they question the player. The sender is a bare pointer that identifies the player and does not
// keep it alive.
void postVideoNotification(const void* sender, const char* name, nlohmann::json userInfo = nullptr) {
    os::dispatch_main([sender, name, userInfo = std::move(userInfo)] {
        os::NotificationCenter::defaultCenter().post({name, {}, userInfo, sender});
    });
}

}  // namespace

std::filesystem::path VideoPlayerOptions::defaultCertificateAuthorityFile() {
    const char* path = std::getenv("LUMESCA_CA_FILE");
    // An unset variable gives an empty path.
    return path ? std::filesystem::path(path) : std::filesystem::path();
}

// The player's state, shared with its thread. The signal's mutex guards every field but the constant ones,
// `abort` and the sound buffers (soundMutex).
struct VideoPlayer::Engine {
    Engine(std::string url, VideoPlayerOptions options, const void* sender)
        : url(std::move(url)), options(std::move(options)), sender(sender) {}

    const std::string url;
    const VideoPlayerOptions options;
    const void* const sender;
    const std::shared_ptr<os::WaitSignal> signal = std::make_shared<os::WaitSignal>();
    // Atomic because the decoder polls it through the callback given to MediaDecoder::open(),
    // without the mutex.
    std::atomic<bool> abort = false;

    FrameSink sink;
    bool autoplay = false;
    // Remembers a play() made before the media is ready, and decides whether a seek ends in
    // Playing or Paused.
    bool wantsToPlay = false;
    bool started = false;
    bool prepared = false;
    bool finished = false;
    bool shuttingDown = false;
    VideoPlaybackState state = VideoPlaybackState::Stopped;
    int loadState = kVideoLoadStateUnknown;
    double duration = 0.0;
    double anchorClock = 0.0;     // when the media clock last started, on the process clock
    double anchorPosition = 0.0;  // where in the media it stood then
    // Set by setCurrentPlaybackTime() and cleared by takeSeek(); a newer seek replaces one not yet
    // taken.
    std::optional<double> seekTarget;
    std::uint64_t seeks = 0;  // seeks asked for so far
    std::unique_ptr<PlaybackQueue> sound;
    std::deque<MediaDecoder::Picture> pictures;  // decoded, waiting for their time
    bool decodingEnded = false;
    double mediaEnd = 0.0;  // when the last picture or sound ends, once decoding has ended
    std::jthread thread;     // decodes
    std::jthread presenter;  // hands pictures to the sink

    std::mutex soundMutex;  // guards the two lists below
    std::vector<PlaybackBuffer*> soundBuffers;
    std::vector<PlaybackBuffer*> freeSoundBuffers;

    // Where playback stands in the media. Lock held.
    double positionLocked() const {
        // Anchored at position 12.0 when the clock read 100.0, a playing video stands at 15.5 when
        // it reads 103.5; in any other state it stays at 12.0.
        double position = anchorPosition;
        if (state == VideoPlaybackState::Playing) {
            position += os::now() - anchorClock;
        }
        // A duration of 0 sets no upper limit.
        if (duration > 0.0) {
            position = std::min(position, duration);
        }
        return std::max(position, 0.0);
    }

    void setStateLocked(VideoPlaybackState next) {
        if (state != next) {
            state = next;
            postVideoNotification(sender, kVideoPlaybackStateDidChangeNotification);
        }
    }

    void startPlayingLocked() {
        if (!prepared || finished || state == VideoPlaybackState::Playing) {
            return;
        }
        // Only the clock half of the anchor moves, so playback resumes from where the position
        // stood.
        anchorClock = os::now();
        setStateLocked(VideoPlaybackState::Playing);
        if (sound) {
            sound->start();
        }
        signal->condition.notify_all();
    }

    void stopSoundLocked() {
        if (!sound) {
            return;
        }
        sound->stop(PlaybackQueue::StopMode::Immediately);
        // Taken only after stop() has returned: stop() waits for a running buffer-done call, and
        // that call needs soundMutex.
        std::lock_guard soundLock(soundMutex);
        freeSoundBuffers = soundBuffers;  // an immediate stop gives every buffer back
    }

    void finish(VideoFinishReason reason, const std::string& why = {}) {
        std::lock_guard lock(signal->mutex);
        // The first reason wins. shutdown() sets the flag too, so a thread that fails while being
        // shut down reports nothing.
        if (finished) {
            return;
        }
        if (reason == VideoFinishReason::Error) {
            spdlog::warn("av: video {} failed: {}", url, why);
        }
        finished = true;
        wantsToPlay = false;
        // Freezes the position while the state is still Playing; once it is Stopped, the time
        // since the anchor would no longer count.
        anchorPosition = positionLocked();
        if (reason == VideoFinishReason::Ended && sound) {
            sound->stop(PlaybackQueue::StopMode::AfterDraining);  // the last sound plays out
        } else {
            stopSoundLocked();
        }
        signal->condition.notify_all();
        setStateLocked(VideoPlaybackState::Stopped);
        postVideoNotification(sender, kVideoPlaybackDidFinishNotification,
                              {{kVideoFinishReasonKey, static_cast<int>(reason)}});
    }

    // Waits until the media clock reaches `seconds`. False when a seek (even one already taken by the
    // decoder) or the shutdown comes first. Lock held.
    bool waitForMediaLocked(std::unique_lock<std::mutex>& lock, double seconds) {
        // takeSeek() may clear seekTarget before this thread wakes, so the count is what shows
        // that a seek happened.
        const std::uint64_t generation = seeks;
        while (true) {
            if (shuttingDown || finished || seekTarget || generation != seeks) {
                return false;
            }
            const bool playing = state == VideoPlaybackState::Playing;
            // The clock is asked about the very deadline it will wait for, so rounding can never leave it
            // "due" for the clock and "not yet" for us, which would spin.
            const double deadline = playing ? anchorClock + (seconds - anchorPosition) : os::Seconds{1e18};
            const auto clock = os::currentClock();
            if (playing && (clock->now() >= deadline || positionLocked() >= seconds)) {
                return true;
            }
            clock->waitUntil(lock, signal, deadline, std::chrono::steady_clock::now() + kVideoWaitRecheck);
        }
    }

    // Runs on the decoder thread without the signal's mutex. The queue pointer is set on this same
    // thread and reset only after shutdown() has joined it.
    void playSound(const std::vector<std::uint8_t>& bytes) {
        PlaybackBuffer* buffer = nullptr;
        {
            std::lock_guard soundLock(soundMutex);
            // The first free buffer that is large enough is reused. A 4096-byte sound that finds
            // none gets a new 16384-byte buffer, which can later carry a sound of 10000 bytes.
            const auto fits = std::find_if(freeSoundBuffers.begin(), freeSoundBuffers.end(),
                                           [&](const PlaybackBuffer* free) { return free->capacity() >= bytes.size(); });
            if (fits != freeSoundBuffers.end()) {
                buffer = *fits;
                freeSoundBuffers.erase(fits);
            } else {
                buffer = &sound->allocateBuffer(std::max(bytes.size(), kVideoSoundBufferBytes));
                soundBuffers.push_back(buffer);
            }
        }
        std::copy(bytes.begin(), bytes.end(), buffer->data().begin());
        buffer->byteSize = bytes.size();
        if (sound->enqueue(*buffer) != AudioStatus::Ok) {
            std::lock_guard soundLock(soundMutex);
            // A refused buffer gets no buffer-done call, so it has to go back to the free list
            // here; a sound of zero bytes ends up this way.
            freeSoundBuffers.push_back(buffer);
        }
    }

    // Runs on the queue's callback thread and must not take the signal's mutex: stopSoundLocked()
    // holds that while it waits for this call to return.
    void soundBufferPlayed(PlaybackBuffer& buffer) {
        std::lock_guard soundLock(soundMutex);
        freeSoundBuffers.push_back(&buffer);
    }

    bool becomePrepared(const MediaDecoder& decoder) {
        std::lock_guard lock(signal->mutex);
        // Checked under the lock that shutdown() sets it under, so no presenter is created once
        // shutdown has begun.
        if (shuttingDown) {
            return false;
        }
        duration = decoder.duration();
        if (decoder.hasAudio()) {
            // Created before startPlayingLocked() below, which starts the sound along with the
            // clock.
            sound = std::make_unique<PlaybackQueue>(decoder.audioFormat(),
                                                    [this](PlaybackBuffer& buffer) { soundBufferPlayed(buffer); });
        }
        prepared = true;
        loadState = kVideoLoadStatePlayable | kVideoLoadStatePlaythroughOK;
        postVideoNotification(sender, kVideoIsPreparedToPlayDidChangeNotification);
        postVideoNotification(sender, kVideoLoadStateDidChangeNotification);
        if (autoplay || wantsToPlay) {
            // Autoplay counts as a request to play, so a later seek returns to Playing.
            wantsToPlay = true;
            startPlayingLocked();
        }
        // The new thread blocks on the mutex held here until preparation is complete.
        presenter = std::jthread([this] { present(); });
        return true;
    }

    bool hasStopped() const {
        std::lock_guard lock(signal->mutex);
        return shuttingDown || finished;
    }

    // A pending seek, taken: the pictures waiting are dropped and the sound starts again. Lock not held.
    std::optional<double> takeSeek() {
        std::lock_guard lock(signal->mutex);
        auto target = seekTarget;
        seekTarget.reset();
        if (target) {
            pictures.clear();
            decodingEnded = false;
            stopSoundLocked();
            if (state == VideoPlaybackState::SeekingForward || state == VideoPlaybackState::SeekingBackward) {
                // The position has rested on the target since the seek was asked for; restarting
                // the clock here keeps the time spent waiting for the decoder from counting.
                anchorClock = os::now();
                setStateLocked(wantsToPlay ? VideoPlaybackState::Playing : VideoPlaybackState::Paused);
            }
            // Also covers a play() made while the seek was pending, which has already set the
            // state to Playing; the sound was just stopped and must start again.
            if (state == VideoPlaybackState::Playing && sound) {
                sound->start();
            }
            // Wakes the presenter, which waits for the target to be cleared.
            signal->condition.notify_all();
        }
        return target;
    }

    // Decoder thread: pictures go to the presenter, at most kVideoPicturesAhead ahead; sound goes to the
    // device when the media clock comes within the audio lead of it.
    void run() {
        std::string error;
        auto decoder = MediaDecoder::open(url, options, [this] { return abort.load(); }, error);
        if (!decoder) {
            finish(VideoFinishReason::Error, error);
            return;
        }
        if (!becomePrepared(*decoder)) {
            return;
        }
        // Units that end by this time are dropped after a seek. With a target of 10.02 and
        // pictures 0.04 s apart, the one at 9.96 ends at 10.00 and is skipped; the one at 10.00
        // lasts until 10.04 and is kept.
        double skipBefore = 0.0;
        double lastPicture = -1.0;
        double pictureInterval = 0.0;
        double lastEnd = 0.0;
        while (!hasStopped()) {
            if (const auto target = takeSeek()) {
                decoder->seek(*target);
                skipBefore = *target;
                // Marks that there is no previous picture, so the jump is not taken for a picture
                // interval.
                lastPicture = -1.0;
                lastEnd = *target;
                continue;
            }
            // Decoding happens without the lock, so the public calls are not held up by it. A seek
            // that arrives meanwhile makes this unit stale, and the branches below discard it.
            auto unit = decoder->next();
            std::unique_lock lock(signal->mutex);
            if (auto* picture = std::get_if<MediaDecoder::Picture>(&unit)) {
                // A picture is taken to last as long as the gap before it: after pictures at 9.92
                // and 9.96, the end is put at 10.00.
                if (lastPicture >= 0.0 && picture->seconds > lastPicture) {
                    pictureInterval = picture->seconds - lastPicture;
                }
                lastPicture = picture->seconds;
                lastEnd = std::max(lastEnd, picture->seconds + pictureInterval);
                if (picture->seconds < skipBefore && picture->seconds + pictureInterval <= skipBefore) {
                    continue;
                }
                // Holds the decoder back while the deque is full; the presenter signals after
                // taking a picture.
                signal->condition.wait(lock, [this] {
                    return shuttingDown || finished || seekTarget || pictures.size() < kVideoPicturesAhead;
                });
                if (shuttingDown || finished || seekTarget) {
                    continue;
                }
                pictures.push_back(std::move(*picture));
                signal->condition.notify_all();
            } else if (auto* sound = std::get_if<MediaDecoder::Sound>(&unit)) {
                const double end = sound->seconds + decoder->audioFormat().secondsForBytes(sound->bytes.size());
                lastEnd = std::max(lastEnd, end);
                // With a lead of 0.5 s, sound at 5.0 is passed on when the media clock reaches
                // 4.5. A wait broken off by a seek or shutdown drops the sound.
                if ((sound->seconds < skipBefore && end <= skipBefore) || !waitForMediaLocked(lock, sound->seconds - options.audioLeadSeconds)) {
                    continue;
                }
                lock.unlock();
                playSound(sound->bytes);
            } else if (std::holds_alternative<MediaDecoder::End>(unit)) {
                decodingEnded = true;
                mediaEnd = lastEnd;
                signal->condition.notify_all();
                // The thread stays parked after the last unit, because a seek can still send it
                // back to decode again.
                signal->condition.wait(lock, [this] { return shuttingDown || finished || seekTarget; });
            } else if (const auto* failure = std::get_if<MediaDecoder::Failure>(&unit)) {
                // finish() locks the same mutex.
                lock.unlock();
                // A failure after shutdown() has set the flag is not reported as an error.
                if (!abort) {
                    finish(VideoFinishReason::Error, failure->reason);
                }
                return;
            }
        }
    }

    // Presenter thread: each picture to the sink when the media clock reaches it; the end once the last
    // picture and sound have had their time.
    void present() {
        std::unique_lock lock(signal->mutex);
        while (!shuttingDown && !finished) {
            if (!pictures.empty()) {
                const double due = pictures.front().seconds;
                // The mutex is released during the wait, so the front picture may have gone or
                // changed by the time it returns.
                if (!waitForMediaLocked(lock, due) || pictures.empty() || pictures.front().seconds != due) {
                    if (seekTarget) {
                        // While a seek is pending, waitForMediaLocked() returns false at once;
                        // waiting for the decoder to take it keeps this loop from spinning.
                        signal->condition.wait(lock, [this] { return shuttingDown || finished || !seekTarget; });
                    }
                    continue;
                }
                MediaDecoder::Picture picture = std::move(pictures.front());
                pictures.pop_front();
                // Tells the decoder that there is room for another picture.
                signal->condition.notify_all();
                const FrameSink frameSink = sink;
                // The sink runs unlocked so that it can question the player or replace itself. It
                // must not call shutdown(), which joins this very thread.
                lock.unlock();
                if (frameSink) {
                    frameSink(picture.bitmap, picture.seconds);
                }
                lock.lock();
            } else if (decodingEnded) {
                const double end = mediaEnd;
                // A seek may have restarted decoding during the wait, so the end is confirmed
                // before it is declared.
                if (waitForMediaLocked(lock, end) && decodingEnded && pictures.empty()) {
                    lock.unlock();
                    finish(VideoFinishReason::Ended);
                    return;
                }
                if (seekTarget) {
                    signal->condition.wait(lock, [this] { return shuttingDown || finished || !seekTarget; });
                }
            } else {
                // No condition is needed here: the loop checks everything again after any wake-up.
                signal->condition.wait(lock);
            }
        }
    }
};

VideoPlayer::VideoPlayer(std::string url, VideoPlayerOptions options)
    : engine_(std::make_shared<Engine>(std::move(url), std::move(options), this)) {}

VideoPlayer::~VideoPlayer() {
    shutdown();
}

void VideoPlayer::setLogLevel(int level) {
    av_log_set_level(ffmpegLogLevel(level));
}

bool VideoPlayer::librariesMatchBuild() {
    // Compares the versions seen at compile time with those of the libraries in use; a mismatch is
    // only logged and returned.
    const bool match = avformat_version() == LIBAVFORMAT_VERSION_INT && avcodec_version() == LIBAVCODEC_VERSION_INT &&
                       swscale_version() == LIBSWSCALE_VERSION_INT && swresample_version() == LIBSWRESAMPLE_VERSION_INT;
    if (!match) {
        spdlog::warn("av: the FFmpeg libraries loaded differ from the ones the player was built with");
    }
    return match;
}

void VideoPlayer::setFrameSink(FrameSink sink) {
    std::lock_guard lock(engine_->signal->mutex);
    engine_->sink = std::move(sink);
}

void VideoPlayer::setShouldAutoplay(bool autoplay) {
    std::lock_guard lock(engine_->signal->mutex);
    // Read once, when the media becomes ready; setting it later does not start playback.
    engine_->autoplay = autoplay;
}

void VideoPlayer::prepareToPlay() {
    std::lock_guard lock(engine_->signal->mutex);
    // The decoder thread is started at most once, so repeated calls have no effect.
    if (engine_->started || engine_->shuttingDown) {
        return;
    }
    engine_->started = true;
    // The thread gets a plain pointer; the destructor joins it through shutdown() before engine_
    // goes away.
    engine_->thread = std::jthread([engine = engine_.get()] { engine->run(); });
}

void VideoPlayer::play() {
    std::lock_guard lock(engine_->signal->mutex);
    if (engine_->finished || engine_->shuttingDown) {
        return;
    }
    // Before the media is ready this only records the wish, and becomePrepared() acts on it.
    engine_->wantsToPlay = true;
    engine_->startPlayingLocked();
}

void VideoPlayer::pause() {
    std::lock_guard lock(engine_->signal->mutex);
    // Cleared even when not playing, so a pause during a seek makes takeSeek() settle on Paused.
    engine_->wantsToPlay = false;
    if (engine_->state != VideoPlaybackState::Playing) {
        return;
    }
    // Must come before the state changes, as the elapsed time counts only while Playing.
    engine_->anchorPosition = engine_->positionLocked();
    engine_->stopSoundLocked();
    engine_->setStateLocked(VideoPlaybackState::Paused);
    engine_->signal->condition.notify_all();
}

void VideoPlayer::shutdown() {
    bool userExited = false;
    {
        std::lock_guard lock(engine_->signal->mutex);
        if (engine_->shuttingDown) {
            return;
        }
        engine_->shuttingDown = true;
        engine_->abort = true;
        // Read before finished is set below; a video that ended or failed has already posted its
        // reason.
        userExited = engine_->started && !engine_->finished;
        engine_->finished = true;
        engine_->wantsToPlay = false;
        engine_->signal->condition.notify_all();
    }
    // Joined with the mutex free, since both threads need it to leave. The decoder goes first
    // because it creates the presenter, so that handle is settled only after this join.
    if (engine_->thread.joinable()) {
        engine_->thread.join();
    }
    if (engine_->presenter.joinable()) {
        engine_->presenter.join();
    }
    std::lock_guard lock(engine_->signal->mutex);
    // With the decoder gone, nothing can enqueue more sound. This also cuts off sound still
    // draining after a normal end.
    engine_->stopSoundLocked();
    engine_->sound.reset();
    if (userExited) {
        engine_->setStateLocked(VideoPlaybackState::Stopped);
        postVideoNotification(this, kVideoPlaybackDidFinishNotification,
                              {{kVideoFinishReasonKey, static_cast<int>(VideoFinishReason::UserExited)}});
    }
}

bool VideoPlayer::isPreparedToPlay() const {
    std::lock_guard lock(engine_->signal->mutex);
    return engine_->prepared;
}

bool VideoPlayer::isPlaying() const {
    std::lock_guard lock(engine_->signal->mutex);
    return engine_->state == VideoPlaybackState::Playing;
}

VideoPlaybackState VideoPlayer::playbackState() const {
    std::lock_guard lock(engine_->signal->mutex);
    return engine_->state;
}

int VideoPlayer::loadState() const {
    std::lock_guard lock(engine_->signal->mutex);
    return engine_->loadState;
}

double VideoPlayer::duration() const {
    std::lock_guard lock(engine_->signal->mutex);
    return engine_->duration;
}

double VideoPlayer::currentPlaybackTime() const {
    std::lock_guard lock(engine_->signal->mutex);
    return engine_->positionLocked();
}

void VideoPlayer::setCurrentPlaybackTime(double seconds) {
    std::lock_guard lock(engine_->signal->mutex);
    auto& engine = *engine_;
    if (!engine.prepared || engine.finished) {
        return;
    }
    // With a duration of 60, 75 becomes 60 and -3 becomes 0. With a duration of 0 there is no
    // upper limit, and the inner max() keeps the upper bound from falling below 0.
    const double limit = engine.duration > 0.0 ? engine.duration : seconds;
    const double target = std::clamp(seconds, 0.0, std::max(limit, 0.0));
    // Read before the anchor moves, to tell a forward seek from a backward one.
    const double from = engine.positionLocked();
    engine.seekTarget = target;
    ++engine.seeks;
    // currentPlaybackTime() answers with the target from now on, and stands there until takeSeek()
    // restarts the clock.
    engine.anchorPosition = target;
    engine.anchorClock = os::now();
    engine.setStateLocked(target >= from ? VideoPlaybackState::SeekingForward : VideoPlaybackState::SeekingBackward);
    engine.signal->condition.notify_all();
}

const std::string& VideoPlayer::url() const {
    // Needs no lock, as the address is constant.
    return engine_->url;
}

}  // namespace av
