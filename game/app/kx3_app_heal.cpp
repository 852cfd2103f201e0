// The application's heal: the recovery rule fed with the target's pools, the
// user's ATS and the master-quartz bonuses of the healing character.
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/rules/heal_rules.h"
#include "game/tables/master_quartz_effect.h"
#include "game/app/field_scene.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"

namespace {

// Adapts randomUint to the callback form the heal rule takes; the context pointer is not needed.
std::uint32_t drawRandom(void*) { return randomUint(); }

}  // namespace

// Builds the request, lets the rule work on a set of pools and stores the result in the target,
// although the method itself is const. A missing user is allowed and leaves the ATS pointer null.
std::int32_t KX3App::calcHeal(const CharacterStatus* user, CharacterStatus* target, std::int32_t kind,
                              const std::int32_t values[3], std::uint16_t chrId, std::uint8_t sourceKind, bool apply,
                              bool skipHpBonus) const {
    if (target == nullptr || values == nullptr) {
        return 0;
    }
    CharacterRules::HealRequest request;
    request.kind = kind;
    for (std::uint32_t n = 0; n < 3; ++n) {
        request.values[n] = values[n];
    }
    request.sourceKind = sourceKind;
    request.apply = apply;
    request.skipHpBonus = skipHpBonus;
    request.userAts = user != nullptr ? &user->ats : nullptr;
    request.random = drawRandom;

    std::uint32_t id = chrId;
    const FieldScene* field = getFieldMap();
    FieldCharacterState chara;
    // In battle the id given can stand for another character, whose base id then selects the
    // quartz. A negative base id keeps the given one.
    if (field != nullptr && field->isBattleRunning() && field->findCharacterState(chrId, chara) && chara.baseId >= 0) {
        id = static_cast<std::uint32_t>(chara.baseId);
    }
    CharacterRules::HealQuartz quartz[2];
    const ItemManager* items = getItemManager();
    const MasterQuartzTable* table = m_tables.masterQuartz;
    if (items != nullptr && table != nullptr && id < kCharacterCount) {
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            const std::uint16_t item = items->getQuartz(id, slot);
            const MasterQuartzRecord* row = item != ItemManager::kNoItem ? table->find(item) : nullptr;
            if (row == nullptr) {
                continue;
            }
            // Entries are packed: with slot 0 empty, the quartz of slot 1 takes the first free
            // place. The effect lookups still use the real slot number.
            CharacterRules::HealQuartz& entry = quartz[request.quartzCount++];
            const MasterQuartzProgress* progress = items->area().findMasterQuartzRecord(item);
            // A quartz without a progress record counts as level 1.
            entry.level = progress != nullptr ? progress->level : 1;
            const ItemData* data = m_tables.item != nullptr ? m_tables.item->find(item) : nullptr;
            entry.name = data != nullptr ? data->action.name.c_str() : nullptr;
            const auto level = static_cast<std::uint16_t>(entry.level);
            if (const MasterQuartzEffect* effect = findMasterQuartzEffect(row, level, slot, 44)) {
                entry.craftHp = effect->values[0];
            }
            if (const MasterQuartzEffect* effect = findMasterQuartzEffect(row, level, slot, 55)) {
                entry.item = effect->values[0];
            }
        }
    }
    // Points at a local array, so the request must not be used after this method returns.
    request.quartz = quartz;

    CharacterRules::HealPools pools{target->hp, target->maxHp, target->ep, target->maxEp, target->cp, target->maxCp};
    // apply is only passed to the rule; the pools are stored back below in either case.
    const std::int32_t amount = CharacterRules::calcHeal(request, pools);
    // Only the current values go back; the maxima are input.
    target->hp = pools.hp;
    target->ep = pools.ep;
    target->cp = pools.cp;
    return amount;
}
