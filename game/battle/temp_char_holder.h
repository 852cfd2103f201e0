// The holder of the battle's temporary characters (weapons, summoned
// figures, doubles a battle script makes for a scene): ten slots of owned
// fighters. Their creation and update come with the battle characters.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class BattleCharWork;

class TempCharHolder : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kSlots = 10;

    TempCharHolder() = default;
    virtual ~TempCharHolder() { releaseAll(); }
    TempCharHolder(const TempCharHolder&) = delete;
    TempCharHolder& operator=(const TempCharHolder&) = delete;

    // Every held character deleted, every slot free, inUse 0.
    void releaseAll();

    // Not 0 while any slot holds a character.
    std::uint64_t inUse = 0;
    BattleCharWork* slots[kSlots] = {};
};
