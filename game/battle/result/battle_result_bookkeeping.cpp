// The arithmetic behind the victory screen: the party's experience rows set
// up at the battle's start, each fallen enemy credited to them once (with
// the character's experience quartz and its master quartz's share), and the
// tactical total multiplied in at the end; the master-quartz records of the
// rows and the list that merges them for the result screen.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/link/battle_result_link_exp.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_result_master_quartz_exp_list.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/battle_table.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_effect.h"
#include "game/ui/ui_text.h"

namespace {

// An enemy with this state bit is skipped by onEnemyDefeated: it neither raises the count of the
// defeated nor pays any experience.
constexpr std::uint32_t kNeverCounted = 0x8000;
constexpr std::uint32_t kFallsInRobotBattle = 0x10000000;
constexpr std::int32_t kExpUpEffect = 47;
// Both ends belong to the range. UIBtlResult_MasterQuartzExp::fill leaves the record cleared for
// such an id, so these quartz never gain or appear in the list.
constexpr std::uint16_t kFirstUnrecordedQuartz = 3650;
constexpr std::uint16_t kLastUnrecordedQuartz = 3689;
// Limits what one battle can add, not the total. Characters and quartz share it, and it applies
// again after the tactical multiplication.
constexpr std::int64_t kGainCap = 99999;
constexpr std::uint32_t kManyListed = 15;
constexpr std::uint32_t kMaxRowsBeforeLowerLinkPanel = 7;

bool robotBattle() {
    const BattleProc* battle = getBattleProc();
    return battle != nullptr && battle->isVardanBattle();
}

// While the battle has this flag, creditEnemy pays fallen party members as well.
bool countsEveryFall() {
    const BattleProc* battle = getBattleProc();
    return battle != nullptr && (battle->battleFlags & BattleProc::kDefeatIsWin) != 0;
}

// Gives "-" for a missing or empty name, so the log lines that print it with %s never receive
// null.
const char* quartzName(const UIBtlResult_MasterQuartzExp& record) {
    const char* name = record.nameText != nullptr ? record.nameText->getText() : nullptr;
    return name != nullptr && name[0] != '\0' ? name : "-";
}

const char* characterName(const KX3App& app, std::uint16_t id) {
    const char* name = id != 0xFFFF ? app.getCharacterName(id, 1) : nullptr;
    return name != nullptr ? name : "-";
}

}  // namespace

// ---- The quartz records ----

void UIBtlResult_MasterQuartzExp::clearRecord() {
    wearer = nullptr;
    ownerCharId = 0xFFFF;
    iconId = -1;
    itemId = kNoItem;
    level = 0;
    baseExp = 0;
    gainedExp = 0;
    bonusExp = 0;
    countDone = 0;
    otherGroup = 0;
    levelledUp = 0;
    listed = 0;
    absorbed = 0;
    expCount.set(0, 0.0f, 0);
    hide();
}

// Adds to the battle's gain under two limits: kGainCap first, then the room left up to the top
// level's threshold. A negative amount counts as zero. With 99990 gained, 50 more gives 99999;
// with a base 30 below the top, the gain stops at 30. The sums are 64-bit so that they cannot wrap
// before they are limited.
void UIBtlResult_MasterQuartzExp::addGain(std::int64_t amount) {
    std::int64_t gain = std::min<std::int64_t>(static_cast<std::int64_t>(gainedExp) + std::max<std::int64_t>(amount, 0),
                                               kGainCap);
    const std::int64_t top = threshold(kTopLevel);
    if (static_cast<std::int64_t>(baseExp) + gain > top) {
        // A base already past the top would make the difference negative, and the unsigned field
        // would turn that into a huge gain.
        gain = std::max<std::int64_t>(top - baseExp, 0);
    }
    gainedExp = static_cast<std::uint32_t>(gain);
}

