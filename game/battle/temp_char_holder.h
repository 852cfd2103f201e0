// The holder of the battle's temporary characters (weapons, summoned
// figures, doubles a battle script makes for a scene): ten slots of owned
// fighters and the fighter they were made for (TempChar makes them).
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

    // Every held character deleted, every slot free, inUse 0, no owner.
    void releaseAll();
    // Deletes a held character, letting go of its field character first
    // (released through the field when the battle made it).
    static void releaseChar(BattleCharWork* character);

    // Not 0 while any slot holds a character.
    std::uint64_t inUse = 0;
    BattleCharWork* slots[kSlots] = {};
    // The fighter the held characters were made for (null when none).
    BattleCharWork* owner = nullptr;
};
