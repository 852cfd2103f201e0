// The field's status tick: the trap effects a map's trap objects bring, the
// traps' once-a-second losses with their effects on the player, the quartz
// regeneration of the party, and the ailment immunity the fire trap asks.
#include <algorithm>
#include <utility>

#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_effect.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/status_table.h"

namespace {

// Ties a trap object's name on the map to the effect it needs and the file that effect is loaded
// from.
struct TrapEffect {
    const char* objectName;
    std::uint32_t effectId;
    const char* file;
};
// Two names may share one effect, as both Blind objects do with 1112; loadTrapEffects then loads
// it once. An added id must stay within the range of the two constants below, or
// releaseTrapEffects will not free it.
constexpr TrapEffect kTrapEffects[] = {
    {"TRAP_EpDown00", 1110, "system/trap_epdown_chr.eff"}, {"TRAP_CpDown00", 1113, "system/trap_cpdown_chr.eff"},
    {"TRAP_Blind00", 1112, "system/trap_blind_chr.eff"},   {"TRAP_Blind01", 1112, "system/trap_blind_chr.eff"},
    {"TRAP_Fire00", 1114, "system/trap_fire_chr.eff"},     {"TRAP_Craft00", 1115, "system/trap_craft_chr.eff"},
    {"TRAP_Magic00", 1116, "system/trap_magic_chr.eff"},
};
constexpr std::uint32_t kFirstTrapEffect = 1110;
constexpr std::uint32_t kLastTrapEffect = 1116;

// The same bit as StateFlag::kNoAutoSave, so the tick stands still while that flag is set.
constexpr std::uint32_t kStatusTickBlocked = 0x2;
constexpr float kTickPeriod = 1.0f;
// These numbers are the kinds handed to calcHeal, which takes the losses as well as the gains.
constexpr std::int32_t kTrapEpLoss = 362;
constexpr std::int32_t kTrapCpLoss = 363;
constexpr std::int32_t kTrapHpLoss = 364;
constexpr std::int32_t kHealHpShare = 103;
constexpr std::int32_t kHealEpShare = 104;
constexpr std::int32_t kHealCp = 102;
constexpr std::uint32_t kFireAilment = 0x20;
constexpr std::uint32_t kAllAilments = 0x7FFF;
// Follows the character's position and alpha.
constexpr std::uint32_t kOnCharacterFlags = 1025;
// Master quartz effect kinds and quartz abilities of the regeneration.
constexpr std::int32_t kQuartzRegeneration = 13;
constexpr std::int32_t kQuartzApGain = 14;
constexpr std::int32_t kQuartzResistance = 25;
constexpr std::uint16_t kEpRegeneration = 352;
constexpr std::uint16_t kHpRegeneration = 351;
constexpr std::uint16_t kApRegeneration = 353;

// One row of the loss list: the game flag that turns it on, the calcHeal kind and value, the
// effect to show and the HUD meter to flash.
struct TrapLoss {
    std::uint16_t flag;
    std::int32_t kind;
    std::int32_t value;
    std::uint32_t effectId;
    std::int32_t meter;
};

// The first value of a row's effects that is present (above -1).
float firstPresentValue(const MasterQuartzEffect& effect) {
    for (const float value : effect.values) {
        if (value > -1.0f) {
            return value;
        }
    }
    // With no value present the result is -1, which fails the caller's test for a value above 99.
    return -1.0f;
}

// The value of the quartz's ability of the kind, summed over its effects; 0
// when it has none.
std::int32_t abilityValue(const ItemData* row, std::uint16_t ability) {
    // Effects of the same type add up: two with first values 3 and 5 give 8. Only the first value
    // of each effect is read.
    std::int32_t value = 0;
    if (row != nullptr) {
        for (const MagicEffect& effect : row->action.effects) {
            if (effect.type == ability) {
                value += effect.values[0];
            }
        }
    }
    return value;
}

}  // namespace

