/*
 * Compares two levels of one quartz and animates the panel from the old to the new. setQuartz
 * reads both level rows, files each art and effect under a status and starts the bonus counters
 * and bars; update runs the counters, and drawDetails writes the name, effects and arts. What is
 * drawn depends on those statuses together with revealFlags, whose reveal bits are set from
 * outside. setQuartz has to run while the item manager still reports the old level, or there is
 * nothing to compare.
 */
#include "game/battle/result/ui_btl_result_master_quartz.h"

#include <algorithm>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

// Marks an empty art slot in a level row; such a slot takes no line in the list.
constexpr std::uint16_t kNoArtId = 0xFFFF;
// Length of a full bar in the units of its texture coordinates; setBars multiplies it by the share
// to find the right edge of the crop.
constexpr float kBarLength = 192.0f;
constexpr std::uint32_t kTextColour = 0xFFFFFFFFu;

const MasterQuartzTable* quartzTable() {
    KX3App* app = getApp();
    return app != nullptr ? app->getTables().masterQuartz : nullptr;
}

const ItemManager* itemManager() {
    KX3App* app = getApp();
    return app != nullptr ? app->getItemManager() : nullptr;
}

// An effect slot is present when one of its values is not negative.
bool effectPresent(const MasterQuartzLevel& level, std::uint32_t slot) {
    const MasterQuartzEffect& effect = level.effects[slot];
    return effect.values[0] >= 0.0f || effect.values[1] >= 0.0f || effect.values[2] >= 0.0f;
}

// An exact comparison is enough, as both sides are stored table values and not results of
// arithmetic.
bool effectValuesDiffer(const MasterQuartzLevel& a, const MasterQuartzLevel& b, std::uint32_t slot) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        if (a.effects[slot].values[n] != b.effects[slot].values[n]) {
            return true;
        }
    }
    return false;
}

// The seven bonuses of the maximum query in bar order.
std::int32_t maximumOf(const ItemStatTotals& totals, std::uint32_t k) {
    // This order has to match statusValues, because setBars divides bonus k by maximum k.
    const std::int32_t values[UIBtlResult_MasterQuartz::kStats] = {totals.hp,  totals.ep,  totals.str, totals.def,
                                                                   totals.ats, totals.adf, totals.spd};
    return k < UIBtlResult_MasterQuartz::kStats ? values[k] : 0;
}

// Narrowed to 16 bits to fit the counters in statValues.
std::int16_t bonusOf(const MasterQuartzLevel& level, std::uint32_t k) {
    return static_cast<std::int16_t>(level.statusValues[k]);
}

}  // namespace

// The base create call comes first because the centring below needs the size of the frame.
UIBtlResult_MasterQuartz::UIBtlResult_MasterQuartz(UIScript* script) : ui(script) {
    UIItem_MasterQuartzInfo::create(this);
    const Vector2 size = frame != nullptr ? frame->getSize() : Vector2(0.0f, 0.0f);
    // Centres the frame, enlarged by 72 each way, on the point (960, 540): a frame of 528 by 648
    // lands at (660, 180).
    moveTo(960.0f - (size.getX() + 72.0f) / 2.0f, 540.0f - (size.getY() + 72.0f) / 2.0f, 0.0f, 0);
    fadeTo(0.0f, 0.0f, 0);
}

// Also drops the reveal flags, so that those raised for one quartz cannot uncover the arts of the
// next. Counters already running in statValues are left alone.
void UIBtlResult_MasterQuartz::clearComparison() {
    oldLevel = 1;
    newLevel = 1;
    std::fill(std::begin(artStatus), std::end(artStatus), std::uint8_t{0});
    std::fill(std::begin(effectStatus), std::end(effectStatus), std::uint8_t{0});
    std::fill(std::begin(effectTextStyle), std::end(effectTextStyle), std::uint8_t{0});
    revealFlags = 0;
}

// Relies on the order of EffectStatus: new and changed come after none and same.
bool UIBtlResult_MasterQuartz::anyEffectChanged() const {
    return std::any_of(std::begin(effectStatus), std::end(effectStatus),
                       [](std::uint8_t status) { return status >= kNewEffect; });
}

