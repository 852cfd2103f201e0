// The key buttons of the key assignment dialog: for each action the control
// ids of its first, second and third key.
#pragma once

#include "src/tool/Tessaly/key_name_table.h"

namespace Tessaly {

extern const int kActionSlotTable[kActionCount][kKeyColumnCount];

// Finds a key button's action and column; false when the id is in no row.
bool findActionSlot(int controlId, int& action, int& column);

}  // namespace Tessaly
