// The waves of one encounter: the first group from the set-up and a retry,
// the next group once a wave is beaten. A wave's monsters replace the last
// one's, the battle script is loaded again for it, the monsters for
// summoning are made, and everybody is placed with their first AT values.
#include <cstdio>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/at_bonus_strip.h"
#include "game/battle/battle_actor_widgets.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/mons_data_info_manager.h"

namespace {

// Reset whenever the battle begins at the first group, on a restart as well as on a retry, but not
// between waves.
constexpr std::uint16_t kRetryFlags[] = {1032, 1033, 1034};
constexpr std::uint16_t kNoBattleMusicFlag = 1030;
// Wave monsters count up from here and summons from 2800, so a wave has 200 ids before the ranges
// would meet.
constexpr std::uint16_t kFirstWaveId = 2600;
// Up to and including 2919 this gives 120 summons for one wave.
constexpr std::uint16_t kFirstSummonId = 2800;
// The temporary battle characters begin here: summons stop below it.
constexpr std::uint16_t kLastSummonId = 2919;
// A group whose music number is 1 names no track of its own: the scene script's BattleBgm hook
// runs and the track is then read from work value 0.
constexpr std::uint32_t kFetchingMusic = 1;
constexpr std::uint32_t kMusicWork = 0;
constexpr std::uint32_t kWaveActive = 0x10;
// This is a bit of a single character's stateFlags. The constant below is the bit of battleFlags
// that createWaveMonsters sets when at least one monster of the wave has it.
constexpr std::uint32_t kManyMonstersFlag = 0x200;
constexpr std::uint32_t kBattleManyMonsters = 0x8000000;
constexpr std::uint32_t kAiCharging = 2;
// The toggle's work value lies past the 512 work values: setWork keeps
// nothing of it.
constexpr std::uint32_t kToggleWork = 1676;
constexpr const char* kBattleScriptPath = "data/scripts/battle/dat/%s.dat";

// The categories here and in isSCraft do not overlap, so an action goes into one craft list at
// most.
bool isCraft(std::uint8_t category) { return category == 23 || category == 30 || category == 31; }
bool isSCraft(std::uint8_t category) { return category == 20 || category == 21 || category == 22; }

}  // namespace

