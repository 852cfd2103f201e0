// Mini-game 13's eyewear on the demo's figures as the field draws them on
// the Vulkan device (Mesa's software driver), from the packages tools/demo
// writes: the glasses the game puts on sit before the player's eyes, and at
// release they come off before their package is given back, so the frames
// after the game step and draw no worn model of freed clusters. The frames
// are written into the build folder (field_frame_mg13_eyewear_*.png).
#include <string>
#include <vector>

#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/minigames/mg13/minigame13.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_dial_stage.h"
#include "tools/demo/demo_figures.h"
#include "tools/demo/demo_minigame_games.h"

namespace {

using namespace FieldPixelTest;

constexpr float kFrame = 1.0f / 30.0f;
constexpr const char* kPoint = "megane_point";

class Mg13EyewearPixels : public FieldRenderPixels {
protected:
    void SetUp() override {
        FieldRenderPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The player's figure and the partner's, the glasses and the target
        // as the demo writes them.
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        ASSERT_TRUE(DemoTool::buildDemoCharacter(DemoTool::kDemoPlayer, files, &problem)) << problem;
        ASSERT_TRUE(DemoTool::buildDemoCharacter(DemoTool::kDemoMapCharacter, files, &problem)) << problem;
        ASSERT_TRUE(DemoTool::buildDemoDialStage(files, &problem)) << problem;
        for (const DemoTool::DemoFile& file : files) {
            writeBytes(file.path, file.bytes);
        }
        const auto nameRow = [](std::int64_t id, const char* name, const char* model) {
            return TblTool::schemaRow("NameTableData", {{"id", id},
                                                        {"name", std::string(name)},
                                                        {"model", std::string(model)},
                                                        {"animationScript", std::string(model)}});
        };
        useNameRows({nameRow(DemoTool::kDemoPlayer.id, "Tovin", DemoTool::kDemoPlayer.model),
                     nameRow(DemoTool::kDemoDialPartner, "Aren", DemoTool::kDemoMapCharacter.model)});
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        m_floor = std::make_unique<GameAppTest::BulletBoxes>(m_app);
        m_floor->addBox(btVector3(0.0f, -0.5f, 0.0f), btVector3(20.0f, 0.5f, 20.0f), 3);
        m_floor->world()->updateAabbs();
        m_player = stand(DemoTool::kDemoPlayer, DemoTool::kDemoPlayer.id, 0.0f);
        m_partner = stand(DemoTool::kDemoMapCharacter, DemoTool::kDemoDialPartner, 1.5f);
        ASSERT_TRUE(m_player != nullptr && m_partner != nullptr);
    }
    void TearDown() override {
        if (m_game != nullptr) {
            (void)m_game->release(true);
            m_game.reset();
        }
        FieldRenderPixels::TearDown();
        m_floor.reset();
    }
    CharWork* stand(const DemoTool::DemoCharacter& look, std::uint16_t id, float x) {
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        CharWork* figure = m_field->createChara(look.model, nullptr, id, Vector3(x, 0.0f, 0.0f), zero,
                                                Vector3(1.0f, 1.0f, 1.0f), look.radius, look.height, 0, 1, 3, 8, true,
                                                0, false);
        if (figure == nullptr || !figure->loadAniScript(look.model, false, false) ||
            !figure->play_ani(0, "AniWait", true, false, true, 0.0f, 1.0f, 0.0f, 0)) {
            ADD_FAILURE() << look.model;
            return nullptr;
        }
        return figure;
    }
    void stepField(int frames) {
        for (int n = 0; n < frames; ++n) {
            m_field->updateMap(kFrame);
        }
    }
    bool wears(const CharWork* c) const {
        return m_field->findAttachment(c, kPoint, DemoTool::kDemoEyewearModel) != nullptr;
    }
    // Where the player's left lens frame shows, seen from before the face.
    Vector3 leftFrameAt() const {
        const EquipObject* glasses = m_field->findAttachment(m_player, kPoint, DemoTool::kDemoEyewearModel);
        EXPECT_NE(glasses, nullptr);
        if (glasses == nullptr || glasses->getAttachPoint() == nullptr) {
            return Vector3(0.0f, 0.0f, 0.0f);
        }
        const Matrix4 point = glasses->getAttachPoint()->getWorldMatrix();
        return (point * Vector4(0.062f, 0.0f, 0.006f, 1.0f)).getXYZ();
    }

