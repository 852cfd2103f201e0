// The status panel's numbers: texts, colours and the equipment comparison
// of the sheet and of the table card.
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_tgt_list.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr float kDiffGain[3] = {0.557f, 0.996f, 0.557f};
constexpr float kDiffLoss[3] = {0.976f, 0.514f, 0.514f};
constexpr float kDiffEven[3] = {0.992f, 0.945f, 0.608f};
constexpr float kDiffWhite[3] = {1.0f, 1.0f, 1.0f};
constexpr float kDifferenceSlide = 0.075f;

// A fifth or less of the maximum, in 64 bits (HP is signed and may reach 9,999,999).
bool isLowShare(std::int64_t value, std::int64_t maximum) { return value <= maximum * 20 / 100; }

// canEquip's answers that still let an item be worn.
bool canStillEquip(std::int32_t answer) { return answer == 1 || answer == -3 || answer == -7 || answer == -8; }

// Zero, negative numbers and kEmptyItem add no bonus, so that side of a comparison stays at the
// bare no-item record.
bool isComparedItem(std::int32_t item) { return item > 0 && item != UIItem_CharStatus::kEmptyItem; }

// At once; a colour already in place is not set again (the panels paint
// every number every frame).
void paintNumber(UIItem_Num* number, const float* rgb) {
    if (number == nullptr) {
        return;
    }
    const LerpedValue<UIItem::Vector4>& colour = number->getColorValue();
    const UIItem::Vector4& now = colour.current;
    // A running change can pass through the wanted colour while heading for another, so the
    // current value, the target and a zero duration must agree before the call is skipped.
    if (colour.duration == 0.0f && colour.target.getX() == rgb[0] && colour.target.getY() == rgb[1] &&
        colour.target.getZ() == rgb[2] && colour.target.getW() == 1.0f && now.getX() == rgb[0] &&
        now.getY() == rgb[1] && now.getZ() == rgb[2] && now.getW() == 1.0f) {
        return;
    }
    number->colorTo(rgb[0], rgb[1], rgb[2], 1.0f, 0.0f, 0);
}

void slideDifferenceOut(UIItem_Num* number) {
    // The text is left alone, so the last difference stays readable while it moves 30 units along
    // x and fades.
    number->offsetTo(30.0f, 0.0f, kDifferenceSlide, 2);
    number->fadeTo(0.0f, kDifferenceSlide, 2);
}

// The row of the arrow strip (0 up, 24 down, 48 even) and its blink: a
// restart marks it for the driver's wave (period 1), a reset stops it.
void showCompareArrow(UIItem_WaveSprite* arrow, float row, bool shown, bool blink) {
    if (arrow == nullptr) {
        return;
    }
    if (CustomSprite* sprite = arrow->getSprite()) {
        // The row counts texels and the offset is a share of the height: on a texture 96 high, row
        // 24 becomes 0.25. Without a texture the divisor is 1.
        const float texelsHigh = sprite->m_texture != nullptr ? UIDraw::textureHeight(sprite->m_texture) : 1.0f;
        sprite->m_uvOffset[0] = 0.0f;
        sprite->m_uvOffset[1] = row / texelsHigh;
    }
    arrow->fadeTo(shown ? 1.0f : 0.0f, 0.0f, 0);
    if (blink) {
        // A wave already going is left alone; setting waveTime back to 0 on every refresh would
        // hold the blink at its start. A change from up to down keeps the phase.
        if (arrow->period == 0.0f) {
            arrow->waveTime = 0.0f;
            arrow->amplitudeX = arrow->amplitudeY = 0.0f;
            arrow->period = 1.0f;
            arrow->pingPong = 1;
            arrow->curve = 3;
        }
    } else {
        // Stopping also clears the offsets, so no displacement of the old wave stays in them, and
        // period 0 lets the next blink start afresh.
        arrow->waveTime = 0.0f;
        arrow->amplitudeX = arrow->amplitudeY = 0.0f;
        arrow->waveOffsetX = arrow->waveOffsetY = 0.0f;
        arrow->period = 0.0f;
        arrow->pingPong = 1;
        arrow->curve = 3;
    }
}

}  // namespace

