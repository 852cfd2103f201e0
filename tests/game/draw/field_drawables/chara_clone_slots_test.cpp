// Character picture slots: slots found by either id or taken for a new one,
// the grid's points eased into a plain quad or a free grid, the fades, moves
// and the cross-fade between two slots, and the wait while anything eases.
#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/draw/field_drawables/chara_render_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "tests/engine/core/recording_sink.h"
#include "framework/core/asset_loader.h"
#include "game/draw/texture_mgr.h"
#include "tests/game/draw/package_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using Zizuz::PRendering::PRenderTarget;

constexpr float kDt = 1.0f / 60.0f;

// The clones the slots asked for and gave back.
class RecordingHost : public CharaCloneHost {
public:
    CharWork* createClone(std::int16_t sourceId, std::int16_t cloneId, float, float) override {
        made.push_back(cloneId);
        return sourceId == 5 ? &clone : nullptr;
    }
    void releaseClone(CharWork* released) override { given.push_back(released); }

    CharWork clone{1990};
    std::vector<std::int16_t> made;
    std::vector<CharWork*> given;
};

class CloneSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host = new RecordingHost();
        m_slots.setHost(m_host);
        // Two render slots with full-screen targets; the others have none.
        for (std::uint32_t n = 0; n < 2; ++n) {
            m_textures[n].m_width = 1920;
            m_textures[n].m_height = 1080;
            m_app.getCharacterRenderSlot(n).target = &m_targets[n];
        }
    }
    void TearDown() override { m_slots.releasePicture(CharaCloneSlots::kAll); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            m_slots.update(kDt);
        }
    }
    // A point with white picture, tint and border colours.
    void point(std::int32_t id, std::uint32_t n, float x, float y, float time = 0.0f) {
        const float white[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        m_slots.setPoint(id, n, x, y, white, time, 0, false);
    }

    KX3App m_app;
    Zizuz::PRendering::PTexture2D m_textures[2];
    Zizuz::PRendering::PRenderTarget m_targets[2] = {Zizuz::PRendering::PRenderTarget(&m_textures[0]),
                                                     Zizuz::PRendering::PRenderTarget(&m_textures[1])};
    RecordingHost* m_host = nullptr;
    CharaCloneSlots m_slots;
};

// Slots are taken in order for new ids and found again by the character's
// id or the clone's; the tenth id finds none; the picture makes its clone
// and a release gives it back.
TEST_F(CloneSlotsTest, SlotsAreFoundByEitherIdAndTakenInOrder) {
    m_slots.createPicture(5, false);
    ASSERT_EQ(m_host->made, std::vector<std::int16_t>{1990});
    const CharaCloneSlot& first = m_slots.get(0);
    EXPECT_EQ(first.sourceId, 5);
    EXPECT_EQ(first.clone, &m_host->clone);
    EXPECT_EQ(first.largeTarget, 0);
    EXPECT_EQ(m_slots.getCloneId(5), 1990);
    EXPECT_EQ(m_slots.getSourceId(1990), 5);
    EXPECT_EQ(m_slots.getCloneId(6), 0xFFFF) << "no slot has it";
    EXPECT_EQ(m_slots.findOrCreateSlot(-1, true), nullptr) << "-1 names no slot";

    for (std::int32_t id = 6; id < 14; ++id) {
        CharaCloneSlot* slot = m_slots.findOrCreateSlot(id, true);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->cloneId, 1990 + (id - 5));
    }
    EXPECT_EQ(m_slots.findOrCreateSlot(14, true), nullptr) << "all nine are taken";
    m_slots.setPopupOffset(14, 3.0f, 4.0f);  // nothing to take: nothing changes

    EXPECT_EQ(first.target, &m_targets[0]) << "the clone's render slot";
    EXPECT_EQ(m_app.findCharacterRenderSlot(1990), 0);
    m_slots.releasePicture(1990);
    EXPECT_EQ(m_host->given, std::vector<CharWork*>{&m_host->clone});
    EXPECT_EQ(m_app.findCharacterRenderSlot(1990), -1) << "the render slot goes back";
    EXPECT_TRUE(m_slots.get(0).isFree());
    EXPECT_FLOAT_EQ(m_slots.get(0).view[CharaCloneSlot::kLookDistance].current, 1.0f);
    EXPECT_EQ(m_slots.get(0).layer, 1);
    EXPECT_EQ(m_slots.findOrCreateSlot(14, true), &m_slots.get(0)) << "the freed slot is taken again";
    m_slots.releasePicture(CharaCloneSlots::kAll);
    for (std::uint32_t n = 0; n < CharaCloneSlots::kCount; ++n) {
        EXPECT_TRUE(m_slots.get(n).isFree()) << n;
    }
}

