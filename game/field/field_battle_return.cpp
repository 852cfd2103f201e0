// Field entry on the return from a battle: the battle's start built a save
// image of the field (FieldMap::prepareBattle); entry takes the scene
// script's values and the characters back from it, puts the
// player where the battle found it with the leader and, in one-person play,
// the party it began with, and marks the monsters
// that fought: beaten ones stay hidden until the player has gone far from
// them, and a victory grants the rewards the battle left in the work values.
// A loaded game's entry takes the same steps with the loaded image: all its
// data in three phases, the saved leader, the characters where it put them.
#include <cmath>

#include "framework/core/text_helpers.h"
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_layout.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_control_rows.h"
#include "game/field/field_list_records.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/infinity.h"
#include "game/missions/item_manager.h"

namespace {

using Zizuz::Math::Vector3;

// A wanted monster (0x40000000) and the other kind that a lost battle puts
// back home instead of beating.
constexpr std::uint32_t kSentHome = 0x48000000;
constexpr std::uint32_t kNeverRespawns = 0x80000000;
constexpr std::int32_t kVictory = 2;
constexpr std::int32_t kPutBack = 4;
constexpr std::uint16_t kOnePersonFlag = 787;
// The reseeding of the Infinity run's lottery streams after its reward.
constexpr std::int32_t kLotteryStreams = 1;

bool onePersonSnapshot(const KX3App& app) {
    return app.getPartySnapshot().m_count != 0 && app.checkFlag(kOnePersonFlag);
}

// A work pair (item id, count) the battle filled: the items go to the party
// and the pair is emptied.
bool grantWorkItems(KX3App& app, std::uint32_t itemWork, std::uint32_t countWork, bool needsCount) {
    const std::int32_t item = app.getWork(itemWork);
    const std::int32_t count = app.getWork(countWork);
    if (item == kNoItem || (needsCount && count == 0)) {
        return false;
    }
    app.setWork(itemWork, kNoItem);
    app.setWork(countWork, 0);
    if (ItemManager* items = app.getItemManager(); items != nullptr && count > 0) {
        (void)items->addPartyItem(static_cast<std::uint16_t>(item), static_cast<std::uint32_t>(count));
    }
    return true;
}

}  // namespace

void FieldMap::beginBattleReturn() {
    if ((m_returningFromBattle == 0 && m_autoLoadEntry == 0) || app == nullptr) {
        return;
    }
    if (m_autoLoadEntry != 0) {
        clearRideState();
    }
    resetMessageWindows();
    if (ActiveVoiceManager* voices = app->getActiveVoiceManager(); voices != nullptr) {
        voices->stopAll();
    }
    // A loaded game takes its data from the image it read.
    if (m_autoLoadEntry != 0) {
        (void)app->restoreSaveData(0);
        return;
    }
    // The game data is not taken back from the image: it holds what the
    // battle and "BattleResult" made of it since (experience, items, work
    // values), which the image from before the battle would undo.
    // One-person play began from a saved party: it comes back (and one-person
    // play with it when it ran); the snapshot is kept for the leader.
    if (onePersonSnapshot(*app)) {
        app->restoreOnePersonState(true);
    }
}

void FieldMap::takeBattleReturnLeader() {
    if ((m_returningFromBattle == 0 && m_autoLoadEntry == 0) || app == nullptr) {
        return;
    }
    if (m_returningFromBattle != 0 && onePersonSnapshot(*app)) {
        app->restorePlayerCharacter();
    }
    setPlayerChr(getSavedControlledChrId());
}

std::uint16_t FieldMap::getSavedControlledChrId() const {
    const std::uint8_t* image = app != nullptr ? app->getSaveImage() : nullptr;
    if (image == nullptr) {
        return getPlayerChrId();
    }
    const std::uint8_t* id = image + SaveImage::kPlayerCharacterId.offset;
    return static_cast<std::uint16_t>(id[0] | id[1] << 8);
}

void FieldMap::dropBattleReturnSnapshot() {
    if (m_returningFromBattle != 0 && app != nullptr && app->checkFlag(kOnePersonFlag)) {
        app->discardPartySnapshot();
        app->resetFlag(kOnePersonFlag);
    }
}

