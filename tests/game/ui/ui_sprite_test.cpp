// The sprite widgets: quads and their texels, the sprite kept in step with
// the widget, the two-image sprite's immediate draw with its rectangles,
// mask and fading texture entry.
#include "game/ui/ui_sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/draw/custom_sprite.h"
#include "game/draw/texture_entry.h"
#include "game/ui/ui_blink_sprite.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_services.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;

// The tests build a widget, step it with update(seconds), draw it with render() and then read what
// was drawn from m_recorder. Recorded calls pile up from one render to the next, so the tests that
// draw in a loop empty the list before each render.
class UISpriteTest : public UITest::WidgetTest {};

TEST_F(UISpriteTest, ASpriteShowsItsTexelsCentredOnItsPosition) {
    auto sheet = UITest::sizedTexture(256, 256);
    std::unique_ptr<UIItem_Sprite> item(
        UIItem_Sprite::create(nullptr, -32, -32, 32, 32, 0, 0, 64, 64, 960, 540, sheet.get(), 1.0f));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getSprite(), nullptr);
    // A vertex is nine floats, of which x at index 0, u at 3 and v at 4 are read here. The quad
    // holds the rectangle around the origin, -32 to 32. The position (960, 540) is not baked into
    // the vertices and appears in the draw call further down.
    const std::vector<float> v = UITest::spriteVertices(item->sprite);
    ASSERT_EQ(v.size(), 4u * 9u);
    float minX = 1e9f, maxX = -1e9f, maxU = 0.0f, maxV = 0.0f;
    for (int n = 0; n < 4; ++n) {
        minX = std::min(minX, v[n * 9]);
        maxX = std::max(maxX, v[n * 9]);
        maxU = std::max(maxU, v[n * 9 + 3]);
        maxV = std::max(maxV, v[n * 9 + 4]);
    }
    EXPECT_EQ(minX, -32.0f);
    EXPECT_EQ(maxX, 32.0f);
    EXPECT_FLOAT_EQ(maxU, 0.25f) << "64 of 256 texels";
    EXPECT_FLOAT_EQ(maxV, 0.25f);
    // The widget takes degrees and the draw call carries radians, so 90 becomes 1.5707964. With a
    // duration of 0 the turn is complete by the next update.
    item->rotateTo(90.0f, 0.0f, 0);
    ASSERT_TRUE(item->update(0.016f));
    item->render();
    const auto sprites = m_recorder.ofKind(Call::kSprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].x, 960.0f);
    EXPECT_EQ(sprites[0].y, 540.0f);
    EXPECT_NEAR(sprites[0].angle, 1.5707964f, 1e-6f) << "turns about its position";
    EXPECT_EQ(sprites[0].texture, sheet.get());
}

TEST_F(UISpriteTest, WithoutATextureTheSpriteTakesTheWhiteImage) {
    std::unique_ptr<UIItem_Sprite> item(
        UIItem_Sprite::create(nullptr, 0, 0, 16, 16, 0, 0, 16, 16, 0, 0, nullptr, 1.0f));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->sprite->m_texture, white());
}

// Every case breaks one condition for drawing and leaves the others intact, so an empty recorder
// can be put down to that one condition. Two cases act on the parent, which shows that its hidden
// state and its alpha reach the child.
TEST_F(UISpriteTest, HiddenBehindOrTransparentSpritesDrawNothing) {
    UIItem parent;
    std::unique_ptr<UIItem_Sprite> item(
        UIItem_Sprite::create(&parent, 0, 0, 16, 16, 0, 0, 16, 16, 0, 0, nullptr, 1.0f));
    const struct {
        const char* what;
        void (*change)(UIItem& parent, UIItem_Sprite& item);
    } cases[] = {
        {"parent hidden", [](UIItem& p, UIItem_Sprite&) { p.hide(); }},
        {"own bit", [](UIItem&, UIItem_Sprite& i) { i.hide(); }},
        {"behind the camera", [](UIItem&, UIItem_Sprite& i) { i.inFront = 0; }},
        {"alpha 0", [](UIItem& p, UIItem_Sprite&) { p.fadeTo(0.0f, 0.0f, 0); }},
    };
    // The parent and the item are shared by the cases, so each pass first restores all four
    // conditions. Without this the parent hidden in the first case would keep the later ones empty
    // for the wrong reason. No update runs here: render() has to see the changes by itself.
    for (const auto& c : cases) {
        parent.show();
        parent.fadeTo(1.0f, 0.0f, 0);
        item->show();
        item->inFront = 1;
        c.change(parent, *item);
        m_recorder.calls.clear();
        item->render();
        EXPECT_TRUE(m_recorder.calls.empty()) << c.what;
    }
}

