/*
 * Turns the image and file paths of class-space posts into addresses by plain text work, with the
 * server bases taken from serverBaseUrl; nothing is fetched or checked to exist.
 */
#include "classspace/ClassSpaceImageURL.h"

#include "foundation/ServerEndpoints.h"

namespace lumesca {
namespace {

constexpr std::int64_t kClassSpaceImageMediaPostType = 4;

}  // namespace

std::string classSpaceFullSizePath(std::string_view path) {
    constexpr std::string_view small = "small";
    constexpr std::string_view big = "big";
    std::string result;
    // "big" is shorter than "small", so the result never outgrows the path's own length.
    result.reserve(path.size());
    std::size_t start = 0;
    // Copies the stretch before each match, then "big", and goes on behind the match:
    // "small/a_small.png" gives "big/a_big.png". Without a match, start stays 0 and the whole path
    // is copied below.
    for (auto found = path.find(small); found != std::string_view::npos; found = path.find(small, start)) {
        result.append(path.substr(start, found - start)).append(big);
        start = found + small.size();
    }
    result.append(path.substr(start));
    return result;
}

std::string classSpaceSharedFileURL(std::string_view path) {
    return serverBaseUrl(ServerRole::TerminalGateway) + "/Tarnwell_share/" + std::string(path);
}

std::string resolveClassSpaceImageURL(std::string_view path, std::int64_t postType, ClassSpaceImageSize size) {
    // The size is applied before the address test, so complete addresses get their full-size form
    // too.
    std::string resolved = size == ClassSpaceImageSize::Full ? classSpaceFullSizePath(path) : std::string(path);
    if (resolved.starts_with("http://")) {
        return resolved;
    }
    if (postType == kClassSpaceImageMediaPostType) {
        return serverBaseUrl(ServerRole::ClassSpaceMedia) + "/quinta/" + resolved;
    }
    return classSpaceSharedFileURL(resolved);
}

}  // namespace lumesca
