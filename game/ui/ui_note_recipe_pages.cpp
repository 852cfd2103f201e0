// The notebook's recipe and fishing pages: the two summaries with their
// counts and the attached record list, a recipe's ingredients, dishes and
// the members' reactions, and a fish's records, rewards and places.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/field_menus.h"
#include "game/draw/texture_entry.h"
#include "game/minigames/fish_record.h"
#include "game/minigames/fishing/fishing_counts.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/small_tables.h"
#include "game/ui/ui_cook_window.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_page_draw.h"
#include "game/ui/ui_panel_draw.h"

using NotePage::Canvas;

namespace {

// Marks an empty slot in a recipe's ingredients and dishes or in a fish's rewards. recipeFindItem
// turns it into a null item without asking the table.
constexpr std::uint16_t kRecipeNoItem = 9999;
// Name colour of an ingredient the party holds fewer of than the recipe needs.
constexpr std::uint32_t kRecipeShortColour = 0xFF883231u;
// Colour of a dish's first effect line, and of the placeholder that stands there while the dish is
// not revealed.
constexpr std::uint32_t kRecipeEffectColour1 = 0xFF4A8688u;
constexpr std::uint32_t kRecipeEffectColour2 = 0xFF448ACAu;

// Without an item manager this gives 0, so an ingredient then shows as short rather than the page
// failing.
std::uint32_t recipeHeld(const KX3App& app, std::uint16_t item) {
    const ItemManager* items = app.getItemManager();
    return items != nullptr ? items->getPartyItemCount(item) : 0;
}

// Null stands for an empty slot as well as for a missing table, so callers test the result before
// reading a name or category.
const ItemData* recipeFindItem(const KX3App& app, std::uint16_t id) {
    const ItemTable* table = app.getTables().item;
    return table != nullptr && id != kRecipeNoItem ? table->find(id) : nullptr;
}

// Line 1 or 2 of an item's description: its help text up to, or after, the
// first line break.
void recipeDescriptionLine(char* out, std::size_t size, const ItemData& item, std::int32_t line) {
    const char* help = item.action.help.text();
    const char* split = std::strpbrk(help, "\n");
    if (line == 1) {
        const std::size_t length = split != nullptr ? static_cast<std::size_t>(split - help) : std::strlen(help);
        // The help text is not terminated at the break, so the precision sets where the copy
        // stops. Capping it at size - 1 also keeps the cast to int in range for a very long text.
        std::snprintf(out, size, "%.*s", static_cast<int>(std::min<std::size_t>(length, size - 1)), help);
    } else {
        std::snprintf(out, size, "%s", split != nullptr ? split + 1 : "");
    }
}

}  // namespace

// Turns a member mask into the matching learned flags of a recipe word. The lowest two members are
// crossed (bit 0 gives 0x2000, bit 1 gives 0x1000), so a plain shift of the mask would credit the
// wrong one. A mask of 0x5 gives 0x6000.
std::uint32_t noteRecipeLearnedBits(std::uint32_t memberMask) {
    return ((memberMask & 0x1) != 0 ? 0x2000u : 0) | ((memberMask & 0x2) != 0 ? 0x1000u : 0) |
           ((memberMask & 0x4) != 0 ? 0x4000u : 0);
}

// The same crossed order as noteRecipeLearnedBits, four bits lower: a mask of 0x6 gives 0x500, and
// an empty mask gives 0, which matches no flag.
std::uint32_t noteFishCaughtBits(std::uint32_t memberMask) {
    return ((memberMask & 0x1) != 0 ? 0x200u : 0) | ((memberMask & 0x2) != 0 ? 0x100u : 0) |
           ((memberMask & 0x4) != 0 ? 0x400u : 0);
}

