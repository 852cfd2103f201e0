// Characters' balloons as the player sees them on the Vulkan device (Mesa's
// software driver), drawn by the real field frame in their draw layers: the
// scene's layer (1) is hidden by a wall in front of it like any 3D drawing,
// the flat layer (0) is drawn over the scene and so over the wall, the
// overlay layer (3) over the scene where nothing stands in front of it. The
// marks are effects written by tools/eff and played by the effect manager;
// the frame is written into the build folder as field_frame_balloons.png.
#include <filesystem>
#include <string>

#include "engine/rendering/renderer/render_thread.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/popups/popup.h"
#include "game/field/char_work.h"
#include "tests/game/draw/popups/popup_fixture.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tools/eff/eff_writer.h"

namespace {

using namespace FieldPixelTest;

const Vector4 kWall(0.5f, 0.5f, 0.5f, 1.0f);
const Vector4 kMarkRed(1.0f, 0.0f, 0.0f, 1.0f);
const Vector4 kMarkBlue(0.0f, 0.0f, 1.0f, 1.0f);
const Vector4 kMarkYellow(1.0f, 1.0f, 0.0f, 1.0f);
// Kinds 3, 4 and 5 show the effects 1053 to 1055; no sound (0x10).
constexpr std::uint8_t kRedKind = 3;
constexpr std::uint8_t kBlueKind = 4;
constexpr std::uint8_t kYellowKind = 5;
constexpr std::uint16_t kQuiet = 0x10;
constexpr std::uint16_t kSceneLayer = 0x8;
constexpr std::uint16_t kOverlayLayer = 0x800;

class FieldBalloonPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        KX3EffectMgr& effects = m_app.getEffectMgr();
        ASSERT_EQ(effects.create(makeTexture(2, 2, std::vector<std::uint8_t>(16, 255))), Zizuz::ZE_RESULT_NO_ERROR);
        m_effectsUp = true;
        std::filesystem::create_directories("data/effects/popup");
        const struct {
            std::uint32_t id;
            Vector4 colour;
        } marks[] = {{1053, kMarkRed}, {1054, kMarkBlue}, {1055, kMarkYellow}};
        for (const auto& mark : marks) {
            const std::string name = "popup/mark" + std::to_string(mark.id) + ".eff";
            const auto effect = PopupTest::markEffect(
                {mark.colour.getX(), mark.colour.getY(), mark.colour.getZ(), mark.colour.getW()});
            ASSERT_TRUE(EffTool::saveFile("data/effects/" + name, EffTool::writeEffect(effect, {})));
            ASSERT_TRUE(effects.loadEffectFileWidtId(mark.id, name.c_str())) << mark.id;
        }
        writeFigurePackage("CHR_TOVIN");
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        // The field entry's fade-in ends first.
        for (int n = 0; n < 80; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
        ASSERT_EQ(m_app.getFadeBusy(), 0);
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        if (m_effectsUp) {
            m_field->m_popups.releaseDrawLayers();
            KX3EffectMgr& effects = m_app.getEffectMgr();
            effects.stopAllEffects(true);
            effects.setEffectCamera(nullptr, false);
            effects.destroy();
        }
        FieldLayerPixels::TearDown();
    }
    // A character standing at x on the floor line with its balloon of a kind
    // in the layer its flags choose.
    CharWork* withBalloon(std::uint16_t id, float x, float z, std::uint8_t kind, std::uint16_t flags) {
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        CharWork* c = m_field->createChara("CHR_TOVIN", "Tovin", id, Vector3(x, -2.5f, z), zero,
                                           Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false);
        EXPECT_NE(c, nullptr);
        if (c == nullptr) {
            return nullptr;
        }
        c->setColor(kGreen, 0.0f, 0);
        c->update(1.0f / 30.0f, -1);
        c->openPopup(kind, zero, 0.4f, 1.0f, flags | kQuiet);
        EXPECT_NE(c->getPopup(), nullptr);
        return c;
    }
    // The point the balloon of a character shows at.
    Vector3 markPoint(const CharWork& c) const { return c.getPopupAnchor(0) + Vector3(0.0f, 0.4f, 0.0f); }
    Vector3 at(const ZizuzTest::DrawnImage& image, const Vector3& point) const {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        project(point, column, row);
        return pixel(image, column, row);
    }
    // The character's body under its balloon: the frame shows the scene.
    Vector3 body(const ZizuzTest::DrawnImage& image, const CharWork& c) const {
        return at(image, c.getPosition() + Vector3(0.0f, 1.0f, 0.0f));
    }
    static std::string describe(const Vector3& p) {
        return std::to_string(int(p.getX())) + "," + std::to_string(int(p.getY())) + "," +
               std::to_string(int(p.getZ()));
    }

    bool m_effectsUp = false;
};

