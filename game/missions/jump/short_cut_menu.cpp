/*
 * Lays out and draws the lists of the map-jump screen: a title, coloured rows, marks or episode
 * icons, the cursor arrow and, for some groups, a panel of found prizes. The screen supplies the
 * entries, the mark masks and the easings; render() turns the easings into a position and an alpha
 * that the drawing code reads. layoutItems() widens the right margin to make room for long titles,
 * and drawItems() puts the plain margin back while the base class draws its text. Rows are matched
 * to table data through the owner, so no title or row is drawn before an owner with a table is
 * set.
 */
#include "game/missions/jump/short_cut_menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/draw/font_mgr.h"
#include "game/draw/three_slice.h"
#include "game/missions/jump/map_jump_art.h"
#include "game/missions/map_jump.h"
#include "game/missions/map_jump_table.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/prize_entry.h"
#include "game/tables/text_tables.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_panel_draw.h"

namespace {

using MapJumpArt::colourOf;
using MapJumpArt::drawCell;

// The starting margin of each layout, and the one drawItems uses for the base class's text.
constexpr float kRightMargin = 44.0f;
constexpr std::uint32_t kTitleColour = 0xFFFFDB9Du;
constexpr std::uint32_t kShadow = 0xFF000000u;
constexpr std::int32_t kOpensListText = 489;

// Icon mode: the regions whose rows show episode icons instead of marks.
bool isIconRegion(std::uint16_t region) { return region == 5 || region == 7 || region == 10; }

// An episode of the quest story counts as done when every quest of its
// list is progressed; the later quests of a list count once started.
bool isEpisodeDone(QuestMgr& quests, std::uint16_t episode) {
    const auto progressed = [&quests](std::uint32_t q) { return quests.isTaken(q); };
    std::uint32_t first = episode;
    std::uint32_t last = episode;
    // Episodes of one list share one result: 23 is judged by quests 22 to 24, just as 22 and 24
    // are. An episode outside the three ranges is judged by its own quest alone.
    if (episode >= 22 && episode <= 24) {
        first = 22;
        last = 24;
    } else if (episode >= 26 && episode <= 29) {
        first = 26;
        last = 29;
    } else if (episode >= 30 && episode <= 31) {
        first = 30;
        last = 31;
    }
    // The first quest must be taken in any case. For episode 28 that is 26; after it, 27 to 29
    // spoil the result only when started and not yet taken, so an unstarted 29 does no harm.
    if (!progressed(first)) {
        return false;
    }
    for (std::uint32_t q = first + 1; q <= last; ++q) {
        if (quests.isStarted(q) && !progressed(q)) {
            return false;
        }
    }
    return true;
}

// The layer panel of the endless dungeon's groups: episodes 87-94 are one
// layer each, 95 and 96 all eight.
constexpr std::uint16_t kFirstLayerEpisode = 87;
constexpr std::uint16_t kLastLayerEpisode = 96;
constexpr std::uint32_t kLayerCount = 8;
constexpr float kPanelTextSize = 28.0f;
constexpr std::uint32_t kPanelTextColour = 0xFFFFFFFFu;
constexpr std::uint16_t kGoldPickFlag = 769;
constexpr std::uint16_t kGoldBonusFlag = 29435;
constexpr std::uint16_t kFirstGoldFlag = 29205;

// A layer counts as reached once any unlock flag of its landings is set
// (three for layer 0, then five a layer).
bool isLayerReached(const KX3App& app, std::uint32_t layer) {
    // Layer 0 has flags 9616 to 9618, layer 1 has 9619 to 9623 and layer 7 has 9649 to 9653, so
    // the ranges do not overlap.
    const std::uint32_t first = layer == 0 ? 9616 : 9619 + 5 * (layer - 1);
    const std::uint32_t count = layer == 0 ? 3 : 5;
    for (std::uint32_t f = first; f < first + count; ++f) {
        if (app.checkFlag(static_cast<std::uint16_t>(f))) {
            return true;
        }
    }
    return false;
}

// Taken prizes of the pool that can be won on the layer.
std::int32_t countTaken(const Zizuz::PArray<PrizeEntry>& pool, std::uint32_t layer) {
    std::int32_t taken = 0;
    for (std::uint32_t n = 0; n < pool.count(); ++n) {
        if (pool[n].taken != 0 && pool[n].hasLayer(layer)) {
            ++taken;
        }
    }
    return taken;
}

// x is the right edge. The width is measured at the size the text is drawn with; if the two
// differed, the edge would no longer line up.
void drawRightAligned(float x, float y, const char* text, float alpha) {
    UIDraw::text(x - UIDraw::textWidth(text, kPanelTextSize), y, text, kPanelTextColour, alpha, kPanelTextSize, 1.0f);
}

// One line of a panel: the icon, the label shrunk to 120 pixels, text 496
// and found / total.
void drawPanelLine(KX3App& app, float y, std::int32_t icon, std::int32_t label, std::int32_t found,
                   std::int32_t total, float alpha) {
    float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    (void)app.drawIcon(icon, 1440.0f, y, 40.0f, 40.0f, white, 1.0f);
    const TextTable* texts = app.getTables().text;
    const char* labelText = texts != nullptr ? texts->find(label) : nullptr;
    const char* unit = texts != nullptr ? texts->find(496) : nullptr;
    const float textY = y + 4.0f;
    (void)drawFittedText(1484.0f, textY, labelText != nullptr ? labelText : "", kPanelTextColour, alpha,
                         kPanelTextSize, 120.0f);
    UIDraw::text(1604.0f, textY, unit != nullptr ? unit : "", kPanelTextColour, alpha, kPanelTextSize, 1.0f);
    char number[16];
    (void)std::snprintf(number, sizeof number, "%d", static_cast<int>(total));
    // The right edges are fixed at 1724 for the total, 1692 for the slash and 1672 for the found
    // count, so longer numbers grow to the left and the lines stay in columns.
    drawRightAligned(1724.0f, textY, number, alpha);
    drawRightAligned(1692.0f, textY, "/", alpha);
    (void)std::snprintf(number, sizeof number, "%d", static_cast<int>(found));
    drawRightAligned(1672.0f, textY, number, alpha);
}

}  // namespace

