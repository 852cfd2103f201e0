/*
 * Counts a quartz's experience up and shows the result as a level, a gain text and a gauge.
 * countUp advances the numbers and detects level-ups, update copies them into the widgets, and
 * render draws the set that suits otherGroup. The gauge depends on nextExp, which countUp
 * refreshes after each step, so calling update alone does not advance the count. A missing child
 * is tolerated throughout, since each use tests for null.
 */
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"

#include <initializer_list>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/result/result_level_count.h"
#include "game/battle/result/ui_item_btl_line.h"
#include "game/missions/table_text_format.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

// A missing row reads as 0, so the constructor can go on with an incomplete table.
float rowValue(const BattleUIData* row, std::uint32_t n) { return row != nullptr ? row->layout[n] : 0.0f; }

}  // namespace

UIBtlResult_MasterQuartzExp::UIBtlResult_MasterQuartzExp(const BattleTable* table, UIScript* ui, UIItem* parentItem) {
    using namespace BattleUiRows;
    setParent(parentItem);
    const BattleUIData* lineRow = find(table, 10551);
    line = new UIItem_BtlLine();
    line->setParent(this);
    if (lineRow != nullptr) {
        const auto& v = lineRow->layout;
        line->setData(width(lineRow), height(lineRow), v[kSourceLeft], v[kSourceTop], v[kSourceBottom],
                      v[kSourceRight], v[kSourceBottom], image(lineRow, ui));
    } else {
        line->hide();
    }
    line->moveTo(0.0f, 0.0f, 0.0f, 0);
    line->fadeTo(1.0f, 0.0f, 0);
    const BattleUIData* iconRow = find(table, 10553);
    // The icon has no widget of its own; render draws it directly and needs these offsets.
    iconOffset[0] = rowValue(iconRow, kPosX);
    iconOffset[1] = rowValue(iconRow, kPosY);
    const Vector2 namePlace = BattleUiRows::position(find(table, 10554));
    nameText = UIItem_Text::create(this, "", 24.0f, true, true, namePlace.getX(), namePlace.getY(), 1.0f);
    backPlate = makeSprite(find(table, 10555), ui, this, 1.0f);
    levelPlate = makeSprite(find(table, 10557), ui, this, 1.0f);
    const Vector2 numberPlace = BattleUiRows::position(find(table, 10556));
    levelNumber = UIItem_Num::create(this, 0.0f, 904.0f, 40.0f, 56.0f, 24.0f, 3, numberPlace.getX(), numberPlace.getY(),
                                     UIServices::systemTexture(UIServices::kImageWindow4), 1.0f);
    if (levelNumber != nullptr) {
        levelNumber->scaleTo(0.5f, 0.5f, 0.0f, 0);
    }
    const Vector2 gainPlace = BattleUiRows::position(find(table, 10558));
    gainText = UIItem_Text::create(this, "", 28.0f, true, true, gainPlace.getX(), gainPlace.getY(), 1.0f);
    mergedText = UIItem_Text::create(this, "", 28.0f, true, true, gainPlace.getX(), gainPlace.getY(), 1.0f);
    if (gainText != nullptr) {
        gainText->align = 1;
    }
    const BattleUIData* frameRow = find(table, 10559);
    const BattleUIData* barRow = find(table, 10560);
    // Both rows are needed. Without either one the gauge stays null and the panel works without
    // it.
    if (frameRow != nullptr && barRow != nullptr) {
        const float frameTexels[4] = {rowValue(frameRow, kSourceLeft), rowValue(frameRow, kSourceTop),
                                      rowValue(frameRow, kSourceRight), rowValue(frameRow, kSourceBottom)};
        const float barTexels[4] = {rowValue(barRow, kSourceLeft), rowValue(barRow, kSourceTop),
                                    rowValue(barRow, kSourceRight), rowValue(barRow, kSourceBottom)};
        gauge = UIItem_Gauge::create(this, width(frameRow), height(frameRow), frameTexels, rowValue(barRow, kPosX),
                                     rowValue(barRow, kPosY), width(barRow), height(barRow), barTexels,
                                     frameRow->layout[kPosX], frameRow->layout[kPosY], image(frameRow, ui), 1.0f);
        if (gauge != nullptr) {
            (void)gauge->setName("m_uiExpGauge");
        }
    }
    // Starts at alpha 0 and is left to the pop in countUp to bring out.
    levelUpSprite = makeSprite(find(table, 10544), ui, this, 0.0f);
}

UIBtlResult_MasterQuartzExp::~UIBtlResult_MasterQuartzExp() {
    delete levelUpSprite;
    delete line;
    delete gauge;
    delete mergedText;
    delete gainText;
    delete levelNumber;
    delete levelPlate;
    delete backPlate;
    delete nameText;
}

// Static with a plain signature, so that it can be handed to the counting helper as a function and
// called by the level-up panel. Without an application it gives 0.
std::int64_t UIBtlResult_MasterQuartzExp::threshold(std::uint32_t quartzLevel) {
    const KX3App* app = getApp();
    return app != nullptr ? app->getExpDifference(static_cast<std::int32_t>(quartzLevel)) : 0;
}

