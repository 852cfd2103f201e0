// The characters a mini-game borrows from the field: the one standing for
// the player (character 29 while work value 108 is 37, else 0) and any
// other found on the map or made from its base name-table row.
#pragma once

#include <cstdint>

class CharWork;
class FieldMap;

namespace MinigameField {

std::uint16_t playerCharacterId();
// The character of the id on the map, else made at the origin from its base
// name-table row (created tells which); null with a level-1 line naming the
// game when neither exists.
CharWork* borrowCharacter(FieldMap& field, std::uint16_t id, bool& created, const char* game);

}  // namespace MinigameField
