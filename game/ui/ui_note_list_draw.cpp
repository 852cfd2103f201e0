// The notebook entry list's frame: the animated switch between the main
// list and a group's sub-list, the dimming of recipes that cannot be cooked,
// the fade of rows at the list's edges, and the scroll bars, rows and state
// badges it draws.
#include <algorithm>
#include <tuple>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/quest_tables.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_note_page_draw.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

// The distance outside an edge over which a row fades from full to nothing. listEdgeFactor divides
// by it, so it must not be zero.
constexpr float kListEdgeFade = 25.0f;
// Both marks are icon ids that drawRow hands to drawIcon. drawRow uses 0 for "no mark", so neither
// may be 0.
constexpr std::int32_t kListNewMark = 121;
constexpr std::int32_t kListUnreadMark = 122;

// The fade of a row at y between the edges top and bottom.
float listEdgeFactor(float y, float top, float bottom) {
    // A row exactly at bottom keeps 1, and one 10 below it gets (25 - 10) / 25 = 0.6. This branch
    // isn't clamped: 50 below gives -1, so callers must cut the result at 0.
    if (y >= bottom) {
        return (kListEdgeFade - (y - bottom)) / kListEdgeFade;
    }
    // Above the top the clamp is built in: 10 above gives 15 / 25 = 0.6, and 25 or more gives 0.
    if (y < top) {
        return std::max(0.0f, y - top + kListEdgeFade) / kListEdgeFade;
    }
    return 1.0f;
}

// Whether the party holds every ingredient of a cook row in its amount (the
// summary row always counts).
bool listCanCook(const KX3App& app, const NoteCookTable::CookData& recipe) {
    if (recipe.recipeIndex == NoteCookTable::kNoRecipeWord) {
        return true;
    }
    const ItemManager* items = app.getItemManager();
    for (std::uint32_t n = 0; n < 8; ++n) {
        const std::uint16_t id = recipe.ingredientItems[n];
        // A slot is empty when its id is 9999 or its count is 0. Empty slots are skipped rather
        // than ending the search, so ingredients may stand in any of the eight slots.
        if (id == 9999 || recipe.ingredientCounts[n] == 0) {
            continue;
        }
        // Without an item manager the first filled slot fails the recipe, while a recipe with no
        // filled slot still passes.
        if (items == nullptr || items->getPartyItemCount(id) < recipe.ingredientCounts[n]) {
            return false;
        }
    }
    return true;
}

// The completion stamp of a character: every unlock bit up to its last
// chapter bit (all four when that is none of them).
bool listCharacterComplete(std::uint16_t flags, std::uint16_t lastChapter) {
    std::uint16_t needed = 0;
    bool found = false;
    // Bits are gathered from 0x100 upwards until lastChapter is met. With lastChapter 0x400,
    // needed becomes 0x100 + 0x200 + 0x400 = 0x700, so flags 0x700 are complete and 0x500 are not.
    for (std::uint16_t bit = 0x100; bit <= 0x800; bit = static_cast<std::uint16_t>(bit << 1)) {
        needed = static_cast<std::uint16_t>(needed | bit);
        if (bit == lastChapter) {
            found = true;
            break;
        }
    }
    if (!found) {
        needed = 0xF00;
    }
    return (flags & needed) == needed;
}

// Returns the item row's extraA, or -1 when the table or the row is missing. Callers must test for
// a negative value before using it as a card number.
std::int32_t listCardIndexOfItem(const KX3App& app, std::uint16_t item) {
    const ItemTable* items = app.getTables().item;
    const ItemData* row = items != nullptr ? items->find(item) : nullptr;
    return row != nullptr ? row->extraA : -1;
}

}  // namespace

// Advances the plate and label of both row arrays and reports whether all of them have come to
// rest. update() uses the answer to decide if later frames may skip this work.
bool UIItem_NoteItemList::updateRows(float dt) {
    bool rest = true;
    const auto step = [&](NoteEntry& entry) {
        // The plate goes before its label, the same order listFadeRow uses.
        for (UIItem* child : {static_cast<UIItem*>(entry.plate), static_cast<UIItem*>(entry.label)}) {
            if (child != nullptr) {
                (void)child->update(dt);
                // The update stands outside this condition on purpose: once one child is found
                // moving, the && stops asking the others, but they must still be advanced.
                rest = rest && child->isAtRest();
            }
        }
    };
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        step(entries[n]);
    }
    for (std::uint32_t n = 0; n < extraCount; ++n) {
        step(extraEntries[n]);
    }
    return rest;
}

