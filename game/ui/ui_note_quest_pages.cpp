// The notebook's quest page (state, term, points and reward beside the
// quest's picture, the reached steps below) and character page (a profile
// of up to four chapters with stamps and not-yet-read marks).
#include <algorithm>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/quest_tables.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_page_draw.h"
#include "game/ui/ui_panel_draw.h"

using NotePage::Canvas;

namespace {

// Despite its name this colours the chapter headings on the character page; renderQuestPage does
// not use it.
constexpr std::uint32_t kQuestHeadingColour = 0x004E5871u;

// How far a chapter box at top offset t shows: it fades over 30 pixels
// above 344 and below 520.
float questChapterBoxVisibility(float top) {
    // Tops of 344 and 520 are the resting places of the two boxes shown, and both count as fully
    // visible. A top of 535 gives 0.5, as does 329; from 550 down or 314 up the result is exactly
    // 0, which lets the caller skip the box.
    if (top > 520.0f) {
        return (30.0f - std::min(30.0f, top - 520.0f)) / 30.0f;
    }
    if (top < 344.0f) {
        return std::max(0.0f, 30.0f - (344.0f - top)) / 30.0f;
    }
    return 1.0f;
}

}  // namespace

// Draws the quest's title, its state table, the picture and the reached steps. The lines come from
// setEntry; the rest is read from the quest's row and record on each call, so a changed state
// shows without a new selection.
void UIItem_NoteInfo::renderQuestPage() {
    KX3App* app = getApp();
    // The kind is checked before the cast, since entry->data points to a different type for each
    // kind. render has already ruled out a null entry.
    const auto* quest = entry->kind == 3 ? static_cast<const QuestTable::QuestTitleData*>(entry->data) : nullptr;
    if (app == nullptr || quest == nullptr) {
        return;
    }
    const Canvas page(*this, sheet);
    QuestMgr& quests = app->getQuestManager();
    NotePage::setPitch(79, 56);
    page.frame(60.0f, 56.0f, 944.0f, 76.0f);
    char text[256];
    // Flag 0x2 wins when both flags are set, so at most one suffix follows the title.
    if ((quest->flags & 0x2) != 0) {
        std::snprintf(text, sizeof text, "%s%s", quest->title.text(), NotePage::tableText(540));
    } else if ((quest->flags & 0x4) != 0) {
        std::snprintf(text, sizeof text, "%s%s", quest->title.text(), NotePage::tableText(541));
    } else {
        std::snprintf(text, sizeof text, "%s", quest->title.text());
    }
    // Centres the title on the frame, whose middle is 60 + 944 / 2 = 532: a title 200 wide starts
    // at 432. Measuring must use the same text and size as the drawing.
    page.text(532.0f - NotePage::measure(text, 36.0f) / 2.0f, 79.0f, text, NotePage::kDarkText, page.alpha, 36.0f);

    page.frame(60.0f, 159.0f, 458.0f, 261.0f);
    for (const float lineY : {207.0f, 255.0f, 303.0f, 393.0f}) {
        page.ruled(64.0f, lineY, 448.0f);
    }
    const bool done = quests.testState(quest->id, QuestMgr::kAccepted);
    page.label(79.0f, 182.0f, NotePage::tableText(600), 32.0f);
    // The order decides when several states hold at once: missed comes first, then reported, then
    // done. Text 530 remains for a quest with none of them.
    const std::int32_t stateText = quests.testState(quest->id, QuestMgr::kMissed)     ? 532
                                   : quests.testState(quest->id, QuestMgr::kReported) ? 534
                                   : done                                             ? 531
                                                                                      : 530;
    page.textRight(493.0f, 180.0f, NotePage::tableText(stateText), NotePage::kDarkText, page.alpha, 36.0f);
    page.label(79.0f, 230.0f, NotePage::tableText(601), 32.0f);
    // A param of 0 shows text 568 alone; other values show the number followed by text 567.
    if (quest->param != 0) {
        std::snprintf(text, sizeof text, "%d%s", static_cast<int>(quest->param), NotePage::tableText(567));
    } else {
        std::snprintf(text, sizeof text, "%s", NotePage::tableText(568));
    }
    page.textRight(493.0f, 228.0f, text, NotePage::kDarkText, page.alpha, 36.0f);
    page.label(79.0f, 278.0f, NotePage::tableText(603), 32.0f);
    // Points stay hidden behind text 568 until the quest is done. With 5 points and a bonus of 2
    // the text reads "  5(+ 2)", and without a bonus the bracket is left out.
    if (done) {
        const std::uint16_t bonus = quests.getBonusPoints(quest->id);
        if (bonus != 0) {
            std::snprintf(text, sizeof text, "%3d(+%2d)", static_cast<int>(quest->param2), static_cast<int>(bonus));
        } else {
            std::snprintf(text, sizeof text, "%3d", static_cast<int>(quest->param2));
        }
    } else {
        std::snprintf(text, sizeof text, "%s", NotePage::tableText(568));
    }
    page.textRight(493.0f, 276.0f, text, NotePage::kDarkText, page.alpha, 36.0f);
    page.label(79.0f, 326.0f, NotePage::tableText(605), 32.0f);
    // Written first as the fallback: if the quest is not done or one of the lookups below finds
    // nothing, this text is what gets drawn.
    std::snprintf(text, sizeof text, "%s", NotePage::tableText(568));
    const std::uint16_t rewardSet =
        quest->altRewardFlag != 0 && app->checkFlag(quest->altRewardFlag) ? quest->altRewardItem : quest->rewardItem;
    const ItemTable* itemTable = app->getTables().item;
    if (quest->rewardItem != 0 && done && itemTable != nullptr) {
        const ItemSetData* set = itemTable->findItemSet(rewardSet);
        // A reward is a set of items, and only the first of the set is shown. An empty set leaves
        // the fallback text.
        const ItemData* first = set != nullptr && set->itemIds.count() != 0 ? itemTable->find(set->itemIds[0]) : nullptr;
        const ItemManager* items = app->getItemManager();
        if (first != nullptr && items != nullptr) {
            std::snprintf(text, sizeof text, "#%dI%s",
                          static_cast<int>(items->getItemIconId(ItemRow::category(*first), first)),
                          first->action.name.text());
        }
    }
    page.textRight(493.0f, 364.0f, text, NotePage::kDarkText, page.alpha, 36.0f);

    if (entryImage != nullptr && entryImage->texture != nullptr) {
        page.picture(entryImage, 529.0f, 136.0f, 480.0f, 320.0f, 0.0f, 0.0f, 480.0f, 320.0f, page.colour, page.add);
    }
    if (frameImage != nullptr && frameImage->texture != nullptr) {
        // The frame covers the picture exactly, so it must be drawn after it. Its image is the
        // part of the texture that starts at row 320. drawTexelQuad takes the source as position
        // and size, while page.picture takes two corners.
        drawTexelQuad(frameImage->texture, page.x + 529.0f, page.y + 136.0f, 480.0f, 320.0f, 0.0f, 320.0f, 480.0f,
                      320.0f, page.colour, nullptr);
    }

    page.frame(60.0f, 446.0f, 944.0f, 224.0f);
    page.label(80.0f, 471.0f, NotePage::tableText(604), 32.0f);
    page.ruled(64.0f, 499.0f, 932.0f);
    std::int32_t drawn = 0;
    for (std::uint32_t n = 0; n < lines.count() && n < 3 && drawn < visibleLines; ++n) {
        const Line& line = lines[n];
        if (line.alpha == 0.0f) {
            continue;
        }
        page.text(80.0f + line.x, 514.0f + line.y, line.text, line.colour, line.alpha, 36.0f);
        const float tint[4] = {page.colour[0], page.colour[1], page.colour[2], line.alpha};
        page.ruled(64.0f + line.x, 542.0f + line.y, 932.0f, tint);
        ++drawn;
    }
    if (static_cast<std::int32_t>(lines.count()) > visibleLines) {
        drawPanelScrollBar(sheet, page.x + 988.0f, page.y + 446.0f, 224.0f, static_cast<float>(topLine),
                           static_cast<float>(visibleLines), static_cast<float>(lines.count()), page.colour, page.add);
    }
    // Restores the proportional pitch; the early return at the top comes before the pitch is
    // changed, so it needs no reset.
    NotePage::setPitch(79, -1);
}