TEST_F(UISpriteTest, ASpriteFollowsItsParentsColourScaleAndShake) {
    // The parent is declared before the item, so it is destroyed after the item that was created
    // with a pointer to it.
    UIItem parent;
    parent.moveTo(100.0f, 50.0f, 0.0f, 0);
    parent.scaleTo(2.0f, 3.0f, 0.0f, 0);
    parent.colorTo(0.5f, 1.0f, 1.0f, 0.5f, 0.0f, 0);
    std::unique_ptr<UIItem_Sprite> item(
        UIItem_Sprite::create(&parent, 0, 0, 16, 16, 0, 0, 16, 16, 10, 0, nullptr, 1.0f));
    ASSERT_TRUE(item->update(0.016f));
    const CustomSprite* s = item->sprite;
    // The child's own x of 10 is scaled by the parent's 2 before the parent's 100 is added: 100 +
    // 10 * 2 = 120. Adding without the scale would give 110.
    EXPECT_EQ(s->m_position[0], 120.0f);
    EXPECT_EQ(s->m_position[2], 0.0f);
    EXPECT_EQ(s->m_scale[1], 3.0f);
    EXPECT_EQ(s->m_colour[0], 0.5f);
    EXPECT_EQ(s->m_colour[3], 0.5f);
}

TEST_F(UISpriteTest, ScriptSpritesRegisterThemselves) {
    // The script has two slots, 0 and 1, which is why slot 5 is turned down at the end of the test
    // and the call returns null.
    UIScript script(2, "sprites");
    UIItem_Sprite* item = UIItem_Sprite::createInScript(&script, 1, 0, 0, 32, 16, 0, 0, 32, 16, nullptr, 4, -1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(script.getItem(1), item);
    EXPECT_EQ(item->drawPriority, 4);
    EXPECT_EQ(item->cursorRect[2], 32.0f);
    // The last argument is the slot of the parent, and -1 means none. Slot 1 is therefore filled
    // before slot 0, whose widget names it as its parent. The rectangle 10, 20, 74, 52 becomes a
    // position starting at x 10 and a width of 74 - 10 = 64.
    UIItem_Sprite2* second = UIItem_Sprite2::createInScript(&script, 0, 10, 20, 74, 52, 0, 0, 64, 32, nullptr, 2, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParent(), item);
    EXPECT_EQ(second->getSize().getX(), 64.0f);
    EXPECT_EQ(second->getPosition().getX(), 10.0f);
    EXPECT_EQ(UIItem_Sprite::createInScript(&script, 5, 0, 0, 1, 1, 0, 0, 1, 1, nullptr, 0, -1), nullptr)
        << "a refused slot gives the widget up";
}

TEST_F(UISpriteTest, TheTwoImageSpriteWidensItsImageWhileTheRectangleStays) {
    auto sheet = UITest::sizedTexture(128, 64);
    std::unique_ptr<UIItem_Sprite2> item(
        UIItem_Sprite2::create(nullptr, 0, 0, 64, 32, 0, 0, 64, 32, 100, 100, sheet.get(), 1.0f));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getSize().getX(), 64.0f) << "sized by its rectangle";
    // Image 0 goes from 64 to 128 texels wide in half a second, while the drawn rectangle keeps
    // its width of 64.
    item->animateImageUv(0, 0, 0, 128, 32, 0.5f, 0);
    const float halfway[] = {0.25f, 0.25f};
    // The two updates add up. After 0.25 s the right edge is halfway from 64 to 128, at texel 96,
    // so u1 is 96 / 128 = 0.75. After 0.5 s it is at 128, so u1 is 1.
    float expectedU1[] = {96.0f / 128.0f, 1.0f};
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(item->update(halfway[n]));
        m_recorder.calls.clear();
        item->render();
        const auto quads = m_recorder.ofKind(Call::kTexture);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].u1, expectedU1[n]) << n;
        EXPECT_EQ(quads[0].right, 64.0f);
        EXPECT_EQ(quads[0].x, 100.0f);
    }
}

