#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "StackTable.h"

namespace lumesca::localstack {

// The pictures replies name (avatars, photos, app icons, news and prize pictures): "/art/<name>.png" on the
// file host, drawn here as a square of the name's colour with a lighter disc in it, so each name keeps its
// look from run to run.
std::vector<StackRow> stackPictureRows();

// The PNG bytes of the picture of `name`; empty when it cannot be encoded.
std::string stackPicturePng(std::string_view name);

}  // namespace lumesca::localstack