// Takes the quartz from the fighter's own two slots when there is a fighter, otherwise from the
// item manager by character id. With neither a fighter nor an id the record stays cleared and
// hidden.
void UIBtlResult_MasterQuartzExp::fill(BattleCharWork* c, std::uint16_t charId, std::uint32_t slot) {
    clearRecord();
    wearer = c;
    ownerCharId = charId;
    if (c == nullptr && charId == 0xFFFF) {
        return;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    std::uint16_t id = kNoItem;
    std::uint32_t exp = 0;
    std::uint32_t quartzLevel = 0;
    if (c != nullptr && slot < 2) {
        id = c->masterQuartz[slot].itemId;
        exp = c->masterQuartz[slot].exp;
        quartzLevel = c->masterQuartz[slot].level;
    } else if (items != nullptr) {
        id = items->getEquip(charId, slot);
        quartzLevel = items->getMasterQuartzLevel(id);
        exp = items->getMasterQuartzExp(id);
    }
    // An empty slot still keeps the wearer and owner set above; only the quartz fields stay at
    // their cleared values.
    if (id == kNoItem) {
        return;
    }
    const ItemData* row =
        app != nullptr && app->getTables().item != nullptr ? app->getTables().item->find(id) : nullptr;
    // An id without a table row leaves itemId at kNoItem although level and experience are still
    // taken over below. Code that must skip such a record has to test itemId, as creditEnemy and
    // the list do.
    if (row != nullptr) {
        if (id >= kFirstUnrecordedQuartz && id <= kLastUnrecordedQuartz) {
            // Wearer and owner were already set, so the record is cleared a second time. With the
            // owner back at 0xFFFF, applyTacticalBonus passes over it too.
            clearRecord();
            return;
        }
        itemId = id;
        iconId = items != nullptr ? items->getItemIconId(row->action.category, row) : -1;
        if (nameText != nullptr) {
            nameText->setText(row->action.name.c_str(), 0.0f);
        }
    }
    baseExp = exp;
    expCount.set(exp, 0.0f, 0);
    level = static_cast<std::uint16_t>(quartzLevel);
    gainedExp = 0;
    // At the top level there is no next threshold, so the top level's own is used.
    nextExp = static_cast<std::uint32_t>(threshold(level < kTopLevel ? level + 1u : kTopLevel));
}

// ---- The experience rows ----

std::int64_t UIBtlResult_Exp::capTotal() const {
    // The experience total at the maximum level, which base plus gain may not exceed.
    const KX3App* app = getApp();
    return app != nullptr ? app->getExpForLevel(characterId, app->getMaxLevel(), false) : 0;
}

void UIBtlResult_Exp::setRow(BattleCharWork* c) {
    character = c;
    gained = 0;
    bonus = 0;
    finished = 0;
    if (c == nullptr) {
        clearRow();
        return;
    }
    // A linked proxy reads its owner's status: the row wants the proxy's own.
    const std::uint32_t proxy = c->stateFlags & BattleCharWork::kLinkedProxy;
    // The bit is saved first and put back below, so a fighter that did not have it does not gain
    // it. Level and experience must be read in between, while the bit is off.
    c->stateFlags &= ~BattleCharWork::kLinkedProxy;
    const KX3App::CharacterStatus& status = c->getStatus();
    level = status.level;
    base = status.exp;
    c->stateFlags |= proxy;
    shownExp.set(base, 0.0f, 0);
    characterId = c->getCharId();
    const KX3App* app = getApp();
    if (app != nullptr) {
        const std::uint16_t cap = app->getMaxLevel();
        // At the level cap the row shows the cap's own threshold, since no higher one can be
        // reached.
        nextThreshold = static_cast<std::int32_t>(threshold(level < cap ? level + 1u : level));
    }
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        if (quartz[slot] != nullptr) {
            // The quartz are filed under the field character's id where there is one, which can
            // differ from the id of the battle entry.
            quartz[slot]->fill(c, c->chara != nullptr ? c->chara->getId() : characterId, slot);
        }
    }
    if (nameText != nullptr) {
        nameText->setText(c->getDisplayName(), 0.0f);
    }
    rowHidden = 0;
}

