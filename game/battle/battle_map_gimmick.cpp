/*
 * Lets a whole-area action stay armed over the battle area and add extra damage to later blows,
 * for a limited number of hits. arm copies the fighter's current action and starts the area
 * effect; hitDamage spends the hits and disarms when they run out or the owner is incapacitated.
 * Disarming only asks the area effect to end, and step drops the effects and their files once they
 * have finished playing, while release does it all at once. A separate function at the end
 * replaces a condition's rate with the target's burn resistance.
 */
#include "game/battle/battle_map_gimmick.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_services.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/tables/status_table.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

namespace {

constexpr std::uint32_t kGimmickFlagP = 0x1;
constexpr std::uint32_t kGimmickFlagE = 0x2;
// The comparisons are strict, so a name needs at least four characters to be loaded.
constexpr std::size_t kGimmickShortestName = 3;
constexpr std::uint16_t kHellfireCharacter = 50;
// A blow on an enemy counts at most this much towards the share.
constexpr std::int64_t kEnemyDamageCap = 20000;

KX3EffectMgr* gimmickEffects() {
    KX3App* app = getApp();
    return app != nullptr ? &app->getEffectMgr() : nullptr;
}

// Takes the pointer by reference so the caller's copy is cleared too, even when there is no app to
// release the file through.
void releaseGimmickFile(KX3EffectData*& file) {
    if (file != nullptr) {
        if (KX3EffectMgr* effects = gimmickEffects()) {
            effects->releaseEffectFile(file, true);
        }
        file = nullptr;
    }
}

// The first matching slot wins; the result points into the action passed in and lasts only as long
// as that action's data.
const MagicEffect* gimmickSlot(const MagicData& action) {
    for (const MagicEffect& effect : action.effects) {
        if (effect.type == BattleMapGimmick::kGimmickEffect) {
            return &effect;
        }
    }
    return nullptr;
}

}  // namespace

BattleMapGimmick::~BattleMapGimmick() { m_action.clear(); }

// An owner or area effect still set here is logged and forgotten without being stopped, so release
// has to come first when the object is reused.
void BattleMapGimmick::initialize(BattleProc* owner) {
    battle = owner;
    m_action.clear();
    if (m_owner != nullptr) {
        Zizuz::logPrintf(1, "BattleMapGimmick::initialize(): m_owner is not NULL\n");
        m_owner = nullptr;
    }
    if (m_effectWork != nullptr) {
        Zizuz::logPrintf(1, "BattleMapGimmick::initialize(): m_effectWork is not NULL\n");
        m_effectWork = nullptr;
    }
}

void BattleMapGimmick::arm(BattleCharWork* c, const char* areaEffect, const char* hitEffect) {
    if (c == nullptr || c->aiWork == nullptr || c->aiWork->current == nullptr) {
        return;
    }
    const MagicData& action = c->aiWork->current->data;
    // An action with the id already held is refused, so arming it again neither refills the hits
    // nor restarts the effect.
    if (action.id == m_action.id || action.targetKind() != kWholeArea || (action.flags & kGimmickFlagE) == 0 ||
        (action.flags & kGimmickFlagP) != 0) {
        return;
    }
    const MagicEffect* slot = gimmickSlot(action);
    if (slot == nullptr) {
        return;
    }
    m_owner = c;
    // Copied whole, because hitDamage still needs its flags and values when the fighter's current
    // action has changed.
    m_action = action;
    m_hits = slot->values[1];
    KX3EffectMgr* effects = gimmickEffects();
    releaseGimmickFile(m_areaEffect);
    // The effects are only visual: with a short name or a failed load the hits still count.
    if (effects != nullptr && areaEffect != nullptr && std::strlen(areaEffect) > kGimmickShortestName &&
        effects->loadEffectFile(&m_areaEffect, areaEffect, true) && m_areaEffect != nullptr && battle != nullptr) {
        const Zizuz::Math::Vector4& c4 = battle->battleMap.centre;
        const Vector3 centre(c4.getX(), c4.getY(), c4.getZ());
        const Matrix4 turn = Matrix4::rotationY(battle->battleMap.rotation);
        const Vector3 one(1.0f, 1.0f, 1.0f);
        m_effectWork = effects->playEffect(nullptr, nullptr, &centre, &turn, &one, m_areaEffect, -1, nullptr, nullptr,
                                           nullptr, 0, -1, 0.0f);
    }
    releaseGimmickFile(m_hitEffect);
    if (effects != nullptr && hitEffect != nullptr && std::strlen(hitEffect) > kGimmickShortestName) {
        (void)effects->loadEffectFile(&m_hitEffect, hitEffect, true);
    }
}

