// The name menus show for a character, and its draw above a face.
#pragma once

#include <cstdint>

// The changed name the scenario has switched on, else the status row's
// name, else the name row's; null when the character has none.
const char* getCharacterDisplayName(std::int16_t id);
// The display name at (x, y - 44), both cut to integers: white, size 34,
// the colour's alpha, with the menus' dark shadow.
void drawCharacterName(std::int16_t id, float x, float y, const float* colour);
