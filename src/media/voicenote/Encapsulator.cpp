/*
 * Runs a succession of file writers behind one recorder-facing object. Preparing creates an
 * operation, writes its leading pages on the calling thread and queues its loop; PCM and stops are
 * then forwarded to whichever operation is current. When a loop ends, its notification is matched
 * against pendingOperations_ and passed on to the delegate. An operation can therefore stop being
 * current and still be pending, which is how a draining file gets reported after the next one has
 * begun.
 */
#include "media/voicenote/Encapsulator.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

#include <speex/speex.h>
#include <spdlog/spdlog.h>

#include "media/voicenote/EncapsulatingDelegate.h"
#include "media/voicenote/VoiceNoteHeader.h"

namespace lumesca {
namespace {

// A note at the path, or one a killed process left half written beside it.
void encapsulatorDeleteFile(const std::filesystem::path& path) {
    // Neither file has to exist, and the error_code form reports failure without throwing.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(EncapsulatingOperation::writingFileName(path), ignored);
}

}  // namespace

Encapsulator::Encapsulator(std::filesystem::path fileName) : mFileName_(std::move(fileName)) {
    encapsulatorDeleteFile(mFileName_);
    overObserver_ = os::NotificationCenter::defaultCenter().observe(
        "EncapsulatingOver", [this](const os::Notification& notification) { encapsulatingOver(notification); });
    setMode_sampleRate_channels_frames_vbr(voicenote::kNarrowBandMode, voicenote::kSampleRate,
                                           voicenote::kChannels, 1, true);
    speex_init_header(&speexHeader_, voicenote::kSampleRate, voicenote::kChannels, &speex_nb_mode);
    // Clearing the whole array first leaves no tail of libspeex's own version behind the shorter
    // text, and the zeros end the string that prepareForEncapsulating reads back.
    std::fill(std::begin(speexHeader_.speex_version), std::end(speexHeader_.speex_version), '\0');
    std::copy(voicenote::kHeaderVersion.begin(), voicenote::kHeaderVersion.end(), speexHeader_.speex_version);
}

Encapsulator::~Encapsulator() {
    // The order matters: reports are cut off first, then input ends so that main can leave its
    // wait. Without that stop, joining the queue would wait forever on a loop expecting more PCM.
    overObserver_.reset();
    setDelegete({});
    if (const auto operation = currentOperation()) {
        operation->stopInput(false);
    }
}

void Encapsulator::setMode_sampleRate_channels_frames_vbr(std::int32_t mode, std::int32_t sampleRate,
                                                          std::int32_t channels, std::int32_t frames, bool vbr) {
    mode_ = mode;
    sampleRate_ = sampleRate;
    channels_ = channels;
    nframes_ = frames;
    vbr_ = vbr;
}

void Encapsulator::resetWithFileName(std::filesystem::path fileName) {
    {
        // stopInput takes inputMutex_ while this lock is held. That cannot deadlock with a
        // finishing loop, because main posts its notification with inputMutex_ released.
        std::lock_guard lock(operationsMutex_);
        std::erase_if(pendingOperations_, [this](const auto& pending) {
            // A task that has started stays in the list, so its end is still reported. One
            // cancelled here never runs main and so never posts, which is why it is removed by
            // hand.
            if (!operationQueue_.cancel(pending.second)) {
                return false;
            }
            pending.first->stopInput(true);
            return true;
        });
        if (encapsulationOperation_) {
            encapsulationOperation_->stopInput(false);
        }
        encapsulationOperation_.reset();
    }
    mFileName_ = std::move(fileName);
    encapsulatorDeleteFile(mFileName_);
}

bool Encapsulator::prepareForEncapsulating() {
    if (const auto previous = currentOperation()) {
        previous->stopInput(false);
    }
    auto operation = std::make_shared<EncapsulatingOperation>(mFileName_);
    // The bounded length keeps the read inside the array even if no zero byte ends the text.
    const std::string version(speexHeader_.speex_version,
                              strnlen(speexHeader_.speex_version, sizeof speexHeader_.speex_version));
    spdlog::debug("size of version({}) chars array:{}", version, sizeof speexHeader_.speex_version);
    const auto headerPacket = voicenote::makeHeaderPacket(
        version, {.mode = mode_, .sampleRate = sampleRate_, .channels = channels_, .framesPerPacket = nframes_,
                  .vbr = vbr_});
    const bool headerWritten = operation->writeHeaderWithComment(headerPacket, voicenote::kEncoderLabel);

    // Held until the entry is in pendingOperations_: a loop that ended at once would otherwise
    // have its notification arrive before the entry and be dropped as foreign.
    std::lock_guard lock(operationsMutex_);
    // Set even after a failed header, so that PCM goes to an operation that refuses it.
    encapsulationOperation_ = operation;
    if (!headerWritten) {
        return false;
    }
    // The captured pointer keeps the operation alive after a reset or a new prepare lets go of it.
    const auto task = operationQueue_.async([operation] { operation->main(); });
    pendingOperations_.emplace_back(operation, task);
    return true;
}

void Encapsulator::inputPCMDataFromBuffer_size(const void* bytes, std::size_t size) {
    if (const auto operation = currentOperation()) {
        operation->inputPCMData({static_cast<const std::uint8_t*>(bytes), size});
    }
}

void Encapsulator::stopEncapsulating(bool cancel) {
    if (const auto operation = currentOperation()) {
        operation->stopInput(cancel);
    }
}

std::deque<Encapsulator::PcmChunk> Encapsulator::getPCMDatas() const {
    const auto operation = currentOperation();
    return operation ? operation->pcmDatas() : std::deque<PcmChunk>{};
}

bool Encapsulator::moreDataInputing() const {
    const auto operation = currentOperation();
    return operation && operation->isAcceptingInput();
}

void Encapsulator::setDelegete(std::weak_ptr<EncapsulatingDelegate> delegete) {
    std::lock_guard lock(operationsMutex_);
    delegete_ = std::move(delegete);
}

// Hands out a shared owner, so the capture thread can finish a call on an operation that a reset
// is dropping at that moment.
std::shared_ptr<EncapsulatingOperation> Encapsulator::currentOperation() const {
    std::lock_guard lock(operationsMutex_);
    return encapsulationOperation_;
}

void Encapsulator::encapsulatingOver(const os::Notification& notification) {
    // Every writer hears every writer's end: only an operation of our own counts.
    std::shared_ptr<EncapsulatingOperation> operation;
    std::shared_ptr<EncapsulatingDelegate> delegete;
    {
        std::lock_guard lock(operationsMutex_);
        const auto own = std::find_if(pendingOperations_.begin(), pendingOperations_.end(),
                                      [&](const auto& pending) { return pending.first.get() == notification.sender; });
        if (own == pendingOperations_.end()) {
            return;
        }
        operation = own->first;
        pendingOperations_.erase(own);
        delegete = delegete_.lock();
    }
    spdlog::debug("encapsulatingOver by {}", operation->fileName().string());
    // The mutex is free by now, so the delegate may call members that lock it, such as
    // moreDataInputing.
    if (!delegete) {
        return;
    }
    if (operation->outcome() == EncapsulatingOperation::Outcome::Complete) {
        delegete->encapsulatingOver(*this, operation->fileName());
    } else {
        // Only a failed write gets here, since a cancelled loop returns before posting.
        delegete->encapsulatingFailed(*this, operation->fileName());
    }
}

}  // namespace lumesca
