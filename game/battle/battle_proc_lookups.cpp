// The controller's lookups: fighters by character id, by list and by owner,
// the ids of the party lists, the participant test, the mission notices'
// hold and group, and putting the escape rate, the brave points and the
// party lists back.
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/link/battle_link_point.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

// Answers questions about the battle's fighters by scanning the controller's lists in order and
// returning the first match, or null when there is none. Two ids are in play: the general search
// compares model ids, while the party searches compare character ids, except in a Vardan battle.
// The owner lookup, the game-id lookup and the Vardan branch all go through the general search, so
// they share its fallback to the field map. The restore methods at the end write saved or starting
// values back.
constexpr std::uint16_t kNone = 0xFFFF;

// Empties the caller's array before filling it, so old ids never survive. List order and
// duplicates are kept, and the same array is returned so a getter can pass it straight on.
Zizuz::PArray<std::uint16_t>& idsOf(const BattleCharList& list, Zizuz::PArray<std::uint16_t>& out) {
    (void)out.reset();
    for (const BattleCharWork* character : list) {
        (void)out.pushBack(character->getCharId());
    }
    return out;
}

}  // namespace

BattleCharWork* BattleProc::findBattleChar(std::uint16_t id) const {
    if (id == kNone) {
        return nullptr;
    }
    for (BattleCharWork* character : chars) {
        if (character->getModelId() == id) {
            return character;
        }
    }
    // A character outside the battle list can still be found on the map; the result is null if its
    // model has no battle work attached.
    CharWork* model = fieldMap != nullptr ? fieldMap->findChara(id, FieldMap::kFindOnMap) : nullptr;
    return model != nullptr ? model->m_battleWork : nullptr;
}

BattleCharWork* BattleProc::findActiveMember(std::uint16_t id) const {
    if (id == kNone) {
        return nullptr;
    }
    for (BattleCharWork* character : activeParty) {
        if (character->getCharId() == id) {
            return character;
        }
    }
    return nullptr;
}

BattleCharWork* BattleProc::findPartyChar(std::uint16_t id) const {
    if (id == kNone) {
        return nullptr;
    }
    const KX3App* app = getApp();
    for (BattleCharWork* character : partyChars) {
        if (!isVardanBattle()) {
            if (character->getCharId() == id) {
                return character;
            }
            continue;
        }
        if ((character->stateFlags & BattleCharWork::kVardanUnit) == 0 || app == nullptr ||
            character->chara == nullptr) {
            continue;
        }
        // A Vardan unit is matched indirectly. For id 12, the unit's game id must lead to a
        // fighter whose model id is 12, and the party entry is returned, not that fighter.
        const std::uint16_t game = app->getGameCharId(character->getModelId(), character->chara->getModelName());
        const BattleCharWork* shown = findBattleChar(game);
        if (shown != nullptr && shown->getModelId() == id) {
            return character;
        }
    }
    return nullptr;
}

BattleCharWork* BattleProc::getOwnerChar(BattleCharWork* character) const {
    // An owner id of -1 means the character stands for itself. Without this test the cast below
    // would turn -1 into 0xFFFF, and the search would return null.
    if (character == nullptr || character->ownerId == -1) {
        return character;
    }
    return findBattleChar(static_cast<std::uint16_t>(character->ownerId));
}

BattleCharWork* BattleProc::findBattleCharOf(const BattleCharWork* character) const {
    const KX3App* app = getApp();
    if (character == nullptr || character->chara == nullptr || app == nullptr) {
        return nullptr;
    }
    return findBattleChar(app->getGameCharId(character->getModelId(), character->chara->getModelName()));
}

Zizuz::PArray<std::uint16_t>& BattleProc::getActivePartyIds(Zizuz::PArray<std::uint16_t>& out) const {
    return idsOf(activeParty, out);
}

void BattleProc::listPartyCharIds(Zizuz::PArray<std::uint16_t>& out) const { (void)idsOf(partyChars, out); }

bool BattleProc::holdsMissionNotices() const {
    // Phase 4 holds them unconditionally; phase 5 does so only once a result manager exists and
    // its state has passed 1.
    return phase == 4 || (phase == 5 && resultManager != nullptr && resultManager->state > 1);
}

void BattleProc::setMissionGroupVictory(std::int16_t group) {
    if (resultManager != nullptr) {
        resultManager->setGroupVictory(group);
    }
}

Zizuz::PArray<std::uint16_t>& BattleProc::getReserveIds(Zizuz::PArray<std::uint16_t>& out) const {
    return idsOf(reserveParty, out);
}

// The three switches enable only their own tests; the four lists and the final work flag count
// whatever the caller passes.
bool BattleProc::findCharInLists(const BattleCharWork* character, bool testParked, bool testReserve,
                                 bool testSide) const {
    const bool inReserve = reserveParty.contains(character);
    if (testReserve && inReserve) {
        return true;
    }
    if (leftChars.contains(character) || excludedListC.contains(character) || replacedChars.contains(character) ||
        excludedListE.contains(character)) {
        return true;
    }
    // A parked reserve member does not count here, so with testReserve off, being parked is not
    // enough to report it.
    if (testParked && character->isParked() && !inReserve) {
        return true;
    }
    if (testSide && (character->stateFlags & BattleCharWork::kOffField) != 0) {
        return true;
    }
    return (character->workFlags & 0x2000000u) != 0;
}

void BattleProc::restoreBravePoints() {
    if (linkPoint != nullptr) {
        linkPoint->setBravePoints(0, startBravePoints);
        linkPoint->setBravePoints(1, 0);
    }
}

void BattleProc::restorePartyLists() {
    (void)activeParty.copyFrom(savedActiveParty);
    (void)reserveParty.copyFrom(savedReserveParty);
    // Members a support swap faded out and set aside come back as they were.
    for (const BattleCharList* list : {&activeParty, &reserveParty}) {
        // Runs after both copies, so it resets the restored members rather than those the lists
        // held before.
        for (BattleCharWork* member : *list) {
            member->tint.set(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
            if (member->chara != nullptr) {
                member->chara->clearFlags(BattleProc::kSupportSwapModelFlags);
            }
        }
    }
    // The game data's leader is the first of its party list.
    if (fieldMap != nullptr && getApp() != nullptr) {
        fieldMap->setPlayerChr(getApp()->getPartyList().at(0));
    }
    // The status manager of the HUD takes both lists when it comes.
}