// Credits one fallen enemy to this row's character and to its quartz. The character's part depends
// on its level and its experience effects; the quartz part is worked out separately from the
// enemy's base experience.
void UIBtlResult_Exp::creditEnemy(const BattleCharWork* enemy) {
    KX3App* app = getApp();
    if (enemy == nullptr || character == nullptr || character->chara == nullptr || characterId >= 64 ||
        app == nullptr) {
        return;
    }
    // The enemy is noted before any test of the character's condition. One that falls while the
    // character is down is therefore used up and is not credited if it is reported again after a
    // revival.
    if (std::find(countedEnemies.begin(), countedEnemies.end(), enemy) != countedEnemies.end()) {
        return;
    }
    (void)countedEnemies.pushBack(enemy);
    // Name, level and base experience come from the owner's entry, while the duplicate test above
    // compares the entry that was handed in.
    const BattleCharWork* data = enemy->getOwnerEntry();
    const std::int32_t enemyLevel = data->getStatus().level;
    std::int64_t amount = app->getEnemyExp(level, data->getCharData().name.c_str(), enemyLevel);
    const bool robot = robotBattle();
    // An incapacitated character gets nothing, and neither do its quartz. There are two
    // exceptions: a robot battle in which the character lacks kFallsInRobotBattle, and a battle
    // whose flag makes every fall count.
    if (character->isIncapacitated(false) &&
        (!robot || (character->stateFlags & kFallsInRobotBattle) != 0) && !countsEveryFall()) {
        return;
    }
    // A character at the level cap skips only its own gain; its quartz are still credited below.
    if (level < app->getMaxLevel()) {
        if (character->magicWork != nullptr && character->magicWork->masterQuartzEnabled != 0) {
            float sum = 0.0f;
            for (const BattleMasterQuartz& slot : character->masterQuartz) {
                const MasterQuartzEffect* effect = slot.quartz != nullptr ? slot.effect(kExpUpEffect) : nullptr;
                if (effect == nullptr) {
                    continue;
                }
                const float factor = effect->values[0];
                Zizuz::logPrintf(2, "｜MasterQuartz(%s)(lv:%d)：★経験値アップ 経験値入手量%.1f倍\n", slot.name(),
                                 static_cast<int>(slot.level), static_cast<double>(factor));
                // Factors add up by their excess over 1 and do not multiply. Two quartz of 1.5
                // give 0.5 + 0.5 = 1.0, so 100 experience becomes 200 and not 225.
                sum += factor - 1.0f;
            }
            if (sum > 0.0f) {
                Zizuz::logPrintf(2, "｜経験値-増加前：%d\n", static_cast<int>(amount));
                amount += static_cast<std::int64_t>(static_cast<double>(amount) * static_cast<double>(sum));
                Zizuz::logPrintf(2, "｜経験値-増加後：%d(%1.1f)\n", static_cast<int>(amount), static_cast<double>(sum));
            }
        }
        std::int64_t gain = std::min<std::int64_t>(static_cast<std::int64_t>(gained) + amount, kGainCap);
        const std::int64_t top = capTotal();
        if (static_cast<std::int64_t>(base) + gain > top) {
            // Near the level cap the gain shrinks to what is left: with 40 points missing, a gain
            // of 100 becomes 40. It never goes below zero.
            gain = std::max<std::int64_t>(top - base, 0);
        }
        gained = static_cast<std::int32_t>(gain);
    }
    if (robot) {
        return;
    }
    // This is the enemy's plain base value, so the experience effects applied to the character's
    // amount above do not reach the quartz.
    const std::int32_t enemyExp = data->levelStatus.baseExp;
    for (UIBtlResult_MasterQuartzExp* record : quartz) {
        // Only levels 1 to 14 are credited; level 0 is what a cleared record holds.
        if (record == nullptr || record->itemId == UIBtlResult_MasterQuartzExp::kNoItem || record->level < 1 ||
            record->level > 14) {
            continue;
        }
        const std::int32_t share =
            app->correctMasterQuartzExp(enemyExp, record->level, enemyLevel, record->slotKind == 1, nullptr);
        // The correction may come down to zero or less, but each fallen enemy is worth at least
        // one point. The caps in addGain can still swallow it.
        record->addGain(std::max(share, 1));
        if (record->ownerCharId != 0xFFFF) {
            Zizuz::logPrintf(2, "｜ マスタークオーツ経験値(%s)(%s):Lv(%d) Exp(%d)\n",
                             characterName(*app, record->ownerCharId), quartzName(*record),
                             static_cast<int>(record->level), static_cast<int>(record->gainedExp));
        }
    }
}

