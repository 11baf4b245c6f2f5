#include "platform/os/BinaryPropertyListShape.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace os {
namespace {

constexpr std::size_t kBinaryListHeaderSize = 8;  // "bplist00"
constexpr std::size_t kBinaryListTrailerSize = 32;

constexpr std::uint8_t kBinaryListIntegerType = 0x1;
constexpr std::uint8_t kBinaryListAsciiType = 0x5;
constexpr std::uint8_t kBinaryListUtf16Type = 0x6;
constexpr std::uint8_t kBinaryListArrayType = 0xA;
constexpr std::uint8_t kBinaryListOrderedSetType = 0xB;
constexpr std::uint8_t kBinaryListSetType = 0xC;
constexpr std::uint8_t kBinaryListDictionaryType = 0xD;
constexpr std::uint8_t kBinaryListCountFollows = 0xF;

// The last 32 bytes: 6 unused, the widths of an offset and of a reference, then three big-endian 64-bit
// numbers.
struct BinaryListTrailer {
    unsigned offsetWidth = 0;
    unsigned referenceWidth = 0;
    std::uint64_t objectCount = 0;
    std::uint64_t topObject = 0;
    std::uint64_t offsetTableStart = 0;
};

// An object's references: where they start and how many there are; none for an object that is no container.
struct BinaryListReferences {
    bool container = false;
    bool dictionary = false;  // its first half of references are keys
    std::uint64_t start = 0;
    std::uint64_t count = 0;
};

class BinaryListReader {
  public:
    explicit BinaryListReader(std::string_view bytes)
        : bytes_(bytes), objectsEnd_(bytes.size() - kBinaryListTrailerSize) {}

    // Reads and checks the trailer, which the other reads rely on.
    std::optional<BinaryListTrailer> readTrailer() {
        const std::uint64_t at = objectsEnd_;
        BinaryListTrailer trailer{.offsetWidth = byteAt(at + 6),
                                  .referenceWidth = byteAt(at + 7),
                                  .objectCount = *number(at + 8, 8),
                                  .topObject = *number(at + 16, 8),
                                  .offsetTableStart = *number(at + 24, 8)};
        const bool widthsValid = trailer.offsetWidth >= 1 && trailer.offsetWidth <= 8 &&
                                 trailer.referenceWidth >= 1 && trailer.referenceWidth <= 8;
        if (!widthsValid || trailer.objectCount == 0 || trailer.topObject >= trailer.objectCount ||
            trailer.offsetTableStart < kBinaryListHeaderSize || trailer.offsetTableStart > objectsEnd_ ||
            trailer.objectCount > (objectsEnd_ - trailer.offsetTableStart) / trailer.offsetWidth) {
            return std::nullopt;
        }
        trailer_ = trailer;
        return trailer;
    }

    // Nothing when the object or its references lie outside the list.
    std::optional<BinaryListReferences> references(std::uint64_t object) const {
        const auto offset =
            number(trailer_.offsetTableStart + object * trailer_.offsetWidth, trailer_.offsetWidth);
        if (!offset || *offset < kBinaryListHeaderSize || *offset >= objectsEnd_) {
            return std::nullopt;
        }
        const std::uint8_t marker = byteAt(*offset);
        const std::uint8_t type = marker >> 4;
        if (type != kBinaryListArrayType && type != kBinaryListOrderedSetType && type != kBinaryListSetType &&
            type != kBinaryListDictionaryType) {
            return BinaryListReferences{};
        }
        const auto counted = countAt(*offset);
        if (!counted) {
            return std::nullopt;
        }
        auto [count, start] = *counted;
        if (type == kBinaryListDictionaryType) {
            if (count > objectsEnd_) {
                return std::nullopt;
            }
            count *= 2;  // the keys' references, then the values'
        }
        if (start > objectsEnd_ || count > (objectsEnd_ - start) / trailer_.referenceWidth) {
            return std::nullopt;
        }
        return BinaryListReferences{.container = true,
                                    .dictionary = type == kBinaryListDictionaryType,
                                    .start = start,
                                    .count = count};
    }

    // Whether a dictionary key holds a NUL character: libplist takes keys as C strings and fails an
    // assertion on one whose length runs past its first NUL. Keys of other types are libplist's to judge.
    bool keyHoldsNul(std::uint64_t object) const {
        const auto offset =
            number(trailer_.offsetTableStart + object * trailer_.offsetWidth, trailer_.offsetWidth);
        if (!offset || *offset < kBinaryListHeaderSize || *offset >= objectsEnd_) {
            return true;
        }
        const std::uint8_t type = byteAt(*offset) >> 4;
        if (type != kBinaryListAsciiType && type != kBinaryListUtf16Type) {
            return false;
        }
        const auto counted = countAt(*offset);
        if (!counted) {
            return true;
        }
        const auto [count, start] = *counted;
        const unsigned unitWidth = type == kBinaryListUtf16Type ? 2 : 1;
        if (start > objectsEnd_ || count > (objectsEnd_ - start) / unitWidth) {
            return true;  // runs out of the list: libplist refuses it, or would read past the objects
        }
        for (std::uint64_t unit = 0; unit < count; ++unit) {
            if (number(start + unit * unitWidth, unitWidth) == std::uint64_t{0}) {
                return true;
            }
        }
        return false;
    }

