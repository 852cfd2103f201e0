// The fighters of a battle: one made from its status row with its model
// taken from the field's battle character bank or created for the battle,
// enemies with their AI scripts, party members with their proxies, the
// party at set-up, a fighter leaving the fight and coming back, room made
// around a fighter, and the party handed to the HUD.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/modes/infinity/infinity.h"
#include "game/script/kx3_script.h"
#include "game/tables/magic_table.h"
#include "game/tables/status_table.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr float kDegreesToRadians = 0.017453292f;
// The %s takes the status row's name as the caller passed it, so a character's script is found by
// name and not by id.
constexpr const char* kAiScriptPath = "data/scripts/battle/dat/al%s.dat";

// Status rows keep some floats as raw 32-bit patterns in params. The bits are copied, not
// converted: 0x3F800000 comes out as 1.0, where a cast would give 1065353216.0. memcpy also avoids
// the undefined behaviour of reading an integer through a float pointer.
float floatOf(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The random size: a tenth of a whole number between the row's bounds in
// tenths, the upper bound included. An upper bound below the lower one
// gives the lower one without a draw.
float drawRandomScale(const StatusData& row) {
    // Bounds of 1.0 and 1.5 become 10 and 16, so the draw yields 10 to 15 and the result is 1.0 to
    // 1.5 in steps of a tenth. The added 1 is what lets the upper bound come up. Bounds of 1.5 and
    // 1.0 become 15 and 11, and 1.5 is returned undrawn.
    const auto min10 = static_cast<std::int32_t>(row.scaleA * 10.0f);
    const auto max10 = static_cast<std::int32_t>(row.scaleB * 10.0f) + 1;
    std::int32_t tenths = min10;
    if (max10 > min10) {
        tenths = static_cast<std::int32_t>(randomIntRange(static_cast<std::uint32_t>(min10),
                                                          static_cast<std::uint32_t>(max10)));
    }
    return static_cast<float>(tenths) * 0.1f;
}

// The enemy's level (the map's or a script's override first), at most the
// game data's limit and at least 1.
std::uint32_t enemyLevelOf(const StatusData& row, const KX3App& app) {
    // The inner max keeps the upper limit from falling below the lower one, for which std::clamp
    // is undefined. With a limit of 0 in the game data, a level 40 row still yields 1.
    return std::clamp<std::uint32_t>(row.enemyLevel(), 1, std::max<std::uint32_t>(app.getLevelLimit(), 1));
}

// A battle character's model scale from its row (0 counts as 1).
float rowScale(const StatusData& row) {
    const float scale = floatOf(row.params[0]);
    // NaN fails the comparison and infinity fails isfinite, so a negative or broken value also
    // counts as 1 and can't reach the model matrix.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

// The battle's own notebook wins over the application's. The result is null when neither exists,
// so callers test it before use.
MonsDataInfoManager* notebookOf(const BattleProc& battle) {
    if (battle.monsInfo != nullptr) {
        return battle.monsInfo;
    }
    const KX3App* app = getApp();
    return app != nullptr ? app->getMonsDataInfoManager() : nullptr;
}

// The AI script of a name loaded into a new scene script, or null.
ScriptScn* loadAiScript(const char* name) {
    char path[128];
    std::snprintf(path, sizeof path, kAiScriptPath, name);
    auto* script = new ScriptScn();
    // A failed load frees the script at once; on success the caller owns it. A missing script
    // isn't fatal, because the callers pass the null on and the character is still built.
    if (Script::Load(script, path, -1, false) == nullptr) {
        delete script;
        return nullptr;
    }
    return script;
}

}  // namespace

// Builds the character and links it to a model, but doesn't put it in chars; the spawn methods do
// that. Null comes back for missing arguments, an unknown name, an id already in the battle, or no
// model. aiScript isn't freed here on any of these paths, so a caller that gets null must delete
// it itself.
BattleCharWork* BattleProc::createBattleCharacter(BattleProc* battle, std::uint16_t id, const char* name,
                                                  const float position[4], float facingDegrees, ScriptScn* aiScript,
                                                  std::int16_t ownerId, const char* attachNode, float randomScale,
                                                  bool proxyLink) {
    KX3App* app = getApp();
    if (battle == nullptr || app == nullptr || name == nullptr) {
        return nullptr;
    }
    const StatusTable* table = app->getTables().status;
    const StatusData* row = table != nullptr ? table->findByName(name) : nullptr;
    if (row == nullptr) {
        if (id >= 64) {
            frameworkLog(1, " createBattleCharacter(%d:%s) :: t_monsにデータが見つかりません。\n", static_cast<int>(id),
                         name);
        }
        return nullptr;
    }
    // Within this id range the row may name the real character id, 0xFFFF meaning it has none. The
    // swap has to come before the duplicate check, which would otherwise test the wrong id.
    if (id >= 2600 && id <= 2608 && row->chrId != 0xFFFF) {
        id = row->chrId;
    }
    if (battle->findBattleChar(id) != nullptr) {
        frameworkLog(6, "同一IDの戦闘キャラが生成されようとしました。(chrId: %d)\n", static_cast<int>(id));
        return nullptr;
    }
    auto* character = new BattleCharWork(battle);
    character->statusRow = *row;
    // A positive randomScale is taken as it stands. Zero or less asks for a draw between the row's
    // bounds, which is why spawnPartyChar passes -1.
    character->baseScale = randomScale > 0.0f ? randomScale : drawRandomScale(*row);
    frameworkLog(2, "createBattleCharacter( %d, %s ):RandomParams( %f )\n", static_cast<int>(id), name,
                 static_cast<double>(character->baseScale));
    const float facing = facingDegrees * kDegreesToRadians;
    const Vector3 at(position[0], position[1], position[2]);

    CharWork* model = nullptr;
    FieldMap* field = battle->fieldMap;
    // Both an owner and a node are needed to make a part. With only one of them the character
    // takes the ordinary path through the bank or the field.
    if (ownerId != -1 && attachNode != nullptr) {
        // A body part: a bare model of its own, held by the part.
        model = new CharWork(id);
        model->setDisplayName(name);
        model->clearFlags(CharWork::kFlagIntangible, false);
        character->setOwner(ownerId, attachNode);
        character->createdByBattle = BattleCharWork::kOwnModel;
    } else {
        model = field != nullptr ? field->findBankMonster(id, name) : nullptr;
        if (model != nullptr) {
            // From here on the id follows the bank model, so m_chrId and the style lookup below
            // agree with the model in use.
            id = model->getId();
            model->m_bankInUse = 1;
            // A bank model may have been used before, so popups, effects and movement are ended
            // before it is put in its new place.
            model->closePopup(CharWork::kAnyPopup, true);
            model->stopAllEffects();
            model->stopMove();
            // The second argument turns false for the parking spot: spawnPartyChar places members
            // at x = 10000, which isn't below 9999, while a position on the map gives true.
            model->place(at, at.getX() < 9999.0f);
            frameworkLog(2, "  〇戦闘キャラバンクから生成(chrId=%d)(%s)\n", static_cast<int>(id), name);
        } else {
            frameworkLog(2, "  △戦闘キャラバンクにないので戦闘内で生成。(chrId=%d)(%s)\n", static_cast<int>(id), name);
            model = field != nullptr
                        ? field->createChara(row->text2.c_str(), row->name.c_str(), id, at, Vector3(0.0f, facing, 0.0f),
                                             Vector3(1.0f, 1.0f, 1.0f), floatOf(row->params[2]),
                                             floatOf(row->params[1]), 0, 1, 3, 8, true, 0, false)
                        : nullptr;
            // Without a field there is no way to create a model, so that case ends here too.
            // Nothing refers to the character yet and it can simply be deleted.
            if (model == nullptr) {
                frameworkLog(1, "戦闘キャラの作成・検索に失敗しました。(chrId=%d)(%s)\n", static_cast<int>(id), name);
                delete character;
                return nullptr;
            }
            model->m_bankInUse = 1;
            character->createdByBattle = BattleCharWork::kFieldModel;
        }
        if (proxyLink) {
            character->workFlags |= BattleCharWork::kVardanPartner;
            model->clearFlags(CharWork::kFlagIntangible, false);
        }
    }
    model->setLookAtObject(nullptr, 1.0f, false);
    // Model and character point at each other from here on, so neither may be deleted without
    // clearing the other's pointer.
    model->m_battleWork = character;
    character->chara = model;
    character->scriptObject = aiScript;

    character->setDirection(facing, false);
    character->stateFlags |= row->flags;
    character->workFlags &= ~(0x1000000u | 0x200u);
    model->m_chrId = id;
    if (id < 64) {
        if (const ItemManager* items = app->getItemManager()) {
            character->battleStyle = items->getChrStyle(id);
        }
    }
    // The level is settled before setupFromRow uses it: first the clamped row level, then the
    // dungeon's adjustment, if there is a dungeon. Party members skip this and get their values in
    // spawnPartyChar.
    if (character->isEnemy()) {
        auto level = static_cast<std::uint16_t>(enemyLevelOf(*row, *app));
        // The dungeon's outer map matches its enemies to the party.
        if (const Infinity* infinity = app->getInfinity()) {
            infinity->getOuterMapPartyLevel(character->stateFlags, level);
        }
        (void)character->setupFromRow(character->statusRow, level, 1.0f);
    }
    character->aiWork->loadTables(aiScript, true);
    character->addCollision(aiScript);
    AddPart(battle, character, aiScript);

    // The row's scale and the character's drawn size multiply: a row scale of 2.0 with a draw of
    // 0.9 gives 1.8 on each axis. A row scale of 0 leaves the drawn size alone.
    const float scale = rowScale(*row) * character->baseScale;
    model->setScale(Vector3(scale, scale, scale));
    // Only a model made through the field in this call loads the row's animation script. Bank
    // models and body parts are left with what they have.
    if (character->createdByBattle == BattleCharWork::kFieldModel && !row->text3.empty()) {
        (void)model->loadAniScript(row->text3.c_str(), false, false);
    }
    model->activate(true);
    model->setColor(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
    model->setLookAtObject(nullptr, 0.0f, false);
    model->clearFlags(CharWork::kFlagHidden, false);
    model->refreshModelMatrix();
    (void)model->playAni("AniBtlInit");

    // Task and AI state are set as a pair, after the opening animation has been started, so they
    // override what the set-up left there.
    if ((battle->battleFlags & kAutoBattle) != 0) {
        character->setTask(71);
        character->aiWork->state = 14;
    }
    if (character->isEnemy()) {
        if (MonsDataInfoManager* notebook = notebookOf(*battle)) {
            (void)notebook->autoAnalyze(row->name.c_str(), 0);
        }
    }
    return character;
}

// Creates a character and enters it in chars. A body part (ownerId other than -1) gets no AI
// script. The script is deleted here only if creation fails; after that the character holds it in
// scriptObject.
BattleCharWork* BattleProc::spawnChar(std::uint16_t id, const char* name, const float position[4],
                                      float facingDegrees, std::int16_t ownerId, const char* attachNode,
                                      float randomScale) {
    char copy[64];
    // A null name becomes an empty string, so the path formatting and the table lookup get a valid
    // pointer. Names over 63 characters are cut.
    std::snprintf(copy, sizeof copy, "%s", name != nullptr ? name : "");
    ScriptScn* script = ownerId == -1 ? loadAiScript(copy) : nullptr;
    BattleCharWork* character =
        createBattleCharacter(this, id, copy, position, facingDegrees, script, ownerId, attachNode, randomScale, false);
    if (character == nullptr) {
        delete script;
        return nullptr;
    }
    if (!chars.append(character)) {
        releaseChar(character);
        return nullptr;
    }
    return character;
}

// Creates a party member and, outside giant-robot battles, the proxy that may fight in its place.
// The returned character can therefore have another id than the one asked for. Null means the
// member can't take part.
BattleCharWork* BattleProc::spawnPartyChar(std::uint16_t id, bool addToChars) {
    KX3App* app = getApp();
    if (app != nullptr && isVardanBattle() && app->isVardanExcluded(id)) {
        return nullptr;
    }
    const StatusTable* table = app != nullptr ? app->getTables().status : nullptr;
    // Used for the member and again for its proxy, so both are built in the same way, parked off
    // the map and with a size drawn from their own row.
    const auto create = [&](std::uint16_t chrId) -> BattleCharWork* {
        const StatusData* row = table != nullptr ? table->find(chrId) : nullptr;
        if (row == nullptr || row->name.empty()) {
            return nullptr;
        }
        ScriptScn* script = loadAiScript(row->name.c_str());
        static constexpr float kParked[4] = {10000.0f, 0.0f, 0.0f, 0.0f};
        BattleCharWork* made =
            createBattleCharacter(this, chrId, row->name.c_str(), kParked, 180.0f, script, -1, nullptr, -1.0f, false);
        // The script served the tables only.
        if (made != nullptr) {
            // The pointer must be cleared before the delete below, or the character would keep a
            // dangling script. This differs from spawnChar, whose characters keep theirs.
            made->scriptObject = nullptr;
        }
        delete script;
        return made;
    };
    BattleCharWork* character = create(id);
    if (character != nullptr && addToChars && !chars.append(character)) {
        releaseChar(character);
        character = nullptr;
    }
    // The field character's base id names the proxy, -1 meaning none. If the proxy can't be made
    // or listed, the member itself stays in the fight and only a log line tells of it.
    if (character != nullptr && !isVardanBattle()) {
        const CharWork* field = fieldMap != nullptr ? fieldMap->findChara(id, FieldMap::kFindOnMap) : nullptr;
        const std::int32_t proxyId = field != nullptr ? field->getBaseId() : -1;
        if (proxyId != -1) {
            BattleCharWork* proxy = create(static_cast<std::uint16_t>(proxyId));
            if (proxy == nullptr || (addToChars && !chars.append(proxy))) {
                if (proxy != nullptr) {
                    releaseChar(proxy);
                }
                frameworkLog(6, "戦闘に参加できるキャラではありません。ID:%d\n", static_cast<int>(proxyId));
            } else {
                (void)replacedChars.appendOnce(character);
                // The replaced member isn't released: it stays in chars if it was added, is
                // remembered in replacedChars, and is given task 71. The proxy carries the
                // member's id in aliasCharId, which ties it back.
                character->setTask(71);
                proxy->aliasCharId = id;
                character = proxy;
            }
        }
    }
    if (character == nullptr) {
        frameworkLog(6, "戦闘に参加できるキャラではありません。ID:%d\n", static_cast<int>(id));
        return nullptr;
    }
    // Two ids matter from here. Take member 5 with proxy 70: quartz, crafts and arts are read for
    // 5, so the proxy fights with the member's equipment, while the display name is that of 70,
    // and refreshFromGameData is skipped as 70 isn't below 64.
    const std::uint16_t shown = character->getCharId();
    if (const ItemManager* items = app->getItemManager(); items != nullptr && id < 64) {
        character->quartz[0] = items->getQuartz(id, 0);
        character->quartz[1] = items->getQuartz(id, 1);
        character->masterQuartz[0].setMasterQuartz(character->quartz[0], 0);
        character->masterQuartz[1].setMasterQuartz(character->quartz[1], 1);
        const MagicIdList& crafts = items->getCraftList(id);
        // An empty list passes null with a count of 0, because taking the address of element 0
        // would index past its end.
        character->setCraftIds(crafts.count() != 0 ? &crafts[0] : nullptr, crafts.count(), items->getSCraft(id));
        const MagicIdList& arts = items->area().arts[id];
        character->setSCraftIds(arts.count() != 0 ? &arts[0] : nullptr, arts.count());
    }
    // A giant-robot unit gets its values from setupVardanUnit alone; the refresh from game data is
    // for ordinary members.
    if (isVardanBattle()) {
        setupVardanUnit(character);
        character->stateFlags |= BattleCharWork::kVardanUnit;
    } else if (shown < 64) {
        character->refreshFromGameData();
    }
    if (character->chara != nullptr) {
        if (const char* display = app->getCharacterName(shown, 0); display != nullptr) {
            character->chara->setDisplayName(display);
        }
    }
    return character;
}

// Works in a fixed order: choose the ids, correct HP in the game data, then spawn. The corrections
// must come first, since the spawn loop decides from the member's condition whether it starts the
// battle defeated.
void BattleProc::setupParty() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // In a giant-robot battle the party on the field is the crew rows' units.
    CharacterList units;
    if (isVardanBattle()) {
        for (const KX3App::VardanList* rows : {&app->getVardanParty(), &app->getVardanPartyExtra()}) {
            // The loop stops at the record capacity even if the stored count is larger, and rows
            // whose unit is 0xFFFF are passed over.
            for (std::uint32_t n = 0; n < rows->count && n < KX3App::kVardanRecordCapacity; ++n) {
                if (rows->records[n].unit != 0xFFFF) {
                    (void)units.add(rows->records[n].unit);
                }
            }
        }
    }
    const CharacterList& party = isVardanBattle() ? units : app->getPartyList();
    // The reserve: those the last battle left there and the members behind
    // the front line that do not take part (in a fresh party, the fifth on).
    const CharacterList& reserveList = app->getReserveList();
    const auto inReserve = [&](std::uint16_t id) {
        return reserveList.contains(id) || (!isVardanBattle() && app->isReserveMember(id));
    };
    const CharacterList& excluded = app->getExclusionList();
    const auto fighting = [&](std::uint16_t id) { return !excluded.contains(id); };
    bool anyAlive = false;
    std::int32_t firstWithRecord = -1;
    // Only the front line counts here. If members 3 and 5 have 0 HP and reserve member 7 has 500,
    // nobody in front is alive, so member 3, the first with a record, is raised to 1 HP below.
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        const std::uint16_t id = party.m_ids[n];
        if (inReserve(id) || !fighting(id)) {
            continue;
        }
        if (const KX3App::CharacterStatus* status = app->getCharacterStatus(id)) {
            anyAlive = anyAlive || status->hp > 0;
            firstWithRecord = firstWithRecord < 0 ? id : firstWithRecord;
        }
    }
    if (!anyAlive && firstWithRecord >= 0) {
        // The pointer needs no test: this id was stored only after its record had been found in
        // the loop above.
        app->getCharacterStatus(static_cast<std::uint32_t>(firstWithRecord))->hp = 1;
    }
    // In these two battles, while flag 972 is unset, each fallen member that isn't excluded starts
    // with 1 HP, the reserve included. The check above would have raised just one.
    if ((battleId == 227 || battleId == 228) && !app->checkFlag(972)) {
        for (std::uint32_t n = 0; n < party.m_count; ++n) {
            KX3App::CharacterStatus* status = fighting(party.m_ids[n]) ? app->getCharacterStatus(party.m_ids[n]) : nullptr;
            if (status != nullptr && status->hp <= 0) {
                status->hp = 1;
            }
        }
    }
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        const std::uint16_t id = party.m_ids[n];
        if (!fighting(id)) {
            continue;
        }
        // A member that can't be created is skipped and the rest still join. Each one created goes
        // into partyChars and into either the reserve or the active list. That choice uses the
        // party's id, even when the character returned is a proxy.
        BattleCharWork* character = spawnPartyChar(id, true);
        if (character == nullptr) {
            continue;
        }
        (void)partyChars.append(character);
        (void)(inReserve(id) ? reserveParty : activeParty).append(character);
        character->stateFlags |= BattleCharWork::kPartyMark;
        // A member who enters at zero strength is put straight into the defeated state: condition,
        // AI state, task and flag are set together, and the model's script threads are stopped so
        // that no earlier animation script runs on.
        if (character->isIncapacitated(false)) {
            (void)character->magicWork->addCondition(COND_DEATH, false, 255, 0, 100);
            character->aiWork->resetCurrentAction();
            character->aiWork->state = 13;
            if (character->chara != nullptr) {
                for (std::int32_t thread = 0; thread < static_cast<std::int32_t>(CharWork::kThreadCount); ++thread) {
                    character->chara->stopScriptThread(thread);
                }
            }
            character->setTask(3);
            character->stateFlags |= 0x10000u;
        }
    }
}