void UIItem_NoteInfo::renderCharacterPage() {
    KX3App* app = getApp();
    // Entries of another kind can arrive here too, since setEntry gives page 7 to a kind 1 entry
    // on tab 3. The check keeps their data from being read as a character.
    const auto* character =
        entry->kind == 5 ? static_cast<const NoteCharsTable::NoteCharData*>(entry->data) : nullptr;
    if (app == nullptr || character == nullptr) {
        return;
    }
    const Canvas page(*this, sheet);
    NotePage::setPitch(79, -1);
    // The result is used as a set of bits, whatever the call's name suggests: 0x100 to 0x800
    // unlock chapters 1 to 4, 0x4 to 0x20 put a mark on them, and 0x1000 selects the other title
    // line.
    const std::uint16_t flags = app->findMappedId(character->values[0]);
    // visibleLines holds the chapter count here. The clamp keeps the loops within four chapters,
    // which is as far as the flag bits go.
    const std::int32_t chapters = std::clamp<std::int32_t>(visibleLines, 0, 4);
    if (iconImage != nullptr && iconImage->texture != nullptr) {
        page.picture(iconImage, 578.0f, 305.0f, 512.0f, 512.0f, 0.0f, 0.0f, UIDraw::textureWidth(iconImage->texture),
                     UIDraw::textureHeight(iconImage->texture), page.colour, page.add);
    }
    page.text(88.0f, 50.0f, character->name.text(), NotePage::rgb(64, 64, 64), page.alpha, 40.0f);
    page.headerStrip(1888.0f, 38.0f);
    page.frame(72.0f, 112.0f, 918.0f, 212.0f);
    if (entryImage != nullptr && entryImage->texture != nullptr) {
        page.picture(entryImage, 88.0f, 128.0f, 256.0f, 256.0f, 0.0f, 0.0f, UIDraw::textureWidth(entryImage->texture),
                     UIDraw::textureHeight(entryImage->texture), page.colour, page.add);
    }
    for (const float lineY : {168.0f, 212.0f, 256.0f, 300.0f}) {
        page.ruled(352.0f, lineY, 622.0f);
    }
    // Texts: the alternative name, the two title lines, the subtitle.
    const char* title = (flags & 0x1000) != 0 ? character->texts[2].text() : character->texts[1].text();
    page.text(368.0f, 138.0f, title, 0xFFFFFFFFu, page.alpha, 36.0f);
    page.text(368.0f, 182.0f, character->texts[3].text(), NotePage::kGreyText, page.alpha, 36.0f);
    const float grey[4] = {0.5f, 0.5f, 0.5f, page.alpha};
    for (std::int32_t i = 0; i < std::min(chapters, 4); ++i) {
        const float cell = 352.0f + 48.0f * static_cast<float>(i);
        const bool unlocked = (flags & (0x100u << i)) != 0;
        // The second offset pushes the stamps to the right, so the last one stands at 928.8 for
        // any count: two chapters use 895.2 and 928.8, four start at 828.
        page.region(828.0f + 33.6f * static_cast<float>(i) + 33.6f * static_cast<float>(4 - chapters), 54.0f, 48.0f,
                    48.0f, cell, 1024.0f, cell + 48.0f, 1072.0f, unlocked ? page.colour : grey, page.add);
    }
    const float scroll = pageTurn.current;
    for (std::int32_t i = 0; i < chapters; ++i) {
        // Without scrolling the boxes lie at 344, 520, 696 and 872. scrollPages makes the offset
        // negative, which moves them up.
        const float top = 344.0f + scroll + 176.0f * static_cast<float>(i);
        const float box = page.alpha * questChapterBoxVisibility(top);
        if (box == 0.0f) {
            continue;
        }
        const float tint[4] = {page.colour[0], page.colour[1], page.colour[2], box};
        page.frame(74.0f, top, 918.0f, 164.0f, tint);
        for (std::int32_t k = 0; k < 3; ++k) {
            page.ruled(82.0f, top + 48.0f + 44.0f * static_cast<float>(k), 892.0f, tint);
        }
        const bool unlocked = (flags & (0x100u << i)) != 0;
        const float cell = 352.0f + 48.0f * static_cast<float>(i);
        // A locked stamp is darkened to half while its alpha still follows the box, so it fades at
        // the edges like the rest.
        const float iconTint[4] = {unlocked ? 1.0f : 0.5f, unlocked ? 1.0f : 0.5f, unlocked ? 1.0f : 0.5f, box};
        page.region(98.0f, top + 14.0f, 48.0f, 48.0f, cell, 1024.0f, cell + 48.0f, 1072.0f, iconTint, page.add);
        // A locked chapter shows text 234 in place of its heading, and its details are left out
        // below.
        const char* heading = unlocked ? character->captions[i].text() : NotePage::tableText(234);
        const float width = NotePage::measure(heading, 36.0f);
        // A heading wider than 180 is squeezed to fit before the details at x 370: a width of 240
        // gives a scale of 0.75. Widths under 1 take the scale 1, which avoids dividing by zero
        // for an empty heading.
        page.text(146.0f, top + 18.0f, heading, kQuestHeadingColour, box, 36.0f, width < 1.0f ? 1.0f : std::min(1.0f, 180.0f / width));
        if (unlocked) {
            page.text(370.0f, top + 18.0f, character->details[i].text(), NotePage::kGreyText, box, 36.0f);
        }
        // The mark bits run beside the unlock bits but are tested on their own, so a locked
        // chapter can carry a mark too. The icon sits 16 pixels above the box's top edge.
        if ((flags & (0x4u << i)) != 0) {
            page.icon(122, 74.0f, top - 16.0f, 48.0f, 48.0f, tint);
        }
    }
    // Two boxes fit, so the bar and arrows appear from three chapters on. With four chapters the
    // down arrow goes at topLine 2, the last top that scrollPages allows.
    if (chapters >= 3) {
        drawPanelScrollBar(sheet, page.x + 978.0f, page.y + 339.0f, 342.0f, static_cast<float>(topLine), 2.0f,
                           static_cast<float>(chapters), page.colour, page.add);
        if (topLine + 2 < chapters) {
            drawDownArrow(sheet, page.x + 520.0f, page.y + 700.0f, page.colour);
        }
        if (topLine >= 1) {
            drawUpArrow(sheet, page.x + 520.0f, page.y + 334.0f, page.colour);
        }
    }
}