// Gathers the values that decide where rows stand and which of them show. update() stores this
// once the rows rest and compares it with a fresh one on later frames; a new input to the row
// layout or the edge fade has to be added here, or a change in it could go unnoticed.
UIItem_NoteItemList::RowsAtRest UIItem_NoteItemList::currentRowsAtRest() const {
    return RowsAtRest{.epoch = getWorldEpoch(),
                      .entryCount = entryCount,
                      .extraCount = extraCount,
                      .subCount = subCount,
                      .listMode = listMode,
                      .visibleRows = visibleRows,
                      .header = firstIsHeader()};
}

// Runs in a fixed order: dimming, then the transition step, then the rows, then the edge fade. The
// transition sets targets that the row update advances in the same frame, and the fade needs the
// positions that result. When the base update returns false, none of this happens.
bool UIItem_NoteItemList::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (const KX3App* app = getApp(); app != nullptr) {
        for (std::uint32_t n = 0; n < entryCount; ++n) {
            Entry& entry = entries[n];
            if (entry.plate == nullptr || entry.label == nullptr || entry.kind != 6) {
                continue;
            }
            const auto* recipe = static_cast<const NoteCookTable::CookData*>(entry.data);
            // The summary row has no ingredients to lack, so only the undiscovered flag can dim
            // it.
            const bool summary = entry.row != nullptr && entry.row->at(8) == NoteCookTable::kNoRecipeWord;
            const bool dim = (entry.flags & NoteEntry::kUndiscovered) != 0 ||
                             (!summary && recipe != nullptr && !listCanCook(*app, *recipe));
            const float k = dim ? 0.65f : 1.0f;
            // The current alpha is handed back with the new colour, so dimming changes brightness
            // only and leaves the fades to the other steps.
            entry.plate->colorTo(k, k, k, entry.plate->getWorldAlpha(true), 0.0f, 0);
        }
    }
    runTransition(dt);
    // Read after runTransition, so the frame in which step 5 clears the transition already counts
    // as idle.
    const bool idle = transition == 0 && transitionDelay == 0.0f;
    // Rows are updated while a transition runs, while no resting state is stored (epoch 0), or
    // when something in the stored state differs. Otherwise both the row update and the edge fade
    // are skipped.
    if (!idle || rowsAtRest.epoch == 0 || !(rowsAtRest == currentRowsAtRest())) {
        const bool rest = updateRows(dt);
        // The edge fade updates the rows whose alpha it changes once more
        // without time, so that the new alpha counts in this frame.
        fadeEdges();
        // The state is taken after fadeEdges so that it includes what the fade did. Storing an
        // empty one makes the next frame update the rows again.
        rowsAtRest = rest && idle ? currentRowsAtRest() : RowsAtRest{};
    }
    (void)subScrollBarAnchor.update(dt);
    (void)scrollBarAnchor.update(dt);
    return true;
}

