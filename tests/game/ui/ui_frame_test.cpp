// The frame's nine-cell mesh, its re-meshing and hit test, and the bars.
#include "game/ui/ui_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/draw/custom_sprite.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;

// The extent and the centre cell of a recorded frame mesh.
struct Grid {
    // The extent is read from the far edges alone, so it equals the mesh's width and height only
    // while the grid starts at 0, 0. The zero defaults are what a missing mesh reports.
    float width = 0.0f, height = 0.0f, centreWidth = 0.0f, centreHeight = 0.0f;
};

// Reads a mesh of four rows of four vertices, nine floats each with x first and y second. Vertex 3
// ends the top row and vertex 12 starts the bottom one; the centre cell lies between vertices 1
// and 2 across and 4 and 8 down.
Grid gridOf(const std::vector<float>& v) {
    Grid g;
    // Fewer than 16 vertices give a grid of zeros, so the caller's comparisons fail instead of
    // reading past the end.
    if (v.size() < 16 * 9) {
        return g;
    }
    g.width = v[3 * 9];
    g.height = v[12 * 9 + 1];
    g.centreWidth = v[2 * 9] - v[1 * 9];
    g.centreHeight = v[8 * 9 + 1] - v[4 * 9 + 1];
    return g;
}

class UIFrameTest : public UITest::WidgetTest {};

TEST_F(UIFrameTest, BordersLieOutsideOrInsideTheGivenSize) {
    // Borders of 36 on each side laid outside give 200 + 72 = 272 by 172; laid inside they leave a
    // centre of 200 - 72 = 128 by 100 - 72 = 28. A width of 50 cannot hold 72, so the centre stops
    // at 0 and the mesh is 72 wide.
    const struct {
        std::int16_t width, height;
        bool inside;
        Grid grid;
    } cases[] = {
        {200, 100, false, {272, 172, 200, 100}},
        {200, 100, true, {200, 100, 128, 28}},
        {50, 100, true, {72, 100, 0, 28}},  // narrower than its borders: they touch
    };
    for (const auto& c : cases) {
        m_recorder.calls.clear();
        std::unique_ptr<UIItem_Frame> frame(
            UIItem_Frame::create(nullptr, c.width, c.height, 0, 0, 36, 36, 36, 36, 72, 72, window1(), c.inside));
        ASSERT_NE(frame, nullptr);
        const auto meshes = m_recorder.ofKind(Call::kMesh);
        ASSERT_EQ(meshes.size(), 1u);
        // Nine cells of two triangles with three indices each; the centre of zero width keeps its
        // triangles too.
        EXPECT_EQ(meshes[0].indexCount, 54u);
        const Grid g = gridOf(meshes[0].vertices);
        EXPECT_EQ(g.width, c.grid.width) << c.width << c.inside;
        EXPECT_EQ(g.height, c.grid.height);
        EXPECT_EQ(g.centreWidth, c.grid.centreWidth);
        EXPECT_EQ(g.centreHeight, c.grid.centreHeight);
        EXPECT_FLOAT_EQ(meshes[0].vertices[3 * 9 + 3], 144.0f / 1024.0f) << "texels 0 + 36 + 72 + 36";
        // The cursor rectangle follows the width asked for, not the drawn one: 200 where the mesh
        // spans 272, and 50 where it spans 72.
        EXPECT_EQ(frame->cursorRect[2], c.width);
        EXPECT_EQ(UITest::spriteVertices(frame->sprite).size(), 16u * 9u) << "on the device";
    }
}

