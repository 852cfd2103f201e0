// Character pictures as the player sees them on the Vulkan device (Mesa's
// software driver): a copy of a field character made far above the map is
// drawn alone into the application's portrait target (a picture larger than
// that target into a render slot's full-screen target) by the field's own
// character render, and the target is drawn on the 2D screen in the
// picture's quad with its border ring. The frames are written into the
// build folder as field_frame_picture_*.png.
#include <string>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/field/char_work.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

// The source character's animation script: the clone takes it over.
const char* const kPictureAniSource = R"(
.script chr_pic
.function AnimeClipTable
AnimeClipTable:
  .anime_clip_end
)";

constexpr std::int16_t kSource = 301;
const Vector4 kPictureBlue(0.0f, 0.0f, 1.0f, 1.0f);

class FieldPicturePixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        installImage(WindowImages::kWhite, 2, 2, std::vector<std::uint8_t>(16, 255));
        // The figure's material draws in the portrait's opaque pass.
        std::vector<std::string> problems;
        writeBytes(std::string(DemoTool::kDemoAssetFolder) + "CHR_TOVIN.pkg",
                   ZizuzTools::writeModelKitFigurePackage("CHR_TOVIN", &problems, "PortraitOpaque"));
        EXPECT_TRUE(problems.empty());
        ScriptTool::Bytes script;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(kPictureAniSource, script, &error)) << error;
        writeBytes("data/scripts/ani/dat/chr_pic.dat", script);
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        // The source stands behind the camera: only its copy is seen.
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        m_sourceChara = m_field->createChara("CHR_TOVIN", "Tovin", kSource, Vector3(0.0f, -2.5f, 40.0f), zero,
                                             Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false);
        ASSERT_NE(m_sourceChara, nullptr);
        ASSERT_TRUE(m_sourceChara->loadAniScript("chr_pic", false, false));
        // A blue backdrop fills the view behind the pictures.
        ASSERT_NE(addBox("backdrop", Vector3(0.0f, 0.0f, -30.0f), 15.0f, kPictureBlue), nullptr);
        // The entry's fade-in ends first.
        for (int n = 0; n < 80; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_field->getCharaCloneSlots().releasePicture(CharaCloneSlots::kAll);
        FieldLayerPixels::TearDown();
    }
    // The picture of the source on the rectangle: white picture, no tint,
    // a green border; its camera 14 units from the middle of the clone's
    // figure (0.8 below its head); shown at once.
    CharaCloneSlot* showPicture(float left, float top, float right, float bottom) {
        CharaCloneSlots& slots = m_field->getCharaCloneSlots();
        slots.createPicture(kSource, false);
        CharaCloneSlot* slot = slots.findOrCreateSlot(kSource, false);
        EXPECT_NE(slot, nullptr);
        if (slot == nullptr || slot->clone == nullptr) {
            ADD_FAILURE() << "no clone";
            return nullptr;
        }
        slot->clone->setColor(kRed, 0.0f, 0);
        slot->clone->update(1.0f / 30.0f, -1);
        const float colours[12] = {1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 1};
        const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
        for (std::uint32_t n = 0; n < 4; ++n) {
            slots.setPoint(kSource, n, corners[n][0], corners[n][1], colours, 0.0f, 0, false);
        }
        slots.setCamera(kSource, 0.0f, -0.8f, 0.0f, 0.0f, 0.0f, 14.0f, 0.0f, 0);
        slots.fadeIn(kSource, 0.0f, 0);
        slots.update(1.0f / 30.0f);
        return slot;
    }
    // The target's device texture is made when the render thread first
    // draws into it, so a new picture shows from its second frame.
    ZizuzTest::DrawnImage renderPicture(const std::string& name) {
        (void)renderField(name + "_first");
        return renderField(name);
    }
    static bool same(const Vector3& a, const Vector3& b) { return Zizuz::Math::length(a - b) < 0.5f; }
    static std::string describe(const Vector3& p) {
        return std::to_string(int(p.getX())) + "," + std::to_string(int(p.getY())) + "," +
               std::to_string(int(p.getZ()));
    }

    CharWork* m_sourceChara = nullptr;
};