// Four enabled points make a plain quad of their corners; all sixteen a
// free grid; a point number of 16 changes nothing and fractions are parts
// of the 1920 x 1080 screen.
TEST_F(CloneSlotsTest, PointsMakeAQuadOrAFreeGrid) {
    point(5, 0, 100.0f, 200.0f);
    point(5, 1, 500.0f, 200.0f);
    point(5, 2, 100.0f, 600.0f);
    point(5, 3, 500.0f, 600.0f);
    point(5, 16, 9999.0f, 9999.0f);
    steps(1);
    const CharaCloneSlot& slot = m_slots.get(0);
    ASSERT_TRUE(slot.mesh.built);
    const float corners[4][2] = {{100, 200}, {500, 200}, {100, 600}, {500, 600}};
    const std::uint32_t fills[4][4] = {{0, 1, 4, 5}, {2, 3, 6, 7}, {8, 9, 12, 13}, {10, 11, 14, 15}};
    for (std::uint32_t corner = 0; corner < 4; ++corner) {
        for (std::uint32_t at : fills[corner]) {
            EXPECT_FLOAT_EQ(slot.mesh.position[at][0], corners[corner][0]) << at;
            EXPECT_FLOAT_EQ(slot.mesh.position[at][1], corners[corner][1]) << at;
        }
    }
    EXPECT_FLOAT_EQ(slot.bounds[0], 400.0f);
    EXPECT_FLOAT_EQ(slot.bounds[1], 400.0f);
    EXPECT_FLOAT_EQ(slot.bounds[2], 300.0f);
    EXPECT_FLOAT_EQ(slot.bounds[3], 400.0f);
    EXPECT_FLOAT_EQ(slot.layerA.x, 100.0f) << "the layers start at the box's corner";
    EXPECT_FLOAT_EQ(slot.layerA.y, 200.0f);
    // The border ring stands 10 pixels outside the grid's corners.
    const float dx = slot.mesh.ring[12][0] - slot.mesh.ring[0][0];
    const float dy = slot.mesh.ring[12][1] - slot.mesh.ring[0][1];
    EXPECT_NEAR(dx * dx + dy * dy, 100.0f, 1e-3f);
    EXPECT_LT(dx, 0.0f);
    // Texture coordinates centre on 0.5 and stay inside 0..1.
    float meanU = 0.0f;
    for (const auto& uv : slot.mesh.uv) {
        EXPECT_GE(uv[0], 0.0f);
        EXPECT_LE(uv[1], 1.0f);
        meanU += uv[0] / 16.0f;
    }
    EXPECT_NEAR(meanU, 0.5f, 1e-5f);

    for (std::uint32_t n = 0; n < 16; ++n) {
        point(5, n, static_cast<float>(n % 4) * 100.0f, static_cast<float>(n / 4) * 50.0f);
    }
    steps(1);
    EXPECT_FLOAT_EQ(slot.mesh.position[5][0], 100.0f) << "all sixteen: the grid is free";
    EXPECT_FLOAT_EQ(slot.mesh.position[5][1], 50.0f);

    const float white[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    m_slots.setPoint(5, 0, 0.5f, 0.5f, white, 0.0f, 0, true);
    EXPECT_FLOAT_EQ(slot.points[0].values[0].current, 960.0f);
    EXPECT_FLOAT_EQ(slot.points[0].values[1].current, 540.0f);
}

// isBusy holds while a point or view value eases and ends with the update
// in which the last one arrives; the fades, moves and the camera ease; a
// fade-out of every slot reaches all of them.
TEST_F(CloneSlotsTest, TheWaitLastsWhileAnythingEases) {
    EXPECT_FALSE(m_slots.isBusy(CharaCloneSlots::kAll));
    point(5, 0, 10.0f, 10.0f);
    EXPECT_TRUE(m_slots.isBusy(5)) << "a set point is dirty until the next update";
    steps(1);
    EXPECT_FALSE(m_slots.isBusy(5));

    point(5, 1, 300.0f, 10.0f, 0.5f);
    for (int n = 0; n < 3; ++n) {
        m_slots.update(0.125f);
    }
    EXPECT_TRUE(m_slots.isBusy(5));
    EXPECT_TRUE(m_slots.isBusy(CharaCloneSlots::kAll));
    m_slots.update(0.125f);
    EXPECT_FALSE(m_slots.isBusy(5)) << "the update that reached the target ends the wait";
    EXPECT_FLOAT_EQ(m_slots.get(0).points[1].values[0].current, 300.0f);

    m_slots.fadeIn(5, 0.5f, 0);
    m_slots.moveBy(5, 40.0f, -20.0f, 0.5f, 0);
    m_slots.moveBy(5, 40.0f, -20.0f, 0.5f, 0);
    m_slots.setCamera(5, 0.1f, 1.5f, 30.0f, -10.0f, 0.0f, 2.5f, 0.0f, 0);
    EXPECT_FLOAT_EQ(m_slots.get(0).view[CharaCloneSlot::kX].target, 80.0f) << "moves add to the target";
    EXPECT_FLOAT_EQ(m_slots.get(0).view[CharaCloneSlot::kLookDistance].current, 2.5f);
    steps(31);
    EXPECT_FALSE(m_slots.isBusy(5));
    EXPECT_FLOAT_EQ(m_slots.get(0).view[CharaCloneSlot::kPictureAlpha].current, 1.0f);
    EXPECT_FLOAT_EQ(m_slots.get(0).view[CharaCloneSlot::kY].current, -40.0f);

    point(6, 0, 0.0f, 0.0f);
    m_slots.fadeIn(6, 0.0f, 0);
    m_slots.fadeOut(CharaCloneSlots::kAll, 0.25f, 0);
    EXPECT_TRUE(m_slots.isBusy(6));
    steps(16);
    for (std::uint32_t n : {0u, 1u}) {
        EXPECT_FLOAT_EQ(m_slots.get(n).view[CharaCloneSlot::kPictureAlpha].current, 0.0f) << n;
        EXPECT_FLOAT_EQ(m_slots.get(n).view[CharaCloneSlot::kFrameAlpha].current, 0.0f) << n;
    }
}

// A copy takes the other slot's first four points and its layer, shows its
// frame at once and fades its picture in while the other's fades out.
TEST_F(CloneSlotsTest, ACopyCrossFadesBetweenTwoSlots) {
    point(5, 0, 10.0f, 20.0f);
    point(5, 3, 110.0f, 220.0f);
    m_slots.setDrawLayer(5, 2);
    m_slots.fadeIn(5, 0.0f, 0);
    point(6, 0, 0.0f, 0.0f);
    m_slots.copyPicture(6, 5, 0.5f, 0);
    const CharaCloneSlot& to = m_slots.get(1);
    const CharaCloneSlot& from = m_slots.get(0);
    EXPECT_FLOAT_EQ(to.points[3].values[0].current, 110.0f);
    EXPECT_EQ(to.layer, 2);
    EXPECT_FLOAT_EQ(to.view[CharaCloneSlot::kFrameAlpha].current, 1.0f);
    EXPECT_FLOAT_EQ(to.view[CharaCloneSlot::kPictureAlpha].current, 0.0f);
    EXPECT_FLOAT_EQ(from.view[CharaCloneSlot::kFrameAlpha].current, 0.0f);
    steps(15);
    EXPECT_NEAR(to.view[CharaCloneSlot::kPictureAlpha].current, 0.5f, 1e-4f);
    EXPECT_NEAR(from.view[CharaCloneSlot::kPictureAlpha].current, 0.5f, 1e-4f);
    steps(16);
    EXPECT_FLOAT_EQ(to.view[CharaCloneSlot::kPictureAlpha].current, 1.0f);
    EXPECT_FLOAT_EQ(from.view[CharaCloneSlot::kPictureAlpha].current, 0.0f);

    m_slots.copyPicture(6, 7, 0.5f, 0);  // no slot has 7: nothing
    EXPECT_FLOAT_EQ(to.view[CharaCloneSlot::kPictureAlpha].current, 1.0f);
}

// A picture whose render slot has no target logs the warning and gives the
// slot up; a third picture finds no target behind its render slot.
TEST_F(CloneSlotsTest, APictureWithoutATargetIsReleased) {
    ZizuzTest::RecordingSink log;
    m_slots.createPicture(5, false);
    m_slots.createPicture(6, false);
    EXPECT_FALSE(log.contains(1, "failed create render_target"));
    m_slots.createPicture(7, false);
    EXPECT_TRUE(log.contains(1, "failed create render_target\n"));
    EXPECT_TRUE(m_slots.get(2).isFree());
    EXPECT_EQ(m_slots.getCloneId(7), 0xFFFF);
    EXPECT_EQ(m_slots.getCloneId(6), 1991);

    // A large picture asks a render slot, never a portrait target; without
    // one to lend the build stops and the slot keeps its ids.
    m_slots.createPicture(8, true);
    const CharaCloneSlot* large = m_slots.findOrCreateSlot(8, false);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->largeTarget, 1);
    EXPECT_EQ(large->target, nullptr);
    EXPECT_EQ(m_app.findCharacterRenderSlot(large->cloneId), -1);
}

