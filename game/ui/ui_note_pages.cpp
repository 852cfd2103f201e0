// The text-centred notebook pages: the protagonist's main page, the hint
// list, the card pages, the book page and the help page, and the page
// dispatch with the line fade of the update.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/quest_tables.h"
#include "game/tables/small_tables.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_page_draw.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_wave.h"

using NotePage::Canvas;
using Zizuz::PRendering::PTexture2D;

namespace {

// Indexed by noteCharacter after renderMainPage has clamped it to 0..2; the order must match the
// portrait and name choices there.
constexpr const char* kMainPagePictures[3] = {"I_NOTE_MAIN_TALVO", "I_NOTE_MAIN_BRANN", "I_NOTE_MAIN_CADOC"};

// Quest rows not hidden whose record is done.
std::uint32_t mainPageFinishedQuests(KX3App& app) {
    const QuestTable* table = app.getTables().quest;
    if (table == nullptr) {
        return 0;
    }
    QuestMgr& quests = app.getQuestManager();
    std::uint32_t count = 0;
    // Only titles[1] is counted; rows in other groups of the table don't reach the total on the
    // main page.
    for (const QuestTable::QuestTitleData& row : table->titles[1]) {
        // Done is tested with kAccepted, the same state renderQuestPage reads for its own done, so
        // the total and the quest pages agree.
        if (row.used && (row.flags & 0x1) == 0 && quests.testState(row.id, QuestMgr::kAccepted)) {
            ++count;
        }
    }
    return count;
}

std::uint32_t cardPagePartyHolds(KX3App& app, std::uint16_t item) {
    const ItemManager* items = app.getItemManager();
    // Without an item manager the party holds nothing, so the summary shows the cards as not
    // owned.
    return items != nullptr ? items->getPartyItemCount(item) : 0;
}

}  // namespace

float UIItem_NoteInfo::arrowOffset() const {
    // The sprite is used for its wave alone: a waveOffsetY of 0.5 moves an arrow by 4 pixels, and
    // without a sprite the arrows stand still.
    return pulseSprite != nullptr ? pulseSprite->waveOffsetY * 8.0f : 0.0f;
}

// Advances the attached items and the tweens, then places and fades the text lines. Renderers take
// line.x, line.y and line.alpha from here, so lines added after an update are first placed by the
// next one. If the base update returns false, all of this stands still.
bool UIItem_NoteInfo::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (attachedItem != nullptr) {
        (void)attachedItem->update(dt);
    }
    if (pulseSprite != nullptr) {
        (void)pulseSprite->update(dt);
    }
    (void)pageFade.update(dt);
    (void)scrollOffset.update(dt);
    (void)pageTurn.update(dt);
    if (lines.count() != 0) {
        // Lines fade out over 24 pixels above the first row and below the
        // last visible one.
        const float world = getWorldAlpha(true);
        // The tween was advanced above, so the lines follow this frame's scroll position and not
        // the last one's.
        const float offset = scrollOffset.current;
        // This is the offset of the last visible row. With visibleLines at 0 the product is
        // negative, and the maximum holds it at 0.
        const float bottom = std::max(0.0f, static_cast<float>(visibleLines - 1) * kLinePitch);
        for (std::uint32_t n = 0; n < lines.count(); ++n) {
            Line& line = lines[n];
            line.x = 0.0f;
            line.y = static_cast<float>(n) * kLinePitch - offset;
            float factor = 1.0f;
            if (line.y >= bottom) {
                factor = (24.0f - (line.y - bottom)) / 24.0f;
            } else if (line.y < 0.0f) {
                factor = std::max(0.0f, line.y + 24.0f) / 24.0f;
            }
            // The panel's own alpha is already included, so renderers pass line.alpha without
            // multiplying by page.alpha. The clamp yields an exact 0 for hidden lines, which the
            // renderers compare against to skip them.
            line.alpha = std::max(0.0f, factor) * world;
        }
    }
    (void)voiceImages.update(dt);
    if (attachedList != nullptr) {
        (void)attachedList->update(dt);
    }
    return true;
}

