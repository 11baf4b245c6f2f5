/*
 * Turns a writer that reports its end through a delegate into one blocking call. The delegate's
 * callbacks store events under a mutex and wake the waiting test, while writeVoiceNote feeds the
 * samples, stops the writer and waits for the first event.
 */
#include "support/VoiceNoteWriting.h"

#include <chrono>
#include <memory>

#include "media/voicenote/Encapsulator.h"

namespace lumesca::test {

void RecordedEncapsulatingDelegate::encapsulatingOver(Encapsulator&, const std::filesystem::path& fileName) {
    record({"over", fileName});
}

void RecordedEncapsulatingDelegate::encapsulatingFailed(Encapsulator&, const std::filesystem::path& fileName) {
    record({"failed", fileName});
}

void RecordedEncapsulatingDelegate::record(Event event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    // Notifies after the lock is released, so a woken waiter doesn't find the mutex still held by
    // this thread.
    changed_.notify_all();
}

bool RecordedEncapsulatingDelegate::waitForEvents(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return events_.size() >= count; });
}

std::vector<RecordedEncapsulatingDelegate::Event> RecordedEncapsulatingDelegate::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

bool writeVoiceNote(const std::filesystem::path& path, std::span<const std::int16_t> pcm) {
    const auto delegate = std::make_shared<RecordedEncapsulatingDelegate>();
    Encapsulator encapsulator(path);
    encapsulator.setDelegete(delegate);
    if (!encapsulator.prepareForEncapsulating()) {
        return false;
    }
    encapsulator.inputPCMDataFromBuffer_size(pcm.data(), pcm.size_bytes());
    encapsulator.stopEncapsulating(false);
    // The wait comes first: if it times out, front() is not called on an empty list.
    return delegate->waitForEvents(1) && delegate->events().front().kind == "over";
}

}  // namespace lumesca::test