// A picture that fits a portrait target takes one, except under the
// full-screen option a picture exactly as wide as the screen: that one
// draws through a render slot's full-screen target.
TEST_F(CloneSlotsTest, UnderTheFullScreenOptionAScreenWidePictureTakesARenderSlot) {
    Zizuz::PRendering::PTexture2D screen;
    screen.m_width = 1920;
    screen.m_height = 1080;
    PRenderTarget offscreen(&screen);
    m_app.getPostProcessTargets().offscreen[0] = &offscreen;
    struct Case {
        std::uint8_t fullScreen;
        float right;
        bool portrait;
    };
    for (const Case c : {Case{0, 1920.0f, true}, Case{1, 1920.0f, false}, Case{1, 1919.0f, true},
                         Case{1, 1000.0f, true}}) {
        CharaRenderSlots lent;
        m_slots.setRenderSlots(&lent);
        m_app.displaySettings.fullScreen = c.fullScreen;
        m_slots.createPicture(5, false);
        point(5, 0, 0.0f, 0.0f);
        point(5, 1, c.right, 0.0f);
        point(5, 2, 0.0f, 1080.0f);
        point(5, 3, c.right, 1080.0f);
        steps(1);
        const CharaCloneSlot& slot = m_slots.get(0);
        EXPECT_FLOAT_EQ(slot.bounds[0], c.right);
        EXPECT_EQ(slot.usesPortraitTarget, c.portrait ? 1 : 0) << int(c.fullScreen) << " " << c.right;
        EXPECT_EQ(slot.target, c.portrait ? &m_targets[0] : &offscreen) << int(c.fullScreen) << " " << c.right;
        EXPECT_EQ(m_app.findCharacterRenderSlot(slot.cloneId), c.portrait ? 0 : -1);
        m_slots.releasePicture(CharaCloneSlots::kAll);
        m_slots.setRenderSlots(nullptr);
    }
    m_app.displaySettings.fullScreen = 0;
    m_app.getPostProcessTargets().offscreen[0] = nullptr;
}

