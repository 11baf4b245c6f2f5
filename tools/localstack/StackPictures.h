#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The pictures replies name (avatars, photos, app icons, banners, news and prize pictures): "/art/<name>.png"
// on the file host, and "/Tarnwell_share/art/<name>.png" on the gateway for the pictures the client asks of
// the gateway's shared folder (a class's header). Each is drawn here as a field of the name's colour with a
// lighter disc in it, so each name keeps its look from run to run. A name ending in "_<width>x<height>"
// ("ad-12_750x330") is drawn at that size in pixels, so banners and previews have their shapes; any other
// name is a square.
std::vector<StackRow> stackPictureRows();

// The PNG bytes of the picture of `name`; empty when it cannot be encoded.
std::string stackPicturePng(std::string_view name);

}  // namespace lumesca::localstack