void FieldMap::restoreBattleReturnScene() {
    if ((m_returningFromBattle != 0 || m_autoLoadEntry != 0) && app != nullptr) {
        (void)app->restoreSaveData(1);
    }
}

void FieldMap::finishBattleReturn() {
    if ((m_returningFromBattle == 0 && m_autoLoadEntry == 0) || app == nullptr) {
        return;
    }
    if (!app->restoreSaveData(2)) {
        for (ScriptScnThread& thread : m_fieldThreads) {
            thread.finish();
        }
        if (CharWork* player = getPlayerChara(); player != nullptr) {
            for (std::uint32_t n = 0; n < CharWork::kThreadCount; ++n) {
                player->stopScriptThread(static_cast<std::int32_t>(n));
            }
        }
    }
    // A loaded game's characters stand where the image put them.
    if (m_returningFromBattle == 0) {
        return;
    }
    // The controlled character the battle's start saved, back where the
    // battle found it. The rest of the party is parked by the entry's
    // settling that follows, as on every entry.
    const std::uint16_t id = getSavedControlledChrId();
    setPlayerChr(id);
    setPlayer(id != kNoId ? findChara(id) : nullptr);
    restorePlayerPlacement(0);
    // The team that holds the leader takes the party as it came back.
    if (app->isTeamModeActive()) {
        app->storePartyInTeam();
    }
}

void FieldMap::settleBattleParticipants() {
    m_placedAtWantedRecord = 0;
    for (const std::uint16_t id : m_battleParticipants) {
        CharWork* monster = id != kNoId ? findChara(id) : nullptr;
        if (monster != nullptr) {
            if ((monster->m_charFlags2 & kSentHome) != 0 && m_battleResult == kPutBack) {
                monster->resetToHome();
                placePlayerAtWantedRecord(*monster);
            } else {
                monster->m_charFlags2 |= kDefeated;
            }
            if (m_battleResult == kVictory && (monster->m_charFlags2 & kDefeated) != 0) {
                if (const std::uint16_t flag = monster->m_creation.resetFlag; flag != 0) {
                    frameworkLog(0, "討伐フラグ立つ 0x%x\n", static_cast<unsigned>(flag));
                    app->setFlag(flag);
                }
                if (app->isInfinityActive()) {
                    monster->m_charFlags2 |= kNeverRespawns;
                }
            }
        }
        // The rewards go with the first slot; the pairs are empty after it.
        if (m_battleResult == kVictory) {
            (void)grantWorkItems(*app, 110, 111, false);
            (void)grantWorkItems(*app, 112, 113, false);
            // The Infinity run's reward: its lotteries are drawn anew.
            if (grantWorkItems(*app, 68, 109, true) && app->isInfinityActive()) {
                if (Infinity* run = app->getInfinity(); run != nullptr) {
                    run->resetStreams(kLotteryStreams);
                }
                app->rollMarketStock();
            }
        }
    }
}

void FieldMap::placePlayerAtWantedRecord(const CharWork& monster) {
    CharWork* player = getPlayerChara();
    if (player == nullptr) {
        return;
    }
    for (void* slot : m_objectLists[3]) {
        const auto* record = static_cast<const WantedMonsterRecord*>(slot);
        if (record == nullptr || record->monster != &monster) {
            continue;
        }
        Vector3 point(record->point[0], record->point[1], record->point[2]);
        float heading = record->heading;
        if ((record->d & 1u) != 0) {
            // The point and heading are the monster's own: turned with its home.
            const float turn = monster.m_spawnRotation.getY();
            const float c = std::cos(turn);
            const float s = std::sin(turn);
            point = monster.m_spawnPosition +
                    Vector3(point.getX() * c + point.getZ() * s, point.getY(), -point.getX() * s + point.getZ() * c);
            heading += turn;
        }
        player->place(point, false);
        player->setRotation(Vector3(0.0f, heading, 0.0f));
        m_placedAtWantedRecord = 1;
        return;
    }
}

void FieldMap::clearBattleReturnSpot() {
    if (m_returningFromBattle != 0 && m_battleResult == kPutBack) {
        FieldControlRows::clearMountsNearPlayer(*this);
    }
}
