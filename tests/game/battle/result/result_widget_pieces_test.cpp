// The pieces the result panels are built of: the two-image sprite's eased UV
// rectangles, the three-slice vertical bar and the window family's placement
// matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "game/battle/result/ui_item_btl_line_v.h"
#include "game/draw/windows/window.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Adds nothing to the widget fixture, whose m_recorder collects the draw calls that the bar cases
// below look at.
class ResultWidgetPieces : public UITest::WidgetTest {};

// The matrix is sixteen floats row by row, so row 3, the position, starts at m[12]. The pointer
// must not be null; callers check a placement first where it may be.
void expectRow(const float* m, int row, float a, float b, float c, float d, const char* what) {
    EXPECT_NEAR(m[4 * row + 0], a, 1e-6f) << what << " row " << row;
    EXPECT_NEAR(m[4 * row + 1], b, 1e-6f) << what << " row " << row;
    EXPECT_NEAR(m[4 * row + 2], c, 1e-6f) << what << " row " << row;
    EXPECT_NEAR(m[4 * row + 3], d, 1e-6f) << what << " row " << row;
}

// The list must hold four values, as w[3] is read without a check. The comparison is exact, which
// suits rectangles that were set; an eased value needs EXPECT_NEAR instead.
void expectUv(const Vector4& uv, std::initializer_list<float> want) {
    const float* w = want.begin();
    EXPECT_EQ(uv.getX(), w[0]);
    EXPECT_EQ(uv.getY(), w[1]);
    EXPECT_EQ(uv.getZ(), w[2]);
    EXPECT_EQ(uv.getW(), w[3]);
}

// The length of an axis row is its scale whatever the rotation: (0, 3, 0) and any turned form of
// it give 3.
float rowLength(const float* m, int row) {
    return std::sqrt(m[4 * row] * m[4 * row] + m[4 * row + 1] * m[4 * row + 1] + m[4 * row + 2] * m[4 * row + 2]);
}