// Draws picture, counts, dish totals and then the attached list, so the list lands on top of its
// frame. The text pitch is set through a free function rather than on the canvas, so the page puts
// it back to 79, -1 before it returns.
void UIItem_NoteInfo::renderRecipeSummaryPage() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const Canvas page(*this, sheet);
    NotePage::setPitch(100, 56);
    page.headerStrip(1968.0f, 35.0f);
    if (iconImage != nullptr && iconImage->texture != nullptr) {
        page.picture(iconImage, 64.0f, 240.0f, 512.0f, 512.0f, 0.0f, 0.0f, UIDraw::textureWidth(iconImage->texture),
                     UIDraw::textureHeight(iconImage->texture), page.colour, page.add);
    }
    // Work value 92 is widened to a member mask first, then turned into the flags tested against
    // each recipe word below.
    const std::uint32_t learnedBits =
        noteRecipeLearnedBits(app->expandWorkMask(static_cast<std::uint32_t>(app->getWork(92))));
    std::int32_t total = 0;
    std::int32_t learned = 0;
    if (const NoteCookTable* cook = app->getTables().noteCook; cook != nullptr) {
        for (const NoteCookTable::CookData& row : cook->recipes) {
            // Skipped rows count in neither number, so learned cannot exceed total. The index test
            // also keeps getRecipeWord to recipes 0 to 47.
            if (!row.used || row.recipeIndex >= 48) {
                continue;
            }
            ++total;
            // One matching flag is enough, and a recipe known to several members still counts
            // once: with learnedBits 0x3000, the words 0x1000 and 0x3000 each add 1.
            learned += (app->getRecipeWord(row.recipeIndex) & learnedBits) != 0 ? 1 : 0;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "#333c%2d/%2d", static_cast<int>(learned), static_cast<int>(total));
    page.text(836.0f, 60.0f, text, NotePage::kDarkText, page.alpha, 32.0f);
    page.frame(68.0f, 132.0f, 456.0f, 174.0f);
    page.titlePlate(76.0f, 98.0f, 480.0f);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const float rowY = 50.0f * static_cast<float>(i);
        // Table texts 606 to 608 label the dish counters 0 to 2, so the order of the texts must
        // follow that of getCookedDishes.
        page.label(148.0f, 156.0f + rowY, NotePage::tableText(static_cast<std::int32_t>(606 + i)));
        std::snprintf(text, sizeof text, "%6u", static_cast<unsigned>(getCookedDishes(i)));
        page.value(378.0f, 152.0f + rowY, text, 32.0f);
        page.ruled(76.0f, 180.0f + rowY, 440.0f);
    }
    // The frame grows with the list, 50 for each visible row and 24 over: eight rows give 424.
    // With no list attached a bare 48 is drawn.
    const float listHeight = attachedList != nullptr ? 50.0f * static_cast<float>(attachedList->menu.visibleRows) + 24.0f
                                                     : 48.0f;
    page.frame(532.0f, 132.0f, 456.0f, listHeight);
    page.titlePlate(540.0f, 98.0f, 624.0f);
    renderAttachedList(760.0f, 694.0f, 760.0f, 132.0f);
    NotePage::setPitch(79, -1);
}

