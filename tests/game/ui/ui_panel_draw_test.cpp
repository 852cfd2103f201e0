// The panels' immediate boxes and marks: the nine-slice box with its
// stretching middle, and the cook mark's cell by recipe and aptitude.
#include <gtest/gtest.h>

#include "game/app/kx3_app.h"
#include "game/tables/quest_tables.h"
#include "game/ui/ui_panel_draw.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using PanelDrawTest = PanelTest::PanelTest;

TEST_F(PanelDrawTest, ANineSliceStretchesItsMiddleAndOverlapsWhenNarrow) {
    drawNineSliceEx(window5(), 100, 50, 300, 120, 1568, 48, 40, 32, 0, 0, 216, 32, nullptr, nullptr);
    std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 9u);
    // Row by row; the middle column stretches to 300 - 40 - 216 and the
    // middle row to 120 - 64, from single texel lines.
    EXPECT_FLOAT_EQ(quads[1].left, 140.0f);
    EXPECT_FLOAT_EQ(quads[1].right, 184.0f);
    EXPECT_FLOAT_EQ(quads[2].right, 400.0f);
    EXPECT_FLOAT_EQ(quads[4].top, 82.0f);
    EXPECT_FLOAT_EQ(quads[4].bottom, 138.0f);
    EXPECT_FLOAT_EQ(quads[4].u0, quads[4].u1) << "a middle of 0 texels stretches one line";
    EXPECT_FLOAT_EQ(quads[2].u1, (1568.0f + 256.0f) / 2048.0f);

    m_recorder.calls.clear();
    drawNineSliceEx(window5(), 100, 50, 60, 120, 1568, 48, 40, 32, 0, 0, 40, 32, nullptr, nullptr);
    quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_FLOAT_EQ(quads[1].right - quads[1].left, 0.0f) << "no middle column";
    EXPECT_FLOAT_EQ(quads[2].left, 140.0f) << "the right corner starts at x + leftW";

    m_recorder.calls.clear();
    drawNineSliceEx(nullptr, 0, 0, 100, 100, 0, 0, 8, 8, 8, 8, 8, 8, nullptr, nullptr);
    EXPECT_TRUE(m_recorder.calls.empty());
}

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
        EXPECT_FLOAT_EQ(quads[0].u0 * 2048.0f, 64.0f * static_cast<float>(c.cell))
            << "recipe " << c.recipe << " aptitude " << c.aptitude;
        EXPECT_FLOAT_EQ(quads[0].v0 * 1024.0f, 1344.0f);
        EXPECT_FLOAT_EQ(quads[0].right - quads[0].left, 32.0f);
    }
}

}  // namespace

namespace {

using PanelDrawTest = PanelTest::PanelTest;

TEST_F(PanelDrawTest, TheScrollThumbKeepsItsEndOnTheTrackEvenWhenShorterThanItsCaps) {
    drawPanelScrollBar(window5(), 10, 100, 80, 2, 2, 4, nullptr, nullptr);
    std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 6u);
    // Track: caps at 100 and 132 with no middle (80 - 96 < 0).
    EXPECT_FLOAT_EQ(quads[0].top, 100.0f);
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
    drawPanelScrollBar(window5(), 0, 0, 400, 0, 12, 5, nullptr, nullptr);
    quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_FLOAT_EQ(quads[5].bottom, quads[2].bottom);
    EXPECT_FLOAT_EQ(quads[3].top, 0.0f);
}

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
    EXPECT_FLOAT_EQ(getGradeCellWidth(5), 0.0f) << "no quest table";
    const auto grade = [](std::int64_t id, std::int64_t width, std::int64_t height, std::int64_t offset) {
        return TblTool::schemaRow("SchoolGrade", {{"points", id},
                                                  {"name", std::string("g")},
                                                  {"bonus0", width},
                                                  {"bonus1", height},
                                                  {"bonus2", offset}});
    };
    writeTable("t_quest", {grade(3, 120, 40, -6), grade(5, 96, 32, 4), grade(5, 1, 1, 1)});
    m_app->getTables().quest = new QuestTable();
    EXPECT_FLOAT_EQ(getGradeCellWidth(5), 96.0f);
    EXPECT_FLOAT_EQ(getGradeCellHeight(5), 32.0f);
    EXPECT_FLOAT_EQ(getGradeCellOffset(3), -6.0f);
    EXPECT_FLOAT_EQ(getGradeCellWidth(9), 0.0f);
}

}  // namespace
