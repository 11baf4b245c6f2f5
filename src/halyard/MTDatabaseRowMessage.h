#pragma once

#include "halyard/VYMessage.h"

namespace lumesca {
class SqliteStatement;
}

namespace halyard {

// A row of the message or media table as a message; nothing when its archive does not decode. A message row
// (`hasReadState`) gives the message its read flag.
VYMessagePtr rowsMessage(const lumesca::SqliteStatement& row, int dataColumn, bool hasReadState);

}  // namespace halyard
