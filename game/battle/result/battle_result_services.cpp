// What the result side serves the battle flow and the scripts with besides
// its sequences: the group victory's field characters, the victory link
// talk's scene, and at the battle's end the master quartz's progress written
// into the game data with the status of every wearer of a levelled quartz.
#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_time.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_text.h"

namespace {

constexpr float kDefaultRadius = 1.7f;
constexpr float kDefaultHeight = 0.5f;
constexpr float kWinLinkFade = 0.25f;

// Null outside a battle or before its map is set, so callers test the result.
FieldMap* battleField() {
    BattleProc* battle = getBattleProc();
    return battle != nullptr ? battle->fieldMap : nullptr;
}

}  // namespace

// ---- The group victory's characters ----

void BattleResultManager::createGroupVictoryChars() {
    FieldMap* field = battleField();
    KX3App* app = getApp();
    if (field == nullptr || app == nullptr) {
        return;
    }
    const NameTable* names = app->getNameTable();
    // Collects only the characters created below. Members already in the field are skipped and
    // stay out of groupChars, so releaseGroupVictoryChars() does not remove characters that were
    // there before.
    Zizuz::PArray<std::uint16_t> made;
    for (const std::uint16_t id : groupMembers) {
        if (field->findChara(id, 1) != nullptr) {
            continue;
        }
        const NameTableData* row = names != nullptr ? names->find(id) : nullptr;
        const char* script = row != nullptr ? row->m_animationScript.c_str() : nullptr;
        const char* name = app->getCharacterName(id, 1);
        Zizuz::logPrintf(2, "グループ勝利キャラ作成:%02d(%s)\n", static_cast<int>(id), name != nullptr ? name : "");
        CharWork* c = field->createChara(nullptr, nullptr, id, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f),
                                         Vector3(1.0f, 1.0f, 1.0f), kDefaultRadius, kDefaultHeight, 0, 1, 3, 8, true,
                                         0, false);
        // A member that could not be created is not recorded, so there is nothing to release for
        // it later.
        if (c == nullptr) {
            continue;
        }
        // The name row is optional: without one, or with an empty script name, the character stays
        // in the field without an animation script.
        if (script != nullptr && script[0] != '\0') {
            (void)c->loadAniScript(script, false, false);
        }
        (void)made.pushBack(id);
    }
    (void)groupChars.reset();
    for (const std::uint16_t id : made) {
        (void)groupChars.pushBack(id);
    }
}

void BattleResultManager::releaseGroupVictoryChars() {
    FieldMap* field = battleField();
    if (field == nullptr) {
        return;
    }
    for (const std::uint16_t id : groupChars) {
        // Looked up again by id rather than kept as a pointer, so a character that has left the
        // field in the meantime is simply passed over.
        if (CharWork* c = field->findChara(id, 1)) {
            field->releaseCharacter(c);
        }
    }
}

// ---- The victory link talk's scene ----

void BattleResultManager::startWinLink() {
    if (letterboxNode != nullptr) {
        letterboxNode->fadeTo(1.0f, kWinLinkFade, 0);
    }
    // The frame strip and the battle time make way for the letterbox over the same 0.25 s. The
    // casts give the list one element type.
    for (UIItem* item : {static_cast<UIItem*>(frameStrip), static_cast<UIItem*>(battleTime)}) {
        if (item != nullptr) {
            item->fadeTo(0.0f, kWinLinkFade, 0);
        }
    }
    showPrompt(false, false, kWinLinkFade);
}

void BattleResultManager::endWinLink() {
    if (letterboxNode != nullptr) {
        letterboxNode->fadeTo(0.0f, kWinLinkFade, 0);
    }
    // The frame strip returns as the letterbox goes; the battle time is not faded back here.
    if (frameStrip != nullptr) {
        frameStrip->fadeTo(1.0f, kWinLinkFade, 0);
    }
    showPrompt(true, false, kWinLinkFade);
}