ShortCutMenu::ShortCutMenu() = default;

// The title is a malloc copy owned by this object, so it is given back with free, not delete.
ShortCutMenu::~ShortCutMenu() { std::free(m_titleText); }

// The first matching range decides. A row that cannot be chosen is grey whether dimmed or not. For
// example, episode 25 gives 0xFFFFB2B2, or 0xFFB07B7B when dimmed, and an unlisted episode such as
// 40 is white.
std::uint32_t ShortCutMenu::rowColour(std::uint16_t episode, bool choosable, bool dimmed) {
    if (!choosable) {
        return 0xFF777777u;
    }
    if (episode >= 1 && episode <= 21) {
        return dimmed ? 0xFF85B0B0u : 0xFFB1EBEEu;
    }
    if (episode >= 22 && episode <= 31) {
        return dimmed ? 0xFFB07B7Bu : 0xFFFFB2B2u;
    }
    if (episode == 34 || episode == 36) {
        return dimmed ? 0xFFAA9EB0u : 0xFFF7E5FFu;
    }
    if (episode == 98 || episode == 99) {
        return dimmed ? 0xFF58B058u : 0xFF80FF80u;
    }
    return dimmed ? 0xFFB0B0B0u : 0xFFFFFFFFu;
}

// Keeps its own copy, so the caller's text need not outlive the call. Null removes the title. If
// memory runs out, hasTitle stays 1 and drawText writes an empty title on the bar.
void ShortCutMenu::setTitleText(const char* text) {
    std::free(m_titleText);
    m_titleText = nullptr;
    hasTitle = text != nullptr ? 1 : 0;
    if (text != nullptr) {
        const std::size_t n = std::strlen(text) + 1;
        m_titleText = static_cast<char*>(std::malloc(n));
        if (m_titleText != nullptr) {
            std::memcpy(m_titleText, text, n);
        }
    }
}

