// The master-quartz panel filled for one quartz: its numbers, the chart of
// current against top-level bonuses with the rank letters, its name,
// effects and arts, the header and the holder's face.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_master_quartz_info.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// Both ends are included. setMasterQuartz gives an id outside this range a chart maximum of 0, so
// its bars get no length although its numbers are still written.
constexpr std::uint16_t kFirstMaster = 3570;
constexpr std::uint16_t kLastMaster = 3648;
// The level whose bonuses the chart measures against, the last one drawDetails walks for arts, and
// the one drawEffects checks for effects still to come.
constexpr std::uint16_t kTopLevel = 15;
// Length of a full bar in texels, matching the 192-wide image (564 to 756) that create gives each
// bar. setBar turns a width share into a texture end with it, so the two must change together.
constexpr float kBarLength = 192.0f;
// The room a rank letter has right of its bar: a letter always fits (a
// width of 0 would squeeze it to nothing).
constexpr float kRankLetterWidth = 48.0f;

struct RankLetter {
    const char* letter;
    float r, g, b;
};
// Indexed by the rank in statusKinds, 0 for S down to 5 for E; setRankLetters checks for a rank
// below 6 before reading here. The colours are on a 0-255 scale and are divided when applied.
constexpr RankLetter kRanks[6] = {{"S", 255, 198, 198}, {"A", 255, 244, 198}, {"B", 237, 255, 198},
                                  {"C", 159, 255, 159}, {"D", 159, 236, 255}, {"E", 159, 236, 255}};

// A stat bonus of the style's block (seven signed values a style).
std::int32_t bonusOf(const MasterQuartzLevel& level, std::uint16_t style, std::uint32_t stat) {
    // Style 1, stat 3 reads entry 7 + 3 = 10. The cast reads the 16-bit pattern as signed, so
    // 0xFFF6 comes out as -10.
    return static_cast<std::int16_t>(level.statusValues[7u * style + stat]);
}

// An effect counts when one of its parameters is not negative.
bool hasParameter(const MasterQuartzEffect& effect) {
    // Zero is a real parameter: {-1, 0, -1} counts, while an effect with all three negative is
    // treated as absent.
    return effect.values[0] >= 0.0f || effect.values[1] >= 0.0f || effect.values[2] >= 0.0f;
}

}  // namespace

void UIItem_MasterQuartzInfo::setRankLetters(const MasterQuartzRecord* row) {
    // Only the first seven of the ten labels carry letters; the texts beside the level and EXP
    // numbers are not touched.
    for (std::uint32_t k = 0; k < kRows; ++k) {
        UIItem_Text* letter = labels[k];
        if (letter == nullptr) {
            continue;
        }
        // 0xFFFF stands for a missing record, so null and any rank of 6 or more share the branch
        // that clears the letter.
        const std::uint16_t rank = row != nullptr ? row->statusKinds[k] : 0xFFFF;
        if (rank < 6) {
            letter->setText(kRanks[rank].letter, kRankLetterWidth);
            letter->colorTo(kRanks[rank].r / 255.0f, kRanks[rank].g / 255.0f, kRanks[rank].b / 255.0f, 1.0f, 0.0f, 0);
        } else {
            letter->setText("", kRankLetterWidth);
        }
    }
}