void UIItem_NoteInfo::render() {
    // The page renderers rely on this test: renderQuestPage and renderCharacterPage read entry
    // without checking it again.
    if (entry == nullptr || getWorldAlpha(true) == 0.0f) {
        return;
    }
    // The numbers come from setEntry. Some pages have one number for each mode, such as 13 and 19
    // for a card or 16 and 18 for a book, and share a renderer. A number without a case, 0 among
    // them, draws nothing.
    switch (pageKind) {
    case 1: renderMainPage(); return;
    case 2: renderHintPage(); return;
    case 3: renderQuestPage(); return;
    case 4: renderBattleRecordPage(); return;
    case 5: renderEnemyPage(); return;
    case 7: renderCharacterPage(); return;
    case 8: renderRecipeSummaryPage(); return;
    case 9: renderRecipePage(); return;
    case 10: renderFishingSummaryPage(); return;
    case 11: renderFishPage(); return;
    case 12:
    case 20: renderCardSummaryPage(); return;
    case 13:
    case 19: renderCardPage(); return;
    case 16:
    case 18: renderBookPage(); return;
    case 17: renderHelpPage(); return;
    default: return;
    }
}

void UIItem_NoteInfo::renderMainPage() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const Canvas page(*this, sheet);
    // The pitch belongs to NotePage, not to this canvas, so it outlasts the page. A return placed
    // between this call and the reset at the end would leave the fixed pitch on for whatever text
    // is drawn next.
    NotePage::setPitch(79, 56);
    // Clamping keeps a stray character number inside the picture table and the choices below.
    const std::int32_t who = std::clamp(app->noteCharacter, 0, 2);
    if (const TextureEntry* picture = app->getTextureMgr().findTexture(kMainPagePictures[who]);
        picture != nullptr && picture->texture != nullptr) {
        const float w = UIDraw::textureWidth(picture->texture);
        const float h = UIDraw::textureHeight(picture->texture);
        page.picture(picture, 16.0f, 0.0f, w, h, 0.0f, 0.0f, w, h, page.colour, page.add);
    }
    static constexpr float kPortraits[5][2] = {{1405, 1072}, {763, 709}, {1726, 1072}, {1084, 1072}, {763, 1072}};
    const bool flag888 = app->checkFlag(888);
    const bool flag889 = app->checkFlag(889);
    // Character 0 has two portraits chosen by flag 888, character 1 has one, and character 2 has
    // two chosen by flag 889. Flag 889 changes the third character's name as well, while flag 888
    // leaves the first one's name alone.
    const float* portrait = who == 0 ? kPortraits[flag888 ? 1 : 0] : who == 1 ? kPortraits[2] : kPortraits[flag889 ? 4 : 3];
    page.region(50.0f, 80.0f, 320.0f, 336.0f, portrait[0], portrait[1], portrait[0] + 320.0f, portrait[1] + 336.0f);
    const std::int32_t nameId = who == 0 ? 524 : who == 1 ? 527 : (flag889 ? 528 : 529);
    page.text(548.0f, 128.0f, NotePage::tableText(nameId), NotePage::rgb(64, 64, 64), page.alpha, 36.0f);

    // Until one of these flags is set, the rank and the three record values show a dash. The pair
    // of numbers at the bottom right is drawn either way.
    const bool open = app->checkFlag(1533) || app->checkFlag(26441);
    const char* rank = "-";
    if (open) {
        // The work value is held to 0..9 before it is used as a rank index, and a missing name
        // becomes an empty text.
        const char* name = app->getQuestManager().getRankName(
            static_cast<std::uint32_t>(std::clamp(app->getWork(14), 0, 9)));
        rank = name != nullptr ? name : "";
    }
    page.textRight(576.0f, 493.0f, rank, NotePage::kDarkText, page.alpha, 36.0f);
    char text[64];
    // Both forms are nine characters wide, so with the fixed pitch the dash stands where the last
    // digit would: 1234 is padded with five spaces. The calls share one text buffer, so each value
    // must be drawn before the next is formatted.
    const auto record = [&](float x, float y, std::int32_t value) {
        if (open) {
            std::snprintf(text, sizeof text, "%9d", static_cast<int>(value));
        } else {
            std::snprintf(text, sizeof text, "%s", "        -");
        }
        page.value(x, y, text);
    };
    record(400.0f, 565.0f, app->getWork(16) + app->getWork(15));
    record(776.0f, 565.0f, static_cast<std::int32_t>(mainPageFinishedQuests(*app)));
    const FieldMap* field = static_cast<const FieldMap*>(app->getFieldMap());
    record(400.0f, 648.0f, field != nullptr ? static_cast<std::int32_t>(field->countFlagsInRange2()) : 0);
    // Without a field map the left number is 0, but the total still appears, since it needs no
    // map.
    std::snprintf(text, sizeof text, "%3d/%3d", field != nullptr ? static_cast<int>(field->countFlagsInRange()) : 0,
                  static_cast<int>(FieldMap::getFlagRangeTotal()));
    page.value(816.0f, 648.0f, text);
    // The other pages leave the pitch proportional again; so does this one.
    NotePage::setPitch(79, -1);
}