// Multiplies the gains collected by creditEnemy, so it belongs after the last enemy and must run
// once: a second call would multiply the result again.
void UIBtlResult_Exp::applyTacticalBonus(float total) {
    const KX3App* app = getApp();
    if (character == nullptr || app == nullptr) {
        return;
    }
    if (level < app->getMaxLevel()) {
        // The product is cut to a whole number and the bonus is added afterwards, unmultiplied.
        // With 333 gained, a total of 1.5 and a bonus of 20 this gives 499 + 20 = 519.
        const std::int64_t multiplied =
            static_cast<std::int64_t>(std::trunc(static_cast<double>(gained) * static_cast<double>(total))) + bonus;
        Zizuz::logPrintf(2, "獲得経験値(chrId:%3d):%4d = get(%4d) * TP(%.1f)\n", static_cast<int>(characterId),
                         static_cast<int>(multiplied), static_cast<int>(gained), static_cast<double>(total));
        std::int64_t gain = std::min<std::int64_t>(multiplied, kGainCap);
        const std::int64_t top = capTotal();
        if (static_cast<std::int64_t>(base) + gain > top) {
            gain = std::max<std::int64_t>(top - base, 0);
        }
        gained = static_cast<std::int32_t>(std::max<std::int64_t>(gain, 0));
    }
    // In a robot battle creditEnemy gives the quartz nothing, and their bonus is left out here as
    // well.
    if (robotBattle()) {
        return;
    }
    for (UIBtlResult_MasterQuartzExp* record : quartz) {
        if (record == nullptr || record->ownerCharId == 0xFFFF || record->level < 1 || record->level > 14) {
            continue;
        }
        const std::int64_t multiplied =
            static_cast<std::int64_t>(std::trunc(static_cast<double>(record->gainedExp) * static_cast<double>(total))) +
            record->bonusExp;
        // addGain adds to the present gain, so it has to start from zero. For 100 gained and a
        // total of 1.5 the result is 150; without the reset it would be 250.
        record->gainedExp = 0;
        record->addGain(multiplied);
    }
}

void BattleResultExp::applyTacticalBonus(float total) {
    for (UIBtlResult_Exp* row : rows) {
        row->applyTacticalBonus(total);
    }
}

// ---- The manager's share ----

void BattleResultManager::setupExpRows(const BattleCharList& party) {
    if (expPanel == nullptr) {
        return;
    }
    // Every row is cleared first, so rows beyond the present party do not keep a fighter of an
    // earlier setup.
    for (UIBtlResult_Exp* row : expPanel->rows) {
        row->clearRow();
    }
    // Fighters beyond the number of rows get no row and so collect no experience here.
    const std::uint32_t filled = std::min<std::uint32_t>(party.count(), BattleResultExp::kRows);
    for (std::uint32_t n = 0; n < filled; ++n) {
        expPanel->rows[n]->setRow(party[n]);
    }
    if (linkExpPanel != nullptr) {
        // The link panel moves down once the rows need the space: six fighters put it at 702,
        // seven at 756. The party's full count decides, not the number of rows filled.
        linkExpPanel->moveTo(1056.0f, party.count() < kMaxRowsBeforeLowerLinkPanel ? 702.0f : 756.0f, 0.0f, 0);
    }
}

void BattleResultManager::onEnemyDefeated(BattleCharWork* enemy) {
    // A linked proxy is not an enemy of its own, so it is left out of the count and the
    // experience.
    if (enemy == nullptr || (enemy->stateFlags & (BattleCharWork::kLinkedProxy | kNeverCounted)) != 0) {
        return;
    }
    // Counted before the panel test, so the number is right even when there is no experience
    // panel.
    ++defeatedEnemies;
    if (expPanel == nullptr) {
        return;
    }
    for (UIBtlResult_Exp* row : expPanel->rows) {
        if (row->character != nullptr) {
            row->creditEnemy(enemy);
        }
    }
}

// ---- The master-quartz list ----

