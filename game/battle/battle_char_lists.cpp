// The controller's small list services: ordering fighters by a key,
// numbering each side across the field, the fixed effects the scripts ask
// for on the last marked fighter, the battle's item copy and grants, the
// meters' gauge previews and the cut-in item lists.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_targets.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/infinity.h"

namespace {

using Zizuz::Math::Vector3;

constexpr std::uint16_t kGrantedItem = 40;
constexpr std::uint32_t kStrikeEffect = 2021;
constexpr std::uint32_t kCpEffect = 2017;
constexpr std::uint16_t kStrikeAction = 7;
constexpr std::int32_t kCpGain = 10;
constexpr std::int32_t kCpPopup = 6;
constexpr std::uint32_t kSideCapacity = 8;
constexpr float kFarDistance = 1000.0f;
constexpr std::int32_t kFlagTurns = 254;

// The scenario flags of script effect 6, each with the condition it gives
// and the endless-dungeon run value that takes the place of its turns.
struct FlagCondition {
    std::uint16_t flag;
    std::uint32_t condition;
    std::uint32_t runValue;
};
constexpr FlagCondition kFlagConditions[] = {
    {818, 0x8, 101}, {819, 0x1, 102}, {822, 0x20, 103}, {823, 0x200, 104}, {820, 0x2, 105}, {821, 0x4, 106},
};

// A whole-number percentage, rounded toward zero: 1 of 3 gives 33. The multiplication comes first,
// in 64 bits, because dividing first would turn any partial gauge into 0. A maximum of 0 gives 0
// instead of a division by zero.
std::int32_t share(std::int64_t value, std::int64_t maximum) {
    return maximum != 0 ? static_cast<std::int32_t>(value * 100 / maximum) : 0;
}

// Height is left out: from (0, 5, 0) to (3, 0, 4) the distance is 5.
float horizontal(const Vector3& a, const Vector3& b) {
    const float dx = a.getX() - b.getX();
    const float dz = a.getZ() - b.getZ();
    return std::sqrt(dx * dx + dz * dz);
}

// The fighter itself must not be null; one without a character, or with an inactive one, counts as
// not shown.
bool isShown(const BattleCharWork* c) { return c->chara != nullptr && !c->chara->hasFlags(CharWork::kFlagInactive); }

// The last entry fills the gap, so the order is not kept: taking A from A, B, C leaves C, B. Only
// the first match goes, and an item not listed changes nothing.
void removeItem(Zizuz::PArray<UIItem*>& list, const UIItem* item) {
    const std::uint32_t n = list.count();
    for (std::uint32_t k = 0; k < n; ++k) {
        if (list[k] == item) {
            list[k] = list[n - 1];
            if (n == 1) {
                (void)list.reset();
            } else {
                list.adopt(list.begin(), n - 1);
            }
            return;
        }
    }
}

void playAt(std::uint32_t effect, const Vector3& at) {
    const Vector3 scale(0.5f, 0.5f, 0.5f);
    if (KX3EffectMgr* effects = getEffectMgr()) {
        (void)effects->playEffectById(effect, nullptr, &at, nullptr, &scale, nullptr, nullptr, nullptr, 0, 0.0f);
    }
}

}  // namespace

// Sorts in place, smallest key first. Key 0 puts the nearest to the reference first and key 5 the
// farthest; 1, 2 and 3 go by the percentage of HP, EP and CP, lowest first; 4 goes by the delay of
// the AT icon. A key above 5 leaves the list as it is.
void BattleProc::sortChars(BattleCharList& list, const CharSortSpec& spec) const {
    if (list.count() < 2 || spec.key > 5) {
        return;
    }
    auto key = [this, &spec](const BattleCharWork* c) -> float {
        switch (spec.key) {
        case 0:
        case 5: {
            // Key 5 negates the distance so that the same ascending sort puts the farthest first.
            // Without a reference all keys are 0 and the order stays.
            const float d = spec.reference != nullptr ? spec.reference->distanceTo(c) : 0.0f;
            return spec.key == 0 ? d : -d;
        }
        case 1: {
            KX3App::CharacterStatus effective;
            // HP is compared by the effective battle status, while EP and CP below come from the
            // plain status.
            c->getBattleStatus(effective);
            return static_cast<float>(share(effective.hp, effective.maxHp));
        }
        case 2:
            return static_cast<float>(share(c->getStatus().ep, c->getStatus().maxEp));
        case 3:
            return static_cast<float>(share(c->getStatus().cp, c->getStatus().maxCp));
        default: {
            // A fighter without an icon, or a battle without an AT manager, takes -1 in place of a
            // delay.
            const UIBtlAtIcon* icon = atManager != nullptr ? atManager->findIcon(c, false) : nullptr;
            return static_cast<float>(icon != nullptr ? icon->delay : -1);
        }
        }
    };
    for (std::uint32_t i = 0; i + 1 < list.count(); ++i) {
        for (std::uint32_t j = i + 1; j < list.count(); ++j) {
            // The strict comparison never swaps equal keys with each other, yet equal fighters can
            // still change order: keys 2a, 2b, 1 become 1, 2b, 2a, since the first swap carries 2a
            // to the end. Keys are computed afresh at each comparison, so they must not change
            // during the sort.
            if (key(list[j]) < key(list[i])) {
                list.swap(i, j);
            }
        }
    }
}

