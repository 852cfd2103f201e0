/*
 * Builds and tears down the battle controller, releases its fighters and passes requests made by
 * character id on to them. Fighters are deleted through chars, while the other lists hold further
 * pointers to them, so pointers are removed or cleared along with the fighter. The id calls look
 * the fighter up with fighterOf, which gives null for 0xFFFF or an unknown id; they then do
 * nothing, or return null for the status. Controllers are made through the maker that
 * installBattleProc registers, and getBattleProc gives null when the application's current one is
 * not a BattleProc.
 */
#include "game/battle/battle_proc.h"

#include <algorithm>
#include <cstring>

#include "engine/core/timer.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/link/link_exp_window.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_script.h"


// The field is only borrowed: the controller keeps the pointer and its destructor does not delete
// it.
BattleProc::BattleProc(FieldMap* field) : fieldMap(field) {
    // The embedded script and threads are built with their members; each
    // thread is reset once more as the construction's last step asks.
    scriptThread.init();
    for (ScriptScnThread& thread : aniThreadsA) {
        thread.init();
    }
    for (ScriptScnThread& thread : aniThreadsB) {
        thread.init();
    }
    startTime = Zizuz::PTimer::getAbsoluteTime();
}

BattleProc::~BattleProc() {
    for (BattleCharWork* character : chars) {
        delete character;
    }
    // A controller deleted without its final release still frees its own.
    releaseSubObjects();
    // Null when no record was ever made, which delete accepts.
    delete turnChainRecord;
}

void BattleProc::releaseChar(BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    // The pointer leaves these lists before the delete, so none of them keeps a dead fighter.
    // Removal is tried on each, whether or not the fighter is in it. releaseChars clears the same
    // fifteen lists, and the two sets must stay alike.
    for (BattleCharList* list : {&chars, &partyChars, &activeParty, &reserveParty, &leftChars, &excludedListC,
                                 &replacedChars, &excludedListE, &rageChars, &phaseChars, &incomingChars, &savedActiveParty,
                                 &savedReserveParty, &targetCandidates, &summonChars}) {
        (void)list->remove(character);
    }
    delete character;
}

void BattleProc::destroyBattleChar(BattleCharWork* character) {
    // The popups let go of the fighter while it still exists; after releaseChar the pointer is
    // dead. A null character falls through to releaseChar, which ignores it.
    if (character != nullptr && popup != nullptr) {
        popup->removeChar(character);
    }
    releaseChar(character);
}

void BattleProc::releaseChars() {
    // The fighters are deleted first and the lists cleared after, as chars is the way to reach
    // them. Calling releaseChar here instead would shrink chars while it is being walked.
    for (BattleCharWork* character : chars) {
        delete character;
    }
    for (BattleCharList* list : {&chars, &partyChars, &activeParty, &reserveParty, &leftChars, &excludedListC,
                                 &replacedChars, &excludedListE, &rageChars, &phaseChars, &incomingChars, &savedActiveParty,
                                 &savedReserveParty, &targetCandidates, &summonChars}) {
        list->clear();
    }
}

// ---- The fighters by id ----

const std::uint8_t* BattleProc::findBattleCharStatus(std::uint16_t id) const {
    const BattleCharWork* character = fighterOf(id);
    // The bytes lie inside the fighter, so the pointer must not be kept past its release.
    return character != nullptr ? reinterpret_cast<const std::uint8_t*>(&character->getStatus()) : nullptr;
}

void BattleProc::refreshBattleCharStatus(std::uint16_t id) {
    if (BattleCharWork* character = fighterOf(id)) {
        character->refreshFromGameData();
    }
}

void BattleProc::setBattleCharDirection(std::uint16_t id, float facing, std::int32_t mode) {
    if (BattleCharWork* character = fighterOf(id)) {
        // Only mode 1 sets the flag; any other value passes false.
        character->setDirection(facing, mode == 1);
    }
}

void BattleProc::setBattleCharCrafts(std::uint16_t id, const std::uint16_t* crafts, std::uint32_t count,
                                     std::uint16_t sBreakCraft) {
    if (BattleCharWork* character = fighterOf(id)) {
        character->setCraftIds(crafts, count, sBreakCraft);
    }
}

void BattleProc::addBattleCharExtraCraft(std::uint16_t id, std::uint16_t craft) {
    if (BattleCharWork* character = fighterOf(id)) {
        (void)character->addExtraCraft(craft);
    }
}

void BattleProc::addBattleCharSealedCraft(std::uint16_t id, std::uint16_t craft) {
    if (BattleCharWork* character = fighterOf(id)) {
        character->sealCraft(craft);
    }
}

void BattleProc::removeBattleCharSealedCraft(std::uint16_t id, std::uint16_t craft) {
    if (BattleCharWork* character = fighterOf(id)) {
        character->unsealCraft(craft);
    }
}

// ---- The controller of the field ----

BattleProc* asBattleProc(BattleProcBase* battle) { return dynamic_cast<BattleProc*>(battle); }

BattleProc* getBattleProc() {
    KX3App* app = getApp();
    return app != nullptr ? asBattleProc(app->getBattleProc()) : nullptr;
}

namespace {

// The cast is not checked at run time: the scene handed in must really be a FieldMap.
BattleProcBase* makeController(FieldScene* field) { return new BattleProc(static_cast<FieldMap*>(field)); }

}  // namespace

void installBattleProc() {
    // This only registers the maker; no controller exists until it is called.
    setBattleProcMaker(&makeController);
    installLinkExpWindow();
}