std::vector<CharacterTargetRender> s_renders;
void recordRender(const CharacterTargetRender& render) { s_renders.push_back(render); }

// Each shown picture hands its clone, its target, its camera and its
// attached effect to the field's character render; a hidden one does not.
TEST_F(CloneSlotsTest, AShownPictureRendersItsCloneWithItsEffect) {
    s_renders.clear();
    setCharacterTargetRenderer(&recordRender);
    m_slots.createPicture(5, false);
    point(5, 0, 100.0f, 100.0f);
    point(5, 3, 400.0f, 300.0f);
    m_slots.setCamera(5, 0.0f, 0.5f, 90.0f, 10.0f, 0.0f, 3.0f, 0.0f, 0);
    int effect = 0;
    m_slots.setEffect(5, &effect);
    steps(1);
    m_slots.render();
    EXPECT_TRUE(s_renders.empty()) << "not faded in: nothing to show";
    m_slots.fadeIn(5, 0.0f, 0);
    steps(1);
    m_slots.render();
    ASSERT_EQ(s_renders.size(), 1u);
    const CharacterTargetRender& render = s_renders[0];
    EXPECT_EQ(render.character, &m_host->clone);
    EXPECT_EQ(render.colour, &m_targets[0]);
    EXPECT_EQ(render.effect, &effect) << "prepared with the clone";
    EXPECT_FLOAT_EQ(render.distance, 3.0f);
    EXPECT_NEAR(render.fieldOfView, 0.6108652f, 1e-6f);
    EXPECT_FLOAT_EQ(render.farClip, 20.0f);
    EXPECT_EQ(render.mode, 4);
    EXPECT_FLOAT_EQ(render.value2, 0.001f);
    EXPECT_NEAR(render.rotation.getY(), 3.14159265f / 2.0f, 1e-5f) << "the yaw in radians";
    EXPECT_NEAR(render.aim.getY(), m_host->clone.getPosition().getY() + 0.5f, 1e-5f)
        << "raised by the height from the clone's place (it has no head)";
    setCharacterTargetRenderer(nullptr);
}

