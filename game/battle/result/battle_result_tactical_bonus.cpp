/*
 * Counts scoring events per kind, tests them against the kind's table row and turns a passed test
 * into an award, which raises the total and slides in a banner. Events enter through countEvent,
 * which goes by way of the result manager when this panel is the manager's own, and otherwise
 * calls canAward and award itself. The banners live apart from the result list: they are stepped
 * and drawn even while the list is hidden. The list is driven from outside by writing kOpen,
 * kClose or kHideNow into state, and update carries out the fades and reports their end through
 * the same field. buildPanels has to run before the list has anything to show.
 */
#include "game/battle/result/battle_result_tactical_bonus.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/ui_btl_result_get_tactical_point.h"
#include "game/battle/result/ui_btl_result_tactical_bonus.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr float kListSpacing = 48.0f;

// How a kind's progress is held against its row's bonusA: kAtLeast passes from bonusA upwards,
// kAtMost passes up to and including bonusA, and kNone ignores progress altogether.
enum class ProgressTest { kAtLeast, kAtMost, kNone };

// A kind not named here falls to kAtLeast, so a new kind that must stay below a limit needs its
// own case. With bonusA 2, a kind 6 passes at progress 0, 1 and 2 and fails at 3, while a kind 0
// fails at 1 and passes from 2.
ProgressTest progressTestOf(std::uint32_t kind) {
    switch (kind) {
        case 6:
        case 7:
        case 8:
        case 9:
            return ProgressTest::kAtMost;
        case 3:
        case 10:
        case 11:
        case 17:
        case 18:
            return ProgressTest::kNone;
        default:
            return ProgressTest::kAtLeast;
    }
}

bool isVardanBattleRunning() {
    const BattleProc* battle = getBattleProc();
    return battle != nullptr && battle->isVardanBattle();
}

// The target information shows its detail or is busy: the banners wait.
bool targetInfoHoldsBanners() {
    const BattleProc* battle = getBattleProc();
    return battle != nullptr && battle->targetInfo != nullptr &&
           (battle->targetInfo->state == BattleTargetInfo::kDetail ||
            battle->targetInfo->state == BattleTargetInfo::kBusy);
}

}  // namespace

// Starts fully transparent with a fade of no duration, so that the first kOpen has something to
// fade up from.
BattleResultTacticalBonus::BattleResultTacticalBonus() { fadeTo(0.0f, 0.0f, 0); }

BattleResultTacticalBonus::~BattleResultTacticalBonus() {
    for (UIBtlResult_TacticalBonus*& line : lines) {
        delete line;
        line = nullptr;
    }
    for (UIBtlResult_GetTacticalPoint*& banner : awardBanners) {
        delete banner;
        banner = nullptr;
    }
    for (UIBtlResult_GetTacticalPoint*& banner : conditionBanners) {
        delete banner;
        banner = nullptr;
    }
    delete frame;
    delete caption;
}

void BattleResultTacticalBonus::buildPanels(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    // A table given after the panels were built still serves the awards.
    if (table != nullptr) {
        m_table = table;
    }
    // The panels are built once. A second call has by now only replaced the table, and building
    // again would lose the pointers to the items already owned.
    if (frame != nullptr || lines[0] != nullptr) {
        return;
    }
    const BattleUIData* frameRow = find(table, 10503);
    // The frame's measures are kept because update lays the list out from them each time it opens,
    // long after the row was read.
    m_frameWidth = width(frameRow);
    m_frameHeight = height(frameRow);
    for (UIBtlResult_GetTacticalPoint*& banner : awardBanners) {
        // The banners get no parent, unlike the caption, frame and lines below, so this panel's
        // own fade does not reach them through a parent. They can therefore appear in mid-battle
        // while the list is transparent.
        banner = new UIBtlResult_GetTacticalPoint(find(table, 10005), ui, nullptr);
    }
    for (UIBtlResult_GetTacticalPoint*& banner : conditionBanners) {
        banner = new UIBtlResult_GetTacticalPoint(find(table, 10006), ui, nullptr);
    }
    caption = makeSprite(find(table, 10511), ui, this, 1.0f);
    if (caption != nullptr) {
        caption->moveTo(0.45f * m_frameWidth, caption->getPosition().getY(), 0.0f, 0);
        // Caption, frame and lines do not inherit the parent's alpha, because update hands them
        // the panel's alpha explicitly.
        caption->clearFlags(kInheritAlpha);
    }
    frame = makeSprite(frameRow, ui, this, 1.0f);
    if (frame != nullptr) {
        frame->clearFlags(kInheritAlpha);
    }
    for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
        lines[kind] = new UIBtlResult_TacticalBonus(table, ui, this, kind);
        lines[kind]->clearFlags(kInheritAlpha);
    }
}