// Draws the lines that setEntry gathered, at the places update gave them, with a rule under each.
void UIItem_NoteInfo::renderHintPage() {
    const Canvas page(*this, sheet);
    page.frame(68.0f, 48.0f, 924.0f, 656.0f);
    std::int32_t drawn = 0;
    // The count goes up for drawn lines only, so lines scrolled off the top don't use up the 13
    // rows.
    for (std::uint32_t n = 0; n < lines.count() && drawn < visibleLines; ++n) {
        const Line& line = lines[n];
        if (line.alpha == 0.0f) {
            continue;
        }
        page.text(92.0f + line.x, 72.0f + line.y, line.text, line.colour, line.alpha, 36.0f);
        // The rule takes the line's alpha so that it fades together with its text at the edges.
        const float tint[4] = {page.colour[0], page.colour[1], page.colour[2], line.alpha};
        page.ruled(76.0f + line.x, 104.0f + line.y, 910.0f, tint);
        ++drawn;
    }
    const auto count = static_cast<std::int32_t>(lines.count());
    if (count > visibleLines) {
        drawPanelScrollBar(sheet, page.x + 976.0f, page.y + 48.0f, 656.0f, static_cast<float>(topLine),
                           static_cast<float>(visibleLines), static_cast<float>(count), page.colour, page.add);
        if (topLine + visibleLines < count) {
            drawDownArrow(sheet, page.x + 530.0f, page.y + 704.0f, page.colour);
        }
        if (topLine >= 1) {
            drawUpArrow(sheet, page.x + 530.0f, page.y + 48.0f, page.colour);
        }
    }
}

void UIItem_NoteInfo::renderCardPage() {
    const Canvas page(*this, sheet);
    // The icon is stretched to 512 by 512 whatever its own size, and is drawn before the card so
    // that the card lies over it. The card picture keeps its own size.
    if (iconImage != nullptr && iconImage->texture != nullptr) {
        page.picture(iconImage, 263.0f, 130.0f, 512.0f, 512.0f, 0.0f, 0.0f, UIDraw::textureWidth(iconImage->texture),
                     UIDraw::textureHeight(iconImage->texture), page.colour, page.add);
    }
    if (entryImage != nullptr && entryImage->texture != nullptr) {
        const float w = UIDraw::textureWidth(entryImage->texture);
        const float h = UIDraw::textureHeight(entryImage->texture);
        page.picture(entryImage, -4.0f, -4.0f, w, h, 0.0f, 0.0f, w, h, page.colour, page.add);
    }
}

