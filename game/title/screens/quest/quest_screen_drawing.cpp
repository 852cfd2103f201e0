/*
 * Draws the quest board and the quest report from the state that QuestBoard and QuestReport keep;
 * no game state is changed here. Each screen has an open call that loads its textures, a render
 * call for every frame and a close call that releases them, and opening closes the earlier set
 * first. renderBoard() refills the detail panel from the board each time, while renderReport()
 * layers background, rank table, entries, scroll bar, numbers and badge or stamp in that order.
 * Most drawing goes through questTexels(), which takes source rectangles in texels and target
 * rectangles in screen units.
 */
#include "game/title/screens/quest/quest_screen_drawing.h"

#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/tables/quest_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

namespace {

using Zizuz::PRendering::PTexture2D;

// The top byte is the alpha, full in all four colours; fading goes through the separate alpha
// argument of the text calls.
constexpr std::uint32_t kQuestRankText = 0xFFCCD5EDu;
constexpr std::uint32_t kQuestMissedText = 0xFFAE3638u;
constexpr std::uint32_t kQuestWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kQuestBlack = 0xFF000000u;

// A texture that is not there is replaced by the system's white one, so callers can draw without a
// null check of their own.
PTexture2D* questTextureOf(TextureEntry* entry) {
    PTexture2D* texture = entry != nullptr ? entry->texture : nullptr;
    return texture != nullptr ? texture : UIServices::systemTexture(UIServices::kImageWhite);
}

// Returns an empty string when the application, the text table or the entry is missing, so the
// result can go straight to the text drawing.
const char* questScreenText(std::int32_t id) {
    const KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

// Texels (u0, v0)-(u1, v1) of the texture drawn over (x0, y0)-(x1, y1).
void questTexels(PTexture2D* tex, float u0, float v0, float u1, float v1, float x0, float y0, float x1, float y1,
            const float colour[4]) {
    // Invisible draws end here, which callers rely on: a highlight or a fade of 0 needs no test on
    // their side. Texels are divided by the texture's real size, so texel 672 of a 2048-wide
    // texture becomes u 0.328.
    if (tex == nullptr || colour[3] <= 0.0f) {
        return;
    }
    const float tw = UIDraw::textureWidth(tex);
    const float th = UIDraw::textureHeight(tex);
    (void)UIDraw::texture(tex, x0, y0, 0.0f, 0.0f, x1 - x0, y1 - y0, u0 / tw, v0 / th, u1 / tw, v1 / th, 0.0f,
                          colour, nullptr, 0);
}

void questFitted(float x, float y, const char* text, float size, float width, std::uint32_t colour, float alpha) {
    // Text is narrowed only when it is too wide: 600 units in a width of 540 are drawn at a scale
    // of 0.9, and shorter text keeps 1.0.
    const float w = UIDraw::textWidth(text, size);
    UIDraw::text(x, y, text, colour, alpha, size, w > width && w > 0.0f ? width / w : 1.0f);
}

// The entry is taken by reference and set to null even when the application is gone, so closing
// twice releases once.
void releaseQuestTexture(TextureEntry*& entry) {
    KX3App* app = getApp();
    if (entry != nullptr && app != nullptr) {
        app->getTextureMgr().releaseTexture(entry);
    }
    entry = nullptr;
}

}  // namespace

QuestScreenDrawing::~QuestScreenDrawing() {
    closeBoard();
    closeReport();
}

void QuestScreenDrawing::openBoard(const QuestBoard& board) {
    KX3App* app = getApp();
    closeBoard();
    if (app != nullptr) {
        frame = app->getTextureMgr().loadTexture(board.getVariant() == 1 ? "I_QUESTMGR1" : "I_QUESTMGR0", "I_SYSTEM",
                                                  0, -1);
    }
}

void QuestScreenDrawing::closeBoard() {
    releaseQuestTexture(frame);
    // The panel holds pointers into the quest table and into the board's own detail lines. They
    // are dropped here so that none of them outlives the board it was taken from.
    panel.quest = nullptr;
    panel.step = nullptr;
    panel.lines = nullptr;
}

void QuestScreenDrawing::renderBoard(const QuestBoard& board) {
    KX3App* app = getApp();
    if (app == nullptr || frame == nullptr || frame->texture == nullptr) {
        return;
    }
    PTexture2D* tex = frame->texture;
    const float listX = board.getVariant() == 1 ? 640.0f : 664.0f;
    const float listY = board.getVariant() == 1 ? 353.0f : 380.0f;
    // Both variants put the frame at the same place. Variant 0 gives 664 - 40 = 624 and 380 - 280
    // = 100; variant 1 starts from 600 and 73, and the extra 24 and 27 bring it to 624 and 100 as
    // well. Only the list inside the frame moves, so a change to listX or listY needs these
    // offsets adjusted with it.
    float fx = listX - 40.0f;
    float fy = listY - 280.0f;
    if (board.getVariant() == 1) {
        fx += 24.0f;
        fy += 27.0f;
    }
    const float frameColour[4] = {1.0f, 1.0f, 1.0f, board.getFrameAlpha()};
    questTexels(tex, 0.0f, 0.0f, 672.0f, 640.0f, fx, fy, fx + 672.0f, fy + 640.0f, frameColour);
    // The second 672-texel sheet lies exactly over the frame and has its own alpha, so the list
    // can fade while the frame stays.
    if (board.getState() != QuestBoard::kOpening) {
        const float listColour[4] = {1.0f, 1.0f, 1.0f, board.getListAlpha()};
        questTexels(tex, 672.0f, 0.0f, 1344.0f, 640.0f, fx, fy, fx + 672.0f, fy + 640.0f, listColour);
    }
    // The list window: one row per listed quest, the cursor's row marked.
    const QuestTable* table = app->getQuestManager().getTable();
    const float listAlpha = board.getListAlpha();
    // Rows are 48 units apart: in variant 0 the third quest (n = 2) is at 380 + 96 = 476. The
    // cursor's bar is drawn before the title so that the text lies on top of it. A quest without a
    // table row shows an empty title but keeps its place, so the cursor index still matches.
    for (std::uint32_t n = 0; n < board.getQuestCount() && table != nullptr; ++n) {
        const QuestTable::QuestTitleData* row = table->find(board.getQuest(n), 1);
        const float y = listY + 48.0f * static_cast<float>(n);
        if (n == board.getCursor()) {
            const float bar[4] = {0.2f, 0.45f, 0.9f, 0.35f * listAlpha};
            questTexels(UIServices::systemTexture(UIServices::kImageWhite), 0.0f, 0.0f, 1.0f, 1.0f, listX, y - 4.0f,
                   listX + 574.0f, y + 40.0f, bar);
        }
        questFitted(listX + 16.0f, y, row != nullptr ? row->title.text() : "", 32.0f, 540.0f, kQuestBlack, listAlpha);
    }
    // The detail panel over its background, beside the list on the right.
    const float px = listX + 266.0f;
    const float py = listY - 152.0f;
    const float panelColour[4] = {1.0f, 1.0f, 1.0f, board.getPanelAlpha()};
    // The source and the target are both 704 by 704, so the background is drawn unscaled. The
    // panel itself starts 250 units further left than this background.
    questTexels(tex, 1344.0f, 0.0f, 2048.0f, 704.0f, px + 250.0f, py - 40.0f, px + 954.0f, py + 664.0f, panelColour);
    const std::uint16_t quest = board.getDetailQuest();
    // kEmpty means that no quest is selected: the panel then gets null rows and state 0, but still
    // the board's lines. All of this is set anew on every render, so the panel never shows the
    // rows of a quest selected earlier.
    panel.quest = table != nullptr && quest != QuestBoard::kEmpty ? table->find(quest, 1) : nullptr;
    panel.step = table != nullptr && quest != QuestBoard::kEmpty ? table->findText(quest, 31, 1) : nullptr;
    panel.state = quest != QuestBoard::kEmpty ? app->getQuestManager().getState(quest) : 0;
    panel.lines = &board.getDetailLines();
    // Position and alpha are given with zero duration and followed by an update of 0 seconds, so
    // the panel takes up this frame's values before it is drawn instead of lagging one frame
    // behind the board.
    panel.moveTo(px, py, 0.0f, 0);
    panel.fadeTo(board.getPanelAlpha(), 0.0f, 0);
    (void)panel.update(0.0f);
    panel.render();
}

void QuestScreenDrawing::openReport(const QuestReport& report) {
    KX3App* app = getApp();
    closeReport();
    if (app == nullptr) {
        return;
    }
    static const char* const kNames[2][3] = {{"I_REPORT_DAY_BK", "I_REPORT_ICON", "I_NOTE_MEDAL"},
                                             {"I_REPORT_CHAP_BK", "I_REPORT_ICON", "I_NOTE_MEDAL"}};
    for (std::uint32_t n = 0; n < 3; ++n) {
        // Slot 0 is the background, which depends on the mode, and slot 1 the icon sheet the
        // report's other drawing reads from. The order of the names above must match these
        // indices.
        reportTextures[n] = app->getTextureMgr().loadTexture(kNames[report.getMode() == 1 ? 1 : 0][n], nullptr, 0, -1);
    }
}

void QuestScreenDrawing::closeReport() {
    // The loop variable is a reference, so the release sets the array's own slots to null.
    for (TextureEntry*& entry : reportTextures) {
        releaseQuestTexture(entry);
    }
}

// Needs a live application; renderReport() has checked for one before it calls this.
void QuestScreenDrawing::drawRankTable(const QuestReport& report) {
    KX3App* app = getApp();
    const QuestTable* table = app->getQuestManager().getTable();
    const std::int32_t limit = app->getQuestManager().getRankLimit();
    PTexture2D* icons = questTextureOf(reportTextures[1]);
    const float alpha = report.getRootAlpha();
    // The name in rank row 20 serves as the unit written after the points; it is not a rank of the
    // list.
    const QuestTable::QuestRankData* unitRow = table != nullptr ? table->findRank(20) : nullptr;
    const char* unit = unitRow != nullptr ? unitRow->name.text() : "";
    for (std::int32_t rank = limit; rank >= 0; --rank) {
        // The highest rank is at the top: with a limit of 9, rank 9 is at y 312 and rank 0 at 312
        // + 9 * 48 = 744. renderReport() places the rank cursor with the same spacing, so the two
        // have to change together.
        const float y = 312.0f + 48.0f * static_cast<float>(limit - rank);
        const float bar[4] = {0.125f, 0.7f, 1.0f, report.getRankHighlight(static_cast<std::uint32_t>(rank)) * alpha};
        questTexels(icons, 320.0f, 416.0f, 1024.0f, 464.0f, 956.0f, y - 8.0f, 1660.0f, y + 40.0f, bar);
        const QuestTable::QuestRankData* row = table != nullptr ? table->findRank(static_cast<std::uint16_t>(rank)) : nullptr;
        const char* name = row != nullptr ? row->name.text() : "";
        // The name is drawn 1.2 times as wide, so its measured width is scaled before it is
        // placed. A measured 50 becomes 60: with a limit of 9 the name ends at 1060 and starts at
        // 1000, otherwise it is centred between 980 and 1060 and starts at 990.
        const float nameWidth = UIDraw::textWidth(name, 28.0f) * 1.2f;
        const float nameX = limit == 9 ? 1060.0f - nameWidth : 980.0f + (80.0f - nameWidth) / 2.0f;
        UIDraw::text(nameX, y, name, kQuestRankText, alpha, 28.0f, 1.2f);
        char points[64];
        if (row != nullptr && row->points != 0) {
            (void)std::snprintf(points, sizeof points, "%3d %s", static_cast<int>(row->points), unit);
        } else {
            (void)std::snprintf(points, sizeof points, " -- %s", unit);
        }
        UIDraw::text(1100.0f, y, points, kQuestRankText, alpha, 28.0f, 1.2f);
        // Both 0 and kEmpty stand for a rank without a reward.
        if (row != nullptr && row->rewardItem != 0 && row->rewardItem != QuestBoard::kEmpty) {
            float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
            QuestServices* host = app->getQuestManager().getServices();
            if (host != nullptr) {
                (void)app->drawIcon(host->getItemIcon(row->rewardItem), 1290.0f, y - 4.0f, 40.0f, 40.0f, colour, 1.0f);
                UIDraw::text(1338.0f, y, host->getItemName(row->rewardItem), kQuestRankText, alpha, 28.0f, 1.2f);
            }
        }
    }
}

void QuestScreenDrawing::drawEntries(const QuestReport& report) {
    KX3App* app = getApp();
    const QuestTable* table = app->getQuestManager().getTable();
    PTexture2D* icons = questTextureOf(reportTextures[1]);
    for (const QuestReport::Entry& entry : report.getEntries()) {
        // The report computes each entry's alpha; one that is fully faded is skipped before any
        // table lookup or text formatting.
        const float alpha = report.getEntryAlpha(entry);
        if (alpha <= 0.0f) {
            continue;
        }
        const float x = entry.x.current;
        const float y = entry.y.current;
        const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
        char points[32];
        // A quest number of 0 or more makes this a quest entry; a negative one makes it a mission
        // entry, whose name comes from the quest services instead of the quest table. Only quest
        // entries can be marked as missed or show a bonus, for example " 5+2" for 5 points and a
        // bonus of 2.
        if (entry.quest >= 0) {
            const QuestTable::QuestTitleData* row = table != nullptr ? table->find(static_cast<std::uint16_t>(entry.quest), 1) : nullptr;
            const float markV = entry.missed ? 368.0f : 400.0f;
            questTexels(icons, 0.0f, markV, 32.0f, markV + 32.0f, x + 200.0f, y + 146.0f, x + 232.0f, y + 178.0f, white);
            questFitted(x + 244.0f, y + 144.0f, row != nullptr ? row->title.text() : "", 36.0f, 474.0f,
                   entry.missed ? kQuestMissedText : kQuestWhite, alpha);
            if (entry.bonus != 0) {
                (void)std::snprintf(points, sizeof points, "%2d+%d", static_cast<int>(entry.points), static_cast<int>(entry.bonus));
            } else {
                (void)std::snprintf(points, sizeof points, "%2d", static_cast<int>(entry.points));
            }
        } else {
            questTexels(icons, 48.0f, 448.0f, 96.0f, 496.0f, x + 194.0f, y + 136.0f, x + 242.0f, y + 184.0f, white);
            QuestServices* host = app->getQuestManager().getServices();
            questFitted(x + 244.0f, y + 144.0f, host != nullptr ? host->getMissionName(static_cast<std::uint16_t>(entry.mission)) : "",
                   36.0f, 474.0f, kQuestWhite, alpha);
            (void)std::snprintf(points, sizeof points, "%2d", static_cast<int>(entry.points));
        }
        // Shared by both kinds of entry, so each branch above must have filled points by now.
        questTexels(icons, 0.0f, 464.0f, 48.0f, 496.0f, x + 730.0f, y + 149.0f, x + 778.0f, y + 181.0f, white);
        UIDraw::text(x + 790.0f, y + 144.0f, points, kQuestWhite, alpha, 36.0f, 1.0f);
    }
}

void QuestScreenDrawing::renderReport(const QuestReport& report) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const float alpha = report.getRootAlpha();
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    // Drawn unscaled, 1664 by 992, with margins of 128 at the sides and 44 above and below on a
    // 1920 by 1080 screen.
    questTexels(questTextureOf(reportTextures[0]), 0.0f, 0.0f, 1664.0f, 992.0f, 128.0f, 44.0f, 1792.0f, 1036.0f, white);
    if (report.getMode() == 0) {
        drawRankTable(report);
    }
    drawEntries(report);
    // The limit of 12 belongs to the 13 in the thumb's height: the bar appears from 13 entries on,
    // where the thumb is exactly as long as the 570-unit track. With 26 entries the thumb is 285
    // high, and a scroll offset of 13 puts it at 286 + 285 = 571, ending at 856 with the track.
    if (report.getEntries().count() > 12 && report.getScrollBarAlpha() > 0.0f) {
        const float track[4] = {1.0f, 1.0f, 1.0f, 0.3f * report.getScrollBarAlpha() * alpha};
        PTexture2D* whiteTex = UIServices::systemTexture(UIServices::kImageWhite);
        questTexels(whiteTex, 0.0f, 0.0f, 1.0f, 1.0f, 930.0f, 286.0f, 936.0f, 856.0f, track);
        const float count = static_cast<float>(report.getEntries().count());
        const float thumbH = 570.0f * 13.0f / count;
        const float thumbY = 286.0f + 570.0f * static_cast<float>(report.getScrollOffset()) / count;
        const float thumb[4] = {1.0f, 1.0f, 1.0f, report.getScrollBarAlpha() * alpha};
        questTexels(whiteTex, 0.0f, 0.0f, 1.0f, 1.0f, 930.0f, thumbY, 936.0f, thumbY + thumbH, thumb);
    }
    char number[16];
    (void)std::snprintf(number, sizeof number, "%3d", static_cast<int>(report.getCountingDisplay()));
    UIDraw::text(905.0f, 874.0f, number, kQuestWhite, alpha, 48.0f, 1.0f);
    // The second number is the running total: the rank points held when the report opened plus
    // what has been counted up so far, so both numbers climb together.
    if (report.getMode() == 0) {
        (void)std::snprintf(number, sizeof number, "%3d",
                            static_cast<int>(report.getRankPointsAtOpening() + report.getCountingDisplay()));
        UIDraw::text(1580.0f, 874.0f, number, kQuestWhite, alpha, 48.0f, 1.0f);
    }
    UIDraw::text(1506.0f, 988.0f, questScreenText(918), kQuestWhite, report.getPromptAlpha() * alpha, 38.4f, 1.0f);
    PTexture2D* icons = questTextureOf(reportTextures[1]);
    if (report.getMode() == 0) {
        // The rank badge: the highest rank reached once the animation runs.
        const std::int32_t rank = report.isBadgeAnimating() && report.getRankUps().count() != 0
                                      ? report.getRankUps()[report.getRankUps().count() - 1]
                                      : report.getRankAtOpening();
        // The badges lie five to a row in cells of 224 by 160, rank 9 first. Rank 3 is cell 6,
        // which gives column 1 and row 1, so u 224 and v 160. The rank has to stay within 0 to 9
        // for this. The badge is drawn at half size around (1284, 860).
        const float cell = static_cast<float>(9 - rank);
        const float u = 224.0f * static_cast<float>(static_cast<std::int32_t>(cell) % 5);
        const float v = 160.0f * static_cast<float>(static_cast<std::int32_t>(cell) / 5);
        questTexels(icons, u, v, u + 224.0f, v + 160.0f, 1284.0f - 56.0f, 860.0f - 40.0f, 1284.0f + 56.0f, 860.0f + 40.0f,
               white);
        // The middle of the rank's row: its text starts at 312 + 48 * (limit - rank), and 326 is
        // 14 below that start.
        const float cursorY = static_cast<float>(app->getQuestManager().getRankLimit() - rank) * 48.0f + 326.0f;
        // The rank cursor's arrow (96, 448) beside the rank's name.
        questTexels(icons, 96.0f, 448.0f, 144.0f, 496.0f, 1030.0f - 24.0f, cursorY - 24.0f, 1030.0f + 24.0f,
                    cursorY + 24.0f, white);
    } else if (report.isGradeShown()) {
        // The stamp lands within 0.3 seconds: t runs from 0 to 1, the scale from 2 down to 1 and
        // the alpha up with t. At 0.15 seconds it is 432 units wide at half alpha. The centre
        // stays at (1308, 607), as the scale applies to the half size on each side.
        const float t = report.getGradeTime() < 0.3f ? report.getGradeTime() / 0.3f : 1.0f;
        const float scale = 2.0f - t;
        const float stamp[4] = {1.0f, 1.0f, 1.0f, t * alpha};
        // The stamps' row starts below the badges and marks, at v 512.
        const float u = 288.0f * static_cast<float>(report.getGradeResult());
        // The grade result selects the column, 288 texels each, so result 2 starts at u 576.
        questTexels(icons, u, 512.0f, u + 288.0f, 800.0f, 1308.0f - 144.0f * scale, 607.0f - 144.0f * scale,
               1308.0f + 144.0f * scale, 607.0f + 144.0f * scale, stamp);
    }
}

// The object is made with new and nothing here keeps it, so the caller has to delete it.
QuestScreenView* makeQuestScreenDrawing() { return new QuestScreenDrawing(); }