// Restart and retry go to wave 0, any other call to the next wave. A retry made in wave 0 resets
// the battle around the monsters already there; made in a later wave it replaces them with those
// of group 0. retryPending is read at several steps and is not cleared here.
void BattleProc::nextBattle(bool restart) {
    KX3App* app = getApp();
    // Step 1: a retry in the first wave keeps its monsters.
    const bool replace = !(retryPending != 0 && waveIndex == 0);
    // Step 2: from the first group, or the next.
    if (restart || retryPending != 0) {
        // Must stay behind the computation of replace, which needs the old index: a retry in wave
        // 2 would otherwise look like one in wave 0 and keep the wrong monsters.
        waveIndex = 0;
        if (app != nullptr) {
            for (const std::uint16_t flag : kRetryFlags) {
                app->resetFlag(flag);
            }
        }
        leftChars.clear();
        // A retry starts without the brave points and links the lost try
        // left; the set-up has just taken them from the game data.
        if (retryPending != 0) {
            if (linkPoint != nullptr) {
                linkPoint->setBravePoints(0, 0);
            }
            if (linkMgr != nullptr) {
                linkMgr->releaseLinks();
            }
        }
        if (turnCounter != nullptr) {
            turnCounter->reset();
        }
        // The automatic battle is switched off for a fresh start, but carryToggleMode at the end
        // can switch it on again from the application's toggle values.
        autoMode = 0;
        if (autoModeSprite != nullptr) {
            autoModeSprite->hide();
        }
        if (valiantRage != nullptr) {
            valiantRage->reset();
        }
    } else {
        // This may step past the last group; the range test before the wave is set up catches
        // that, and then only the resets take effect.
        ++waveIndex;
    }

    // Step 3: the per-wave state.
    phaseValue = 0;
    turnHookEnabled = 0;
    if (phase == 10 && fadeSprite != nullptr) {
        fadeSprite->fadeTo(0.0f, 0.25f, 0);
    }
    if (view != nullptr) {
        view->resetLookTargets();
    }
    if (atManager != nullptr) {
        atManager->reset(retryPending != 0);
    }
    if (popup != nullptr) {
        popup->resetAll();
    }
    if (requestQueue != nullptr) {
        (void)requestQueue->reset();
    }
    // The wave's own blocks of the support swap and the dead task.
    battleFlags2 = 0;

    // Step 4: no fighter keeps an action of the last wave.
    for (BattleCharWork* c : chars) {
        // A charge begun in the last wave is dropped here. The loop covers all of chars, so party
        // members lose their pending actions as well as monsters.
        if (c->aiWork != nullptr && c->aiWork->state == kAiCharging) {
            c->aiWork->resetCurrentAction();
        }
        c->workFlags &= ~kWaveActive;
        if (c->magicWork != nullptr) {
            c->magicWork->resetAction();
        }
    }

    // Step 5: the wave.
    if (waveIndex < encountCount && waveIndex < static_cast<std::int32_t>(kEncountCount)) {
        const BattleEncount& group = encounts[waveIndex];
        if (replace) {
            // Runs from the end so that releasing entry n cannot shift the entries still to be
            // visited. The test reads n before lowering it, so 3 characters give n = 2, 1, 0 and
            // the unsigned value does not wrap inside the loop.
            for (std::uint32_t n = chars.count(); n-- > 0;) {
                BattleCharWork* c = chars[n];
                if (!c->isEnemy()) {
                    continue;
                }
                const BattleCharWork* owner = getOwnerChar(c);
                frameworkLog(2, "■nextBattle 魔獣破棄(%d:%s) %d\n", static_cast<int>(c->getCharId()),
                             c->statusRow.name.text(), owner != nullptr ? static_cast<int>(owner->getCharId()) : -1);
                // The turn order, the meters and the field character let go of the monster first;
                // releaseChar comes last because these calls still need it.
                if (atManager != nullptr) {
                    atManager->removeActor(c);
                }
                if (miniMeters != nullptr) {
                    miniMeters->remove(c);
                }
                if (c->chara != nullptr) {
                    c->chara->deactivate(true);
                }
                releaseChar(c);
            }
            // The old script gets its release hook while it is still loaded; BattleInit further
            // down goes to the newly loaded one.
            runHook(script, "BattleRelease");
            script.unload();
            // The name comes from group 0 in every wave, so all waves run the same script, loaded
            // afresh. A name of 3 characters or fewer counts as none and leaves the script
            // unloaded.
            const char* name = encounts[0].scriptName;
            if (std::strlen(name) > 3) {
                char path[96];
                std::snprintf(path, sizeof path, kBattleScriptPath, name);
                (void)Script::Load(&script, path, -1, false);
            }
            runHook(script, "BattleInit");
            battleMap.prepare();

            battleBgmId() = group.bgm;
            pinchBgmId() = group.pinchBgm;
            // Has to come before createWaveMonsters, which adds its many-monsters bit to
            // battleFlags; assigned later, this would wipe that bit out.
            battleFlags = group.groupFlags;
            battleId = group.battleId;
            // The flag wins over everything and sets both tracks to 0, so the scene script is not
            // even asked for its music.
            if (app != nullptr && app->checkFlag(kNoBattleMusicFlag)) {
                battleBgmId() = pinchBgmId() = 0;
            } else if (battleBgmId() == kFetchingMusic && fieldMap != nullptr) {
                runHook(fieldMap->getSceneScript(), "BattleBgm");
                battleBgmId() = app != nullptr ? static_cast<std::uint16_t>(app->getWork(kMusicWork)) : 0;
            }
            frameworkLog(2, "BattleId:%d\n", static_cast<int>(battleId));
            frameworkLog(2, "BGM:field(%d),normal(%d),pinch(%d)\n", static_cast<int>(fieldBgmId()),
                         static_cast<int>(battleBgmId()), static_cast<int>(pinchBgmId()));
            // The wave's monsters come first, since createSummonMonsters goes through the
            // characters present to find the summon rows of each.
            createWaveMonsters(group);
            createSummonMonsters();
        }
        // From here on the steps also run for a retry that kept its monsters, so they get the
        // group's bonuses, their places and their start values anew.
        if (atManager != nullptr && atManager->bonuses != nullptr) {
            atManager->bonuses->reset(group.atBonus);
        }
        // The kind of encounter counts for the first wave only; later waves are placed and timed
        // with kind 0.
        const std::uint32_t kind = waveIndex == 0 ? encountKind : 0;
        if (!isVardanBattle()) {
            placeCharacters(kind, true);
        }
        setStartAt(kind, false);
        // The scene script's hook runs before the battle script's hook of the same name, so where
        // both set the same thing the battle script has the last word.
        if (fieldMap != nullptr) {
            runHook(fieldMap->getSceneScript(), "BattleSetting");
        }
        runHook(script, "BattleSetting");
        if (atManager != nullptr) {
            (void)atManager->nextActor(false);
        }
        // The enemies' field characters keep where they stand and how they
        // face as their home (a return home after the battle comes here).
        for (BattleCharWork* c : chars) {
            if (c->isEnemy() && c->chara != nullptr) {
                // Read after the placing and both hooks, so a monster that was moved there takes
                // the new spot as its home.
                const Zizuz::Math::Vector3 at = c->chara->getPosition();
                const float home[3] = {at.getX(), at.getY(), at.getZ()};
                c->chara->setHomePosition(home);
                c->chara->m_spawnRotation = c->chara->getRotation();
            }
        }
        if (isVardanBattle()) {
            assignSideOrder();
            for (BattleCharWork* c : chars) {
                // Either bit is enough, so both the enemy side and the robots take over the facing
                // of their field character.
                if ((c->stateFlags & (BattleCharWork::kEnemySide | BattleCharWork::kVardanUnit)) != 0 &&
                    c->chara != nullptr) {
                    c->setDirection(c->chara->getRotation().getY(), true);
                }
            }
        }
        carryToggleMode();
    }
}

