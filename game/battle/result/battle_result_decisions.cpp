// The victory's decisions: which kind of victory is staged, who strikes the
// winner's pose and who stands beside it, whether a scripted group victory
// applies; and the commits of a counted experience row and of newly learned
// crafts into the battle character.
#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/result/battle_result_level_up.h"
#include "game/battle/result/battle_result_level_up_element.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_num.h"

namespace {

constexpr std::uint32_t kPoseProxy = BattleCharWork::kVardanPartner;
// Action ids whose use by the winner makes the victory a link victory, unless a group victory
// comes first.
constexpr std::uint16_t kLinkFinishes[] = {500, 501, 502, 505, 506, 510, 517, 530, 537, 560, 561, 562};

// 503 and 504 count by the id alone, even without a table row. Otherwise the id stored in the row
// decides: 600 to 603 and 605 to 608, with 604 left out.
bool isBurstFinish(std::uint16_t id, const MagicRow* row) {
    if (id == 503 || id == 504) {
        return true;
    }
    if (row == nullptr) {
        return false;
    }
    const std::uint16_t rowId = row->action.id;
    return (rowId >= 600 && rowId <= 603) || (rowId >= 605 && rowId <= 608);
}

// A giant-robot battle's winner: the owner of a proxy, then that one's pilot.
BattleCharWork* robotWinner(const BattleProc& battle, BattleCharWork* c) {
    if ((c->stateFlags & kPoseProxy) != 0) {
        c = c->getOwnerEntry();
    }
    for (const BattleProc::VardanRow& row : battle.vardanRows) {
        if (row.unit == c->getCharId()) {
            // A pilot who is not in the battle does not end the search; if no row yields one, the
            // unit itself is returned.
            if (BattleCharWork* pilot = battle.findBattleChar(row.pilot)) {
                return pilot;
            }
        }
    }
    return c;
}

}  // namespace

// ---- The victory kind and the winner ----

std::int32_t BattleResultManager::victoryKind() const {
    // The tests run from the strongest claim to the weakest: no victory, black, preset winner,
    // group, link, burst, and ordinary for the rest. Changing their order changes which victory is
    // staged when several apply.
    const BattleProc* battle = getBattleProc();
    if (battle == nullptr || battle->phase == 0 || resultCode < 2) {
        return kVictoryNone;
    }
    // Tested before getWinner, so a black victory does not cause a winner to be drawn here.
    if ((battle->battleFlags & kBlackVictory) != 0) {
        return kVictoryBlack;
    }
    // This call can draw and store a winner. The action id has to be read after it, because a
    // drawn winner has its current action cleared.
    const BattleCharWork* w = getWinner();
    // A preset winner gets the ordinary victory even if a group is ready or its last action was a
    // link or burst finish.
    if (w == nullptr || presetWinnerId != -1) {
        return kVictoryOrdinary;
    }
    const std::uint16_t id = w->getCurrentAiActionId();
    const KX3App* app = getApp();
    const MagicRow* row =
        app != nullptr && app->getTables().magic != nullptr ? app->getTables().magic->find(id, 0, 0xFFFF) : nullptr;
    if (isGroupVictoryReady()) {
        return kVictoryGroup;
    }
    if (std::find(std::begin(kLinkFinishes), std::end(kLinkFinishes), id) != std::end(kLinkFinishes)) {
        return kVictoryLink;
    }
    return isBurstFinish(id, row) ? kVictoryBurst : kVictoryOrdinary;
}

