// The panels' immediate boxes and marks: the nine-slice box with its
// stretching middle, the cook mark's cell by recipe and aptitude, the
// vertical three-slice, the segment row, the scroll arrows and the
// two-layer overflow gauge.
#include <gtest/gtest.h>

#include "game/app/kx3_app.h"
#include "game/draw/panel_strips.h"
#include "game/draw/three_slice.h"
#include "game/tables/quest_tables.h"
#include "game/ui/ui_char_status_overview.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_panel_draw.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using PanelDrawTest = PanelTest::PanelTest;

// Sizes come in the order left, top, middle width, middle height, right, bottom. Nine quads are
// recorded row by row, so index 2 is the top right corner and index 4 the centre.
TEST_F(PanelDrawTest, ANineSliceStretchesItsMiddleAndOverlapsWhenNarrow) {
    drawNineSliceEx(window5(), 100, 50, 300, 120, 1568, 48, 40, 32, 0, 0, 216, 32, nullptr, nullptr);
    std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 9u);
    // Row by row; the middle column stretches to 300 - 40 - 216 and the
    // middle row to 120 - 64, from single texel lines.
    EXPECT_FLOAT_EQ(quads[1].left, 140.0f);
    // The middle column is 300 - 40 - 216 = 44 wide and runs from 140 to 184; the right corner
    // then ends at 100 + 300 = 400.
    EXPECT_FLOAT_EQ(quads[1].right, 184.0f);
    EXPECT_FLOAT_EQ(quads[2].right, 400.0f);
    // The middle row starts at 50 + 32 = 82 and is 120 - 64 = 56 high, which ends it at 138.
    EXPECT_FLOAT_EQ(quads[4].top, 82.0f);
    EXPECT_FLOAT_EQ(quads[4].bottom, 138.0f);
    EXPECT_FLOAT_EQ(quads[4].u0, quads[4].u1) << "a middle of 0 texels stretches one line";
    EXPECT_FLOAT_EQ(quads[2].u1, (1568.0f + 256.0f) / 2048.0f);

    m_recorder.calls.clear();
    // The corners need 40 + 40 = 80 but the box is only 60 wide. The middle would be -20; it is
    // held at 0, and its quads are still recorded, so the count stays nine.
    drawNineSliceEx(window5(), 100, 50, 60, 120, 1568, 48, 40, 32, 0, 0, 40, 32, nullptr, nullptr);
    quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_FLOAT_EQ(quads[1].right - quads[1].left, 0.0f) << "no middle column";
    EXPECT_FLOAT_EQ(quads[2].left, 140.0f) << "the right corner starts at x + leftW";

    m_recorder.calls.clear();
    // Without a texture nothing is drawn, not even an empty quad.
    drawNineSliceEx(nullptr, 0, 0, 100, 100, 0, 0, 8, 8, 8, 8, 8, 8, nullptr, nullptr);
    EXPECT_TRUE(m_recorder.calls.empty());
}

// Only aptitude 0 looks at the recipe: recipe 5, whose word has 0x100 set, gives cell 4, and the
// others give 3. Aptitudes 2 and 3 give cells 3 and 2 whatever the flag, and 1 and 7 give cell 0.
// A recipe of -1 is accepted and counts as not flagged.
TEST_F(PanelDrawTest, TheCookMarkCellFollowsTheAptitudeAndTheRecipeFlag) {
    m_app->setRecipeWord(5, 0x100);
    const struct {
        std::int32_t recipe;
        std::int32_t aptitude;
        std::int32_t cell;
    } cases[] = {{5, 0, 4}, {6, 0, 3}, {48, 0, 3}, {-1, 0, 3}, {5, 2, 3}, {5, 3, 2}, {5, 1, 0}, {5, 7, 0}};
    for (const auto& c : cases) {
        m_recorder.calls.clear();
        drawCookMark(window5(), c.recipe, c.aptitude, 300, 200, 0.5f, nullptr, nullptr);
        const std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
        ASSERT_EQ(quads.size(), 1u);
        // Cells are 64 texels wide and lie side by side, so cell 4 starts at texel 256.
        EXPECT_FLOAT_EQ(quads[0].u0 * 2048.0f, 64.0f * static_cast<float>(c.cell))
            << "recipe " << c.recipe << " aptitude " << c.aptitude;
        EXPECT_FLOAT_EQ(quads[0].v0 * 1024.0f, 1344.0f);
        // The scale of 0.5 halves the drawn size, 64 to 32, and leaves the source cell as it is.
        EXPECT_FLOAT_EQ(quads[0].right - quads[0].left, 32.0f);
    }
}

}  // namespace