// Returns the extra damage for a blow on x, or 0 when nothing is triggered; a refused blow costs
// no hit.
std::int32_t BattleMapGimmick::hitDamage(BattleCharWork* x, std::int32_t damage) {
    if (m_owner == nullptr || m_hits <= 0 || x == nullptr) {
        return 0;
    }
    // The owner never triggers its own gimmick, but this is where its incapacity is noticed and
    // ends it.
    if (x == m_owner) {
        if (m_owner->isIncapacitated(true)) {
            disarm();
        }
        return 0;
    }
    const MagicEffect* slot = gimmickSlot(m_action);
    if (slot == nullptr || battle == nullptr || !battle->activeParty.contains(x) || m_owner->magicWork == nullptr ||
        !isPossibleSelect(*m_owner->magicWork, x, m_action.flags, false)) {
        return 0;
    }
    KX3EffectMgr* effects = gimmickEffects();
    if (effects != nullptr && m_hitEffect != nullptr && x->chara != nullptr) {
        // Without a centre node the effect plays 0.6 above the character's position.
        const Vector3 at = x->chara->getCenterNode() != nullptr ? x->chara->getCenterPosition()
                                                                 : x->getPosition() + Vector3(0.0f, 0.6f, 0.0f);
        const Matrix4 turn = Matrix4::rotationY(x->chara->getRotation().getY());
        const Vector3 scale = conditionEffectScale(x);
        m_hitWork = effects->playEffect(nullptr, nullptr, &at, &turn, &scale, m_hitEffect, -1, nullptr, nullptr,
                                        nullptr, 0, -1, 0.0f);
    }
    --m_hits;
    // With values[0] at 50, a blow of 50000 on an enemy counts as 20000, gives 10000, and a roll
    // of 95 makes it 9500. Other targets have no cap, hence the 64-bit arithmetic and the clamp on
    // return.
    const std::int64_t base = x->isEnemy() && damage > 19999 ? kEnemyDamageCap : std::int64_t{damage};
    const auto roll = static_cast<std::int64_t>(randomIntRange(90, 110));
    const std::int64_t extra = roll * (base * slot->values[0] / 100) / 100;
    // Has to follow the calculation: disarm clears m_action, and slot points into it.
    if (m_hits <= 0) {
        disarm();
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(extra, INT32_MIN, INT32_MAX));
}

void BattleMapGimmick::releaseOwner(BattleCharWork* c) {
    if (c != nullptr && c == m_owner) {
        disarm();
    }
}

// The effect work pointer is kept after the soft stop so that step can wait for the end of
// playback; zeroing the hits is what lets step go on.
void BattleMapGimmick::disarm() {
    m_owner = nullptr;
    m_action.clear();
    m_hits = 0;
    if (m_effectWork != nullptr) {
        m_effectWork->stop(false);
    }
}

void BattleMapGimmick::release() {
    disarm();
    // Both works are stopped and dropped before the files they play from are released.
    for (EffectPlayWork** work : {&m_effectWork, &m_hitWork}) {
        if (*work != nullptr) {
            (*work)->stop(true);
            *work = nullptr;
        }
    }
    releaseGimmickFile(m_areaEffect);
    releaseGimmickFile(m_hitEffect);
}

void BattleMapGimmick::step() {
    // While hits remain nothing is cleaned up, so the hit effect's file stays loaded for the next
    // blow.
    if (m_hits > 0) {
        return;
    }
    if (m_effectWork != nullptr && !m_effectWork->isPlaying(false)) {
        m_effectWork->stop(true);
        m_effectWork = nullptr;
        releaseGimmickFile(m_areaEffect);
    }
    if (m_hitWork != nullptr && !m_hitWork->isPlaying(false)) {
        m_hitWork->stop(true);
        m_hitWork = nullptr;
        releaseGimmickFile(m_hitEffect);
    }
}

void BattleMapGimmick::setVisible(bool visible) {
    if (m_effectWork != nullptr) {
        m_effectWork->setVisible(visible);
    }
}

// Returns efficacy unchanged unless the attacker is party character 50, the condition is
// COND2_HELLFIRE from the second list and the target's name has a burn resistance row.
std::uint32_t characterConditionRate(const BattleProc* battle, std::uint32_t efficacy, const BattleCharWork* attacker,
                                     const BattleCharWork* target, std::uint32_t kind, bool secondList) {
    if (battle == nullptr || attacker == nullptr || target == nullptr || attacker->chara == nullptr ||
        attacker->chara->getId() != kHellfireCharacter || !battle->partyChars.contains(attacker) || !secondList ||
        kind != COND2_HELLFIRE) {
        return efficacy;
    }
    const KX3App* app = getApp();
    const StatusTable* status = app != nullptr ? app->getTables().status : nullptr;
    const BurnResistData* row = status != nullptr ? status->findBurnResist(target->statusRow.name.c_str()) : nullptr;
    if (row == nullptr) {
        return efficacy;
    }
    // The row's value replaces efficacy instead of scaling it: 30 turns 100 into 30, and a
    // negative value becomes 0 before the unsigned cast, which would otherwise make it huge.
    const auto rate = static_cast<std::uint32_t>(std::max(row->value, 0));
    if (rate != efficacy) {
        Zizuz::logPrintf(2, "状態異常耐性(%s)[%s]：%d -> %d\n", target->statusRow.name.c_str(),
                         conditionDebugName(kind, secondList), static_cast<int>(efficacy), static_cast<int>(rate));
    }
    return rate;
}