// A preset winner comes first, then the remembered one, then a random draw. The draw is stored in
// spite of const, so later calls agree on the same fighter as long as that one stays on its feet.
BattleCharWork* BattleResultManager::getWinner() const {
    BattleProc* battle = getBattleProc();
    if (presetWinnerId != -1 && battle != nullptr) {
        // A preset id that is not in the battle falls through to the remembered or drawn winner.
        if (BattleCharWork* preset = battle->findBattleChar(static_cast<std::uint16_t>(presetWinnerId))) {
            return preset;
        }
    }
    // A remembered winner who has since fallen is forgotten and replaced by a draw.
    if (winner != nullptr && winner->isIncapacitated(false)) {
        winner = nullptr;
    }
    if (winner != nullptr || battle == nullptr) {
        return winner;
    }
    std::vector<BattleCharWork*> candidates;
    for (BattleCharWork* c : battle->activeParty) {
        if ((c->stateFlags & kPoseProxy) == 0) {
            candidates.push_back(c);
        }
    }
    // If the active party consists of proxies alone, its first entry is the only candidate.
    if (candidates.empty() && !battle->activeParty.empty()) {
        candidates.push_back(battle->activeParty[0]);
    }
    // Each candidate drawn once, by the replay-stable draw.
    while (!candidates.empty()) {
        // Removing each pick makes the loop end after as many draws as there are candidates, with
        // null if all of them are incapacitated.
        const std::size_t pick = randomUint() % candidates.size();
        BattleCharWork* drawn = candidates[pick];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        if (drawn->isIncapacitated(false)) {
            continue;
        }
        if (battle->isVardanBattle()) {
            drawn = robotWinner(*battle, drawn);
        }
        // A drawn winner did not finish the battle: its pose is the plain one.
        if (drawn->aiWork != nullptr) {
            drawn->aiWork->current = nullptr;
        }
        winner = drawn;
        return winner;
    }
    return nullptr;
}

// Null clears the winner. An enemy or one of the excluded actions leaves the earlier winner in
// place.
void BattleResultManager::setWinner(BattleCharWork* c) {
    if (c == nullptr) {
        winner = nullptr;
        return;
    }
    if (c->isEnemy()) {
        return;
    }
    if (c->magicWork != nullptr) {
        // Category 33 is always excluded. Actions 503 and 504 in categories 11 and 12 are excluded
        // unless the fighter's task is 22.
        const MagicData& action = c->magicWork->action;
        if (((action.category == 11 || action.category == 12) && (action.id == 503 || action.id == 504) &&
             c->taskId != 22) ||
            action.category == 33) {
            return;
        }
    }
    const BattleProc* battle = getBattleProc();
    if (battle != nullptr && battle->isVardanBattle()) {
        c = robotWinner(*battle, c);
    }
    winner = c;
}

bool BattleResultManager::isGroupVictoryReady() const {
    // The empty group has to be refused here, because all_of is true for an empty range and would
    // stage a victory with nobody in it.
    if (groupId == -1 || groupMembers.count() == 0) {
        return false;
    }
    const BattleProc* battle = getBattleProc();
    if (battle == nullptr) {
        return false;
    }
    // Reserve members count as present, and their condition is not tested, so a fallen member does
    // not prevent the group victory.
    const auto present = [battle](std::uint16_t id) {
        for (const BattleCharList* list : {&battle->activeParty, &battle->reserveParty}) {
            for (const BattleCharWork* c : *list) {
                if (c->getCharId() == id) {
                    return true;
                }
            }
        }
        return false;
    };
    return std::all_of(groupMembers.begin(), groupMembers.end(), present);
}