TEST_F(FieldPicturePixels, APictureShowsItsCloneInItsQuadWithItsBorder) {
    const ZizuzTest::DrawnImage before = renderField("picture_none");
    ASSERT_EQ(before.size(), kWidth * kHeight * 3);
    ASSERT_TRUE(near(pixel(before, 1306, 206), kPictureBlue, 2.0f)) << "the backdrop behind the picture's place";
    CharaCloneSlot* slot = showPicture(1300.0f, 200.0f, 1812.0f, 712.0f);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->usesPortraitTarget, 1) << "a 512-pixel picture fits a portrait target";
    ASSERT_NE(slot->target, nullptr) << "the application lends its portrait targets";
    EXPECT_EQ(slot->target, m_app.getCharacterRenderSlot(static_cast<std::uint32_t>(
                                                             m_app.findCharacterRenderSlot(slot->cloneId)))
                                .target);
    const ZizuzTest::DrawnImage image = renderPicture("picture_portrait");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    // The clone's figure stands in the middle of its picture; the picture's
    // corner, where the clone's target stayed clear, shows the frame as it
    // was; the ring just outside the quad is the border's green.
    EXPECT_TRUE(near(pixel(image, 1556, 456), kRed, 8.0f)) << describe(pixel(image, 1556, 456));
    EXPECT_TRUE(same(pixel(image, 1306, 206), pixel(before, 1306, 206))) << describe(pixel(image, 1306, 206));
    EXPECT_TRUE(near(pixel(image, 1556, 195), kGreen, 8.0f)) << describe(pixel(image, 1556, 195));
    EXPECT_TRUE(same(pixel(image, 1556, 150), pixel(before, 1556, 150))) << "nothing beyond the ring";

    // Faded out, the picture leaves the frame as it was.
    m_field->getCharaCloneSlots().fadeOut(kSource, 0.0f, 0);
    m_field->getCharaCloneSlots().update(1.0f / 30.0f);
    const ZizuzTest::DrawnImage after = renderField("picture_faded");
    EXPECT_TRUE(same(pixel(after, 1556, 456), pixel(before, 1556, 456))) << describe(pixel(after, 1556, 456));
}

TEST_F(FieldPicturePixels, APictureWiderThanAPortraitTargetDrawsThroughARenderSlot) {
    CharaCloneSlot* slot = showPicture(200.0f, 100.0f, 1720.0f, 980.0f);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->usesPortraitTarget, 0);
    const PostProcessTargets& t = m_app.getPostProcessTargets();
    EXPECT_TRUE(slot->target == t.offscreen[0] || slot->target == t.offscreen[1])
        << "a render slot's full-screen target";
    EXPECT_EQ(m_app.findCharacterRenderSlot(slot->cloneId), -1) << "no portrait target held";
    const CharaRenderSlot* lent = m_field->m_renderSlots.find(slot->clone, false);
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent->colour[3], 0.0f) << "the render slot neither draws nor renders on its own";
    const ZizuzTest::DrawnImage image = renderPicture("picture_render_slot");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(image, 960, 540), kRed, 8.0f)) << describe(pixel(image, 960, 540));
    EXPECT_TRUE(near(pixel(image, 960, 95), kGreen, 8.0f)) << describe(pixel(image, 960, 95));
    EXPECT_TRUE(near(pixel(image, 230, 130), kPictureBlue, 2.0f)) << "the backdrop through the picture's clear corner";

    // Released, the clone goes and the render slot gives its target back
    // four updates later.
    const CharWork* clone = slot->clone;
    m_field->getCharaCloneSlots().releasePicture(kSource);
    EXPECT_EQ(m_field->findChara(CharaCloneSlots::kFirstCloneId), nullptr);
    EXPECT_EQ(m_field->m_renderSlots.find(clone, false), nullptr) << "no longer active";
    for (int n = 0; n < CharaRenderSlot::kReleaseFrames; ++n) {
        m_field->m_renderSlots.update(1.0f / 30.0f);
    }
    for (const CharaRenderSlot& s : m_field->m_renderSlots.slots) {
        EXPECT_EQ(s.target, nullptr);
        EXPECT_EQ(s.character, nullptr);
    }
}

}  // namespace