// Lets the base class lay out once to learn the width, then widens the right margin and lays out
// again as needed. With a room of 200 and a title 260 wide, the margin grows from 44 to 104.
void ShortCutMenu::layoutItems() {
    // Starting from the plain margin each time stops the widening below from adding up over
    // repeated layouts.
    marginRight = kRightMargin;
    ListMenu::layoutItems();
    KX3App* app = getApp();
    const float room = m_width - marginLeft - marginRight;
    if (app != nullptr && hasTitle != 0 && m_titleText != nullptr && m_titleText[0] != '\0' && room > 0.0f) {
        FontMgr& fonts = app->getFontMgr();
        // The pitch of character 79 is fixed just for this measurement; the call with -1 after it
        // must stay paired, since the font manager belongs to the app and serves other text too.
        fonts.setFixedPitch(79, 56);
        std::int32_t width = 0;
        std::int32_t height = 0;
        (void)fonts.measureText(m_titleText, textSize * textScale, &width, &height, nullptr, 1.0f);
        fonts.setFixedPitch(79, -1);
        if (static_cast<float>(width) > room) {
            marginRight += static_cast<float>(width) - room;
            ListMenu::layoutItems();
        }
    }
    // Group rows carry a second text, which drawText starts 16 pixels after the row's own text
    // area; the margin grows by the same amount.
    if (listsGroups != 0 && m_width - marginLeft - marginRight > 0.0f) {
        marginRight += 16.0f;
        ListMenu::layoutItems();
    }
}

// The widened margin matters for the window's size only. The base class draws with the plain one,
// and the kept value must be restored because drawText positions the second text with it.
void ShortCutMenu::drawItems() {
    const float kept = marginRight;
    marginRight = kRightMargin;
    ListMenu::drawText();
    marginRight = kept;
}

void ShortCutMenu::clearItems() {
    ListMenu::clearItems();
    // Gives the arrow a starting height from the cursor row: row 2 with a top margin of 64 gives
    // 64 + 64 + 12 = 140. drawText then eases it from there.
    arrowY = static_cast<float>(cursorRow) * 32.0f + marginTop + 12.0f;
}

// The overview fade and the list's own opacity are multiplied: a fade of 0.25 at opacity 0.8 gives
// 0.6. Both values are set before the base render so that the drawing uses this frame's.
void ShortCutMenu::render() {
    m_colour[3] = (1.0f - m_overviewFade) * opacity.current;
    m_position[0] = xPosition.current;
    ListMenu::render();
}