// Colours HP, EP and CP (numbers 1, 2 and 5) from the live record; the card's compared stats get
// their colours in compareTableRow.
void UIItem_CharStatus::refreshNumberColours() {
    const bool sheet = layoutKind == kTall || layoutKind == kWide;
    KX3App* app = getApp();
    const KX3App::CharacterStatus* status =
        app != nullptr && charId >= 0 ? app->getCharacterStatus(static_cast<std::uint32_t>(charId)) : nullptr;
    constexpr float kGold[3] = {1.0f, 0.9f, 0.0f};
    constexpr float kCyan[3] = {0.0f, 1.0f, 1.0f};
    constexpr float kGreen[3] = {0.0f, 1.0f, 0.0f};
    constexpr float kRed[3] = {1.0f, 0.0f, 0.0f};
    constexpr float kLowHp[3] = {1.0f, 0.2f, 0.2f};
    // The sheet goes back to its normal colours, so a red left by the last character does not stay
    // on the placeholders.
    if (status == nullptr) {
        if (sheet) {
            paintNumber(numbers[1], kGold);
            paintNumber(numbers[3], kGold);
            paintNumber(numbers[2], kCyan);
            paintNumber(numbers[4], kCyan);
            paintNumber(numbers[5], kGreen);
        }
        return;
    }
    // The division cuts: a maximum of 12 gives 240 / 100 = 2, so 2 counts as low and 3 does not.
    const bool lowHp = isLowShare(status->hp, status->maxHp);
    const bool lowEp = isLowShare(status->ep, status->maxEp);
    if (sheet) {
        paintNumber(numbers[1], lowHp ? kLowHp : kGold);
        paintNumber(numbers[3], kGold);
        paintNumber(numbers[2], lowEp ? kRed : kCyan);
        paintNumber(numbers[4], kCyan);
        paintNumber(numbers[5], status->cp == 0 ? kRed : kGreen);
        return;
    }
    // Full is tested before low, so 0 of 0 is painted gold, not red.
    paintNumber(numbers[1], status->hp == status->maxHp ? kGold : (lowHp ? kLowHp : kDiffWhite));
    paintNumber(numbers[2], status->ep == status->maxEp ? kGold : (lowEp ? kRed : kDiffWhite));
    paintNumber(numbers[5], status->cp >= 100 ? kGold : (status->cp == 0 ? kRed : kDiffWhite));
}

// Ranges are inclusive. The dash lands where the last digit would: five wide for numbers 1 and 2,
// three wide for the plain stats, two wide before the percent sign in 14, 16 and 19. Numbers 20 to
// 33, the differences, become blanks.
void UIItem_CharStatus::writePlaceholders() {
    const auto put = [this](std::uint32_t first, std::uint32_t last, const char* text) {
        for (std::uint32_t n = first; n <= last; ++n) {
            if (numbers[n] != nullptr) {
                numbers[n]->setText("%s", text);
            }
        }
    };
    put(0, 0, "  -");
    put(5, 5, "  -");
    put(8, 13, "  -");
    put(15, 15, "  -");
    put(17, 18, "  -");
    put(1, 2, "    -");
    put(3, 4, "/    -");
    put(6, 7, "     -");
    put(14, 14, " -");
    put(16, 16, " -");
    put(19, 19, " -");
    put(20, 33, "   ");
}