TEST_F(UISpriteTest, ABlinkingSpritePulsesItsAlphaAndKeepsItsImage) {
    auto sheet = UITest::sizedTexture(128, 64);
    UIItem_BlinkSprite2 item;
    ASSERT_TRUE(item.init(nullptr, 0, 0, 64, 32, 0, 0, 64, 32, sheet.get()));
    item.colorTo(0.2f, 0.3f, 0.4f, 1.0f, 0.0f, 0);
    // Before setBlink the ordinary colour fade applies: alpha runs from 1 to 0.5 in one second, so
    // the 0.5 s update leaves it at 0.75.
    item.colorTo(0.2f, 0.3f, 0.4f, 0.5f, 1.0f, 0);
    ASSERT_TRUE(item.update(0.5f));
    EXPECT_FLOAT_EQ(item.getColorValue().current.getW(), 0.75f) << "not blinking: its own fade runs";
    item.setBlink(0.0f, 1.0f, 0.5f, 0.25f);
    // Taken after setBlink and before the animation starts. If the animation ran, its 0.5 s would
    // be over after the first pass below and the right edge would have moved from texel 64 to 128.
    const UIItem::Vector4 before = item.getImageUv(0);
    item.animateImageUv(0, 0, 0, 128, 32, 0.5f, 0);
    // Alpha 2 x pulse: 0.5 at 0 s, 1 at 0.5 s, 0.5 at 1 s, 0 at 1.5 s.
    for (const float alpha : {0.5f, 1.0f, 0.5f, 0.0f}) {
        // An update sets the alpha from the blink clock as it stands and then advances the clock.
        // The first pass therefore shows the value for 0 s although 0.5 s is passed in, and four
        // passes leave blinkTime at 2.0.
        ASSERT_TRUE(item.update(0.5f));
        const UIItem::Vector4 colour = item.getColorValue().current;
        EXPECT_NEAR(colour.getW(), alpha, 1e-3f);
        EXPECT_FLOAT_EQ(colour.getX(), 1.0f);
        EXPECT_FLOAT_EQ(colour.getY(), 0.5f);
        EXPECT_FALSE(item.getColorValue().isRunning()) << "set at once";
    }
    EXPECT_FLOAT_EQ(item.getImageUv(0).getZ(), before.getZ()) << "the image rectangle does not move";
    item.hide();
    // A hidden widget returns false from update and leaves before the clock moves, so the blink
    // resumes where it stopped.
    EXPECT_FALSE(item.update(0.5f));
    EXPECT_FLOAT_EQ(item.blinkTime, 2.0f) << "the blink clock stops while hidden";
}

TEST_F(UISpriteTest, TheTextureEntryFadesTheSpriteIn) {
    auto sheet = UITest::sizedTexture(64, 64);
    std::unique_ptr<UIItem_Sprite2> item(
        UIItem_Sprite2::create(nullptr, 0, 0, 64, 64, 0, 0, 64, 64, 0, 0, nullptr, 1.0f));
    TextureEntry entry;
    // The entry's progress becomes the quad's alpha: 0.25 of 0.5 seconds gives 0.5. The sprite was
    // created without a texture, so the sheet seen in the draw call can come from the entry alone.
    entry.fadeTime = 0.25f;
    entry.fadeDuration = 0.5f;
    item->textureEntry = &entry;
    item->render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "the entry's texture is not there yet";
    entry.texture = sheet.get();
    item->render();
    const auto quads = m_recorder.ofKind(Call::kTexture);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].colour[3], 0.5f);
    EXPECT_EQ(quads[0].texture, sheet.get());
}

