// What the battle script command asks of the acting fighter's battle magic:
// targets picked by a rule, kept aside and taken back; the effects its
// action may deal; the list of characters the script walks.
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"

namespace {

// Passes a missing fighter on as a missing magic, so the callers need one null check for both
// cases.
BattleMagic* magicOf(BattleCharWork* fighter) { return fighter != nullptr ? fighter->magicWork : nullptr; }

}  // namespace

void BattleProc::scriptSetTargets(std::uint16_t id, std::uint8_t mode, const char* letters, std::uint16_t kind,
                                  float reach, float area) {
    BattleMagic* magic = magicOf(fighterOf(id));
    if (magic == nullptr) {
        return;
    }
    switch (mode) {
        // Only this mode uses the letters, kind, reach and area. The kind is cut to 8 bits, so 258
        // would arrive as 2.
        case 0: magic->setTargets(letters, static_cast<std::uint8_t>(kind), reach, area); break;
        case 1: magic->holdTargets(); break;
        case 2: magic->takeHeldTargets(); break;
        default: break;
    }
}

void BattleProc::scriptEnableDamageEffects(std::uint16_t id, const std::int32_t* kinds, std::uint32_t count) {
    BattleMagic* magic = magicOf(fighterOf(id));
    if (magic == nullptr) {
        return;
    }
    (void)magic->damageEnable.reset();
    (void)magic->damageEnableExtra.reset();
    // Both lists were emptied above, so the given kinds replace the earlier ones, and a count of 0
    // leaves both lists empty.
    for (std::uint32_t n = 0; n < count; ++n) {
        magic->enableDamageEffect(kinds[n]);
    }
}

bool BattleProc::scriptSelectList(std::uint16_t id, std::uint8_t mode, std::int32_t group) {
    BattleMagic* magic = magicOf(fighterOf(id));
    // The step runs for each mode, but only mode 3 can answer true. The mode test has to stay
    // last, or the other modes would no longer step the list.
    return magic != nullptr && magic->scriptCharListStep(mode, group) && mode == 3;
}

std::uint16_t BattleProc::scriptListCharacter(std::uint16_t id) const {
    const BattleMagic* magic = magicOf(fighterOf(id));
    // The negative test must come before the cast, which would turn -1 into 4294967295.
    if (magic == nullptr || magic->scriptCharCursor < 0 ||
        static_cast<std::uint32_t>(magic->scriptCharCursor) >= magic->scriptCharList.count()) {
        return 0xFFFF;
    }
    const BattleCharWork* at = magic->scriptCharList[static_cast<std::uint32_t>(magic->scriptCharCursor)];
    return at != nullptr ? at->getCharId() : 0xFFFF;
}