// Builds two bonus records from one base, a with the current item and b with the candidate, and
// shows b - a. subKind 1 compares equipment; otherwise quartz is compared, which needs the
// character's status too.
void UIItem_CharStatus::writeSheetDifferences(const KX3App::CharacterStatus& status) {
    // Difference n is number 20 + n. From n = 2 on it belongs to stat number n + 6: d[2] is str,
    // shown in number 8. 0 and 1 are the HP and EP maximums.
    UIItem_Num** differences = numbers + 20;
    if (currentItem == kNotGiven || candidateItem == kNotGiven) {
        for (std::uint32_t n = 0; n < 14; ++n) {
            if (differences[n] != nullptr) {
                slideDifferenceOut(differences[n]);
            }
        }
        return;
    }
    KX3App* app = getApp();
    ItemManager* items = app->getItemManager();
    const auto chr = static_cast<std::uint32_t>(charId);
    KX3App::CharacterStatus a;
    KX3App::CharacterStatus b;
    // With the same start on both sides, an item on one side alone shows its whole bonus: no
    // current item and a candidate worth 12 str give d[2] = 12.
    app->getItemStatusBonus(&a, ItemManager::kNoItem, 0);
    b = a;
    const std::uint16_t style = items != nullptr ? items->getChrStyle(chr) : 0;
    if (subKind == 1) {
        if (isComparedItem(currentItem)) {
            app->getItemStatusBonus(&a, static_cast<std::uint16_t>(currentItem), style);
        }
        // A candidate that cannot be worn leaves b at the base, so the panel shows what giving up
        // the current item would lose: 10 str worn gives -10.
        if (isComparedItem(candidateItem) && items != nullptr &&
            canStillEquip(items->canEquip(chr, static_cast<std::uint16_t>(candidateItem),
                                         static_cast<std::uint32_t>(compareSlot), false))) {
            app->getItemStatusBonus(&b, static_cast<std::uint16_t>(candidateItem), style);
        }
    } else {
        if (isComparedItem(currentItem)) {
            app->getQuartzStatusBonus(&a, chr, status, static_cast<std::uint16_t>(currentItem));
        }
        if (isComparedItem(candidateItem)) {
            app->getQuartzStatusBonus(&b, chr, status, static_cast<std::uint16_t>(candidateItem));
        }
    }
    // Stays zero for a kEmptyItem candidate, so the differences slide out instead of showing the
    // loss of the current item.
    std::int64_t d[14] = {};
    if (candidateItem != kEmptyItem) {
        const auto diff = [](auto x, auto y) { return static_cast<std::int64_t>(y) - static_cast<std::int64_t>(x); };
        // Rows 7 and 9 (the two signed values of the left column) have no
        // difference to show.
        d[0] = diff(a.maxHp, b.maxHp);
        d[1] = diff(a.maxEp, b.maxEp);
        d[2] = diff(a.str, b.str);
        d[3] = diff(a.def, b.def);
        d[4] = diff(a.ats, b.ats);
        d[5] = diff(a.adf, b.adf);
        d[6] = diff(a.spd, b.spd);
        d[8] = diff(a.extra[0], b.extra[0]);
        d[10] = diff(a.extra[1], b.extra[1]);
        d[11] = diff(a.mov, b.mov);
        d[12] = diff(a.sizeA, b.sizeA);
        d[13] = diff(a.extra2, b.extra2);
    }
    for (std::uint32_t n = 0; n < 14; ++n) {
        UIItem_Num* number = differences[n];
        if (number == nullptr) {
            continue;
        }
        if (d[n] == 0) {
            slideDifferenceOut(number);
            continue;
        }
        // value keeps the signed difference, while the text pads the magnitude after the sign: -5
        // is written as "-  5", which holds the sign in the first column.
        number->value = static_cast<std::int32_t>(d[n]);
        if (d[n] > 0) {
            number->setText("+%3d", static_cast<int>(d[n]));
            paintNumber(number, kDiffGain);
        } else {
            number->setText("-%3d", static_cast<int>(-d[n]));
            paintNumber(number, kDiffLoss);
        }
        number->offsetTo(0.0f, 0.0f, kDifferenceSlide, 2);
        number->fadeTo(1.0f, kDifferenceSlide, 2);
    }
}

// Changes the caller's copy: each compared field becomes the value after the swap. Bonuses are
// asked for under style 0, to match the record refreshTexts passes in.
void UIItem_CharStatus::compareTableRow(KX3App::CharacterStatus& status) {
    // Number indices in the order of the compare calls below; entry n also pairs with markers[1 +
    // n]. Numbers 13 and 15 (dex and agl) are not compared.
    static constexpr std::uint32_t kCompared[9] = {8, 9, 10, 11, 12, 14, 16, 17, 18};
    // Relies on the enum's order. From kCannotEquip up there is no swap to preview: the numbers
    // turn white, the arrows vanish and status keeps its values.
    if (badgeKind >= kCannotEquip) {
        for (std::uint32_t n = 0; n < 9; ++n) {
            paintNumber(numbers[kCompared[n]], kDiffWhite);
            if (markers[1 + n] != nullptr) {
                markers[1 + n]->fadeTo(0.0f, 0.0f, 0);
            }
        }
        return;
    }
    KX3App* app = getApp();
    KX3App::CharacterStatus a;
    app->getItemStatusBonus(&a, ItemManager::kNoItem, 0);
    KX3App::CharacterStatus b = a;
    if (isComparedItem(currentItem)) {
        app->getItemStatusBonus(&a, static_cast<std::uint16_t>(currentItem), 0);
    }
    if (isComparedItem(candidateItem)) {
        app->getItemStatusBonus(&b, static_cast<std::uint16_t>(candidateItem), 0);
    }
    // The nine stats in the order of their numbers; each value becomes the
    // one after the swap, at its own field's width.
    const auto compare = [&](std::uint32_t n, auto& field, auto before, auto after) {
        const std::int64_t d = static_cast<std::int64_t>(after) - static_cast<std::int64_t>(before);
        UIItem_Num* number = numbers[kCompared[n]];
        UIItem_WaveSprite* arrow = markers[1 + n];
        if (d > 0) {
            paintNumber(number, kDiffGain);
            showCompareArrow(arrow, 0.0f, true, true);
        } else if (d < 0) {
            paintNumber(number, kDiffLoss);
            showCompareArrow(arrow, 24.0f, true, true);
        } else if (before != 0 && after != 0) {
            // d is 0 here, so before equals after: both non-zero means two equal bonuses, both
            // zero means a stat that neither item touches.
            paintNumber(number, kDiffEven);
            showCompareArrow(arrow, 48.0f, true, false);
        } else {
            paintNumber(number, kDiffWhite);
            showCompareArrow(arrow, 0.0f, false, false);
        }
        using Field = std::remove_reference_t<decltype(field)>;
        // The sum is taken in 64 bits and then stored at the field's width: str 120 with bonuses
        // 10 before and 25 after becomes 135.
        field = static_cast<Field>(static_cast<std::int64_t>(field) + d);
    };
    compare(0, status.str, a.str, b.str);
    compare(1, status.def, a.def, b.def);
    compare(2, status.ats, a.ats, b.ats);
    compare(3, status.adf, a.adf, b.adf);
    compare(4, status.spd, a.spd, b.spd);
    compare(5, status.extra[0], a.extra[0], b.extra[0]);
    compare(6, status.extra[1], a.extra[1], b.extra[1]);
    compare(7, status.mov, a.mov, b.mov);
    compare(8, status.sizeA, a.sizeA, b.sizeA);
}

