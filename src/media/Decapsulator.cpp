/*
 * Streams a decoded voice note into a player and passes its end on. play queues the decoding, each
 * decoded piece reaches the player through the reader's handler, and the player is then told that
 * its input is over; its "playingOver" notification leads to the delegate. isPlaying_ is shared
 * between the threads, and clearing it cuts off the end report.
 */
#include "media/Decapsulator.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <spdlog/spdlog.h>

#include "media/DecapsulatingDelegate.h"
#include "media/RawAudioDataPlayer.h"

namespace lumesca {

// reader_ can be built from mFileName_ because that member is declared, and so initialised, before
// it.
Decapsulator::Decapsulator(std::string fileName) : mFileName_(std::move(fileName)), reader_(mFileName_) {
    std::error_code error;
    if (!std::filesystem::exists(mFileName_, error)) {
        spdlog::warn("要播放的文件不存在:{}", mFileName_);
    }
    reader_.setPcmHandler([this](std::span<const std::uint8_t> pcm) { packetDecoded_size(pcm); });
}

Decapsulator::~Decapsulator() {
    stopPlaying();
}

void Decapsulator::setDelegate(std::weak_ptr<DecapsulatingDelegate> delegate) {
    delegate_ = std::move(delegate);
}

void Decapsulator::play() {
    isPlaying_ = true;
    if (!player_) {
        player_ = std::make_unique<RawAudioDataPlayer>();
        playingOverObserver_ = os::NotificationCenter::defaultCenter().observe(
            "playingOver", [this](const os::Notification&) { playingingOver(); }, player_.get());
        decodeQueue_ = std::make_unique<os::DispatchQueue>("DecapsulatorDecoding");
    }
    player_->startPlay();
    // A file that cannot be read becomes empty data that is still queued, so its end is reported
    // along the usual path.
    auto data = reader_.readFile().value_or(std::vector<std::uint8_t>{});
    decodeQueue_->async([this, data = std::move(data)] { convertOggToPCMWithData(data); });
}

void Decapsulator::stopPlaying() {
    isPlaying_ = false;
    // Must come before the wait below, which would otherwise last until the whole note is decoded.
    reader_.stop();
    if (decodeQueue_) {
        // Decoding ends at its next packet; the player is stopped once nothing feeds it any more.
        decodeQueue_->sync([] {});
    }
    if (player_) {
        player_->stopPlay();
    }
}

void Decapsulator::convertOggToPCMWithData(std::span<const std::uint8_t> data) {
    const auto summary = reader_.convertOggToPCMWithData(data);
    spdlog::debug("decode ogg to pcm: {} -> {}", data.size(), summary.pcmBytes);
    if (isPlaying_) {
        player_->setIsDataInputOver(true);
    }
}

void Decapsulator::packetDecoded_size(std::span<const std::uint8_t> pcm) {
    player_->inputNewDataFromBuffer_size(pcm);
}

void Decapsulator::playingingOver() {
    if (!isPlaying_) {
        return;
    }
    if (const auto delegate = delegate_.lock()) {
        delegate->decapsulatingAndPlayingOver(*this);
    }
}

}  // namespace lumesca