// A bubble points at the picture's box centre, moved by where the clone's
// head stands off the middle of the slot camera's view, plus the offset; a
// slot without a clone at the centre itself.
TEST_F(CloneSlotsTest, ABubblePointsAtTheClonesHeadInThePicture) {
    float anchor[2] = {};
    EXPECT_FALSE(m_slots.getPopupAnchor(5, anchor)) << "no picture yet";
    m_slots.createPicture(5, false);
    point(5, 0, 100.0f, 100.0f);
    point(5, 1, 500.0f, 100.0f);
    point(5, 2, 100.0f, 300.0f);
    point(5, 3, 500.0f, 300.0f);
    m_slots.setPopupOffset(5, 7.0f, -3.0f);
    m_slots.setCamera(5, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0);
    steps(1);
    ASSERT_TRUE(m_slots.getPopupAnchor(5, anchor));
    // The camera looks level at the clone's feet from 2 units: its head
    // (with the box's small raise) stands above the view's middle.
    const float raise = 400.0f * 200.0f / 2073600.0f * 0.08f;
    const float above = m_host->clone.getHeadPosition().getY() - m_host->clone.getPosition().getY() + raise;
    const float screenY = 540.0f - 540.0f * above / (2.0f * std::tan(0.6108652f / 2.0f));
    EXPECT_NEAR(anchor[0], 300.0f + 7.0f, 0.01f);
    EXPECT_NEAR(anchor[1], 200.0f - 540.0f + screenY - 3.0f, 0.05f);
    // Aimed at the head, the bubble points at the box centre.
    m_slots.setCamera(5, 0.0f, above, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0);
    steps(1);
    ASSERT_TRUE(m_slots.getPopupAnchor(5, anchor));
    EXPECT_NEAR(anchor[1], 200.0f - 3.0f, 0.05f);

    point(6, 0, 0.0f, 0.0f);
    point(6, 1, 100.0f, 0.0f);
    point(6, 2, 0.0f, 50.0f);
    point(6, 3, 100.0f, 50.0f);
    steps(1);
    ASSERT_TRUE(m_slots.getPopupAnchor(6, anchor));
    EXPECT_FLOAT_EQ(anchor[0], 50.0f);
    EXPECT_FLOAT_EQ(anchor[1], 25.0f);
}