void UIItem_MasterQuartzInfo::setMasterQuartz(std::uint16_t id, PTexture2D* texture, bool instant) {
    // Stored before any check, as the draw methods read quartzId and picture from the panel and
    // not from these arguments.
    quartzId = id;
    picture = texture;
    pictureFade.set(texture != nullptr ? 1.0f : 0.0f, 0.0f, 0);
    // Only the bars use this time; numbers and rank letters change at once.
    const float t = instant ? 0.0f : 0.075f;
    const auto setBar = [&](std::uint32_t n, float width) {
        if (UIItem_Sprite2* bar = bars[n]) {
            // The end moves along the bar's own texels.
            const Vector4 base = bar->getImageBaseUv(0);
            // Scale and texture end move to the same share with the same time and curve, so a bar
            // is cut off and not squeezed: at width 0.5 it shows 96 of its 192 texels at their
            // natural size.
            bar->scaleTo(width, 1.0f, t, 3);
            bar->animateImageUv(0, base.getX(), base.getY(), base.getX() + kBarLength * width, base.getW(), t, 3);
        }
    };
    // Emptying needs neither item manager nor table, so it is handled before they are fetched. The
    // holder ids go to -1, which keeps drawFace from drawing.
    if (id == kNoQuartz) {
        for (std::uint32_t n = 0; n + 1 < kNumbers; ++n) {
            if (numbers[n] != nullptr) {
                numbers[n]->setText("%s", "");
            }
        }
        if (numbers[kNumbers - 1] != nullptr) {
            numbers[kNumbers - 1]->setText("%s", "----");
        }
        for (std::uint32_t n = 0; n < kBars; ++n) {
            setBar(n, 0.0f);
        }
        charId = -1;
        secondHolder = -1;
        setRankLetters(nullptr);
        return;
    }
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const MasterQuartzTable* table = app != nullptr ? app->getTables().masterQuartz : nullptr;
    if (items == nullptr || table == nullptr) {
        return;
    }
    const std::uint32_t level = items->getMasterQuartzLevel(id);
    const MasterQuartzLevel* top = table->getLevelData(id, kTopLevel);
    const MasterQuartzLevel* now = table->getLevelData(id, static_cast<std::uint16_t>(level));
    const MasterQuartzRecord* row = table->find(id);
    const auto style = static_cast<std::uint16_t>(plateVariant);
    // The variant picks the block of seven values in bonusOf, so only 0 and 1 may pass; the cast
    // above is not used until this check is done.
    if (top == nullptr || now == nullptr || row == nullptr || plateVariant < 0 || plateVariant > 1) {
        return;
    }
    for (std::uint32_t k = 0; k < kRows; ++k) {
        if (numbers[k] != nullptr) {
            numbers[k]->setText("+%4d", static_cast<int>(bonusOf(*now, style, k)));
        }
    }
    if (numbers[7] != nullptr) {
        numbers[7]->setText("%d", static_cast<int>(level));
    }
    if (numbers[8] != nullptr) {
        numbers[8]->setText("%4d", static_cast<int>(items->getMasterQuartzExp(id)));
    }
    if (UIItem_Num* next = numbers[9]) {
        const std::uint32_t left = items->getMasterQuartzExpToNext(id);
        // Nothing left to earn reads as three dashes, distinct from the four of an empty panel.
        if (left == 0) {
            next->setText("%s", "---");
        } else {
            next->setText("%4d", static_cast<int>(left));
        }
    }
    // The chart: per stat the top level's bonus, an empty middle layer and
    // the current bonus, against the largest top-level bonus of the master
    // quartz (none outside their ids), shortened by the stat's rank.
    const bool master = id >= kFirstMaster && id <= kLastMaster;
    // Three bars a stat: n = 7 is stat 2, layer 1. The index must match create, which stores a bar
    // at k * 3 + layer. For a current bonus of 30 against 60 at rank 1 (A), the ratio is 0.5 and
    // the width 0.5 * 5/6, about 0.417, or 0.208 in style 1.
    for (std::uint32_t n = 0; n < kBars; ++n) {
        const std::uint32_t k = n / 3;
        const std::int32_t maximum = master ? bonusOf(*top, style, k) : 0;
        const std::int32_t value = n % 3 == 0 ? bonusOf(*top, style, k) : (n % 3 == 1 ? 0 : bonusOf(*now, style, k));
        // Testing both values first avoids a division by zero and gives a negative or zero bonus
        // an empty bar.
        float ratio = value > 0 && maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0.0f;
        ratio = std::clamp(ratio, 0.0f, 1.0f);
        // Rank 0 keeps the full length and rank 5 leaves a sixth, the same shares getBarFraction
        // yields.
        float width = ratio * (1.0f - static_cast<float>(row->statusKinds[k]) / 6.0f);
        if (style == 1) {
            width *= 0.5f;
        }
        setBar(n, width);
    }
    setRankLetters(row);
    findWearers();
}

void UIItem_MasterQuartzInfo::drawHeader() {
    if (quartzId == kNoQuartz) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    const Vector2 p = getWorldState().positionWithOffset();
    // The two plates lie side by side on the sheet, each 144 texels wide: 1568 + 144 = 1712.
    drawTexelQuad(sheet, p.getX() + 16.0f, p.getY() + 36.0f, 144.0f, 48.0f, plateVariant == 1 ? 1712.0f : 1568.0f, 0.0f,
                  144.0f, 48.0f, colour, add);
    if (picture != nullptr) {
        // The 512-texel picture is drawn at 0.8 of its size, centred on (232, 197) from the
        // panel's corner. The fade scales only its alpha, on top of the panel's own.
        const float half = 409.6f / 2.0f;
        const float faded[4] = {colour[0], colour[1], colour[2], colour[3] * pictureFade.current};
        drawTexelQuad(picture, p.getX() + 232.0f - half, p.getY() + 197.0f - half, 409.6f, 409.6f, 0.0f, 0.0f, 512.0f,
                      512.0f, faded, add);
    }
}

void UIItem_MasterQuartzInfo::drawFace() {
    // Id 0 is a character; only a negative id means no holder.
    if (charId < 0) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    const Vector2 p = getWorldState().positionWithOffset();
    CampMenu::renderChrFace(charId, p.getX() + 21.0f, p.getY() + 180.0f, colour, add, 0, 0.74f, 0.74f, false, 0);
}

