// The crew of a giant-robot battle as set-up gathers it: every unit, front
// then reserve, the pilots found as battle characters with their units'
// partner ids, the partner ids assigned to units, and the other partners
// that took part during the battle (each once). The result screen and the
// restore after the battle read them.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class BattleCharWork;
class BattleProc;
class KX3App;

class VardanCrewLists {
public:
    static constexpr std::uint16_t kPlaceholderPartner = 122;

    void build(const BattleProc& battle, const KX3App& game);
    // The pilots, id 122 left out.
    void collectPilots(const KX3App& game, Zizuz::PArray<BattleCharWork*>& out) const;
    // The pilots (122 left out), then every partner of the game's list that
    // is a battle character.
    void collectCrewForRestore(const BattleProc& battle, const KX3App& game, Zizuz::PArray<BattleCharWork*>& out) const;
    void addExtraPartner(const BattleCharWork* character);
    // With at least 3 units and 3 pilots: the first two units, pilots and
    // partner ids exchanged.
    void swapFirstTwo();
    void clear();

    Zizuz::PArray<BattleCharWork*> units;
    Zizuz::PArray<BattleCharWork*> pilots;
    Zizuz::PArray<std::uint16_t> pilotPartnerIds;
    Zizuz::PArray<std::uint16_t> partnerIds;
    Zizuz::PArray<std::uint16_t> extraPartnerIds;
};

bool isPlaceholderPartner(const BattleCharWork* character);