// Draws from the selected entry, which must be set, since its kind is read before any other test.
// An entry of another kind, or one not yet discovered, leaves the page blank.
void UIItem_NoteInfo::renderRecipePage() {
    KX3App* app = getApp();
    // The entry's data pointer has no type of its own; kind 6 is what makes the cast to a cook row
    // valid.
    const auto* recipe = entry->kind == 6 ? static_cast<const NoteCookTable::CookData*>(entry->data) : nullptr;
    if (app == nullptr || recipe == nullptr || (entry->flags & NoteEntry::kUndiscovered) != 0) {
        return;
    }
    const Canvas page(*this, sheet);
    page.headerStrip(1808.0f, 35.0f);
    // The name is centred by its measured width: a name 400 wide starts at x 288. The size
    // measured must stay equal to the size drawn, or the name drifts off centre.
    const float nameWidth = NotePage::measure(recipe->name.text(), 40.0f);
    page.text((976.0f - nameWidth) / 2.0f, 50.0f, recipe->name.text(), NotePage::rgb(94, 94, 94), page.alpha, 40.0f);
    page.frame(70.0f, 98.0f, 920.0f, 220.0f);
    page.titlePlate(78.0f, 66.0f, 432.0f);
    char text[128];
    for (std::uint32_t i = 0; i < 8; ++i) {
        // Slots fill downwards, four to a column: slot 5 is column 1, row 1, at x 546 and y 162.
        const float slotX = 94.0f + 452.0f * static_cast<float>(i / 4);
        const float slotY = 114.0f + 48.0f * static_cast<float>(i % 4);
        const std::uint16_t id = recipe->ingredientItems[i];
        if (const ItemData* item = recipeFindItem(*app, id); item != nullptr) {
            const std::uint32_t needed = recipe->ingredientCounts[i];
            const std::uint32_t have = recipeHeld(*app, id);
            page.text(slotX, slotY, item->action.name.text(), have < needed ? kRecipeShortColour : NotePage::kGreyText,
                      page.alpha, 36.0f);
            // The needed amount comes first and the held amount second, so "3/ 1" means two are
            // still lacking.
            std::snprintf(text, sizeof text, "%2u/%2u", static_cast<unsigned>(needed), static_cast<unsigned>(have));
            page.text(slotX + 332.0f, slotY, text, NotePage::kDarkText, page.alpha, 36.0f);
        }
        // Ruled outside the item test, so empty slots still show their line.
        page.ruled(slotX - 16.0f, slotY + 32.0f, 452.0f);
    }
    page.frame(70.0f, 346.0f, 920.0f, 175.0f);
    page.titlePlate(78.0f, 310.0f, 528.0f);
    // This is the same word that carries the learned flags; here its bits 0x100 and 0x200 tell
    // which dishes may be shown.
    const std::uint32_t record = app->getRecipeWord(recipe->recipeIndex);
    const ItemManager* items = app->getItemManager();
    for (std::uint32_t j = 0; j < 3; ++j) {
        const float rowY = 358.0f + 48.0f * static_cast<float>(j);
        page.ruled(78.0f, rowY + 38.0f, 904.0f);
        const ItemData* dish = recipeFindItem(*app, recipe->resultItems[j]);
        // The rule above is already drawn, so a recipe with fewer dishes keeps the table's full
        // shape.
        if (dish == nullptr) {
            continue;
        }
        // The middle dish is open from the start, while the first needs 0x100 and the third 0x200.
        // A word of 0x1100 shows dishes 0 and 1 and hides dish 2.
        const bool revealed = j == 1 || (j == 0 && (record & 0x100) != 0) || (j == 2 && (record & 0x200) != 0);
        // The icon does not depend on revealed: a hidden dish shows its icon while name, count and
        // effect are replaced.
        if (items != nullptr) {
            page.icon(items->getItemIconId(ItemRow::category(*dish), dish), 94.0f, rowY, 48.0f, 48.0f, page.colour);
        }
        page.text(142.0f, rowY + 6.0f, revealed ? dish->action.name.text() : NotePage::tableText(520),
                  NotePage::kGreyText, page.alpha, 36.0f);
        page.text(492.0f, rowY + 6.0f, NotePage::tableText(610), NotePage::kLabelBlue, page.alpha, 32.0f);
        if (revealed) {
            std::snprintf(text, sizeof text, "%2u", static_cast<unsigned>(recipeHeld(*app, recipe->resultItems[j])));
        } else {
            std::snprintf(text, sizeof text, "%s", " -");
        }
        page.text(572.0f, rowY + 6.0f, text, NotePage::kDarkText, page.alpha, 36.0f);
        if (!revealed) {
            page.text(634.0f, rowY + 6.0f, NotePage::tableText(520), kRecipeEffectColour1, page.alpha, 32.0f);
            continue;
        }
        char line[128];
        // The recipe's own wording wins over the item's help text. Each of the two lines chooses
        // by itself, so a recipe text can stand above the second line of the item's description.
        if (recipe->resultTexts[j].text()[0] != '\0') {
            std::snprintf(line, sizeof line, "%s", recipe->resultTexts[j].text());
        } else {
            recipeDescriptionLine(line, sizeof line, *dish, 1);
        }
        // The line is fitted to a width of 330 from x 634, which ends at 964, inside the frame's
        // right edge at 990.
        page.text(634.0f, rowY, line, kRecipeEffectColour1, page.alpha, 24.0f, NotePage::squeezeTo(line, 24.0f, 330.0f));
        if (recipe->resultNotes[j].text()[0] != '\0') {
            std::snprintf(line, sizeof line, "%s", recipe->resultNotes[j].text());
        } else {
            recipeDescriptionLine(line, sizeof line, *dish, 2);
        }
        page.text(634.0f, rowY + 22.0f, line, kRecipeEffectColour2, page.alpha, 24.0f,
                  NotePage::squeezeTo(line, 24.0f, 330.0f));
    }
    page.frame(212.0f, 530.0f, 780.0f, 200.0f);
    page.titlePlate(80.0f, 594.0f, 576.0f);
    const CharacterList& members = app->getPartyList();
    // The top bit of the count word is not part of the number and is masked off. The loop also
    // stops at the list's capacity, so a larger count cannot read past m_ids.
    const std::uint32_t n = members.m_count & 0x7FFFFFFFu;
    for (std::uint32_t k = 0; k < n && k < CharacterList::kCapacity; ++k) {
        const std::uint16_t id = members.m_ids[k];
        // Up to 13 members share one row at y 626. From 14 on the faces wrap after 14, with rows
        // at y 588 and 682, so member 15 sits in column 1 at x 329.6. The factor 0.8 matches the
        // scale of the faces.
        const float x = 280.0f + 0.8f * (n < 14 ? 62.0f * static_cast<float>(k) : 62.0f * static_cast<float>(k % 14));
        const float y = 570.0f + (n < 14 ? 56.0f : (k < 14 ? 18.0f : 112.0f));
        // The face and the mark are not canvas calls, so the page origin is added by hand; without
        // it they would not move with the page.
        CampMenu::renderChrFace(static_cast<std::int16_t>(id), page.x + x, page.y + y, page.colour, page.add, 2, 0.8f,
                                0.8f, false, 0);
        // Members past the 48 reaction bytes of a cook row have no
        // reaction: no mark.
        if (id < 48) {
            drawCookMark(sheet, recipe->recipeIndex, recipe->values48[id], page.x + x - 20.0f, page.y + y - 60.0f,
                         0.9f, page.colour, page.add);
        }
    }
}

