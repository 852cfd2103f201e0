// Gauges and the scroll bar: the cropped fill, the circle gauge's sector and
// its laps, and the thumb of the scroll bar.
#include "game/ui/ui_gauge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;

class UIGaugeTest : public UITest::WidgetTest {
protected:
    // Background and fill are two strips of one sheet, 200 by 20 each, with the fill 20 texels
    // further down. The gauge gets a plain pointer and the caller keeps the texture, so the tests
    // declare the sheet before the gauge and it is destroyed after it.
    std::unique_ptr<UIItem_Gauge> makeGauge(Zizuz::PRendering::PTexture2D* texture) {
        const float background[4] = {0, 0, 200, 20};
        const float fill[4] = {0, 20, 200, 40};
        return std::unique_ptr<UIItem_Gauge>(
            UIItem_Gauge::create(nullptr, 200, 20, background, 0, 0, 200, 20, fill, 50, 60, texture, 1.0f));
    }
    // The fill's drawn quad this frame, or none.
    std::vector<Call> fillQuads(UIItem_Gauge& gauge) {
        // Without this the quads of earlier frames would be counted too. The background is
        // recorded as kSprite and so does not appear in the result.
        m_recorder.calls.clear();
        gauge.render();
        return m_recorder.ofKind(Call::kTexture);
    }
};

TEST_F(UIGaugeTest, TheFillIsCroppedToTheValuesShare) {
    // With a sheet 256 wide, a fill cropped to n pixels must end at u = n / 256.
    auto sheet = UITest::sizedTexture(256, 64);
    auto gauge = makeGauge(sheet.get());
    ASSERT_NE(gauge, nullptr);
    // The fill is 200 * value / maximum wide: 500 of 1000 gives 100. 1 of 1000 would give 0.2 and
    // is raised to 1, while 2000 of 1000 is held at the full 200.
    const struct {
        std::int32_t value, maximum;
        float width;
        float u1;
    } cases[] = {
        {0, 1000, 0.0f, 0.0f},
        {1, 1000, 1.0f, 1.0f / 256.0f},  // raised to one pixel
        {500, 1000, 100.0f, 100.0f / 256.0f},
        {2000, 1000, 200.0f, 200.0f / 256.0f},
        {50, 0, 0.0f, 0.0f},  // no maximum: empty
    };
    for (const auto& c : cases) {
        gauge->setValue(c.value, 0.0f, c.maximum);
        ASSERT_TRUE(gauge->update(0.016f));
        const auto quads = fillQuads(*gauge);
        // An empty fill is still drawn, as one quad of width 0.
        ASSERT_EQ(quads.size(), 1u) << c.value;
        EXPECT_FLOAT_EQ(quads[0].right - quads[0].left, c.width) << c.value << " of " << c.maximum;
        EXPECT_FLOAT_EQ(quads[0].u1, c.u1) << "cut, not squeezed: " << c.value;
        EXPECT_FLOAT_EQ(quads[0].u0, 0.0f);
        EXPECT_EQ(quads[0].x, 50.0f);
    }
    // This reads the calls of the last case's render, as fillQuads clears them only before
    // drawing.
    EXPECT_EQ(m_recorder.ofKind(Call::kSprite).size(), 1u) << "the background";
}

TEST_F(UIGaugeTest, AnEasedValueMovesWidthAndCropTogether) {
    auto sheet = UITest::sizedTexture(256, 64);
    auto gauge = makeGauge(sheet.get());
    gauge->setValue(1000, 0.0f, 1000);
    ASSERT_TRUE(gauge->update(0.016f));
    // A negative maximum keeps the one already set, here 1000.
    gauge->setValue(0, 1.0f, -1);
    EXPECT_EQ(gauge->maxValue, 1000);
    ASSERT_TRUE(gauge->update(0.5f));
    const auto quads = fillQuads(*gauge);
    ASSERT_EQ(quads.size(), 1u);
    // Half way through, the cosine ease stands at (1 - cos 90°) / 2 = 0.5, so the value is 500,
    // the width 100 and the crop 100 / 256. If only one of the two followed the ease, the image
    // would be squeezed.
    EXPECT_NEAR(quads[0].right, 100.0f, 0.01f) << "half way along the cosine";
    EXPECT_NEAR(quads[0].u1 * 256.0f, 100.0f, 0.01f);
}

TEST_F(UIGaugeTest, WithoutATextureTheFillWarnsAndDrawsNothing) {
    // Cleared before the gauge is made, because the warning comes from its creation.
    m_log.clear();
    auto gauge = makeGauge(nullptr);
    EXPECT_TRUE(m_log.contains(1, "UIItem_Sprite2::setImage[0] Texture not find"));
    // A full value, so that the missing quad can come only from the missing texture.
    gauge->setValue(10, 0.0f, 10);
    ASSERT_TRUE(gauge->update(0.016f));
    EXPECT_TRUE(fillQuads(*gauge).empty());
}