    std::optional<std::uint64_t> reference(const BinaryListReferences& references,
                                           std::uint64_t index) const {
        const auto target =
            number(references.start + index * trailer_.referenceWidth, trailer_.referenceWidth);
        return target && *target < trailer_.objectCount ? target : std::nullopt;
    }

  private:
    // The count in an object's marker (or in the integer after it) and where the object's contents start.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> countAt(std::uint64_t offset) const {
        std::uint64_t count = byteAt(offset) & 0x0F;
        std::uint64_t start = offset + 1;
        if (count == kBinaryListCountFollows) {
            if (start >= objectsEnd_ || (byteAt(start) >> 4) != kBinaryListIntegerType ||
                (byteAt(start) & 0x0F) > 3) {
                return std::nullopt;
            }
            const unsigned width = 1U << (byteAt(start) & 0x0F);
            const auto followed = number(start + 1, width);
            if (!followed) {
                return std::nullopt;
            }
            count = *followed;
            start += 1 + width;
        }
        return std::pair{count, start};
    }

    std::uint8_t byteAt(std::uint64_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

    // A big-endian number of `width` bytes; nothing when it runs past the end of the bytes.
    std::optional<std::uint64_t> number(std::uint64_t at, unsigned width) const {
        if (at > bytes_.size() || width > bytes_.size() - at) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (unsigned index = 0; index < width; ++index) {
            value = (value << 8) | byteAt(at + index);
        }
        return value;
    }

    std::string_view bytes_;
    std::uint64_t objectsEnd_;
    BinaryListTrailer trailer_;
};

enum class BinaryListVisit : std::uint8_t { NotYet, Open, Done };

// A container on the walk's path: the next of its references to follow, and what its children add up to.
struct BinaryListFrame {
    std::uint64_t object = 0;
    BinaryListReferences references;
    std::uint64_t next = 0;
    int deepestChild = 0;
    std::uint64_t expanded = 1;
};

}  // namespace

bool isBinaryPropertyListWithin(std::string_view bytes, const BinaryPropertyListLimits& limits) {
    if (bytes.size() < kBinaryListHeaderSize + kBinaryListTrailerSize || !bytes.starts_with("bplist")) {
        return false;
    }
    BinaryListReader reader(bytes);
    const auto trailer = reader.readTrailer();
    if (!trailer) {
        return false;
    }
    // Per object, once the walk has finished it: how deep it nests and how many objects it expands to.
    std::vector<BinaryListVisit> visits(trailer->objectCount, BinaryListVisit::NotYet);
    std::vector<int> nesting(trailer->objectCount, 0);
    std::vector<std::uint64_t> expanded(trailer->objectCount, 1);
    std::vector<BinaryListFrame> path;
    // Keys read once each, however many entries share them, so the walk stays linear.
    std::vector<bool> keysChecked(trailer->objectCount, false);

    // Visits `object`, referenced from the container on top of the path (or the top object when the path
    // is empty): a container not seen before goes onto the path, anything else counts at once.
    const auto visit = [&](std::uint64_t object) {
        if (visits[object] == BinaryListVisit::Open) {
            return false;  // a cycle
        }
        if (visits[object] == BinaryListVisit::NotYet) {
            const auto references = reader.references(object);
            if (!references) {
                return false;
            }
            if (references->container) {
                if (path.size() >= static_cast<std::size_t>(limits.maxNesting)) {
                    return false;
                }
                visits[object] = BinaryListVisit::Open;
                path.push_back(BinaryListFrame{.object = object, .references = *references});
                return true;
            }
            visits[object] = BinaryListVisit::Done;
        }
        if (path.empty()) {
            return true;
        }
        BinaryListFrame& parent = path.back();
        if (path.size() + static_cast<std::size_t>(nesting[object]) >
            static_cast<std::size_t>(limits.maxNesting)) {
            return false;
        }
        parent.deepestChild = std::max(parent.deepestChild, nesting[object]);
        parent.expanded += expanded[object];  // both at most the cap: no overflow
        return parent.expanded <= limits.maxExpandedObjects;
    };

    if (!visit(trailer->topObject)) {
        return false;
    }
    while (!path.empty()) {
        BinaryListFrame& frame = path.back();
        if (frame.next < frame.references.count) {
            const bool isKey = frame.references.dictionary && frame.next < frame.references.count / 2;
            const auto child = reader.reference(frame.references, frame.next++);
            if (!child) {
                return false;
            }
            if (isKey && !keysChecked[*child]) {
                if (reader.keyHoldsNul(*child)) {
                    return false;
                }
                keysChecked[*child] = true;
            }
            if (!visit(*child)) {
                return false;
            }
            continue;
        }
        const BinaryListFrame finished = frame;
        path.pop_back();
        visits[finished.object] = BinaryListVisit::Done;
        nesting[finished.object] = finished.deepestChild + 1;
        expanded[finished.object] = finished.expanded;
        if (!visit(finished.object)) {
            return false;
        }
    }
    return true;
}

}  // namespace os