namespace {

using PanelDrawTest = PanelTest::PanelTest;

TEST_F(PanelDrawTest, TheScrollThumbKeepsItsEndOnTheTrackEvenWhenShorterThanItsCaps) {
    // A track of 80 with 2 of 4 entries visible, scrolled to entry 2. The first three quads are
    // the track and the last three the thumb, each made of a cap, a middle and a cap.
    drawPanelScrollBar(window5(), 10, 100, 80, 2, 2, 4, nullptr, nullptr);
    std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 6u);
    // Track: caps at 100 and 132 with no middle (80 - 96 < 0).
    EXPECT_FLOAT_EQ(quads[0].top, 100.0f);
    // The middle is held at 0, so the lower cap follows straight after the 48 pixels of the upper
    // one: 100 + 48 = 148.
    EXPECT_FLOAT_EQ(quads[1].bottom - quads[1].top, 0.0f);
    EXPECT_FLOAT_EQ(quads[2].top, 148.0f);
    EXPECT_FLOAT_EQ(quads[0].v0 * 1024.0f, 1152.0f);
    // Thumb: t = 0.5 x 80 - 96 = -56, top = 100 + (80 - 56) / 4 x 2 = 112,
    // from the second column (its top cap two texels higher).
    EXPECT_FLOAT_EQ(panelScrollThumbLength(80, 2, 4), -56.0f);
    EXPECT_FLOAT_EQ(quads[3].top, 112.0f);
    EXPECT_FLOAT_EQ(quads[3].left, 10.0f);
    EXPECT_FLOAT_EQ(quads[3].u0 * 2048.0f, 240.0f);
    EXPECT_FLOAT_EQ(quads[3].v0 * 1024.0f, 1150.0f);
    EXPECT_FLOAT_EQ(quads[4].bottom - quads[4].top, 0.0f) << "the caps overlap, no middle";

    // Every entry visible: the thumb is as long as the track.
    m_recorder.calls.clear();
    // 12 visible of 5 would be a ratio of 2.4. It is held at 1, so the thumb starts and ends with
    // the track.
    drawPanelScrollBar(window5(), 0, 0, 400, 0, 12, 5, nullptr, nullptr);
    quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_FLOAT_EQ(quads[5].bottom, quads[2].bottom);
    EXPECT_FLOAT_EQ(quads[3].top, 0.0f);
}

// The two rectangles are read differently. The target is x, y, width, height, so its right edge is
// 20 + 100 = 120. The source is left, top, right, bottom and then the texture's size, so v1 is 48
// / 128 = 0.375 and not (32 + 48) / 128.
TEST_F(PanelDrawTest, AnImageRectTakesTheTextureSizeFromItsSource) {
    const float colour[4] = {1, 0.5f, 0.25f, 1};
    drawImageRect(window5(), {20, 30, 100, 40}, {64, 32, 128, 48, 256, 128}, colour, nullptr);
    const std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].left, 20.0f);
    EXPECT_FLOAT_EQ(quads[0].right, 120.0f);
    EXPECT_FLOAT_EQ(quads[0].bottom, 70.0f);
    EXPECT_FLOAT_EQ(quads[0].u0, 0.25f) << "64 / 256, not / the texture's 2048";
    EXPECT_FLOAT_EQ(quads[0].v1, 0.375f);
    EXPECT_FLOAT_EQ(quads[0].colour[1], 0.5f);

    m_recorder.calls.clear();
    drawImageRect(nullptr, {0, 0, 10, 10}, {0, 0, 1, 1, 1, 1}, colour, nullptr);
    EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(PanelDrawTest, GradeCellsComeFromTheFirstSchoolGradeRowOfTheId) {
    // Asked before any table is in place: the lookup has to cope with a null quest table and give
    // 0.
    EXPECT_FLOAT_EQ(getGradeCellWidth(5), 0.0f) << "no quest table";
    // The row type has no columns named for a cell's size, so width, height and offset travel in
    // bonus0, bonus1 and bonus2, and the id in points.
    const auto grade = [](std::int64_t id, std::int64_t width, std::int64_t height, std::int64_t offset) {
        return TblTool::schemaRow("SchoolGrade", {{"points", id},
                                                  {"name", std::string("g")},
                                                  {"bonus0", width},
                                                  {"bonus1", height},
                                                  {"bonus2", offset}});
    };
    // Id 5 appears twice on purpose. The first row has to win, giving 96 and 32 and never the 1 of
    // the second.
    writeTable("t_quest", {grade(3, 120, 40, -6), grade(5, 96, 32, 4), grade(5, 1, 1, 1)});
    m_app->getTables().quest = new QuestTable();
    EXPECT_FLOAT_EQ(getGradeCellWidth(5), 96.0f);
    EXPECT_FLOAT_EQ(getGradeCellHeight(5), 32.0f);
    // The offset is signed and must keep its minus sign.
    EXPECT_FLOAT_EQ(getGradeCellOffset(3), -6.0f);
    // An id without a row gives 0, the same as a missing table.
    EXPECT_FLOAT_EQ(getGradeCellWidth(9), 0.0f);
}