bool UIBtlResult_MasterQuartzExp::countUp(float dt, bool instant) {
    // An empty panel reports done at once, so that waiting for every panel to finish is not held
    // up by it.
    if (ownerCharId == 0xFFFF) {
        countDone = 1;
        return false;
    }
    // The target is the total and not the gain: a base of 1200 and a gain of 300 count to 1500.
    const ResultLevelCount::Counting counting{expCount, level, countDone, baseExp + gainedExp, kTopLevel};
    // Places the pop beyond the end of the line by 0.3 of the sprite's width: a line of 600 and a
    // sprite of 100 give 630.
    const float popX = (line != nullptr ? line->getSize().getX() : 0.0f) +
                       0.3f * (levelUpSprite != nullptr ? ResultLevelCount::rectWidth(*levelUpSprite) : 0.0f);
    const bool gained = ResultLevelCount::countUp(counting, dt, instant, threshold, [&](std::uint32_t reached) {
        // Recorded for a merged panel too, which still logs the level but plays no pop.
        levelledUp = 1;
        const char* name = nameText != nullptr && nameText->getText() != nullptr && nameText->getText()[0] != '\0'
                               ? nameText->getText()
                               : "-";
        Zizuz::logPrintf(2, "!!! MasterQuartz LevelUp !!! %s Lv:%d\n", name, static_cast<int>(reached));
        if (otherGroup == 0) {
            ResultLevelCount::playLevelUpPop(levelUpSprite, popX);
        }
    });
    // Computed after the count, because the level may just have risen. Level 14 asks for the
    // threshold of 15, and level 15 asks for its own again, so no level past the top is queried.
    nextExp = static_cast<std::uint32_t>(threshold(level < kTopLevel ? level + 1u : kTopLevel));
    return gained;
}

bool UIBtlResult_MasterQuartzExp::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (levelNumber != nullptr) {
        levelNumber->setNumber(level);
    }
    if (gauge != nullptr) {
        // At the top level nextExp equals the level's own threshold and the range would be 0, so a
        // full gauge of 1 out of 1 is set instead.
        if (level >= kTopLevel) {
            gauge->setValue(1, 0.0f, 1);
        } else {
            // The gauge covers the current level only: with thresholds 1000 and 1600, a count of
            // 1150 shows 150 of 600. Signed 64-bit arithmetic gives a negative value, not a
            // wrapped one, if the count lies below the floor.
            const std::int64_t floor = threshold(level);
            gauge->setValue(static_cast<std::int32_t>(static_cast<std::int64_t>(expCount.current) - floor), 0.0f,
                            static_cast<std::int32_t>(static_cast<std::int64_t>(nextExp) - floor));
        }
    }
    BoundedText<64> gain;
    // System text 1037 is itself the format, so its conversion has to suit the unsigned gainedExp.
    gain.appendf(getSystemText(1037), gainedExp);
    if (gainText != nullptr) {
        gainText->setText(gain.c_str(), 0.0f);
    }
    if (mergedText != nullptr) {
        mergedText->setText(getSystemText(1038), 0.0f);
    }
    // Every child is updated, including those that render leaves out for the present otherGroup.
    for (UIItem* child : {static_cast<UIItem*>(line), static_cast<UIItem*>(nameText), static_cast<UIItem*>(backPlate),
                          static_cast<UIItem*>(levelPlate), static_cast<UIItem*>(levelNumber),
                          static_cast<UIItem*>(gainText), static_cast<UIItem*>(mergedText), static_cast<UIItem*>(gauge),
                          static_cast<UIItem*>(levelUpSprite)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    return true;
}

void UIBtlResult_MasterQuartzExp::render() {
    // A panel without an icon or a quartz draws nothing, not even its line.
    if (iconId < 0 || itemId == kNoItem || isUIItemHidden(this)) {
        return;
    }
    const Vector2 at = getWorldPosition(true, true);
    // The whole panel is dropped as soon as its origin is above the top of the screen, even if its
    // lower part would still reach into view.
    if (at.getY() < 0.0f) {
        return;
    }
    if (line != nullptr) {
        line->render();
    }
    if (KX3App* app = getApp()) {
        const Vector4 c = getWorldColor(true);
        float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
        (void)app->drawIcon(iconId, at.getX() + iconOffset[0], at.getY() + iconOffset[1], 48.0f, 48.0f, colour, 0.6f);
    }
    for (UIItem* text : {static_cast<UIItem*>(nameText), static_cast<UIItem*>(gainText)}) {
        if (text != nullptr) {
            text->render();
        }
    }
    if (otherGroup == 0) {
        // Drawn from back to front: the plate first, the level-up sprite last so that it lies over
        // the gauge.
        for (UIItem* piece : {static_cast<UIItem*>(backPlate),
                              static_cast<UIItem*>(levelNumber), static_cast<UIItem*>(levelPlate),
                              static_cast<UIItem*>(gauge), static_cast<UIItem*>(levelUpSprite)}) {
            if (piece != nullptr) {
                piece->render();
            }
        }
    } else if (mergedText != nullptr) {
        mergedText->render();
    }
}