void BattleResultTacticalBonus::countEvent(std::uint32_t kind, bool tryAward) {
    if (kind >= kKinds) {
        return;
    }
    BonusRecord& record = m_records[kind];
    // Stops at 255, since one more step would wrap the byte to 0 and make a much repeated event
    // look as if it had never happened.
    if (record.progress != 255) {
        ++record.progress;
    }
    record.held = 1;
    if (!tryAward) {
        return;
    }
    BattleProc* battle = getBattleProc();
    // The manager is asked only when this object is the panel it owns. A panel standing outside
    // the manager tests and awards on its own records instead.
    if (battle != nullptr && battle->resultManager != nullptr && battle->resultManager->tacticalBonusPanel == this) {
        (void)battle->resultManager->getTacticalPoint(kind);
    } else if (canAward(kind)) {
        award(kind);
    }
}

// Looks in the table given to buildPanels first and in the running battle's table second, so
// awards can be tested before the panels exist. Returns null when neither has the row.
const TacticalBonus* BattleResultTacticalBonus::findRow(std::uint32_t kind) const {
    const TacticalBonus* row = m_table != nullptr ? m_table->findTactical(static_cast<std::uint16_t>(kind)) : nullptr;
    if (row == nullptr) {
        const BattleProc* battle = getBattleProc();
        row = battle != nullptr && battle->battleTable != nullptr
                  ? battle->battleTable->findTactical(static_cast<std::uint16_t>(kind))
                  : nullptr;
    }
    return row;
}

// Changes nothing, so it may be asked at any time. Without a row the answer is no, because there
// is neither a threshold nor a maximum to test.
bool BattleResultTacticalBonus::canAward(std::uint32_t kind) const {
    if (kind >= kKinds || isVardanBattleRunning()) {
        return false;
    }
    const TacticalBonus* row = findRow(kind);
    if (row == nullptr) {
        return false;
    }
    const BonusRecord& record = m_records[kind];
    switch (progressTestOf(kind)) {
        case ProgressTest::kAtLeast:
            if (record.progress < row->bonusA) {
                return false;
            }
            break;
        case ProgressTest::kAtMost:
            if (record.progress > row->bonusA) {
                return false;
            }
            break;
        case ProgressTest::kNone:
            break;
    }
    // bonusB is the maximum number of awards: with bonusB 2 a kind passes at 0 and 1 awards and is
    // refused at 2. For the kAtMost kinds this is what ends repetition, since award puts their
    // progress back to 0, which passes again.
    return record.awards < row->bonusB;
}

void BattleResultTacticalBonus::reset() {
    bonusTotal = 1.0f;
    for (BonusRecord& record : m_records) {
        record = BonusRecord();
    }
}

// Does not test canAward itself, so the caller must have done so. A kind without a row still
// counts an award, but adds 0 to the total and shows an empty name.
void BattleResultTacticalBonus::award(std::uint32_t kind) {
    using namespace BattleUiRows;
    if (kind >= kKinds) {
        return;
    }
    const TacticalBonus* row = findRow(kind);
    // The first idle banner, else the one nearest its end.
    std::uint32_t slot = kAwardBanners;
    for (std::uint32_t n = 0; n < kAwardBanners && slot == kAwardBanners; ++n) {
        if (awardBanners[n] != nullptr && awardBanners[n]->state == UIBtlResult_GetTacticalPoint::kIdle) {
            slot = n;
        }
    }
    // Runs only when no banner was idle. The one with the least time left is taken over, and on
    // equal timers the lower slot wins because the comparison is strict.
    for (std::uint32_t n = 0; n < kAwardBanners && slot == kAwardBanners; ++n) {
        if (awardBanners[n] == nullptr) {
            continue;
        }
        slot = n;
        for (std::uint32_t k = n + 1; k < kAwardBanners; ++k) {
            if (awardBanners[k] != nullptr && awardBanners[k]->timer < awardBanners[slot]->timer) {
                slot = k;
            }
        }
    }
    if (slot < kAwardBanners) {
        UIBtlResult_GetTacticalPoint* banner = awardBanners[slot];
        const BattleUIData* layout = find(m_table, 10005);
        // Each slot has a fixed height on screen, 85 percent of a banner apart. With a banner
        // height of 100, a layout y of 300 and slot 2, y is 100 * 0.85 * 2 + 300 = 470.
        const float y = height(layout) * 0.85f * static_cast<float>(slot) + (layout != nullptr ? layout->layout[kPosY] : 0.0f);
        // The jump to x 1920 takes no time and must come first. It puts a reused banner back at
        // the edge, so that the second move slides it in over 0.2 seconds.
        banner->moveTo(1920.0f, y, 0.0f, 0);
        banner->moveTo(1920.0f - width(layout), y, 0.2f, 2);
        banner->show();
        banner->setText(row != nullptr ? row->name.c_str() : "", false);
    }
    BonusRecord& record = m_records[kind];
    if (record.awards != 255) {
        ++record.awards;
    }
    // Progress starts over, so a kAtLeast kind has to reach its full threshold again for the next
    // award.
    record.progress = 0;
    const float bonus = row != nullptr ? row->bonus : 0.0f;
    bonusTotal = std::min(bonusTotal + bonus, kTotalCap);
    Zizuz::logPrintf(2, "getTacticalPoint:%s(+%1.2f) Total(%2.2f)\n", row != nullptr ? row->name.c_str() : "",
                     static_cast<double>(bonus), static_cast<double>(bonusTotal));
}