void BattleProc::startWinLink() {
    if (resultManager != nullptr) {
        resultManager->startWinLink();
    }
}

void BattleProc::endWinLink() {
    if (resultManager != nullptr) {
        resultManager->endWinLink();
    }
}

// ---- The battle's end ----

void BattleResultExp::commitResults(KX3App* gameData) {
    ItemManager* items = gameData != nullptr ? gameData->getItemManager() : nullptr;
    if (items == nullptr) {
        return;
    }
    // Holds a quartz whose level rose, with its new level, so that the status work can wait until
    // the records of all rows are written.
    struct Levelled {
        std::uint16_t id;
        std::uint16_t level;
    };
    std::vector<Levelled> levelled;
    for (UIBtlResult_Exp* row : rows) {
        for (const UIBtlResult_MasterQuartzExp* record : row->quartz) {
            // Empty places, records not marked as listed and records without an item carry nothing
            // to store.
            if (record == nullptr || record->listed == 0 || record->itemId == UIBtlResult_MasterQuartzExp::kNoItem) {
                continue;
            }
            // Only the game data's master quartz keep a record; others
            // (3650-3689 and any id outside) are not written.
            if (MasterQuartzProgress* progress = items->area().findMasterQuartzRecord(record->itemId)) {
                // The record takes the level and the count's current value as they stand at this
                // call, so what is stored depends on how far the count has run.
                progress->level = static_cast<std::uint8_t>(record->level);
                progress->exp = record->expCount.current;
            }
            // Two rows can hold the same quartz id; the first record with a level-up is kept, so
            // each quartz is handled once below. This test does not depend on a progress record
            // having been found.
            if (record->levelledUp != 0 &&
                std::none_of(levelled.begin(), levelled.end(), [&](const Levelled& l) { return l.id == record->itemId; })) {
                levelled.push_back({record->itemId, record->level});
            }
        }
    }
    for (const Levelled& quartz : levelled) {
        items->setMasterQuartzLevel(quartz.id, quartz.level, false);
        const ItemData* itemRow =
            gameData->getTables().item != nullptr ? gameData->getTables().item->find(quartz.id) : nullptr;
        const char* quartzName = itemRow != nullptr ? itemRow->action.name.c_str() : nullptr;
        // Every id from 0 to 63 is tried with both quartz slots, so a quartz worn in either one
        // refreshes its wearer. A wearer with two levelled quartz is refreshed once for each.
        for (std::uint32_t id = 0; id < 64; ++id) {
            if (items->getQuartz(id, 0) != quartz.id && items->getQuartz(id, 1) != quartz.id) {
                continue;
            }
            KX3App::CharacterStatus* status = gameData->getCharacterStatus(id);
            if (status == nullptr) {
                continue;
            }
            const char* wearer = gameData->getCharacterName(static_cast<std::int32_t>(id), 1);
            Zizuz::logPrintf(2, " マスタークオーツレベルアップ(ステータス更新) %d(%s) 装備者[%s]\n",
                             static_cast<int>(quartz.id), quartzName != nullptr ? quartzName : "",
                             wearer != nullptr ? wearer : "");
            // A copy, because the refresh rewrites the status behind the pointer and the old
            // values and maxima are needed afterwards.
            const KX3App::CharacterStatus before = *status;
            gameData->refreshCharacterStatus(id);
            // A full bar stays full and a partial one keeps its value: with the maximum rising
            // from 1000 to 1100, 1000 becomes 1100 but 900 stays 900. Should the maximum fall
            // below the old value, the value is cut to it.
            status->hp = before.hp >= before.maxHp ? status->maxHp : std::min(before.hp, status->maxHp);
            status->ep = before.ep >= before.maxEp ? status->maxEp : std::min(before.ep, status->maxEp);
            // CP is only cut to the new maximum; a full 200 stays 200 when the maximum grows.
            status->cp = std::min(before.cp, status->maxCp);
        }
    }
}