// Resets first, then fills in the levels, the picture, the figures, the counters and the statuses,
// in that order. A missing level row still leaves the panel shown with its figures, but with no
// statuses and no bar animation.
void UIBtlResult_MasterQuartz::setQuartz(std::uint16_t itemId, std::uint16_t level, std::int32_t experience) {
    const ItemManager* items = itemManager();
    const MasterQuartzTable* table = quartzTable();
    clearComparison();
    oldLevel = static_cast<std::uint8_t>(items != nullptr ? items->getMasterQuartzLevel(itemId) : 1);
    // The cap keeps the level a valid index into artStatus, which has entries 0 to 15: level 17
    // becomes 15.
    newLevel = static_cast<std::uint8_t>(std::min<std::uint16_t>(level, kTopLevel));
    const MasterQuartzRecord* row = table != nullptr ? table->find(itemId) : nullptr;

    char name[32];
    // A baseA of 7 gives I_MSTQRT_007; a quartz without a record asks for number 000.
    std::snprintf(name, sizeof name, "I_MSTQRT_%03d", row != nullptr ? row->baseA : 0);
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    if (ui != nullptr) {
        // The slot is shared by successive quartzes, so the previous picture is released before
        // the next one is loaded into it.
        ui->releaseImage(kPictureSlot);
        (void)ui->loadImage(kPictureSlot, name, name);
        texture = ui->getImage(kPictureSlot);
    }
    // The qualified update that follows runs the base panel a full second ahead without touching
    // the counters or their sound. It stands before the fade, which would otherwise be used up by
    // that second.
    setMasterQuartz(itemId, texture, true);
    (void)UIItem_MasterQuartzInfo::update(1.0f);
    fadeTo(1.0f, 0.125f, 0);

    // Numbers 0 to 6 belong to the bonus counters; 7, 8 and 9 hold the level, the experience and
    // what is still missing to the next level.
    if (numbers[7] != nullptr) {
        numbers[7]->setText("%d", static_cast<int>(newLevel));
    }
    if (numbers[8] != nullptr) {
        numbers[8]->setText("%6d", static_cast<int>(experience));
    }
    if (numbers[9] != nullptr) {
        if (newLevel >= kTopLevel) {
            numbers[9]->setText("%s", "---");
        } else {
            // With a next threshold of 5000 and 4200 experience, 800 is shown. The top level has
            // no next one and gets dashes instead.
            const std::int64_t left = UIBtlResult_MasterQuartzExp::threshold(newLevel + 1u) - experience;
            numbers[9]->setText("%6d", static_cast<int>(left));
        }
    }
    const MasterQuartzLevel* before = table != nullptr ? table->getLevelData(itemId, oldLevel) : nullptr;
    const MasterQuartzLevel* after = table != nullptr ? table->getLevelData(itemId, newLevel) : nullptr;
    for (std::uint32_t k = 0; k < kStats; ++k) {
        // The first call puts the counter on the old bonus without delay, the second sends it to
        // the new one: 40 to 55 counts up within kCountTime.
        if (before != nullptr) {
            statValues[k].set(bonusOf(*before, k), 0.0f, 0);
        }
        if (after != nullptr) {
            statValues[k].set(bonusOf(*after, k), kCountTime, 0);
        }
    }
    if (before == nullptr || after == nullptr) {
        return;
    }
    // Level 0 has no row: the arts start at level 1.
    for (std::uint16_t taught = 1; taught <= newLevel; ++taught) {
        const MasterQuartzLevel* data = table->getLevelData(itemId, taught);
        if (data != nullptr && data->dataA != kNoArtId) {
            // With old level 3 and new level 5, arts of levels 1 to 3 are known and those of 4 and
            // 5 are new.
            artStatus[taught] = taught > oldLevel ? kNewArt : kKnownArt;
        }
    }
    for (std::uint32_t j = 0; j < 3; ++j) {
        // An effect that was present and is gone at the new level counts as changed, since its
        // values differ.
        if (effectPresent(*before, j)) {
            effectStatus[j] = effectValuesDiffer(*before, *after, j) ? kChangedEffect : kSameEffect;
        } else {
            effectStatus[j] = effectPresent(*after, j) ? kNewEffect : kNoEffect;
        }
    }
    setBars(*before, *after);
    setRankLetters(row);
}

