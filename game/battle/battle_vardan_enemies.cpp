// What targeting in a giant-robot battle reads of the enemies: at most seven
// living enemies on the field in their side order, the one picked first, and
// the pilots kept out of target lists; the partners the game lists as
// assigned or free.
#include <utility>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"

namespace {

constexpr std::uint32_t kEnemyOrderKept = 7;

}  // namespace

std::uint32_t BattleProc::buildEnemyOrder(bool pickDefault) {
    (void)enemyOrder.reset();
    BattleCharWork* taken[kEnemyOrderKept];
    std::uint32_t count = 0;
    for (BattleCharWork* c : chars) {
        const bool ownEntry = c->getOwnerEntry() == c;
        if (!ownEntry || c->isIncapacitated(false) || c->isParked() || findCharInLists(c, false, false, false) ||
            !c->isEnemy() || (c->stateFlags & 0x10u) != 0) {
            continue;
        }
        // The eighth match ends the walk without being taken.
        if (count == kEnemyOrderKept) {
            break;
        }
        taken[count++] = c;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        for (std::uint32_t j = i + 1; j < count; ++j) {
            if (taken[j]->sideOrder < taken[i]->sideOrder) {
                std::swap(taken[i], taken[j]);
            }
        }
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        (void)enemyOrder.pushBack(taken[n]);
    }
    if (pickDefault) {
        defaultTargetIndex = enemyOrder.count() > 2 ? 1 : 0;
    }
    return enemyOrder.count();
}

BattleCharWork* BattleProc::getDefaultTarget() const {
    return defaultTargetIndex < enemyOrder.count() ? enemyOrder[defaultTargetIndex] : nullptr;
}

void BattleProc::listPartners(Zizuz::PArray<std::uint16_t>& out, bool assigned) const {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const CharacterList& partners = app->getVardanExcludedList();
    for (std::uint32_t n = 0; n < partners.m_count; ++n) {
        const std::uint16_t id = partners.at(n);
        bool isAssigned = false;
        for (const BattleCharList* side : {&activeParty, &reserveParty}) {
            for (const BattleCharWork* unit : *side) {
                isAssigned = isAssigned || (id != 0xFFFF && app->getVardanPartnerOf(unit->getModelId()) == id);
            }
        }
        if (isAssigned == assigned) {
            (void)out.pushBack(id);
        }
    }
}

bool BattleCharWork::isVardanPilot() const { return battle != nullptr && battle->isVardanPilot(this); }

bool BattleProc::isVardanPilot(const BattleCharWork* c) const {
    if (isVardan == 0 || c == nullptr) {
        return false;
    }
    for (const BattleCharWork* pilot : vardanCrew.pilots) {
        if (pilot == c) {
            return true;
        }
    }
    return false;
}