// Gives the fighters of each side a number from 0 upward, counted across the line between the two
// sides. It finds both centres first, because the direction of counting for one side depends on
// where the other stands.
void BattleProc::assignSideOrder() {
    BattleCharList sides[2];
    collectSide(sides[0], false, true);
    collectSide(sides[1], true, true);
    // With nobody on the first side there is nothing to measure against, and both sides keep the
    // numbers they had.
    if (sides[0].empty()) {
        return;
    }
    Vector3 centres[2] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)};
    std::uint32_t counts[2] = {};
    // The centre is averaged over fighters that are shown and in normal form, tested here
    // separately from the lists collected above. A fighter can thus be numbered without pulling
    // the centre.
    for (BattleCharWork* c : activeParty) {
        if (!findCharInLists(c, false, false, false) && isShown(c) &&
            (c->stateFlags & (BattleCharWork::kEnemySide | BattleCharWork::kAlternateForm)) == 0 &&
            (c->workFlags & BattleCharWork::kVardanPartner) == 0) {
            centres[0] = centres[0] + c->getPosition();
            ++counts[0];
        }
    }
    for (BattleCharWork* c : chars) {
        if (c->isEnemy() && !findCharInLists(c, false, false, false) && isShown(c) &&
            (c->stateFlags & BattleCharWork::kAlternateForm) == 0) {
            centres[1] = centres[1] + c->getPosition();
            ++counts[1];
        }
    }
    for (std::uint32_t side = 0; side < 2; ++side) {
        // A side without any counted fighter keeps its centre at the origin; the test also avoids
        // dividing by zero.
        if (counts[side] != 0) {
            centres[side] = centres[side] * (1.0f / static_cast<float>(counts[side]));
        }
    }
    for (std::uint32_t side = 0; side < 2; ++side) {
        BattleCharList& list = sides[side];
        if (list.empty()) {
            continue;
        }
        // Own centre less the other's, flat, turned a quarter the other way
        // about the vertical: the far point lies off to one flank.
        const Vector3& own = centres[side];
        const Vector3& other = centres[1 - side];
        const float dx = own.getX() - other.getX();
        const float dz = own.getZ() - other.getZ();
        // With the own centre at z 10 and the other's at z 0, dx is 0 and dz 10, so this points to
        // (-1, 0, 0) and the far point is at x -1000. A fighter at x -2 is then 998 away and comes
        // before one at x 3, 1003 away. The other side gets the opposite direction and counts from
        // the opposite flank.
        Vector3 across(-dz, 0.0f, dx);
        const float length = std::sqrt(dx * dx + dz * dz);
        // When both centres coincide there is no direction. The far point then becomes the own
        // centre, and the numbers go by distance from it.
        across = length > 0.0f ? across * (1.0f / length) : Vector3(0.0f, 0.0f, 0.0f);
        const Vector3 far = own + across * kFarDistance;
        // The two arrays below hold 8 entries, so a ninth fighter is not numbered and keeps its
        // old sideOrder.
        const std::uint32_t n = list.count() < kSideCapacity ? list.count() : kSideCapacity;
        float distance[kSideCapacity];
        BattleCharWork* fighters[kSideCapacity];
        for (std::uint32_t k = 0; k < n; ++k) {
            fighters[k] = list[k];
            distance[k] = horizontal(list[k]->getPosition(), far);
        }
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            for (std::uint32_t j = i + 1; j < n; ++j) {
                if (distance[j] < distance[i]) {
                    // Distances and fighters are swapped together so that each place in one array
                    // keeps belonging to the same place in the other.
                    std::swap(distance[i], distance[j]);
                    std::swap(fighters[i], fighters[j]);
                }
            }
        }
        for (std::uint32_t k = 0; k < n; ++k) {
            fighters[k]->sideOrder = static_cast<std::uint8_t>(k);
        }
    }
}