void BattleResultMasterQuartzExpList::build(BattleResultExp* expPanel) {
    (void)panels.reset();
    // The list only points at the records inside the experience rows, so merging and hiding below
    // change the rows' own records.
    if (expPanel == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    for (UIBtlResult_Exp* row : expPanel->rows) {
        for (UIBtlResult_MasterQuartzExp* record : row->quartz) {
            if (record != nullptr) {
                // Every record starts in the other group; a wearer, its own or that of a
                // duplicate, takes it out in the next pass.
                record->otherGroup = 1;
                record->listed = 0;
                record->absorbed = 0;
            }
        }
    }
    const auto nameOf = [app](const UIBtlResult_MasterQuartzExp* record) {
        return app != nullptr && record->ownerCharId != 0xFFFF ? characterName(*app, record->ownerCharId) : "-";
    };
    for (UIBtlResult_Exp* row : expPanel->rows) {
        for (UIBtlResult_MasterQuartzExp* record : row->quartz) {
            if (record == nullptr || record->itemId == UIBtlResult_MasterQuartzExp::kNoItem) {
                continue;
            }
            // The first record met with an item id represents that quartz; later ones with the
            // same id are merged into it or dropped.
            UIBtlResult_MasterQuartzExp* same = nullptr;
            for (UIBtlResult_MasterQuartzExp* listed : panels) {
                if (listed->itemId == record->itemId) {
                    same = listed;
                    break;
                }
            }
            if (same != nullptr) {
                // It is enough that one holder of the quartz has a wearer: the listed record then
                // counts as shown even if it has none itself.
                if (record->wearer != nullptr) {
                    same->otherGroup = 0;
                }
                // Only records of different slot kinds are merged. For two of the same kind the
                // later record's gain is left out of the list.
                if (same->slotKind == record->slotKind) {
                    Zizuz::logPrintf(2, "マスタークオーツ経験値合算 失敗(%s) メイン＋メイン　または　サブ＋サブ\n",
                                     nameOf(same));
                } else if (same->absorbed != 0) {
                    Zizuz::logPrintf(2, "マスタークオーツ経験値合算済なのでスキップ(サブはいくつ加算しても半分) (%s)\n",
                                     nameOf(record));
                } else {
                    // A listed record takes in one other at most, so a third holder of the quartz
                    // adds nothing. Merging 300 with 150 gives 450, still subject to the caps in
                    // addGain.
                    same->absorbed = 1;
                    same->addGain(record->gainedExp);
                }
                continue;
            }
            if (record->wearer != nullptr) {
                record->otherGroup = 0;
            }
            record->listed = 1;
            if (panels.pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR) {
                // A full list refuses the record, so its mark has to be taken back.
                record->listed = 0;
            }
        }
    }
    const std::int64_t top = UIBtlResult_MasterQuartzExp::threshold(UIBtlResult_MasterQuartzExp::kTopLevel);
    std::uint32_t shown = 0;
    for (UIBtlResult_MasterQuartzExp* record : panels) {
        // Quartz of the other group stop one point short of the top level. A base already at the
        // top gets a gain of zero, because the difference of -1 is raised to 0.
        if (record->otherGroup != 0 && static_cast<std::int64_t>(record->baseExp) + record->gainedExp >= top) {
            record->gainedExp = static_cast<std::uint32_t>(std::max<std::int64_t>(top - 1 - record->baseExp, 0));
        }
        shown += record->otherGroup == 0 ? 1u : 0u;
    }
    const BattleUIData* layout = BattleUiRows::find(m_table, 10564);
    float y0 = layout != nullptr ? static_cast<float>(layout->layout[BattleUiRows::kPosY]) : 0.0f;
    float n = 0.0f;
    UIBtlResult_MasterQuartzExp* least = nullptr;
    for (UIBtlResult_MasterQuartzExp* record : panels) {
        const float h = record->getSize().getY();
        const float w = record->getSize().getX();
        if (shown > kManyListed && n == 0.0f) {
            y0 -= h * 0.5f;
        }
        if (record->otherGroup == 0) {
            // n is the number of panels placed so far, and hidden records do not advance it, so
            // the column has no gaps. With a height of 40 and a start of 100, the third shown
            // panel lands at 180.
            record->moveTo(w * 0.18f, n * h + y0, 0.0f, 0);
            record->show();
            n += 1.0f;
        } else {
            record->moveTo(-9999.0f, -9999.0f, 0.0f, 0);
            record->hide();
            // Finds the smallest gain of the other group; on a tie the earlier record stays.
            if (least == nullptr || record->gainedExp < least->gainedExp) {
                least = record;
            }
        }
    }
    // One panel stands for the whole other group, directly below the last shown one. Its name and
    // icon are overwritten in the record itself and stay so until fill sets them again.
    if (least != nullptr) {
        if (least->nameText != nullptr) {
            least->nameText->setText("OTHER", 0.0f);
        }
        least->iconId = 0;
        least->moveTo(least->getSize().getX() * 0.2f, n * least->getSize().getY() + y0, 0.0f, 0);
        least->show();
    }
}
