// The fighter's hooks the rules and the victory call to undo what a
// transformation changed in its look, and the crafts a transformation
// gives in place of the fighter's own.
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/tables/magic_table.h"

namespace {

// A transformation of this count mode keeps its look to the end.
constexpr std::int32_t kKeepsItsLook = 2;
constexpr std::uint8_t kFormTask = 72;
constexpr std::uint32_t kFormAiState = 15;
// The second list's berserk and flame demon, both ended by a revival.
constexpr std::uint32_t kRevivalCures2 = COND2_BERSERK | COND2_FLAME_DEMON;

// Without a battle or a result manager the battle counts as running.
bool battleRunning(const BattleProc* battle) {
    return battle == nullptr || battle->resultManager == nullptr || battle->resultManager->resultCode == 1;
}

}  // namespace

// Looks in both condition lists, each mask with its own list flag. A slot whose count mode is 2 is
// passed over, and the animation is played once for each condition that qualifies.
void BattleCharWork::resetHairIfTransformed() {
    if (magicWork == nullptr) {
        return;
    }
    for (const auto [mask, second] : {std::pair{COND_UNITY, false}, std::pair{COND2_FLAME_DEMON, true}}) {
        const ConditionSlot* slot = magicWork->findConditionSlot(mask, second, false);
        if (slot != nullptr && slot->countMode != kKeepsItsLook) {
            (void)playAni(1, "AniResetHair", true, false, false);
        }
    }
}

// Returns the given row whenever a check or lookup fails, so the result is null only for a null
// row. Only crafts are replaced, and only under one of the two transformations.
const MagicRow* BattleCharWork::substituteCraft(std::uint16_t charId, const MagicRow* row) const {
    if (row == nullptr || magicWork == nullptr || !BattleRules::isCraft(row->action.category) ||
        ((magicWork->getConditionFlags(false) & COND_UNITY) == 0 &&
         (magicWork->getConditionFlags(true) & COND2_FLAME_DEMON) == 0)) {
        return row;
    }
    const KX3App* app = getApp();
    const MagicTable* table = app != nullptr ? app->getTables().magic : nullptr;
    if (table == nullptr) {
        return row;
    }
    const std::uint16_t mapped = table->getReplaceCraft(charId, row->action.id);
    // An unchanged id means there is no replacement. If craft 300 maps to 410, row 410 is returned
    // when the table has it, otherwise the row of 300.
    if (mapped == row->action.id) {
        return row;
    }
    const MagicRow* substitute = table->find(mapped, 0, 0xFFFF);
    return substitute != nullptr ? substitute : row;
}

// Two ways out: a plain hair reset, or, on the fighter's own turn in a running battle and without
// COND_CLING, a battle animation with a task and AI state of its own.
void BattleCharWork::onTransformEnd(std::uint32_t condition, bool keep, std::int32_t value) {
    const bool ownTurn = battle != nullptr && battle->getCurrentActor() == this;
    const bool clinging = magicWork != nullptr && (magicWork->getConditionFlags(false) & COND_CLING) != 0;
    // Without a battle ownTurn is false, so the plain reset is taken even though battleRunning
    // gives true.
    if (!battleRunning(battle) || !ownTurn || clinging) {
        (void)playAni(1, "AniResetHair", true, false, false);
        return;
    }
    (void)playAni(0, "AniBtlResetHair", true, false, false);
    setTask(kFormTask);
    if (aiWork != nullptr) {
        aiWork->state = kFormAiState;
    }
    // A unity that ran its course leaves the fighter in a nightmare.
    if (condition == COND_UNITY && !keep && value > 0 && magicWork != nullptr) {
        magicWork->addCondition(this, this, COND_NIGHTMARE, 100, value, false, 100, false);
    }
}

// Does nothing unless a transformation is active. Unlike onTransformEnd it does not ask whose turn
// it is or whether the battle still runs.
void BattleCharWork::onDeathResetHair() {
    if (magicWork == nullptr) {
        return;
    }
    const bool unity = (magicWork->getConditionFlags(false) & COND_UNITY) != 0;
    // Both sets of flags are read before the first cure, so the later steps rest on what was
    // active on entry. The mask keeps only the conditions actually held.
    const std::uint32_t second = magicWork->getCond2Flags() & kRevivalCures2;
    if (!unity && second == 0) {
        return;
    }
    if (unity) {
        (void)magicWork->cureCondition(this, COND_UNITY, false, true, false);
    }
    if (second != 0) {
        (void)magicWork->cureCondition(this, second, true, true, false);
    }
    (void)playAni(0, "AniBtlDead_ResetHair", true, false, false);
    // Task and AI state are set as a pair, as in onTransformEnd; a fighter without AI gets the
    // task alone.
    setTask(kFormTask);
    if (aiWork != nullptr) {
        aiWork->state = kFormAiState;
    }
}