// The first call for a character records it as having left. The next call takes it off the list
// and restores it to the fight, so calls must come in pairs.
void BattleProc::toggleLeftFight(BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    if (!leftChars.contains(character)) {
        (void)leftChars.append(character);
        return;
    }
    (void)leftChars.remove(character);
    if (atManager != nullptr) {
        // The turn delay comes from action 4's timeB, or 0 if the character has no such action. It
        // is worked out before the icon is moved.
        const BattleActionRow* entry = character->aiWork->findAction(4);
        const std::int32_t delay = atManager->delayFor(character, entry != nullptr ? entry->data.timeB : 0);
        if (UIBtlAtIcon* icon = atManager->findIcon(character, false)) {
            atManager->placeIcon(icon, 0, 3);
        }
        atManager->moveIcon(character, -1, false, false);
        atManager->moveIcon(character, delay, false, true);
    }
    // The death condition is lifted before HP is given back. Adding the full maximum is enough to
    // fill the bar from 0.
    character->magicWork->cureCondition(COND_DEATH, false);
    KX3App::CharacterStatus& status = character->getStatus();
    character->addHP(status.maxHp);
    character->stateFlags &= ~BattleCharWork::kKnockedOut;
    // The task to resume was kept in nextTaskId; it is read before being reset, as the other order
    // would start kNoTask.
    character->setTask(character->nextTaskId);
    character->nextTaskId = BattleCharWork::kNoTask;
    character->aiWork->state = BattleAiWork::kStateIdle;
    (void)character->playAni("InitPlayEffect");
    (void)character->playAni("AniBtlInit");
    refreshMiniMeters(character, 1);
    if (character->chara != nullptr) {
        character->chara->clearFlags(CharWork::kFlagIntangible, false);
        character->chara->activate(true);
    }
    if (MonsDataInfoManager* notebook = notebookOf(*this); notebook != nullptr) {
        const char* name = character->statusRow.name.c_str();
        // A negative index means the notebook has no entry and could not add one, so the level is
        // raised only for a name it holds.
        if (name != nullptr && notebook->findOrAdd(name) >= 0) {
            frameworkLog(2, "戦闘手帳：登録(%s)\n", name);
            notebook->raiseValue(name, status.baseLevel);
        }
    }
}