// Loads just the effects whose trap stands on this map, either as a map object or as an entry box.
// An effect already loaded is left alone, so calling this again loads nothing twice.
void FieldMap::loadTrapEffects() {
    if (app == nullptr) {
        return;
    }
    KX3EffectMgr& effects = app->getEffectMgr();
    for (const TrapEffect& trap : kTrapEffects) {
        if ((findMapObject(trap.objectName) != nullptr || findEntryBox(trap.objectName) != nullptr) &&
            effects.findEffectById(trap.effectId) == nullptr) {
            (void)effects.loadEffectFileWidtId(trap.effectId, trap.file);
        }
    }
}

void FieldMap::releaseTrapEffects() {
    if (app == nullptr) {
        return;
    }
    // Goes through the whole id range without asking which effects this map loaded, so 1111, which
    // has no row in the table, is passed too.
    for (std::uint32_t id = kFirstTrapEffect; id <= kLastTrapEffect; ++id) {
        app->getEffectMgr().releaseEffectById(id);
    }
}

// Asks three sources in turn: the character's status row, the equipment, then the master quartz.
// One requested bit that is covered is enough for true, so a call with several bits does not tell
// which of them is resisted.
bool FieldMap::isAilmentImmune(std::uint16_t characterId, std::uint32_t ailmentBits, std::int32_t arg) const {
    if (app == nullptr) {
        return false;
    }
    const GameDataTables& tables = app->getTables();
    if (tables.status != nullptr) {
        const StatusData* row = tables.status->find(characterId);
        // Only a rate of exactly 0 settles the question here. Any other rate, or a missing row,
        // leaves it to the equipment and quartz.
        if (row != nullptr && row->getAilmentRate(ailmentBits, arg != 0) == 0) {
            return true;
        }
    }
    const ItemManager* items = app->getItemManager();
    if (items == nullptr) {
        return false;
    }
    std::uint32_t mask = 0;
    // Empty slots and items without a table row add nothing and do not end the search.
    for (std::uint32_t slot = 0; slot < 5 && tables.item != nullptr; ++slot) {
        const std::uint16_t item = items->getEquip(characterId, slot);
        const ItemData* row = item != ItemManager::kNoItem ? tables.item->find(item) : nullptr;
        if (row == nullptr) {
            continue;
        }
        for (const MagicEffect& effect : row->action.effects) {
            // Types 151 and 152 cover every ailment in the mask, while 160 covers only the fire
            // bit, 0x20.
            if (effect.type == 151 || effect.type == 152) {
                mask |= kAllAilments;
            } else if (effect.type == 160) {
                mask |= kFireAilment;
            }
        }
    }
    if ((mask & ailmentBits) != 0) {
        return true;
    }
    for (std::uint32_t slot = 0; slot < 2 && tables.masterQuartz != nullptr; ++slot) {
        const std::uint16_t item = items->getQuartz(characterId, slot);
        const MasterQuartzRecord* quartz = item != ItemManager::kNoItem ? tables.masterQuartz->find(item) : nullptr;
        if (quartz == nullptr) {
            continue;
        }
        const MasterQuartzProgress* progress = items->area().findMasterQuartzRecord(item);
        // A quartz without a progress record is treated as level 1.
        const std::uint16_t level = progress != nullptr ? progress->level : 1;
        const MasterQuartzLevel* entry = nullptr;
        for (const MasterQuartzLevel& candidate : quartz->levels) {
            if (candidate.level == level) {
                entry = &candidate;
                break;
            }
        }
        // A level missing from the table is logged and costs only this slot; the other one is
        // still examined.
        if (entry == nullptr) {
            frameworkLog(1, "マスタークオーツデータのレベル参照がおかしいと思われる id:%d lv:%d\n", static_cast<int>(item),
                         static_cast<int>(level));
            continue;
        }
        // The quartz in the first slot offers three effects, the one in the second slot only its
        // first.
        const std::uint32_t offered = slot == 0 ? 3 : 1;
        for (std::uint32_t n = 0; n < offered; ++n) {
            // The value must be above 99: a resistance of 100 protects, one of 99 does not.
            if (entry->effects[n].type == kQuartzResistance && firstPresentValue(entry->effects[n]) > 99.0f) {
                mask |= kAllAilments;
            }
        }
    }
    return (mask & ailmentBits) != 0;
}