void UIItem_NoteInfo::renderCardSummaryPage() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const Canvas page(*this, sheet);
    std::int32_t total[6] = {};
    std::int32_t owned[6] = {};
    if (const NoteCardTable* cards = app->getTables().noteCard; cards != nullptr) {
        for (const NoteCardTable::CardData& row : cards->cards) {
            // The row's id serves as the index into the six counters, so an id above 5 has no slot
            // and must be skipped.
            if (!row.used || row.id > 5) {
                continue;
            }
            ++total[row.id];
            // A card counts once however many copies the party holds: three copies still add 1.
            owned[row.id] += cardPagePartyHolds(*app, row.value1) > 0 ? 1 : 0;
        }
    }
    if (iconImage != nullptr && iconImage->texture != nullptr) {
        page.picture(iconImage, 263.0f, 130.0f, 512.0f, 512.0f, 0.0f, 0.0f, UIDraw::textureWidth(iconImage->texture),
                     UIDraw::textureHeight(iconImage->texture), page.colour, page.add);
    }
    NotePage::setPitch(79, 56);
    char text[64];
    page.frame(80.0f, 498.0f, 278.0f, 114.0f);
    page.titlePlate(88.0f, 464.0f, 912.0f);
    for (std::int32_t row = 0; row < 2; ++row) {
        // The rows lie 46 apart, so the rules fall at 544 and 590; label and value are placed
        // upward from the rule, at 24 and 30 pixels.
        const float lineY = 498.0f + 46.0f * static_cast<float>(row + 1);
        page.ruled(80.0f, lineY, 278.0f);
        page.label(104.0f, lineY - 24.0f, NotePage::tableText(615 + row));
        std::snprintf(text, sizeof text, "%3d", static_cast<int>(app->cardRecordCounters[row]));
        page.value(244.0f, lineY - 30.0f, text);
    }
    page.frame(400.0f, 498.0f, 596.0f, 208.0f);
    page.titlePlate(408.0f, 464.0f, 960.0f);
    // Ids 0 and 1 fill the left column with texts 617 and 618. Ids 2 to 5 follow in the right
    // column with texts 619 to 622. The column widths, 238.4 and 357.6, add up to the frame's 596,
    // so changing one means changing the other.
    for (std::int32_t row = 0; row < 2; ++row) {
        const float lineY = 498.0f + 46.0f * static_cast<float>(row + 1);
        page.ruled(400.0f, lineY, 238.4f);
        page.label(424.0f, lineY - 24.0f, NotePage::tableText(617 + row));
        std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(owned[row]), static_cast<int>(total[row]));
        page.value(555.12f, lineY - 30.0f, text);
    }
    for (std::int32_t row = 0; row < 4; ++row) {
        const float lineY = 498.0f + 46.0f * static_cast<float>(row + 1);
        page.ruled(638.4f, lineY, 357.6f);
        page.label(662.4f, lineY - 24.0f, NotePage::tableText(619 + row));
        std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(owned[2 + row]), static_cast<int>(total[2 + row]));
        page.value(912.72f, lineY - 30.0f, text);
    }
    page.region(48.0f, 80.0f, 976.0f, 304.0f, 0.0f, 1488.0f, 976.0f, 1792.0f);
    page.text(388.0f, 396.0f, NotePage::tableText(614), NotePage::kDarkText,
              summarySelected == 1 ? page.alpha : page.alpha / 2.0f, 36.0f);
    NotePage::setPitch(79, -1);
}

// Draws in layers: the rules first, then the pictures over them, then the text over both. Changing
// the order would let a picture hide the words or rules cross a picture.
void UIItem_NoteInfo::renderBookPage() {
    const Canvas page(*this, sheet);
    bool anyPicture = false;
    for (const PictureSlot& slot : pictures) {
        // A slot counts when it has both a placement and a loaded texture, the same condition the
        // drawing loop below uses.
        anyPicture = anyPicture || (slot.placement != nullptr && slot.texture != nullptr);
    }
    // The strip would lie over a picture placed above its lower edge.
    if (!anyPicture) {
        page.headerStrip(1408.0f, 38.0f);
    }
    std::uint32_t ruledCount = 0;
    // Both counters move together, also past hidden lines, so rules go to the first twelve lines
    // at most, while the text loop further down has no such limit.
    for (std::uint32_t n = 0; n < lines.count() && ruledCount < 12; ++n, ++ruledCount) {
        const Line& line = lines[n];
        if (line.alpha == 0.0f) {
            continue;
        }
        const float tint[4] = {page.colour[0], page.colour[1], page.colour[2], line.alpha};
        page.ruled(72.0f + line.x, 164.0f + line.y, 910.0f, tint);
    }
    for (const PictureSlot& slot : pictures) {
        if (slot.placement == nullptr || slot.texture == nullptr) {
            continue;
        }
        const BookPicture& at = *slot.placement;
        drawTexelQuad(slot.texture, page.x + at.x, page.y + at.y, at.width, at.height, at.srcX, at.srcY, at.srcWidth,
                      at.srcHeight, page.colour, page.add);
    }
    NotePage::setPitch(79, 56);
    page.region(760.0f, 50.0f, 96.0f, 40.0f, 448.0f, 1912.0f, 544.0f, 1952.0f);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(currentPage), static_cast<int>(pageCount));
    page.text(872.0f, 56.0f, text, NotePage::kDarkText, page.alpha, 36.0f);
    for (const Line& line : lines) {
        if (line.alpha != 0.0f) {
            page.text(128.0f + line.x, 136.0f + line.y, line.text, NotePage::kGreyText, line.alpha, 36.0f);
        }
    }
    if (pulseSprite != nullptr) {
        const float p = pulseSprite->waveOffsetY;
        // The arrows swing in opposite directions: with p at 1 the left one starts at x 34 and the
        // right one at 964, against 26 and 972 at rest. The 28 centres the 56-pixel cell. The
        // first page has no left arrow, the last no right one, and without a pulse sprite neither
        // is drawn.
        if (currentPage != 1) {
            page.region(54.0f + 8.0f * p - 28.0f, 350.0f - 28.0f, 56.0f, 56.0f, 544.0f, 1024.0f, 600.0f, 1080.0f);
        }
        if (currentPage != pageCount) {
            page.region(1000.0f - 8.0f * p - 28.0f, 350.0f - 28.0f, 56.0f, 56.0f, 600.0f, 1024.0f, 656.0f, 1080.0f);
        }
    }
    NotePage::setPitch(79, -1);
}

