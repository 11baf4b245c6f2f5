#pragma once

#include <filesystem>

namespace lumesca {

class Encapsulator;

// Hears how a voice-note file being written ends, on the writer's thread. The writer and the file's own path
// are passed along, since one delegate may have several files draining at once and a writer may already be
// set up for its next file.
class EncapsulatingDelegate {
  public:
    virtual ~EncapsulatingDelegate() = default;
    // The file is complete: its last page is on the disk.
    virtual void encapsulatingOver(Encapsulator& encapsulator, const std::filesystem::path& fileName) = 0;
    // A page could not be written: the torn file has been deleted.
    virtual void encapsulatingFailed(Encapsulator& /*encapsulator*/, const std::filesystem::path& /*fileName*/) {}
};

}  // namespace lumesca