TEST_F(FieldBalloonPixels, EachLayerDrawsItsBalloonsInItsPlaceOfTheFrame) {
    CharWork* overlay = withBalloon(301, -4.5f, 0.0f, kYellowKind, kOverlayLayer);
    CharWork* behindScene = withBalloon(302, -1.2f, 0.0f, kBlueKind, kSceneLayer);
    CharWork* behindFlat = withBalloon(303, 1.2f, 0.0f, kRedKind, 0);
    CharWork* open = withBalloon(304, 4.5f, 0.0f, kBlueKind, kSceneLayer);
    ASSERT_FALSE(HasFatalFailure());
    // A wall between the eye and the middle two.
    addMapBox("wall", Vector3(0.0f, -0.6f, 3.0f), Vector3(1.2f, 1.2f, 1.2f), kWall);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_field->m_popups.getLayer(3), overlay->getPopup());
    EXPECT_NE(m_field->m_popups.getLayer(1), nullptr);
    EXPECT_EQ(m_field->m_popups.getLayer(0), behindFlat->getPopup());

    // The effects' step, the balloons' (their colours), the effects' again.
    KX3EffectMgr& effects = m_app.getEffectMgr();
    effects.setEffectCamera(&m_field->getCameraMngr(), true);
    effects.update(1.0f / 60.0f);
    m_field->m_popups.updateDrawLayers(1.0f / 60.0f);
    effects.update(1.0f / 60.0f);

    const ZizuzTest::DrawnImage image = renderField("balloons");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    const Vector3 yellow = at(image, markPoint(*overlay));
    EXPECT_TRUE(near(yellow, kMarkYellow, 2.0f)) << "the overlay layer over the open scene: " << describe(yellow);
    const Vector3 hidden = at(image, markPoint(*behindScene));
    EXPECT_TRUE(near(hidden, kWall, 3.0f)) << "the scene layer behind the wall: " << describe(hidden);
    const Vector3 red = at(image, markPoint(*behindFlat));
    EXPECT_TRUE(near(red, kMarkRed, 2.0f)) << "the flat layer over the wall: " << describe(red);
    const Vector3 blue = at(image, markPoint(*open));
    EXPECT_TRUE(near(blue, kMarkBlue, 2.0f)) << "the scene layer in the open: " << describe(blue);
    EXPECT_TRUE(near(body(image, *open), kGreen, 2.0f)) << "its character under it";
    const Vector3 beside = at(image, markPoint(*open) + Vector3(-1.5f, 0.0f, 0.0f));
    EXPECT_TRUE(near(beside, kBlack, 2.0f)) << "nothing beside a balloon: " << describe(beside);
}

// The overlay layer is drawn over the composed scene against the scene's
// depth: what stands in front of a balloon hides it, and a wall just behind
// it (half the soft technique's 0.02 units) lets half of it through, the
// near-hard edge where scene and balloon meet.
TEST_F(FieldBalloonPixels, OverlayBalloonsGiveWayToTheSceneInFrontOfThem) {
    CharWork* covered = withBalloon(301, -3.0f, 0.0f, kYellowKind, kOverlayLayer);
    CharWork* backed = withBalloon(302, 3.0f, 0.0f, kYellowKind, kOverlayLayer);
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 coveredMark = markPoint(*covered);
    const Vector3 backedMark = markPoint(*backed);
    addMapBox("front", coveredMark + Vector3(0.0f, 0.0f, 1.0f), Vector3(0.5f, 0.5f, 0.5f), kWall);
    constexpr float kHalf = 0.3f;
    addMapBox("behind", backedMark - Vector3(0.0f, 0.0f, kHalf + 0.01f), Vector3(kHalf, kHalf, kHalf), kWall);
    ASSERT_FALSE(HasFatalFailure());
    KX3EffectMgr& effects = m_app.getEffectMgr();
    effects.setEffectCamera(&m_field->getCameraMngr(), true);
    effects.update(1.0f / 60.0f);
    m_field->m_popups.updateDrawLayers(1.0f / 60.0f);
    effects.update(1.0f / 60.0f);

    const ZizuzTest::DrawnImage image = renderField("balloons_overlay_depth");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    const Vector3 hidden = at(image, coveredMark);
    EXPECT_TRUE(near(hidden, kWall, 3.0f)) << "the wall in front of the balloon: " << describe(hidden);
    const Vector3 half = at(image, backedMark);
    const Vector4 mixed = kMarkYellow * 0.5f + kWall * 0.5f;
    EXPECT_TRUE(near(half, mixed, 10.0f)) << "half the balloon over the wall just behind it: " << describe(half);
    const Vector3 aside = at(image, backedMark + Vector3(0.0f, kHalf + 0.4f, 0.0f));
    EXPECT_TRUE(near(aside, kBlack, 2.0f)) << "nothing above the wall: " << describe(aside);
}

// A closed balloon leaves its layer and the frame; a hidden one (0x8000)
// stays in its layer undrawn.
TEST_F(FieldBalloonPixels, ClosedAndHiddenBalloonsAreNotDrawn) {
    CharWork* closed = withBalloon(301, -2.0f, 0.0f, kRedKind, 0);
    CharWork* hidden = withBalloon(302, 2.0f, 0.0f, kRedKind, Popup::kHidden);
    ASSERT_FALSE(HasFatalFailure());
    closed->closePopup(kRedKind, true);
    KX3EffectMgr& effects = m_app.getEffectMgr();
    effects.setEffectCamera(&m_field->getCameraMngr(), true);
    effects.update(1.0f / 60.0f);
    m_field->m_popups.updateDrawLayers(1.0f / 60.0f);
    effects.update(1.0f / 60.0f);
    EXPECT_EQ(m_field->m_popups.getLayer(0), hidden->getPopup()) << "the closed one left the layer";

    const ZizuzTest::DrawnImage image = renderField("balloons_closed");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    for (const CharWork* c : {closed, hidden}) {
        const Vector3 p = at(image, markPoint(*c));
        EXPECT_TRUE(near(p, kBlack, 2.0f)) << c->getId() << ": " << describe(p);
        EXPECT_TRUE(near(body(image, *c), kGreen, 2.0f)) << c->getId() << ": the character under it";
    }
}

}  // namespace