void UIItem_MasterQuartzInfo::drawDetails() {
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const MasterQuartzTable* table = app != nullptr ? app->getTables().masterQuartz : nullptr;
    if (quartzId == kNoQuartz || items == nullptr || table == nullptr) {
        return;
    }
    const ItemData* item = items->getItemData(quartzId);
    const std::uint32_t level = items->getMasterQuartzLevel(quartzId);
    const MasterQuartzLevel* now = table->getLevelData(quartzId, static_cast<std::uint16_t>(level));
    if (item == nullptr || table->find(quartzId) == nullptr || now == nullptr) {
        return;
    }
    const Vector2 p = getWorldState().positionWithOffset();
    const float alpha = getWorldAlpha(true);
    // The name ends at x + 507.
    const char* name = item->action.name.text();
    // Measured at the same size 42 it is drawn with, or the right edge would drift with the length
    // of the name.
    const float width = UIDraw::textWidth(name, 42.0f);
    UIDraw::text(p.getX() + 507.0f - width, p.getY() + 45.0f, name, 0xFFFFFFFFu, alpha, 42.0f, 1.0f, 0xFF000F4Fu);
    drawEffects();
    // A non-null items pointer already proves that app is not null here.
    const MagicTable* magic = app->getTables().magic;
    float rowY = p.getY() + 352.0f;
    // Walks all levels and not just the reached ones, so arts still to come take a row too. At
    // level 4, with arts taught at 1 and 6, the first is named at 352 and the second shows text
    // 234 at 384.
    for (std::uint16_t taught = 1; taught <= kTopLevel; ++taught) {
        const MasterQuartzLevel* data = table->getLevelData(quartzId, taught);
        if (data == nullptr) {
            continue;
        }
        for (const std::uint16_t art : {data->dataA, data->dataB}) {
            // An unused entry skips the row step as well, so the list has no gaps.
            if (art == 0xFFFF) {
                continue;
            }
            const MagicRow* row = magic != nullptr ? magic->find(art) : nullptr;
            // An art without a row in the magic table gets the same placeholder as one not yet
            // reached.
            if (row != nullptr && level >= taught) {
                float iconColour[4] = {1.0f, 1.0f, 1.0f, alpha};
                (void)app->drawIcon(ItemManager::getMagicIconId(row), p.getX() + 596.0f, rowY - 4.0f, 48.0f, 48.0f,
                                    iconColour, 0.75f);
                UIDraw::text(p.getX() + 632.0f, rowY, row->action.name.text(), 0xFFFFFFFFu, alpha, 28.0f, 1.0f);
            } else {
                UIDraw::text(p.getX() + 632.0f, rowY, getSystemText(234), 0xFFFFFFFFu, alpha, 28.0f, 1.0f);
            }
            rowY += 32.0f;
        }
    }
}

void UIItem_MasterQuartzInfo::drawEffects() {
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const MasterQuartzTable* table = app != nullptr ? app->getTables().masterQuartz : nullptr;
    if (quartzId == kNoQuartz || items == nullptr || table == nullptr) {
        return;
    }
    const std::uint32_t level = items->getMasterQuartzLevel(quartzId);
    const MasterQuartzLevel* now = table->getLevelData(quartzId, static_cast<std::uint16_t>(level));
    const MasterQuartzLevel* top = table->getLevelData(quartzId, kTopLevel);
    // Only the current level's data is required; without the top level's, the hint for later
    // effects is simply left out.
    if (now == nullptr) {
        return;
    }
    const Vector2 p = getWorldState().positionWithOffset();
    const float alpha = getWorldAlpha(true);
    static constexpr float kEffectRows[3] = {352.0f, 436.0f, 520.0f};
    char text[MasterQuartzTable::kTextCapacity];
    for (std::int32_t j = 0; j < 3; ++j) {
        const MasterQuartzEffect& effect = now->effects[j];
        // Style 0 has all three effects active, any other style only the first; the rest are still
        // written, but in grey and with a different argument to buildAbilityText.
        const bool active = hasParameter(effect) && (plateVariant == 0 || j == 0);
        const float x = p.getX() + 60.0f;
        const float y = p.getY() + kEffectRows[j];
        if (effect.type != 0 && hasParameter(effect)) {
            // Cleared for each effect, so text left from the one before cannot be drawn again if
            // nothing is written.
            text[0] = '\0';
            table->buildAbilityText(quartzId, j, static_cast<std::uint16_t>(level), active ? 0 : 1, text, 0);
            UIDraw::text(x, y, text, active ? 0xFFFFFFFFu : 0xFF808080u, alpha, 28.0f, 1.0f, 0xFF000000u);
        } else if (top != nullptr && hasParameter(top->effects[j])) {
            // Learnt at a later level.
            UIDraw::text(x, y, getSystemText(235), 0xFF808080u, alpha, 28.0f, 1.0f, 0xFF000000u);
        }
    }
}