// Runs two independent one-second timers, the first for trap losses and the second for
// regeneration. The early returns come before either is lowered, so an open menu, the blocking
// flag or a missing controlled character freezes both and no time is made up later.
void FieldMap::updateFieldStatus(float dt) {
    if (app == nullptr || isMenuOpen(-1) || (app->getStateFlags() & kStatusTickBlocked) != 0) {
        return;
    }
    CharWork* controlled = getControlledChara();
    if (controlled == nullptr) {
        return;
    }
    KX3App& application = *app;
    const CharacterList& party = application.getPartyList();
    FieldHudRoot* hud = getHudRoot();
    KX3EffectMgr& effects = application.getEffectMgr();
    // On the controlled character's centre, following it.
    auto playOnPlayer = [&](std::uint16_t member, std::uint32_t effectId) {
        // Members other than the controlled character get their losses without an effect, and so
        // does the controlled one if the effect is not loaded.
        if (controlled->getEffectiveChrId() != member || effects.findEffectById(effectId) == nullptr) {
            return;
        }
        const Zizuz::PScene::PNode* centre = controlled->getCenterNode();
        const Zizuz::PWorldMatrix* world = centre != nullptr ? centre->getLocalToWorldMatrix() : nullptr;
        const Zizuz::Math::Matrix4 now =
            world != nullptr ? world->getMatrix().toMatrix4() : Zizuz::Math::Matrix4::identity();
        // The start matrix is the centre node's current one, and the binding below then ties the
        // effect to that node's matrix. Without a centre node both are left out, but the effect
        // still plays.
        EffectPlayWork* work = effects.playEffectById(effectId, controlled, nullptr, nullptr, nullptr, nullptr,
                                                      controlled, world != nullptr ? &now : nullptr,
                                                      kOnCharacterFlags, 0.0f);
        if (work != nullptr && world != nullptr) {
            work->bindWorldMatrix(world);
        }
    };

    m_statusTickTimers[0] -= dt;
    if (m_statusTickTimers[0] < 0.0f) {
        // The timer restarts at the full period and drops the overshoot, so a frame of three
        // seconds brings one tick, not three.
        m_statusTickTimers[0] = kTickPeriod;
        const TrapLoss losses[] = {{816, kTrapEpLoss, 25, 1110, 1}, {817, kTrapCpLoss, 25, 1113, 2}};
        for (std::uint32_t n = 0; n < party.m_count; ++n) {
            const std::uint16_t id = party.at(n);
            KX3App::CharacterStatus* status = application.getCharacterStatus(id);
            // Traps touch only living members at the front. The regeneration further down does not
            // ask for the front.
            if (status == nullptr || status->hp == 0 || !application.isFrontMember(id)) {
                continue;
            }
            for (const TrapLoss& loss : losses) {
                // The flags are checked separately, so several traps can take from the same member
                // in one tick.
                if (!application.checkFlag(loss.flag)) {
                    continue;
                }
                const std::int32_t values[3] = {loss.value, 0, 0};
                (void)application.calcHeal(nullptr, status, loss.kind, values, id, 0, true, false);
                playOnPlayer(id, loss.effectId);
                if (hud != nullptr) {
                    hud->flashStatusMeters(id, loss.meter, 1);
                }
            }
            if (application.checkFlag(822)) {
                // Immunity spares the member the loss and the meter flash. The fire effect is
                // still shown, since it is played outside this test.
                if (!isAilmentImmune(id, kFireAilment, 0)) {
                    const std::int32_t values[3] = {1, 0, 0};
                    (void)application.calcHeal(nullptr, status, kTrapHpLoss, values, id, 0, true, false);
                    if (hud != nullptr) {
                        hud->flashStatusMeters(id, 0, 1);
                    }
                }
                playOnPlayer(id, 1114);
            }
            // These three flags only show an effect here; no value is taken from the member.
            const std::pair<std::uint16_t, std::uint32_t> shown[] = {{818, 1112}, {821, 1116}, {820, 1115}};
            for (const auto& [flag, effectId] : shown) {
                if (application.checkFlag(flag)) {
                    playOnPlayer(id, effectId);
                }
            }
        }
    }

    m_statusTickTimers[1] -= dt;
    if (m_statusTickTimers[1] >= 0.0f) {
        return;
    }
    // Restarted before the item manager is checked, so without one the next attempt comes a full
    // period later, not on the next frame.
    m_statusTickTimers[1] = kTickPeriod;
    ItemManager* items = application.getItemManager();
    const GameDataTables& tables = application.getTables();
    if (items == nullptr) {
        return;
    }
    // Declared outside the party loop on purpose for the count: the master quartz gain of AP is
    // given once per tick, however many members carry such a quartz. The AP ability of ordinary
    // quartz further down has no such limit.
    bool apGiven = false;
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        const std::uint16_t id = party.at(n);
        KX3App::CharacterStatus* status = application.getCharacterStatus(id);
        // A member with no HP left is skipped, so regeneration cannot revive anyone.
        if (status == nullptr || status->hp == 0) {
            continue;
        }
        // Wraps the single value in the three-element array calcHeal takes, for the member of this
        // pass of the loop.
        auto heal = [&](std::int32_t kind, std::int32_t value) {
            const std::int32_t values[3] = {value, 0, 0};
            (void)application.calcHeal(nullptr, status, kind, values, id, 0, true, false);
        };
        for (std::uint32_t slot = 0; slot < 2 && tables.masterQuartz != nullptr; ++slot) {
            const std::uint16_t item = items->getQuartz(id, slot);
            const MasterQuartzRecord* quartz =
                item != ItemManager::kNoItem ? tables.masterQuartz->find(item) : nullptr;
            if (quartz == nullptr) {
                continue;
            }
            const MasterQuartzProgress* progress = items->area().findMasterQuartzRecord(item);
            const auto level = static_cast<std::uint16_t>(progress != nullptr ? progress->level : 1);
            if (const MasterQuartzEffect* effect = findMasterQuartzEffect(quartz, level, slot, kQuartzRegeneration)) {
                // The fraction is cut off, so 2.9 heals as 2. The same number serves HP, EP and
                // CP, each only while below its maximum.
                const auto v = static_cast<std::int32_t>(effect->values[0]);
                if (status->hp < status->maxHp) {
                    heal(kHealHpShare, v);
                }
                if (status->ep < status->maxEp) {
                    heal(kHealEpShare, v);
                }
                if (status->cp < status->maxCp) {
                    heal(kHealCp, v);
                }
            }
            if (const MasterQuartzEffect* effect = findMasterQuartzEffect(quartz, level, slot, kQuartzApGain);
                effect != nullptr && !apGiven) {
                // A negative value is raised to 0 first, because converting a negative float to an
                // unsigned integer is undefined.
                items->addAP(static_cast<std::uint32_t>(std::max(0.0f, effect->values[0])), false);
                apGiven = true;
            }
        }
        if (tables.item == nullptr) {
            continue;
        }
        // Each ability over the nine quartz slots, while its pool is short.
        auto eachAbility = [&](std::uint16_t ability, auto&& short_, auto&& give) {
            // The shortage is tested again before each slot, so the walk stops as soon as the pool
            // is full and later quartz give nothing. It starts at slot 0, which means that the two
            // slots read as master quartz above are looked up in the item table too.
            for (std::uint32_t slot = 0; slot < ItemManager::kQuartzSlots && short_(); ++slot) {
                const std::uint16_t item = items->getQuartz(id, slot);
                const std::int32_t value =
                    item != ItemManager::kNoItem ? abilityValue(tables.item->find(item), ability) : 0;
                // An empty slot, an unknown item and a quartz without the ability all come out as
                // 0 and give nothing.
                if (value > 0) {
                    give(value);
                }
            }
        };
        eachAbility(
            kEpRegeneration, [&] { return status->ep < status->maxEp; },
            [&](std::int32_t value) { heal(kHealEpShare, value); });
        eachAbility(
            kHpRegeneration, [&] { return status->hp < status->maxHp; },
            [&](std::int32_t value) { heal(kHealHpShare, value); });
        // AP is asked for without a member, so the quartz of each living member feed the same pool
        // until it reaches its maximum.
        eachAbility(
            kApRegeneration, [&] { return items->getAP() < items->getMaxAP(); },
            [&](std::int32_t value) { items->addAP(static_cast<std::uint32_t>(value), false); });
    }
}