TEST_F(ResultWidgetPieces, SpritesBarsAndWindowPlacements) {
    // Texture coordinates run from 0 to 1, so the cases multiply u by 512 and v by 256 to get back
    // to texels.
    const auto texture = UITest::sizedTexture(512, 256);
    // The factor between window units and world units: 540 window units make one world unit.
    const float u = 1.0f / 540.0f;
    const struct {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"a UV change without a duration jumps, and the next one eases from there",
         [&] {
             std::unique_ptr<UIItem_Sprite2> sprite(
                 UIItem_Sprite2::create(nullptr, 0, 0, 64, 32, 0, 0, 64, 32, 0, 0, texture.get(), 1.0f));
             ASSERT_NE(sprite, nullptr);
             // With a duration of 0 both the current rectangle and the target must take the new
             // value at once. If only the target changed, the next animation would start from the
             // old (0, 0, 64, 32).
             sprite->animateImageUv(1, 10, 20, 30, 40, 0.0f, 0);
             expectUv(sprite->getImageUv(1), {10, 20, 30, 40});
             expectUv(sprite->getImageUvTarget(1), {10, 20, 30, 40});
             // The left edge goes from 10 to 110 in one second, so after the half second below it
             // stands at 10 + 100 x 0.5 = 60.
             sprite->animateImageUv(1, 110, 20, 130, 40, 1.0f, 0);
             expectUv(sprite->getImageUv(1), {10, 20, 30, 40});  // it starts where it stood
             ASSERT_TRUE(sprite->update(0.5f));
             EXPECT_NEAR(sprite->getImageUv(1).getX(), 60.0f, 1e-3f) << "linear, half way";
             expectUv(sprite->getImageUv(0), {0, 0, 64, 32});  // the other image stays
             sprite->setImageBaseUv(1, Vector4(1, 2, 3, 4));
             expectUv(sprite->getImageBaseUv(1), {1, 2, 3, 4});
             expectUv(sprite->getImageBaseUv(0), {0, 0, 64, 32});
         }},
        {"a bar two caps high draws both caps and no middle",
         [&] {
             UIItem_BtlLineV bar;
             // The strip starts at texel (100, 50), with caps of 16 and a middle of 8: top 50 to
             // 66, middle 66 to 74, bottom 74 to 90. The bar is 32 high, which the two caps fill,
             // so the middle has no height left and is not drawn.
             bar.setData(24, 32, 100, 50, 24, 16, 8, texture.get());
             bar.moveTo(10, 20, 0.0f, 0);
             m_recorder.calls.clear();
             bar.render();
             const auto quads = m_recorder.ofKind(UIDraw::Call::kTexture);
             ASSERT_EQ(quads.size(), 2u);
             EXPECT_FLOAT_EQ(quads[0].y, 20.0f);
             // The bottom is measured from the quad's own y: the cap placed at 20 has 16 here, not
             // 36.
             EXPECT_FLOAT_EQ(quads[0].bottom, 16.0f);
             EXPECT_FLOAT_EQ(quads[0].v0 * 256.0f, 50.0f) << "the top cap from the strip's top";
             EXPECT_FLOAT_EQ(quads[1].y, 36.0f) << "the bottom cap right under it";
             EXPECT_FLOAT_EQ(quads[1].v0 * 256.0f, 74.0f) << "after the cap and the middle";
             EXPECT_FLOAT_EQ(quads[1].v1 * 256.0f, 90.0f);
             EXPECT_FLOAT_EQ(quads[0].u0 * 512.0f, 100.0f);
             EXPECT_FLOAT_EQ(quads[0].u1 * 512.0f, 124.0f);
         }},
        {"a taller bar stretches only its middle",
         [&] {
             UIItem_BtlLineV bar;
             // At a height of 100 the caps keep 16 each and the middle takes 100 - 32 = 68, so the
             // lower cap starts at 16 + 68 = 84. The middle still reads its 8 texels, 66 to 74.
             bar.setData(24, 100, 100, 50, 24, 16, 8, texture.get());
             m_recorder.calls.clear();
             bar.render();
             const auto quads = m_recorder.ofKind(UIDraw::Call::kTexture);
             ASSERT_EQ(quads.size(), 3u);
             EXPECT_FLOAT_EQ(quads[1].y, 16.0f);
             EXPECT_FLOAT_EQ(quads[1].bottom, 68.0f);
             EXPECT_FLOAT_EQ(quads[1].v0 * 256.0f, 66.0f);
             EXPECT_FLOAT_EQ(quads[1].v1 * 256.0f, 74.0f);
             EXPECT_FLOAT_EQ(quads[2].y, 84.0f);
             EXPECT_FLOAT_EQ(quads[2].right, 24.0f) << "every slice the bar's width";
         }},
        {"the bar's hidden test is its own flag, not its parent's",
         [&] {
             UIItem parent;
             UIItem_BtlLineV bar;
             bar.setParent(&parent);
             // A height of 40 leaves 8 for the middle, so a visible bar draws three quads.
             bar.setData(24, 40, 0, 0, 24, 16, 8, texture.get());
             parent.hide();
             m_recorder.calls.clear();
             bar.render();
             EXPECT_EQ(m_recorder.ofKind(UIDraw::Call::kTexture).size(), 3u) << "a hidden parent does not hide it";
             bar.hide();
             // The recorder keeps the calls of the render before, so it has to be emptied or the
             // three old quads would be counted again.
             m_recorder.calls.clear();
             bar.render();
             EXPECT_TRUE(m_recorder.ofKind(UIDraw::Call::kTexture).empty());
             bar.setParent(nullptr);
         }},
        {"a fresh window placed at a point draws in world units, y up",
         [&] {
             Window window;
             window.setPlacementPosition(Vector3(3, 4, 5));
             ASSERT_NE(window.placement, nullptr);
             // The placement points at the window's own draw matrix and is no second copy. The
             // draw matrix is the base matrix with x scaled by u and y by -u, which turns window
             // y, counted downwards, into world y upwards.
             EXPECT_EQ(window.placement, window.drawMatrix);
             expectRow(window.placement, 0, u, 0, 0, 0, "draw");
             expectRow(window.placement, 1, 0, -u, 0, 0, "draw");
             expectRow(window.placement, 2, 0, 0, 1, 0, "draw");
             expectRow(window.placement, 3, 3, 4, 5, 1, "draw");
             expectRow(window.baseMatrix, 0, 1, 0, 0, 0, "base");
         }},
        {"a rotation keeps the scale, a unit scale keeps the rotation",
         [&] {
             Window window;
             window.setPlacementScale(Vector3(2, 3, 4));
             // Even a rotation by zero sets the axes again, so it must take the scale from their
             // present lengths; otherwise 2, 3 and 4 would fall back to 1.
             window.setPlacementRotation(Vector3(0, 0, 0));
             expectRow(window.baseMatrix, 0, 2, 0, 0, 0, "base");
             expectRow(window.baseMatrix, 1, 0, 3, 0, 0, "base");
             expectRow(window.baseMatrix, 2, 0, 0, 4, 0, "base");
             window.setPlacementRotation(Vector3(0.3f, -0.7f, 1.1f));
             EXPECT_NEAR(rowLength(window.baseMatrix, 0), 2.0f, 1e-5f);
             EXPECT_NEAR(rowLength(window.baseMatrix, 1), 3.0f, 1e-5f);
             EXPECT_NEAR(rowLength(window.baseMatrix, 2), 4.0f, 1e-5f);
             // Dividing by the x scale of 2 leaves the pure direction, to be compared after the
             // scale has gone back to 1.
             const float turnedX[3] = {window.baseMatrix[0] / 2, window.baseMatrix[1] / 2, window.baseMatrix[2] / 2};
             window.setPlacementPosition(Vector3(7, 8, 9));
             window.setPlacementScale(Vector3(1, 1, 1));
             for (int n = 0; n < 3; ++n) {
                 EXPECT_NEAR(window.baseMatrix[n], turnedX[n], 1e-5f) << "the direction stays";
                 EXPECT_NEAR(rowLength(window.baseMatrix, n), 1.0f, 1e-5f);
             }
             expectRow(window.baseMatrix, 3, 7, 8, 9, 1, "the position stays");
             EXPECT_NEAR(window.placement[0], turnedX[0] * u, 1e-6f);
             // Element 4 is the first of row 1, the y axis, so the sign flips here as well as the
             // scaling by u.
             EXPECT_NEAR(window.placement[4], -window.baseMatrix[4] * u, 1e-6f);
         }},
        {"an axis scaled to nothing takes its direction again without a division by zero",
         [&] {
             Window window;
             // A scale of 0 leaves a row of length 0 that no longer holds a direction, so dividing
             // by its length would give NaN or infinity. The next scale has to start from the
             // plain x axis, giving (5, 0, 0).
             window.setPlacementScale(Vector3(0, 1, 1));
             window.setPlacementScale(Vector3(5, 1, 1));
             expectRow(window.baseMatrix, 0, 5, 0, 0, 0, "base");
             for (int n = 0; n < 16; ++n) {
                 EXPECT_TRUE(std::isfinite(window.placement[n])) << n;
             }
         }},
        {"a matrix is drawn as given; null changes and allocates nothing",
         [&] {
             Window window;
             window.setMatrix(nullptr);
             EXPECT_EQ(window.placement, nullptr);
             EXPECT_EQ(window.baseMatrix, nullptr);
             EXPECT_EQ(window.drawMatrix, nullptr);
             const float values[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
             window.setMatrix(values);
             ASSERT_NE(window.placement, nullptr);
             // The given 2 is not multiplied by 1/540: a matrix set this way bypasses the scaling
             // that the placement calls apply.
             expectRow(window.placement, 0, 2, 0, 0, 0, "draw");
             expectRow(window.placement, 3, 10, 20, 30, 1, "draw");
             expectRow(window.baseMatrix, 3, 0, 0, 0, 1, "the base is untouched");
             window.setMatrix(nullptr);
             expectRow(window.placement, 3, 10, 20, 30, 1, "null keeps the matrix");
         }},
    };
    // An ASSERT that fails inside a check leaves just that lambda, so the remaining cases still
    // run, and the trace names the case that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
