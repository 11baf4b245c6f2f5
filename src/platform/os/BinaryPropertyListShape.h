#pragma once

#include <cstdint>
#include <string_view>

namespace os {

// What a binary property list may cost the reader before it is handed to libplist, which follows object
// references recursively and copies an object each time it is referenced: a list nested too deep overflows
// the stack, a reference cycle never ends, and a few hundred bytes of objects that each reference the next
// one twice expand to billions of nodes; and a dictionary key holding a NUL character fails one of its
// assertions.
struct BinaryPropertyListLimits {
    int maxNesting = 0;                    // containers inside containers, the outermost counting as one
    std::uint64_t maxExpandedObjects = 0;  // objects once every reference is copied out
};

// Whether `bytes` (which start with "bplist") form a binary list whose trailer, offset table and container
// references are well formed, hold no cycle and no text key with a NUL, and stay within `limits`. Walks the
// references without recursion; time and memory are linear in the size of the list.
bool isBinaryPropertyListWithin(std::string_view bytes, const BinaryPropertyListLimits& limits);

}  // namespace os