void UIItem_NoteInfo::renderHelpPage() {
    KX3App* app = getApp();
    const Canvas page(*this, sheet);
    if (entryImage != nullptr && entryImage->texture != nullptr) {
        page.picture(entryImage, -19.0f, -54.0f, 1240.0f, 928.0f, 48.0f, 48.0f, 1288.0f, 976.0f, page.colour,
                     page.add);
    }
    const ButtonIconPosition* table = app != nullptr ? app->getTables().buttonIconPosition : nullptr;
    // The icons are looked up by the picture's name, not by the entry, so they depend on the name
    // that setEntry stored.
    const ButtonIconPosition::Group* group =
        table != nullptr && entryImageName[0] != '\0' ? table->findGroup(entryImageName) : nullptr;
    if (group == nullptr) {
        return;
    }
    for (std::int32_t n = 0; n < group->count; ++n) {
        const std::uint32_t at = group->first + static_cast<std::uint32_t>(n);
        // A group is a start and a length in the shared entry list. The check ends the loop if a
        // group reaches past the end of that list.
        if (at >= table->m_entries.count()) {
            break;
        }
        const ButtonIconPosition::Entry& row = table->m_entries[at];
        if (!ButtonIconPosition::isEntryVisible(row)) {
            continue;
        }
        // app needs no test here, because a group can only have been found through it. The
        // picture's row 48 is drawn at -54, so 48 + 54 = 102 turns a picture row into a page row;
        // moving the picture means moving the icons too.
        page.icon(app->getButtonIcon(row.action, 0), static_cast<float>(row.x) - 68.0f,
                  static_cast<float>(row.y) - 102.0f, 48.0f, 48.0f, page.colour);
    }
}

// Draws the attached list, then its arrows and scroll bar over it. The arrow positions count from
// the page's corner, while the bar follows the list's own place.
void UIItem_NoteInfo::renderAttachedList(float downX, float downY, float upX, float upY) {
    if (attachedList == nullptr) {
        return;
    }
    const Canvas page(*this, sheet);
    attachedList->render();
    const ListMenu& menu = attachedList->menu;
    const auto count = static_cast<std::int32_t>(menu.count);
    const std::int32_t visible = menu.visibleRows;
    const std::int32_t first = menu.scrollTop;
    if (count <= visible) {
        return;
    }
    // Unlike the hint page, this shows one arrow at a time: down while rows remain below, up once
    // the end is reached. With 10 rows and 6 visible, a first row of 2 gives down and 4 gives up.
    if (first + visible < count) {
        drawDownArrow(sheet, page.x + downX, page.y + downY, page.colour);
    } else if (first > 0) {
        drawUpArrow(sheet, page.x + upX, page.y + upY, page.colour);
    }
    // The bar stands right of the list and runs along its visible rows.
    const UIItem::Vector2 at = attachedList->getWorldState().positionWithOffset();
    // A negative row pitch counts as 0, so the bar never gets a negative height from it; 6 rows of
    // 40 give 240.
    const float barHeight = static_cast<float>(visible * std::max<std::int32_t>(menu.rowPitch, 0));
    drawPanelScrollBar(sheet, at.getX() + attachedList->getSize().getX(), at.getY(), barHeight, static_cast<float>(first),
                       static_cast<float>(visible), static_cast<float>(count), page.colour, page.add);
}