// A picture slot on the Vulkan device: its quad shows the middle of its
// target turned over, the border ring stands around it in its own colour,
// and a picture faded out leaves only the ring.
class CloneSlotsVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The target: red on its upper half, green below.
        std::vector<std::uint32_t> texels(kTargetWidth * kTargetHeight);
        for (std::uint32_t i = 0; i < texels.size(); ++i) {
            texels[i] = i / kTargetWidth < kTargetHeight / 2 ? 0xFFFF0000u : 0xFF00FF00u;
        }
        m_target = std::make_unique<PRenderTarget>(makeTexture(kTargetWidth, kTargetHeight, texels));
        m_app.getCharacterRenderSlot(0).target = m_target.get();
    }
    void TearDown() override {
        m_slots.releasePicture(CharaCloneSlots::kAll);
        m_app.getCharacterRenderSlot(0).target = nullptr;
        SpriteVulkanFixture::TearDown();
    }
    void corner(std::uint32_t n, float x, float y, float pictureAlpha) {
        const float colours[12] = {1, 1, 1, pictureAlpha, 1, 1, 1, 0, 0, 0, 1, 1};
        m_slots.setPoint(5, n, x, y, colours, 0.0f, 0, false);
    }

    static constexpr std::uint32_t kTargetWidth = 1024;
    static constexpr std::uint32_t kTargetHeight = 576;
    KX3App m_app;
    std::unique_ptr<PRenderTarget> m_target;
    CharaCloneSlots m_slots;
};

TEST_F(CloneSlotsVulkan, APictureShowsItsTargetInsideItsRing) {
    m_slots.createPicture(5, false);
    ASSERT_NE(m_slots.get(0).picture, nullptr);
    EXPECT_EQ(m_slots.get(0).target, m_target.get()) << "the clone's render slot";
    // A 512 x 288 quad at (400, 300) over a 1024 x 576 target shows the
    // target's middle, turned over.
    corner(0, 400.0f, 300.0f, 1.0f);
    corner(1, 912.0f, 300.0f, 1.0f);
    corner(2, 400.0f, 588.0f, 1.0f);
    corner(3, 912.0f, 588.0f, 1.0f);
    m_slots.fadeIn(5, 0.0f, 0);
    m_slots.update(1.0f / 60.0f);
    const Image image = drawFrame([&] { m_slots.draw(1); });
    ASSERT_FALSE(image.empty());
    EXPECT_TRUE(DrawTest::near(pixelAt(image, 656, 340), 0, 255, 0)) << "the target's lower half on top";
    EXPECT_TRUE(DrawTest::near(pixelAt(image, 656, 560), 255, 0, 0)) << "its upper half below";
    EXPECT_TRUE(DrawTest::near(pixelAt(image, 656, 297), 0, 0, 255)) << "the ring above the quad";
    EXPECT_TRUE(DrawTest::near(pixelAt(image, 396, 444), 0, 0, 255)) << "the ring on the left";
    EXPECT_TRUE(DrawTest::near(pixelAt(image, 656, 240), 40, 40, 40, 2)) << "nothing beyond the ring";
    expectMatchesGolden("picture_slot", image);
    EXPECT_TRUE(DrawTest::near(pixelAt(drawFrame([&] { m_slots.draw(0); }), 656, 340), 40, 40, 40, 2))
        << "a slot draws in its own layer only";

    // The picture faded out: the ring stays with the frame's alpha.
    m_slots.get(0).view[CharaCloneSlot::kPictureAlpha].set(0.0f, 0.0f, 0);
    m_slots.update(1.0f / 60.0f);
    const Image faded = drawFrame([&] { m_slots.draw(1); });
    EXPECT_TRUE(DrawTest::near(pixelAt(faded, 656, 440), 40, 40, 40, 2));
    EXPECT_TRUE(DrawTest::near(pixelAt(faded, 656, 297), 0, 0, 255));
}