// Answers who stands at a place of the pose, counted from 0; null means the place stays empty.
// Group and black victories get null for every index.
BattleCharWork* BattleResultManager::getVictoryPoseChar(std::uint32_t index) const {
    BattleCharWork* w = getWinner();
    BattleProc* battle = getBattleProc();
    if (w == nullptr || battle == nullptr) {
        return nullptr;
    }
    // A robot battle skips the victory kind and takes the first three of the active party in
    // order.
    if (battle->isVardanBattle()) {
        const BattleCharList& party = battle->activeParty;
        return index < 3 && index < party.count() ? party[index] : nullptr;
    }
    switch (victoryKind()) {
    case kVictoryLink: {
        if (index > 1) {
            return nullptr;
        }
        BattleCharWork* partner = battle->linkMgr != nullptr ? battle->linkMgr->getLinkPartner(w, false) : nullptr;
        BattleCharWork* pair[2] = {w, partner};
        // The pair stands in order of character id, whoever struck the blow: winner 5 with partner
        // 2 puts 2 at index 0 and 5 at index 1. Without a partner index 1 is null.
        if (partner != nullptr && partner->getCharId() < w->getCharId()) {
            std::swap(pair[0], pair[1]);
        }
        BattleCharWork* c = pair[index];
        // An entry whose field character has another id is replaced by the entry found under its
        // own character id, if there is one.
        if (c != nullptr && c->chara != nullptr && c->getCharId() != c->chara->getId()) {
            if (BattleCharWork* own = battle->findBattleChar(c->getCharId())) {
                return own;
            }
        }
        return c;
    }
    case kVictoryBurst: {
        if (index >= 4 || w->chara == nullptr) {
            return nullptr;
        }
        // The winner takes the first place and up to three others follow in party order. 0xFFFF
        // marks a place nobody fills.
        std::uint16_t ids[4] = {w->chara->getId(), 0xFFFF, 0xFFFF, 0xFFFF};
        std::uint32_t n = 1;
        for (const BattleCharWork* c : battle->partyChars) {
            if (n < 4 && c != w && c->chara != nullptr) {
                ids[n++] = c->chara->getId();
            }
        }
        return ids[index] != 0xFFFF ? battle->findBattleChar(ids[index]) : nullptr;
    }
    case kVictoryOrdinary:
        return index == 0 && w->chara != nullptr ? w : nullptr;
    default:
        return nullptr;
    }
}

// ---- Commits ----

bool BattleResultManager::learnCrafts(BattleCharWork* c, bool dryRun) {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (c == nullptr || c->chara == nullptr || items == nullptr) {
        return false;
    }
    const std::uint16_t id = c->getCharId();
    // The id indexes the craft lists below, so larger ids are turned away first.
    if (id >= 64) {
        return false;
    }
    MagicIdList& gameList = items->area().crafts[id];
    // addCraft extends the game's list in place. A copy is kept here so that the list can be put
    // back at the end, after a real run as well as a dry one.
    MagicIdList kept;
    for (const std::uint16_t craft : gameList) {
        (void)kept.pushBack(craft);
    }
    MagicIdList added;
    // The level is read from the fighter's status, so a new level must already be stored there for
    // its crafts to be found.
    items->addCraft(id, c->getStatus().level, &added);
    if (!dryRun) {
        (void)c->craftIds.reset();
        // The fighter receives the extended list, which is why this happens before the game's list
        // is restored. Empty ids are skipped, and a full list ends the copying.
        for (const std::uint16_t craft : gameList) {
            if (craft != 0xFFFF && c->craftIds.pushBack(craft) != Zizuz::ZE_RESULT_NO_ERROR) {
                break;
            }
        }
    }
    (void)gameList.reset();
    for (const std::uint16_t craft : kept) {
        (void)gameList.pushBack(craft);
    }
    const bool learned = added.count() != 0;
    // A dry run only answers whether something would be learned. A real run replaces
    // learnedCrafts, which ends up empty when nothing is new.
    if (!dryRun) {
        (void)learnedCrafts.reset();
        for (const std::uint16_t craft : added) {
            (void)learnedCrafts.pushBack(craft);
        }
        if (learned) {
            c->resultFlags |= kLearnedCrafts;
        }
    }
    return learned;
}