void BattleResultTacticalBonus::showApConditionCleared() {
    using namespace BattleUiRows;
    UIBtlResult_GetTacticalPoint* chosen = nullptr;
    std::uint32_t index = 0;
    for (std::uint32_t n = 0; n < kConditionBanners && chosen == nullptr; ++n) {
        if (conditionBanners[n] != nullptr && conditionBanners[n]->state == UIBtlResult_GetTacticalPoint::kIdle) {
            chosen = conditionBanners[n];
            index = n;
        }
    }
    // The same choice as in award: with none idle, the banner with the least time left is reused,
    // the lower index winning a tie.
    for (std::uint32_t n = 0; n < kConditionBanners && chosen == nullptr; ++n) {
        if (conditionBanners[n] == nullptr) {
            continue;
        }
        std::uint32_t least = n;
        for (std::uint32_t k = n + 1; k < kConditionBanners; ++k) {
            if (conditionBanners[k] != nullptr && conditionBanners[k]->timer < conditionBanners[least]->timer) {
                least = k;
            }
        }
        chosen = conditionBanners[least];
        index = least;
    }
    if (chosen == nullptr) {
        return;
    }
    const BattleUIData* row = find(m_table, 10006);
    const float y = height(row) * 0.85f * static_cast<float>(index) + (row != nullptr ? row->layout[kPosY] : 0.0f);
    chosen->moveTo(1920.0f, y, 0.0f, 0);
    chosen->moveTo(1920.0f - width(row), y, 0.2f, 2);
    chosen->show();
    const TacticalBonus* name = m_table != nullptr ? m_table->findTactical(kConditionRow) : nullptr;
    chosen->setText(name != nullptr ? name->name.c_str() : "", false);
}

bool BattleResultTacticalBonus::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const bool skipping = BattleResultManager::isSkipping();
    switch (state) {
        case kOpen: {
            fadeTo(1.0f, kFadeTime, 0);
            float y = m_frameHeight;
            bool first = true;
            // Only awarded kinds take up room, so the list closes up without gaps. With a frame
            // height of 60 and awards in kinds 2, 5 and 9, their lines stand at 60, 108 and 156;
            // the others stay hidden.
            for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
                UIBtlResult_TacticalBonus* line = lines[kind];
                if (line == nullptr) {
                    continue;
                }
                line->hide();
                line->setAwards(m_records[kind].awards);
                if (m_records[kind].awards == 0) {
                    continue;
                }
                if (!first) {
                    y += kListSpacing;
                }
                first = false;
                line->moveTo(0.28f * m_frameWidth, y, 0.0f, 0);
                line->show();
            }
            state = kFadingIn;
            break;
        }
        case kFadingIn:
            // Skipping ends the state at once without waiting for the fade, so whoever waits for
            // kShown or kHiddenState is not held up.
            if (skipping || !BattleWidgets::isFadeRunning(this)) {
                state = kShown;
            }
            break;
        case kClose:
            fadeTo(0.0f, kFadeTime, 0);
            state = kFadingOut;
            break;
        case kFadingOut:
            if (skipping || !BattleWidgets::isFadeRunning(this)) {
                state = kHiddenState;
            }
            break;
        case kHideNow:
            fadeTo(0.0f, 0.0f, 0);
            state = kHiddenState;
            break;
        default:
            break;
    }
    // While the target information holds them back the banners get no time at all, so they stop
    // where they are and go on afterwards instead of running out unseen.
    if (!targetInfoHoldsBanners()) {
        for (UIBtlResult_GetTacticalPoint* banner : awardBanners) {
            if (banner != nullptr) {
                (void)banner->update(dt);
            }
        }
        for (UIBtlResult_GetTacticalPoint* banner : conditionBanners) {
            if (banner != nullptr) {
                (void)banner->update(dt);
            }
        }
    }
    // The alpha is read after the switch above, so a fade set to zero duration this frame already
    // counts here.
    if (state != kHiddenState) {
        const float alpha = getWorldAlpha(true);
        BattleWidgets::updateAtAlpha({caption, frame}, alpha, dt);
        BattleWidgets::updateAtAlpha(lines, alpha, dt);
    }
    return true;
}

void BattleResultTacticalBonus::render() {
    // Drawn ahead of the hidden test, because awards are announced during the battle, when the
    // list itself is hidden.
    BattleWidgets::renderEach(awardBanners);
    BattleWidgets::renderEach(conditionBanners);
    if (state == kHiddenState) {
        return;
    }
    BattleWidgets::renderEach({frame, caption});
    BattleWidgets::renderEach(lines);
}
