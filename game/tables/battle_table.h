// Fixed battle settings, created by the battle set-up: interface sprite
// layouts, tactical bonuses, AT-bar bonuses and fourteen battle voice lists.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

struct BattleUIData {
    std::int16_t id = 0;
    std::int16_t layout[11] = {};
    bool used = false;
};

struct TacticalBonus {
    std::uint16_t id = 0;
    TableString name;
    float bonus = 0.0f;
    std::uint8_t bonusA = 0;
    std::uint8_t bonusB = 0;
    bool used = false;
};

struct AtBonus {
    std::uint32_t id = 0;
    std::uint8_t rates[25] = {};
    bool used = false;
};

struct BattleVoiceData {
    std::uint16_t voice[10] = {};
};

class BattleTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kVoiceListCount = 14;
    static const char* const kVoiceKinds[kVoiceListCount];

    BattleTable();
    const BattleUIData* find(std::int32_t id) const;
    const TacticalBonus* findTactical(std::uint16_t id) const;
    const AtBonus* findAtBonus(std::uint16_t id) const;
    // Entries filled so far of voice list n (the list may hold spare records).
    std::uint32_t voiceCount(std::uint32_t list) const { return list < kVoiceListCount ? m_voiceFilled[list] : 0; }

    Zizuz::PArray<BattleUIData> uiRows;
    Zizuz::PArray<TacticalBonus> tacticalRows;
    Zizuz::PArray<AtBonus> atBonusRows;
    TableIdIndex uiIndex;
    TableIdIndex tacticalIndex;
    TableIdIndex atBonusIndex;
    Zizuz::PArray<BattleVoiceData> voiceLists[kVoiceListCount];

private:
    void loadFile(const char* name);

    std::uint32_t m_voiceFilled[kVoiceListCount] = {};
};
