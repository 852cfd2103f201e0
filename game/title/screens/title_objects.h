// Installs the makers of the start-up sequence, the title screen, the save
// menu, the DLC check dialog and the high-speed switch into the field.
#pragma once

void installTitleObjects();