// A small state machine driven once per frame. Opening a group runs 1, 2, 5 and closing it runs 3,
// 4, 5, after which the state returns to 0. Each step starts its animations, names the next step
// and sets a delay before that one begins.
void UIItem_NoteItemList::runTransition(float dt) {
    if (transitionDelay != 0.0f) {
        // The clamp makes the delay end at exactly 0, which the comparisons with 0.0f rely on. The
        // frame that uses up the delay returns here, so the next step starts one frame later.
        transitionDelay = std::max(0.0f, transitionDelay - dt);
        return;
    }
    const std::int32_t selected = topRow + cursorRow;
    switch (transition) {
    // Opening, first half: every main row glides to the list's origin and all but the selected one
    // fade out, which leaves the selected row standing above the sub-list.
    case 1:
        for (std::uint32_t n = 0; n < entryCount; ++n) {
            if (UIItem_Sprite* plate = entries[n].plate; plate != nullptr) {
                plate->moveTo(0.0f, 0.0f, kMoveTime, 3);
                if (static_cast<std::int32_t>(n) != selected) {
                    plate->fadeTo(0.0f, kMoveTime, 3);
                }
            }
        }
        // The bar appears only when the sub-list has more rows than fit.
        if (subCount > static_cast<std::uint32_t>(kSubRows)) {
            subScrollBarAnchor.fadeTo(1.0f, kMoveTime, 3);
        }
        scrollBarAnchor.fadeTo(0.0f, kMoveTime, 3);
        transition = 2;
        transitionDelay = kStepTime;
        return;
    case 2:
        for (std::uint32_t n = 0; n < subCount; ++n) {
            // The entry pointer is used without a test, so the first subCount pointers must be
            // set; only the plate may be null.
            UIItem_Sprite* plate = subEntries[n]->plate;
            if (plate == nullptr) {
                continue;
            }
            // r is the row's place in the window: with subTopRow 2, entry 5 has r = 3 and entry 1
            // has r = -1, which lies above the window and stays hidden.
            const std::int32_t r = static_cast<std::int32_t>(n) - subTopRow;
            const float y = kSubPitch * static_cast<float>(r) + kSubTop;
            // The first move takes no time and puts the row 75 below its place; the second then
            // glides it up. Swapped, the row would end at the lower position.
            plate->moveTo(0.0f, y + 75.0f, 0.0f, 0);
            plate->moveTo(0.0f, y, kMoveTime, 3);
            if (r >= 0 && r <= kSubRows - 1) {
                plate->fadeTo(1.0f, kMoveTime, 3);
            } else {
                plate->fadeTo(0.0f, 0.0f, 0);
            }
        }
        // Step 5 animates nothing. It keeps the transition non-zero during the last delay, because
        // fadeEdges would otherwise overwrite the fades still running.
        transition = 5;
        transitionDelay = kStepTime;
        return;
    // Closing, first half: the mirror of step 2. Rows in the window slide down by 75 while fading,
    // and rows outside it are cleared at once.
    case 3:
        for (std::uint32_t n = 0; n < subCount; ++n) {
            UIItem_Sprite* plate = subEntries[n]->plate;
            if (plate == nullptr) {
                continue;
            }
            const std::int32_t r = static_cast<std::int32_t>(n) - subTopRow;
            const float y = kSubPitch * static_cast<float>(r) + kSubTop;
            plate->moveTo(0.0f, y, 0.0f, 0);
            plate->moveTo(0.0f, y + 75.0f, kMoveTime, 3);
            const bool shown = r >= 0 && r <= kSubRows - 1;
            plate->fadeTo(0.0f, shown ? kMoveTime : 0.0f, shown ? 3 : 0);
        }
        subScrollBarAnchor.fadeTo(0.0f, kMoveTime, 3);
        if (visibleRows < static_cast<std::int32_t>(entryCount)) {
            scrollBarAnchor.fadeTo(1.0f, kMoveTime, 3);
        }
        transition = 4;
        transitionDelay = kStepTime;
        return;
    // Closing, second half: main rows return from the origin to their places, and only those
    // within visibleRows of topRow fade in.
    case 4:
        for (std::uint32_t n = 0; n < entryCount; ++n) {
            UIItem_Sprite* plate = entries[n].plate;
            if (plate == nullptr) {
                continue;
            }
            const std::int32_t r = static_cast<std::int32_t>(n) - topRow;
            plate->moveTo(0.0f, mainRowY(r), kMoveTime, 3);
            if (r >= 0 && r <= visibleRows - 1) {
                plate->fadeTo(1.0f, kMoveTime, 3);
            } else {
                plate->fadeTo(0.0f, 0.0f, 0);
            }
        }
        transition = 5;
        transitionDelay = kStepTime;
        return;
    case 5: transition = 0; return;
    default: return;
    }
}

namespace {

// Sets a row's alpha at once and, when it changed, lets the row and its
// label take it in this frame.
void listFadeRow(NoteEntry& entry, float alpha) {
    UIItem_Sprite* plate = entry.plate;
    // Leaves a row alone when it already has this alpha and no fade is running. A running fade is
    // replaced even if its current value happens to match, since it would move on afterwards.
    if (plate->getColorValue().current.getW() == alpha && !plate->getColorValue().isRunning()) {
        return;
    }
    plate->fadeTo(alpha, 0.0f, 0);
    (void)plate->update(0.0f);
    if (entry.label != nullptr) {
        (void)entry.label->update(0.0f);
    }
}

}  // namespace

// Sets row alphas from their world positions, so scrolling rows fade as they cross an edge. It
// stays out of the way during a transition, which runs its own fades.
void UIItem_NoteItemList::fadeEdges() {
    if (transition != 0) {
        return;
    }
    const float world = getWorldAlpha(true);
    const float listY = getWorldPosition(true, true).getY();
    if (listMode == 0) {
        // bottom is the position of the last visible row, not its lower edge: that row keeps full
        // alpha, and fading begins for rows beyond it.
        float bottom = listY + kMainPitch * static_cast<float>(visibleRows - 1);
        if (visibleRows >= 2 && firstIsHeader()) {
            bottom += 6.0f;
        }
        for (std::uint32_t n = 0; n < entryCount; ++n) {
            if (UIItem_Sprite* plate = entries[n].plate; plate != nullptr) {
                const float y = plate->getWorldPosition(true, true).getY();
                // The max cuts the negative factors that rows far below the bottom get. The list's
                // own world alpha is multiplied in so that rows fade together with the list.
                listFadeRow(entries[n], std::max(0.0f, listEdgeFactor(y, listY, bottom)) * world);
            }
        }
        return;
    }
    // Only the sub-list's rows are touched here; main rows keep the alpha the transition left them
    // with.
    for (std::uint32_t n = 0; n < subCount; ++n) {
        if (UIItem_Sprite* plate = subEntries[n]->plate; plate != nullptr) {
            const float y = plate->getWorldPosition(true, true).getY();
            listFadeRow(*subEntries[n], std::max(0.0f, listEdgeFactor(y, listY + kSubTop, listY + 612.0f)) * world);
        }
    }
}