class UICircleGaugeTest : public UITest::WidgetTest {
protected:
    // create builds the first mesh before maxValue is written, so a test sees that first sector
    // until an update rebuilds it.
    std::unique_ptr<UIItem_CircleGauge> make(float maximum) {
        const float at[2] = {300, 200};
        std::unique_ptr<UIItem_CircleGauge> gauge(
            UIItem_CircleGauge::create(nullptr, 0, 0, 100, 100, 0, 0, 128, 128, at, m_sheet.get(), 1.0f));
        gauge->maxValue = maximum;
        return gauge;
    }
    // The angle, clockwise from the top in degrees, of the last rim vertex
    // of the last mesh.
    float lastRimAngle(bool reverse) const {
        const auto meshes = m_recorder.ofKind(Call::kMesh);
        const std::vector<float>& v = meshes.back().vertices;
        // The vertices come in pairs with one on the rim. Forward the rim vertex is the first of
        // its pair, so with 66 vertices the last one is 64; in reverse it is the second, 65.
        const std::size_t rim = v.size() / 9 - (reverse ? 1 : 2);
        const float x = v[rim * 9];
        const float y = v[rim * 9 + 1];
        // y grows downwards, so the top is x = 0, y = -1 and gives 0. Three o'clock gives 90, and
        // nine o'clock gives -90, which the next line turns into 270.
        float degrees = std::atan2(x, -y) * 180.0f / 3.1415927f;
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    }
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet = UITest::sizedTexture(256, 256);
};

TEST_F(UICircleGaugeTest, TheSectorGrowsClockwiseFromTheTop) {
    auto gauge = make(100.0f);
    const auto meshes = m_recorder.ofKind(Call::kMesh);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].vertices.size(), 66u * 9u) << "2 x 32 + 2";
    EXPECT_NEAR(lastRimAngle(false), 3.6f, 1e-3f) << "at 0 a sliver of 360 / width";
    // 25 of 100 is a quarter of 360 degrees, so the last rim vertex stands at 90.
    gauge->value.set(25.0f, 0.0f, 0);
    ASSERT_TRUE(gauge->update(0.016f));
    EXPECT_NEAR(lastRimAngle(false), 90.0f, 1e-3f) << "12 to 3 o'clock";
    const std::vector<float> v = m_recorder.ofKind(Call::kMesh).back().vertices;
    // The gauge is 100 high and its mesh is centred on the origin, so the top lies at -50.
    EXPECT_NEAR(v[0 * 9 + 1], -50.0f, 1e-4f) << "scaled by the size";
    EXPECT_NEAR(v[0 * 9 + 4], 0.0f, 1e-6f) << "top of the image";
    gauge->reverse = 1;
    // The value has not changed since the last mesh, so the flag has to ask for a new one.
    gauge->dirty = 1;
    ASSERT_TRUE(gauge->update(0.016f));
    EXPECT_NEAR(lastRimAngle(true), 270.0f, 1e-3f) << "9 to 12 o'clock";
}

