// Healing outside battle: an item of the item page or a field art of the
// Lumicore page restores HP, EP or CP of one member or of the whole camp
// party, writes the lines the page shows and records who thanks for it once
// the camp menu has closed.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

struct MagicData;

// The effect codes as the program's own messages name them.
constexpr std::uint16_t MAGADD_EP_RECOVERY_PER = 104;
constexpr std::uint16_t MAGADD_RESURRECT_PER = 107;

namespace CampFieldRecovery {

// The caster id of an item (no caster).
constexpr std::uint16_t kNoCaster = 0xFFFF;
// The code a whole-party item with both 104 and 107 is applied as.
constexpr std::uint16_t kReviveAndEp = 600;
// Only the first targets of one effect get a line of their own.
constexpr std::uint32_t kLineTargets = 12;
// The texts an effect's lines are gathered in.
constexpr std::uint32_t kTextCapacity = 1024;
// Texts: a member's HP, EP or CP gain, the whole party's line, the failed
// gamble of code 122.
constexpr std::int32_t kTextHpGain = 159;
constexpr std::int32_t kTextEpGain = 160;
constexpr std::int32_t kTextCpGain = 161;
constexpr std::int32_t kTextGambleFailed = 164;
constexpr std::int32_t kTextWholeParty = 1569;
// What the pages say and play when an item or art did nothing, and the
// sound of a heal.
constexpr std::int32_t kTextNoEffect = 158;
constexpr std::uint16_t kSeHeal = 35820;

// One effect slot as the recovery reads it.
struct Effect {
    std::uint16_t code = 0;
    std::int32_t params[3] = {};
};

// The owned texts the pages show one by one.
void clearTexts(Zizuz::PArray<char*>& texts);
void pushText(Zizuz::PArray<char*>& texts, const char* text);

}  // namespace CampFieldRecovery

// Applies the record's effects to the target (target bytes 10, 11, 50, 52)
// or to every member of the party list; the first non-zero result of the
// applied effects, -1 when nothing changed (or the caster has no status).
std::int32_t applyFieldRecovery(const Zizuz::PArray<std::uint16_t>& party, std::uint16_t casterId,
                                std::int32_t targetId, const MagicData& record, Zizuz::PArray<char*>& texts);
// One code of the HP (100, 103, 106, 107, 108, 116, 123), EP (101, 104) or
// CP (102, 105) group on every target: 1 when one gained, 0 when none did,
// -1 for another code or a caster without a status record.
std::int32_t applyRecoveryEffect(std::uint16_t casterId, const Zizuz::PArray<std::uint16_t>& targets,
                                 std::uint16_t code, const std::int32_t params[3], std::uint8_t category,
                                 Zizuz::PArray<char*>& texts);
// A whole-party item may only revive or restore EP by percent.
bool checkPartyRecoveryEffects(const Zizuz::PArray<CampFieldRecovery::Effect>& effects);