void UIItem_NoteItemList::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    for (const auto& [anchor, top, visible, total] :
         {std::tuple<const UIItem*, float, float, float>{&subScrollBarAnchor, static_cast<float>(subTopRow),
                                                          static_cast<float>(kSubRows), static_cast<float>(subCount)},
          std::tuple<const UIItem*, float, float, float>{&scrollBarAnchor, static_cast<float>(topRow),
                                                          static_cast<float>(visibleRows),
                                                          static_cast<float>(entryCount)}}) {
        // Alpha decides which bar is drawn, not listMode, so both can appear while one fades out
        // and the other in.
        if (anchor->getWorldAlpha(true) == 0.0f) {
            continue;
        }
        float anchorColour[4];
        float anchorAdd[4];
        getWorldColours(*anchor, anchorColour, anchorAdd);
        const UIItem::Vector2 at = anchor->getWorldPosition(true, true);
        drawPanelScrollBar(sheet, at.getX(), at.getY(), 626.0f, top, visible, total, anchorColour, add);
    }
    // The selected row is drawn after the other main rows so that it lies on top where they
    // overlap, as they do when step 1 gathers them at one point.
    const std::int32_t selected = topRow + cursorRow;
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        if (static_cast<std::int32_t>(n) != selected) {
            drawRow(entries[n]);
        }
    }
    // The test for a negative value must come first: cast to unsigned, it would turn into a large
    // number.
    if (selected >= 0 && static_cast<std::uint32_t>(selected) < entryCount) {
        drawRow(entries[selected]);
    }
    for (std::uint32_t n = 0; n < extraCount; ++n) {
        drawRow(extraEntries[n]);
    }
}