TEST_F(UICircleGaugeTest, AnEmptyGaugeDrawsNothing) {
    auto gauge = make(100.0f);
    // The mesh at 0 is not empty but a sliver of 3.6 degrees, so render itself has to hold the
    // drawing back.
    ASSERT_TRUE(gauge->update(0.016f));
    gauge->render();
    EXPECT_TRUE(m_recorder.ofKind(Call::kSpriteDraw).empty());
    gauge->value.set(10.0f, 0.0f, 0);
    ASSERT_TRUE(gauge->update(0.016f));
    gauge->render();
    EXPECT_EQ(m_recorder.ofKind(Call::kSpriteDraw).size(), 1u);
    auto noMaximum = make(0.0f);
    noMaximum->value.set(10.0f, 0.0f, 0);
    // Drops the mesh built by create, so that the list shows render alone. The value of 10 proves
    // that the zero maximum is what stops it.
    m_recorder.calls.clear();
    noMaximum->render();
    EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(UICircleGaugeTest, AWrappingGaugeRunsLapsAndKeepsTheRemainder) {
    auto gauge = make(100.0f);
    gauge->wrap = 1;
    gauge->value.set(80.0f, 0.0f, 0);
    ASSERT_TRUE(gauge->update(0.016f));
    // From 80 to 130 the value passes the maximum of 100 during the ease: the sector fills up,
    // starts again from empty and ends at 130 - 100 = 30.
    gauge->value.set(130.0f, 1.0f, 0);
    bool wentEmpty = false;
    for (int n = 0; n < 10; ++n) {
        ASSERT_TRUE(gauge->update(0.1f));
        // The ease starts at 0.8, so a fraction below 0.2 can only come after the wrap.
        wentEmpty = wentEmpty || gauge->shownFraction < 0.2f;
    }
    EXPECT_TRUE(wentEmpty) << "restarts from empty";
    EXPECT_NEAR(gauge->value.current, 30.0f, 1e-3f);
    EXPECT_NEAR(gauge->shownFraction, 0.3f, 1e-5f);
    EXPECT_FALSE(gauge->value.isRunning());

    // Exactly full ends empty; without wrap it stays full.
    gauge->value.set(100.0f, 0.0f, 0);
    ASSERT_TRUE(gauge->update(0.016f));
    EXPECT_EQ(gauge->value.current, 0.0f);
    auto plain = make(100.0f);
    plain->value.set(100.0f, 0.0f, 0);
    ASSERT_TRUE(plain->update(0.016f));
    EXPECT_EQ(plain->value.current, 100.0f);
}

TEST_F(UICircleGaugeTest, WrapValueFoldsTheTarget) {
    auto gauge = make(100.0f);
    // Folding keeps the part of the target within one lap: 250 gives 0.5, and -30 counts back from
    // full to 0.7. A whole number of laps is the special case: 200 stays full without the reset
    // argument, and 100 becomes empty with it.
    const struct {
        float target;
        bool reset;
        float fraction;
    } cases[] = {{250.0f, false, 0.5f}, {200.0f, false, 1.0f}, {-30.0f, false, 0.7f}, {100.0f, true, 0.0f}};
    for (const auto& c : cases) {
        gauge->value.set(c.target, 0.0f, 0);
        EXPECT_FLOAT_EQ(gauge->wrapValue(c.reset), c.fraction) << c.target;
        // The folded amount is also written back into the value, so 250 leaves 50 there.
        EXPECT_FLOAT_EQ(gauge->value.current, c.fraction * 100.0f);
    }
}

TEST_F(UICircleGaugeTest, WithoutAFreeBufferTheOldSectorStays) {
    auto gauge = make(100.0f);
    std::vector<std::uint8_t*> held;
    // Borrows until the answer is null, which leaves no buffer for the gauge to build its mesh in.
    while (std::uint8_t* buffer = borrowSpriteTemporaryBuffer(16)) {
        held.push_back(buffer);
    }
    m_recorder.calls.clear();
    m_log.clear();
    gauge->value.set(50.0f, 0.0f, 0);
    // The missing buffer does not fail the update; the gauge only logs it and records no new mesh.
    ASSERT_TRUE(gauge->update(0.016f));
    EXPECT_TRUE(m_recorder.ofKind(Call::kMesh).empty());
    EXPECT_TRUE(m_log.contains(1, "CustomMesh::UIItem_CircleGuage() : 一時バッファ不足"));
    // The buffers come from free functions and not from the gauge, so any kept here would be
    // missing for meshes built later.
    for (std::uint8_t* buffer : held) {
        returnSpriteTemporaryBuffer(buffer);
    }
}

class UIScrollbarTest : public UITest::WidgetTest {};

TEST_F(UIScrollbarTest, TheThumbCoversTheVisibleShareOfTheTrack) {
    std::unique_ptr<UIItem_VScrollbar> bar(UIItem_VScrollbar::create(nullptr));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->barTexture, window1());
    EXPECT_FALSE(bar->update(0.016f)) << "never advances";
    bar->moveTo(10.0f, 20.0f, 0.0f, 0);
    // 5 of 20 rows on a track of 240 make a thumb of 240 * 5 / 20 = 60.
    bar->visibleCount = 5;
    bar->totalCount = 20;
    bar->trackHeight = 240;
    // First row 15 starts the thumb at 240 * 15 / 20 = 180 and it ends exactly with the track. Row
    // 19 would give 228 to 288; the bottom is held at 240 and the top pulled back to 192, so the
    // thumb stays 48 high.
    const struct {
        float first, top, bottom;
    } cases[] = {{0, 0, 60}, {15, 180, 240}, {19, 192, 240}};
    for (const auto& c : cases) {
        bar->firstVisible = c.first;
        m_recorder.calls.clear();
        bar->render();
        const auto quads = m_recorder.ofKind(Call::kTextureRect);
        ASSERT_EQ(quads.size(), 6u);
        // Quads 0 to 2 are the track and 3 to 5 the thumb, each from top to bottom. Their edges
        // are screen positions, so the bar's y of 20 is part of them.
        EXPECT_EQ(quads[2].bottom, 260.0f) << "the track";
        EXPECT_EQ(quads[3].top, 20.0f + c.top) << c.first;
        EXPECT_EQ(quads[5].bottom, 20.0f + c.bottom) << c.first;
        EXPECT_FLOAT_EQ(quads[3].u0, 120.0f / 1024.0f);
    }
    // Equal counts are enough to hide the bar; nothing has to scroll.
    bar->totalCount = 5;
    m_recorder.calls.clear();
    bar->render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "everything visible: no bar";
}

}  // namespace