// Repeats the set-up steps of createBattleCharacter in the same order on a character that already
// exists, with row, level and size chosen by the caller. With addParts false no body parts are
// added.
void BattleProc::setupCharFromScript(BattleCharWork* character, const ScriptScn* script, const StatusData& row,
                                     std::uint16_t level, float size, bool addParts) {
    if (character == nullptr) {
        return;
    }
    (void)character->setupFromRow(row, level, size);
    character->aiWork->loadTables(script, true);
    character->addCollision(script);
    if (addParts) {
        AddPart(this, character, script);
    }
}

// Widens the others only for the length of one buildCells call. With a radius of 0.5, each one
// standing on the field is widened by 0.55, so cells closer than that are not offered to the
// newcomer.
void BattleProc::makeRoomAround(BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    // Everyone who stands on the field and counts keeps the newcomer's
    // radius and a little more clear around them while the cells are built.
    const float grow = character->getRadius() + 0.05f;
    const auto takesRoom = [this](const BattleCharWork* c) {
        // Characters without a model, with an inactive one, found in the lists searched here, or
        // in an alternate form take up no room. The newcomer isn't singled out: if it is in chars
        // and passes, it is widened too.
        return c->chara != nullptr && !c->chara->hasFlags(CharWork::kFlagInactive) &&
               !findCharInLists(c, false, true, true) && (c->stateFlags & BattleCharWork::kAlternateForm) == 0;
    };
    for (BattleCharWork* c : chars) {
        if (takesRoom(c)) {
            c->roomWidening = grow;
        }
    }
    battleMap.buildCells(nullptr, false, true);
    // The widening is cleared for the whole list, not just those that got it. Left in place, it
    // would distort the next build of the cells.
    for (BattleCharWork* c : chars) {
        c->roomWidening = 0.0f;
    }
}