// Acts on the newest marked character and then takes it off the list, so repeated calls work
// backwards through the marks. Returns the number of marks before the removal, or 0 when there was
// none. Kinds 4 and 5 only set the switch and leave the marks alone.
std::uint32_t BattleProc::applyToLastMarked(std::int32_t kind, bool flag) {
    if (kind == 4 || kind == 5) {
        markedSwitch = kind == 4 ? 1 : 0;
        return 0;
    }
    const std::uint32_t count = markedChars.count();
    if (count == 0) {
        return 0;
    }
    BattleCharWork* target = markedChars[count - 1];
    Vector3 at = target->getPosition();
    switch (kind) {
    case 0:
    case 1: {
        if (target->chara != nullptr && target->chara->getCenterNode() != nullptr) {
            // Effects play at the body's centre when the model has such a node, otherwise at the
            // fighter's own position.
            at = target->chara->getCenterPosition();
        }
        playAt(kStrikeEffect, at);
        const CharWork* player = fieldMap != nullptr ? fieldMap->getPlayerChara() : nullptr;
        // The blow comes from the fighter behind the player's field character, which may be
        // missing; the effect above has played by then either way.
        BattleCharWork* striker = player != nullptr ? player->m_battleWork : nullptr;
        if (striker != nullptr && striker->aiWork != nullptr && striker->magicWork != nullptr) {
            if (const BattleActionRow* row = striker->aiWork->findAction(kStrikeAction)) {
                striker->aiWork->setAction(row);
                striker->magicWork->setTableData(row->data, true);
            }
            // A reaction pass first, then the whole blow.
            striker->magicWork->damage(target, 0, 0.0f, 0.0f, true, false);
            striker->magicWork->damage(target, 100, 0.0f, 0.0f, true, false);
            // The action was put on the striker for this blow alone, so it is reset once both
            // damage passes are done.
            striker->magicWork->resetAction();
        }
        break;
    }
    case 2:
        // A negative subtraction: the target gains 10 CP. The gain does not depend on the flag,
        // which decides only about the effect and the popup.
        target->subCP(-kCpGain);
        if (flag) {
            playAt(kCpEffect, at);
            showPopup(target, kCpPopup, -kCpGain, 0);
        }
        break;
    case 3:
        target->masterQuartz[0].applyBattleStart();
        target->masterQuartz[1].applyBattleStart();
        break;
    case 6: {
        KX3App* app = getApp();
        if (app == nullptr || target->magicWork == nullptr) {
            break;
        }
        const bool dungeon = app->isInfinityActive();
        const Infinity* infinity = app->getInfinity();
        // The flags are checked independently, so one mark can bring several conditions at once.
        for (const FlagCondition& pair : kFlagConditions) {
            if (!app->checkFlag(pair.flag)) {
                continue;
            }
            // Flag 819, for example, gives condition 0x1 for 254 turns, or in the endless dungeon
            // for as many turns as run value 102 holds.
            const std::int32_t turns =
                dungeon && infinity != nullptr ? infinity->getRunValue(pair.runValue) : kFlagTurns;
            (void)target->magicWork->addCondition(pair.condition, false, turns, 0, 100);
        }
        break;
    }
    default:
        break;
    }
    // Reached by unknown kinds too, and by kind 6 when the target has no magic work: the mark is
    // used up even if nothing was applied.
    markedChars.removeLast();
    return count;
}

void BattleProc::unsealAction(std::uint16_t charId, std::uint16_t actionId) {
    if (BattleCharWork* c = findBattleChar(charId)) {
        c->unsealCraft(actionId);
    }
}

void BattleProc::useBattleItem(std::uint16_t item, std::uint32_t count, bool sort) {
    KX3App* app = getApp();
    if (ItemManager* items = app != nullptr ? app->getItemManager() : nullptr) {
        items->subItem(item, count, resultItems, sort);
    }
}

void BattleProc::addPendingItem(std::uint16_t item) {
    // Any other item is ignored without a message.
    if (item != kGrantedItem) {
        return;
    }
    // The item is held at most once, so a second request changes nothing.
    for (std::uint32_t held : pendingItems()) {
        if (held == item) {
            return;
        }
    }
    (void)pendingItems().pushBack(item);
}

void BattleProc::showMeterPreview(BattleCharWork* character, std::uint8_t kind, std::int32_t a, std::int32_t b) {
    // Parked fighters get no preview, and the request is dropped while the meters do not exist.
    if (character == nullptr || character->isParked() || miniMeters == nullptr) {
        return;
    }
    miniMeters->showPreview(character, kind, a, b);
}

// Goes through removeItem, so the last cut-in entry may move into the freed place.
void BattleProc::removeCutInChar(UIItem* item) { removeItem(cutInChars, item); }

void BattleProc::removeCutInChar2(UIItem* item) { removeItem(cutInChars2, item); }
