/*
 * Counts one character's experience up to base + gained and draws the row that shows it. countUp()
 * advances shownExp, level, finished and nextThreshold; update() then turns those fields into the
 * gain text and the ring's fill, so it should follow the count within a frame. grantSpecialBonus()
 * only stores bonus amounts on the row and its quartz panels, without moving the count. clearRow()
 * empties all of this so that the row can be used again.
 */
#include "game/battle/result/ui_btl_result_exp.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/result/result_level_count.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/battle/result/ui_item_btl_line_v.h"
#include "game/battle/result/ui_item_exp_circle_guage.h"
#include "game/battle/battle_widget_state.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/missions/table_text_format.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

constexpr float kBonusGreen[4] = {0.502f, 1.0f, 0.502f, 1.0f};

void colourGreen(UIItem* text) {
    if (text != nullptr) {
        text->colorTo(kBonusGreen[0], kBonusGreen[1], kBonusGreen[2], kBonusGreen[3], 0.0f, 0);
    }
}

}  // namespace

UIBtlResult_Exp::UIBtlResult_Exp(const BattleTable* table, UIScript* ui, UIItem* parentItem) {
    using namespace BattleUiRows;
    setParent(parentItem);
    const BattleUIData* lineRow = find(table, 10506);
    // The bar is made even without its layout row, but then hidden because it has no data to draw.
    bar = new UIItem_BtlLineV();
    bar->setParent(this);
    if (lineRow != nullptr) {
        const auto& v = lineRow->layout;
        bar->setData(width(lineRow), height(lineRow), v[kSourceLeft], v[kSourceTop], width(lineRow), v[kPosX],
                     v[kPosY], image(lineRow, ui));
    } else {
        bar->hide();
    }
    const Vector2 namePlace = BattleUiRows::position(find(table, 10536));
    nameText = UIItem_Text::create(this, "", 32.0f, true, false, namePlace.getX(), namePlace.getY(), 0.0f);
    const BattleUIData* barRow = find(table, 10538);
    barSprite = makeSprite(barRow, ui, this, 1.0f);
    // The gain text takes its place from the same layout row as the sprite behind it.
    const Vector2 gainPlace = BattleUiRows::position(barRow);
    gainedText = UIItem_Text::create(this, "", 28.0f, true, true, gainPlace.getX(), gainPlace.getY(), 1.0f);
    if (gainedText != nullptr) {
        gainedText->align = 1;
    }
    // Starts invisible; playLevelUpPop() brings it up when a level is gained.
    levelUpMark = makeSprite(find(table, 10544), ui, this, 0.0f);
    ring = new UIItem_ExpCircleGuage(this);
    const Vector2 ringPlace = BattleUiRows::position(find(table, 10540));
    ring->moveTo(ringPlace.getX(), ringPlace.getY(), 0.0f, 0);
    ring->scaleTo(0.65f, 0.65f, 0.0f, 0);
    const float rowHeight = height(lineRow);
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        quartz[slot] = new UIBtlResult_MasterQuartzExp(table, ui, this);
        quartz[slot]->slotKind = static_cast<std::int32_t>(slot);
        quartz[slot]->moveTo(0.0f, rowHeight + 40.0f * static_cast<float>(slot), 0.0f, 0);
    }
}

UIBtlResult_Exp::~UIBtlResult_Exp() {
    // The row owns its panels and pieces, but effect is not deleted here: the row only plays it
    // back in render().
    for (UIBtlResult_MasterQuartzExp*& panel : quartz) {
        delete panel;
        panel = nullptr;
    }
    delete ring;
    delete levelUpMark;
    delete gainedText;
    delete barSprite;
    delete nameText;
    delete bar;
}

std::int64_t UIBtlResult_Exp::threshold(std::uint32_t target, bool force) const {
    const KX3App* app = getApp();
    return app != nullptr ? app->getExpForLevel(characterId, target, force) : 0;
}