// Goes through partyChars, so setupParty must have filled it. Each HUD part is optional and
// skipped when null; without the turn order manager the slot is -1.
void BattleProc::registerPartyWithHud() {
    for (BattleCharWork* member : partyChars) {
        const std::int32_t slot = atManager != nullptr ? atManager->addActor(member) : -1;
        if ((member->workFlags & BattleCharWork::kVardanPartner) != 0 && slot > 0) {
            member->vardanFaceSlot = static_cast<std::uint16_t>(slot);
        }
        if (miniMeters != nullptr) {
            miniMeters->add(member);
        }
        if (statusManager != nullptr) {
            (void)statusManager->addWindow(member);
        }
        // The face slot is written only if the current index is in range and its record belongs to
        // this member. A slot of 0 or -1 is not stored.
        if ((member->workFlags & BattleCharWork::kVardanPartner) != 0 && slot > 0 &&
            vardanSlotIndex < vardanSlotCount && vardanSlots[vardanSlotIndex].partner == member) {
            vardanSlots[vardanSlotIndex].atFaceSlot = static_cast<std::uint16_t>(slot);
        }
    }
    // Saving waits until the loop has added the windows of the whole party, so the saved set is
    // complete.
    if (statusManager != nullptr) {
        statusManager->saveWindows();
    }
    if (isVardanBattle()) {
        showLeadPilot();
        showCurrentPartner();
    }
}
