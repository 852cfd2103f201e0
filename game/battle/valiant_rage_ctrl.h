// The valiant-rage controller's services the damage rules ask for: a
// character's element for the group moves, and the group-attack damage
// correction (the sequence itself comes with the valiant-rage command).
#pragma once

#include <cstdint>

class BattleCharWork;

class ValiantRageCtrl {
public:
    // The element byte of the master quartz in the character's first slot
    // (by its alias id, else its own), else the character table's value.
    static std::uint8_t getMasterQuartzKind(const BattleCharWork* character);
    // The damage of a group attack corrected by the number of members
    // taking part; unchanged while no valiant actor runs a sequence.
    std::int32_t correctDamage(std::int32_t value) const;

    BattleCharWork* actor = nullptr;
};
