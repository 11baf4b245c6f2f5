#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumesca {

enum class ClassSpaceImageSize { Thumbnail, Full };

// The address of one image path of a class-space post of type `postType`. Full size first turns every
// "small" in the path into "big"; a path that starts with "http://" is then used as it is; any other is
// joined to the class-space media server ("<base>/quinta/<path>") for type 4 posts and to the terminal
// gateway's shared files for every other type.
std::string resolveClassSpaceImageURL(std::string_view path, std::int64_t postType, ClassSpaceImageSize size);

// "<terminal gateway>/Tarnwell_share/<path>": avatars, voice files and the class header picture, whatever
// the path holds.
std::string classSpaceSharedFileURL(std::string_view path);

// The full-size form of a path: every "small" replaced by "big".
std::string classSpaceFullSizePath(std::string_view path);

}  // namespace lumesca