// Draws one row and then the badges its kind calls for. The switch only chooses stamp, mark or
// grade, and the drawing follows after it. entry.data is cast by kind without a check, so the two
// must always agree.
void UIItem_NoteItemList::drawRow(const Entry& entry) {
    if (entry.plate == nullptr || entry.label == nullptr) {
        return;
    }
    const float plateAlpha = entry.plate->getWorldAlpha(true);
    // Fully faded rows stop here, before any record lookups.
    if (plateAlpha == 0.0f) {
        return;
    }
    entry.plate->render();
    entry.label->render();
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    float listColour[4];
    float listAdd[4];
    getWorldColours(*this, listColour, listAdd);
    float plateColour[4];
    float plateAdd[4];
    getWorldColours(*entry.plate, plateColour, plateAdd);
    const UIItem::Vector2 at = entry.plate->getWorldPosition(true, true);
    bool stamp = false;
    std::int32_t mark = 0;
    std::int32_t grade = 0;
    const std::uint16_t rowId = getRowId(&entry);
    switch (entry.kind) {
    case 3: {
        QuestMgr& quests = app->getQuestManager();
        // Missed wins over reported and reported over accepted, so a quest with several states
        // shows the one furthest along this chain.
        grade = quests.testState(rowId, QuestMgr::kMissed)     ? 3
                : quests.testState(rowId, QuestMgr::kReported) ? 2
                : quests.testState(rowId, QuestMgr::kAccepted) ? 1
                                                               : 0;
        break;
    }
    case 4: {
        const auto* enemy = static_cast<const NoteMonsTable::MonsData*>(entry.data);
        const MonsDataInfoManager* notes = app->getMonsDataInfoManager();
        if (enemy != nullptr && notes != nullptr) {
            stamp = notes->isFullyAnalysed(enemy->name.text());
            const bool registered = notes->getInfo(enemy->name.text()) != nullptr;
            // In the record kinds below as well, a clear 0x2 bit is what lets the new mark show.
            // Here the enemy must also have an info entry.
            if (registered && (app->findMonsterNoteValue(enemy->value2) & 0x2) == 0) {
                mark = kListNewMark;
            }
        }
        break;
    }
    case 5: {
        const auto* character = static_cast<const NoteCharsTable::NoteCharData*>(entry.data);
        if (character != nullptr) {
            const std::uint16_t flags = app->findMappedId(character->values[0]);
            stamp = listCharacterComplete(flags, character->values[3]);
            // The new mark has priority over the unread one. Flags 0x706 with last chapter 0x400
            // give the stamp, as 0x700 is covered, and the unread mark, as 0x2 is set and 0x4 lies
            // within 0x3C.
            mark = (flags & 0x2) == 0 ? kListNewMark : (flags & 0x3C) != 0 ? kListUnreadMark : 0;
        }
        break;
    }
    case 6: {
        const auto* recipe = static_cast<const NoteCookTable::CookData*>(entry.data);
        if (recipe != nullptr && recipe->recipeIndex < 48) {
            const std::uint32_t record = app->getRecipeWord(recipe->recipeIndex);
            // 0x7000 covers bits 12 to 14, the found bits of all protagonists, so any one of them
            // is enough here, while both bits of 0x300 are required.
            stamp = (record & 0x7000) != 0 && (record & 0x300) == 0x300;
            const std::uint32_t mine =
                noteRecipeLearnedBits(app->expandWorkMask(static_cast<std::uint32_t>(app->getWork(92))));
            // Unlike the stamp, the new mark looks only at the found bits of the members in the
            // expanded work mask.
            if ((record & mine) != 0 && (record & 0x2) == 0) {
                mark = kListNewMark;
            }
        }
        break;
    }
    case 7:
        if (rowId < 48) {
            const std::uint32_t counter = app->getCounter(rowId);
            const std::uint32_t mine =
                noteFishCaughtBits(app->expandWorkMask(static_cast<std::uint32_t>(app->getWork(92))));
            if ((counter & mine) != 0 && (counter & 0x2) == 0) {
                mark = kListNewMark;
            }
        }
        break;
    case 8:
    case 12: {
        // A missing row asks for item 0xFFFF. If no card is found, the record stays 0 and no mark
        // appears.
        const std::int32_t card = listCardIndexOfItem(*app, entry.row != nullptr ? entry.row->at(2) : 0xFFFF);
        const std::uint32_t record = card >= 0 ? app->getCardRecord(static_cast<std::uint32_t>(card)) : 0;
        if ((record & 0x1) != 0 && (record & 0x2) == 0) {
            mark = kListNewMark;
        }
        break;
    }
    case 9:
    case 11: {
        const std::uint16_t book = entry.row != nullptr ? entry.row->at(32) : 0xFFFF;
        // The range check also rejects the 0xFFFF that stands for a missing row.
        if (book <= 255 && (app->getEntryState(book) & 0x2) == 0) {
            mark = kListNewMark;
        }
        break;
    }
    case 10:
        // Equal to 1 means bit 0x1 is set and 0x2 is clear, the same test as for cards.
        if ((app->getHelpFlag(entry.row != nullptr ? entry.row->at(2) : 0xFFFF) & 0x3) == 1) {
            mark = kListNewMark;
        }
        break;
    default: break;
    }
    if (stamp) {
        drawTexelQuad(sheet, at.getX() + 64.0f, at.getY() + 10.0f, 48.0f, 48.0f, 352.0f, 1072.0f, 48.0f, 48.0f,
                      plateColour, listAdd);
    }
    if (mark != 0) {
        // Centres the 48-high icon in the plate's cursor rectangle: a height of 68 gives an offset
        // of 10. The mark shares its x with the stamp and is drawn later, so it covers the stamp
        // when a row has both.
        const float height = entry.plate->cursorRect[3] - entry.plate->cursorRect[1];
        (void)app->drawIcon(mark, at.getX() + 64.0f, at.getY() + (height - 48.0f) / 2.0f, 48.0f, 48.0f, plateColour,
                            1.0f, nullptr);
    }
    if (grade != 0) {
        // The colour comes from the list and the alpha from the plate, so the badge fades with its
        // row but doesn't take the plate's own tint.
        const float tint[4] = {listColour[0], listColour[1], listColour[2], plateAlpha};
        // Grades pick neighbouring 48-wide cells: grade 2 starts at 352 + 96 = 448. Grade 0 would
        // be the stamp's cell, but it is never drawn from here.
        drawTexelQuad(sheet, at.getX() + 64.0f, at.getY() + 10.0f, 48.0f, 48.0f, 352.0f + 48.0f * static_cast<float>(grade),
                      1072.0f, 48.0f, 48.0f, tint, listAdd);
    }
}