void ShortCutMenu::drawText() {
    KX3App* app = getApp();
    if (app == nullptr || m_owner == nullptr || m_owner->getTable() == nullptr) {
        return;
    }
    const MapJumpTable& table = *m_owner->getTable();
    Zizuz::PRendering::PTexture2D* sheet = m_sheet;
    const float x0 = m_position[0];
    const float y0 = m_position[1];
    const float alpha = m_colour[3];
    float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    const bool iconMode = isIconRegion(m_owner->region);
    if (hasTitle != 0) {
        if (sheet != nullptr) {
            drawThreeSliceSymmetric(sheet, x0 + 12.0f, y0 + 27.0f, m_width - 24.0f, 32.0f, 32.0f, 240.0f, 32.0f, 16.0f,
                                    white, nullptr, 32.0f, 1.0f, 0);
        }
        drawCell(sheet, 0.0f, 240.0f, 32.0f, 32.0f, x0 + 20.0f, y0 + 22.0f, 32.0f, 32.0f, white);
        (void)app->drawPlainTextAt(x0 + 53.0f, y0 + 23.0f, m_titleText != nullptr ? m_titleText : "", kTitleColour,
                                   0.0f, alpha, textSize, 1.0f, kShadow, 0, 0);
    }
    // The panel follows the cursor and appears for choosable group rows with episodes 87 to 96.
    // The value -1 marks a disabled row, which shows no panel.
    if (const ListMenuEntry* cursor = getCursorEntry(); cursor != nullptr && cursor->value != -1 && listsGroups != 0) {
        const std::uint16_t episode = table.getEpisodeOfGroup(static_cast<std::uint16_t>(cursor->extra));
        if (episode >= kFirstLayerEpisode && episode <= kLastLayerEpisode) {
            drawLayerPanel(*app, episode, alpha);
        }
    }
    // A list without input is dimmed except for its cursor row, so the group whose destinations
    // are open remains easy to see.
    const bool dimAll = isFrozen() || (m_flags & kActive) == 0;
    const char* opensList = app->getTables().text != nullptr ? app->getTables().text->find(kOpensListText) : nullptr;
    const ListMenuEntry* entries = getEntries();
    for (std::int32_t b = 0; b < visibleRows; ++b) {
        // b counts rows on screen and c entries in the list: with scrollTop 5, the fourth row (b =
        // 3) shows entry 8. The loop stops at the first row past the end.
        const std::int32_t c = scrollTop + b;
        if (entries == nullptr || c < 0 || c >= getCount()) {
            break;
        }
        const ListMenuEntry& entry = entries[c];
        // An unset row pitch counts as 32 pixels.
        const float rowY = y0 + marginTop + static_cast<float>(b * (rowPitch > 0 ? rowPitch : 32));
        const auto id = static_cast<std::uint16_t>(entry.extra);
        // The extra number is a group id or a destination id depending on the list, so listsGroups
        // has to match what the list was filled with. An unknown id gives episode 0 and the
        // default colour.
        const MapJumpData* row = listsGroups != 0 ? table.findGroupHeader(id) : table.findDestination(id);
        const std::uint16_t episode = row != nullptr ? row->episode : 0;
        const bool dimmed = dimAll && b != cursorRow;
        float colour[4];
        colourOf(rowColour(episode, entry.value != -1, dimmed), alpha, colour);
        const std::uint32_t packed = rowColour(episode, entry.value != -1, dimmed);
        (void)app->drawPlainTextAt(x0 + marginLeft, rowY, entry.text != nullptr ? entry.text : "", packed, 0.0f, alpha,
                                   textSize, 1.0f, kShadow, 0, 0);
        // Told apart as in confirm(): groups that are their own destination open no second list,
        // so they do not get this text.
        if (listsGroups != 0 && episode != MapJumpTable::kSelfDestinationEpisode && opensList != nullptr) {
            (void)app->drawPlainTextAt(x0 + marginLeft + (m_width - marginLeft - marginRight) + 16.0f, rowY, opensList,
                                       packed, 0.0f, alpha, textSize, 1.0f, kShadow, 0, 0);
        }
        if (iconMode) {
            const MapJumpData* d = table.findDestination(id);
            const std::uint16_t k = d != nullptr ? d->episode : 0;
            bool shown = false;
            float sx = 352.0f;
            // These two episodes have a flag each to show they are done; 1 to 31 ask the quest
            // manager instead. Episodes 32, 33, 35 and 37 show another cell of the sheet without
            // any test.
            if (k == 34 || k == 36) {
                shown = app->checkFlag(k == 34 ? 26901 : 27427);
            } else if (k == 32 || k == 33 || k == 35 || k == 37) {
                shown = true;
                sx = 304.0f;
            } else if (k >= 1 && k <= 31) {
                shown = isEpisodeDone(app->getQuestManager(), k);
            }
            if (shown) {
                drawCell(sheet, sx, 272.0f, 48.0f, 48.0f, x0 - 40.0f, rowY - 8.0f, 48.0f, 48.0f, white);
            }
        } else {
            // The bit belongs to the entry, not to the screen row, so marks move with their rows
            // when the list scrolls. The remainder keeps the shift below 32, as a larger one would
            // be undefined.
            const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(c) % 32);
            if ((newMarkMask & bit) != 0) {
                drawCell(sheet, 400.0f, 272.0f, 48.0f, 48.0f, x0 - 43.0f, rowY - 9.0f, 48.0f, 48.0f, white);
            }
            // Mark A hides mark B because both use the same place; the new mark has its own and
            // can appear beside either.
            if ((markAMask & bit) != 0) {
                drawCell(sheet, 304.0f, 224.0f, 48.0f, 48.0f, x0 - 36.0f, rowY - 8.0f, 48.0f, 48.0f, white);
            } else if ((markBMask & bit) != 0) {
                drawCell(sheet, 352.0f, 224.0f, 48.0f, 48.0f, x0 - 36.0f, rowY - 8.0f, 48.0f, 48.0f, white);
            }
        }
    }
    if ((m_flags & kActive) != 0) {
        const float targetY = static_cast<float>(cursorRow) * 32.0f + y0 + 12.0f + (marginTop - 28.0f);
        // Covers half of the remaining distance at each draw: from 100 towards 164 the arrow
        // passes 132, 148 and 156.
        arrowY += (targetY - arrowY) * 0.5f;
        // A frozen list still moves its arrow's position but does not draw it, so the arrow is in
        // place when the list gets input back.
        if (!isFrozen()) {
            drawCell(m_systemSheet, 0.0f, 384.0f, 96.0f, 64.0f, x0 - 60.0f + 3.0f * m_wave, arrowY, 96.0f, 64.0f, white);
        }
    }
}