// Shows the caught count, the attached list and the rod parts. The narrower pitch is in force only
// around the list and is put back before the rod part names are drawn.
void UIItem_NoteInfo::renderFishingSummaryPage() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const Canvas page(*this, sheet);
    page.headerStrip(1728.0f, 35.0f);
    if (iconImage != nullptr && iconImage->texture != nullptr) {
        page.picture(iconImage, 48.0f, 24.0f, 512.0f, 512.0f, 0.0f, 0.0f, UIDraw::textureWidth(iconImage->texture),
                     UIDraw::textureHeight(iconImage->texture), page.colour, page.add);
    }
    const NoteFishTable* fish = app->getTables().noteFish;
    char text[64];
    // The total comes from the fish table and the caught count from its own helper; a missing
    // table shows as a total of 0.
    std::snprintf(text, sizeof text, "%2d/%2d", static_cast<int>(countCaughtFishKinds(*app, false)),
                  fish != nullptr ? static_cast<int>(fish->countListedFish()) : 0);
    page.text(836.0f, 60.0f, text, NotePage::kDarkText, page.alpha, 32.0f);
    page.titlePlate(540.0f, 96.0f, 672.0f);
    NotePage::setPitch(79, 56);
    page.frame(532.0f, 130.0f, 450.0f, attachedList != nullptr ? 334.0f : 48.0f);
    renderAttachedList(757.0f, 464.0f, 757.0f, 130.0f);
    NotePage::setPitch(79, -1);
    page.frame(290.0f, 512.0f, 708.0f, 194.0f);
    page.titlePlate(298.0f, 478.0f, 720.0f);
    for (std::uint32_t i = 0; i < 12; ++i) {
        // Twelve plates, three to a row: slot 7 is column 1, row 2, at x 518 and y 606.
        const float slotX = 290.0f + 228.0f * static_cast<float>(i % 3);
        const float slotY = 522.0f + 42.0f * static_cast<float>(i / 3);
        page.region(slotX, slotY, 256.0f, 48.0f, 640.0f, 1920.0f, 896.0f, 1968.0f);
        // The rod parts are the consecutive items 3380 to 3391, so slot order is item id order. A
        // part that is not held leaves its plate empty.
        const auto part = static_cast<std::uint16_t>(3380 + i);
        if (const ItemData* item = recipeFindItem(*app, part); item != nullptr && recipeHeld(*app, part) > 0) {
            page.text(slotX + 24.0f, slotY + 12.0f, item->action.name.text(), NotePage::kDarkText, page.alpha, 28.0f);
        }
    }
    page.region(48.0f, 538.0f, 240.0f, 80.0f, 640.0f, 1968.0f, 880.0f, 2048.0f);
    const std::int32_t rank = countOwnedRodParts(*app);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(rank));
    page.digits(226.0f, 558.0f, text);
    // 12 is the number of plates above, so the extra picture appears once the owned count reaches
    // the full set.
    if (rank == 12) {
        page.region(178.0f, 590.0f, 96.0f, 32.0f, 544.0f, 1920.0f, 640.0f, 1952.0f);
    }
}

