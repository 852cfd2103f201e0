#include "game/battle/battle_proc.h"

#include <algorithm>
#include <cstring>

#include "engine/core/timer.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_script.h"

namespace {

// Where a battle set's header keeps its battle id.
constexpr std::uint32_t kBattleIdOffset = 40;

std::uint16_t readU16(const std::uint8_t* at) {
    std::uint16_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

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
}

void BattleProc::setupBattle(std::int32_t kind, std::int32_t option) {
    releaseChars();
    if (const KX3App* app = getApp(); app != nullptr) {
        difficultyStep = static_cast<std::uint8_t>(std::clamp(app->getDifficultyLevelOffset(), -128, 127));
    }
    BattleProcBase::setupBattle(kind, option);
    copyEncounters();
    // The field's first encounter slot names a giant-robot battle, whose
    // crew is made with its party.
    const std::uint16_t firstId =
        fieldMap != nullptr ? readU16(fieldMap->m_encounterSets[0].header + kBattleIdOffset) : 0;
    setVardanBattle(fieldMap != nullptr && fieldMap->m_encounterSets[0].monsterCount != 0 &&
                    isVardanBattleId(firstId));
    if (isVardanBattle()) {
        setupParty();
        setupVardanBattle();
        registerPartyWithHud();
    }
}

void BattleProc::copyEncounters() {
    encountCount = 0;
    battleId = 0xFFFFFFFFu;
    if (fieldMap == nullptr) {
        return;
    }
    for (const FieldMap::EncounterSet& set : fieldMap->m_encounterSets) {
        if (set.monsterCount == 0 || encountCount >= static_cast<std::int32_t>(kEncountCount)) {
            continue;
        }
        BattleEncount& entry = encounts[encountCount++];
        entry = BattleEncount();
        static_assert(sizeof entry.header == sizeof set.header, "the field's battle set header as it is");
        std::memcpy(entry.header, set.header, sizeof entry.header);
        entry.battleId = readU16(set.header + kBattleIdOffset);
        entry.nameCount = set.monsterCount < BattleEncount::kNames ? set.monsterCount : BattleEncount::kNames;
        for (std::uint32_t n = 0; n < entry.nameCount; ++n) {
            std::strncpy(entry.names[n], set.monsters[n], BattleEncount::kNameLength);
        }
    }
    if (encountCount > 0) {
        battleId = encounts[0].battleId;
    }
}

void BattleProc::releaseChar(BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    for (BattleCharList* list : {&chars, &partyChars, &activeParty, &reserveParty, &leftChars, &excludedListC,
                                 &replacedChars, &excludedListE, &rageChars, &phaseChars, &incomingChars, &savedActiveParty,
                                 &savedReserveParty, &targetCandidates}) {
        (void)list->remove(character);
    }
    delete character;
}

void BattleProc::releaseChars() {
    for (BattleCharWork* character : chars) {
        delete character;
    }
    for (BattleCharList* list : {&chars, &partyChars, &activeParty, &reserveParty, &leftChars, &excludedListC,
                                 &replacedChars, &excludedListE, &rageChars, &phaseChars, &incomingChars, &savedActiveParty,
                                 &savedReserveParty, &targetCandidates}) {
        list->clear();
    }
}

void BattleProc::updateInterface(float dt) {
    if (ui != nullptr) {
        ui->update(dt);
    }
}

// ---- The fighters by id ----

const std::uint8_t* BattleProc::findBattleCharStatus(std::uint16_t id) const {
    const BattleCharWork* character = fighterOf(id);
    return character != nullptr ? reinterpret_cast<const std::uint8_t*>(&character->getStatus()) : nullptr;
}

void BattleProc::refreshBattleCharStatus(std::uint16_t id) {
    if (BattleCharWork* character = fighterOf(id)) {
        character->reloadStatus();
    }
}

void BattleProc::setBattleCharDirection(std::uint16_t id, float facing, std::int32_t mode) {
    if (BattleCharWork* character = fighterOf(id)) {
        character->setDirection(facing, mode == 1);
    }
}

void BattleProc::setBattleCharCrafts(std::uint16_t id, const std::uint16_t* crafts, std::uint32_t count,
                                     std::uint16_t sBreakCraft) {
    if (BattleCharWork* character = fighterOf(id)) {
        character->copyCrafts(crafts, count, sBreakCraft);
    }
}

void BattleProc::addBattleCharExtraCraft(std::uint16_t id, std::uint16_t craft) {
    if (BattleCharWork* character = fighterOf(id)) {
        (void)character->addExtraEntry(craft);
    }
}

void BattleProc::addBattleCharSealedCraft(std::uint16_t id, std::uint16_t craft) {
    if (BattleCharWork* character = fighterOf(id)) {
        character->addCraftEntry(craft);
    }
}

void BattleProc::removeBattleCharSealedCraft(std::uint16_t id, std::uint16_t craft) {
    if (BattleCharWork* character = fighterOf(id)) {
        character->removeCraftEntry(craft);
    }
}

// ---- The controller of the field ----

BattleProc* asBattleProc(BattleProcBase* battle) { return dynamic_cast<BattleProc*>(battle); }

BattleProc* getBattleProc() {
    KX3App* app = getApp();
    return app != nullptr ? asBattleProc(app->getBattleProc()) : nullptr;
}

namespace {

BattleProcBase* makeController(FieldScene* field) { return new BattleProc(static_cast<FieldMap*>(field)); }

}  // namespace

void installBattleProc() { setBattleProcMaker(&makeController); }