TEST_F(UISpriteTest, AMaskIsDrawnAsTheSecondTexture) {
    auto sheet = UITest::sizedTexture(64, 64);
    auto mask = UITest::sizedTexture(32, 32);
    std::unique_ptr<UIItem_Sprite2> item(
        UIItem_Sprite2::create(nullptr, 0, 0, 64, 64, 0, 0, 64, 64, 0, 0, sheet.get(), 1.0f));
    item->setImage(1, mask.get(), true);
    // The mask has its own texel rectangle, addressed by image index 1, and a duration of 0 sets
    // it at once. Sprite and mask still go out as one quad, with the mask showing in that call's
    // flags.
    item->animateImageUv(1, 0, 0, 16, 32, 0.0f, 0);
    item->render();
    const auto quads = m_recorder.ofKind(Call::kTexture);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].flags, 0x100u);
    // Clearing the log first ties the message found below to this one setImage call.
    m_log.clear();
    item->setImage(0, nullptr, true);
    EXPECT_TRUE(m_log.contains(1, "UIItem_Sprite2::setImage[0] Texture not find"));
}

}  // namespace

namespace {

class UISprite3DTest : public UITest::WidgetTest {};

// The scale must grow in proportion to the distance to keep the size on screen constant. With
// sin(30 degrees) = 0.5 it is 0.5 * 10 = 5 at the first distance and 0.5 * 40 = 20 at the second.
TEST_F(UISprite3DTest, AConstantSizeQuadGrowsWithItsDistance) {
    std::unique_ptr<UIItem_Sprite> item(
        UIItem_Sprite::create(nullptr, -1, -1, 1, 1, 0, 0, 16, 16, 0, 0, nullptr, 1.0f));
    item->addFlags(UIItem::kNoTracking | UIItem_Sprite::kConstantScreenSize);
    item->moveTo3D(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    UIServices::CameraView view;
    view.fov = 1.0471976f;  // 60 degrees: sin(30) is 0.5
    const float distances[] = {10.0f, 40.0f};
    float scales[2] = {};
    for (int n = 0; n < 2; ++n) {
        // The eye moves along z while the quad stays at the origin, so eye[2] is the distance
        // itself. The view is handed over again after each change and before the update that works
        // out the scale.
        view.eye[2] = distances[n];
        UIServices::setCameraView(&view);
        ASSERT_TRUE(item->update(0.016f));
        m_recorder.calls.clear();
        item->render();
        const auto draws = m_recorder.ofKind(UIDraw::Call::kMesh3D);
        ASSERT_EQ(draws.size(), 1u);
        scales[n] = draws[0].matrix[0];
        EXPECT_EQ(draws[0].matrix[5], -scales[n]) << "y flipped into the scene";
        EXPECT_EQ(draws[0].technique, 4);
    }
    EXPECT_FLOAT_EQ(scales[0], 5.0f) << "sin(fov / 2) x distance";
    EXPECT_FLOAT_EQ(scales[1] / scales[0], 4.0f) << "four times as far, four times as large: the same on screen";
    EXPECT_TRUE(m_recorder.ofKind(UIDraw::Call::kSprite).empty()) << "not drawn in 2D";
}

TEST_F(UISprite3DTest, ADepthMovesTheQuadTowardsTheCamera) {
    std::unique_ptr<UIItem_Sprite> item(
        UIItem_Sprite::create(nullptr, -1, -1, 1, 1, 0, 0, 16, 16, 0, 0, nullptr, 1.0f));
    item->addFlags(UIItem::kNoTracking);
    // Setting a depth is enough to have the quad drawn as a 3D mesh, without a moveTo3D. The eye
    // is at z = 10 and the quad at the origin, so a depth of 2 puts it at z = 2, found in
    // matrix[14]. Without kConstantScreenSize the scale stays 1 whatever the distance.
    item->setDepth(2.0f);
    UIServices::CameraView view;
    view.eye[2] = 10.0f;
    UIServices::setCameraView(&view);
    ASSERT_TRUE(item->update(0.016f));
    item->render();
    const auto draws = m_recorder.ofKind(UIDraw::Call::kMesh3D);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].matrix[14], 2.0f);
    EXPECT_EQ(draws[0].matrix[0], 1.0f);
}

}  // namespace