// Sets each bar to the old share of the maximum at once and lets it run to the new share.
void UIBtlResult_MasterQuartz::setBars(const MasterQuartzLevel& before, const MasterQuartzLevel& after) {
    const ItemManager* items = itemManager();
    if (items == nullptr) {
        return;
    }
    ItemStatTotals maxima;
    items->getMasterQuartzMaxStats(maxima, KX3App::kNoItem);
    const MasterQuartzRecord* row = quartzTable() != nullptr ? quartzTable()->find(quartzId) : nullptr;
    for (std::uint32_t k = 0; k < kStats; ++k) {
        // Bars come in threes for each bonus and the third is the one that grows: bonus 2 uses bar
        // 8.
        UIItem_Sprite2* bar = bars[3 * k + 2];
        const std::int32_t maximum = maximumOf(maxima, k);
        // Skipping a maximum of zero also keeps the division below from having a zero divisor.
        if (bar == nullptr || maximum <= 0) {
            continue;
        }
        const float f = getBarFraction(row, static_cast<std::int32_t>(k));
        // A bonus of 30 out of 120 with a fraction of 0.8 gives 0.2. The clamp turns a negative
        // bonus into an empty bar and stops an oversized one at full length.
        const auto share = [&](std::int16_t value) {
            return std::clamp(static_cast<float>(value) / static_cast<float>(maximum) * f, 0.0f, 1.0f);
        };
        const float sOld = share(bonusOf(before, k));
        const float sNew = share(bonusOf(after, k));
        // The bar shows as much of its texture as it is long: cropped, not
        // squeezed.
        const Vector4 base = bar->getImageBaseUv(0);
        // Scale and crop are always set in pairs with the same time and mode, so they stay in
        // step: a share of 0.25 shows 48 units of texture, 0.5 shows 96.
        bar->scaleTo(sOld, 1.0f, 0.0f, 0);
        bar->animateImageUv(0, base.getX(), base.getY(), base.getX() + kBarLength * sOld, base.getW(), 0.0f, 0);
        bar->scaleTo(sNew, 1.0f, kCountTime, 3);
        bar->animateImageUv(0, base.getX(), base.getY(), base.getX() + kBarLength * sNew, base.getW(), kCountTime, 3);
        bar->fadeTo(1.0f, 0.0f, 0);
    }
}

bool UIBtlResult_MasterQuartz::update(float dt) {
    // A step of 999 seconds is far beyond kCountTime, so running counters end in this update. The
    // base update below still gets the plain dt.
    const float step = (revealFlags & kFinishCount) != 0 ? 999.0f : dt;
    bool moved = false;
    for (std::uint32_t k = 0; k < kStats; ++k) {
        LerpedValue<std::int16_t>& value = statValues[k];
        // A counter at rest is skipped, so its number is not rewritten.
        if (!value.isRunning()) {
            continue;
        }
        (void)value.update(step);
        moved = true;
        if (numbers[k] != nullptr) {
            numbers[k]->setText("+%4d", static_cast<int>(value.current));
        }
    }
    // One sound for the whole update, however many counters moved.
    if (moved) {
        if (KX3App* app = getApp()) {
            (void)app->playSe(kCountSound, 1.0f);
        }
    }
    // The panel's tint reaches every drawn child once: through the colour a
    // child inherits, else through its multiplier.
    const Vector4 world = getWorldColor(true);
    const auto tint = [&](UIItem* child) {
        if (child != nullptr && (child->getFlags() & (kInheritColour | kInheritWorldColour)) == 0) {
            child->setColorMultiplier(world.getX(), world.getY(), world.getZ(), 1.0f);
        }
    };
    tint(frame);
    for (UIItem_Sprite2* bar : bars) {
        tint(bar);
    }
    for (std::uint32_t n = 0; n < kNumbers; ++n) {
        tint(numbers[n]);
        tint(labels[n]);
    }
    const bool shown = UIItem_MasterQuartzInfo::update(dt);
    // The finish request lasts for one update; the reveal bits stay set until the comparison is
    // cleared.
    revealFlags = static_cast<std::uint8_t>(revealFlags & ~kFinishCount);
    return shown;
}

void UIBtlResult_MasterQuartz::render() { UIItem_MasterQuartzInfo::render(); }

// The checks here cover the two helpers as well, which use the application and the table without
// testing them again.
void UIBtlResult_MasterQuartz::drawDetails() {
    KX3App* app = getApp();
    const ItemManager* items = itemManager();
    const MasterQuartzTable* table = quartzTable();
    if (app == nullptr || items == nullptr || table == nullptr || quartzId == kNoQuartz) {
        return;
    }
    if (table->find(quartzId) == nullptr || table->getLevelData(quartzId, oldLevel) == nullptr ||
        table->getLevelData(quartzId, newLevel) == nullptr) {
        return;
    }
    const Vector2 p = getWorldState().positionWithOffset();
    const float alpha = getWorldAlpha(true);
    if (const ItemData* item = items->getItemData(quartzId)) {
        const char* name = item->action.name.text();
        const float width = UIDraw::textWidth(name, 42.0f);
        // Right-aligns the name at 507 units from the panel's left: a width of 200 starts it at
        // 307.
        UIDraw::text(p.getX() + 507.0f - width, p.getY() + 45.0f, name, kTextColour, alpha, 42.0f, 1.0f, 0xFF000F4Fu);
    }
    drawEffectTexts(p.getX(), p.getY(), alpha);
    drawArts(p.getX(), p.getY(), alpha);
}