void ShortCutMenu::drawLayerPanel(KX3App& app, std::uint16_t episode, float alpha) {
    // Episode 90 gives layer 3 alone; 95 and 96 lie past the eighth layer's episode 94 and give
    // layers 0 to 7. The subtraction relies on the caller having ruled out episodes below 87.
    const std::uint32_t firstLayer = episode <= kFirstLayerEpisode + kLayerCount - 1 ? episode - kFirstLayerEpisode : 0;
    const std::uint32_t lastLayer = episode <= kFirstLayerEpisode + kLayerCount - 1 ? firstLayer : kLayerCount - 1;
    const Infinity* infinity = app.getInfinity();
    Zizuz::PArray<PrizeEntry> pools[3];
    // The index into this array also selects the pool, the totals, the icon and the label text, so
    // the order must be the same in all of them.
    const std::uint32_t kinds[3] = {2, 8, 4};
    if (infinity != nullptr) {
        for (std::uint32_t k = 0; k < 3; ++k) {
            infinity->buildPrizePool(kinds[k], pools[k]);
        }
    }
    std::int32_t totals[3] = {};
    std::int32_t found[3] = {};
    for (std::uint32_t d = firstLayer; d <= lastLayer; ++d) {
        // Layers not yet reached add nothing to either number, so the panel does not reveal how
        // much they hold. Without an Infinity all sums stay 0 and no panel is drawn.
        if (!isLayerReached(app, d) || infinity == nullptr) {
            continue;
        }
        const std::int32_t layer = static_cast<std::int32_t>(d);
        // Each kind has eight numbers in a row, one a layer: layer 3 reads 113, 121 and 129.
        totals[0] += static_cast<std::int32_t>(infinity->getDefine(110 + layer));
        totals[1] += static_cast<std::int32_t>(infinity->getDefine(118 + layer));
        totals[2] += static_cast<std::int32_t>(infinity->getDefine(126 + layer));
        for (std::uint32_t k = 0; k < 3; ++k) {
            found[k] += countTaken(pools[k], d);
        }
    }
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    if (totals[0] != 0 || totals[1] != 0 || totals[2] != 0) {
        drawNineSlice(m_systemSheet, 1400.0f, 796.0f, 380.0f, 220.0f, 0.0f, 0.0f, 48.0f, 48.0f, 48.0f, 48.0f, white,
                      nullptr);
        drawCell(m_sheet, 704.0f, 960.0f, 304.0f, 40.0f, 1432.0f, 826.0f, 304.0f, 40.0f, white);
        const std::int32_t icons[3] = {388, 390, 389};
        float y = 870.0f;
        for (std::uint32_t k = 0; k < 3; ++k) {
            // A kind with a total of 0 takes no line, and y moves on for drawn lines only, so
            // there is no gap. Three lines stand at 870, 910 and 950.
            if (totals[k] != 0) {
                drawPanelLine(app, y, icons[k], 493 + static_cast<std::int32_t>(k), found[k], totals[k], alpha);
                y += 40.0f;
            }
        }
    }
    // This second panel depends on its own flag, not on the totals above, and can therefore appear
    // alone. It sits above the first one.
    if (app.checkFlag(kGoldPickFlag) && infinity != nullptr) {
        std::int32_t total = static_cast<std::int32_t>(infinity->getDefine(178));
        // The bonus raises the total and with it the range of flags counted below.
        if (app.checkFlag(kGoldBonusFlag)) {
            total += static_cast<std::int32_t>(infinity->getDefine(211));
        }
        std::int32_t gold = 0;
        for (std::int32_t n = 0; n < total; ++n) {
            // Pickups have consecutive flags: a total of 10 checks 29205 to 29214 and counts those
            // that are set.
            gold += app.checkFlag(static_cast<std::uint16_t>(kFirstGoldFlag + n)) ? 1 : 0;
        }
        drawNineSlice(m_systemSheet, 1400.0f, 660.0f, 380.0f, 140.0f, 0.0f, 0.0f, 48.0f, 48.0f, 48.0f, 48.0f, white,
                      nullptr);
        drawCell(m_sheet, 400.0f, 960.0f, 304.0f, 40.0f, 1432.0f, 690.0f, 304.0f, 40.0f, white);
        drawPanelLine(app, 734.0f, 388, 493, gold, total, alpha);
    }
}