TEST_F(UIFrameTest, SetFrameIsSetMeshDataWithEqualBorders) {
    std::unique_ptr<UIItem_Frame> a(UIItem_Frame::create(nullptr, 10, 10, 0, 0, 1, 1, 1, 1, 1, 1, window1(), true));
    std::unique_ptr<UIItem_Frame> b(UIItem_Frame::create(nullptr, 10, 10, 0, 0, 1, 1, 1, 1, 1, 1, window1(), true));
    // Drops the meshes built by create, so that index 0 below is setFrame's and index 1
    // setMeshData's.
    m_recorder.calls.clear();
    a->setFrame(300, 120, 4, 8, 24, 16, 40, 30, window1(), false);
    b->setMeshData(300, 120, 4, 8, 24, 24, 16, 16, 40, 30, window1(), false);
    const auto meshes = m_recorder.ofKind(Call::kMesh);
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].vertices, meshes[1].vertices);
    // setFrame takes one border width and one height; these show that both also reach the opposite
    // side.
    EXPECT_EQ(a->rightWidth, 24);
    EXPECT_EQ(a->bottomHeight, 16);
}

TEST_F(UIFrameTest, WithoutATextureNoMeshIsBuilt) {
    m_log.clear();
    std::unique_ptr<UIItem_Frame> frame(UIItem_Frame::create(nullptr, 100, 50, 0, 0, 8, 8, 8, 8, 8, 8, nullptr, true));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(m_log.contains(1, "UIItem_Frame::setMeshData Texture not find\n"));
    EXPECT_TRUE(m_recorder.ofKind(Call::kMesh).empty());
    EXPECT_EQ(frame->frameWidth, 100);
    EXPECT_EQ(frame->getSize().getX(), 100.0f);
    // A frame without a mesh still keeps its size and updates like any other widget; render has to
    // skip the sprite.
    ASSERT_TRUE(frame->update(0.1f));
    frame->render();
    EXPECT_TRUE(m_recorder.ofKind(Call::kSprite).empty());
}

TEST_F(UIFrameTest, OnlyIntegerSizeChangesRebuildTheMesh) {
    std::unique_ptr<UIItem_Frame> frame(
        UIItem_Frame::create(nullptr, 200, 100, 0, 0, 36, 36, 36, 36, 72, 72, window1(), true));
    m_recorder.calls.clear();
    // The ease ends at 200.5, which is still 200 in whole units, so no step may build a mesh.
    frame->sizeTo(200.5f, 100.0f, 0.3f, 0);
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(frame->update(0.1f));
    }
    EXPECT_TRUE(m_recorder.ofKind(Call::kMesh).empty()) << "fractions keep the mesh";
    // Three steps of 0.1 cover the whole 0.3, and each lands on a new whole width, hence three
    // meshes. The fourth update finds the width settled at 400.
    frame->sizeTo(400.0f, 100.0f, 0.3f, 0);
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(frame->update(0.1f));
    }
    EXPECT_EQ(m_recorder.ofKind(Call::kMesh).size(), 3u) << "once a frame of the animation";
    EXPECT_EQ(frame->frameWidth, 400);
    ASSERT_TRUE(frame->update(0.1f));
    EXPECT_EQ(m_recorder.ofKind(Call::kMesh).size(), 3u) << "and not afterwards";
}

TEST_F(UIFrameTest, TheHitTestHasAMarginBesideAndBelow) {
    std::unique_ptr<UIItem_Frame> frame(
        UIItem_Frame::create(nullptr, 200, 50, 0, 0, 8, 8, 8, 8, 8, 8, window1(), true));
    frame->moveTo(100.0f, 100.0f, 0.0f, 0);
    // The frame covers x 100 to 300 and y 100 to 150. A point 25 to the left and one 30 beyond
    // both the right and the bottom edge still hit; 31 to the right misses, and so does a single
    // unit above the top.
    const struct {
        float x, y;
        bool hit;
    } cases[] = {{75, 100, true}, {100, 175, true}, {100, 99, false}, {331, 120, false}, {330, 180, true}};
    // The point is well inside the frame, so only the missing flag can reject it.
    EXPECT_FALSE(frame->hitTest(UIPointerState{150, 120})) << "only with flag 0x2";
    frame->addFlags(UIItem_Frame::kHitTest);
    for (const auto& c : cases) {
        EXPECT_EQ(frame->hitTest(UIPointerState{c.x, c.y}), c.hit) << c.x << ", " << c.y;
    }
    // The flag is still set here: being hidden wins over it.
    frame->hide();
    EXPECT_FALSE(frame->hitTest(UIPointerState{150, 120}));
}