bool UIBtlResult_Exp::countUp(float dt, bool instant) {
    const KX3App* app = getApp();
    // Nothing can be counted for such a row, so it reports finished at once and a caller waiting
    // for it isn't held up.
    if (character == nullptr || characterId == kNoCharacter || app == nullptr) {
        finished = 1;
        return false;
    }
    const std::uint16_t cap = app->getMaxLevel();
    // Holds references to shownExp, level and finished, so the shared count writes straight into
    // this row. A negative gain counts as 0, which keeps the target from falling below base. For
    // example, with 1200 shown, a gain of 300 and the next level at 1400, the first segment runs
    // 200 points in 0.2 s, the level rises, and the last 100 points take 0.1 s.
    const ResultLevelCount::Counting counting{shownExp, level, finished,
                                              base + static_cast<std::uint32_t>(std::max(gained, 0)), cap};
    const char* name = app->getCharacterName(characterId, 1);
    const bool levelled = ResultLevelCount::countUp(
        counting, dt, instant, [&](std::uint32_t l) { return threshold(l); },
        [&](std::uint32_t reached) {
            Zizuz::logPrintf(2, "!!! LevelUp !!! name:%s Lv:%d\n", name != nullptr ? name : "",
                             static_cast<int>(reached));
            // Runs once for each level gained, so an instant count across three levels comes
            // through here three times in one call.
            ResultLevelCount::playLevelUpPop(levelUpMark, 8.0f);
        });
    // Computed after the count because level may have risen. At the cap it stays on the cap's own
    // total, as there is no next level to aim for.
    nextThreshold = static_cast<std::int32_t>(threshold(level < cap ? level + 1u : cap));
    return levelled;
}

void UIBtlResult_Exp::grantSpecialBonus() {
    const KX3App* app = getApp();
    // A nonzero bonus marks the grant as made. A row at the level cap keeps 0 and can pass again,
    // but the panels' amounts are assigned rather than added, so they don't pile up.
    if (bonus != 0 || characterId == kNoCharacter || app == nullptr) {
        return;
    }
    const std::uint16_t cap = app->getMaxLevel();
    if (level < cap) {
        // One level's worth is the distance between two totals: 10000 and 13000 give 3000.
        std::int64_t amount = std::min<std::int64_t>(threshold(level + 1u) - threshold(level), kGainCap);
        const std::int64_t top = threshold(cap);
        // Measured from the total shown now: at 119000 with a top of 120000, a bonus of 3000 is
        // cut to 1000.
        if (static_cast<std::int64_t>(shownExp.current) + amount > top) {
            amount = top - shownExp.current;
        }
        bonus = static_cast<std::uint32_t>(std::max<std::int64_t>(amount, 0));
        colourGreen(gainedText);
    }
    for (UIBtlResult_MasterQuartzExp* panel : quartz) {
        // Only levels 1 to 14 can still gain; an empty record or a panel without an owner is
        // passed over.
        if (panel == nullptr || panel->level < 1 || panel->level > 14 || panel->ownerCharId == 0xFFFF) {
            continue;
        }
        // Forced, so that a character already at the level cap still yields a level's worth for
        // its quartz.
        const std::int64_t oneLevel = threshold(level + 1u, true) - threshold(level, true);
        std::int64_t amount = app->correctMasterQuartzExp(
            static_cast<std::int32_t>(std::clamp<std::int64_t>(oneLevel, 0, INT32_MAX)), panel->level,
            app->getMasterQuartzChrLevel(panel->level), panel->slotKind == 1, nullptr);
        amount = std::min<std::int64_t>(amount, kGainCap);
        const std::int64_t top = UIBtlResult_MasterQuartzExp::threshold(UIBtlResult_MasterQuartzExp::kTopLevel);
        // The quartz is limited from baseExp, its total before the gain, unlike the character
        // above, who is limited from the total shown.
        if (static_cast<std::int64_t>(panel->baseExp) + amount > top) {
            amount = top - panel->baseExp;
        }
        panel->bonusExp = static_cast<std::uint32_t>(std::max<std::int64_t>(amount, 0));
        colourGreen(panel->gainText);
        colourGreen(panel->mergedText);
        Zizuz::logPrintf(2, "｜ special bonus: character %d quartz %s +%u\n", static_cast<int>(characterId),
                         panel->nameText != nullptr ? panel->nameText->getText() : "", panel->bonusExp);
    }
}