// Joins two sources: the fish table row gives the description and rewards, the saved record gives
// the catches, holder and places. Without save areas the record parts stay blank while frames,
// labels and rewards are still drawn.
void UIItem_NoteInfo::renderFishPage() {
    KX3App* app = getApp();
    const auto* fish = entry->kind == 7 ? static_cast<const NoteFishTable::FishData*>(entry->data) : nullptr;
    if (app == nullptr || fish == nullptr || (entry->flags & NoteEntry::kUndiscovered) != 0) {
        return;
    }
    // The index becomes a byte offset into the save data below, so it is checked before anything
    // is drawn. Read as a signed 16-bit value, 0xFFFF becomes -1 and is turned away too.
    const auto index = static_cast<std::int16_t>(fish->id);
    if (index < 0 || index >= static_cast<std::int16_t>(kFishRecordCount)) {
        return;
    }
    const Canvas page(*this, sheet);
    if (entryImage != nullptr && entryImage->texture != nullptr) {
        page.picture(entryImage, 96.0f, 32.0f, 512.0f, 512.0f, 0.0f, 0.0f, UIDraw::textureWidth(entryImage->texture),
                     UIDraw::textureHeight(entryImage->texture), page.colour, page.add);
    }
    page.headerStrip(1488.0f, 60.0f);
    char text[128];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(fish->value1));
    page.digits(908.0f, 80.0f, text);
    page.frame(72.0f, 344.0f, 444.0f, 368.0f);
    NotePage::setPitch(79, 56);
    for (std::uint32_t k = 0; k < 8; ++k) {
        page.ruled(72.0f, 392.0f + 42.0f * static_cast<float>(k), 444.0f);
    }
    page.text(108.0f, 364.0f, fish->text.text(), NotePage::kGreyText, page.alpha, 36.0f);

    KX3App::SaveAreas* areas = app->getSaveAreas();
    FishRecord* record = nullptr;
    // Records lie back to back, so fish 3 starts three record sizes past the first. With no save
    // areas this object is built on null, and it is reached only through the record pointer, which
    // then stays null.
    FishRecord stored(areas != nullptr ? areas->applicationTables + KX3App::SaveAreas::kFishRecordsByte +
                                             static_cast<std::uint32_t>(index) * kFishRecordSize
                                       : nullptr);
    if (areas != nullptr) {
        record = &stored;
    }
    page.frame(540.0f, 170.0f, 440.0f, 158.0f);
    page.titlePlate(548.0f, 136.0f, 768.0f);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const float lineY = 208.4f + 48.0f * static_cast<float>(i);
        page.ruled(540.0f, lineY, 440.0f);
        page.label(572.0f, lineY - 22.4f, NotePage::tableText(static_cast<std::int32_t>(611 + i)));
        if (record == nullptr) {
            continue;
        }
        if (i == 0) {
            std::snprintf(text, sizeof text, "%4d", static_cast<int>(record->getTotal()));
            page.value(796.0f, lineY - 26.4f, text, 32.0f);
        } else if (i == 1) {
            std::snprintf(text, sizeof text, "%4.1f", static_cast<double>(record->getLargestSize()));
            page.value(796.0f, lineY - 26.4f, text, 32.0f);
        } else {
            // The last line names a character, not a number. A negative id means no holder, and
            // the line is then left with its label alone.
            const auto holder = static_cast<std::int16_t>(record->getLargestValue());
            const char* name = holder >= 0 ? app->getCharacterName(holder, 0) : nullptr;
            if (name != nullptr && name[0] != '\0') {
                page.value(764.0f, lineY - 26.4f, name, 32.0f);
            }
        }
    }
    page.frame(540.0f, 364.0f, 440.0f, 158.0f);
    page.titlePlate(548.0f, 330.0f, 816.0f);
    const ItemManager* items = app->getItemManager();
    for (std::uint32_t k = 0; k < 3; ++k) {
        const float lineY = 402.4f + 48.0f * static_cast<float>(k);
        page.ruled(540.0f, lineY, 440.0f);
        // groupC and groupD run in parallel: the item in slot k is given in the amount at slot k.
        const ItemData* item = recipeFindItem(*app, fish->groupC[k]);
        if (item == nullptr || items == nullptr) {
            continue;
        }
        // The icon id travels inside the string here, unlike the dishes of the recipe page, which
        // draw their icon separately.
        std::snprintf(text, sizeof text, "#%dI%s", static_cast<int>(items->getItemIconId(ItemRow::category(*item), item)),
                      item->action.name.text());
        page.text(558.0f, lineY - 28.8f, text, NotePage::kGreyText, page.alpha, 36.0f);
        std::snprintf(text, sizeof text, "*%2u", static_cast<unsigned>(fish->groupD[k]));
        page.text(882.0f, lineY - 28.8f, text, NotePage::kGreyText, page.alpha, 36.0f);
    }
    NotePage::setPitch(79, -1);
    page.frame(540.0f, 558.0f, 440.0f, 158.0f);
    page.titlePlate(548.0f, 524.0f, 864.0f);
    const PlaceTable* places = app->getTables().place;
    for (std::uint32_t k = 0; k < 3; ++k) {
        const float lineY = 596.4f + 48.0f * static_cast<float>(k);
        page.ruled(540.0f, lineY, 440.0f);
        if (record == nullptr) {
            continue;
        }
        // Key 0 means that no place is recorded in this slot. Such a slot, or a place the table
        // does not know, keeps its rule and shows no name.
        const auto place = static_cast<std::int32_t>(record->getKey(k));
        const PlaceTable::Record* row = place != 0 && places != nullptr ? places->find(place) : nullptr;
        const char* name = row != nullptr ? row->name.text() : nullptr;
        if (name != nullptr) {
            page.text(558.0f, lineY - 28.8f, name, NotePage::kGreyText, page.alpha, 36.0f);
        }
    }
}