TEST_F(UIFrameTest, ALineStretchesItsMiddleBetweenItsCaps) {
    // Caps of 16 leave 300 - 32 = 268 for the middle. A width of 16 is split into 8 and 8, and the
    // empty middle is not drawn, which leaves two pieces. The last case shows that shrinkCaps
    // changes nothing while the caps fit.
    const struct {
        float width;
        bool shrink;
        std::size_t pieces;
        float left, middle, right;
    } cases[] = {
        {300, false, 3, 16, 268, 16},
        {16, true, 2, 8, 0, 8},  // narrower than the caps: they share it
        {300, true, 3, 16, 268, 16},
    };
    for (const auto& c : cases) {
        m_recorder.calls.clear();
        std::unique_ptr<UIItem_Line> line(UIItem_Line::create(nullptr, c.width, 24, 0, 0, 16, 32, 16, window1()));
        line->moveTo(100.0f, 40.0f, 0.0f, 0);
        line->shrinkCaps = c.shrink ? 1 : 0;
        line->render();
        const auto quads = m_recorder.ofKind(Call::kTexture);
        ASSERT_EQ(quads.size(), c.pieces) << c.width;
        EXPECT_EQ(quads[0].x, 100.0f);
        // In these recorded quads x is the place on the screen and right the piece's own width, so
        // a piece ends at x + right.
        EXPECT_EQ(quads[0].right, c.left);
        if (c.pieces == 3) {
            EXPECT_EQ(quads[1].x, 116.0f) << "the middle starts after the cap";
            EXPECT_EQ(quads[1].right, c.middle);
        }
        EXPECT_EQ(quads.back().right, c.right);
        EXPECT_EQ(quads.back().x + quads.back().right, 100.0f + c.width);
        // The right cap ends at texel 16 + 32 + 16 = 64, also when it is drawn only 8 wide.
        EXPECT_FLOAT_EQ(quads.back().u1, 64.0f / 1024.0f);
    }
}

TEST_F(UIFrameTest, AVerticalBarTurnsWithItsWidget) {
    std::unique_ptr<UIItem_LineV> line(UIItem_LineV::setData(nullptr, 20, 100, 0, 0, 10, 30, window1()));
    line->moveTo(50.0f, 60.0f, 0.0f, 0);
    line->rotateTo(90.0f, 0.0f, 0);
    line->render();
    const auto quads = m_recorder.ofKind(Call::kTexture);
    ASSERT_EQ(quads.size(), 3u);
    // Down the bar the pieces start at 0, 10 and 100 - 10 = 90. A turn of 90 degrees lays that
    // direction along +x, so the starts show up as 50, 60 and 140 while y stays at 60.
    const float expectedX[] = {50.0f, 60.0f, 140.0f};
    for (int n = 0; n < 3; ++n) {
        EXPECT_NEAR(quads[n].x, expectedX[n], 1e-4f) << n;
        EXPECT_NEAR(quads[n].y, 60.0f, 1e-4f) << n;
    }
    EXPECT_EQ(quads[1].bottom, 80.0f) << "the middle takes what the caps leave";
}

TEST_F(UIFrameTest, SegmentsAddUpToSixAndDrawSideBySide) {
    UIItem_LineMulti line;
    line.lineTexture = window1();
    line.texelHeight = 10.0f;
    // Starts at width 0, so that the width read below is the sum of the segments alone: 6 * 20 =
    // 120.
    line.sizeTo(0.0f, 10.0f, 0.0f, 0);
    for (int n = 0; n < 7; ++n) {
        line.addSegment(n * 10.0f, 10.0f, 20.0f);
    }
    EXPECT_EQ(line.segmentCount, 6);
    EXPECT_EQ(line.getSize().getX(), 120.0f) << "the seventh is ignored";
    line.render();
    const auto quads = m_recorder.ofKind(Call::kTexture);
    ASSERT_EQ(quads.size(), 6u);
    // The sixth segment starts after five of width 20.
    EXPECT_EQ(quads[5].x, 100.0f);
}

}  // namespace