    std::unique_ptr<GameAppTest::BulletBoxes> m_floor;
    std::unique_ptr<MiniGame13> m_game;
    CharWork* m_player = nullptr;
    CharWork* m_partner = nullptr;
};

TEST_F(Mg13EyewearPixels, TheGlassesShowBeforeTheEyesAndComeOffBeforeTheirPackageGoes) {
    const std::uint32_t assetsBefore = m_field->getLoadedAssetCount();
    m_game = std::make_unique<MiniGame13>();
    m_game->setUp(DemoTool::kDemoDialPartner);
    const std::uint32_t assetsLoaded = m_field->getLoadedAssetCount();
    m_game->putOnEyewear();
    m_game->putOnEyewear();
    ASSERT_TRUE(wears(m_player));
    ASSERT_TRUE(wears(m_partner));
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsLoaded + 2) << "one load per wearer, kept by the second call";
    stepField(4);

    // The camera two units before the player's face (nearer, the field fades
    // a character out once the game's camera flags are gone), as far from
    // the player after the game.
    const Vector3 frame = leftFrameAt();
    const Vector3 fromPlayer = frame - m_player->getPosition();
    placeCamera(frame + Vector3(0.0f, 0.0f, 2.0f), frame);
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(frame, column, row);
    ASSERT_TRUE(column < kWidth && row < kHeight);
    const ZizuzTest::DrawnImage on = renderField("mg13_eyewear_on");
    ASSERT_EQ(on.size(), kWidth * kHeight * 3);
    const Vector3 dark = pixel(on, column, row);
    EXPECT_LT(dark.getX() + dark.getY() + dark.getZ(), 3.0f * 0x40) << "the glasses' dark frame before the eye";

    (void)m_game->release(false);
    m_game.reset();
    m_loader->processUnloadRequests(true);
    EXPECT_EQ(m_loader->findAsset(DemoTool::kDemoEyewearModel), nullptr) << "the package given back";
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore);
    EXPECT_FALSE(wears(m_player));
    EXPECT_FALSE(wears(m_partner)) << "the borrowed partner too";
    // The frames after the game: the characters step and draw what they
    // still wear.
    stepField(4);
    const Vector3 again = m_player->getPosition() + fromPlayer;
    placeCamera(again + Vector3(0.0f, 0.0f, 2.0f), again);
    const ZizuzTest::DrawnImage off = renderField("mg13_eyewear_off");
    ASSERT_EQ(off.size(), kWidth * kHeight * 3);
    const Vector3 face = pixel(off, column, row);
    EXPECT_GT(face.getX() + face.getY() + face.getZ(), dark.getX() + dark.getY() + dark.getZ() + 3.0f * 0x30)
        << "the face, no frame, where the glasses were";
}

// Glasses a character wore before the game are not the game's to take off;
// the package its wearer holds stays loaded.
TEST_F(Mg13EyewearPixels, GlassesWornBeforeTheGameStayOn) {
    const std::uint32_t held = m_field->loadAsset(DemoTool::kDemoEyewearModel, -1);
    ASSERT_NE(held, 0u);
    ASSERT_NE(m_field->attachEquip(m_partner, kPoint, DemoTool::kDemoEyewearModel, 9999, 255, nullptr, 1, 0),
              nullptr);
    m_game = std::make_unique<MiniGame13>();
    m_game->setUp(DemoTool::kDemoDialPartner);
    m_game->putOnEyewear();
    (void)m_game->release(false);
    m_game.reset();
    m_loader->processUnloadRequests(true);
    EXPECT_FALSE(wears(m_player)) << "the player's came from the game";
    EXPECT_TRUE(wears(m_partner));
    EXPECT_NE(m_loader->findAsset(DemoTool::kDemoEyewearModel), nullptr);
    stepField(2);
    (void)renderField("mg13_eyewear_kept");
    m_field->detachAttachment(m_partner, kPoint, true);
    (void)m_field->unloadAsset(nullptr, held);
}

}  // namespace
