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

// One voice row: the speaking character, its partner (0xFFFF any), the
// situation code, two gate flags (0xFFFF none; the row speaks only while
// both are set) and up to four voice ids (0 none).
struct BattleVoiceData {
    static constexpr std::uint32_t kSpeaker = 0;
    static constexpr std::uint32_t kPartner = 1;
    static constexpr std::uint32_t kSituation = 2;
    static constexpr std::uint32_t kFirstGate = 3;
    static constexpr std::uint32_t kGates = 2;
    static constexpr std::uint32_t kFirstVoice = 5;
    static constexpr std::uint32_t kVoices = 4;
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
    // The voice of the kind's rows for the speaker about the partner (-1
    // any) in the situation (0xFFFF any): the first fitting row whose gates
    // are set, an exact partner before a row for any partner; its voice of
    // the index, or with -1 one of its voices at random. 0 for none and for
    // kinds above 13.
    std::uint16_t findBattleVoice(std::int32_t speaker, std::int32_t partner, std::uint32_t kind,
                                  std::uint32_t situation, std::int32_t index) const;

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
