// battlePreloads: the asset groups loaded ahead for a coming battle, with the
// records made for them and the mark that the list was filled. The field
// unloads them when a map is left without a battle.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class FAssetLoader;

struct BattlePreloadRecord : Zizuz::PMemoryBase {
    std::uint32_t groupHash = 0;
};

struct BattlePreloads {
    BattlePreloads() = default;
    BattlePreloads(const BattlePreloads&) = delete;
    BattlePreloads& operator=(const BattlePreloads&) = delete;
    ~BattlePreloads() { deleteRecords(); }

    // A filled list: its groups unloaded through the loader (none without
    // one), the lists emptied and the mark cleared. False when not filled.
    bool release(FAssetLoader* loader);
    // Deletes the records of the last list and frees it (the map's release).
    void deleteRecords();

    Zizuz::PArray<std::uint32_t> groups;
    Zizuz::PArray<BattlePreloadRecord*> records;
    std::uint8_t filled = 0;
};