// Works on a local copy of the record, which the table card may replace and alter before printing.
// setCompareItems must come before it, because the comparison reads the items and the badgeKind
// stored there.
void UIItem_CharStatus::refreshTexts() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // With no character the tall sheet shows dashes; the other layouts keep the texts they had.
    if (charId < 0) {
        if (layoutKind == kTall) {
            writePlaceholders();
        }
        return;
    }
    const auto chr = static_cast<std::uint32_t>(charId);
    KX3App::CharacterStatus status;
    ItemManager* items = app->getItemManager();
    app->copyCharacterStatus(&status, chr);
    if (layoutKind == kTable && items != nullptr && chr < ItemManager::kCharacters &&
        items->area().battleStyle[chr] != 0) {
        // The card compares with the style's own numbers left out: the
        // record worked out under style 0, the live record and the fighter
        // untouched (setChrStyle would refresh both, twice a frame).
        std::uint16_t& style = items->area().battleStyle[chr];
        // getEffectiveStatus has to see style 0, so the real entry is changed just for this one
        // call. The restore must follow directly: a return in between would leave the character
        // without a style.
        const std::uint16_t kept = style;
        style = 0;
        KX3App::CharacterStatus plain;
        app->getEffectiveStatus(chr, status.level, &plain);
        style = kept;
        // These are running amounts, not worked-out stats, so they come from the copy.
        plain.hp = status.hp;
        plain.ep = status.ep;
        plain.cp = status.cp;
        plain.exp = status.exp;
        status = plain;
    }
    const auto put = [this](std::uint32_t index, const char* format, std::int64_t value) {
        if (numbers[index] != nullptr) {
            numbers[index]->setNumberText(format, static_cast<std::int32_t>(value));
        }
    };
    switch (layoutKind) {
    case kCompact:
        put(1, "%5d", status.hp);
        put(2, "%5d", status.ep);
        put(5, "%5d", status.cp);
        break;
    case kTall:
    case kWide:
        put(1, "%5d", status.hp);
        put(2, "%5d", status.ep);
        put(3, "/%5d", status.maxHp);
        put(4, "/%5d", status.maxEp);
        put(5, "%3d", status.cp);
        // The wide sheet ends with CP; experience, stats and differences belong to the tall one.
        if (layoutKind != kTall) {
            break;
        }
        put(6, "%10d", status.exp);
        if (status.level >= app->getMaxLevel()) {
            if (numbers[7] != nullptr) {
                numbers[7]->setText("%s", "   ---");
            }
        } else {
            put(7, "%10d", app->getExpToNextLevel(chr));
        }
        put(8, "%3d", status.str);
        put(9, "%3d", status.def);
        put(10, "%3d", status.ats);
        put(11, "%3d", status.adf);
        put(12, "%3d", status.spd);
        put(13, "%3d", status.dex);
        put(14, "%2d%%", status.extra[0]);
        put(15, "%3d", status.agl);
        put(16, "%2d%%", status.extra[1]);
        put(17, "%3d", status.mov);
        put(18, "%3d", status.sizeA);
        put(19, "%2d%%", status.extra2);
        if (subKind == 1 || subKind == 3) {
            writeSheetDifferences(status);
        }
        break;
    case kTable: {
        // Comes first because the puts below print the values it changes.
        compareTableRow(status);
        const auto top = [](std::int64_t value, std::int64_t cap) { return std::min(value, cap); };
        put(0, "%3d", status.level);
        put(8, "%4d", top(status.str, 9999));
        put(9, "%4d", top(status.def, 9999));
        put(10, "%4d", top(status.ats, 9999));
        put(11, "%4d", top(status.adf, 9999));
        put(12, "%4d", top(status.spd, 9999));
        put(13, "%3d(   )", top(status.dex, 9999));
        put(14, "%3d ", top(status.extra[0], 999));
        put(15, "%3d(   )", top(status.agl, 9999));
        put(16, "%3d ", top(status.extra[1], 999));
        put(17, "%4d", top(status.mov, 9999));
        put(18, "%4d", top(status.sizeA, 9999));
        break;
    }
    default: break;
    }
}

