// The owner entry's flag word of a giant-robot battle: the bits a unit and
// its alternate form share, written on the owner entry either way.
#include "game/battle/battle_char_work.h"

void BattleCharWork::setOwnerFlags(std::uint32_t bits) { getOwnerEntry()->ownerFlags |= bits; }

void BattleCharWork::clearOwnerFlags(std::uint32_t bits) { getOwnerEntry()->ownerFlags &= ~bits; }