// Brings autoMode in line with the application's two toggle values, both of which must be 1 for
// "on": 1 and 0 counts as off. If the mode already agrees nothing is done, so a wave change does
// not repeat the switch or its vibration.
void BattleProc::carryToggleMode() {
    KX3App* app = getApp();
    if (app == nullptr || (battleFlags & (kAutoBattle | kNeverSettled | kNeverSettledToo)) != 0 || isVardanBattle()) {
        return;
    }
    std::uint8_t* values = app->m_battleToggleValues;
    const bool on = values[0] == 1 && values[1] == 1;
    if (on == (autoMode != 0)) {
        return;
    }
    if (on) {
        autoMode = 1;
        // The application's fast play runs with the automatic battle.
        app->setAutoMode(true);
        app->setWork(kToggleWork, 1);
        if (values[0] == 1) {
            values[1] = 1;
        }
        if (autoModeSprite != nullptr) {
            autoModeSprite->show();
            autoModeSprite->fadeTo(1.0f, 0.0f, 0);
        }
        return;
    }
    // Reached only when the mode was on and the toggle values no longer say so. Switching off
    // vibrates, switching on does not.
    autoMode = 0;
    autoModeTimer = 0.0f;
    // As the toggle's switch does, the fast play stops with the flag.
    app->setAutoMode(false);
    app->setWork(kToggleWork, 0);
    app->vibratePreset(0);
    if (values[0] == 1) {
        values[1] = 0;
    }
    if (autoModeSprite != nullptr) {
        autoModeSprite->hide();
    }
}