// Quads of drawTexture calls: top-left at (x + left, y + top).
struct Quad {
    float x, y, w, h, u0, v0, u1, v1;
};

// Brings recorded calls into one form: the corner as an absolute position, and the texture
// coordinates as texels of the 2048 x 1024 sheet. It suits kTexture calls, whose edges are
// relative to x and y; the kTextureRect checks in this file read left and top directly.
std::vector<Quad> quadsOf(const std::vector<UIDraw::Call>& calls) {
    std::vector<Quad> out;
    for (const UIDraw::Call& c : calls) {
        out.push_back({c.x + c.left, c.y + c.top, c.right - c.left, c.bottom - c.top, c.u0 * 2048.0f, c.v0 * 1024.0f,
                       c.u1 * 2048.0f, c.v1 * 1024.0f});
    }
    return out;
}

// The caps keep their 16 and 20 pixels and the middle takes the rest: at height 100 it is 64 high,
// from 36 to 100. At 36 or less the middle quad is left out altogether, unlike the nine-slice's
// empty one, and a height of 20 still draws the full 36 pixels of caps.
TEST_F(PanelDrawTest, AVerticalThreeSliceStacksItsCapsAndStretchesTheMiddle) {
    const struct {
        float height, width;
        // Expected: drawn width, the quads' tops and heights.
        float drawnWidth;
        std::vector<float> tops, heights;
    } cases[] = {
        {100, 40, 40, {20, 36, 100}, {16, 64, 20}},
        {100, 0, 24, {20, 36, 100}, {16, 64, 20}},     // width 0: the source width
        {100, -5, 24, {20, 36, 100}, {16, 64, 20}},    // so does a negative one
        {36, 40, 40, {20, 36}, {16, 20}},              // exactly the caps: no middle
        {20, 40, 40, {20, 36}, {16, 20}},              // below the caps: no middle
    };
    const float colour[4] = {1, 0.5f, 1, 1};
    for (const auto& c : cases) {
        m_recorder.calls.clear();
        // The last argument is the function that draws each piece. With UIDraw::texture the pieces
        // are recorded as kTexture calls, which is what the next line collects.
        drawThreeSliceVertical(window5(), 300, 20, c.height, 24, 1000, 200, 16, 8, 20, colour, nullptr, c.width,
                               UIDraw::texture);
        const std::vector<Quad> quads = quadsOf(calls(UIDraw::Call::kTexture));
        // Fatal, since the loop below indexes the expected tops and heights by the number of quads
        // drawn.
        ASSERT_EQ(quads.size(), c.tops.size()) << "height " << c.height;
        for (std::size_t n = 0; n < quads.size(); ++n) {
            EXPECT_FLOAT_EQ(quads[n].x, 300.0f);
            EXPECT_FLOAT_EQ(quads[n].w, c.drawnWidth);
            EXPECT_FLOAT_EQ(quads[n].y, c.tops[n]) << "height " << c.height << " quad " << n;
            EXPECT_FLOAT_EQ(quads[n].h, c.heights[n]) << "height " << c.height << " quad " << n;
            EXPECT_FLOAT_EQ(quads[n].u0, 1000.0f);
            EXPECT_FLOAT_EQ(quads[n].u1, 1024.0f);
        }
        // Source rows: the top cap, the middle's 8 rows, the bottom cap.
        EXPECT_FLOAT_EQ(quads.front().v0, 200.0f);
        EXPECT_FLOAT_EQ(quads.front().v1, 216.0f);
        // The bottom cap's source starts after the top cap and the middle, 200 + 16 + 8 = 224,
        // even when the middle was not drawn.
        EXPECT_FLOAT_EQ(quads.back().v0, 224.0f);
        EXPECT_FLOAT_EQ(quads.back().v1, 244.0f);
        if (quads.size() == 3) {
            EXPECT_FLOAT_EQ(quads[1].v0, 216.0f);
            EXPECT_FLOAT_EQ(quads[1].v1, 224.0f);
        }
    }
    // The symmetric form takes one cap height for both and copies the colour.
    m_recorder.calls.clear();
    float temporary[4] = {0.25f, 1, 1, 1};
    drawThreeSliceVerticalSymmetric(window5(), 0, 0, 50, 24, 0, 0, 10, 4, temporary, nullptr, 0, UIDraw::texture);
    const std::vector<UIDraw::Call> symmetric = calls(UIDraw::Call::kTexture);
    ASSERT_EQ(symmetric.size(), 3u);
    // With caps of 10 in a height of 50 the middle is 30, so the lower cap starts at 40. Its
    // source row is 10 + 4 = 14.
    EXPECT_FLOAT_EQ(symmetric[2].top + symmetric[2].y, 40.0f);
    EXPECT_FLOAT_EQ(symmetric[2].v0 * 1024.0f, 14.0f);
    EXPECT_FLOAT_EQ(symmetric[1].colour[0], 0.25f);

    m_recorder.calls.clear();
    drawThreeSliceVertical(nullptr, 0, 0, 50, 24, 0, 0, 10, 4, 10, colour, nullptr, 0, UIDraw::texture);
    EXPECT_TRUE(m_recorder.calls.empty());
}