// Settles what is compared and sets badgeKind. The given numbers are stored even without a
// character or item manager; the slot and badge are then left unresolved.
void UIItem_CharStatus::setCompareItems(std::int32_t current, std::int32_t candidate, std::uint16_t slot) {
    currentItem = current;
    candidateItem = candidate;
    compareSlot = slot;
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (charId < 0 || items == nullptr) {
        return;
    }
    const auto chr = static_cast<std::uint32_t>(charId);
    // The range test comes before the narrowing, since 0x10005 would otherwise be taken for item
    // 5.
    const ItemData* row =
        candidate >= 0 && candidate < 0xFFFF ? items->getItemData(static_cast<std::uint16_t>(candidate)) : nullptr;
    const auto chooseSlot = [&]() {
        const std::uint32_t bySlot = ItemManager::getEquipSlotOfCategory(ItemRow::category(*row));
        std::uint32_t chosen = bySlot == 6 ? items->getEquipSlotForElementItem(row, chr)
                                           : items->getEquipSlotForItem(row, chr);
        // A category that no slot takes.
        if (chosen > 9) {
            chosen = 255;
        }
        compareSlot = static_cast<std::int32_t>(chosen);
    };
    // kEmptyItem as current asks for whatever the character wears, which takes a known slot, so
    // the slot is settled before getEquip.
    if (current == kEmptyItem && row != nullptr) {
        if (compareSlot == kSlotFromItem) {
            chooseSlot();
        }
        currentItem = items->getEquip(chr, static_cast<std::uint32_t>(compareSlot));
    }
    badgeKind = kNoCandidate;
    if (row != nullptr) {
        if (compareSlot == kSlotFromItem) {
            chooseSlot();
        }
        if (compareSlot != 255) {
            // Starts as refused and is changed only by a test that passes, so a locked slot keeps
            // it. The same-item test comes before canEquip, so an item already worn is kSameItem
            // whatever canEquip would answer.
            badgeKind = kCannotEquip;
            if (!items->isEquipSlotLocked(chr, static_cast<std::uint32_t>(compareSlot))) {
                if (candidateItem == currentItem) {
                    badgeKind = kSameItem;
                } else if (canStillEquip(items->canEquip(chr, static_cast<std::uint16_t>(candidateItem),
                                                         static_cast<std::uint32_t>(compareSlot), false))) {
                    badgeKind = kCanEquip;
                }
            }
        }
    }
    if ((optionBits & kBadge) != 0) {
        // Full brightness is set as well as 0.7, so a card darkened for the last candidate
        // recovers.
        const float k = badgeKind == kCannotEquip ? 0.7f : 1.0f;
        colorTo(k, k, k, 1.0f, 0.0f, 0);
    }
}

void setTargetListCompareItem(UIItem_TgtListBase* list, std::int32_t candidate, std::uint16_t slot) {
    if (list == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < list->count(); ++n) {
        if (UIItem_CharStatus* card = list->m_cards[n]) {
            // kEmptyItem makes each card look up its own character's worn item; the texts follow
            // because they depend on the badge just set.
            card->setCompareItems(UIItem_CharStatus::kEmptyItem, candidate, slot);
            card->refreshTexts();
        }
    }
}