// Writes the row's level and experience into the fighter and returns true only if the level rose.
// Without a rise just the experience changes.
bool UIBtlResult_Exp::commitStatus() {
    KX3App* app = getApp();
    if (character == nullptr || app == nullptr) {
        return false;
    }
    const std::uint16_t id = character->getCharId();
    KX3App::CharacterStatus record = character->getStatus();
    bool levelled = false;
    ItemManager* items = app->getItemManager();
    if (record.level < level && id < 64 && items != nullptr) {
        // The status of the new level as the row's quartz levels and the
        // fighter's equipment make it.
        std::uint32_t quartzLevels[2] = {};
        std::uint16_t savedEquip[10] = {};
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            const UIBtlResult_MasterQuartzExp* q = quartz[slot];
            if (q != nullptr && q->itemId != UIBtlResult_MasterQuartzExp::kNoItem) {
                // The item manager is set for a moment to the row's quartz levels and the
                // fighter's battle equipment, since the status is worked out while they are in
                // place. The old values are kept and must be restored on every path.
                quartzLevels[slot] = items->getMasterQuartzLevel(q->itemId);
                items->setMasterQuartzLevel(q->itemId, q->level, false);
            }
        }
        for (std::uint32_t slot = 0; slot < 10; ++slot) {
            savedEquip[slot] = items->getEquip(id, slot);
            (void)items->setEquip(id, character->equipment[slot], slot, true);
        }
        KX3App::CharacterStatus grown = record;
        app->getEffectiveStatus(id, level, &grown);
        // A new level fills HP completely, but EP and CP keep their present amount, limited by the
        // new maximum: 120 EP of 200 stays 120 when the maximum rises to 210.
        grown.hp = grown.maxHp;
        grown.ep = std::min(record.ep, grown.maxEp);
        grown.cp = std::min(record.cp, grown.maxCp);
        grown.level = level;
        // Levels and equipment are put back, so the calculation leaves no trace in the item
        // manager.
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            const UIBtlResult_MasterQuartzExp* q = quartz[slot];
            if (q != nullptr && q->itemId != UIBtlResult_MasterQuartzExp::kNoItem) {
                items->setMasterQuartzLevel(q->itemId, quartzLevels[slot], false);
            }
        }
        for (std::uint32_t slot = 0; slot < 10; ++slot) {
            (void)items->setEquip(id, savedEquip[slot], slot, true);
        }
        record = grown;
        levelled = true;
    }
    // The experience stored is what the counter has reached, not base plus gain, so a commit
    // during the count stores only the part counted so far.
    record.exp = shownExp.current;
    character->setStatus(&record, true);
    return levelled;
}

void BattleResultLevelUp::showStatus(const KX3App::CharacterStatus& now, const KX3App::CharacterStatus& before) {
    // Both arrays follow the order of the display lines, and the index alone joins a value to its
    // line. A change of order has to be made in both.
    const std::uint32_t oldValues[kLines] = {
        static_cast<std::uint32_t>(before.maxHp), static_cast<std::uint32_t>(before.str),
        static_cast<std::uint32_t>(before.def),   static_cast<std::uint32_t>(before.ats),
        static_cast<std::uint32_t>(before.adf),   static_cast<std::uint32_t>(before.spd),
        static_cast<std::uint32_t>(before.dex),   static_cast<std::uint32_t>(before.agl),
        static_cast<std::uint32_t>(before.mov)};
    const std::uint32_t newValues[kLines] = {
        static_cast<std::uint32_t>(now.maxHp), static_cast<std::uint32_t>(now.str),
        static_cast<std::uint32_t>(now.def),   static_cast<std::uint32_t>(now.ats),
        static_cast<std::uint32_t>(now.adf),   static_cast<std::uint32_t>(now.spd),
        static_cast<std::uint32_t>(now.dex),   static_cast<std::uint32_t>(now.agl),
        static_cast<std::uint32_t>(now.mov)};
    for (std::uint32_t n = 0; n < kLines; ++n) {
        if (lines[n] != nullptr) {
            lines[n]->show();
            // An unchanged value passes 0 as its new value: 50 to 55 gives (50, 55), while 50 to
            // 50 gives (50, 0).
            lines[n]->setValues(oldValues[n], newValues[n] != oldValues[n] ? newValues[n] : 0);
        }
    }
    if (level != nullptr) {
        level->setNumber(now.level);
    }
}