// Draws each slot's ability text at the old level until its reveal bit is set, then at the new
// one.
void UIBtlResult_MasterQuartz::drawEffectTexts(float x, float y, float alpha) {
    const MasterQuartzTable* table = quartzTable();
    const MasterQuartzLevel* top = table->getLevelData(quartzId, kTopLevel);
    char text[MasterQuartzTable::kTextCapacity];
    for (std::uint32_t j = 0; j < 3; ++j) {
        const bool revealed = (revealFlags & revealEffectBit(j)) != 0;
        const std::uint16_t level = revealed ? newLevel : oldLevel;
        const MasterQuartzLevel* data = table->getLevelData(quartzId, level);
        // The style of the slot's text, or none.
        std::int32_t style = -1;
        // Style 0 is for text that is unchanged or not yet revealed. A new effect has no style
        // before its reveal and so falls through to the placeholder.
        if (effectStatus[j] == kSameEffect || (effectStatus[j] == kChangedEffect && !revealed)) {
            style = 0;
        } else if (effectStatus[j] == kNewEffect && revealed) {
            style = 1;
        } else if (effectStatus[j] == kChangedEffect) {
            // A revealed change follows effectTextStyle: 0 draws style 2, 1 draws style 1, and
            // other values build no text.
            style = effectTextStyle[j] == 0 ? 2 : (effectTextStyle[j] == 1 ? 1 : -1);
        }
        text[0] = '\0';
        if (style >= 0 && data != nullptr && effectPresent(*data, j)) {
            table->buildAbilityText(quartzId, static_cast<std::int32_t>(j), level, 0, text, style);
        }
        const float ty = y + 352.0f + 84.0f * static_cast<float>(j);
        if (text[0] != '\0') {
            // Slots stand 84 units apart, so slot 2 is drawn at y + 520.
            UIDraw::text(x + 60.0f, ty, text, kTextColour, alpha, 28.0f, 1.0f, 0xFF000000u);
        } else if (top != nullptr && effectPresent(*top, j)) {
            // The placeholder appears only if the quartz has this effect at the top level;
            // otherwise the slot stays blank.
            UIDraw::text(x + 60.0f, ty, getSystemText(235), kTextColour, alpha, 28.0f, 1.0f, 0xFF000000u);
        }
    }
}

void UIBtlResult_MasterQuartz::drawArts(float x, float y, float alpha) {
    KX3App* app = getApp();
    const MasterQuartzTable* table = quartzTable();
    const MagicTable* magic = app->getTables().magic;
    const Vector4 world = getWorldColor(true);
    float iconColour[4] = {world.getX(), world.getY(), world.getZ(), alpha};
    std::uint32_t r = 0;
    // Goes on to the top level and not just to newLevel, so arts still to be learned show as
    // placeholder lines.
    for (std::uint16_t taught = 1; taught <= kTopLevel; ++taught) {
        const MasterQuartzLevel* data = table->getLevelData(quartzId, taught);
        if (data == nullptr) {
            continue;
        }
        for (const std::uint16_t art : {data->dataA, data->dataB}) {
            if (art == kNoArtId) {
                continue;
            }
            // r counts lines, not levels: a level without arts leaves no gap, and one with two
            // arts takes two lines.
            const float rowY = 32.0f * static_cast<float>(r++);
            const std::uint8_t status = artStatus[taught];
            const bool shown = status == kKnownArt || (status == kNewArt && (revealFlags & kRevealArts) != 0);
            // No row is looked up for a hidden art, which sends it to the same placeholder as an
            // art missing from the magic table.
            const MagicRow* row = shown && magic != nullptr ? magic->find(art) : nullptr;
            BoundedText<128> line;
            if (row != nullptr) {
                (void)app->drawIcon(ItemManager::getMagicIconId(row), x + 596.0f, y + 348.0f + rowY, 48.0f, 48.0f,
                                    iconColour, 0.75f);
                line.appendf(status == kNewArt ? "#966c%s" : "%s", row->action.name.text());
            } else {
                line.appendf("%s", getSystemText(234));
            }
            UIDraw::text(x + 632.0f, y + 352.0f + rowY, line.c_str(), kTextColour, alpha, 28.0f, 1.0f, 0xFF000000u);
        }
    }
}