bool UIBtlResult_Exp::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // Formatted anew each frame, so a change to gained shows without any further call.
    BoundedText<64> gain;
    gain.appendf(getSystemText(1037), gained);
    if (gainedText != nullptr) {
        gainedText->setText(gain.c_str(), 0.0f);
    }
    const KX3App* app = getApp();
    if (ring != nullptr) {
        ring->level = level;
        // At the cap nextThreshold equals the level's own total, which would make the fill 0 of 0,
        // so the ring is set full instead.
        if (app != nullptr && level >= app->getMaxLevel()) {
            ring->setFill(1.0f, 1.0f);
        } else {
            // Only progress within the level fills the ring: a level from 1000 to 1400 with 1100
            // shown gives 100 of 400.
            const std::int64_t floor = threshold(level);
            ring->setFill(static_cast<float>(static_cast<std::int64_t>(shownExp.current) - floor),
                          static_cast<float>(nextThreshold - floor));
        }
    }
    const float alpha = getWorldAlpha(true);
    for (UIItem* child : {static_cast<UIItem*>(bar), static_cast<UIItem*>(nameText), static_cast<UIItem*>(barSprite),
                          static_cast<UIItem*>(gainedText), static_cast<UIItem*>(levelUpMark),
                          static_cast<UIItem*>(ring)}) {
        if (child != nullptr) {
            // The other pieces are handed the row's world alpha directly, so they stop inheriting
            // it. The level-up mark is left out because it runs its own fade, which this would
            // override.
            if (child != levelUpMark) {
                child->clearFlags(kInheritAlpha);
                BattleWidgets::holdAlpha(child, alpha);
            }
            (void)child->update(dt);
        }
    }
    for (UIBtlResult_MasterQuartzExp* panel : quartz) {
        if (panel != nullptr) {
            (void)panel->update(dt);
        }
    }
    return true;
}

// Draws back to front: the line, name, ring and gain sprite, then the effect over them, and last
// the level-up mark and gain text so that the flash can't cover them. The quartz panels are
// updated with the row but not drawn from here.
void UIBtlResult_Exp::render() {
    if (rowHidden != 0 || isUIItemHidden(this)) {
        return;
    }
    for (UIItem* piece : {static_cast<UIItem*>(bar), static_cast<UIItem*>(nameText), static_cast<UIItem*>(ring),
                          static_cast<UIItem*>(barSprite)}) {
        if (piece != nullptr) {
            piece->render();
        }
    }
    if (effect != nullptr && effect->isPlaying(false)) {
        effect->drawImmediate(15);
    }
    for (UIItem* piece : {static_cast<UIItem*>(levelUpMark), static_cast<UIItem*>(gainedText)}) {
        if (piece != nullptr) {
            piece->render();
        }
    }
}

// Setting bonus to 0 allows the next grant, and emptying countedEnemies lets the same enemies be
// credited again. rowHidden keeps render() from drawing until it is set back to 0.
void UIBtlResult_Exp::clearRow() {
    character = nullptr;
    characterId = kNoCharacter;
    level = 0;
    // Set without a duration, so no unfinished segment carries over into the next count.
    shownExp.set(0, 0.0f, 0);
    base = 0;
    gained = 0;
    nextThreshold = 0;
    bonus = 0;
    rowHidden = 1;
    finished = 0;
    reserve = 0;
    (void)countedEnemies.reset();
    for (UIBtlResult_MasterQuartzExp* record : quartz) {
        if (record != nullptr) {
            record->clearRecord();
        }
    }
}