// Texture layers from real packages: a layer takes a texture the slots load
// themselves or one another owner holds; only their own loads are theirs to
// unload when every slot is released, and a texture that cannot be had
// leaves its layer empty. Layer A stands behind the picture, padded around
// the texture's size.
class CloneLayersVulkan : public DrawTest::PackageVulkanFixture {
protected:
    CloneLayersVulkan() : PackageVulkanFixture("clonelayers") {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (const char* name : {"I_BACK", "I_OWNED"}) {
            DemoTool::Picture picture(64, 64);
            picture.fill(0xFFFF0000u);
            writeTexturePackage(name, picture);
        }
        m_app.getTextureMgr().setAssetLoader(m_loader);
        std::vector<std::uint32_t> texels(1024 * 576, 0xFF00FF00u);
        m_target = std::make_unique<PRenderTarget>(makeTexture(1024, 576, texels));
        m_app.getCharacterRenderSlot(0).target = m_target.get();
    }
    void releaseLoaded() override {
        m_slots.releasePicture(CharaCloneSlots::kAll);
        m_app.getTextureMgr().releaseAll();
        m_app.getTextureMgr().setAssetLoader(nullptr);
        m_app.getCharacterRenderSlot(0).target = nullptr;
    }

    KX3App m_app;
    std::unique_ptr<PRenderTarget> m_target;
    CharaCloneSlots m_slots;
};

TEST_F(CloneLayersVulkan, LayersUnloadOnlyTheTexturesTheSlotsLoaded) {
    TextureMgr& textures = m_app.getTextureMgr();
    ASSERT_NE(textures.loadTexture("I_OWNED", nullptr, 0, -1), nullptr) << "another owner's texture";
    m_slots.setLayer(5, 0, "I_BACK", 8.0f, 8.0f);
    m_slots.setLayer(5, 2, "I_OWNED", 0.0f, 0.0f);
    m_slots.setLayer(5, 1, "I_GONE", 0.0f, 0.0f);
    const CharaCloneSlot& slot = m_slots.get(0);
    EXPECT_STREQ(slot.layerA.name, "I_BACK");
    EXPECT_STREQ(slot.layerC.name, "I_OWNED");
    EXPECT_STREQ(slot.layerB.name, "") << "a texture that cannot be had leaves the layer empty";
    EXPECT_EQ(m_slots.getLoadedTextureCount(), 1u) << "only the slots' own load is listed";

    // A clear 256 x 144 picture at (800, 400): layer A behind it from the
    // box's corner, 64 + 2 x 8 pixels of red; layer C over it, 64 pixels.
    const float clear[12] = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const float corners[4][2] = {{800, 400}, {1056, 400}, {800, 544}, {1056, 544}};
    for (std::uint32_t n = 0; n < 4; ++n) {
        m_slots.setPoint(5, n, corners[n][0], corners[n][1], clear, 0.0f, 0, false);
    }
    m_slots.fadeIn(5, 0.0f, 0);
    m_slots.update(1.0f / 60.0f);
    const Image image = drawFrame([&] { m_slots.draw(1); });
    ASSERT_FALSE(image.empty());
    EXPECT_TRUE(DrawTest::near(pixelAt(image, 870, 470), 255, 0, 0)) << "layer A's padding";
    EXPECT_TRUE(DrawTest::near(pixelAt(image, 830, 430), 255, 0, 0)) << "layer C";
    EXPECT_TRUE(DrawTest::near(pixelAt(image, 1000, 520), 40, 40, 40, 2)) << "the clear picture past the layers";

    m_slots.releasePicture(CharaCloneSlots::kAll);
    EXPECT_EQ(textures.findTexture("I_BACK"), nullptr) << "the slots' own texture is unloaded";
    EXPECT_NE(textures.findTexture("I_OWNED"), nullptr) << "the other owner's stays";
    EXPECT_EQ(m_slots.getLoadedTextureCount(), 0u);
}

}  // namespace