// Ids follow the place in the group, not the number of monsters made: if the second of three
// cannot be spawned, the others still have 2600 and 2602.
void BattleProc::createWaveMonsters(const BattleEncount& group) {
    MonsDataInfoManager* notebook = monsInfo;
    bool many = false;
    for (std::uint32_t i = 0; i < group.nameCount; ++i) {
        // Only the first monster of the first wave takes the size of the enemy met on the field;
        // all others are passed -1.
        const float size = waveIndex == 0 && i == 0 && fieldMap != nullptr ? fieldMap->m_enemySize : -1.0f;
        static constexpr float kOrigin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        BattleCharWork* c = spawnChar(static_cast<std::uint16_t>(kFirstWaveId + i), group.monsterNames[i], kOrigin,
                                      0.0f, -1, nullptr, size);
        if (c == nullptr) {
            continue;
        }
        // A character counts as a guest only if it is no enemy and also carries the party mark;
        // without the mark it is handled as a monster and entered in the notebook.
        if (c->isEnemy() || (c->stateFlags & BattleCharWork::kPartyMark) == 0) {
            many = many || (c->stateFlags & kManyMonstersFlag) != 0;
            const char* name = c->statusRow.name.text();
            // A negative index means the notebook has no entry for the name, so there is no value
            // to raise.
            if (notebook != nullptr && notebook->findOrAdd(name) >= 0) {
                frameworkLog(2, "戦闘手帳：登録(%s)\n", name);
                notebook->raiseValue(name, c->getStatus().baseLevel);
            }
        } else {
            // A guest fighter joins the party with its table's crafts.
            (void)partyChars.append(c);
            (void)activeParty.append(c);
            for (const BattleActionRow* row : c->aiWork->actionRows) {
                // When several rows share an id, only the one findAction returns is taken, so the
                // same id is not entered again for another row.
                if (c->aiWork->findAction(row->data.id) != row) {
                    continue;
                }
                if (isCraft(row->data.category)) {
                    (void)c->craftIds.pushBack(row->data.id);
                } else if (isSCraft(row->data.category)) {
                    (void)c->sCraftIds.pushBack(row->data.id);
                }
            }
        }
        // Guests are added too: they take turns and get a meter just like the monsters.
        if (atManager != nullptr) {
            (void)atManager->addActor(c);
        }
        if (miniMeters != nullptr) {
            (void)miniMeters->add(c);
        }
    }
    // Added after the loop, on top of the group's own flags; one marked monster is enough.
    if (many) {
        battleFlags |= kBattleManyMonsters;
    }
}

// Makes the summons ahead of time, one for each summon row of every character with AI work, and
// parks them until they are needed.
void BattleProc::createSummonMonsters() {
    // Empties the list alone; it releases no character.
    summonChars.clear();
    std::uint32_t next = kFirstSummonId;
    bool warned = false;
    // The list grows as summons are made; they have no summon rows to go over.
    const std::uint32_t owners = chars.count();
    for (std::uint32_t u = 0; u < owners; ++u) {
        BattleCharWork* owner = chars[u];
        if (owner->aiWork == nullptr) {
            continue;
        }
        for (const SummonEntry* row : owner->aiWork->summonRows) {
            // The break leaves only the rows of this owner. Later owners reach the same test at
            // their first row and stop as well, and warned keeps the message from being logged
            // again for each of them.
            if (next > kLastSummonId) {
                if (!warned) {
                    frameworkLog(1, "BattleProc::nextBattle: summon ids end at %d; the other summon rows are left out\n",
                                 static_cast<int>(kLastSummonId));
                    warned = true;
                }
                break;
            }
            // The number is used up even if the spawn fails, so a failure leaves a gap and the
            // range covers 120 attempts rather than 120 summons.
            const auto id = static_cast<std::uint16_t>(next++);
            frameworkLog(2, "召喚用魔獣を作成(%d:%s) \r\n", static_cast<int>(id), row->name.text());
            static constexpr float kOrigin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            BattleCharWork* summon = spawnChar(id, row->name.text(), kOrigin, 0.0f, -1, nullptr, -1.0f);
            if (summon == nullptr) {
                continue;
            }
            // The field character is switched off right after the spawn, so a summon made in
            // advance is not active on the field.
            if (summon->chara != nullptr) {
                summon->chara->deactivate(true);
            }
            // The row's mask and the owner are stored with the summon, which ties it to the
            // character and the row it was made for.
            summon->aiWork->summonMask = row->mask;
            summon->aiWork->summoner = owner;
            (void)summonChars.append(summon);
            if (atManager != nullptr) {
                (void)atManager->addActor(summon);
            }
            if (miniMeters != nullptr) {
                (void)miniMeters->add(summon);
            }
        }
    }
}
