// The small setters the menus configure widgets with.
#include <gtest/gtest.h>

#include <memory>

#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;

// Each test sets values on a widget and reads them back through its getters or from the draw calls
// the recorder caught. The fixture adds nothing to WidgetTest but a suite name of its own.
class UISettersTest : public UITest::WidgetTest {};

TEST_F(UISettersTest, CornerColoursTintTheirCorners) {
    auto sheet = UITest::sizedTexture(128, 64);
    std::unique_ptr<UIItem_CornerSprite> item(
        UIItem_CornerSprite::create(nullptr, 0, 0, 40, 20, 0, 0, 64, 32, 5, 6, sheet.get(), 1.0f));
    ASSERT_NE(item, nullptr);
    // 64 texels of a sheet 128 wide give the right edge u = 0.5.
    EXPECT_FLOAT_EQ(item->texRect[2], 0.5f);
    EXPECT_EQ(item->getPosition().getX(), 5.0f);
    const float tl[4] = {1, 0, 0, 1}, tr[4] = {0, 1, 0, 1}, bl[4] = {0, 0, 1, 1}, br[4] = {1, 1, 1, 0.5f};
    item->setCornerColors(tl, tr, bl, br);
    // No render() is needed: setting the colours submits the mesh.
    const auto meshes = m_recorder.ofKind(Call::kMesh);
    ASSERT_EQ(meshes.size(), 1u);
    const std::vector<float>& v = meshes[0].vertices;
    ASSERT_EQ(v.size(), 6u * 9u);
    // (TL, BL, BR), (TL, BR, TR)
    const struct {
        int vertex;
        float x, y, u, r, g, b, a;
    } cases[] = {{0, 0, 0, 0, 1, 0, 0, 1}, {1, 0, 20, 0, 0, 0, 1, 1}, {2, 40, 20, 0.5f, 1, 1, 1, 0.5f},
                 {5, 40, 0, 0.5f, 0, 1, 0, 1}};
    for (const auto& c : cases) {
        // Each vertex takes nine floats: x and y at 0 and 1, u at 3 and the colour from 5 to 8.
        // Vertex 5 thus starts at float 45.
        const float* p = &v[c.vertex * 9];
        EXPECT_EQ(p[0], c.x) << c.vertex;
        EXPECT_EQ(p[1], c.y) << c.vertex;
        EXPECT_FLOAT_EQ(p[3], c.u) << c.vertex;
        EXPECT_EQ(p[5], c.r) << c.vertex;
        EXPECT_EQ(p[6], c.g) << c.vertex;
        EXPECT_EQ(p[7], c.b) << c.vertex;
        EXPECT_EQ(p[8], c.a) << c.vertex;
    }
}

TEST_F(UISettersTest, EffectPointsAndBarsTakeTheirValues) {
    UIItem item;
    item.moveToEffectPoint(960.0f, 540.0f, 0.0f, 0);
    EXPECT_EQ(item.getPosition().getX(), 0.0f);
    EXPECT_EQ(item.getPosition().getY(), 0.0f);
    // Screen pixels become units of half the screen's height around its centre, with y upwards:
    // (1920 - 960) / 540 = 16/9 and (540 - 0) / 540 = 1.
    item.moveToEffectPoint(1920.0f, 0.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ(item.getPosition().getX(), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(item.getPosition().getY(), 1.0f);
    item.moveToEffectPoint(0.0f, 1080.0f, 1.0f, 3);
    EXPECT_TRUE(UIItem::isAnimating(&item)) << "with a duration it eases";

    std::unique_ptr<UIItem_LineV> bar(UIItem_LineV::setData(nullptr, 20, 100, 0, 0, 10, 30, window1()));
    // A zero duration takes effect at once, while the line's half second below changes only the
    // target until updates run.
    bar->setHeight(60.0f, 0.0f, 0);
    EXPECT_EQ(bar->getSize().getX(), 20.0f);
    EXPECT_EQ(bar->getSize().getY(), 60.0f);
    std::unique_ptr<UIItem_Line> line(UIItem_Line::create(nullptr, 100, 24, 0, 0, 8, 8, 8, window1()));
    line->setWidth(250.0f, 0.5f, 0);
    EXPECT_EQ(line->getTargetWidth(), 250.0f);
    EXPECT_EQ(line->getWidth(), 100.0f);

    std::unique_ptr<UIItem_VScrollbar> scroll(UIItem_VScrollbar::create(nullptr));
    // The arguments are the visible amount and the total; equal values leave nothing to scroll.
    scroll->setRange(10.0f, 10.0f);
    scroll->setLength(300.0f);
    scroll->setPosition(2.0f);
    scroll->render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "a total not above the visible amount hides the bar";
    scroll->setRange(10.0f, 40.0f);
    scroll->render();
    const auto quads = m_recorder.ofKind(Call::kTextureRect);
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_EQ(quads[2].bottom, 300.0f);
    // The position 2 of a total of 40, on a bar 300 long, puts the thumb at 300 * 2 / 40 = 15.
    EXPECT_EQ(quads[3].top, 15.0f);
}

}  // namespace