// Each segment starts where the drawn one before it ended: 50, 50 + 30 = 80, 80 + 5 = 85.
// Advancing by the source widths would give 60 and 100. The first segment is stretched from 10 to
// 30 and the second squeezed from 40 to 5, each still showing its whole source.
TEST_F(PanelDrawTest, ASegmentRowAdvancesByTheDrawnWidths) {
    const float srcX[3] = {100, 300, 500};
    const float srcWidth[3] = {10, 40, 20};
    const float destWidth[3] = {30, 5, 60};
    drawSegmentRow(window5(), 50, 70, 24, 400, 16, 3, srcX, srcWidth, destWidth, nullptr, nullptr, UIDraw::texture);
    const std::vector<Quad> quads = quadsOf(calls(UIDraw::Call::kTexture));
    ASSERT_EQ(quads.size(), 3u);
    const float lefts[3] = {50, 80, 85};
    for (int n = 0; n < 3; ++n) {
        EXPECT_FLOAT_EQ(quads[n].x, lefts[n]) << n;
        EXPECT_FLOAT_EQ(quads[n].w, destWidth[n]);
        EXPECT_FLOAT_EQ(quads[n].y, 70.0f);
        EXPECT_FLOAT_EQ(quads[n].h, 24.0f);
        EXPECT_FLOAT_EQ(quads[n].u0, srcX[n]);
        EXPECT_FLOAT_EQ(quads[n].u1, srcX[n] + srcWidth[n]);
        EXPECT_FLOAT_EQ(quads[n].v0, 400.0f);
        EXPECT_FLOAT_EQ(quads[n].v1, 416.0f);
    }
    m_recorder.calls.clear();
    // A count of 0 and a null texture both draw nothing; the arrays are valid in either case.
    drawSegmentRow(window5(), 50, 70, 24, 400, 16, 0, srcX, srcWidth, destWidth, nullptr, nullptr, UIDraw::texture);
    drawSegmentRow(nullptr, 50, 70, 24, 400, 16, 3, srcX, srcWidth, destWidth, nullptr, nullptr, UIDraw::texture);
    EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(PanelDrawTest, ScrollArrowsBobOutwardsByUpToThreePixels) {
    // The pulse runs 0 to 0.5 once a second: a quarter second is its top,
    // three quarters its bottom.
    const struct {
        double time;
        float offset;
    } cases[] = {{0.25, 3.0f}, {0.75, 0.0f}, {1.25, 3.0f}};
    // The time is an argument, so no clock has to be set. 0.25 and 1.25 give the same offset
    // because the pulse repeats every second.
    for (const auto& c : cases) {
        m_recorder.calls.clear();
        drawScrollArrows(c.time, window5(), 600, 300, nullptr, nullptr, UIDraw::texture);
        const std::vector<Quad> quads = quadsOf(calls(UIDraw::Call::kTexture));
        ASSERT_EQ(quads.size(), 2u);
        // The arrows move apart, the upper one up and the lower one down. At offset 0 they touch,
        // as each is 24 high: 300 + 24 = 324.
        EXPECT_NEAR(quads[0].y, 300.0f - c.offset, 0.01f) << c.time;
        EXPECT_NEAR(quads[1].y, 324.0f + c.offset, 0.01f) << c.time;
        for (const Quad& q : quads) {
            EXPECT_FLOAT_EQ(q.x, 600.0f);
            EXPECT_FLOAT_EQ(q.w, 32.0f);
            EXPECT_FLOAT_EQ(q.h, 24.0f);
            EXPECT_FLOAT_EQ(q.u0, 1152.0f);
            EXPECT_FLOAT_EQ(q.u1, 1184.0f);
        }
        EXPECT_FLOAT_EQ(quads[0].v0, 688.0f);
        EXPECT_FLOAT_EQ(quads[1].v0, 712.0f);
        EXPECT_FLOAT_EQ(quads[1].v1, 736.0f);
    }
}

// Each layer is at most 145 wide. The fill shows value / limit and the second layer the part above
// the limit: 150 of 100 fills the first and draws 0.5 x 145 = 72.5 of the second. A layer that is
// not empty gets at least 2 pixels, so 101 of 100 draws 2 and not 1.45. A limit of 0 has to be
// caught before the division.
TEST_F(PanelDrawTest, TheOverflowGaugeFillsToTheLimitThenPastIt) {
    std::unique_ptr<UIItem_CharStatusOverview> panel(UIItem_CharStatusOverview::create(nullptr));
    const float colour[4] = {1, 1, 1, 1};
    const struct {
        std::uint32_t value, limit;
        // Drawn widths of the fill and the overflow layer (0: not drawn).
        float fill, overflow;
    } cases[] = {
        {50, 0, 0, 0},          // no limit: the frame only
        {0, 100, 0, 0},         // empty
        {100, 100, 145, 0},     // at the limit: full, no overflow
        {1, 10000, 2, 0},       // a tiny ratio still shows 2 pixels
        {50, 100, 72.5f, 0},
        {150, 100, 145, 72.5f}, // half over
        {101, 100, 145, 2},
        {900, 100, 145, 145},   // far past: both full
    };
    for (const auto& c : cases) {
        m_recorder.calls.clear();
        panel->drawOverflowGauge(200, 100, c.value, c.limit, colour);
        const std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
        // The frame is recorded in every case, and each layer adds a quad only if it has a width.
        const std::size_t expected = 1u + (c.fill > 0 ? 1u : 0u) + (c.overflow > 0 ? 1u : 0u);
        ASSERT_EQ(quads.size(), expected) << c.value << "/" << c.limit;
        EXPECT_FLOAT_EQ(quads[0].left, 200.0f);
        EXPECT_FLOAT_EQ(quads[0].right, 352.0f);
        EXPECT_FLOAT_EQ(quads[0].u0 * 2048.0f, 560.0f);
        EXPECT_FLOAT_EQ(quads[0].v0 * 1024.0f, 448.0f);
        // The source is cut to the drawn width, u1 = 564 + width, so a shorter bar shows less of
        // the picture instead of a squeezed one. The bar starts 4 pixels inside the frame, on the
        // screen and in the texture alike.
        const auto layer = [&](std::size_t n, float width, float row) {
            EXPECT_FLOAT_EQ(quads[n].left, 204.0f);
            EXPECT_FLOAT_EQ(quads[n].right - quads[n].left, width) << c.value << "/" << c.limit;
            EXPECT_FLOAT_EQ(quads[n].bottom - quads[n].top, 16.0f);
            EXPECT_FLOAT_EQ(quads[n].u0 * 2048.0f, 564.0f);
            EXPECT_NEAR(quads[n].u1 * 2048.0f, 564.0f + width, 0.01f);
            EXPECT_FLOAT_EQ(quads[n].v0 * 1024.0f, row);
        };
        if (c.fill > 0) {
            layer(1, c.fill, 496.0f);
        }
        if (c.overflow > 0) {
            // Index 2 is right for the overflow because it appears only above the limit, where the
            // fill is full and has already taken index 1.
            layer(2, c.overflow, 512.0f);
        }
    }
}

}  // namespace
